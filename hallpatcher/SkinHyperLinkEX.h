// The updater's link: a static text in link colours that opens its address
// with the shell. The updater cannot load Controls.dll (it replaces it), so
// it carries this small link of its own.
#pragma once
#include "framework/framework.h"

class CSkinHyperLinkEX : public CStatic {
public:
    enum { IDT_LINK_TOOL = 100 };

    CSkinHyperLinkEX();
    ~CSkinHyperLinkEX() override;

    void SetHyperLinkUrl(LPCWSTR pszUrl);
    void SetUnderline(bool bUnderline);
    void SetBackColor(COLORREF crBackColor);
    const CString& GetHyperLinkUrl() const { return m_strUrl; }
    bool IsHovering() const { return m_cbHover != 0; }
    bool IsVisited() const { return m_cbVisited != 0; }
    // The colour the text is drawn in now.
    COLORREF GetTextColor() const;
    HWND GetToolTipWindow() const { return m_ToolTip.m_hWnd; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Colours shared by every link.
    static COLORREF s_crHover;
    static COLORREF s_crVisited;
    static COLORREF s_crNormal;
    static const COLORREF s_crDefaultBack;

    // The shell call of a click (ShellExecuteW unless a test puts its own);
    // returns the one before. Null puts ShellExecuteW back.
    typedef HINSTANCE(WINAPI* PFN_SHELLEXECUTE)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static PFN_SHELLEXECUTE SetShellExecute(PFN_SHELLEXECUTE pfnShellExecute);

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    void Attached();
    void FitText();
    void RefreshTip();

    CString m_strUrl;
    BYTE m_cbHover;
    BYTE m_cbVisited;
    BYTE m_cbUnderline;
    BYTE m_cbAutoSize;
    COLORREF m_crBack;
    CFont m_UnderlineFont;
    CFont m_NormalFont;
    CToolTipCtrl m_ToolTip;

    static PFN_SHELLEXECUTE s_pfnShellExecute;
};
