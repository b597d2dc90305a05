// The game frame dialog.
#include "GameFrameDlg.h"

#include <mmsystem.h>
#include <new>
#include <stdio.h>

#include "components/courier/Courier.h"
#include "ClientKernelSink.h"
#include "DlgBroadcastMsg.h"
#include "GameFrameControl.h"
#include "GameFrameView.h"
#include "GlobalModule.h"
#include "GlobalOption.h"
#include "components/courier/HintMsgBox.h"
#include "components/avatarview/IAvatarView.h"
#include "platform/videodesk/VideoServiceManager.h"

// Runs the main window of a table game. OnInitDialog calls InitFrame, which loads the components,
// creates panel, view and buttons, and ends in SetFullScreen; the resizing there leads through
// OnSize to RectifyControl, the one place that positions the children. Commands arrive in
// OnCommand, which either posts them to the side panel or handles a title button, and closing goes
// through OnCancel. The operations offered to the game are mostly thin calls into the client
// kernel or the message proxy, with a fixed fallback value when that component is absent. Layout,
// closing and sound also depend on the flags kept in the dialog and on g_GlobalOption.
#define SOURCE_NAME L"GameFrameDlg.cpp"

namespace {

// The names stand in the same order as the enum below, because the constructor loads image i from
// name i and OnPaint picks images by the enum. A new image needs an entry in both places and a
// higher FRAME_IMAGE_COUNT.
const wchar_t* const kFrameImageName[FRAME_IMAGE_COUNT] = {
    L"FRAME_TL", L"FRAME_TM", L"FRAME_TR", L"FRAME_BL", L"FRAME_BM", L"FRAME_BR",
    L"FRAME_LT", L"FRAME_LM", L"FRAME_RT", L"FRAME_RM", L"FRAME_BR_RNG"};
enum { TL, TM, TR, BL, BM, BR, LT, LM, RT, RM, BR_RNG };

// In the normal layout the view covers x = 5 to 785, and the panel starts at 784 and is 1025 - 785
// = 240 wide. SetFullScreen and RectifyControl repeat these distances as plain numbers, so a
// change here has to be carried over there.
const int kFrameWidth = 1025, kFrameHeight = 739;
const int kViewWidth = 780, kViewHeight = 698;
// Magenta is passed as the key colour with the close, minimise and help bitmaps only; the three
// glass buttons take none.
const COLORREF kKeyColor = RGB(255, 0, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CGameFrameDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CGameFrameDlg::CGameFrameDlg(CGameFrameView* pGameFrameView, bool bFullScreen)
    : CDialog(IDD_GAME_FRAME),
      m_KernelModule(L"TableCore.dll", L"CreateClientKernel", &IID_IClientKernel, VER_IClientKernel),
      m_bFullScreen(bFullScreen), m_bSplitterPlaced(0), m_bInitialized(0), m_nWindowWidth(kFrameWidth),
      m_nWindowHeight(kFrameHeight), m_nViewWidth(kViewWidth), m_nViewHeight(kViewHeight), m_uFirstMenuID(0),
      m_uLastMenuID(0), m_cbGameSound(1), m_cbBGSound(0), m_VorSplitter(VerSpliter),
      m_pGameFrameView(pGameFrameView), m_pGameFrameControl(nullptr), m_pKernelSink(nullptr),
      m_AvatarViewModule(L"AvatarView.dll", L"CreateAvatarView", &IID_IAvatarView, VER_IAvatarView),
      m_MessageProxyModule(L"Courier.dll", L"CreateMessageProxy", &IID_IMessageProxy, VER_IMessageProxy),
      m_hWindowRegion(nullptr), m_hViewRegion(nullptr) {
    // The images come from the TableCore module and not from the game's own, so they are found
    // whichever game derives from this class.
    for (int i = 0; i < FRAME_IMAGE_COUNT; i++) m_FrameImage[i].LoadImageW(GetTableCoreInstance(), kFrameImageName[i]);
    // The sink is made here but reaches the kernel only in InitFrame, through InitClientKernel.
    m_pKernelSink = new CClientKernelSink(this);
}

// Destroys the panel's window before deleting its object. OnCancel may already have deleted the
// sink and freed two of the modules: the sink pointer is null by then, and FreeComponent has to
// bear a second call. The view is not deleted, since the frame merely borrows the pointer it was
// constructed with.
CGameFrameDlg::~CGameFrameDlg() {
    delete m_pKernelSink;
    m_pKernelSink = nullptr;
    if (m_pGameFrameControl != nullptr) {
        if (m_pGameFrameControl->GetSafeHwnd() != nullptr) m_pGameFrameControl->DestroyWindow();
        delete m_pGameFrameControl;
        m_pGameFrameControl = nullptr;
    }
    if (m_hWindowRegion != nullptr) DeleteObject(m_hWindowRegion);
    if (m_hViewRegion != nullptr) DeleteObject(m_hViewRegion);
    m_TitleFont.DeleteObject();
    m_KernelModule.FreeComponent();
    m_AvatarViewModule.FreeComponent();
    m_MessageProxyModule.FreeComponent();
}

// Reports the failing line and gives back false, so that a caller can write it straight into its
// return statement. Besides the missing kernel it also serves the two event handlers for packets
// of the wrong size or content.
bool CGameFrameDlg::ReportMissingKernel(UINT uLine) {
    AssertCode(false, SOURCE_NAME, uLine);
    return false;
}

// Declares pKernel in the calling function, so it can stand only once per scope and cannot be
// wrapped in a block of its own. __LINE__ expands to the line of the use, which makes the report
// point at the operation that failed. For a void function the argument is left empty and the macro
// yields a plain return.
#define KERNEL_OR(value)                                 \
    IClientKernel* pKernel = m_KernelModule.m_pInterface; \
    if (pKernel == nullptr) {                            \
        ReportMissingKernel(__LINE__);                   \
        return value;                                    \
    }

// ---- Start-up

BOOL CGameFrameDlg::OnInitDialog() {
    // The base class runs first so that the dialog's own controls exist before InitFrame
    // subclasses the splitter among them.
    CDialog::OnInitDialog();
    // OnPaint draws the title strip itself, and OnLButtonDown makes it draggable, so the system
    // caption is taken off.
    ModifyStyle(WS_CAPTION, 0, 0);
    // InitFrame signals failure by throwing a wide string literal. A literal lives as long as its
    // module, so the pointer is still valid here; exceptions of other types are not caught at this
    // point.
    try {
        InitFrame();
    } catch (const wchar_t* pszFailure) {
        // The text is copied before the window goes, so that GetStartFailure can still deliver it
        // afterwards.
        m_strStartFailure = pszFailure;
        DestroyWindow();
        return FALSE;
    }
    // FALSE tells the system not to set the default focus. It is returned on success and on
    // failure alike, so callers have to tell the two apart by GetStartFailure or IsInitialized.
    return FALSE;
}

// Each step relies on the ones before it: the components are loaded before they are registered,
// the panel exists before the proxy gets its chat output, and the kernel is initialised before the
// game's InitGameFrame runs. A failing step throws and leaves what was built so far to the
// destructor.
void CGameFrameDlg::InitFrame() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        // With nothing stored, game sound starts on and background sound off. Both are reduced to
        // 0 or 1, the same values EnableGameSound and EnableBGSound store and compare.
        m_cbGameSound = pApp->GetProfileInt(L"GameOption", L"EnableGameSound", 1) != 0 ? 1 : 0;
        m_cbBGSound = pApp->GetProfileInt(L"GameOption", L"EnableBGSound", 0) != 0 ? 1 : 0;
    }
    // A negative height asks for the character height without internal leading, here 12 units.
    m_TitleFont.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");

    // The nothrow form gives null instead of throwing, which lets the failure take the same path
    // as the others.
    m_pGameFrameControl = new (std::nothrow) CGameFrameControl(this);
    if (m_pGameFrameControl == nullptr) throw L"游戏框架创建失败";
    if (!m_MessageProxyModule.LoadComponent()) throw L"信息组件创建失败";
    // The splitter comes from the dialog template and is only subclassed, unlike the buttons,
    // which are created further down.
    m_VorSplitter.SubclassDlgItem(IDC_FRAME_SPLITTER, this);
    m_VorSplitter.SetSplitterType(VerSpliter);
    m_VorSplitter.SetSplitterSink(this);
    if (!m_AvatarViewModule.LoadComponent()) throw L"头像组件加载失败";
    if (!m_KernelModule.LoadComponent()) throw L"游戏框架内核模块加载失败";

    // The three interfaces are published only once all three loads have succeeded, so a failed
    // load leaves nothing registered from this run.
    CGlobalModule::GetGlobalModule()->RegisterGlobalModule(GLOBAL_MODULE_KERNEL, m_KernelModule.m_pInterface);
    CGlobalModule::GetGlobalModule()->RegisterGlobalModule(GLOBAL_MODULE_MESSAGE_PROXY, m_MessageProxyModule.m_pInterface);
    CGlobalModule::GetGlobalModule()->RegisterGlobalModule(GLOBAL_MODULE_AVATAR_VIEW, m_AvatarViewModule.m_pInterface);

    if (!m_pGameFrameControl->CreateControl(this)) throw L"游戏框架创建失败";
    IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface;
    // The proxy writes its text into the panel's chat output, which is why CreateControl has to
    // come first.
    pProxy->SetEditControl(static_cast<IEditControl*>(
        m_pGameFrameControl->GetChatOutput().QueryInterface(IID_IEditControl, VER_IEditControl)));
    if (!m_pGameFrameControl->SetUserFaceRes(m_AvatarViewModule.m_pInterface)) throw L"头像资源接口设置失败";
    // A panel without a shop manager is accepted and simply skipped.
    if (IShopManager* pShop = m_pGameFrameControl->GetShopManager()) pShop->SetMessageProxy(pProxy);

    // The frame also starts without a view. An existing one is created empty and hidden; it gets
    // its size from RectifyControl and is shown near the end, when the rest is ready.
    if (m_pGameFrameView != nullptr) {
        m_pGameFrameView->SetViewSite(this);
        CRect rcCreate(0, 0, 0, 0);
        m_pGameFrameView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rcCreate,
                                 this, IDC_FRAME_VIEW);
        m_pGameFrameView->ShowWindow(SW_HIDE);
        if (!m_pGameFrameView->SetUserFaceRes(m_AvatarViewModule.m_pInterface)) throw L"头像资源接口设置失败";
        m_pGameFrameView->SetGameFrameControl(m_pGameFrameControl);
        m_pGameFrameView->SetShopManager(m_pGameFrameControl->GetShopManager());
    }

    IClientKernel* pKernel = m_KernelModule.m_pInterface;
    // The process command line is handed on to the kernel, or an empty string when there is no
    // application object. The same call passes the sink through which the kernel's events reach
    // this dialog.
    if (!pKernel->InitClientKernel(AfxGetApp() != nullptr && AfxGetApp()->m_lpCmdLine != nullptr
                                       ? AfxGetApp()->m_lpCmdLine
                                       : L"",
                                   m_pKernelSink))
        throw L"游戏框架逻辑模块初始化失败";
    if (!pKernel->SetMessageProxy(m_MessageProxyModule.m_pInterface)) throw L"获取消息输出模块失败";
    m_pGameFrameControl->SetClientKernel(pKernel);
    // The game's own start-up runs with kernel, panel and view in place, but before the title
    // buttons exist and before the first layout. An override must therefore not touch the buttons
    // or count on final positions.
    if (!InitGameFrame()) throw L"游戏框架初始化失败";

    HINSTANCE hTableCore = GetTableCoreInstance();
    // The buttons start with an empty rectangle. RectifyControl reads their widths and moves them
    // with SWP_NOSIZE, so it relies on their having a size by then.
    CRect rcButton(0, 0, 0, 0);
    m_btClose.Create(nullptr, WS_CHILD | WS_VISIBLE, rcButton, this, IDC_FRAME_CLOSE);
    m_btMin.Create(nullptr, WS_CHILD | WS_VISIBLE, rcButton, this, IDC_FRAME_MIN);
    m_btHelp.Create(nullptr, WS_CHILD | WS_VISIBLE, rcButton, this, IDC_FRAME_HELP);
    m_btClose.SetButtonImage(IDB_FRAME_CLOSE, hTableCore, false, false, kKeyColor);
    m_btMin.SetButtonImage(IDB_FRAME_MIN, hTableCore, false, false, kKeyColor);
    m_btHelp.SetButtonImage(IDB_FRAME_HELP, hTableCore, false, false, kKeyColor);
    m_btOption.Create(nullptr, WS_CHILD | WS_VISIBLE, rcButton, this, IDC_FRAME_OPTION);
    m_btService.Create(nullptr, WS_CHILD | WS_VISIBLE, rcButton, this, IDC_FRAME_SERVICE);
    m_btSpread.Create(nullptr, WS_CHILD | WS_VISIBLE, rcButton, this, IDC_FRAME_SPREAD);
    m_btOption.SetButtonImage(hTableCore, L"BT_OPTION", false);
    m_btService.SetButtonImage(hTableCore, L"BT_SERVICE_CALL", false);
    m_btSpread.SetButtonImage(hTableCore, L"BT_SPREAD", false);
    m_ToolTipCtrl.Create(this);
    m_ToolTipCtrl.AddTool(&m_btClose, L"关闭游戏");
    m_ToolTipCtrl.AddTool(&m_btMin, L"最小窗口");
    m_ToolTipCtrl.AddTool(&m_btHelp, L"打开帮助");

    // This has to precede the next two steps: until it is set, OnWindowPosChanging strips requests
    // to show the frame, and RectifyControl returns without placing anything.
    m_bInitialized = 1;
    if (m_pGameFrameView != nullptr) m_pGameFrameView->ShowWindow(SW_SHOW);
    // The constructor's choice takes effect here. 1025 x 739 just passes the full-screen test, so
    // a frame started in full screen keeps this size, hides the panel and gets a view of 1015 x
    // 698.
    SetFullScreen(m_bFullScreen, kFrameWidth, kFrameHeight, true);
}

// ---- Layout

void CGameFrameDlg::SetFullScreen(bool bFullScreen, int cx, int cy, bool bRoundView) {
    // Without a window nothing is stored either, so a call made too early has no later effect.
    if (GetSafeHwnd() == nullptr) return;
    m_bFullScreen = bFullScreen;
    // Full-screen sizes are taken only above 1024 x 738. For 1280 x 1024 the view becomes 1270 x
    // 983, which leaves 5 pixels at either side. Smaller requests fall back to the standard sizes.
    if (bFullScreen && cx > 1024 && cy > 738) {
        m_nWindowWidth = cx;
        m_nWindowHeight = cy;
        m_nViewWidth = cx - 10;
        m_nViewHeight = cy - 41;
    } else {
        m_nWindowWidth = kFrameWidth;
        m_nWindowHeight = kFrameHeight;
        m_nViewWidth = kViewWidth;
        m_nViewHeight = kViewHeight;
    }
    // The panel may be missing or not yet created. RectifyControl leaves it out in full screen, so
    // its old position stays until it is shown again.
    if (m_pGameFrameControl != nullptr && m_pGameFrameControl->GetSafeHwnd() != nullptr)
        m_pGameFrameControl->ShowWindow(m_bFullScreen ? SW_HIDE : SW_SHOW);
    // Full screen leaves nothing to split: the bar would stand over the view.
    if (m_VorSplitter.GetSafeHwnd() != nullptr) m_VorSplitter.ShowWindow(m_bFullScreen ? SW_HIDE : SW_SHOW);
    // A change of size sends WM_SIZE at once and so runs RectifyControl, which reads m_nViewWidth,
    // m_nViewHeight and m_bFullScreen. They have to be set before this call.
    SetWindowPos(nullptr, 0, 0, m_nWindowWidth, m_nWindowHeight, SWP_NOZORDER);
    // The extra 1 makes up for the pixel that CreateRoundRectRgn leaves out at the right and
    // bottom edges.
    HRGN hWindowRegion = CreateRoundRectRgn(0, 0, m_nWindowWidth + 1, m_nWindowHeight + 1, 9, 9);
    SetWindowRgn(hWindowRegion, TRUE);   // the window owns the region now
    m_hWindowRegion = nullptr;
    if (m_pGameFrameView != nullptr && m_pGameFrameView->GetSafeHwnd() != nullptr) {
        // A corner of 0 gives a plain rectangle, so the view's region still follows its new size
        // when no rounding is wanted.
        int nCorner = bRoundView ? 6 : 0;
        HRGN hViewRegion = CreateRoundRectRgn(0, 0, m_nViewWidth + 1, m_nViewHeight + 1, nCorner, nCorner);
        m_pGameFrameView->SetWindowRgn(hViewRegion, TRUE);
    }
    // SetWindowPos put the frame at 0, 0; this moves it to its real place before it is shown.
    CenterWindow();
    ShowWindow(SW_SHOW);
    // The pointer is null when no video service manager exists, and the mode is then not passed
    // on.
    if (CVideoServiceManager::m_pVideoServiceManager != nullptr)
        CVideoServiceManager::m_pVideoServiceManager->SetFullScreenGame(m_bFullScreen);
}

// The height of the top middle image doubles as the title height for layout, painting, dragging
// and the broadcast notice.
int CGameFrameDlg::GetTitleHeight() { return m_FrameImage[TM].GetHeight(); }

// Lays out view, splitter, panel and buttons for the given client size and repaints. The view
// takes the size SetFullScreen stored, not one worked out from the arguments; only its position is
// set here.
void CGameFrameDlg::RectifyControl(int nWidth, int nHeight) {
    // WM_SIZE can arrive while the dialog is still being built, when buttons and splitter are not
    // there to be moved.
    if (!m_bInitialized) return;
    int nTitle = GetTitleHeight();
    // Only the first layout chooses a starting place for the bar: at width 1025 that is 1025 * 73
    // / 100 = 748, and the bar is 4 pixels wide. Later layouts read position and width back from
    // its window.
    if (!m_bSplitterPlaced) {
        m_bSplitterPlaced = 1;
        CRect rcSplitter(nWidth * 73 / 100, nTitle, nWidth * 73 / 100 + 4, nHeight - 5);
        m_VorSplitter.MoveWindow(&rcSplitter, FALSE);
    }
    m_VorSplitter.SetSplitterRange(4 * nWidth / 5, kViewWidth);
    CRect rcSplitter;
    m_VorSplitter.GetWindowRect(&rcSplitter);
    ScreenToClient(&rcSplitter);
    int nSplitterX = rcSplitter.left;
    // A minimised window reports a size of 0 x 0. The limits are left out then, since they would
    // be worked out from a width that means nothing.
    if (nWidth != 0 && nHeight != 0) {
        if (nSplitterX < 4 * nWidth / 5) nSplitterX = 4 * nWidth / 5;
        if (nSplitterX > kViewWidth) nSplitterX = kViewWidth;
    }

    // The moves are collected and carried out together, so the children do not jump one after
    // another. At most nine windows are moved, and each call may return a new handle, so the
    // result has to be kept for the next one.
    HDWP hDwp = BeginDeferWindowPos(10);
    const UINT uFlags = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOCOPYBITS;
    if (m_pGameFrameView != nullptr && m_pGameFrameView->GetSafeHwnd() != nullptr)
        hDwp = DeferWindowPos(hDwp, m_pGameFrameView->GetSafeHwnd(), nullptr, 5, nTitle, m_nViewWidth, m_nViewHeight,
                              uFlags);
    hDwp = DeferWindowPos(hDwp, m_VorSplitter.GetSafeHwnd(), nullptr, nSplitterX, nTitle, rcSplitter.Width(),
                          nHeight - nTitle - 5, uFlags);
    // At width 1025 the panel runs from 784 to 1024. In full screen it is hidden and stays where
    // it was.
    if (!m_bFullScreen && m_pGameFrameControl != nullptr && m_pGameFrameControl->GetSafeHwnd() != nullptr)
        hDwp = DeferWindowPos(hDwp, m_pGameFrameControl->GetSafeHwnd(), nullptr, 784, nTitle, nWidth - 785,
                              nHeight - nTitle, uFlags);
    CRect rcButton;
    // The width of the close button stands for all three, so their images need equal widths. If it
    // were 30, the buttons would start at 990, 960 and 930 in a frame 1025 wide.
    m_btClose.GetWindowRect(&rcButton);
    int w = rcButton.Width();
    hDwp = DeferWindowPos(hDwp, m_btClose.GetSafeHwnd(), nullptr, nWidth - 5 - w, 3, 0, 0, uFlags | SWP_NOSIZE);
    hDwp = DeferWindowPos(hDwp, m_btMin.GetSafeHwnd(), nullptr, nWidth - 5 - 2 * w, 3, 0, 0, uFlags | SWP_NOSIZE);
    hDwp = DeferWindowPos(hDwp, m_btHelp.GetSafeHwnd(), nullptr, nWidth - 5 - 3 * w, 3, 0, 0, uFlags | SWP_NOSIZE);
    // The width of the option button serves for its two neighbours as well, with gaps of 3 pixels.
    // If it were 60, they would start at 676, 739 and 802 in a frame 1025 wide.
    m_btOption.GetWindowRect(&rcButton);
    int b = rcButton.Width();
    hDwp = DeferWindowPos(hDwp, m_btOption.GetSafeHwnd(), nullptr, nWidth - 349, 6, 0, 0, uFlags | SWP_NOSIZE);
    hDwp = DeferWindowPos(hDwp, m_btService.GetSafeHwnd(), nullptr, nWidth - 346 + b, 6, 0, 0, uFlags | SWP_NOSIZE);
    hDwp = DeferWindowPos(hDwp, m_btSpread.GetSafeHwnd(), nullptr, nWidth - 343 + 2 * b, 6, 0, 0,
                          uFlags | SWP_NOSIZE);
    EndDeferWindowPos(hDwp);

    LockWindowUpdate();
    // No erase is asked for, because OnPaint covers the whole client area from its buffer.
    Invalidate(FALSE);
    UpdateWindow();
    UnlockWindowUpdate();
}

void CGameFrameDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    RectifyControl(cx, cy);
}

void CGameFrameDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    // Drops the show request during start-up, so a half-built frame does not appear, and neither
    // does one that fails and is destroyed again.
    if (!m_bInitialized) lpwndpos->flags &= ~SWP_SHOWWINDOW;
    CDialog::OnWindowPosChanging(lpwndpos);
}

bool CGameFrameDlg::OnSplitterButton(CSkinSplitter*, CSkinButton*) { return true; }

// The reported position is ignored: RectifyControl reads the bar's place from its window and
// applies the limits there.
bool CGameFrameDlg::OnSplitterEvent(CSkinSplitter*, UINT, int, int) {
    CRect rcClient;
    GetClientRect(&rcClient);
    RectifyControl(rcClient.Width(), rcClient.Height());
    return true;
}

// Gives null for ids outside the six title buttons.
CWnd* CGameFrameDlg::GetTitleButton(UINT uID) {
    switch (uID) {
    case IDC_FRAME_CLOSE: return &m_btClose;
    case IDC_FRAME_MIN: return &m_btMin;
    case IDC_FRAME_HELP: return &m_btHelp;
    case IDC_FRAME_OPTION: return &m_btOption;
    case IDC_FRAME_SERVICE: return &m_btService;
    case IDC_FRAME_SPREAD: return &m_btSpread;
    }
    return nullptr;
}

// ---- Painting

BOOL CGameFrameDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// Draws everything into a memory bitmap and copies that once, which together with the suppressed
// background erase avoids flicker. Tiled strips come before the pieces that cover their ends.
void CGameFrameDlg::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    int cx = rcClient.Width(), cy = rcClient.Height();
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(&dc);
    CBitmap Buffer;
    Buffer.CreateCompatibleBitmap(&dc, cx, cy);
    CBitmap* pOld = BufferDC.SelectObject(&Buffer);
    BufferDC.FillSolidRect(0, 0, cx, cy, RGB(0xED, 0xE6, 0xE0));

    int nTitle = GetTitleHeight();
    CPngImage* p = m_FrameImage;
    int nTL = p[TL].GetWidth(), nTR = p[TR].GetWidth(), nTM = p[TM].GetWidth();
    // An image without width would leave x unchanged and the loop would not end. The other three
    // strips are guarded in the same way.
    if (nTM > 0)
        for (int x = nTL; x < cx - nTR; x += nTM) p[TM].DrawImage(&BufferDC, x, 0);
    // The last tile may run past the strip's end, so the corners are drawn over it afterwards.
    p[TL].DrawImage(&BufferDC, 0, 0);
    p[TR].DrawImage(&BufferDC, cx - nTR - 1 + 1, 0);
    int nBottom = p[BM].GetHeight();
    int y = nTitle;
    p[LT].DrawImage(&BufferDC, 0, y);
    p[RT].DrawImage(&BufferDC, cx - p[RT].GetWidth(), y);
    int nLM = p[LM].GetHeight(), nRM = p[RM].GetHeight();
    if (nLM > 0)
        for (int yy = y + p[LT].GetHeight(); yy < cy - nBottom; yy += nLM) p[LM].DrawImage(&BufferDC, 0, yy);
    if (nRM > 0)
        for (int yy = y + p[RT].GetHeight(); yy < cy - nBottom; yy += nRM)
            p[RM].DrawImage(&BufferDC, cx - p[RM].GetWidth(), yy);
    int nBL = p[BL].GetWidth(), nBR = p[BR].GetWidth(), nBMw = p[BM].GetWidth();
    // The bottom strip follows the side strips because their last tiles may reach down into it.
    if (nBMw > 0)
        for (int x = nBL; x < cx - nBR; x += nBMw) p[BM].DrawImage(&BufferDC, x, cy - nBottom);
    p[BL].DrawImage(&BufferDC, 0, cy - p[BL].GetHeight());
    p[BR].DrawImage(&BufferDC, cx - nBR, cy - p[BR].GetHeight());
    // This piece marks the corner beside the side panel and is left out when full screen hides the
    // panel.
    if (!m_bFullScreen) p[BR_RNG].DrawImage(&BufferDC, cx - 241 - p[BR_RNG].GetWidth(), cy - p[BR_RNG].GetHeight());
    BufferDC.FillSolidRect(cx - 244, nTitle, 4, 4, RGB(0xE0, 0xE6, 0xED));

    CString strTitle;
    GetWindowText(strTitle);
    CFont* pOldFont = BufferDC.SelectObject(&m_TitleFont);
    BufferDC.SetBkMode(TRANSPARENT);
    BufferDC.SetTextColor(RGB(255, 255, 255));
    // At width 1025 the text ends at 665, which leaves 11 pixels before the option button at 676.
    // Longer titles are cut with an ellipsis.
    CRect rcTitle(55, 0, cx - 360, nTitle);
    BufferDC.DrawText(strTitle, &rcTitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The member font must not stay selected in a device context that is about to go away.
    BufferDC.SelectObject(pOldFont);

    CRect rcClip;
    // Only the part that needs repainting is copied, although the buffer was drawn in full.
    dc.GetClipBox(&rcClip);
    dc.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &BufferDC, rcClip.left, rcClip.top, SRCCOPY);
    // The bitmap is declared after the memory DC and so destroyed first; it has to be deselected
    // before that, as a selected bitmap cannot be deleted.
    BufferDC.SelectObject(pOld);
}

// ---- Mouse, keys, commands

void CGameFrameDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    // Pretends that the press hit a caption, so the system starts moving the window although it
    // has none.
    if (point.y < GetTitleHeight()) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

BOOL CGameFrameDlg::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control does not see the mouse messages of other windows, so they are relayed to
    // it here.
    if (m_ToolTipCtrl.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_ToolTipCtrl.RelayEvent(pMsg);
    // Swallows Escape, which the dialog handling would otherwise turn into IDCANCEL and so into
    // OnCancel.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Does nothing without a kernel, since the page address is looked up with its help.
void CGameFrameDlg::OpenPage(UINT uResourceID) {
    if (m_KernelModule.m_pInterface == nullptr) return;
    CGlobalOption::OpenPage(g_GlobalOption.GetPageAddress(uResourceID, m_KernelModule.m_pInterface));
}

BOOL CGameFrameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uID = LOWORD(wParam);
    // Both limits are excluded: SetMenuID(1000, 1010) would forward 1001 to 1009. With the initial
    // 0 and 0 nothing matches. A matching id counts as handled even if there is no panel to
    // receive it.
    if (uID > m_uFirstMenuID && uID < m_uLastMenuID) {
        if (m_pGameFrameControl != nullptr && m_pGameFrameControl->GetSafeHwnd() != nullptr)
            m_pGameFrameControl->PostMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    switch (uID) {
    // Posting WM_CLOSE lets the button's own message finish first; the dialog's default handling
    // then leads to OnCancel.
    case IDC_FRAME_CLOSE: PostMessage(WM_CLOSE, 0, 0); return TRUE;
    case IDC_FRAME_MIN: ShowWindow(SW_MINIMIZE); return TRUE;
    case IDC_FRAME_HELP: OpenPage(PAGE_RESOURCE_HELP); return TRUE;
    case IDC_FRAME_OPTION: OnGameOptionSet(); return TRUE;
    case IDC_FRAME_SERVICE: OpenPage(PAGE_RESOURCE_SERVICE); return TRUE;
    case IDC_FRAME_SPREAD: OpenPage(PAGE_RESOURCE_SPREAD); return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// OnCommand tests this range before the title buttons, so it must not enclose the ids 100 to 105.
void CGameFrameDlg::SetMenuID(UINT uFirst, UINT uLast) {
    m_uFirstMenuID = uFirst;
    m_uLastMenuID = uLast;
}

// ---- Closing

void CGameFrameDlg::OnCancel() {
    IClientKernel* pKernel = m_KernelModule.m_pInterface;
    // The kernel objects to leaving. Outside a match the player is asked only when seated; in a
    // match only when one of the two match values is not 0. In the remaining cases the frame
    // closes without a question.
    if (pKernel != nullptr && !pKernel->IsAllowQuitGame()) {
        tagUserData* pMe = pKernel->GetMeUserInfo();
        bool bMatch = GetGameGenre() == GAME_GENRE_MATCH;
        bool bSeated = pMe != nullptr && pKernel->GetUserData(pKernel->GetMeChairID()) != nullptr;
        bool bMatchValue = pMe != nullptr && (pMe->dwMatchValue1 != 0 || pMe->dwMatchValue2 != 0);
        if (pMe != nullptr && (bMatch || bSeated) && (!bMatch || bMatchValue)) {
            int nAnswer = ShowInformationEx(L"你正在游戏中，强行退出将被托管，确实要强退吗？", 0,
                                            MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, L"温馨提示");
            // Any answer but yes, including a dismissed box, keeps the game running with nothing
            // released yet.
            if (nAnswer != IDYES) return;
        }
    } else if (pKernel != nullptr && GetGameGenre() == GAME_GENRE_MATCH) {
        tagUserData* pMe = pKernel->GetMeUserInfo();
        DWORD dwMatchType = GetMatchType();
        // The kernel allows leaving, but a match may still ask. That takes a player who is not
        // looking on, whose cbMasterOrder is 0, match type 2 or 3, and the quit flag still set;
        // ClearMatchQuit switches the question off.
        if (!pKernel->IsLookonMode() && pMe != nullptr && pMe->cbMasterOrder == 0 && g_GlobalOption.m_cbMatchQuit != 0 &&
            (dwMatchType == 2 || dwMatchType == 3)) {
            int nAnswer = ShowInformationEx(L"您确定要退出比赛么？“是”为退出比赛，“否”为继续比赛。", 0,
                                            MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, L"温馨提示");
            if (nAnswer != IDYES) return;
        }
    }

    // From here on closing is final: options are saved, video is logged out, and the components go
    // before the window.
    g_GlobalOption.SaveOptions(AfxGetApp());
    if (CVideoServiceManager::m_pVideoServiceManager != nullptr)
        CVideoServiceManager::m_pVideoServiceManager->LogoutVideoSystem();
    delete m_pKernelSink;
    m_pKernelSink = nullptr;
    m_AvatarViewModule.FreeComponent();
    m_KernelModule.FreeComponent();
    DestroyWindow();
}

// ---- Operations for the game

bool CGameFrameDlg::SendData(WORD wSubCmdID) {
    // Both overloads send under the main command ROOM_MAIN_GAME, so the game chooses just the sub
    // command.
    KERNEL_OR(false);
    return pKernel->SendSocketData(ROOM_MAIN_GAME, wSubCmdID);
}

bool CGameFrameDlg::SendData(WORD wSubCmdID, void* pData, WORD wDataSize) {
    KERNEL_OR(false);
    return pKernel->SendSocketData(ROOM_MAIN_GAME, wSubCmdID, pData, wDataSize);
}

bool CGameFrameDlg::SendUserReady(void* pData, WORD wDataSize) {
    KERNEL_OR(false);
    return pKernel->SendUserReady(pData, wDataSize);
}

bool CGameFrameDlg::SendUserTrusteeship(bool bTrusteeship) {
    KERNEL_OR(false);
    // Someone looking on, or without user data yet, has no hand to give over. After this check the
    // result is true whether or not the kernel managed to send.
    if (pKernel->GetMeUserInfo() == nullptr || pKernel->IsLookonMode()) return false;
    BYTE cbOn = bTrusteeship ? 1 : 0;
    pKernel->SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_TRUSTEESHIP, &cbOn, sizeof(cbOn));
    return true;
}

bool CGameFrameDlg::SendMatchLine() {
    KERNEL_OR(false);
    // Outside a match nothing is sent.
    if (GetGameGenre() != GAME_GENRE_MATCH) return false;
    tagUserData* pMe = pKernel->GetMeUserInfo();
    LONGLONG lGold = pMe != nullptr ? pMe->lGold : 0;
    // A minimum of 0 means no limit, and the cast treats values from 2^31 up the same way. With a
    // minimum of 1000, a holding of 999 is refused with a message and 1000 passes. Missing user
    // data counts as 0 gold.
    if ((LONG)g_GlobalOption.m_dwMinGold > 0 && lGold < (LONGLONG)g_GlobalOption.m_dwMinGold) {
        wchar_t szText[256];
        _snwprintf(szText, 255, L"您的金币 %ld 已经低于本比赛的最低要求 %ld，不能继续比赛，增加金币可以继续比赛。",
                   (long)lGold, (long)g_GlobalOption.m_dwMinGold);
        // _snwprintf writes no terminator when the text fills the 255 characters it was allowed.
        szText[255] = 0;
        ShowInformationEx(szText, 30, MB_ICONINFORMATION, L"温馨提示");
        return false;
    }
    DWORD dwMatchType = GetMatchType();
    // Match types 1 and 4 send a new sign-up, while the others ask to continue.
    WORD wSub = (dwMatchType == 1 || dwMatchType == 4) ? ROOM_MATCH_SIGNUP : ROOM_MATCH_CONTINUE;
    return pKernel->SendSocketData(ROOM_MAIN_MATCH, wSub);
}

bool CGameFrameDlg::SendMatchQuit() {
    KERNEL_OR(false);
    if (GetGameGenre() != GAME_GENRE_MATCH) return false;
    return pKernel->SendSocketData(ROOM_MAIN_MATCH, ROOM_MATCH_QUIT);
}

bool CGameFrameDlg::SetGameTimer(WORD wChairID, UINT nTimerID, UINT nElapse) {
    KERNEL_OR(false);
    return pKernel->SetGameTimer(wChairID, nTimerID, nElapse);
}

bool CGameFrameDlg::KillGameTimer(UINT nTimerID) {
    KERNEL_OR(false);
    return pKernel->KillGameTimer(nTimerID);
}

bool CGameFrameDlg::SendChatMessage(DWORD dwTargetUserID, const wchar_t* pszChatMessage) {
    KERNEL_OR(false);
    // The text colour comes from the stored options and not from the caller.
    return pKernel->SendChatMessage(dwTargetUserID, pszChatMessage, g_GlobalOption.m_crChatColor);
}

bool CGameFrameDlg::InsertImage(CBitmap* pBitmap) {
    // The Insert operations need just the message proxy. Without it they return false and, unlike
    // the kernel operations, report nothing.
    IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface;
    return pProxy != nullptr && pProxy->InsertImage(pBitmap);
}

bool CGameFrameDlg::InsertUserName(const wchar_t* pszUserName) {
    IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface;
    return pProxy != nullptr && pProxy->InsertUserName(pszUserName);
}

bool CGameFrameDlg::InsertSystemString(const wchar_t* pszString) {
    IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface;
    return pProxy != nullptr && pProxy->InsertSystemString(pszString, 0);
}

bool CGameFrameDlg::InsertShtickString(const wchar_t* pszString, COLORREF crColor, bool bNewLine) {
    IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface;
    return pProxy != nullptr && pProxy->InsertFaceString(pszString, crColor, 0, bNewLine);
}

bool CGameFrameDlg::InsertGeneralString(const wchar_t* pszString, COLORREF crColor, bool bNewLine) {
    IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface;
    return pProxy != nullptr && pProxy->InsertGeneralString(pszString, crColor, 0, bNewLine);
}

bool CGameFrameDlg::IsAllowUserLookon() {
    KERNEL_OR(false);
    return pKernel->IsAllowUserLookon();
}

bool CGameFrameDlg::AllowUserLookon(DWORD dwUserID, bool bAllowLookon) {
    KERNEL_OR(false);
    return pKernel->AllowUserLookon(dwUserID, bAllowLookon);
}

BYTE CGameFrameDlg::GetGameStatus() {
    KERNEL_OR(0);
    return pKernel->GetGameStatus();
}

void CGameFrameDlg::SetGameStatus(BYTE cbGameStatus) {
    KERNEL_OR();
    pKernel->SetGameStatus(cbGameStatus);
}

bool CGameFrameDlg::IsLookonMode() {
    // Without a kernel the answer is true, so the user is treated as a mere onlooker.
    KERNEL_OR(true);
    return pKernel->IsLookonMode();
}

bool CGameFrameDlg::IsAllowLookon() {
    KERNEL_OR(false);
    return pKernel->IsAllowLookon();
}

WORD CGameFrameDlg::GetMeChairID() {
    // 0xFFFF stands for no chair here and in the other chair lookups, because 0 is a valid chair.
    KERNEL_OR(0xFFFF);
    return pKernel->GetMeChairID();
}

WORD CGameFrameDlg::GetTimeChairID() {
    KERNEL_OR(0xFFFF);
    return pKernel->GetTimeChairID();
}

const tagUserData* CGameFrameDlg::GetUserData(WORD wChairID) {
    KERNEL_OR(nullptr);
    return pKernel->GetUserData(wChairID);
}

void* CGameFrameDlg::GetClientKernel(const GUID& Guid, DWORD dwQueryVer) {
    KERNEL_OR(nullptr);
    // The result is untyped; the caller must cast it to the interface that belongs to the Guid it
    // asked for.
    return pKernel->QueryInterface(Guid, dwQueryVer);
}

WORD CGameFrameDlg::SwitchViewChairID(WORD wChairID) {
    KERNEL_OR(0xFFFF);
    return pKernel->SwitchViewChairID(wChairID);
}

bool CGameFrameDlg::PlayGameSound(const wchar_t* pszSoundName) {
    // Silence because of the setting or a hidden window yields false here, but true in the
    // overload that plays from a resource.
    if (!m_cbGameSound || !IsWindowVisible()) return false;
    PlaySoundW(pszSoundName, AfxGetInstanceHandle(), SND_NODEFAULT | SND_ASYNC);
    return true;
}

bool CGameFrameDlg::PlayGameSound(HINSTANCE hInstance, const wchar_t* pszSoundName) {
    if (!m_cbGameSound || !IsWindowVisible()) return true;
    HRSRC hResource = FindResourceW(hInstance, pszSoundName, L"WAVE");
    if (hResource == nullptr) return false;
    HGLOBAL hGlobal = LoadResource(hInstance, hResource);
    const void* pSound = hGlobal != nullptr ? LockResource(hGlobal) : nullptr;
    if (pSound == nullptr) return false;
    // Playback goes on after the return and reads the resource memory directly, so hInstance has
    // to stay loaded until the sound has ended.
    PlaySoundW((LPCWSTR)pSound, hInstance, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    return true;
}

// Makes the player's window on first use, as an invisible child of the frame; later calls find it
// and return true. It needs the frame's own window as parent.
bool CGameFrameDlg::PlayerWindow(CAudioPlayer& Player, UINT uID) {
    if (Player.GetSafeHwnd() != nullptr) return true;
    if (GetSafeHwnd() == nullptr) return false;
    CRect rcEmpty(0, 0, 0, 0);
    return Player.Create(nullptr, nullptr, WS_CHILD, rcEmpty, this, uID) != FALSE;
}

// Takes the first of eight players whose device type is 0, with window ids 500 to 507. Nothing
// marks the player as taken, so the caller has to start it before asking again. The name is not
// used, and null means all are busy or a window could not be made.
CAudioPlayer* CGameFrameDlg::GetaudioPlayer(const wchar_t*) {
    for (UINT i = 0; i < 8; i++) {
        CAudioPlayer& Player = m_EffectPlayers[i];
        if (Player.GetDeviceType() != 0) continue;
        if (!PlayerWindow(Player, 500 + i)) return nullptr;
        Player.SetGameFrameDlg(this);
        return &Player;
    }
    return nullptr;
}

bool CGameFrameDlg::PlayMp3Sound(const wchar_t* pszPath, bool bShared) {
    return PlayMp3Sound(g_GlobalOption.m_szProgramFolder, pszPath, bShared);
}

bool CGameFrameDlg::PlayMp3Sound(const wchar_t* pszFolder, const wchar_t* pszPath, bool bShared) {
    // Switched-off sound counts as success, and so does a sound dropped for want of a free player.
    // False is left for missing or overlong paths.
    if (!m_cbGameSound) return true;
    if (pszFolder == nullptr || pszPath == nullptr) return false;
    wchar_t szFile[MAX_PATH];
    // More than 259 characters give a negative result and are refused. Exactly 259 fit but get no
    // terminator, which the next line adds.
    if (_snwprintf(szFile, MAX_PATH - 1, L"%s%s", pszFolder, pszPath) < 0) return false;
    szFile[MAX_PATH - 1] = 0;
    CAudioPlayer* pPlayer = nullptr;
    if (bShared) {
        // Shared sounds use one player, id 508, so they do not occupy any of the eight effect
        // players.
        if (PlayerWindow(m_SharedPlayer, 508)) pPlayer = &m_SharedPlayer;
    } else {
        pPlayer = GetaudioPlayer(nullptr);
    }
    if (pPlayer != nullptr) pPlayer->Play(szFile, false);
    return true;
}

bool CGameFrameDlg::PlayMp3SoundBG(const wchar_t* pszPath, bool bLoop) {
    return PlayMp3SoundBG(g_GlobalOption.m_szProgramFolder, pszPath, bLoop);
}

bool CGameFrameDlg::PlayMp3SoundBG(const wchar_t* pszFolder, const wchar_t* pszPath, bool bLoop) {
    // Unlike the effect sounds, background sound that is switched off is reported as false.
    if (!m_cbBGSound || pszFolder == nullptr || pszPath == nullptr) return false;
    wchar_t szFile[MAX_PATH];
    if (_snwprintf(szFile, MAX_PATH - 1, L"%s%s", pszFolder, pszPath) < 0) return false;
    szFile[MAX_PATH - 1] = 0;
    if (!PlayerWindow(m_BGPlayer, 509)) return false;
    m_BGPlayer.Play(szFile, bLoop);
    return true;
}

bool CGameFrameDlg::StopMp3SoundBG() { return m_BGPlayer.Stop(); }

bool CGameFrameDlg::PauseMp3SoundBG() { return m_BGPlayer.Pause(); }

void CGameFrameDlg::EnableGameSound(bool bEnable) {
    BYTE cbOld = m_cbGameSound;
    m_cbGameSound = bEnable ? 1 : 0;
    // The setting is written on each call, but the hook runs only on a real change. The field is
    // updated first, so the hook already sees the new state.
    if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileInt(L"GameOption", L"EnableGameSound", m_cbGameSound);
    if (cbOld != m_cbGameSound) OnEnableGameSoundChanged();
}

void CGameFrameDlg::EnableBGSound(bool bEnable) {
    BYTE cbOld = m_cbBGSound;
    m_cbBGSound = bEnable ? 1 : 0;
    if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileInt(L"GameOption", L"EnableBGSound", m_cbBGSound);
    if (cbOld != m_cbBGSound) OnEnableBGSoundChanged();
}

void CGameFrameDlg::ActiveGameFrame() {
    if (::GetForegroundWindow() == GetSafeHwnd()) return;
    // Two flashes of the taskbar button; the final 0 picks the default cursor blink rate.
    FLASHWINFO Flash = {sizeof(Flash), GetSafeHwnd(), FLASHW_TRAY, 2, 0};
    FlashWindowEx(&Flash);
}

void CGameFrameDlg::ShowBroadcastMsg(const wchar_t* pszMessage) {
    // One notice object serves all frames of the process. It is kept between messages, and its
    // window is created again if it has gone.
    static CDlgBroadcastMsg* s_pBroadcast = nullptr;
    if (pszMessage == nullptr || GetSafeHwnd() == nullptr) return;
    if (s_pBroadcast == nullptr) s_pBroadcast = new CDlgBroadcastMsg;
    if (s_pBroadcast->GetSafeHwnd() == nullptr && !s_pBroadcast->CreateNotice(this)) return;
    s_pBroadcast->SetTextPosition(5, GetTitleHeight(), m_nViewWidth);
    s_pBroadcast->PlaceWindow();
    s_pBroadcast->ShowMessage(pszMessage);
}

bool CGameFrameDlg::OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Sub command 103 carries four DWORDs: index 1 is the sender's user id, 2 the receiver's and 3
    // the present, which must be below MAX_MOVE_PRESENT. A malformed packet is refused before the
    // panel sees it.
    if (wSubCmdID == 103) {
        if (wDataSize != 16 || pData == nullptr) return ReportMissingKernel(__LINE__);
        DWORD dwBody[4];
        memcpy(dwBody, pData, sizeof(dwBody));
        if (dwBody[3] >= MAX_MOVE_PRESENT) return ReportMissingKernel(__LINE__);
        IClientKernel* pKernel = m_KernelModule.m_pInterface;
        if (pKernel != nullptr && m_pGameFrameView != nullptr) {
            tagUserData* pSender = pKernel->SearchUserItem(dwBody[1]);
            tagUserData* pReceiver = pKernel->SearchUserItem(dwBody[2]);
            // If either user is unknown, the view shows nothing, but the panel still receives the
            // event.
            if (pSender != nullptr && pReceiver != nullptr)
                m_pGameFrameView->ShowPresent(SwitchViewChairID(pSender->wChairID),
                                              SwitchViewChairID(pReceiver->wChairID), dwBody[3]);
        }
    }
    // A missing panel counts as handled.
    return m_pGameFrameControl == nullptr || m_pGameFrameControl->OnEventPresent(wSubCmdID, pData, wDataSize);
}

bool CGameFrameDlg::OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Sub command 104 must be 8 bytes long; other sub commands go on unchecked.
    if (wSubCmdID == 104 && wDataSize != 8) return ReportMissingKernel(__LINE__);
    return m_pGameFrameControl == nullptr || m_pGameFrameControl->OnEventProperty(wSubCmdID, pData, wDataSize);
}

// ---- IGameFrameViewSite

WORD CGameFrameDlg::GetGameGenre() {
    IClientKernel* pKernel = m_KernelModule.m_pInterface;
    // The kernel's table info takes precedence, and a genre of 0 counts as not yet known. The
    // stored option then answers, so callers get a value before the kernel is loaded, without an
    // error report.
    if (pKernel != nullptr && pKernel->GetTableInfo() != nullptr && pKernel->GetTableInfo()->wGameGenre != 0)
        return pKernel->GetTableInfo()->wGameGenre;
    return g_GlobalOption.m_wGameGenre;
}
DWORD CGameFrameDlg::GetServerOption() { return g_GlobalOption.m_dwServerOption; }
DWORD CGameFrameDlg::GetMeUserID() {
    IClientKernel* pKernel = m_KernelModule.m_pInterface;
    tagUserData* pMe = pKernel != nullptr ? pKernel->GetMeUserInfo() : nullptr;
    // Falls back to the stored user id until the kernel knows the user.
    return pMe != nullptr ? pMe->dwUserID : g_GlobalOption.m_dwUserID;
}
DWORD CGameFrameDlg::GetMatchType() { return g_GlobalOption.m_dwMatchType; }
WORD CGameFrameDlg::GetPlayersToStart() { return g_GlobalOption.m_wPlayersToStart; }
WORD CGameFrameDlg::GetGamesPerStage() { return g_GlobalOption.m_wStageGames; }
// After this, OnCancel no longer asks before leaving a match that the kernel allows to quit.
void CGameFrameDlg::ClearMatchQuit() { g_GlobalOption.m_cbMatchQuit = 0; }
