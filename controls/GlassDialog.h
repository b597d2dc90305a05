// Layered dialogs composed off-screen with per-pixel alpha: CGlassDialog (one
// background image stretched over the window) and CGlassDialogEx (a left,
// tiled middle and right piece at an explicit window size). The background,
// DrawView, every visible child (through WM_PRINT) and the caret of a focused
// edit go into a 32-bit buffer that UpdateLayeredWindow shows at the
// whole-window alpha; a worker thread fades the window in and, optionally,
// out again.
#pragma once
#include "framework/FwDialog.h"
#include "framework/FwApp.h"
#include "controls/ControlsExport.h"
#include <map>

namespace Gdiplus {
class Font;
class Graphics;
class Image;
}

class CGlassDialogBase;

// One subclassed window of a glass dialog.
struct tagCtrlInfo {
    WNDPROC pfnOrgWndProc;
    CGlassDialogBase* pGlassDialog;
};

// What the two glass dialogs share: fading, composing, hooking the children,
// and the GDI+ text helpers. The background is the derived class's.
// The destructor ends the window, then waits for the fade thread. A derived
// class whose notifications (run on the fade thread) use its own members
// destroys the window in its own destructor first.
class CONTROLS_CLASS CGlassDialogBase : public CDialog {
public:
    CGlassDialogBase(UINT nIDTemplate, CWnd* pParentWnd);
    ~CGlassDialogBase() override;

    BOOL OnInitDialog() override;

    // The composition, in slot order after the dialog's own operations.
    virtual void DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {}
    virtual void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {}
    // Run on the fade thread: touch windows by sending messages only.
    virtual void ShowWindowFinished() {}
    virtual void HideWindowFinished() {}
    virtual bool MotionThreadFinished() { return true; }

    void SetGradualChange(int nStartAlpha, int nAlphaStep, int nInterval, int nHoldTime, BOOL bFadeOut,
                          BOOL bFadeOnShow);
    void EnableDrag(BOOL bDrag) { m_bDrag = bDrag; }
    void StartMotionThread();
    void Refresh();

    void DrawTextW(CDC* pDC, int nXPos, int nYPos, const wchar_t* pszText, COLORREF crText, int nFontStyle,
                   int nAlignment);
    void DrawTextW(CDC* pDC, const CRect& rcText, const wchar_t* pszText, COLORREF crText, int nFontStyle,
                   int nAlignment);
    void DrawTextW(CDC* pDC, int nXPos, int nYPos, const wchar_t* pszText, COLORREF crText, COLORREF crShadow,
                   int nFontStyle, int nAlignment);
    void DrawTextW(CDC* pDC, const CRect& rcText, const wchar_t* pszText, COLORREF crText, COLORREF crShadow,
                   int nFontStyle, int nAlignment);

    // A GDI+ font of a GDI logical font at its cell height in pixels: its
    // face, else the family GDI chose for it (GDI+ does not follow the
    // system's font substitutes), else the generic sans-serif family; null
    // when none can be made. The caller deletes it.
    static Gdiplus::Font* CreateGlassFont(const LOGFONTW& lf, int nFontStyle);

    int GetAlpha() const { return m_nAlpha; }
    BOOL IsThreadRunning() const { return m_bThreadRunning; }
    // The window is being destroyed: the fade thread ends at its next step.
    BOOL IsMotionStopped() const { return m_bStopMotion; }

    typedef std::map<HWND, tagCtrlInfo> CCtrlMap;
    // Every subclassed window of every glass dialog of the UI thread.
    static CCtrlMap& s_mpCtrl;

protected:
    // Sizes the window in OnInitDialog.
    virtual void InitWindowSize() {}

    bool CreateDIBSection(int cx, int cy);
    void FreeDIBSection();
    Gdiplus::Image* LoadImageW(UINT uResourceID, const wchar_t* pszType, HINSTANCE hInstance);
    Gdiplus::Image* LoadImageW(const wchar_t* pszName, const wchar_t* pszType, HINSTANCE hInstance);
    Gdiplus::Image* LoadImageFile(const wchar_t* pszFileName);
    static void DeleteImage(Gdiplus::Image*& pImage);
    static BOOL IsFileExist(const wchar_t* pszFileName);
    void HookControlUpdate(HWND hWnd);
    void UnhookControlUpdate(HWND hWnd);
    void DrawCtrl(Gdiplus::Graphics& graphics, HDC hDC, HWND hWndChild);
    void DrawCaret(Gdiplus::Graphics& graphics);
    // Waits for the fade thread once the window is gone, pumping sent messages.
    void JoinMotionThread();

    static LRESULT CALLBACK CtrlWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static UINT ShowMotionThread(LPVOID pParam);

    void PostNcDestroy() override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

public:
    BOOL m_bDrag;
    volatile int m_nAlpha;
    int m_nAlphaStep;
    BOOL m_bRefreshing;
    BOOL m_bShown;
    BOOL m_bFadeOut;
    BOOL m_bFadeOnShow;
    volatile BOOL m_bThreadRunning;
    int m_nHoldTime;
    int m_nInterval;
    HBITMAP m_hDIBSection;
    void* m_pDIBBits;

protected:
    int m_nDIBWidth;
    int m_nDIBHeight;
    CWinThread* m_pMotionThread;
    volatile BOOL m_bStopMotion;
};

class CONTROLS_CLASS CGlassDialog : public CGlassDialogBase {
public:
    CGlassDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    CGlassDialog(UINT nIDTemplate, const wchar_t* pszFileName, CWnd* pParentWnd = nullptr);
    CGlassDialog(UINT nIDTemplate, UINT uResourceID, const wchar_t* pszType, HINSTANCE hInstance,
                 CWnd* pParentWnd = nullptr);
    CGlassDialog(UINT nIDTemplate, const wchar_t* pszResourceName, const wchar_t* pszType, HINSTANCE hInstance,
                 CWnd* pParentWnd = nullptr);
    ~CGlassDialog() override;

    bool SetBkgndImage(const wchar_t* pszFileName);
    bool SetBkgndImage(UINT uResourceID, const wchar_t* pszType, HINSTANCE hInstance);
    bool SetBkgndImage(const wchar_t* pszResourceName, const wchar_t* pszType, HINSTANCE hInstance);

    void DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;

    Gdiplus::Image* m_pImageBkgnd;
    int m_nImageWidth;
    int m_nImageHeight;

protected:
    void InitWindowSize() override;
    void TakeBkgnd(Gdiplus::Image* pImage);
};

class CONTROLS_CLASS CGlassDialogEx : public CGlassDialogBase {
public:
    CGlassDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CGlassDialogEx() override;

    bool SetBkgndImage(const wchar_t* pszLeftFile, const wchar_t* pszMidFile, const wchar_t* pszRightFile,
                       int nWidth, int nHeight);
    bool SetBkgndImage(UINT uLeftID, UINT uMidID, UINT uRightID, const wchar_t* pszType, HINSTANCE hInstance,
                       int nWidth, int nHeight);
    bool SetBkgndImage(const wchar_t* pszLeftName, const wchar_t* pszMidName, const wchar_t* pszRightName,
                       const wchar_t* pszType, HINSTANCE hInstance, int nWidth, int nHeight);

    void DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;

    Gdiplus::Image* m_pImageLeft;
    Gdiplus::Image* m_pImageMid;
    Gdiplus::Image* m_pImageRight;
    int m_nWindowWidth;
    int m_nWindowHeight;

protected:
    void InitWindowSize() override;
    void TakeImages(Gdiplus::Image* pLeft, Gdiplus::Image* pMid, Gdiplus::Image* pRight, int nWidth, int nHeight);
};
