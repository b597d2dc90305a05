// Plaza page and the logon conversation.
#include "hall/plaza/PlazaViewItem.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/DlgAbout.h"
#include "controls/SkinMenu.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/GameItemView.h"
#include "components/courier/Courier.h"
#include "components/versionguard/VersionGuard.h"
#include "DescribeItem.h"
#include "hall/room/UserManager.h"
#include <shellapi.h>

namespace {
// Runs the lobby's start page with its web panes, buttons and tray icon, and the conversation that
// logs a user on. ShowLogon and SendLogonRequest post commands that lead to ShowLogonDialog and
// ConnectServer; the socket answers through OnSocketLink, OnSocketRead and OnSocketShut.
// m_bLogonSuccess is set between the user's record and the finish packet, m_bLogonPlaza from the
// finish on, and the handlers choose their course by them. Pictures and pages queued with
// AfterLogonShown wait until the logon dialog is drawn or a timer fires. The game list, task
// dialog and security tip are reached through the replaceable extensions object.
WORD g_wLogonPort = LOGON_SERVER_PORT;
CPlazaExtensions g_DefaultExtensions;
// Not null at any time, as SetPlazaExtensions puts the default object in place of null; callers
// therefore use GetPlazaExtensions() unchecked.
CPlazaExtensions* g_pExtensions = &g_DefaultExtensions;
const DWORD kRoundPauseMs = 1000;  // between two rounds over the hosts

bool StartUpdaterShell(const wchar_t* pszFile, const wchar_t* pszParameters) {
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    return (INT_PTR)::ShellExecuteW(nullptr, L"open", pszFile, pszParameters, nullptr, SW_SHOWDEFAULT) > 32;
}
PFN_START_UPDATER g_pfnStartUpdater = StartUpdaterShell;

// Copies a text item into a field of nChars characters, terminated at the
// field's last character.
void CopyTextItem(WCHAR* pszField, size_t nChars, const void* pData, WORD wSize) {
    // wSize counts bytes and must not exceed the field, which DecodeLogonSuccess ensures before
    // the call. The zero fill ends shorter texts; a text that fills the field gives up its last
    // character, so 32 characters sent for szAccounts leave 31.
    memset(pszField, 0, nChars * sizeof(WCHAR));
    memcpy(pszField, pData, wSize);
    pszField[nChars - 1] = 0;
}
}  // namespace

CServerListData& GetLobbyServerList() {
    // Built at the first call, so other files can use the list without depending on the order in
    // which globals are constructed.
    static CServerListData s_ServerList;
    return s_ServerList;
}

void CPlazaExtensions::LoadCustomFace(DWORD dwUserID, BYTE cbFaceVersion) {
    g_GlobalAgent.LoadCustomFace(dwUserID, cbFaceVersion);
}

CPlazaExtensions* GetPlazaExtensions() { return g_pExtensions; }
// Returns the former object so that a caller can put it back. Nothing is deleted here; whoever
// made an extensions object keeps it alive while it is set.
CPlazaExtensions* SetPlazaExtensions(CPlazaExtensions* pExtensions) {
    CPlazaExtensions* pOld = g_pExtensions;
    g_pExtensions = pExtensions != nullptr ? pExtensions : &g_DefaultExtensions;
    return pOld;
}

PFN_START_UPDATER SetUpdaterStarter(PFN_START_UPDATER pfnStart) {
    PFN_START_UPDATER pfnOld = g_pfnStartUpdater;
    g_pfnStartUpdater = pfnStart != nullptr ? pfnStart : StartUpdaterShell;
    return pfnOld;
}

// Builds the command line that hands the account to the updater. False, with strParameters empty,
// comes back for a missing account or password, for an account with a space (spaces separate the
// parameters) and when ProtectUserText fails; OnSystemMessage then starts the updater without
// parameters.
bool BuildUpdaterParameters(const wchar_t* pszAccount, const wchar_t* pszPassword, CString& strParameters) {
    strParameters.Empty();
    if (pszAccount == nullptr || pszPassword == nullptr || pszAccount[0] == 0 || pszPassword[0] == 0) return false;
    if (wcschr(pszAccount, L' ') != nullptr) return false;
    CString strToken;
    if (!ProtectUserText(pszPassword, strToken)) return false;
    strParameters.Format(L"/AccountsToken:%s /PasswordToken:%s", pszAccount, (const wchar_t*)strToken);
    return true;
}

// The port is shared by all later connects; 0 brings back LOGON_SERVER_PORT.
void CPlazaViewItem::SetLogonPort(WORD wPort) { g_wLogonPort = wPort != 0 ? wPort : LOGON_SERVER_PORT; }

// Reads a fixed part at byte offsets, then a run of typed text items. Only null data or a short
// fixed part fails, and then Result is left untouched; an unknown or overlong text item is passed
// over and the rest still counts.
bool DecodeLogonSuccess(const void* pData, WORD wDataSize, tagLogonSuccessResult& Result) {
    if (pData == nullptr || wDataSize < LOGON_SUCCESS_FIXED_SIZE) return false;
    memset(&Result, 0, sizeof(Result));
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    tagLogonUser& User = Result.LogonUser;
    User.cbGender = pcbData[0];
    User.cbMemberOrder = pcbData[1];
    User.cbFaceID = pcbData[2];
    // Copied byte by byte because the packet's address need not be aligned for the wider types.
    memcpy(&User.dwUserID, pcbData + 4, 4);
    memcpy(&User.dwGameID, pcbData + 8, 4);
    memcpy(&User.dwStationID, pcbData + 12, 4);
    memcpy(&User.dwExperience, pcbData + 16, 4);
    User.cbSecurityFlag1 = pcbData[20];
    User.cbSecurityFlag2 = pcbData[21];
    User.cbCustomFaceVer = pcbData[22];
    User.cbBankPasswordSet = pcbData[23];
    memcpy(&User.lGold, pcbData + 24, 8);
    memcpy(&User.dwReserved, pcbData + 40, 4);
    memcpy(&User.dwMedal, pcbData + 44, 4);
    memcpy(&User.dwPendingTasks, pcbData + 48, 4);
    memcpy(&Result.dBankFeeRate, pcbData + 56, 8);
    User.cbMatchDataMissing = pcbData[64] != 0 ? 1 : 0;

    struct tagTextItem {
        BYTE cbType;
        WCHAR* pszField;
        size_t nChars;
    } const kTextItems[] = {
        {DTP_LOGON_ACCOUNTS, User.szAccounts, 32},          {DTP_LOGON_PASSWORD_TOKEN, User.szPasswordToken, 33},
        {DTP_LOGON_EXTRA_TEXT, User.szExtraText, 32},       {DTP_LOGON_THIS_ADDRESS, User.szThisLogonIP, 16},
        {DTP_LOGON_LAST_ADDRESS, User.szLastLogonIP, 16},   {DTP_LOGON_LAST_TIME, User.szLastLogonTime, 20},
        {DTP_LOGON_WEB_SITE_ROOT, Result.szWebSiteRoot, 64}, {DTP_LOGON_NOTICE, Result.szLogonNotice, 512},
    };
    CDescribeReader Reader(pcbData + LOGON_SUCCESS_FIXED_SIZE, (WORD)(wDataSize - LOGON_SUCCESS_FIXED_SIZE));
    // Type 0 ends the items. The count is a second bound: an item takes at least one byte, so a
    // packet cannot hold more than this many, and the loop ends even if the reader reports no end.
    for (int nItem = 0; nItem < SOCKET_DATA_MAX; nItem++) {
        tagDescribeHead Head;
        const void* pItem = Reader.GetNextDescribe(&Head);
        if (Head.cbDataDescribe == 0) break;
        const tagTextItem* pText = nullptr;
        for (const tagTextItem& Text : kTextItems)
            if (Text.cbType == Head.cbDataDescribe) pText = &Text;
        if (pText == nullptr) {
            AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
            continue;
        }
        // The notice and the web site root take what fits; the others are
        // skipped when they are too long.
        bool bClipped = pText->cbType == DTP_LOGON_WEB_SITE_ROOT || pText->cbType == DTP_LOGON_NOTICE;
        // Bounds are in bytes. An address field of 16 characters takes 32 bytes, so an address
        // item of 34 is skipped; a notice of 1100 bytes is cut to 1024, of which the terminator
        // leaves 511 characters.
        WORD wBound = (WORD)(pText->nChars * sizeof(WCHAR));
        WORD wSize = Head.wDataSize;
        if (wSize > wBound) {
            if (!bClipped) {
                AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
                continue;
            }
            wSize = wBound;
        }
        // An empty item leaves its field zeroed and its flag false, so OnLogonMessage keeps the
        // web site root or notice it had.
        if (pItem == nullptr || wSize == 0) continue;
        CopyTextItem(pText->pszField, pText->nChars, pItem, wSize);
        if (pText->cbType == DTP_LOGON_WEB_SITE_ROOT) Result.bWebSiteRoot = true;
        if (pText->cbType == DTP_LOGON_NOTICE) Result.bLogonNotice = true;
    }
    return true;
}

BEGIN_MESSAGE_MAP(CPlazaViewItem, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_STATUS_CANCEL, OnStatusCancel)
    ON_MESSAGE(WM_TRAY_ICON_NOTIFY, OnTrayIconNotify)
    ON_MESSAGE(WM_WEB_INFO_RESULT, OnWebInfoResult)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPlazaViewItem::CPlazaViewItem()
    : CDialog(IDD_PLAZA), m_bInitDialog(FALSE), m_bLogonPlaza(FALSE), m_bLogonSuccess(FALSE), m_bFirstPagesWaiting(FALSE), m_wFailedHosts(0), m_wUnresolvedHosts(0),
      m_pFrameWnd(nullptr),
      m_ClientSocketModule(CLIENT_SOCKET_MODULE_NAME, L"CreateClientSocket", &IID_IClientSocket, VER_IClientSocket) {
    m_DlgLogon.SetPlazaViewItem(this);
}

CPlazaViewItem::~CPlazaViewItem() {
    // The socket reports to this page, so it is closed and its component freed while the page can
    // still take a call.
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    m_ClientSocketModule.FreeComponent();
    if (m_DlgLogon.GetSafeHwnd() != nullptr) m_DlgLogon.DestroyWindow();
}

// Deletes the page itself, so it must be on the heap and not be used afterwards. A page owned by
// CPlazaPageHolder must not be released this way, since the holder's destructor deletes it too.
bool CPlazaViewItem::Release() {
    if (IsValid()) delete this;
    return true;
}

bool CPlazaViewItem::IsValid() { return ZQIsValidAddress(this, sizeof(CPlazaViewItem), true); }

void* CPlazaViewItem::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    if (this == nullptr) return nullptr;
    ZQ_QUERYINTERFACE(IViewItem, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IPlazaViewItem, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IPlazaViewItem, Guid, dwQueryVer);
    return nullptr;
}

BOOL CPlazaViewItem::OnInitDialog() {
    CDialog::OnInitDialog();
    // Set before the first AfterLogonShown call, so the actions below are queued instead of run.
    // Windows hands out WM_TIMER only when no posted message waits, so the logon command posted by
    // ShowLogon normally comes first; the timer opens the pages when the dialog could not be
    // shown.
    m_bFirstPagesWaiting = TRUE;
    SetTimer(IDT_FIRST_PAGES, USER_TIMER_MINIMUM, nullptr);
    // The background is drawn only once the frame shows; until it is loaded
    // the page has its default size, which is the picture's.
    AfterLogonShown([this] { LoadBackground(); });
    CreateWebPanes();
    GetLobbyServerList().InsertDefaultTitle();
    CreateButtons();
    if (m_NoticeEdit.SubclassDlgItem(IDC_PLAZA_NOTICE, this))
        m_NoticeEdit.SendMessage(EM_SETBKGNDCOLOR, 0, RGB(0xD0, 0xD7, 0xDF));
    if (m_NoticeEdit.GetSafeHwnd() != nullptr) {
        CRect rcBox = CNoticeBox::GetBoxRect();
        m_NoticeEdit.MoveWindow(&rcBox, FALSE);
    }
    CSize Size = GetViewImageSize();
    SetWindowPos(nullptr, 0, 0, Size.cx, Size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowLogon();
    // Until here LayoutControls returns at once, so the WM_SIZE caused by SetWindowPos above moves
    // nothing. The panes and buttons exist by now, and the layout at the end of this method can
    // place them.
    m_bInitDialog = TRUE;
    m_SystemTrayIcon.InitTrayIcon(m_hWnd, IDI_PLAZA_TRAY, WM_TRAY_ICON_NOTIFY);
    m_SystemTrayIcon.ShowTrayIcon(::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128)), L"Korvel");
    // Results of web fetches arrive at this window as WM_WEB_INFO_RESULT; OnDestroy withdraws the
    // window again.
    g_GlobalUnits.SetWebInfoNotify(this, WM_WEB_INFO_RESULT);
    // The page keeps its size when the frame places it, so no WM_SIZE may
    // follow: the first layout happens here.
    CRect rcClient;
    GetClientRect(&rcClient);
    LayoutControls(rcClient.Width(), rcClient.Height());
    return TRUE;
}

CString CPlazaViewItem::GetWebHostPage(const wchar_t* pszPath) {
    CString strURL;
    strURL.Format(L"%s%s", g_GlobalUnits.GetSettings().szWebHost, pszPath);
    return strURL;
}

// Pane IDs form one run from IDC_WEB_PANE_FIRST, and the offset is the index into m_WebPanes. An
// ID outside the run gives null; callers that pass one of the fixed pane IDs use the result
// unchecked.
CZQWebBrowser* CPlazaViewItem::GetWebPane(UINT uID) {
    if (uID < IDC_WEB_PANE_FIRST || uID >= IDC_WEB_PANE_FIRST + PLAZA_WEB_PANE_COUNT) return nullptr;
    return &m_WebPanes[uID - IDC_WEB_PANE_FIRST];
}

void CPlazaViewItem::LoadBackground() {
    const wchar_t* pszBack = GetHallPngName(32);
    if (pszBack != nullptr) m_ImageBack.LoadImageW(GetHallResInstance(), pszBack);
    if (m_hWnd == nullptr) return;
    CSize Size = GetViewImageSize();
    CRect rcPage;
    GetWindowRect(&rcPage);
    // Resized only when the picture differs from the default size used at creation, which spares a
    // second layout in the usual case.
    if (rcPage.Size() != Size) SetWindowPos(nullptr, 0, 0, Size.cx, Size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

void CPlazaViewItem::CreateWebPanes() {
    // Placeholder: a default picture of the global state, or (-1) the kind
    // title of HallRes.
    const int kPlaceholders[PLAZA_WEB_PANE_COUNT] = {5, 6, 7, 8, 1, -1};
    for (int i = 0; i < PLAZA_WEB_PANE_COUNT; i++) {
        CZQWebBrowser* pPane = &m_WebPanes[i];
        // Created without any extent; LayoutControls and ShowExchangePane give the panes their
        // places later.
        pPane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_WEB_PANE_FIRST + i);
        int nPlaceholder = kPlaceholders[i];
        AfterLogonShown([pPane, nPlaceholder] {
            // The action may run much later, so the pane's window is tested at that time. The
            // pointer itself stays valid because the panes are members of the page and OnDestroy
            // empties the queue.
            if (pPane->GetSafeHwnd() == nullptr) return;
            if (nPlaceholder >= 0) {
                pPane->SetBackgroundImage(g_GlobalUnits.GetDefaultAdImage(nPlaceholder));
            } else {
                const wchar_t* pszTitle = GetHallPngName(35);
                if (pszTitle != nullptr) pPane->SetBackgroundImage(GetHallResInstance(), pszTitle);
            }
        });
    }
    // Queued after the placeholders, and the queue runs in order, so each of these panes has its
    // picture before it starts to load. The bottom pane is left out: OnLogonFinish opens its page.
    OpenPage(GetWebPane(IDC_WEB_AD_LEFT), g_GlobalUnits.GetAdPageURL(2001));
    OpenPage(GetWebPane(IDC_WEB_AD_RIGHT), g_GlobalUnits.GetAdPageURL(2003));
    OpenPage(GetWebPane(IDC_WEB_MIDDLE), g_GlobalUnits.GetAdPageURL(2004));
    OpenPage(GetWebPane(IDC_WEB_EXCHANGE), GetWebHostPage(L"/GoodsEncash.aspx"));
    OpenPage(GetWebPane(IDC_WEB_KIND_TITLE), GetWebHostPage(L"/GameKindTitleAD.aspx"));
}

// Runs the action now, or keeps it while the first pages wait. An action must therefore capture
// what it needs by value, as the caller's locals may be gone when it runs.
void CPlazaViewItem::AfterLogonShown(std::function<void()> Action) {
    if (m_bFirstPagesWaiting) m_FirstPages.push_back(std::move(Action));
    else Action();
}

void CPlazaViewItem::OpenPage(CZQWebBrowser* pPane, const CString& strURL) {
    AfterLogonShown([pPane, strURL] {
        if (pPane->GetSafeHwnd() != nullptr) pPane->Navigate(strURL);
    });
}

void CPlazaViewItem::OpenFirstPages() {
    if (m_hWnd != nullptr) KillTimer(IDT_FIRST_PAGES);
    // The flag is cleared and the queue swapped out before anything runs. An action that calls
    // AfterLogonShown is then run at once and does not grow the vector being walked, and a second
    // call of this method finds nothing to do.
    m_bFirstPagesWaiting = FALSE;
    std::vector<std::function<void()>> Actions;
    Actions.swap(m_FirstPages);
    for (std::function<void()>& Action : Actions) Action();
}

void CPlazaViewItem::CreateButtons() {
    struct tagButtonInfo {
        const wchar_t* pszCaption;
        UINT uPicture;  // HallRes table entry
    } const kButtons[PLAZA_BUTTON_COUNT] = {
        {L"比赛冠军", 25}, {L"比赛兑换", 25}, {L"推广赚金", 25}, {L"", 26}, {L"", 27},
    };
    // The IDs count up from IDC_BT_CHAMPION in array order, so an ID less IDC_BT_CHAMPION is the
    // button's index, as used for the exchange button below.
    for (int i = 0; i < PLAZA_BUTTON_COUNT; i++)
        m_btPlaza[i].Create(kButtons[i].pszCaption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                            CRect(0, 0, 0, 0), this, IDC_BT_CHAMPION + i);
    // 101 to 103: one group, 102 chosen.
    for (int i = 0; i < 3; i++) {
        // Each button is given the other two of its group: button 1 gets 0 and 2.
        for (int j = 0; j < 3; j++)
            if (j != i) m_btPlaza[i].AddGroupButton(&m_btPlaza[j]);
        m_btPlaza[i].SetGroupButton(true, (COLORREF)0xFDF4F0, (COLORREF)0xDED2C8);
    }
    CSkinButton& Exchange = m_btPlaza[IDC_BT_EXCHANGE - IDC_BT_CHAMPION];
    Exchange.SetFocusGroupButton(Exchange.GetSafeHwnd());
    ShowExchangePane();
    for (int i = 0; i < PLAZA_BUTTON_COUNT; i++) {
        // A picture without a bitmap ID leaves the button as it was created.
        UINT uBitmap = GetHallBitmapID(kButtons[i].uPicture);
        if (uBitmap != 0) m_btPlaza[i].SetButtonImage(uBitmap, GetHallResInstance(), false, false, RGB(255, 0, 255));
    }
}

// Brings back the pane that the champion button shrinks to nothing. It covers the champion panel's
// part of the page again, and its page is loaded afresh each time.
void CPlazaViewItem::ShowExchangePane() {
    CZQWebBrowser* pPane = GetWebPane(IDC_WEB_EXCHANGE);
    if (pPane->GetSafeHwnd() == nullptr) return;
    pPane->SetWindowPos(nullptr, 746, 110, 266, 290, SWP_NOZORDER | SWP_NOACTIVATE);
    OpenPage(pPane, GetWebHostPage(L"/GoodsEncash.aspx"));
    pPane->BringWindowToTop();
    pPane->Invalidate(FALSE);
}

// Places all controls at fixed positions; cx and cy are only tested for zero, as in a minimized
// window. What fills the middle depends on g_SystemOption.m_wEnterGameKind, so a caller that
// changes the kind must store it before calling.
void CPlazaViewItem::LayoutControls(int cx, int cy) {
    if (!m_bInitDialog || cx == 0 || cy == 0) return;
    // Holds back drawing until all controls are moved. Only one window in the system can be locked
    // at a time, so every path from here must reach UnlockWindowUpdate.
    LockWindowUpdate();
    // Each DeferWindowPos may return a new handle, which must be carried into the next call. A
    // null handle means a call failed, and EndDeferWindowPos is then left out.
    HDWP hDwp = ::BeginDeferWindowPos(20);
    const UINT uMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    const UINT uPlace = SWP_NOZORDER | SWP_NOACTIVATE;
    CRect rcButton;
    m_btPlaza[0].GetWindowRect(&rcButton);
    // The first three buttons stand one pixel apart. With a width of 80 they start at 746, 747 +
    // 80 = 827 and 748 + 160 = 908.
    int w = rcButton.Width();
    hDwp = ::DeferWindowPos(hDwp, *GetWebPane(IDC_WEB_AD_BOTTOM), nullptr, 167, 521, 570, 102, uPlace);
    hDwp = ::DeferWindowPos(hDwp, *GetWebPane(IDC_WEB_AD_RIGHT), nullptr, 746, 5, 266, 70, uPlace);
    hDwp = ::DeferWindowPos(hDwp, m_btPlaza[0], nullptr, 746, 84, 0, 0, uMove);
    hDwp = ::DeferWindowPos(hDwp, m_btPlaza[1], nullptr, 747 + w, 84, 0, 0, uMove);
    hDwp = ::DeferWindowPos(hDwp, m_btPlaza[2], nullptr, 748 + 2 * w, 84, 0, 0, uMove);
    hDwp = ::DeferWindowPos(hDwp, m_btPlaza[3], nullptr, 746, 576, 0, 0, uMove);
    hDwp = ::DeferWindowPos(hDwp, m_btPlaza[4], nullptr, 880, 576, 0, 0, uMove);
    CZQWebBrowser* pMiddle = GetWebPane(IDC_WEB_MIDDLE);
    WORD wKind = g_SystemOption.m_wEnterGameKind;
    if (wKind != 0 && wKind != WEB_GAME_KIND_ID) {
        // A kind's game list fills the middle area.
        GetPlazaExtensions()->ShowServerItems(true);
        // The middle pane keeps its place but loses its extent, so it no longer covers the game
        // list.
        hDwp = ::DeferWindowPos(hDwp, *pMiddle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | uPlace);
    } else {
        if (wKind == WEB_GAME_KIND_ID) {
            CString strPage;
            strPage.Format(L"/coop/webgame.aspx?UserID=%ld", (long)g_GlobalUnits.m_LogonUser.dwUserID);
            OpenPage(pMiddle, GetWebHostPage(strPage));
        } else {
            OpenPage(pMiddle, g_GlobalUnits.GetAdPageURL(2004));
        }
        GetPlazaExtensions()->ShowServerItems(false);
        // The middle pane ends at 5 + 515 = 520, just above the bottom pane at 521. The kind title
        // starts at the same corner, so it is shrunk to nothing below.
        hDwp = ::DeferWindowPos(hDwp, *pMiddle, nullptr, 167, 5, 570, 515, uPlace);
        hDwp = ::DeferWindowPos(hDwp, *GetWebPane(IDC_WEB_KIND_TITLE), nullptr, 167, 5, 0, 0, uPlace);
    }
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
    UnlockWindowUpdate();
}

// Follows a new selection with the header, the layout and the title pane. A null item or one
// without a kind only repaints the header, so the kind stored last stays in force.
void CPlazaViewItem::OnKindItemSelected(CGameKindItem* pKindItem) {
    CRect rcHeader(167, 5, 737, 76);
    if (m_hWnd != nullptr) InvalidateRect(&rcHeader, TRUE);
    if (pKindItem == nullptr || pKindItem->GetGameKind() == nullptr) return;
    WORD wKindID = pKindItem->GetGameKind()->GetItemInfo()->wKindID;
    // Kind 0xFFFF is stored as 0, which LayoutControls treats as no kind: the middle web page is
    // shown instead of a game list.
    WORD wEnterKind = wKindID == 0xFFFF ? 0 : wKindID;
    // The layout reloads the middle page or switches the list, so it runs only when the kind
    // really changed, and after the new kind is stored, since it reads it from there.
    if (wEnterKind != g_SystemOption.m_wEnterGameKind && m_hWnd != nullptr) {
        g_SystemOption.m_wEnterGameKind = wEnterKind;
        CRect rcClient;
        GetClientRect(&rcClient);
        LayoutControls(rcClient.Width(), rcClient.Height());
    }
    CZQWebBrowser* pTitle = GetWebPane(IDC_WEB_KIND_TITLE);
    if (pTitle->GetSafeHwnd() == nullptr) return;
    CPngImage& Title = pKindItem->m_ImageTitle;
    if (!Title.IsNull()) {
        // A kind without a title of its own shows HallRes's default title.
        const wchar_t* pszTitle = pKindItem->GetTitlePath();
        if (pszTitle != nullptr && pszTitle[0] != 0)
            pTitle->SetBackgroundImage(pszTitle);
        else
            pTitle->SetBackgroundImage(GetHallResInstance(), GetHallPngName(35));
        // The pane takes the size of the kind's title picture; this also brings it back after a
        // layout that shrank it to nothing.
        pTitle->SetWindowPos(nullptr, 167, 5, Title.GetWidth(), Title.GetHeight(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    pTitle->Navigate(g_GlobalUnits.GetAdKindURL(wKindID));
}

void CPlazaViewItem::OpenGlobalUserPage(WORD wResourceID) {
    GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(wResourceID, true));
}

void CPlazaViewItem::OnDestroy() {
    GetPlazaExtensions()->DestroyTaskDialog();
    m_SystemTrayIcon.DeleteTrayIcon();
    g_GlobalUnits.SetWebInfoNotify(nullptr, WM_WEB_INFO_RESULT);
    // Relies on the panel timers having consecutive IDs from IDT_WINNER_LIST to IDT_MEDAL_COUNT; a
    // new one must lie inside this run to be stopped here. Killing a timer that is not running
    // does no harm.
    for (UINT_PTR nID = IDT_WINNER_LIST; nID <= IDT_MEDAL_COUNT; nID++) KillTimer(nID);
    KillTimer(IDT_FIRST_PAGES);
    // The queued actions hold pointers to the page and its panes and must not run once the windows
    // are gone.
    m_FirstPages.clear();
    m_bFirstPagesWaiting = FALSE;
    CDialog::OnDestroy();
}

// The window that stands for the lobby at the moment: before the logon is finished the running
// registration, then the logon dialog, otherwise the main frame. Null when none of them has a
// window.
CWnd* CPlazaViewItem::GetTrayTarget() {
    if (!m_bLogonPlaza && m_DlgLogon.m_cbRegisterRunning && m_DlgLogon.m_DlgRegister.GetSafeHwnd() != nullptr)
        return &m_DlgLogon.m_DlgRegister;
    if (!m_bLogonPlaza && m_DlgLogon.GetSafeHwnd() != nullptr) return &m_DlgLogon;
    if (m_pFrameWnd != nullptr && m_pFrameWnd->GetSafeHwnd() != nullptr) return m_pFrameWnd;
    return nullptr;
}

LRESULT CPlazaViewItem::OnTrayIconNotify(WPARAM wParam, LPARAM lParam) {
    // The open rooms first, in slot order: one showing a pending message ends it.
    if (CDlgControlBar* pControlBar = CDlgControlBar::GetInstance()) {
        for (WORD wIndex = 0; wIndex < MAX_ROOM_VIEW_ITEM; wIndex++) {
            CRoomPage* pRoomPage = pControlBar->GetRoomViewItem(wIndex);
            if (pRoomPage != nullptr && pRoomPage->OnTrayIconClick((UINT)lParam)) return 0;
        }
    }
    CWnd* pTarget = GetTrayTarget();
    if (pTarget == nullptr) return 0;
    switch ((UINT)lParam) {
    case WM_MOUSEMOVE: {
        CString strTip;
        if (!pTarget->IsWindowVisible()) {
            strTip = L"双击左键可显示大厅";
        } else if (!m_bLogonPlaza) {
            strTip = L"Korvel";
        } else {
            const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
            strTip.Format(L"%s\n\r帐号: %s(ID:%ld)\n\r金币: %I64d\n\r奖牌: %ld", L"Korvel", User.szAccounts,
                          (long)User.dwGameID, User.lGold, (long)User.dwMedal);
        }
        // The mouse sends many moves while it rests over the icon, so the tip is set only when its
        // text changed.
        if (strTip.CompareNoCase(m_SystemTrayIcon.GetIconTip()) != 0) m_SystemTrayIcon.SetIconTip(strTip);
        break;
    }
    case WM_LBUTTONDBLCLK:
        // A double click toggles: a visible target is hidden, a hidden one is shown and activated.
        if (pTarget->IsWindowVisible()) {
            pTarget->ShowWindow(SW_HIDE);
        } else {
            pTarget->ShowWindow(SW_SHOWNORMAL);
            pTarget->SetActiveWindow();
        }
        pTarget->SetForegroundWindow();
        break;
    case WM_RBUTTONUP: {
        CSkinMenu Menu;
        Menu.CreateMenu();
        Menu.AppendMenuW(IDM_ABOUT_PLAZA, L"关于Korvel");
        Menu.AppendMenuW(IDM_SHOW_LOBBY, L"显示大厅");
        Menu.AppendMenuW(IDM_QUIT_LOBBY, L"退出大厅");
        // Also while the page is hidden (the lobby sits in the tray, or the
        // logon dialog is up): the menu is what shows the lobby again.
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        ::SetForegroundWindow(m_hWnd);
        Menu.GetKernel()->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
        // Together with SetForegroundWindow before the menu this is the usual way to run a tray
        // menu: without the two the menu may stay open when the user clicks elsewhere.
        PostMessage(WM_NULL);
        break;
    }
    }
    return 0;
}

CSize CPlazaViewItem::GetViewImageSize() {
    if (m_ImageBack.IsNull()) return CSize(LOBBY_FRAME_WIDTH, LOBBY_FRAME_HEIGHT - 103 - 31);
    return CSize(m_ImageBack.GetWidth(), m_ImageBack.GetHeight());
}

void CPlazaViewItem::ShowMessageBox(const wchar_t* pszText, UINT uType) { ShowInformationEx(pszText, 8, uType, L"Korvel"); }

// Ends the logged-on state at once but opens the dialog through a posted command, so a socket
// callback or command handler that calls this returns first.
bool CPlazaViewItem::ShowLogon() {
    m_bLogonPlaza = FALSE;
    GetPlazaExtensions()->CloseLogonWindows();
    PostMessage(WM_COMMAND, IDM_LOGON_PLAZA, 0);
    return true;
}

// Posted, so that a callback of the socket is left before ConnectServer closes and reuses that
// socket, and so that CancelConnect can still take the request out of the queue.
bool CPlazaViewItem::SendLogonRequest() {
    PostMessage(WM_COMMAND, IDM_CONNECT_SERVER, 0);
    return true;
}

BOOL CPlazaViewItem::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_BT_CHAMPION: {
        // Shrunk to nothing, the exchange pane uncovers the area where OnPaint draws the champion
        // panel.
        GetWebPane(IDC_WEB_EXCHANGE)->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rcPanel = CChampionPanel::GetPanelRect();
        InvalidateRect(&rcPanel, FALSE);
        return TRUE;
    }
    case IDC_BT_EXCHANGE:
        ShowExchangePane();
        return TRUE;
    case IDC_BT_PROMOTION:
        GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1000));
        return TRUE;
    case IDC_BT_TASK:
        GetPlazaExtensions()->ShowTaskDialog(this);
        // Ends the flashing that OnLogonFinish started for pending tasks.
        GetTaskButton().SetBtFlash(0);
        return TRUE;
    case IDC_BT_GLOBAL_PAGE:
        OpenGlobalUserPage(1104);
        return TRUE;
    case IDC_BT_KIND_RULE: {
        CGameKindItem* pSelected = CGameKindItem::GetSelectedItem();
        if (pSelected != nullptr && pSelected->GetGameKind() != nullptr)
            GetLobbyServices()->OpenAddress(
                g_GlobalUnits.GetRuleURL(pSelected->GetGameKind()->GetItemInfo()->wKindID));
        return TRUE;
    }
    case IDM_LOGON_PLAZA:
        ShowLogonDialog();
        return TRUE;
    case IDM_CONNECT_SERVER:
        ConnectServer();
        return TRUE;
    case IDM_CANCEL_CONNECT:
        CancelConnect();
        return TRUE;
    case IDM_QUIT_LOBBY:
        if (m_pFrameWnd != nullptr && m_pFrameWnd->GetSafeHwnd() != nullptr) {
            // Hidden at once so the lobby vanishes without delay; the close itself is posted and
            // handled after this command has returned.
            m_pFrameWnd->ShowWindow(SW_HIDE);
            m_pFrameWnd->PostMessage(WM_CLOSE);
        }
        return TRUE;
    case IDM_SHOW_LOBBY: {
        CWnd* pTarget = GetTrayTarget();
        if (pTarget != nullptr) {
            // Gives the window a taskbar button, which a dialog owned by another window would
            // lack.
            pTarget->ModifyStyleEx(0, WS_EX_APPWINDOW);
            pTarget->ShowWindow(SW_SHOWNORMAL);
            pTarget->SetActiveWindow();
            pTarget->SetForegroundWindow();
        }
        return TRUE;
    }
    case IDM_ABOUT_PLAZA: {
        CDlgAbout DlgAbout(this);
        DlgAbout.DoModal();
        return TRUE;
    }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The dialog is created once and kept for later logons, while the main frame is hidden each time.
// If no dialog can be created, the queued pages are left to the IDT_FIRST_PAGES timer.
void CPlazaViewItem::ShowLogonDialog() {
    if (m_DlgLogon.GetSafeHwnd() == nullptr) m_DlgLogon.Create(IDD_LOGON, CWnd::GetDesktopWindow());
    if (m_pFrameWnd != nullptr && m_pFrameWnd->GetSafeHwnd() != nullptr) m_pFrameWnd->ShowWindow(SW_HIDE);
    if (m_DlgLogon.GetSafeHwnd() == nullptr) return;
    m_DlgLogon.ShowWindow(SW_SHOW);
    m_DlgLogon.SetActiveWindow();
    m_DlgLogon.SetForegroundWindow();
    // Drawn first; then the pages, the dialog's own before the hidden page's.
    m_DlgLogon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_DlgLogon.OpenPanePages();
    OpenFirstPages();
}

// Starts one connect to the current host. True from Connect only means that it is under way, and
// OnSocketLink brings the outcome; false is counted as a host that does not resolve, and a thrown
// text is shown to the user as it is.
void CPlazaViewItem::ConnectServer() {
    // A connect asked for by hand must not be followed by a second one from the pause between two
    // rounds.
    KillTimer(IDT_LOGON_ROUND);
    IClientSocket* pSocket = m_ClientSocketModule.m_pInterface;
    if (pSocket == nullptr) {
        IZQUnknown* pSink = static_cast<IZQUnknown*>(QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
        if (!m_ClientSocketModule.LoadComponent() || !m_ClientSocketModule.m_pInterface->SetSocketSink(pSink)) {
            m_ClientSocketModule.FreeComponent();
            ShowMessageBox(L"网络组件创建失败，请重新下载游戏大厅！", MB_ICONHAND);
            PostMessage(WM_COMMAND, IDM_LOGON_PLAZA, 0);
            return;
        }
        pSocket = m_ClientSocketModule.m_pInterface;
    }
    // Drops a user whose record came but whose logon never finished, so the new attempt starts
    // without the old data.
    AbandonLogon();
    const wchar_t* pszError = nullptr;
    bool bConnected = false;
    try {
        pSocket->CloseSocket(false);
        bConnected = pSocket->Connect(g_GlobalUnits.GetLogonServerHost(), g_wLogonPort);
    } catch (const wchar_t* pszThrown) {
        // A thrown null becomes an empty text, so that from here on a null pszError means exactly
        // that nothing was thrown.
        pszError = pszThrown != nullptr ? pszThrown : L"";
    }
    if (bConnected) {
        m_wUnresolvedHosts = 0;
        g_GlobalAgent.ShowStatusMessage(L"正在连接服务器，请稍候...", this, CWnd::GetDesktopWindow(), 1);
        return;
    }
    // The count rises only when nothing was thrown. If LOGON_SERVER_COUNT were 3, the first two
    // unresolved hosts would each lead on to the next, and the third would end in the message
    // below.
    if (pszError == nullptr && ++m_wUnresolvedHosts < LOGON_SERVER_COUNT) {
        // A host that does not resolve: the next one, as after a failed link.
        g_GlobalAgent.ShowStatusMessage(L"正在连接服务器，请稍候...", this, CWnd::GetDesktopWindow(), 1);
        NextLogonHost();
        return;
    }
    if (pszError == nullptr) {
        // No host resolves: this machine is not on a network.
        g_GlobalUnits.SwitchLogonServer();
        pszError = L"服务器连接错误，可能是你的系统还没有成功连接上网络！";
    }
    // Both counts start over, giving the user's next attempt a full round over the hosts.
    m_wFailedHosts = 0;
    m_wUnresolvedHosts = 0;
    g_GlobalAgent.HideStatusMessage(this);
    ShowMessageBox(pszError, MB_ICONINFORMATION);
    ShowLogon();
}

// Acts only between the success packet and the finish packet. OnLogonFinish clears the flag, so a
// later call cannot wipe the data of a user who is logged on.
void CPlazaViewItem::AbandonLogon() {
    if (!m_bLogonSuccess) return;
    m_bLogonSuccess = FALSE;
    memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
}

void CPlazaViewItem::NextLogonHost() {
    g_GlobalUnits.SwitchLogonServer();
    m_wFailedHosts++;
    // After a full round the next try waits for the timer; within a round it follows at once. If
    // there were 3 hosts, failures 1 and 2 would go straight on, while 3 and 6 would pause for
    // 1000 ms.
    if (m_wFailedHosts % LOGON_SERVER_COUNT == 0) {
        SetTimer(IDT_LOGON_ROUND, kRoundPauseMs, nullptr);
    } else {
        SendLogonRequest();
    }
}

void CPlazaViewItem::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_FIRST_PAGES) {
        OpenFirstPages();
        return;
    }
    if (nIDEvent == IDT_LOGON_ROUND) {
        // Windows timers repeat, so this one is stopped to make it fire once per pause.
        KillTimer(IDT_LOGON_ROUND);
        SendLogonRequest();
        return;
    }
    switch (nIDEvent) {
    case IDT_WINNER_LIST:
        RequestWebInfoAgain(IDT_WINNER_LIST, WEB_INFO_WINNER_LIST);
        break;
    case IDT_NOTICE_ROTATION: {
        KillTimer(IDT_NOTICE_ROTATION);
        // Rotate shows the next notice and returns how long it is to stay; the timer is set anew
        // with each delay, and 0 leaves the rotation stopped.
        DWORD dwDelay = m_NoticeBox.Rotate(&m_NoticeEdit);
        if (dwDelay != 0) SetPageTimer(IDT_NOTICE_ROTATION, dwDelay);
        break;
    }
    case IDT_SHORT_MESSAGE_COUNT:
        RequestWebInfoAgain(IDT_SHORT_MESSAGE_COUNT, WEB_INFO_SHORT_MESSAGE_COUNT);
        break;
    case IDT_MEDAL_COUNT:
        RequestWebInfoAgain(IDT_MEDAL_COUNT, WEB_INFO_AWARDS_COUNT);
        break;
    }
    CDialog::OnTimer(nIDEvent);
}

// Stops the attempt wherever it stands: the pause between rounds, a link coming up or a logon
// being answered. Counts and timer are reset as well, so nothing of it carries over to the next
// attempt.
void CPlazaViewItem::CancelConnect() {
    KillTimer(IDT_LOGON_ROUND);
    AbandonLogon();
    m_wFailedHosts = 0;
    m_wUnresolvedHosts = 0;
    g_GlobalAgent.HideStatusMessage(this);
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    // A connect already posted must not start again.
    MSG msg;
    // Looks before it removes, so a different command at the head of the queue stays there for its
    // handler.
    while (::PeekMessageW(&msg, m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) && msg.wParam == IDM_CONNECT_SERVER)
        ::PeekMessageW(&msg, m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE);
    ShowLogon();
}

LRESULT CPlazaViewItem::OnStatusCancel(WPARAM wParam, LPARAM lParam) {
    if (wParam == 1) CancelConnect();
    return 1;
}

bool CPlazaViewItem::OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) {
    if (nErrorCode != 0) {
        // A failed link leads to the next host only while no user is logged on; later failures are
        // ignored.
        if (!m_bLogonPlaza) NextLogonHost();
        return true;
    }
    if (!m_bLogonPlaza) {
        // A link that stands ends the run of failures. The logon dialog then sends the packet, as
        // it holds the account and password.
        m_wFailedHosts = 0;
        m_DlgLogon.SendLogonPacket(pIClientSocket);
        g_GlobalAgent.ShowStatusMessage(L"正在验证用户登录信息...", this, CWnd::GetDesktopWindow(), 1);
    }
    return true;
}

bool CPlazaViewItem::OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                                  IClientSocket* pIClientSocket) {
    // An empty packet may come with null data, so the handlers below must check wDataSize before
    // they read from pData.
    if (wDataSize > 0 && pData == nullptr) return false;
    switch (Command.wMainCmdID) {
    case LOGON_MAIN_LOGON:
        return OnLogonMessage(Command, pData, wDataSize, pIClientSocket);
    case LOGON_MAIN_LIST:
        return OnServerListMessage(Command, pData, wDataSize);
    case LOGON_MAIN_SYSTEM:
        return OnSystemMessage(Command, pData, wDataSize, pIClientSocket);
    case 4:
        // This command is accepted without any effect; other ones of the same group are refused.
        if (Command.wSubCmdID == 122) return true;
        AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
        return false;
    }
    return false;
}

bool CPlazaViewItem::OnLogonMessage(const tagCommandHead& Command, const void* pData, WORD wDataSize,
                                    IClientSocket* pIClientSocket) {
    switch (Command.wSubCmdID) {
    case LOGON_SUB_SUCCESS: {
        tagLogonSuccessResult* pResult = new tagLogonSuccessResult;
        // Decoded into a result of its own first, so a malformed packet leaves the global user,
        // fee rate, web site root and notice unchanged.
        if (!DecodeLogonSuccess(pData, wDataSize, *pResult)) {
            delete pResult;
            AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
            return false;
        }
        g_GlobalUnits.m_LogonUser = pResult->LogonUser;
        g_GlobalUnits.m_dBankFeeRate = pResult->dBankFeeRate;
        if (pResult->bWebSiteRoot) g_GlobalUnits.SetWebSiteRoot(pResult->szWebSiteRoot);
        if (pResult->bLogonNotice) g_GlobalUnits.SetLogonNotice(pResult->szLogonNotice);
        delete pResult;
        // The user is known but not yet logged on. The finish packet is accepted only with this
        // flag set, and AbandonLogon clears the user again if the conversation breaks off.
        m_bLogonSuccess = TRUE;
        // The information panels' first requests: notices, winners, counts.
        for (int nCode : {WEB_INFO_SYSTEM_MESSAGE, WEB_INFO_WINNER_LIST, WEB_INFO_SHORT_MESSAGE_COUNT, WEB_INFO_AWARDS_COUNT})
            g_GlobalUnits.PostWebInfoRequest(nCode);
        g_GlobalAgent.ShowStatusMessage(L"正在读取服务器列表信息...", this, CWnd::GetDesktopWindow(), 1);
        if (m_pFrameWnd != nullptr && m_pFrameWnd->GetSafeHwnd() != nullptr)
            m_pFrameWnd->SetWindowPos(g_SystemOption.m_bWndTopMost ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0,
                                      0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return true;
    }
    case LOGON_SUB_ERROR: {
        AbandonLogon();
        g_GlobalAgent.HideStatusMessage(this);
        pIClientSocket->CloseSocket(false);
        WORD wChars = (WORD)(wDataSize / sizeof(WCHAR));
        if (wChars > 0) {
            // The last character is taken for the terminator: 12 bytes are 6 characters, of which
            // 5 are kept. The text is then cut at the first null inside it, and an empty one shows
            // no box.
            CString strError(static_cast<const WCHAR*>(pData), wChars - 1);
            int nEnd = strError.Find(L'\0');
            if (nEnd >= 0) strError = strError.Left(nEnd);
            if (!strError.IsEmpty()) ShowMessageBox(strError, MB_ICONINFORMATION);
        }
        ShowLogon();
        return true;
    }
    case LOGON_SUB_FINISH:
        if (!m_bLogonSuccess) {
            // No user came before the end: a malformed reply.
            AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
            return false;
        }
        return OnLogonFinish(pIClientSocket);
    }
    return true;
}

// Turns the received user into the logged-on one and swaps the logon dialog for the main frame.
// Opening the first pages here is a repeat that finds an empty queue when the dialog or the timer
// has already done it.
bool CPlazaViewItem::OnLogonFinish(IClientSocket* pIClientSocket) {
    OpenFirstPages();
    g_GlobalAgent.HideStatusMessage(this);
    LoadGameKindItems();
    m_bLogonPlaza = TRUE;
    // Both flags are settled before the socket is closed below: OnSocketShut then takes the shut
    // for the normal end of the logon, and AbandonLogon can no longer wipe the user.
    m_bLogonSuccess = FALSE;
    m_DlgLogon.SaveLogonAccount();
    g_GlobalUnits.SetUserTokenCookie();
    GetWebPane(IDC_WEB_AD_BOTTOM)->Navigate(g_GlobalUnits.GetAdPageURL(2002));
    pIClientSocket->CloseSocket(false);
    CGameFrame* pFrame = dynamic_cast<CGameFrame*>(m_pFrameWnd);
    if (pFrame != nullptr) pFrame->ShowUserButtons(true);
    if (m_pFrameWnd != nullptr && m_pFrameWnd->GetSafeHwnd() != nullptr) {
        m_pFrameWnd->ShowWindow(SW_SHOW);
        m_pFrameWnd->SetForegroundWindow();
    }
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    // The extras come once the frame is up, each only if the server sent something for it: a
    // notice, a custom face, a former logon address or pending tasks.
    if (g_GlobalUnits.GetLogonNotice()[0] != 0) ShowMessageBox(g_GlobalUnits.GetLogonNotice(), MB_ICONQUESTION);
    if (User.cbCustomFaceVer != 0) GetPlazaExtensions()->LoadCustomFace(User.dwUserID, User.cbCustomFaceVer);
    if (User.szLastLogonIP[0] != 0) GetPlazaExtensions()->ShowSecurityTip(User.szLastLogonIP, User.szThisLogonIP);
    if (User.dwPendingTasks > 0) GetTaskButton().SetBtFlash(500);
    return true;
}

bool CPlazaViewItem::OnSystemMessage(const tagCommandHead& Command, const void* pData, WORD wDataSize,
                                     IClientSocket* pIClientSocket) {
    switch (Command.wSubCmdID) {
    case SYSTEM_SUB_UPDATE: {
        if (wDataSize != 1) {
            AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
            return false;
        }
        // A value other than 0 lets the lobby run on and only asks for a download. With 0 the
        // lobby closes itself and leaves the work to the updater.
        if (*static_cast<const BYTE*>(pData) != 0) {
            CViewItemFactory* pFactory = GetViewItemFactory();
            if (pFactory != nullptr) pFactory->DownloadGame(L"CardHall", 0, 0, 1);
            return true;
        }
        ExportVersions();
        pIClientSocket->CloseSocket(false);
        CWnd* pMainWnd = m_pFrameWnd != nullptr ? m_pFrameWnd : AfxGetMainWnd();
        // Posted, so the close is handled only after this method has started the updater.
        if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->PostMessage(WM_CLOSE);
        wchar_t szUpdater[MAX_PATH];
        _snwprintf(szUpdater, MAX_PATH - 1, L"%sHallPatcher.exe", g_GlobalUnits.GetProgramDirectory());
        // _snwprintf writes no terminator when the text fills the given count, so the last element
        // is set by hand.
        szUpdater[MAX_PATH - 1] = 0;
        CString strAccount, strPassword, strParameters;
        // The updater gets the account only if the dialog has one and the parameters can be built;
        // otherwise it starts without any.
        if (m_DlgLogon.GetLogonAccount(strAccount, strPassword) &&
            BuildUpdaterParameters(strAccount, strPassword, strParameters)) {
            g_pfnStartUpdater(szUpdater, strParameters);
        } else {
            g_pfnStartUpdater(szUpdater, nullptr);
        }
        return true;
    }
    case SYSTEM_SUB_MESSAGE:
        if (wDataSize > SYSTEM_MESSAGE_MAX) {
            AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
            return false;
        }
        return true;
    }
    return true;
}

bool CPlazaViewItem::OnServerListMessage(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    if (Command.wMainCmdID != LOGON_MAIN_LIST) {
        AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
        return false;
    }
    CServerListData& ServerList = GetLobbyServerList();
    // The kind items hold pointers into the server list, so they are dropped before the call below
    // lets the begin packet change that list.
    if (Command.wSubCmdID == LIST_SUB_BEGIN && wDataSize == 1) GetPlazaExtensions()->ClearServerItems();
    // The leading :: names the free function that fills the list, not this method of the same
    // name.
    if (!::OnServerListMessage(ServerList, Command.wSubCmdID, pData, wDataSize)) return false;
    // An empty server packet names no kind.
    if (Command.wSubCmdID == LIST_SUB_SERVER && wDataSize >= sizeof(tagGameServerInfo)) {
        // A packet may hold several servers, but only the first one's kind is shown. The size test
        // above ensures that one whole record is there to be read.
        WORD wKindID = static_cast<const tagGameServerInfo*>(pData)->wKindID;
        CListKind* pListKind = ServerList.SearchGameKind(wKindID);
        if (pListKind != nullptr) GetPlazaExtensions()->ShowGameKind(pListKind);
    }
    return true;
}

bool CPlazaViewItem::LoadGameKindItems() {
    GetPlazaExtensions()->LoadGameKindItems(GetLobbyServerList());
    if (m_hWnd != nullptr) Invalidate(FALSE);
    return true;
}

// After the logon a closed link is expected and ignored. Before it, the half-made logon is
// dropped, the next host is chosen and the dialog returns.
bool CPlazaViewItem::OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) {
    if (m_bLogonPlaza) return true;
    AbandonLogon();
    g_GlobalUnits.SwitchLogonServer();
    g_GlobalAgent.HideStatusMessage(this);
    // The message comes only if the server sent nothing at all; once a packet has come, the user
    // just gets the logon dialog back.
    if (pIClientSocket->GetRecvPacketCount() == 0) {
        ShowMessageBox(cbShutReason != SHUT_REASON_NORMAL ? L"服务器繁忙，请选择其他服务器登录！"
                                                           : L"本地数据包处理失败，网络关闭！",
                       MB_ICONINFORMATION);
    }
    ShowLogon();
    return true;
}

BOOL CPlazaViewItem::OnEraseBkgnd(CDC* pDC) {
    // Nothing is erased here: the page is repainted at once through OnPaint's buffer, which avoids
    // flicker, and TRUE tells Windows that the background is done.
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// Everything goes into the buffer from back to front: plain colour, background picture, champion
// panel, kind column and the selected kind's title. The plain colour also fills the page until the
// picture is loaded.
void CPlazaViewItem::OnPaint() {
    CBufferedPaint Paint(this);
    Paint.GetDC()->FillSolidRect(&Paint.GetClientRect(), RGB(0xF0, 0xF4, 0xFD));
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(Paint.GetDC(), 0, 0);
    DrawChampionPanel(Paint.GetDC());
    GetPlazaExtensions()->DrawKindItems(Paint.GetDC());
    CGameKindItem* pSelected = CGameKindItem::GetSelectedItem();
    if (pSelected != nullptr && !pSelected->m_ImageTitle.IsNull()) pSelected->m_ImageTitle.DrawImage(Paint.GetDC(), 167, 5);
}

void CPlazaViewItem::OnMouseMove(UINT nFlags, CPoint point) {
    // The kind items have no windows, so the page passes its own mouse messages on to them.
    GetPlazaExtensions()->OnKindMouse(WM_MOUSEMOVE, nFlags, point);
    CDialog::OnMouseMove(nFlags, point);
}

void CPlazaViewItem::OnLButtonDown(UINT nFlags, CPoint point) {
    GetPlazaExtensions()->OnKindMouse(WM_LBUTTONDOWN, nFlags, point);
    CDialog::OnLButtonDown(nFlags, point);
}

void CPlazaViewItem::DrawChampionPanel(CDC* pDC) {
    CString strWinners = g_GlobalUnits.GetWebInfoThread().GetFetchResult(WEB_INFO_WINNER_LIST);
    // Without a fetched list nothing is drawn and the background shows through; the result message
    // invalidates the panel when a list comes.
    if (strWinners.IsEmpty()) return;
    CChampionPanel::Draw(pDC, strWinners, g_GlobalUnits.m_AvatarViewModule.m_pInterface);
}

// wParam names the request, and lParam only tells whether it failed; the text itself is fetched
// from the web info thread. Each refresh timer is set on the answer and not on the request, so a
// slow server is not asked again before it has replied.
LRESULT CPlazaViewItem::OnWebInfoResult(WPARAM wParam, LPARAM lParam) {
    if (lParam == WEB_INFO_FETCH_FAILED) {
        OnWebInfoFailed((DWORD)wParam);
        return 0;
    }
    CString strResult = g_GlobalUnits.GetWebInfoThread().GetFetchResult((DWORD)wParam);
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    CWnd* pMainWnd = m_pFrameWnd != nullptr ? m_pFrameWnd : AfxGetMainWnd();
    switch (wParam) {
    case WEB_INFO_WINNER_LIST: {
        CRect rcPanel = CChampionPanel::GetPanelRect();
        InvalidateRect(&rcPanel, FALSE);
        SetPageTimer(IDT_WINNER_LIST, WINNER_LIST_PERIOD);
        break;
    }
    case WEB_INFO_SYSTEM_MESSAGE: {
        // The old rotation stops first, or its timer could turn the page of the new notices too
        // early.
        KillTimer(IDT_NOTICE_ROTATION);
        DWORD dwDelay = m_NoticeBox.Rebuild(strResult, &m_NoticeEdit);
        if (dwDelay != 0) SetPageTimer(IDT_NOTICE_ROTATION, dwDelay);
        break;
    }
    case WEB_INFO_SHORT_MESSAGE_COUNT:
        TakeShortMessageCount(strResult, User.wWebCount);
        if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
        SetPageTimer(IDT_SHORT_MESSAGE_COUNT, SHORT_MESSAGE_COUNT_PERIOD);
        break;
    case WEB_INFO_AWARDS_COUNT:
        // The frame and the rooms hear of the medal count only when TakeMedalCount reports true,
        // while the next refresh is scheduled in either case.
        if (TakeMedalCount(strResult, User.dwMedal)) {
            if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
            SendScoreToRooms();
        }
        SetPageTimer(IDT_MEDAL_COUNT, MEDAL_COUNT_PERIOD);
        break;
    default:
        AssertCode(false, L"PlazaViewItem.cpp", __LINE__);
        break;
    }
    return 0;
}

// A fetch that brought no result: what is shown stays, and the refresh is
// asked for again after its usual period (the notices are fetched once).
void CPlazaViewItem::OnWebInfoFailed(DWORD dwCode) {
    switch (dwCode) {
    case WEB_INFO_WINNER_LIST: SetPageTimer(IDT_WINNER_LIST, WINNER_LIST_PERIOD); break;
    case WEB_INFO_SYSTEM_MESSAGE: break;
    case WEB_INFO_SHORT_MESSAGE_COUNT: SetPageTimer(IDT_SHORT_MESSAGE_COUNT, SHORT_MESSAGE_COUNT_PERIOD); break;
    case WEB_INFO_AWARDS_COUNT: SetPageTimer(IDT_MEDAL_COUNT, MEDAL_COUNT_PERIOD); break;
    default: AssertCode(false, L"PlazaViewItem.cpp", __LINE__); break;
    }
}

// A refresh timer fired: asked for again while a user is logged on; after a
// log-off the next logon asks afresh.
void CPlazaViewItem::RequestWebInfoAgain(UINT_PTR nIDEvent, DWORD dwCode) {
    // One timer run stands for one request; OnWebInfoResult or OnWebInfoFailed sets it again.
    KillTimer(nIDEvent);
    if (g_GlobalUnits.m_LogonUser.dwUserID != 0) g_GlobalUnits.PostWebInfoRequest((int)dwCode);
}

// The medal count changed: the games of the rooms where the own user sits
// at a table, and of every match room, get the own user's score.
void CPlazaViewItem::SendScoreToRooms() {
    CDlgControlBar* pControlBar = CDlgControlBar::GetInstance();
    if (pControlBar == nullptr) return;
    for (WORD wIndex = 0; wIndex < MAX_ROOM_VIEW_ITEM; wIndex++) {
        CRoomPage* pRoomPage = pControlBar->GetRoomViewItem(wIndex);
        // Slots without a room are empty, and the others may lie behind them, so the loop goes on.
        if (pRoomPage == nullptr) continue;
        // A room whose own user is not known yet has no score to send.
        IUserItem* pMeUserItem = pRoomPage->GetMeUserItem();
        tagUserData* pUserData = pMeUserItem != nullptr ? pMeUserItem->GetUserData() : nullptr;
        if (pUserData == nullptr) continue;
        if (pUserData->wTableID != INVALID_TABLE || pRoomPage->GetGameGenre() == GAME_GENRE_MATCH)
            pRoomPage->SendUserScoreToGame(pMeUserItem);
    }
}


void CPlazaViewItem::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // A WM_SIZE that comes before OnInitDialog is through has no effect, as LayoutControls tests
    // m_bInitDialog.
    LayoutControls(cx, cy);
}

void CPlazaViewItem::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    // The title is set on the frame, not on the page, each time the page is shown. Without string
    // 129 in the resources the fixed name is used.
    if (bShow && m_pFrameWnd != nullptr && m_pFrameWnd->GetSafeHwnd() != nullptr) {
        wchar_t szTitle[64] = L"";
        if (::LoadStringW(AfxGetResourceHandle(), 129, szTitle, 64) <= 0) lstrcpyW(szTitle, L"Korvel");
        m_pFrameWnd->SetWindowText(szTitle);
    }
}
