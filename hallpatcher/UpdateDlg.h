// The updater's window: progress bar, status text, the cancel spot and the
// link to the full client; at its end it starts the lobby again.
#pragma once
#include "framework/framework.h"
#include "hallpatcher/PngResImage.h"
#include "hallpatcher/SkinHyperLinkEX.h"
#include "hallpatcher/UpdateThread.h"
#include "hallpatcher/resource.h"

// The installation's settings ("LobbyConfig\ServerInfo.ini").
struct tagPatcherSettings {
    WCHAR szListUrl[2048];      // [Update] ListURL
    WCHAR szDownloadPage[1024]; // [Update] DownloadPage
};
void LoadPatcherSettings(LPCWSTR pszProgramFolder, tagPatcherSettings& Settings);

class CUpdateDlg : public CDialog {
public:
    enum { IDD = IDD_UPDATE_DIALOG, IDT_CLOSE = 20 };

    explicit CUpdateDlg(CWnd* pParent = nullptr);
    ~CUpdateDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The program folder (the module's folder unless a test sets another).
    void SetProgramFolder(LPCWSTR pszFolder);
    // What the window decided at its end (tests read it).
    bool IsCancelled() const { return m_cbCancelled != 0; }
    const WCHAR* GetStatusText() const { return m_szStatus; }
    int GetPercent() const { return m_nPercent; }
    CUpdateThread& GetUpdateThread() { return m_UpdateThread; }
    static const RECT s_rcCancel;

    // The shell call that starts the lobby (ShellExecuteW unless a test puts its own).
    typedef HINSTANCE(WINAPI* PFN_SHELLEXECUTE)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static PFN_SHELLEXECUTE SetShellExecute(PFN_SHELLEXECUTE pfnShellExecute);
    // Whether the window brings itself to the foreground (tests running
    // beside others leave the activation alone).
    static void SetTakeForeground(bool bTake) { s_bTakeForeground = bTake; }
    // How a press on the face starts moving the window: posts
    // WM_NCLBUTTONDOWN with HTCAPTION (the system's move loop) unless a test
    // puts its own; returns the one before. Null puts the default back.
    typedef void (*PFN_CAPTIONDRAG)(HWND hWnd, POINT ptClient);
    static PFN_CAPTIONDRAG SetCaptionDrag(PFN_CAPTIONDRAG pfnCaptionDrag);

protected:
    afx_msg LRESULT OnUpdateStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateFinish(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateClose(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void InvalidateStrip();
    void Cancel();
    void DrawFace(CDC* pDC);
    void StartLobby();

    CUpdateThread m_UpdateThread;
    HRGN m_hRegion;
    WCHAR m_szStatus[2048];
    int m_nPercent;
    BYTE m_cbCancelled;
    BYTE m_cbFailed;   // the version list could not be had: its text stays
    CPngResImage m_ImageBack;
    CPngResImage m_ImageProgressL;
    CPngResImage m_ImageProgressM;
    CPngResImage m_ImageProgressR;
    CSkinHyperLinkEX m_DownloadLink;
    WCHAR m_szProgramFolder[MAX_PATH];
    tagPatcherSettings m_Settings;

    static PFN_SHELLEXECUTE s_pfnShellExecute;
    static bool s_bTakeForeground;
    static PFN_CAPTIONDRAG s_pfnCaptionDrag;
};
