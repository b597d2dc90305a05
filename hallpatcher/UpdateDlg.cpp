/*
 * Drives the update window from opening to the start of the lobby. OnInitDialog loads the
 * settings, starts the worker and sets up the link; the worker's messages then change the status
 * text and percentage, which DrawFace paints. A finish message starts a short timer, while the
 * cancel spot asks the worker to stop; both lead to a posted WM_CLOSE. That reaches OnCancel,
 * which refuses while files are being installed. OnDestroy stops the worker before it looks at its
 * results and starts the lobby.
 */
#include "hallpatcher/UpdateDlg.h"
#include "hallpatcher/LobbyRestart.h"
#include "hallpatcher/OffScreenPaint.h"
#include "hallpatcher/UpdateMessages.h"
#include "hallpatcher/UpdatePath.h"
#include <shellapi.h>

// Client coordinates shared by the hit test, the hand cursor and the drawn text. PtInRect leaves
// out the right and bottom edges, so x runs from 339 to 393 and y from 140 to 164.
const RECT CUpdateDlg::s_rcCancel = {339, 140, 394, 165};
CUpdateDlg::PFN_SHELLEXECUTE CUpdateDlg::s_pfnShellExecute = ::ShellExecuteW;
bool CUpdateDlg::s_bTakeForeground = true;

namespace {
// The press is posted, not sent, so OnLButtonDown can still test the cancel spot before the
// system's move loop takes over.
void PostCaptionDrag(HWND hWnd, POINT ptClient) {
    ::PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptClient.x, ptClient.y));
}
}  // namespace
CUpdateDlg::PFN_CAPTIONDRAG CUpdateDlg::s_pfnCaptionDrag = PostCaptionDrag;

namespace {
// How long a closing window waits for a worker outside its install.
const DWORD kWorkerStopWait = 5000;

void ReadSetting(LPCWSTR pszFile, LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault, WCHAR* pszOut, DWORD cchOut) {
    ::GetPrivateProfileStringW(pszSection, pszKey, L"", pszOut, cchOut, pszFile);
    // A key that is present but empty counts as missing and gets the default too.
    if (pszOut[0] == 0) {
        wcsncpy(pszOut, pszDefault, cchOut - 1);
        // wcsncpy writes no terminator when the text fills the buffer.
        pszOut[cchOut - 1] = 0;
    }
}

// Keeps the last backslash, so a name can be appended directly: "C:\Game\HallPatcher.exe" gives
// "C:\Game\".
void ModuleFolder(WCHAR* pszFolder) {
    pszFolder[0] = 0;
    ::GetModuleFileNameW(nullptr, pszFolder, MAX_PATH);
    WCHAR* pszSlash = wcsrchr(pszFolder, L'\\');
    if (pszSlash != nullptr) pszSlash[1] = 0;
}
}  // namespace

void LoadPatcherSettings(LPCWSTR pszProgramFolder, tagPatcherSettings& Settings) {
    WCHAR szFile[MAX_PATH] = L"";
    JoinPath(szFile, MAX_PATH, pszProgramFolder, L"LobbyConfig\\ServerInfo.ini");
    // The sizes 2048 and 1024 passed here are in characters and must match the arrays in
    // tagPatcherSettings.
    ReadSetting(szFile, L"Update", L"ListURL", L"http://127.0.0.1/VIDaza/UpdateFiles/VersionInfo.rar",
                Settings.szListUrl, 2048);
    ReadSetting(szFile, L"Update", L"DownloadPage", L"http://127.0.0.1/Download.aspx", Settings.szDownloadPage, 1024);
}

CUpdateDlg::PFN_SHELLEXECUTE CUpdateDlg::SetShellExecute(PFN_SHELLEXECUTE pfnShellExecute) {
    PFN_SHELLEXECUTE pfnBefore = s_pfnShellExecute;
    // The pointer is never left null, which is why StartLobby calls it without a check.
    s_pfnShellExecute = pfnShellExecute ? pfnShellExecute : ::ShellExecuteW;
    return pfnBefore;
}

CUpdateDlg::PFN_CAPTIONDRAG CUpdateDlg::SetCaptionDrag(PFN_CAPTIONDRAG pfnCaptionDrag) {
    PFN_CAPTIONDRAG pfnBefore = s_pfnCaptionDrag;
    // As with the shell call, null is replaced here because OnLButtonDown calls the pointer
    // unchecked.
    s_pfnCaptionDrag = pfnCaptionDrag ? pfnCaptionDrag : PostCaptionDrag;
    return pfnBefore;
}

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialog)
    ON_MESSAGE(WM_UPDATE_STATUS, OnUpdateStatus)
    ON_MESSAGE(WM_UPDATE_FINISH, OnUpdateFinish)
    ON_MESSAGE(WM_UPDATE_CLOSE, OnUpdateClose)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUpdateDlg::CUpdateDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_hRegion(nullptr), m_nPercent(0), m_cbCancelled(0), m_cbFailed(0) {
    wcscpy(m_szStatus, L"正在分析版本信息，请稍后...");
    HINSTANCE hInstance = AfxGetInstanceHandle();
    // The images are loaded before the window exists because OnInitDialog sizes the window from
    // the background.
    m_ImageBack.LoadImage(hInstance, L"VIEW_BACK");
    m_ImageProgressL.LoadImage(hInstance, L"PROGRESS_L");
    m_ImageProgressM.LoadImage(hInstance, L"PROGRESS_M");
    m_ImageProgressR.LoadImage(hInstance, L"PROGRESS_R");
    ModuleFolder(m_szProgramFolder);
    memset(&m_Settings, 0, sizeof(m_Settings));
}

// Call this before the dialog opens, since OnInitDialog reads the settings and starts the worker
// with this folder. A null or overlong path leaves the former folder in place. The longest
// accepted path has 257 characters, which leaves room for an added backslash and the terminator
// within 260.
void CUpdateDlg::SetProgramFolder(LPCWSTR pszFolder) {
    if (pszFolder == nullptr || wcslen(pszFolder) + 2 >= MAX_PATH) return;
    wcscpy(m_szProgramFolder, pszFolder);
    size_t cch = wcslen(m_szProgramFolder);
    if (cch > 0 && m_szProgramFolder[cch - 1] != L'\\') wcscat(m_szProgramFolder, L"\\");
}

CUpdateDlg::~CUpdateDlg() {
    // Still set only if the window did not take the region; otherwise the system owns it and it
    // must not be deleted here.
    if (m_hRegion != nullptr) ::DeleteObject(m_hRegion);
}

BOOL CUpdateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    CString strTitle;
    strTitle.LoadString(IDS_UPDATE_TITLE);
    SetWindowText(strTitle);

    int cxFace = m_ImageBack.GetWidth(), cyFace = m_ImageBack.GetHeight();
    SetWindowPos(nullptr, 0, 0, cxFace, cyFace, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // CreateRoundRectRgn leaves out the right and bottom edges, so one pixel is added each way to
    // keep the image's last column and row.
    m_hRegion = ::CreateRoundRectRgn(0, 0, cxFace + 1, cyFace + 1, 9, 9);
    // The window owns the region once it is set.
    if (m_hRegion != nullptr && SetWindowRgn(m_hRegion, TRUE)) m_hRegion = nullptr;
    // Centring uses the current size, so it has to follow the resize above.
    CenterWindow(GetDesktopWindow());
    if (s_bTakeForeground) {
        BringWindowToTop();
        SetForegroundWindow();
    }

    ::SetCurrentDirectoryW(m_szProgramFolder);
    // The settings must be in before the worker takes the list address and the link takes the
    // download page below.
    LoadPatcherSettings(m_szProgramFolder, m_Settings);
    WCHAR szLocalList[MAX_PATH];
    if (JoinPath(szLocalList, MAX_PATH, m_szProgramFolder, L"LobbyConfig\\ClientVersionInfo.ini")) {
        // WritePrivateProfileStringW creates a missing file but not a missing folder.
        CreateFolderPath((CString(m_szProgramFolder) + L"LobbyConfig"));
        ::WritePrivateProfileStringW(L"Version", L"HallPatcher.exe", L"1", szLocalList);
    }

    // With a lobby running the worker is never started: the window only shows the message and
    // closes after one second.
    if (::FindWindowW(LOBBY_WINDOW_CLASS, nullptr) != nullptr) {
        wcscpy(m_szStatus, L"大厅已经运行，请先关闭大厅再运行更新程序");
        SetTimer(IDT_CLOSE, 1000, nullptr);
    } else {
        m_UpdateThread.SetProgramFolder(m_szProgramFolder);
        m_UpdateThread.StartUpdate(m_hWnd, m_Settings.szListUrl);
    }

    // These colours are static members shared by every link, so they are set before the control is
    // attached.
    CSkinHyperLinkEX::s_crNormal = RGB(0, 102, 153);
    CSkinHyperLinkEX::s_crHover = RGB(0, 74, 124);
    CSkinHyperLinkEX::s_crVisited = RGB(13, 72, 110);
    if (m_DownloadLink.SubclassDlgItem(IDC_DOWNLOAD_LINK, this)) {
        m_DownloadLink.SetUnderline(true);
        m_DownloadLink.SetBackColor(RGB(189, 197, 207));
        m_DownloadLink.SetHyperLinkUrl(m_Settings.szDownloadPage);
        // Same top as the hint line in DrawFace. The hint starts at x = 12, and its first five
        // characters of about 12 pixels each end near 72, so the link begins just after them.
        m_DownloadLink.SetWindowPos(nullptr, 73, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// Leaves out the bottom 24 rows of the face. No erase is requested because DrawFace paints from
// the background image up.
void CUpdateDlg::InvalidateStrip() {
    CRect rcStrip(0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight() - 24);
    InvalidateRect(&rcStrip, FALSE);
}

// The message owns its text: it is copied first and then released with FreeUpdateStatus, exactly
// once. A null text changes only the percentage.
LRESULT CUpdateDlg::OnUpdateStatus(WPARAM wParam, LPARAM lParam) {
    const WCHAR* pszText = reinterpret_cast<const WCHAR*>(lParam);
    if (pszText != nullptr) {
        wcsncpy(m_szStatus, pszText, 2047);
        m_szStatus[2047] = 0;
    }
    FreeUpdateStatus(lParam);
    // The limit is applied while the value is still unsigned, so 250 or a negative number cast to
    // WPARAM both become 100 and the bar stays in its track.
    m_nPercent = (int)std::min<WPARAM>(wParam, 100);
    InvalidateStrip();
    return 0;
}

LRESULT CUpdateDlg::OnUpdateFinish(WPARAM wParam, LPARAM lParam) {
    // The worker's pass ends with a second finish: a failure's text and its
    // longer wait stay.
    if (m_cbFailed) return 0;
    // Success closes after 300 ms, failure after a full second so its text can be read. Setting
    // the same timer id again replaces the running timer.
    SetTimer(IDT_CLOSE, wParam != 0 ? 300 : 1000, nullptr);
    // A failure writes no text here: the last status the worker posted stays visible.
    if (wParam == 0) {
        m_cbFailed = 1;
    } else {
        wcscpy(m_szStatus, L"大厅更新完毕，正在启动大厅！");
    }
    InvalidateStrip();
    return 0;
}

void CUpdateDlg::Cancel() {
    if (!m_UpdateThread.TryCancel()) return;  // program files are going in
    // The flag is set before the close is posted, because StartLobby reads it while the window is
    // being destroyed.
    m_cbCancelled = 1;
    PostMessage(WM_CLOSE);
}

LRESULT CUpdateDlg::OnUpdateClose(WPARAM wParam, LPARAM lParam) {
    Cancel();
    return 0;
}

void CUpdateDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_CLOSE) return CDialog::OnTimer(nIDEvent);
    // The close is only queued, so KillTimer still runs on a living window, and a single tick asks
    // for a single close.
    PostMessage(WM_CLOSE);
    KillTimer(IDT_CLOSE);
}

void CUpdateDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    s_pfnCaptionDrag(m_hWnd, point);
    if (::PtInRect(&s_rcCancel, point)) Cancel();
}

BOOL CUpdateDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // WM_SETCURSOR carries no position, so the cursor is read and converted to the client
    // coordinates of s_rcCancel.
    ScreenToClient(&ptCursor);
    if (::PtInRect(&s_rcCancel, ptCursor)) {
        ::SetCursor(::LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_PATCHER_HAND)));
        // TRUE ends the handling; the default would put the ordinary cursor back.
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

// WM_CLOSE and the Esc key both arrive here, so this one check keeps the window open while program
// files are being replaced.
void CUpdateDlg::OnCancel() {
    if (m_UpdateThread.IsCommitting()) return;
    CDialog::OnCancel();
}

// Claims the erase as done, since OnPaint covers the face from an off-screen picture and a
// separate erase would flicker.
BOOL CUpdateDlg::OnEraseBkgnd(CDC* pDC) { return TRUE; }

void CUpdateDlg::DrawFace(CDC* pDC) {
    int cxFace = m_ImageBack.GetWidth();
    m_ImageBack.DrawImage(pDC, 0, 0);
    pDC->SetBkMode(TRANSPARENT);

    // The 43 pixels cover the margins and end pieces. On a face 400 wide, 50 percent gives 357 *
    // 50 / 100 = 178 middle steps; at 0 percent not even the end pieces are drawn.
    int nBar = (cxFace - 43) * m_nPercent / 100;
    if (nBar > 0) {
        m_ImageProgressL.DrawImage(pDC, 10, 118);
        for (int i = 0; i < nBar; i++) m_ImageProgressM.DrawImage(pDC, 21 + i, 118);
        m_ImageProgressR.DrawImage(pDC, 21 + nBar, 118);
    }

    CFont FontPercent, FontText, FontCancel;
    FontPercent.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    FontText.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    FontCancel.CreateFont(-12, 0, 0, 0, FW_LIGHT, FALSE, TRUE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");

    CFont* pOldFont = pDC->SelectObject(&FontPercent);
    WCHAR szPercent[16];
    _snwprintf(szPercent, 16, L"%d%%", m_nPercent);
    // Spans the whole track, not the filled part, so the number stays in place as the bar grows.
    CRect rcPercent(22, 118, cxFace - 21, 118 + m_ImageProgressM.GetHeight());
    const UINT uCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    pDC->SetTextColor(RGB(61, 70, 75));
    // Eight dark copies, each shifted by one pixel, form an outline that keeps the light number
    // readable on both filled and empty track.
    for (int dx = -1; dx <= 1; dx++) {
        for (int dy = -1; dy <= 1; dy++) {
            if (dx == 0 && dy == 0) continue;
            CRect rcOutline = rcPercent;
            rcOutline.OffsetRect(dx, dy);
            pDC->DrawText(szPercent, &rcOutline, uCentred);
        }
    }
    pDC->SetTextColor(RGB(254, 255, 255));
    pDC->DrawText(szPercent, &rcPercent, uCentred);

    pDC->SelectObject(&FontText);
    pDC->SetTextColor(RGB(0, 1, 0));
    CRect rcStatus(12, 100, cxFace, 125);
    pDC->DrawText(m_szStatus, &rcStatus, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    CRect rcHint(12, 140, cxFace, 165);
    pDC->DrawText(L"更新缓慢？       去官网下载最新完整客户端", &rcHint, DT_LEFT | DT_TOP | DT_SINGLELINE);

    pDC->SelectObject(&FontCancel);
    pDC->SetTextColor(RGB(255, 255, 103));
    CRect rcCancel(s_rcCancel);
    pDC->DrawText(L"取消更新", &rcCancel, uCentred);
    // The fonts are locals deleted on return, and GDI does not delete a font that is still
    // selected.
    pDC->SelectObject(pOldFont);
}

void CUpdateDlg::OnPaint() {
    PaintOffScreen(this, RGB(189, 197, 207), [this](CDC* pDC, const CRect&) { DrawFace(pDC); });
}

void CUpdateDlg::StartLobby() {
    CString strParameter;
    bool bStart = ChooseLobbyParameter(::FindWindowW(LOBBY_WINDOW_CLASS, nullptr) != nullptr,
                                       m_UpdateThread.IsUpdaterChanged(), m_UpdateThread.GetNewUpdaterPath(),
                                       strParameter);
    // A cancelled update starts no lobby. A failed one is not excluded here; ChooseLobbyParameter
    // decides.
    if (!bStart || m_cbCancelled) return;
    CWinApp* pApp = AfxGetApp();
    LPCWSTR pszCommandLine = pApp != nullptr && pApp->m_lpCmdLine != nullptr ? pApp->m_lpCmdLine : L"";
    // The updater's own command line is handed on, so what the lobby passed to the updater can go
    // back to it.
    CString strArguments = BuildLobbyArguments(pszCommandLine, strParameter);
    WCHAR szLobby[MAX_PATH];
    if (!JoinPath(szLobby, MAX_PATH, m_szProgramFolder, L"CardHall.exe")) return;
    s_pfnShellExecute(nullptr, L"open", szLobby, strArguments, m_szProgramFolder, SW_SHOWDEFAULT);
}

void CUpdateDlg::OnDestroy() {
    // The worker stops downloading at once; an install under way finishes.
    m_UpdateThread.StopUpdate(kWorkerStopWait);
    // Queued status messages own their texts, and no handler will receive them now. Draining after
    // StopUpdate also catches those posted during the wait.
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_UPDATE_STATUS, WM_UPDATE_STATUS, PM_REMOVE)) FreeUpdateStatus(msg.lParam);
    StartLobby();
    CDialog::OnDestroy();
}
