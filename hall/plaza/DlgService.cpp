/*
 * Runs the modal account and bank dialogs, whose tabs switch between child pages that are created
 * on first use. Pages send requests through the dialog as their socket host; it uses the open
 * link, or stores one request while it connects and sends it from OnSocketLink, and bank requests
 * with data try a room's connection first. Replies come back through OnSocketRead, from the
 * dialog's own socket or from a room through DeliverRoomServiceMessage, and go to the pages that
 * have a window. The base class holds this flow, while the two derived dialogs supply pages, tabs
 * and task numbers. RunServiceDialog picks the dialog by page number and publishes it in the frame
 * while it runs.
 */
#include "hall/plaza/DlgService.h"
#include "hall/plaza/ServiceAccounts.h"
#include "hall/plaza/ServiceBank.h"
#include "hall/plaza/ServiceFace.h"
#include "hall/plaza/ServiceIndividual.h"
#include "hall/plaza/ServiceMoorMachine.h"
#include "hall/plaza/ServicePassword.h"
#include "hall/plaza/ServiceProtection.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GameFrame.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"

namespace {
// Shared by all service dialogs and read at each Connect, so a new value does not affect an open
// link.
WORD g_wServicePort = LOGON_SERVER_PORT;
const wchar_t kProductTitle[] = L"Korvel";

HINSTANCE ServiceResInstance() { return GetHallResInstance(); }
// An entry may hold a numeric resource ID or a pointer to a resource name, so it is returned as
// UINT_PTR and cast by the caller.
UINT_PTR ServiceResource(int nEntry) { return g_GlobalUnits.m_HallResourceTable.uResource[nEntry]; }
}  // namespace

// ---- CServiceItem ----

BEGIN_MESSAGE_MAP(CServiceItem, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CServiceItem::CServiceItem(UINT nIDTemplate)
    : CDialog(nIDTemplate), m_uTemplateID(nIDTemplate), m_pIServiceSocketHost(nullptr) {
    // Same color as OnEraseBkgnd fills with, so static controls blend into the page. The brush
    // must live as long as the page, since OnCtlColor hands out its handle.
    m_brBack.CreateSolidBrush(SERVICE_PAGE_COLOR);
}

CServiceItem::~CServiceItem() {}

// Passes the request to the dialog that hosts the page. SetServiceHost must have been called
// first; without a host the call asserts and returns false.
bool CServiceItem::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (m_pIServiceSocketHost == nullptr) {
        AssertCode(false, L"ServiceItem", __LINE__);
        return false;
    }
    return m_pIServiceSocketHost->SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
}

bool CServiceItem::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    if (m_pIServiceSocketHost == nullptr) {
        AssertCode(false, L"ServiceItem", __LINE__);
        return false;
    }
    return m_pIServiceSocketHost->SendData(wMainCmdID, wSubCmdID);
}

// Creates the page from its template and moves it into the given rectangle of the parent. False
// means no window exists, and SetCurrentItem then keeps the old page.
bool CServiceItem::CreateServiceItem(CWnd* pParent, const CRect& rcItem) {
    if (!Create(m_uTemplateID, pParent)) return false;
    SetWindowPos(nullptr, rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Copies the control's trimmed text and returns the copied length, without the terminator. Longer
// text is cut: with nMax 32, a text of 40 characters gives 31 and a zero. A null buffer or a size
// below 1 returns 0 and writes nothing.
int CServiceItem::GetControlText(UINT uControlID, wchar_t* pszText, int nMax) {
    if (pszText == nullptr || nMax <= 0) return 0;
    pszText[0] = 0;
    CString strText;
    GetDlgItemText((int)uControlID, strText);
    strText.Trim();
    int nLength = strText.GetLength();
    if (nLength > nMax - 1) nLength = nMax - 1;
    wmemcpy(pszText, (LPCWSTR)strText, nLength);
    pszText[nLength] = 0;
    return nLength;
}

void CServiceItem::OnCancel() {
    CWnd* pParent = GetParent();
    // CDialog::OnCancel would only end the page itself, so the enclosing dialog is asked to close
    // instead. The message is posted so that the page's handler returns before its parent goes
    // away.
    if (pParent != nullptr) pParent->PostMessage(WM_CLOSE, 0, 0);
}

BOOL CServiceItem::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&rcClient, SERVICE_PAGE_COLOR);
    return TRUE;
}

HBRUSH CServiceItem::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Read-only and disabled edit controls also ask with CTLCOLOR_STATIC, so they get the white
    // text and page color too.
    if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 255));
        return (HBRUSH)m_brBack.GetSafeHandle();
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CServiceExchange::OnInitDialog() {
    CServiceItem::OnInitDialog();
    HINSTANCE hRes = ServiceResInstance();
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    for (CSkinButton* pButton : {&m_btOK, &m_btCancel})
        pButton->SetButtonImage((UINT)ServiceResource(101), hRes, false, true, RGB(255, 0, 255));
    m_btOK.SetWindowPos(nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btCancel.SetWindowPos(nullptr, 190, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// ---- CDlgServiceBase ----

void CDlgServiceBase::SetServicePort(WORD wPort) { g_wServicePort = wPort != 0 ? wPort : LOGON_SERVER_PORT; }

BEGIN_MESSAGE_MAP(CDlgServiceBase, CRgnDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgServiceBase::CDlgServiceBase(UINT nIDTemplate, int nStartPage)
    : CRgnDialog(nIDTemplate), m_bReplyHandled(false), m_rcItem(0, 0, 0, 0), m_nStartPage(nStartPage),
      m_pCurrentItem(nullptr),
      m_ClientSocketModule(CLIENT_SOCKET_MODULE_NAME, L"CreateClientSocket", &IID_IClientSocket, VER_IClientSocket) {
    memset(m_cbBuffer, 0, sizeof(m_cbBuffer));
}

CDlgServiceBase::~CDlgServiceBase() {
    // The socket is closed through the interface, so this has to come before the component is
    // freed. The derived destructors have already deleted the pages by now.
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    m_ClientSocketModule.FreeComponent();
}

void* CDlgServiceBase::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IServiceSocketHost, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
    // IZQUnknown is reachable through both interfaces, so the cast goes by way of one of them.
    // Connect passes this pointer as the socket's sink.
    if (IsSameInterfaceId(Guid, IID_IZQUnknown) && MatchInterfaceVersion(dwQueryVer, VER_IZQUnknown))
        return static_cast<IZQUnknown*>(static_cast<IServiceSocketHost*>(this));
    return nullptr;
}

// Order matters here: the tabs are subclassed before they are placed, and the page rectangle is
// set before the start page is created in it.
BOOL CDlgServiceBase::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"个人设置");
    HINSTANCE hRes = ServiceResInstance();
    // This entry is used as a resource name, unlike the tab entries, which are cast to numeric
    // IDs.
    const wchar_t* pszBack = (const wchar_t*)ServiceResource(115);
    if (hRes != nullptr && pszBack != nullptr && m_ImageBack.LoadImageW(hRes, pszBack))
        SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    int nTabs = 0;
    const tagServiceTab* pTabs = GetServiceTabs(nTabs);
    for (int i = 0; i < nTabs; i++) {
        // Button i belongs to table row i, a pairing that FindTab and PlaceTabButtons depend on.
        m_btTabs[i].SubclassDlgItem(pTabs[i].uControlID, this);
        m_btTabs[i].SetButtonImage((UINT)ServiceResource(pTabs[i].nResource), hRes, false, false, RGB(255, 0, 255));
    }
    // The area for pages, 368 wide and 282 high, in client coordinates.
    m_rcItem.SetRect(136, 62, 504, 344);
    PlaceTabButtons();
    CServiceItem* pStart = GetServiceItem(m_nStartPage);
    // A start number without a page leaves the dialog open with its tabs and no current page.
    if (pStart != nullptr) SetCurrentItem(pStart);
    CenterWindow(AfxGetMainWnd());
    return TRUE;
}

// Stacks the tabs by the height of the first one with a gap of 3. At a height of 30 their tops are
// 63, 96 and 129.
void CDlgServiceBase::PlaceTabButtons() {
    int nTabs = 0;
    GetServiceTabs(nTabs);
    CRect rcButton(0, 0, 0, 0);
    if (m_btTabs[0].GetSafeHwnd() != nullptr) m_btTabs[0].GetWindowRect(&rcButton);
    for (int i = 0; i < nTabs; i++)
        m_btTabs[i].SetWindowPos(nullptr, 7, 63 + i * (rcButton.Height() + 3), 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CSkinButton* CDlgServiceBase::FindTab(UINT uControlID) {
    int nTabs = 0;
    const tagServiceTab* pTabs = GetServiceTabs(nTabs);
    for (int i = 0; i < nTabs; i++)
        if (pTabs[i].uControlID == uControlID) return &m_btTabs[i];
    return nullptr;
}

// Switches the visible page, creating its window on first use. The new page is shown before the
// old one is hidden, and if creation fails the old page stays current and visible.
void CDlgServiceBase::SetCurrentItem(CServiceItem* pItem) {
    if (pItem == nullptr) {
        AssertCode(false, GetSourceName(), __LINE__);
        return;
    }
    // Must come before the check for the same page: several bank tabs share one page object, so
    // the title can change while the pointer stays the same.
    Invalidate(FALSE);
    if (pItem == m_pCurrentItem) return;
    if (pItem->GetSafeHwnd() == nullptr) {
        // The host is set before the window is created, so the page can already send while it
        // initialises.
        pItem->SetServiceHost(static_cast<IServiceSocketHost*>(this));
        if (!pItem->CreateServiceItem(this, m_rcItem)) return;
    }
    pItem->ShowWindow(SW_SHOW);
    pItem->SetFocus();
    CServiceItem* pPrevious = m_pCurrentItem;
    // Updated before OnItemHidden runs, so that hook already sees the new page as current.
    m_pCurrentItem = pItem;
    if (pPrevious != nullptr && pPrevious->GetSafeHwnd() != nullptr) {
        pPrevious->ShowWindow(SW_HIDE);
        OnItemHidden(pPrevious);
    }
}

// Handles tab clicks and the close button; the rest goes to the base class. Tab commands may also
// be sent by code, with lParam telling OnTabCommand where they came from.
BOOL CDlgServiceBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT uID = LOWORD(wParam);
    int nTabs = 0;
    const tagServiceTab* pTabs = GetServiceTabs(nTabs);
    for (int i = 0; i < nTabs; i++) {
        if (pTabs[i].uControlID != uID) continue;
        m_nStartPage = pTabs[i].nPage;
        CServiceItem* pItem = GetServiceItem(m_nStartPage);
        if (pItem != nullptr) SetCurrentItem(pItem);
        // Called after the switch, because hiding a page may reset state that this call sets.
        OnTabCommand(uID, lParam);
        return TRUE;
    }
    if (uID == IDC_SERVICE_CLOSE) {
        // Posted so that the close button's own command is finished before the dialog ends.
        PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    return CRgnDialog::OnCommand(wParam, lParam);
}

// Enter or IDOK on the dialog is handed to the visible page. The base OnOK is not called, as it
// would end the modal loop.
void CDlgServiceBase::OnOK() {
    if (m_pCurrentItem != nullptr && m_pCurrentItem->GetSafeHwnd() != nullptr)
        m_pCurrentItem->PostMessage(WM_COMMAND, IDOK, 0);
}

BOOL CDlgServiceBase::PreTranslateMessage(MSG* pMsg) {
    // The dialog manager would turn Esc into IDCANCEL and close the dialog, so the key press is
    // swallowed here.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
    return CRgnDialog::PreTranslateMessage(pMsg);
}

void CDlgServiceBase::OnPaint() {
    CBufferedPaint Paint(this);
    CDC* pDC = Paint.GetDC();
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(pDC, 0, 0);
    pDC->SetBkMode(TRANSPARENT);
    HFONT hTitle = ::CreateFontW(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    // The original font is remembered because a font must be deselected before it is deleted. The
    // page font below follows the same rule by selecting hTitle again first.
    HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, hTitle);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(52, 12, GetDialogTitle());
    // Without a current page there is no page name to draw, and the service title is left out as
    // well.
    if (m_pCurrentItem != nullptr) {
        HFONT hItem = ::CreateFontW(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
        ::SelectObject(pDC->m_hDC, hItem);
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->TextOut(144, 44, m_pCurrentItem->GetServiceItemName());
        pDC->TextOut(41, 43, GetServiceTitle());
        ::SelectObject(pDC->m_hDC, hTitle);
        ::DeleteObject(hItem);
    }
    ::SelectObject(pDC->m_hDC, hOld);
    ::DeleteObject(hTitle);
}

void CDlgServiceBase::ShowServiceMessage(const wchar_t* pszText, UINT uType) {
    ShowInformationEx(pszText, 8, uType, kProductTitle);
}

// Tells the reply pages that a request has ended without an answer, as after a failed or closed
// link. Pages without a window are skipped.
void CDlgServiceBase::IdleAllItems() {
    CServiceItem* pPages[8];
    int nPages = GetReplyPages(pPages, 8);
    // GetReplyPages returns how many entries it filled; the rest of the array is uninitialised.
    for (int i = 0; i < nPages; i++)
        if (pPages[i]->GetSafeHwnd() != nullptr) pPages[i]->OnServiceIdle();
}

int CDlgServiceBase::GetSocketStatus() { return GetServiceSocketStatus(m_ClientSocketModule); }

// Opens the dialog's own link; the result arrives in OnSocketLink. A new link starts with no reply
// seen and no stored request, so a caller must store its request after this returns.
bool CDlgServiceBase::Connect() {
    IZQUnknown* pSink = static_cast<IZQUnknown*>(QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
    if (!ConnectServiceSocket(m_ClientSocketModule, pSink, g_wServicePort, this)) return false;
    m_bReplyHandled = false;
    m_DataStorage.RemoveData(false);
    return true;
}

// Tries to carry a bank request over a room's connection, converted to the room's command and
// body. False means that it did not go out that way and the caller may use its own link.
bool CDlgServiceBase::SendThroughRoom(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    CDlgControlBar* pControlBar = CDlgControlBar::GetInstance();
    if (pControlBar == nullptr) return false;
    CRoomPage* pRoom = nullptr;
    // Takes the first room view found and stops there; the others are not tried if sending through
    // it fails.
    for (WORD i = 0; i < MAX_ROOM_VIEW_ITEM && pRoom == nullptr; i++) pRoom = pControlBar->GetRoomViewItem(i);
    if (pRoom == nullptr) return false;
    BYTE cbBody[sizeof(tagRoomBankTransfer)];
    WORD wRoomSub = 0, wBodySize = 0;
    if (!ConvertRoomBankRequest(wSubCmdID, pData, wDataSize, wRoomSub, cbBody, wBodySize, GetSourceName()))
        return false;
    // A request without a body goes out with a null pointer and size 0.
    return pRoom->SendShopData(ROOM_MAIN_SERVICE, wRoomSub, wBodySize > 0 ? cbBody : nullptr, wBodySize);
}

// True means sent or stored, not answered. While a link is being opened, a further request is
// refused with a message, so the stored one isn't joined by a second.
bool CDlgServiceBase::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Only the bank range tries a room first; on failure it continues with the dialog's own link.
    if (wSubCmdID >= SERVICE_SUB_BANK_DEPOSIT && wSubCmdID <= SERVICE_SUB_BANK_QUERY &&
        SendThroughRoom(wSubCmdID, pData, wDataSize))
        return true;
    switch (GetSocketStatus()) {
    case SocketConnecting: ShowServiceMessage(L"正在连接服务器，请稍后", MB_ICONINFORMATION); return false;
    case SocketConnected: return m_ClientSocketModule.m_pInterface->SendData(wMainCmdID, wSubCmdID, pData, wDataSize);
    }
    // Command head and data are stored together in m_cbBuffer, so the limit is the buffer less the
    // head. It is checked before Connect, so no link is opened for a request that can't be kept.
    if (wDataSize > sizeof(m_cbBuffer) - sizeof(tagCommandHead)) {
        AssertCode(false, GetSourceName(), __LINE__);
        return false;
    }
    // Connect empties the storage, so storing the request first would lose it.
    if (!Connect()) return false;
    tagCommandHead* pHead = (tagCommandHead*)m_cbBuffer;
    pHead->wMainCmdID = wMainCmdID;
    pHead->wSubCmdID = wSubCmdID;
    if (wDataSize > 0) memcpy(m_cbBuffer + sizeof(tagCommandHead), pData, wDataSize);
    m_DataStorage.AddData(0, m_cbBuffer, (WORD)(wDataSize + sizeof(tagCommandHead)), 0);
    return true;
}

bool CDlgServiceBase::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    switch (GetSocketStatus()) {
    case SocketConnecting: ShowServiceMessage(L"正在连接服务器，请稍后", MB_ICONINFORMATION); return false;
    case SocketConnected: return m_ClientSocketModule.m_pInterface->SendData(wMainCmdID, wSubCmdID);
    }
    if (!Connect()) return false;
    // A request without data is stored as a bare head; OnSocketLink recognises it by a remaining
    // size of 0.
    tagCommandHead Head = {wMainCmdID, wSubCmdID};
    m_DataStorage.AddData(0, &Head, sizeof(Head), 0);
    return true;
}

// Ends the connecting phase. On failure it shows the error and releases the waiting pages; on
// success it sends the stored request, if there is one.
bool CDlgServiceBase::OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) {
    g_GlobalAgent.HideStatusMessage(this);
    if (nErrorCode != 0) {
        ShowServiceMessage(pszErrorDesc != nullptr ? pszErrorDesc : L"", MB_ICONINFORMATION);
        IdleAllItems();
        return true;
    }
    tagDataHead DataHead;
    // Nothing stored is normal when Connect was called on its own.
    if (!m_DataStorage.GetData(DataHead, m_cbBuffer, sizeof(m_cbBuffer) - 1)) return true;
    if (DataHead.wDataSize < sizeof(tagCommandHead)) {
        AssertCode(false, GetSourceName(), __LINE__);
        IdleAllItems();
        return true;
    }
    // Copied out because SendData may write to m_cbBuffer when it has to store a request again.
    const tagCommandHead Head = *(const tagCommandHead*)m_cbBuffer;
    const WORD wSize = (WORD)(DataHead.wDataSize - sizeof(tagCommandHead));
    // Goes through the normal SendData, so a stored bank request with data gets another try
    // through a room. With a stored size of head + 12, the data part passed on is 12 bytes.
    bool bSent = wSize == 0 ? SendData(Head.wMainCmdID, Head.wSubCmdID)
                            : SendData(Head.wMainCmdID, Head.wSubCmdID, m_cbBuffer + sizeof(tagCommandHead), wSize);
    // The page is waiting for a reply that won't come, so it is released.
    if (!bSent) IdleAllItems();
    return true;
}

// Takes replies from the dialog's own link and, with a null socket, from a room, hence the two
// main commands. False reports a packet that is foreign, malformed or refused by a page.
bool CDlgServiceBase::OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                                   IClientSocket* pIClientSocket) {
    if (Command.wMainCmdID != LOGON_MAIN_SERVICE && Command.wMainCmdID != ROOM_MAIN_SERVICE) {
        AssertCode(false, GetSourceName(), __LINE__);
        return false;
    }
    if (Command.wSubCmdID == SERVICE_SUB_OPERATE_RESULT) {
        // An operation result goes to the visible page only, whether or not it is a reply page.
        // Its return value is not used; the result is decoded again here for the message.
        if (m_pCurrentItem != nullptr && m_pCurrentItem->GetSafeHwnd() != nullptr)
            m_pCurrentItem->OnServiceRead(Command, pData, wDataSize);
        tagOperateResultText Result;
        if (!DecodeOperateResult(pData, wDataSize, Result, GetSourceName())) return false;
        if (Result.bSuccess) {
            // 0 means that the operation belongs to no task, so nothing is posted.
            int nTask = GetTaskNotify(Result.dwOperateCode);
            if (nTask != 0) GetLobbyServices()->PostTaskNotify(2, nTask);
        }
        ShowServiceMessage(Result.szText, MB_ICONINFORMATION);
        CWnd* pMainWnd = AfxGetMainWnd();
        // Repaints the main window after the operation, behind the message.
        if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
        return true;
    }
    CServiceItem* pPages[8];
    int nPages = GetReplyPages(pPages, 8);
    for (int i = 0; i < nPages; i++) {
        // A page without window has asked nothing yet.
        if (pPages[i]->GetSafeHwnd() == nullptr) continue;
        // The first page to return false ends the delivery, and the later pages don't see the
        // packet.
        if (!pPages[i]->OnServiceRead(Command, pData, wDataSize)) return false;
    }
    // From here on OnSocketShut treats a closing link as normal and shows no message.
    m_bReplyHandled = true;
    return true;
}

// After a handled reply the link closes silently. Otherwise the status message is removed, and an
// explanation appears only if the link never received a packet.
bool CDlgServiceBase::OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) {
    if (!m_bReplyHandled) {
        g_GlobalAgent.HideStatusMessage(this);
        if (pIClientSocket != nullptr && pIClientSocket->GetRecvPacketCount() == 0)
            ShowServiceMessage(cbShutReason != 0 ? L"服务器繁忙，请选择其他服务器登录！" : L"本地数据包处理失败，网络关闭！",
                               MB_ICONINFORMATION);
    }
    // A request left in storage belongs to the closed link and must not go out on the next one.
    m_DataStorage.RemoveData(false);
    IdleAllItems();
    return true;
}

// ---- CDlgServiceAccounts ----

CDlgServiceAccounts::CDlgServiceAccounts()
    : CDlgServiceBase(IDD_SERVICE_ACCOUNTS, 1), m_pPasswordLogon(new CServiceModifyPasswordLogon),
      m_pMoorMachine(new CServiceMoorMachine), m_pIndividual(new CServiceModifyIndividual),
      m_pProtection(new CServicePasswordProtection), m_pFace(new CServiceModifyFace),
      m_pAccountInfo(new CServiceModifyAccounts) {}

CDlgServiceAccounts::~CDlgServiceAccounts() {
    CServiceItem* pItems[] = {m_pPasswordLogon, m_pMoorMachine, m_pIndividual, m_pProtection, m_pFace,
                              m_pAccountInfo};
    // The pages are owned here, including those never opened, which have no window. DestroyWindow
    // runs before delete, while the page's own overrides can still handle the closing messages.
    for (CServiceItem* pItem : pItems) {
        if (pItem->GetSafeHwnd() != nullptr) pItem->DestroyWindow();
        delete pItem;
    }
}

// Maps page numbers, not tab positions, to pages: page 4 is opened by the second tab. Other
// numbers give null, which callers skip.
CServiceItem* CDlgServiceAccounts::GetServiceItem(int nPage) {
    switch (nPage) {
    case 1: return m_pAccountInfo;
    case 2: return m_pIndividual;
    case 3: return m_pPasswordLogon;
    case 4: return m_pMoorMachine;
    case 5: return m_pProtection;
    case 6: return m_pFace;
    }
    return nullptr;
}

// Fills five entries, so the caller's array must hold at least that many. The protection page is
// not among them and gets neither these replies nor OnServiceIdle, only operation results while it
// is visible.
int CDlgServiceAccounts::GetReplyPages(CServiceItem* pPages[], int nMax) {
    pPages[0] = m_pPasswordLogon;
    pPages[1] = m_pMoorMachine;
    pPages[2] = m_pIndividual;
    pPages[3] = m_pFace;
    pPages[4] = m_pAccountInfo;
    return 5;
}

// Turns a successful operation's code into the task number to post; code 4 gives 2 here but 1 in
// the bank dialog.
int CDlgServiceAccounts::GetTaskNotify(DWORD dwOperateCode) {
    switch (dwOperateCode) {
    case 0: return 1;
    case 3: return 6;
    case 4: return 2;
    case 5: return 4;
    }
    return 0;
}

const tagServiceTab* CDlgServiceAccounts::GetServiceTabs(int& nCount) {
    // Each row is control ID, page number, resource entry. The rows are in screen order, so the
    // page numbers are not ascending.
    static const tagServiceTab kTabs[] = {{IDC_SERVICE_TAB_1, 1, 100}, {IDC_SERVICE_TAB_2, 4, 106},
                                          {IDC_SERVICE_TAB_3, 2, 107}, {IDC_SERVICE_TAB_4, 3, 104},
                                          {IDC_SERVICE_TAB_5, 5, 102}, {IDC_SERVICE_TAB_6, 6, 103}};
    nCount = 6;
    return kTabs;
}

// ---- CDlgServiceBank ----

CDlgServiceBank::CDlgServiceBank()
    : CDlgServiceBase(IDD_SERVICE_BANK, 11), m_pServiceBank(new CServiceBank),
      m_pPasswordBank(new CServiceModifyPasswordBank), m_pExchange(new CServiceExchange) {}

CDlgServiceBank::~CDlgServiceBank() {
    CServiceItem* pItems[] = {m_pServiceBank, m_pPasswordBank, m_pExchange};
    for (CServiceItem* pItem : pItems) {
        if (pItem->GetSafeHwnd() != nullptr) pItem->DestroyWindow();
        delete pItem;
    }
}

// Besides finding the page this sets the bank page's mode, so calling it changes state. It must
// run before SetCurrentItem repaints the title.
CServiceItem* CDlgServiceBank::GetServiceItem(int nPage) {
    switch (nPage) {
    case 11:
    case 12:
    // Pages 11 to 13 are one window in three modes; switching among them creates and hides
    // nothing.
    case 13: m_pServiceBank->SetBankMode(nPage); return m_pServiceBank;
    case 14: return m_pExchange;
    case 15: return m_pPasswordBank;
    }
    return nullptr;
}

// Only the bank page takes ordinary replies and OnServiceIdle; the password page sees operation
// results while it is visible.
int CDlgServiceBank::GetReplyPages(CServiceItem* pPages[], int nMax) {
    pPages[0] = m_pServiceBank;
    return 1;
}

int CDlgServiceBank::GetTaskNotify(DWORD dwOperateCode) {
    switch (dwOperateCode) {
    case 3: return 6;
    case 4: return 1;
    case 5: return 4;
    }
    return 0;
}

const tagServiceTab* CDlgServiceBank::GetServiceTabs(int& nCount) {
    // The fourth tab opens page 15 and the fifth page 14.
    static const tagServiceTab kTabs[] = {{IDC_SERVICE_TAB_1, 11, 108}, {IDC_SERVICE_TAB_2, 12, 109},
                                          {IDC_SERVICE_TAB_3, 13, 110}, {IDC_SERVICE_TAB_4, 15, 105},
                                          {IDC_SERVICE_TAB_5, 14, 112}};
    nCount = 5;
    return kTabs;
}

// Hides tabs 2 and 4 and closes the gap. The hidden tabs stay subclassed, so the indexes still
// match the table. It reads the first tab's height, so the tabs must be subclassed already.
void CDlgServiceBank::PlaceTabButtons() {
    m_btTabs[4].EnableWindow(FALSE);
    CRect rcButton;
    m_btTabs[0].GetWindowRect(&rcButton);
    // Tab 3 is third in this list and takes the place of the hidden tab 2, at 63 + 2 * (height +
    // 3).
    const int kPlaced[] = {0, 1, 3, 4};
    for (int n = 0; n < 4; n++)
        m_btTabs[kPlaced[n]].SetWindowPos(nullptr, 7, 63 + n * (rcButton.Height() + 3), 0, 0,
                                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btTabs[2].ShowWindow(SW_HIDE);
    m_btTabs[4].ShowWindow(SW_HIDE);
}

// Leaving the password page forgets the return tab, so the next visit does not reuse an old one.
void CDlgServiceBank::OnItemHidden(CServiceItem* pItem) {
    if (pItem == m_pPasswordBank) m_pPasswordBank->SetReturnButton(0);
}

// Remembers which bank tab the password page should return to. lParam is a page number when the
// command is sent on behalf of a bank page.
bool CDlgServiceBank::OnTabCommand(UINT uControlID, LPARAM lParam) {
    if (uControlID != IDC_SERVICE_TAB_4) return false;
    static const WORD kReturn[] = {IDC_SERVICE_TAB_1, IDC_SERVICE_TAB_2, IDC_SERVICE_TAB_3};
    // An ordinary click carries the button's window handle in lParam, which the range check
    // filters out. Page 12, for instance, picks index 1, the second tab.
    if (lParam >= 11 && lParam <= 13) m_pPasswordBank->SetReturnButton(kReturn[lParam - 11]);
    return true;
}

// ---- the frame's open dialog ----

namespace {
template <class TDialog>
void RunDialog(UINT uPage) {
    TDialog Dialog;
    // Has to be set before DoModal, since OnInitDialog opens this page.
    Dialog.SetStartPage((int)uPage);
    CGameFrame* pFrame = dynamic_cast<CGameFrame*>(AfxGetMainWnd());
    // The dialog lives on this stack frame, so the pointer is valid only while DoModal runs and is
    // cleared before the dialog is destroyed. DeliverRoomServiceMessage finds the dialog through
    // it.
    if (pFrame != nullptr) pFrame->m_pServiceDialog = &Dialog;
    Dialog.DoModal();
    if (pFrame != nullptr) pFrame->m_pServiceDialog = nullptr;
}
}  // namespace

// Runs the matching dialog and returns when it has closed. Numbers outside both ranges, such as 8
// or 9, open nothing.
void RunServiceDialog(UINT uPage) {
    if (uPage >= 1 && uPage <= 7)
        RunDialog<CDlgServiceAccounts>(uPage);
    else if (uPage >= 10 && uPage <= 15)
        RunDialog<CDlgServiceBank>(uPage);
}

// Hands a service reply that came over a room's link to the open service dialog. False means that
// no such dialog has a window, or that it rejected the packet.
bool DeliverRoomServiceMessage(const tagCommandHead& Command, void* pData, WORD wDataSize) {
    CGameFrame* pFrame = dynamic_cast<CGameFrame*>(AfxGetMainWnd());
    CDlgServiceBase* pDialog =
        pFrame != nullptr ? dynamic_cast<CDlgServiceBase*>(pFrame->GetServiceDialog()) : nullptr;
    if (pDialog == nullptr || pDialog->GetSafeHwnd() == nullptr) return false;
    // The null socket marks a packet that did not come from the dialog's own link; OnSocketRead
    // doesn't use that argument.
    return pDialog->OnSocketRead(Command, pData, wDataSize, nullptr);
}
