// Skinned hyperlinks: a static text that looks and acts like a web link
// (colours for normal, hover and visited, optional underline while hovered,
// hand cursor, a tooltip with the target) and opens its target with the shell
// on a click, unless a mouse sink takes the mouse messages instead. The
// family's colours live in the attribute object below (defined with the other
// attributes in SkinResourceManager.cpp).
#pragma once
#include "framework/FwCtrl.h"
#include "framework/FwString.h"
#include "controls/MouseEvent.h"
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinHyperLink : public CStatic {
public:
    enum { IDT_TOOL = 100 };

    CSkinHyperLink();
    ~CSkinHyperLink() override;

    void SetHyperLinkUrl(const wchar_t* pszUrl);
    const CString& GetHyperLinkUrl() const { return m_strURL; }
    void SetVisited(bool bVisited);
    bool GetVisited() const { return m_bVisited; }
    void SetUnderline(bool bUnderline);
    bool GetUnderline() const { return m_bUnderline; }
    void SetAutoAdjust(bool bAutoAdjust);
    bool GetAutoAdjust() const { return m_bAutoAdjust; }
    void SetBackGroundColor(COLORREF crBackColor);
    COLORREF GetBackGroundColor() const { return m_crBackColor; }
    void SetTipTag(bool bShowTip) { m_bShowTip = bShowTip; }
    bool IsHovering() const { return m_bHovering; }

    void SetMouseEventSink(IZQUnknown* pIUnknownEx);
    void* GetMouseEventSink(const GUID& Guid, DWORD dwQueryVer);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The shell call a click opens the target with (ShellExecuteW unless
    // replaced, as tests do); returns the previous one. Null restores the shell's.
    typedef HINSTANCE(WINAPI* PFN_SHELLEXECUTE)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static PFN_SHELLEXECUTE SetShellExecuteFunction(PFN_SHELLEXECUTE pfnShellExecute);

    static CSkinHyperLinkAttribute* GetSkinAttribute() { return &m_SkinAttribute; }
    static CSkinHyperLinkAttribute m_SkinAttribute;

protected:
    void InitHyperLink();
    void AdjustHyperLink();
    void UpdateToolTip();

    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnStnClicked();
    DECLARE_MESSAGE_MAP()

    bool m_bShowTip;
    bool m_bHovering;
    bool m_bVisited;
    bool m_bUnderline;
    bool m_bAutoAdjust;
    CString m_strURL;
    COLORREF m_crBackColor;
    CFont m_UnderlineFont;
    IMouseEvent* m_pIMouseEvent;
    CToolTipCtrl m_ToolTipCtrl;

    static PFN_SHELLEXECUTE s_pfnShellExecute;
};
