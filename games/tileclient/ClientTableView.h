// CClientTableView: the game view as the dialog's table. It owns the
// CGameClientView and forwards the dialog's calls to it.
#pragma once
#include "games/tileclient/GameClientView.h"
#include "games/tileclient/GameTableView.h"

// Adapts the dialog's ITableView calls to one CGameClientView held by value. Control getters hand
// out references into the view, so the dialog works directly on the view's own cards and check
// boxes, while the setters and animation calls pass straight through. Window buttons are reached
// by identifier through the private Button lookup, and the callers of that lookup do nothing for
// an unknown identifier or a button whose window does not exist yet. The table must therefore
// outlive every reference and pointer taken from it.
class CClientTableView : public ITableView {
public:
    CClientTableView() {}
    CGameClientView& View() { return m_View; }

    // The modulo keeps the index inside the array for any WORD. A chair beyond the range wraps
    // round instead of failing: VIEW_CHAIRS itself gives chair 0. The wall and discard getters
    // follow the same rule.
    CCardControl& HandControl(WORD wViewChair) override { return m_View.m_HandCardControl[wViewChair % VIEW_CHAIRS]; }
    CCardControl& IndicatorControl() override { return m_View.m_WildIndicatorCard; }
    CCardControl& WildControl() override { return m_View.m_WildCardControl; }
    CHeapCard& WallControl(WORD wViewChair) override { return m_View.m_HeapCard[wViewChair % VIEW_CHAIRS]; }
    CDiscardCard& DiscardControl(WORD wViewChair) override { return m_View.m_DiscardCard[wViewChair % VIEW_CHAIRS]; }
    // Returns a reference, so there is no way to report an unknown identifier: anything other than
    // CHECK_SELF_DRAW yields the automatic-win box.
    CCustomCheckButton& CheckButton(int nControlID) override {
        return nControlID == CHECK_SELF_DRAW ? m_View.m_CheckSelfDraw : m_View.m_CheckAutoWin;
    }

    void SetRoundWind(BYTE cbWind) override { m_View.SetRoundWind(cbWind); }
    void SetCellScore(LONG lCellScore) override { m_View.SetCellScore(lCellScore); }
    void SetBankerUser(WORD wViewChair) override { m_View.SetBankerUser(wViewChair); }
    // Both tips are set on each call, so a caller that wants to change one must pass the current
    // state of the other. SetTips(false, false) clears the pair.
    void SetTips(bool bOutCard, bool bWait) override {
        m_View.SetOutCardTip(bOutCard);
        m_View.SetWaitTip(bWait);
    }
    void SetLastDiscard(WORD wViewChair, BYTE cbTile) override { m_View.SetLastDiscard(wViewChair, cbTile); }
    void SetListenMark(WORD wViewChair, bool bShow) override { m_View.SetListenMark(wViewChair, bShow); }
    void SetActionHint(int nViewChair, BYTE cbCode, int nProvider) override {
        m_View.SetActionHint(nViewChair, cbCode, nProvider);
    }
    void SetDrawnGame(bool bOn) override { m_View.SetDrawnGame(bOn); }
    void SetClockChair(WORD wViewChair) override { m_View.SetClockViewChair(wViewChair); }
    void ShowOperateList(BYTE cbTile, BYTE cbMask, const tagKongChoice& Kongs) override {
        m_View.ShowOperationList(cbTile, cbMask, Kongs);
    }
    void HideOperateList() override { m_View.HideOperationList(); }
    // Translates the dialog's move into the view's animation record. The record is zeroed first,
    // so a member that is not copied here starts at zero rather than with stack contents.
    void StartMove(const tagTileMove& Move) override {
        tagMoveAnimation Animation = {};
        Animation.ptStart = Move.ptFrom;
        Animation.ptEnd = Move.ptTo;
        Animation.wViewChair = Move.wViewChair;
        Animation.cbTile = Move.cbTile;
        Animation.cbCount = Move.cbCount;
        m_View.StartMoveAnimation(Animation);
    }
    void StartDice(DWORD dwDice) override { m_View.StartDiceAnimation(dwDice); }
    void StopDice() override { m_View.StopDiceAnimation(); }
    void FinishMove() override { m_View.FinishMoveAnimation(); }
    bool IsMoving() override { return m_View.IsMoving(); }
    // Null is a legal argument here and in ShowScore: the dialog passes it to take the tip or the
    // score panel away.
    void ShowListenTip(const tagListenChoice* pChoice) override { m_View.SetListenTip(pChoice); }
    void ShowScore(const tagScoreInfo* pInfo, const CFanMask* pFans) override { m_View.SetScorePanel(pInfo, pFans); }
    bool GetPlayerLeft() override { return m_View.IsPlayerLeft(); }
    void SetPlayerLeft(bool bLeft) override { m_View.SetPlayerLeft(bLeft); }
    int GetGameNumber() override { return m_View.GetGameNumber(); }
    bool IsAnimate() override { return m_View.IsEnableAnimate(); }
    void SetAnimate(bool bOn) override { m_View.SetEnableAnimate(bOn); }
    bool IsFirstVoiceSet() override { return m_View.IsFirstVoiceSet(); }

    // The button objects exist as soon as the view object does, but their windows are created
    // later. The handle test lets the dialog call this before that point, when ShowWindow would
    // have no window to work on.
    void ShowButton(UINT uID, bool bShow) override {
        CWnd* pButton = Button(uID);
        if (pButton != nullptr && pButton->GetSafeHwnd() != nullptr) pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
    void EnableButton(UINT uID, bool bEnable) override {
        CWnd* pButton = Button(uID);
        if (pButton != nullptr && pButton->GetSafeHwnd() != nullptr) pButton->EnableWindow(bEnable ? TRUE : FALSE);
    }
    void SetTrusteeImage(bool bOn) override {
        if (m_View.m_btTrustee.GetSafeHwnd() == nullptr) return;
        m_View.m_btTrustee.SetButtonImage(bOn ? IDB_TRUSTEE_ON : IDB_TRUSTEE_OFF, AfxGetInstanceHandle(), false, true,
                                          RGB(255, 0, 255));
        // The new image is only stored by the call above; invalidating makes the button paint
        // itself with it.
        m_View.m_btTrustee.Invalidate();
    }
    void FocusButton(UINT uID) override {
        CWnd* pButton = Button(uID);
        if (pButton != nullptr && pButton->GetSafeHwnd() != nullptr) pButton->SetFocus();
    }
    // The result is in screen coordinates, so a caller placing something inside a window must
    // convert it. An unknown button or one without a window gives the empty rectangle (0, 0, 0,
    // 0).
    CRect GetButtonScreenRect(UINT uID) override {
        CRect rc(0, 0, 0, 0);
        CWnd* pButton = Button(uID);
        if (pButton != nullptr && pButton->GetSafeHwnd() != nullptr) pButton->GetWindowRect(&rc);
        return rc;
    }
    void Repaint(const CRect* pRect) override {
        if (m_View.GetSafeHwnd() != nullptr) m_View.UpdateGameView(pRect);
    }

private:
    // Maps a command identifier to the view's button. The three present buttons use consecutive
    // identifiers starting at IDC_TILE_PRESENT_0. A new button needs a case here, otherwise the
    // show, enable, focus and rectangle calls silently ignore it.
    CWnd* Button(UINT uID) {
        switch (uID) {
        case IDC_TILE_START: return &m_View.m_btStart;
        case IDC_TILE_PHRASE: return &m_View.m_btPhrase;
        case IDC_TILE_VOICE_SET: return &m_View.m_btVoiceSet;
        case IDC_TILE_TRUSTEE: return &m_View.m_btTrustee;
        case IDC_TILE_PRESENT_0: return &m_View.m_btPresent[0];
        case IDC_TILE_PRESENT_0 + 1: return &m_View.m_btPresent[1];
        case IDC_TILE_PRESENT_0 + 2: return &m_View.m_btPresent[2];
        case IDC_TILE_SCORE_CLOSE: return &m_View.m_btScoreClose;
        case IDC_TILE_WIN: return &m_View.m_btWin;
        case IDC_TILE_LISTEN: return &m_View.m_btListen;
        case IDC_TILE_PASS: return &m_View.m_btPass;
        }
        return nullptr;
    }

    // Held by value, so the view is destroyed with the table. The pointer that
    // CreateClientTableView hands out refers to this member.
    CGameClientView m_View;
};
