// The four betting areas of the ox table: small layered glass windows over
// the table at the areas' places. A click with a chip selected bets on the
// area; while a chip is selected the area shows the chip's cursor.
#pragma once
#include "controls/GlassDialog.h"
#include "games/bullclient/BullProtocol.h"  // AREA_COUNT
#include "games/bullclient/res/resource.h"
// Sent to the main window: wParam the area (1 to 4), lParam the chip.
#ifndef WM_PLACE_JETTON
#define WM_PLACE_JETTON (WM_USER + 200)
#endif

class CGameClientView;

// What an area window asks of the game view; CGameClientView (GameClientView.h)
// answers it, and tests answer it with a stand-in.
class IJettonAreaView {
public:
    virtual ~IJettonAreaView() {}
    // The window the areas float over (their parent).
    virtual CWnd* GetAreaParent() = 0;
    // The chip selected for betting, 0 when none.
    virtual LONGLONG GetCurrentJetton() = 0;
    // The cursor resource of the chip for an area under the mouse; 0 when
    // the player has no chip to bet there.
    virtual UINT GetJettonCursor(int nArea) = 0;
    // A right click on an area: no chip selected any more.
    virtual void OnAreaRButtonDown() = 0;
    // Repaints the view (the area shadows follow the hover flags).
    virtual void RefreshGameView() = 0;
};

class CJettonArea : public CGlassDialog {
public:
    CJettonArea();
    ~CJettonArea() override;

    // Area 1 to 4: the window from template 8124 over the view, shown.
    bool CreateArea(int nArea, UINT uMessage, IJettonAreaView* pView);
    // The same over the game view (defined with it, GameClientView.h).
    inline bool CreateArea(int nArea, UINT uMessage, CGameClientView* pView);

    int GetArea() const { return m_nArea; }
    bool IsHovering() const { return m_cbHover != 0; }

    // "JETTON_BACK1" to "JETTON_BACK4".
    static const wchar_t* GetBackName(int nArea);

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    void PlaceJetton();

    int m_nArea;
    UINT m_uMessage;
    BYTE m_cbHover;
    IJettonAreaView* m_pView;
};
