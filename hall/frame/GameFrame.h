// The lobby's main window: a borderless skinned frame of 1024 x 740 with the
// title buttons, the user panel, the service buttons and the content area.
#pragma once
#include "framework/framework.h"
#include "controls/SkinButton.h"
#include "controls/GlassButton.h"
#include "controls/SkinImage.h"
#include "controls/ZQWebBrowser.h"
#include "hall/frame/DlgControlBar.h"

// OnCreate sizes, rounds and centres the frame with these two values. Some positions in OnSize are
// fixed numbers, such as 550 for the page buttons, and do not follow a change here.
#define LOBBY_FRAME_WIDTH 1024
#define LOBBY_FRAME_HEIGHT 740
#define IDM_ABOUT_LOBBY 117

// Owns the plaza page and its copy of the frame region, and deletes both in the destructor. The
// child controls are members and live as long as the frame object.
class CGameFrame : public CFrameWnd {
public:
    CGameFrame();
    ~CGameFrame() override;

    // Pages 1-7 of the account dialog, 10-15 of the bank dialog.
    static void ShowServicePage(UINT uPage);
    void ShowUserButtons(bool bShow);
    CDlgControlBar& GetControlBar() { return m_DlgControlBar; }
    CWnd* GetServiceDialog() const { return m_pServiceDialog; }
    const CString& GetLevelTip() const { return m_strLevelTip; }
    int GetHoverArea() const { return m_nHoverArea; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Replaces the base class version, which always deletes the frame object. The flag starts as
    // false, so it should be set only for a frame made with new. After the delete no member may be
    // touched.
    void PostNcDestroy() override {
        if (m_bAutoDelete) delete this;
    }
    bool AskRoomsToClose();
    int HitArea(CPoint point) const;
    void UpdateHoverArea(int nArea);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClose();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

public:
    CString m_strLevelTip;
    CSkinButton m_btMin;
    CSkinButton m_btClose;
    CToolTipCtrl m_ToolTip;
    CRect m_rcLevel;
    CRect m_rcShortMessage;
    CRect m_rcAvatar;
    HRGN m_hFrameRgn;
    // The last result of HitArea: 0 for none, 1 level, 2 messages, 3 avatar.
    int m_nHoverArea;
    // Null when there is no item factory or the page could not be created.
    CPlazaPage* m_pPlazaPage;
    CDlgControlBar m_DlgControlBar;
    CSkinButton m_btUserInfo;   // 109
    CSkinButton m_btPage1002;   // 111
    CSkinButton m_btPage1001;   // 110
    CSkinButton m_btOption;     // 112
    CSkinButton m_btMenu;       // 114
    CZQWebBrowser m_WebBanner;  // 115, the banner
    CGlassButton m_btService[6];  // 103 to 108
    // Empty until LoadFramePictures runs at the first paint.
    CBitmap m_ImageBottomLeft, m_ImageBottom, m_ImageBottomRight, m_ImageLeft, m_ImageRight;
    CPngImage m_ImageTop;
    void LoadFramePictures();
    CWnd* m_pServiceDialog;
    bool m_bAutoDelete;  // the frame deletes itself when its window is gone
    bool m_bPicturesLoaded;
};
