// The mahjong dialog in a test frame: a recording table (real tile
// controls, every other call written as a line), a kernel that records what
// the dialog sends and sets, and a message proxy that records the chat
// lines. The lines go to zqtest's log.
#pragma once
#include <string>
#include <vector>

#include "GameFrameApp.h"
#include "GameFrameView.h"
#include "IClientKernel.h"
#include "components/courier/IMessageProxy.h"
#include "support/QuietMessageProxy.h"
#include "games/tileclient/GameClientDlg.h"
#include "games/tileclient/GameTableView.h"
#include "support/TestSupport.h"

namespace tiledialog {

typedef std::vector<std::wstring> Lines;

// The view the frame holds: it draws nothing.
class CBlankView : public CGameFrameView {
public:
    CBlankView() : CGameFrameView(true, 24) {}
    void ResetGameView() override {}
    void RectifyGameView(int, int) override {}
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override { pDC->FillSolidRect(0, 0, nWidth, nHeight, 0); }
};

// The table: real tile controls and check boxes, the rest recorded. With
// animation off a move ends at once, as the view does; with it on the move
// runs until FinishMove. The dice end only when the test says so.
class CRecordingTable : public ITableView {
public:
    CRecordingTable();
    CWnd* m_pDialog = nullptr;
    bool m_bAnimate = false;
    bool m_bMoving = false;
    bool m_bFirstVoice = true;
    bool m_bPlayerLeft = true;
    int m_nGameNumber = 1;

    CCardControl& HandControl(WORD wViewChair) override { return m_Hands[wViewChair % 4]; }
    CCardControl& IndicatorControl() override { return m_Indicator; }
    CCardControl& WildControl() override { return m_Wild; }
    CHeapCard& WallControl(WORD wViewChair) override { return m_Walls[wViewChair % 4]; }
    CDiscardCard& DiscardControl(WORD wViewChair) override { return m_Discards[wViewChair % 4]; }
    CCustomCheckButton& CheckButton(int nControlID) override { return nControlID == 2 ? m_SelfDraw : m_AutoWin; }

    void SetRoundWind(BYTE cbWind) override { zqtest::Record(L"wind %u", (UINT)cbWind); }
    void SetCellScore(LONG lCellScore) override { zqtest::Record(L"cell %ld", lCellScore); }
    void SetBankerUser(WORD wViewChair) override { zqtest::Record(L"banker %u", (UINT)wViewChair); }
    void SetTips(bool bOutCard, bool bWait) override { zqtest::Record(L"tips %d %d", bOutCard, bWait); }
    void SetLastDiscard(WORD wViewChair, BYTE cbTile) override {
        zqtest::Record(L"last %u %02x", (UINT)wViewChair, (UINT)cbTile);
    }
    void SetListenMark(WORD wViewChair, bool bShow) override { zqtest::Record(L"listen mark %u %d", (UINT)wViewChair, bShow); }
    void SetActionHint(int nViewChair, BYTE cbCode, int nProvider) override {
        zqtest::Record(L"hint %d %02x %d", nViewChair, (UINT)cbCode, nProvider);
    }
    void SetDrawnGame(bool bOn) override { zqtest::Record(L"drawn %d", bOn); }
    void SetClockChair(WORD wViewChair) override { zqtest::Record(L"clock mark %u", (UINT)wViewChair); }
    void ShowOperateList(BYTE cbTile, BYTE cbMask, const tagKongChoice& Kongs) override;
    void HideOperateList() override { zqtest::Record(L"list hide"); }
    void StartMove(const tagTileMove& Move) override;
    void StartDice(DWORD dwDice) override { zqtest::Record(L"dice %04x", (UINT)dwDice); }
    void StopDice() override { zqtest::Record(L"dice stop"); }
    void FinishMove() override;
    bool IsMoving() override { return m_bMoving; }
    void ShowListenTip(const tagListenChoice* pChoice) override;
    void ShowScore(const tagScoreInfo* pInfo, const CFanMask* pFans) override {
        zqtest::Record(pInfo != nullptr ? L"score show %s" : L"score hide%s", pInfo != nullptr ? pInfo->szUserName[0] : L"");
    }
    bool GetPlayerLeft() override { return m_bPlayerLeft; }
    void SetPlayerLeft(bool bLeft) override { m_bPlayerLeft = bLeft; }
    int GetGameNumber() override { return m_nGameNumber; }
    bool IsAnimate() override { return m_bAnimate; }
    void SetAnimate(bool bOn) override { m_bAnimate = bOn; }
    bool IsFirstVoiceSet() override { return m_bFirstVoice; }
    void ShowButton(UINT uID, bool bShow) override { zqtest::Record(L"button %u show %d", uID, bShow); }
    void EnableButton(UINT uID, bool bEnable) override { zqtest::Record(L"button %u enable %d", uID, bEnable); }
    void SetTrusteeImage(bool bOn) override { zqtest::Record(L"trustee image %d", bOn ? 192 : 190); }
    void FocusButton(UINT uID) override { zqtest::Record(L"button %u focus", uID); }
    CRect GetButtonScreenRect(UINT) override { return CRect(100, 600, 140, 630); }
    void Repaint(const CRect*) override {}

    CCardControl m_Hands[4];
    CCardControl m_Indicator, m_Wild;
    CHeapCard m_Walls[4];
    CDiscardCard m_Discards[4];
    CCustomCheckButton m_AutoWin, m_SelfDraw;
};

// The kernel: chairs 0-3 seated (names 东家, 南家, 西家, 北家; chair 1 a woman),
// the own chair and the watching flag as the test sets them.
class CRecordingKernel : public IClientKernel {
public:
    CRecordingKernel();
    WORD m_wMeChair = 1;
    bool m_bLookon = false;
    BYTE m_cbStatus = 0;
    WORD m_wTimeChair = INVALID_CHAIR;
    tagTableInfo m_TableInfo = {};
    tagUserData m_Users[4];
    bool m_bChatOk = true;

    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    bool SetMessageProxy(IZQUnknown*) override { return true; }
    bool InitClientKernel(const wchar_t*, IZQUnknown*) override { return true; }
    bool IsAllowQuitGame() override { return true; }
    bool IsLookonMode() override { return m_bLookon; }
    bool IsAllowLookon() override { return false; }
    tagTableInfo* GetTableInfo() override { return &m_TableInfo; }
    bool IsAllowUserLookon() override { return false; }
    bool AllowUserLookon(DWORD, bool) override { return true; }
    BYTE GetGameStatus() override { return m_cbStatus; }
    void SetGameStatus(BYTE cbStatus) override {
        m_cbStatus = cbStatus;
        zqtest::Record(L"status %u", (UINT)cbStatus);
    }
    WORD GetMeChairID() override { return m_wMeChair; }
    tagUserData* GetMeUserInfo() override { return m_wMeChair < 4 ? &m_Users[m_wMeChair] : nullptr; }
    tagUserData* GetUserData(WORD wChairID) override { return wChairID < 4 ? &m_Users[wChairID] : nullptr; }
    UINT ShowMessageBox(const wchar_t*, UINT) override { return IDOK; }
    bool SendSocketData(WORD wMain, WORD wSub, const void* pData, WORD wSize) override;
    bool SendSocketData(WORD wMain, WORD wSub) override { return SendSocketData(wMain, wSub, nullptr, 0); }
    bool SendProcessData(WORD, WORD, const void*, WORD) override { return true; }
    bool SendProcessData(WORD, WORD) override { return true; }
    bool SendUserReady(const void*, WORD wSize) override {
        zqtest::Record(L"ready %u", (UINT)wSize);
        return true;
    }
    bool SendChatMessage(DWORD dwTarget, const wchar_t* pszText, COLORREF) override {
        zqtest::Record(L"chat %lu %s", dwTarget, pszText);
        return m_bChatOk;
    }
    // View chair 2 is the own chair.
    WORD SwitchViewChairID(WORD wChairID) override {
        return wChairID < 4 ? (WORD)((wChairID + 4 - m_wMeChair + 2) % 4) : INVALID_CHAIR;
    }
    WORD GetTimeChairID() override { return m_wTimeChair; }
    bool SetGameTimer(WORD wChairID, UINT nTimerID, UINT nElapse) override {
        m_wTimeChair = wChairID;
        zqtest::Record(L"clock %u chair %u %u", nTimerID, (UINT)wChairID, nElapse);
        return true;
    }
    bool KillGameTimer(UINT nTimerID) override {
        zqtest::Record(L"clock %u stop", nTimerID);
        return true;
    }
    tagUserData* SearchUserItem(const wchar_t*) override { return nullptr; }
    tagUserData* SearchUserItem(DWORD) override { return nullptr; }
    tagUserData* EnumLookonUserItem(WORD) override { return nullptr; }
    tagUserData* EnumUserItem(WORD) override { return nullptr; }
};

// The chat output: the system and general strings as lines.
class CRecordingProxy : public zqtest::CQuietMessageProxy {
public:
    bool InsertSystemString(const wchar_t* pszString, DWORD) override {
        zqtest::Record(L"system %s", pszString);
        return true;
    }
    bool InsertGeneralString(const wchar_t* pszString, COLORREF crColor, WORD, bool bLineBreak) override {
        zqtest::Record(L"general [%s] %06x %d", pszString, (UINT)crColor, bLineBreak);
        return true;
    }
};

// The dialog with the recording kernel and proxy in place of the frame's,
// its protected operations opened for the tests, and WM_CLOSE recorded.
class CTestDialog : public CGameClientDlg {
public:
    CTestDialog(CGameFrameView* pView, CRecordingTable* pTable) : CGameClientDlg(pView, pTable) {}
    CRecordingKernel m_Kernel;
    CRecordingProxy m_Proxy;
    void UseRecorders();
    void RestoreFrame();

    bool Message(WORD wSub, const void* pData, WORD wSize) { return OnGameMessage(wSub, pData, wSize); }
    template <class T> bool Message(WORD wSub, const T& Body) { return OnGameMessage(wSub, &Body, sizeof(Body)); }
    bool Scene(BYTE cbStatus, const void* pData, WORD wSize) { return OnGameSceneMessage(cbStatus, false, pData, wSize); }
    bool Tick(WORD wChair, UINT nLeft, UINT nTimer) { return OnTimerMessage(wChair, nLeft, nTimer); }
    LRESULT Send(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(uMessage, wParam, lParam); }
    void Timer(UINT nTimer) { SendMessage(WM_TIMER, nTimer, 0); }
    void SetAutoWin(DWORD dwOption) { m_dwAutoWin = dwOption; }
    void SetSound(bool bOn) { m_cbGameSound = bOn ? 1 : 0; }

protected:
    afx_msg void OnClose() { zqtest::Record(L"close posted"); }
    DECLARE_MESSAGE_MAP()

private:
    IClientKernel* m_pFrameKernel = nullptr;
    IMessageProxy* m_pFrameProxy = nullptr;
};

// The application that makes the dialog, as the program's does.
class CDialogTestApp : public CGameFrameApp {
public:
    CDialogTestApp() : CGameFrameApp(L"TileDialogTest") { SetRegistryKey(L"ZQTileDialogTest"); }
    CGameFrameDlg* CreateGameFrameDlg() override;
    CTestDialog* Dialog() { return static_cast<CTestDialog*>(m_pGameFrameDlg); }
    void DropDialog();
    CBlankView* m_pView = nullptr;
};

CDialogTestApp& App();

// The lines of the log that start with one of the prefixes.
Lines Only(const Lines& All, std::initializer_list<const wchar_t*> Prefixes);
// A wide text as UTF-8 (for messages).
std::string Narrow(const std::wstring& Text);
// Bytes as lower-case hexadecimal digits.
std::wstring Hex(const void* pData, size_t nSize);

}  // namespace tiledialog
