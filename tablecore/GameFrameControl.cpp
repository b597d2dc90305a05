/*
 * Runs the side panel of the game frame: user list, user card, chat, shop area and advertisement
 * page. OnInitDialog creates the controls and only then sets m_cbControlsReady, before which
 * RectifyControl does nothing. User lookups and sends go through the kernel given to
 * SetClientKernel and yield null or false without one. The send button, Enter, expressions and
 * phrases all end in SendChatMessage, which holds the rate limit. The displayed user and the
 * menu's user are borrowed pointers, so DeleteUserItem and ResetGameFrameControl clear them.
 */
#include "GameFrameControl.h"
#include <stdio.h>
#include <time.h>
#include <wchar.h>
#include "BrowserHostSite.h"
#include "GlobalOption.h"
#include "TableCoreExport.h"
#include "components/courier/GameRankManager.h"
#include "components/courier/HintMsgBox.h"
#include "controls/IEditControl.h"
#include "res/resource.h"
#include "videodesk/VideoServiceManager.h"

namespace {

// The order counts: a colour's menu id is IDM_COLOR_FIRST plus its index here, and OnCommand turns
// the id back into the index. The last entry, black, is also what GetChatColor gives for an index
// out of range.
const COLORREF kChatColors[CHAT_COLOR_COUNT] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(128, 0, 128),
                                                RGB(128, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
// A COLORREF literal holds blue in its high byte: 0xEFEAE7 is red 0xE7, green 0xEA, blue 0xEF.
const COLORREF kEditBack = 0xEFEAE7;
const COLORREF kChatBack = 0xF3EAE7;
const wchar_t kHintCaption[] = L"温馨提示";
const wchar_t kTooFast[] = L"你的聊天速度太快了，请休息一会";
const DWORD kRightHitMenu = 1051;   // copy, select all, clear, save

// MFC keeps the pointer handed to AfxEnableControlContainer, so this object has static lifetime.
CBrowserHostManager g_BrowserHostManager;

// A share in percent: 3 of 8 gives 37.5, and 1 of 20000 gives 0.005, which is cut to 0. A whole of
// 0, a user without games, gives 0 too. The factor 100.0 makes the product a double, so large
// counts do not overflow a DWORD.
double Percent(DWORD dwPart, DWORD dwWhole) {
    if (dwWhole == 0) return 0.0;
    double fRate = dwPart * 100.0 / dwWhole;
    return fRate < 0.01 ? 0.0 : fRate;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGameFrameControl, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HIT_EXPRESSION, OnHitExpression)
    ON_MESSAGE(WM_SHOW_USER_MENU, OnShowUserMenu)
    ON_NOTIFY(NM_CLICK, IDC_USER_LIST, OnNMClickUserList)
    ON_NOTIFY(NM_RCLICK, IDC_USER_LIST, OnNMRclickUserList)
    ON_BN_CLICKED(IDC_BT_SEND, OnBnClickedSend)
    ON_BN_CLICKED(IDC_BT_EXPRESSION, OnBnClickedExpression)
    ON_BN_CLICKED(IDC_BT_COLOR, OnBnClickedColor)
    ON_BN_CLICKED(IDC_BT_CLEAN, OnBnClickedClean)
    ON_BN_CLICKED(IDC_BT_BUGLE, OnBnClickedBugle)
    ON_BN_CLICKED(IDC_BT_PHRASE, OnBnClickedPhrase)
END_MESSAGE_MAP()

CGameFrameControl::CGameFrameControl(IGameFrameControlSite* pFrameSite)
    : CDialog(IDD_GAME_FRAME_CONTROL),
      m_cbControlsReady(FALSE),
      m_pDisplayedUser(nullptr),
      m_rcUserCard(0, 0, 226, 77),
      m_cbMatchTurn(0),
      m_cbScoreOut(1),
      m_dwLastChatTime(0),
      m_pFrameSite(pFrameSite),
      m_pIClientKernel(nullptr),
      m_pIAvatarView(nullptr),
      m_pExpression(nullptr),
      m_ShopModule(SHOP_MODULE_NAME, SHOP_CREATE_NAME, &IID_IShopManager, VER_IShopManager),
      m_pShopManager(nullptr),
      m_pShopEventSink(nullptr),
      m_pMenuUser(nullptr) {
    m_EditBrush.CreateSolidBrush(kEditBack);
    m_ImageBack.LoadImageW(GetTableCoreInstance(), L"LEFT_VIEW_BACK");
    if (m_pFrameSite != nullptr) m_pFrameSite->SetMenuID(IDM_USER_CARD - 1, IDM_PHRASE_LAST + 1);
}

CGameFrameControl::~CGameFrameControl() {
    delete m_pExpression;
}

// The object deletes itself, so it must have been made with new, and the caller's pointer is dead
// afterwards.
bool CGameFrameControl::Release() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    delete this;
    return true;
}

bool CGameFrameControl::IsValid() { return AfxIsValidAddress(this, sizeof(CGameFrameControl)) ? true : false; }

void* CGameFrameControl::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IShopInteraction, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IShopInteraction, Guid, dwQueryVer);
    return nullptr;
}

// The kernel's table information wins; the global option answers while there is no kernel or no
// table information.
WORD CGameFrameControl::GetGameGenre() {
    tagTableInfo* pInfo = m_pIClientKernel != nullptr ? m_pIClientKernel->GetTableInfo() : nullptr;
    return pInfo != nullptr ? pInfo->wGameGenre : g_GlobalOption.m_wGameGenre;
}

tagUserData* CGameFrameControl::EnumUserItem(WORD wIndex) {
    return m_pIClientKernel != nullptr ? m_pIClientKernel->EnumUserItem(wIndex) : nullptr;
}

tagUserData* CGameFrameControl::SearchUserItem(const wchar_t* pszUserName) {
    return m_pIClientKernel != nullptr && pszUserName != nullptr ? m_pIClientKernel->SearchUserItem(pszUserName)
                                                                  : nullptr;
}

tagUserData* CGameFrameControl::SearchUserItem(DWORD dwUserID) {
    return m_pIClientKernel != nullptr ? m_pIClientKernel->SearchUserItem(dwUserID) : nullptr;
}

tagUserData* CGameFrameControl::GetMeUserInfo() {
    return m_pIClientKernel != nullptr ? m_pIClientKernel->GetMeUserInfo() : nullptr;
}

bool CGameFrameControl::SendData(WORD wMainCmdID, WORD wSubCmdID) {
    return m_pIClientKernel != nullptr && m_pIClientKernel->SendSocketData(wMainCmdID, wSubCmdID);
}

bool CGameFrameControl::SendData(WORD wMainCmdID, WORD wSubCmdID, void* pData, WORD wDataSize) {
    return m_pIClientKernel != nullptr && m_pIClientKernel->SendSocketData(wMainCmdID, wSubCmdID, pData, wDataSize);
}

COLORREF CGameFrameControl::GetChatColor(int nIndex) {
    return nIndex >= 0 && nIndex < CHAT_COLOR_COUNT ? kChatColors[nIndex] : kChatColors[CHAT_COLOR_COUNT - 1];
}

bool CGameFrameControl::CreateControl(CWnd* pParentWnd) {
    TableCoreResourceScope Scope;
    return Create(IDD_GAME_FRAME_CONTROL, pParentWnd) ? true : false;
}

// The module object keeps the interface, so the result is borrowed and stays usable until
// FreeShopManager. Null means the component could not be loaded, and the panel then runs without a
// shop.
IShopManager* CGameFrameControl::LoadShopManager() {
    if (!m_ShopModule.LoadComponent()) return nullptr;
    return m_ShopModule.m_pInterface;
}

void CGameFrameControl::FreeShopManager() { m_ShopModule.FreeComponent(); }

DWORD CGameFrameControl::GetChatSeconds() { return static_cast<DWORD>(time(nullptr)); }

BOOL CGameFrameControl::OnInitDialog() {
    CDialog::OnInitDialog();

    // Web pages of the process get the game's window.external.
    CreateGameExternal();
    AfxEnableControlContainer(&g_BrowserHostManager);

    // The rectangles given at creation are provisional; RectifyControl places the controls by the
    // panel's real size at the end of this method.
    m_UserListView.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(7, 164, 233, 300), this, IDC_USER_LIST);
    m_UserListView.InitUserListView();

    // Loads the rich edit library and its window class, which the chat output needs before it can
    // be created.
    AfxInitRichEdit2();
    m_ChatMessage.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                         CRect(7, 300, 234, 511), this, IDC_CHAT_OUTPUT);
    m_ChatMessage.SetBackgroundColor(FALSE, kChatBack);

    m_ChatInput.SubclassDlgItem(IDC_CHAT_INPUT, this);
    m_ChatObject.SubclassDlgItem(IDC_CHAT_TARGET, this);
    struct {
        CSkinButton* pButton;
        UINT uID;
        UINT uImage;
    } const Buttons[] = {{&m_btUnused, IDC_BT_1048, IDB_BT_EXPRESSION},   {&m_btColorSet, IDC_BT_COLOR, IDB_BT_COLOR},
                         {&m_btCleanScreen, IDC_BT_CLEAN, IDB_BT_CLEAN},  {&m_btSendChat, IDC_BT_SEND, IDB_BT_SEND},
                         {&m_btExpression, IDC_BT_EXPRESSION, IDB_BT_EXPRESSION}, {&m_btBugle, IDC_BT_BUGLE, IDB_BT_BUGLE},
                         {&m_btPhrase, IDC_BT_PHRASE, IDB_BT_PHRASE}};
    for (const auto& Button : Buttons) {
        Button.pButton->SubclassDlgItem(Button.uID, this);
        Button.pButton->SetButtonImage(Button.uImage, GetTableCoreInstance(), false, false, RGB(255, 0, 255));
    }
    m_btUnused.ShowWindow(SW_HIDE);

    m_ToolTip.Create(this);
    m_ToolTip.AddTool(&m_btExpression, L"表情");
    m_ToolTip.AddTool(&m_btColorSet, L"颜色");
    m_ToolTip.AddTool(&m_btCleanScreen, L"清屏");
    m_ToolTip.AddTool(&m_btSendChat, L"发送");
    m_ToolTip.AddTool(&m_btBugle, L"小喇叭");

    wchar_t szPicture[MAX_PATH] = L"";
    // The initializer fills the whole array with zeros and at most MAX_PATH - 1 characters are
    // written, so the path is terminated even when it is cut.
    _snwprintf(szPicture, MAX_PATH - 1, L"%sDefaultAd\\GameClient.png", g_GlobalOption.m_szProgramFolder);
    m_AdBrowser.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(7, 87, 233, 157), this, 20);
    m_AdBrowser.SetBackgroundImage(szPicture);

    // Entry 0 with data 0 stands for everybody. GetTargetUserID, FindTargetEntry and
    // ResetGameFrameControl all count on it staying first.
    m_ChatObject.AddString(L"公共");
    m_ChatObject.SetItemData(0, 0);
    m_ChatObject.SetCurSel(0);

    m_pShopManager = LoadShopManager();
    if (m_pShopManager == nullptr) {
        ShowInformationEx(L"创建商城组件失败", 0, MB_ICONINFORMATION, kHintCaption);
    } else {
        m_pShopManager->SetHostWindow(this);
        m_pShopManager->SetShopInteraction(static_cast<IShopInteraction*>(this));
        // The event sink is a second interface of the same shop object, so it is not released on
        // its own; OnDestroy drops both pointers together.
        m_pShopEventSink =
            static_cast<IShopEventSink*>(m_pShopManager->QueryInterface(IID_IShopEventSink, VER_IShopEventSink));
        ASSERT(m_pShopEventSink != nullptr);
        m_pShopManager->SetClientKind(SHOP_CLIENT_GAME);
        if (CVideoServiceManager* pVideo = CVideoServiceManager::m_pVideoServiceManager)
            pVideo->SetShopManager(m_pShopManager);
        CGlobalModule::GetGlobalModule()->RegisterGlobalModule(GLOBAL_MODULE_SHOP, m_pShopManager);
    }

    m_ChatInput.LimitText(CHAT_INPUT_LIMIT);
    // From here on RectifyControl works. A WM_SIZE that arrives earlier, while some controls have
    // no window yet, is ignored by it.
    m_cbControlsReady = TRUE;
    if (IEditControl* pEdit =
            static_cast<IEditControl*>(m_ChatMessage.QueryInterface(IID_IEditControl, VER_IEditControl)))
        pEdit->SetMenuRightHit(kRightHitMenu);
    m_ChatMessage.SendMessage(EM_SETWORDBREAKPROC, 0, (LPARAM)CSkinRichEdit::EditWordBreakProc);
    m_AwardCount.SetTarget(this, m_rcUserCard.left, m_rcUserCard.top, m_rcUserCard.right, m_rcUserCard.bottom);

    CRect rcClient;
    GetClientRect(&rcClient);
    // Sizes reported before the flag was set were skipped, so the first layout is done here
    // explicitly.
    RectifyControl(rcClient.Width(), rcClient.Height());
    return TRUE;
}

void CGameFrameControl::OnDestroy() {
    if (m_pShopManager != nullptr) {
        // Unregistered before the component is freed, so nobody can fetch the shop from the global
        // module after it is gone.
        CGlobalModule::GetGlobalModule()->UnregisterGlobalModule(GLOBAL_MODULE_SHOP, m_pShopManager);
        // Both pointers are cleared before the component goes, so a call into the panel while it
        // is being freed finds no shop.
        m_pShopEventSink = nullptr;
        m_pShopManager = nullptr;
        FreeShopManager();
    }
    if (m_pExpression != nullptr && m_pExpression->GetSafeHwnd() != nullptr) m_pExpression->DestroyWindow();
    DeleteGameExternal();
    CDialog::OnDestroy();
}

// The two list classes hold the kernel in static members, so one call here serves all their
// instances. A null kernel detaches the panel and leaves the advertisement as it is.
void CGameFrameControl::SetClientKernel(IClientKernel* pIClientKernel) {
    m_pIClientKernel = pIClientKernel;
    CUserListView::m_pIClientKernel = pIClientKernel;
    CTransUserList::m_pIClientKernel = pIClientKernel;
    // Where pages cannot render the placeholder stays.
    if (pIClientKernel == nullptr || m_AdBrowser.GetSafeHwnd() == nullptr) return;
    const wchar_t* pszAddress = g_GlobalOption.GetPageAddress(PAGE_RESOURCE_AD, pIClientKernel);
    // An empty address keeps the background picture set in OnInitDialog.
    if (pszAddress[0] != 0) m_AdBrowser.Navigate(pszAddress);
}

void CGameFrameControl::ResetGameFrameControl() {
    if (m_ChatObject.GetSafeHwnd() != nullptr)
        while (m_ChatObject.GetCount() > 1) m_ChatObject.DeleteString(1);
    if (m_ChatObject.GetSafeHwnd() != nullptr) m_ChatObject.SetCurSel(0);
    if (m_UserListView.GetSafeHwnd() != nullptr) m_UserListView.DeleteAllItems();
    // These users belonged to the list just emptied; a kept pointer would be read by the next
    // paint or menu command.
    m_pDisplayedUser = nullptr;
    m_pMenuUser = nullptr;
    if (GetSafeHwnd() != nullptr) InvalidateRect(&m_rcUserCard, FALSE);
}

bool CGameFrameControl::InsertUserItem(tagUserData* pUserData) {
    if (pUserData == nullptr) return false;
    // In a match room RectifyControl shows the chat controls to a master only, and the own user
    // may have been unknown at the last layout. So for a master the layout runs again with each
    // inserted user.
    if (IsMeMaster() && GetSafeHwnd() != nullptr) {
        CRect rcClient;
        GetClientRect(&rcClient);
        RectifyControl(rcClient.Width(), rcClient.Height());
    }
    return m_UserListView.InsertUserItem(pUserData);
}

bool CGameFrameControl::UpdateUserItem(tagUserData* pUserData, bool bRefresh) {
    if (pUserData == nullptr) return false;
    if (pUserData == m_pDisplayedUser && GetSafeHwnd() != nullptr) InvalidateRect(&m_rcUserCard, FALSE);
    return m_UserListView.UpdateUserItem(pUserData, bRefresh);
}

bool CGameFrameControl::DeleteUserItem(tagUserData* pUserData) {
    if (pUserData == nullptr) return false;
    // The result is -1 when the user is no chat target and never 0, so the public entry cannot be
    // deleted here.
    int nEntry = FindTargetEntry(pUserData->dwUserID);
    if (nEntry > 0) {
        // Asked before the deletion, which shifts the indexes; a chat aimed at the leaving user
        // then falls back to everybody.
        bool bSelected = m_ChatObject.GetCurSel() == nEntry;
        m_ChatObject.DeleteString(nEntry);
        if (bSelected) m_ChatObject.SetCurSel(0);
    }
    if (m_pMenuUser == pUserData) m_pMenuUser = nullptr;
    if (m_pDisplayedUser == pUserData) {
        m_pDisplayedUser = nullptr;
        if (GetSafeHwnd() != nullptr) InvalidateRect(&m_rcUserCard, FALSE);
    }
    return m_UserListView.DeleteUserItem(pUserData);
}

// The second value, the game count, is not used by the panel.
void CGameFrameControl::SetMatchInfo(BYTE cbTurnCount, BYTE, bool bScoreOut) {
    m_cbMatchTurn = cbTurnCount;
    m_cbScoreOut = bScoreOut ? 1 : 0;
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// Passing null takes the avatar view away; the user card is then drawn without a face.
bool CGameFrameControl::SetUserFaceRes(IZQUnknown* pIUnknownEx) {
    m_pIAvatarView = pIUnknownEx != nullptr
                         ? static_cast<IAvatarView*>(pIUnknownEx->QueryInterface(IID_IAvatarView, VER_IAvatarView))
                         : nullptr;
    return m_pIAvatarView != nullptr;
}

bool CGameFrameControl::OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (m_pShopEventSink != nullptr) m_pShopEventSink->OnPresentMessage(wSubCmdID, pData, wDataSize);
    return true;
}

bool CGameFrameControl::OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // This command must carry exactly 8 bytes; with another size it is refused and does not reach
    // the shop either. A valid one repaints the list and the panel first, then goes on to the shop
    // like the other commands.
    if (wSubCmdID == 104) {
        if (wDataSize != 8) return false;
        if (m_UserListView.GetSafeHwnd() != nullptr) m_UserListView.Invalidate(FALSE);
        if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
    }
    if (m_pShopEventSink != nullptr) m_pShopEventSink->OnPropertyMessage(wSubCmdID, pData, wDataSize);
    return true;
}

// Reads the global option and not GetGameGenre, so the answer is there before a kernel is set.
bool CGameFrameControl::IsMatchRoom() const { return g_GlobalOption.m_wGameGenre == GAME_GENRE_MATCH; }

bool CGameFrameControl::IsMeMaster() {
    tagUserData* pMe = GetMeUserInfo();
    return pMe != nullptr && pMe->cbMasterOrder > 0;
}

void CGameFrameControl::RectifyControl(int nWidth, int nHeight) {
    if (!m_cbControlsReady || nWidth == 0 || nHeight == 0) return;
    // The line between the user list and the area below it. For a height of 735 it is (2205 - 435)
    // / 7 + 121 = 252 + 121 = 373; the list is then 191 high and ends at 355, 18 pixels above it.
    int b = (3 * nHeight - 435) / 7 + 121;
    m_UserListView.MoveWindow(7, 164, nWidth - 15, b - 182);
    m_AdBrowser.MoveWindow(7, 87, 226, 70);

    CRect rcButton;
    // The rectangle is in screen coordinates, but only its width is used. The row takes this one
    // width for all four buttons: at 30 pixels they start at 18, 58, 98 and 138.
    m_btExpression.GetWindowRect(&rcButton);
    CSkinButton* Row[] = {&m_btExpression, &m_btColorSet, &m_btCleanScreen, &m_btBugle};
    for (int i = 0; i < 4; i++)
        Row[i]->SetWindowPos(nullptr, 18 + i * (rcButton.Width() + 10), nHeight - 75, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcSend;
    m_btSendChat.GetWindowRect(&rcSend);
    int nSend = rcSend.Width();
    m_btSendChat.SetWindowPos(nullptr, nWidth - nSend - 7, nHeight - 39, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // For a combo box the height includes the dropped list, hence 200 for a control of one line.
    m_ChatObject.MoveWindow(16, nHeight - 40, 48, 200);
    // The input fills what the fixed controls leave. With a panel 241 wide and a send button of
    // 50, it runs from 80 to 151, the phrase button starts at 152 and the send button at 184.
    m_ChatInput.MoveWindow(80, nHeight - 36, nWidth - nSend - 120, 15);
    m_btPhrase.SetWindowPos(nullptr, nWidth - nSend - 39, nHeight - 38, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // Stays 0 in a match room or without a shop, so the chat output moves up into the shop's
    // place.
    int nShopHeight = 0;
    if (!IsMatchRoom() && m_pShopManager != nullptr) {
        nShopHeight = m_pShopManager->GetShopHeight();
        m_pShopManager->MoveShopWindow(5, b, nWidth - 12, nShopHeight);
    }
    // The chat output and its bar beside it share the 227 pixels.
    m_ChatMessage.RectifyPos(7, b + nShopHeight + 7, 227, 211, 0);

    // In a match room only a master may chat. For others the five buttons are disabled, and the
    // target, input, phrase and send controls are hidden.
    bool bChat = !IsMatchRoom() || IsMeMaster();
    CWnd* Buttons[] = {&m_btExpression, &m_btColorSet, &m_btCleanScreen, &m_btBugle, &m_btSendChat};
    for (CWnd* pButton : Buttons) pButton->EnableWindow(bChat);
    CWnd* Shown[] = {&m_ChatObject, &m_ChatInput, &m_btPhrase, &m_btSendChat};
    for (CWnd* pWnd : Shown) pWnd->ShowWindow(bChat ? SW_SHOW : SW_HIDE);
    Invalidate(FALSE);
}

void CGameFrameControl::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    RectifyControl(cx, cy);
}

// OnPaint covers the whole client area from a buffer; erasing first would only make it flicker.
BOOL CGameFrameControl::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CGameFrameControl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(kEditBack);
        // Windows uses the brush after this call returns and does not delete it, so it is a member
        // and not a local object.
        return (HBRUSH)m_EditBrush.GetSafeHandle();
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CGameFrameControl::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Background, card and match line are drawn into a memory bitmap and copied in one step, so no
    // half-drawn state is seen.
    CDC dcBuffer;
    dcBuffer.CreateCompatibleDC(&dc);
    CBitmap Buffer;
    Buffer.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = dcBuffer.SelectObject(&Buffer);
    dcBuffer.FillSolidRect(&rcClient, kEditBack);
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&dcBuffer, 0, 0);
    DrawUserCard(&dcBuffer);
    DrawMatchLine(&dcBuffer);
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcBuffer, 0, 0, SRCCOPY);
    // Buffer is destroyed before dcBuffer, and a bitmap still selected into a device context
    // cannot be deleted, so the old one goes back first.
    dcBuffer.SelectObject(pOld);
}

void CGameFrameControl::DrawUserCard(CDC* pDC) {
    tagUserData* pUser = m_pDisplayedUser;
    if (pUser == nullptr) return;
    if (m_pIAvatarView != nullptr)
        m_pIAvatarView->DrawUserFace(pDC, 17, 7, pUser->cbFaceID, pUser->dwUserID, pUser->cbCustomFaceVer,
                                     pUser->cbUserStatus == USER_OFFLINE, false);
    pDC->SetBkMode(TRANSPARENT);
    CFont Font;
    Font.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&Font);
    pDC->SetTextColor(RGB(255, 255, 255));
    // The nickname stands in when the user has no display name.
    const wchar_t* pszName = pUser->szDisplayName[0] != 0 ? pUser->szDisplayName : pUser->szNickName;
    CRect rcName(135, 4, 231, 23);
    pDC->DrawText(pszName, -1, &rcName, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

    CFont Bold;
    Bold.CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    // The returned font is ignored on purpose of order: pOldFont already holds the context's
    // original font, which is put back before both local fonts are destroyed.
    pDC->SelectObject(&Bold);
    wchar_t szText[64];
    _snwprintf(szText, 63, L"%ld", (long)pUser->dwCharm);
    szText[63] = 0;
    pDC->SetTextColor(0x0199FD);
    CRect rcCharm(135, 26, 231, 39);
    pDC->DrawText(szText, -1, &rcCharm, DT_SINGLELINE | DT_VCENTER);
    // Gold rooms show lHiddenScore, the value the user menu lists as well; other rooms show lGold.
    INT64 lValue = GetGameGenre() == GAME_GENRE_GOLD ? pUser->lHiddenScore : pUser->lGold;
    _snwprintf(szText, 63, L"%I64d", lValue);
    pDC->SetTextColor(0x01CCFF);
    CRect rcGold(135, 43, 231, 56);
    pDC->DrawText(szText, -1, &rcGold, DT_SINGLELINE | DT_VCENTER);
    const wchar_t* pszAwards = m_AwardCount.GetAwardsText(false);
    long lAwards = pszAwards != nullptr ? wcstol(pszAwards, nullptr, 10) : 0;
    // Painting also updates the user record here. A missing text, a text without a number or a 0
    // leaves the stored medal count as it was.
    if (lAwards >= 1) pUser->dwMedal = static_cast<DWORD>(lAwards);
    _snwprintf(szText, 63, L"%ld", (long)pUser->dwMedal);
    pDC->SetTextColor(0xFFCC36);
    CRect rcMedal(135, 61, 231, 74);
    pDC->DrawText(szText, -1, &rcMedal, DT_SINGLELINE | DT_VCENTER);
    pDC->SelectObject(pOldFont);
    DrawLevel(pDC, 10, 62, GetLevel(pUser->dwExperience, nullptr), 6);
}

void CGameFrameControl::DrawMatchLine(CDC* pDC) {
    if (!IsMatchRoom()) return;
    wchar_t szLine[64];
    // Only match type 4 looks at m_cbScoreOut to choose between two titles; the other types share
    // the first one.
    const wchar_t* pszFormat = g_GlobalOption.m_dwMatchType != 4 ? L"淘汰赛 - 第 %d 轮"
                               : m_cbScoreOut == 1              ? L"打立出局 - 第 %d 轮"
                                                                : L"定局积分 - 第 %d 轮";
    _snwprintf(szLine, 63, pszFormat, (int)m_cbMatchTurn);
    szLine[63] = 0;
    CFont Font;
    Font.CreateFontW(-15, 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    CFont* pOld = pDC->SelectObject(&Font);
    pDC->SetBkMode(TRANSPARENT);
    CRect rcLine(10, 365, 230, 395);
    pDC->SetTextColor(0x2A1816);
    // Eight dark copies, each shifted by one pixel, form an outline. The centre is left out
    // because the yellow text is drawn there last.
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++) {
            if (dx == 0 && dy == 0) continue;
            CRect rc(rcLine);
            rc.OffsetRect(dx, dy);
            pDC->DrawText(szLine, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    pDC->SetTextColor(RGB(255, 255, 0));
    pDC->DrawText(szLine, -1, &rcLine, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(pOld);
}

// Null empties the card. The award counter is told the user's ID, since DrawUserCard takes its
// text for the medal count.
void CGameFrameControl::SetDisplayedUser(tagUserData* pUserData) {
    m_pDisplayedUser = pUserData;
    if (pUserData != nullptr) m_AwardCount.SetUserID(pUserData->dwUserID);
    if (GetSafeHwnd() != nullptr) InvalidateRect(&m_rcUserCard, FALSE);
}

int CGameFrameControl::FindTargetEntry(DWORD dwUserID) {
    // ID 0 is refused because it is the data of the public entry. The search starts at 1 for the
    // same reason.
    if (m_ChatObject.GetSafeHwnd() == nullptr || dwUserID == 0) return -1;
    for (int i = 1; i < m_ChatObject.GetCount(); i++)
        if (m_ChatObject.GetItemData(i) == dwUserID) return i;
    return -1;
}

void CGameFrameControl::InsertTargetEntry(tagUserData* pUserData) {
    if (m_ChatObject.GetSafeHwnd() == nullptr) return;
    tagUserData* pMe = GetMeUserInfo();
    // Neither the own user nor one already listed is added, so each ID appears at most once.
    if (pMe == pUserData || FindTargetEntry(pUserData->dwUserID) >= 0) return;
    wchar_t szName[32];
    wcsncpy(szName, pUserData->szNickName, 31);
    // wcsncpy leaves out the terminator when the name has 31 or more characters.
    szName[31] = 0;
    int nEntry = m_ChatObject.AddString(szName);
    // The ID is stored beside the name, and sending and searching go by the ID alone. A negative
    // index means the entry could not be added.
    if (nEntry >= 0) m_ChatObject.SetItemData(nEntry, pUserData->dwUserID);
}

DWORD CGameFrameControl::GetTargetUserID() {
    int nSel = m_ChatObject.GetCurSel();
    // Covers both the public entry and the -1 of a box without a selection; 0 addresses everybody.
    if (nSel <= 0) return 0;
    return static_cast<DWORD>(m_ChatObject.GetItemData(nSel));
}

void CGameFrameControl::ShowChatNotice(const wchar_t* pszText) {
    CHARFORMAT2W Format = {};
    Format.cbSize = sizeof(Format);
    Format.dwMask = CFM_COLOR;
    Format.crTextColor = RGB(255, 0, 0);
    CString strLine(pszText);
    strLine += L"\r\n";
    m_ChatMessage.InsertString(strLine, Format);
}

bool CGameFrameControl::SendChatMessage() {
    wchar_t szText[513] = L"";
    m_ChatInput.GetWindowTextW(szText, 512);
    szText[512] = 0;
    if (szText[0] == 0) {
        m_ChatInput.SetFocus();
        return false;
    }
    DWORD dwTarget = GetTargetUserID();
    DWORD dwNow = GetChatSeconds();
    // Whole seconds are compared: after a message at 100, one at 102 is refused (2 <= 2) and one
    // at 103 passes. The subtraction is unsigned, so a clock set back gives a huge difference and
    // the message passes. Masters are exempt.
    if (!IsMeMaster() && dwNow - m_dwLastChatTime <= 2) {
        ShowChatNotice(kTooFast);
        m_ChatInput.SetFocus();
        // A refused text stays in the input, and the time of the last message is not moved, so
        // repeated tries do not lengthen the wait.
        return false;
    }
    m_dwLastChatTime = dwNow;
    m_ChatInput.SetWindowTextW(L"");
    bool bSent = m_pIClientKernel != nullptr &&
                 m_pIClientKernel->SendChatMessage(dwTarget, szText, g_GlobalOption.m_crChatColor);
    m_ChatInput.SetFocus();
    return bSent;
}

BOOL CGameFrameControl::PreTranslateMessage(MSG* pMsg) {
    // The tip control sees mouse messages only when they are relayed to it before dispatch.
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
    // Enter is taken here, before the dialog's own key handling would turn it into its default
    // button. TRUE stops further dispatch.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendChatMessage();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CGameFrameControl::OnBnClickedSend() { SendChatMessage(); }

void CGameFrameControl::OnBnClickedClean() { m_ChatMessage.CleanScreen(); }

void CGameFrameControl::OnBnClickedBugle() {
    if (GetMeUserInfo() != nullptr && m_pShopManager != nullptr) m_pShopManager->ShowBugle();
}

void CGameFrameControl::OnBnClickedExpression() {
    if (m_pExpression == nullptr) m_pExpression = new CExpression();
    // The object is made once and kept until the destructor; only its window is created again when
    // it is not there.
    if (m_pExpression->GetSafeHwnd() == nullptr && !m_pExpression->CreateExpression(this)) return;
    CRect rcButton;
    m_btExpression.GetWindowRect(&rcButton);
    CSize Size;
    m_pExpression->GetFixSize(Size);
    // The window's lower right corner meets the button's upper right one: a button with right 200
    // and top 500 and a window of 150 x 100 give the position (50, 400).
    m_pExpression->MoveWindow(rcButton.right - Size.cx, rcButton.top - Size.cy, Size.cx, Size.cy);
    m_pExpression->ShowWindow(SW_SHOW);
    m_pExpression->SetFocus();
}

LRESULT CGameFrameControl::OnHitExpression(WPARAM wParam, LPARAM) {
    CExpressionItem* pItem = CExpression::GetExpressItem(static_cast<WORD>(wParam));
    if (pItem == nullptr) return 0;
    CString strText;
    m_ChatInput.GetWindowTextW(strText);
    // The expression's code is appended to what is already typed, and both go out as one message.
    // An unknown index was dropped above.
    strText += pItem->m_szChatString;
    m_ChatInput.SetWindowTextW(strText);
    SendChatMessage();
    return 0;
}

void CGameFrameControl::OnBnClickedColor() {
    if (GetMeUserInfo() == nullptr) return;
    CMenu Menu;
    Menu.CreatePopupMenu();
    Menu.AppendMenuW(MF_STRING | MF_GRAYED, IDM_COLOR_TITLE, L"选择颜色");
    Menu.AppendMenuW(MF_SEPARATOR, 0, (LPCWSTR)nullptr);
    CClientDC dcScreen(this);
    // The menu stores only the bitmap handles, so the swatches live outside the loop and last
    // until the menu has closed.
    CBitmap Swatches[CHAT_COLOR_COUNT];
    for (int i = 0; i < CHAT_COLOR_COUNT; i++) {
        Swatches[i].CreateCompatibleBitmap(&dcScreen, 70, 16);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap* pOld = dc.SelectObject(&Swatches[i]);
        // Three nested fills leave a white and then a black frame, one pixel each, around a colour
        // field of 66 x 12.
        dc.FillSolidRect(0, 0, 70, 16, RGB(255, 255, 255));
        dc.FillSolidRect(1, 1, 68, 14, RGB(0, 0, 0));
        dc.FillSolidRect(2, 2, 66, 12, kChatColors[i]);
        dc.SelectObject(pOld);
        UINT uFlags = MF_BITMAP | (kChatColors[i] == g_GlobalOption.m_crChatColor ? MF_CHECKED : 0);
        ::AppendMenuW(Menu.GetSafeHmenu(), uFlags, IDM_COLOR_FIRST + i, (LPCWSTR)Swatches[i].GetSafeHandle());
    }
    CRect rcButton;
    m_btColorSet.GetWindowRect(&rcButton);
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, rcButton.left, rcButton.top, this);
}

// Reads one phrase from a folder named after the running program. For Game.exe and index 3 it is
// key Phrase3 in Game\ChatPhrase.ini below the program folder. That folder's string must end in a
// backslash, as the two are joined without one. False means the phrase is missing or empty.
bool CGameFrameControl::ReadPhrase(int nIndex, wchar_t* pszPhrase, int nCount) {
    wchar_t szModule[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    wchar_t szName[MAX_PATH];
    _wsplitpath(szModule, nullptr, nullptr, szName, nullptr);
    wchar_t szFile[MAX_PATH * 2];
    _snwprintf(szFile, MAX_PATH * 2 - 1, L"%s%s\\ChatPhrase.ini", g_GlobalOption.m_szProgramFolder, szName);
    szFile[MAX_PATH * 2 - 1] = 0;
    wchar_t szKey[16];
    _snwprintf(szKey, 15, L"Phrase%d", nIndex);
    szKey[15] = 0;
    GetPrivateProfileStringW(L"ChatPhrase", szKey, L"", pszPhrase, nCount, szFile);
    return pszPhrase[0] != 0;
}

void CGameFrameControl::OnBnClickedPhrase() {
    CMenu Menu;
    Menu.CreatePopupMenu();
    for (int i = 1; i <= MAX_CHAT_PHRASE; i++) {
        wchar_t szPhrase[CHAT_INPUT_LIMIT + 1] = L"";
        // The first gap ends the menu: with Phrase1, Phrase2 and Phrase4 in the file only two
        // entries appear.
        if (!ReadPhrase(i, szPhrase, CHAT_INPUT_LIMIT + 1)) break;
        Menu.AppendMenuW(MF_STRING, IDM_PHRASE_FIRST + i, szPhrase);
    }
    CRect rcButton;
    m_btPhrase.GetWindowRect(&rcButton);
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, rcButton.left + 35, rcButton.top, this);
}

LRESULT CGameFrameControl::OnShowUserMenu(WPARAM wParam, LPARAM) {
    // The message carries an ID and not a pointer, so a user who has left in the meantime gives
    // null, and no menu is shown.
    ShowUserInfoMenu(SearchUserItem(static_cast<DWORD>(wParam)));
    return 0;
}

void CGameFrameControl::OnNMClickUserList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    int nItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    // A click beside the rows reports item -1. The item data of a row is the user record itself.
    if (nItem < 0) return;
    SetDisplayedUser(reinterpret_cast<tagUserData*>(m_UserListView.GetItemData(nItem)));
}

void CGameFrameControl::OnNMRclickUserList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    int nItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    if (nItem < 0 || IsMatchRoom()) return;
    ShowUserInfoMenu(reinterpret_cast<tagUserData*>(m_UserListView.GetItemData(nItem)));
}

void CGameFrameControl::ShowUserInfoMenu(tagUserData* pUser) {
    if (pUser == nullptr) return;
    SetDisplayedUser(pUser);
    // The chosen command arrives as a WM_COMMAND message, so the user is kept in a member for
    // OnUserMenuCommand. DeleteUserItem clears it if the user leaves first.
    m_pMenuUser = pUser;
    tagUserData* pMe = GetMeUserInfo();
    bool bLookon = m_pIClientKernel != nullptr && m_pIClientKernel->IsLookonMode();
    DWORD dwTarget = GetTargetUserID();
    const wchar_t* pszName = pUser->szNickName;

    CMenu Menu;
    Menu.CreatePopupMenu();
    // The name card, with the rank titles of the game's own folder.
    wchar_t szModule[MAX_PATH] = L"", szExeName[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    _wsplitpath(szModule, nullptr, nullptr, szExeName, nullptr);
    // Declared at this level because the menu draws from the image's bitmap for as long as it is
    // open.
    CImage NameCard;
    ConstructNameCard(pUser, &NameCard, g_GlobalOption.m_wKindID, GetGameGenre(), m_pIAvatarView, szExeName);
    if (!NameCard.IsNull())
        ::AppendMenuW(Menu.GetSafeHmenu(), MF_BITMAP | MF_GRAYED, IDM_USER_CARD, (LPCWSTR)(HBITMAP)NameCard);
    else
        Menu.AppendMenuW(MF_STRING | MF_GRAYED, IDM_USER_CARD, pszName);
    Menu.AppendMenuW(MF_SEPARATOR, 0, (LPCWSTR)nullptr);
    Menu.AppendMenuW(MF_STRING, IDM_COPY_NAME, L"拷贝用户名");
    wchar_t szText[1024];
    bool bMeTarget = pMe != nullptr && dwTarget == pMe->dwUserID;
    // Offered for other users who are not the current target, so this entry and the cancel entry
    // below never appear together.
    if (pUser->dwUserID != dwTarget && pUser != pMe && !bMeTarget) {
        _snwprintf(szText, 1023, L"与 [ %s ] 聊天", pszName);
        szText[1023] = 0;
        Menu.AppendMenuW(MF_STRING, IDM_SET_CHAT, szText);
    }
    if (dwTarget != 0 && pUser->dwUserID == dwTarget) {
        _snwprintf(szText, 1023, L"取消与 [ %s ] 的聊天", pszName);
        szText[1023] = 0;
        Menu.AppendMenuW(MF_STRING, IDM_CANCEL_CHAT, szText);
    }
    // Only for a user who watches at the own user's chair, and only while the own user is not
    // watching too.
    if (pMe != nullptr && !bLookon && pUser != pMe && pUser->wChairID == pMe->wChairID &&
        pUser->cbUserStatus == USER_LOOKON) {
        Menu.AppendMenuW(MF_SEPARATOR, 0, (LPCWSTR)nullptr);
        _snwprintf(szText, 1023, L"允许 [ %s ] 观看您游戏", pszName);
        szText[1023] = 0;
        Menu.AppendMenuW(MF_STRING, IDM_ALLOW_LOOKON, szText);
        _snwprintf(szText, 1023, L"禁止 [ %s ] 观看您游戏", pszName);
        szText[1023] = 0;
        Menu.AppendMenuW(MF_STRING, IDM_FORBID_LOOKON, szText);
    }
    // The own user needs a higher master order, or a higher member order while not watching. Two
    // users of master order 0 with member orders 2 and 1 fit the second case. In either case the
    // target must have no master rights and a status up to USER_LOOKON. Otherwise the entry is
    // shown greyed.
    bool bKick = pMe != nullptr && pUser != pMe &&
                 (pUser->cbMasterOrder < pMe->cbMasterOrder ||
                  (pUser->cbMemberOrder < pMe->cbMemberOrder && !bLookon)) &&
                 pUser->dwMasterRight == 0 && pUser->cbUserStatus <= USER_LOOKON;
    _snwprintf(szText, 1023, L"踢[ %s ]出游戏房间", pszName);
    szText[1023] = 0;
    Menu.AppendMenuW(MF_STRING | (bKick ? 0 : MF_GRAYED), IDM_KICK_USER, szText);

    Menu.AppendMenuW(MF_SEPARATOR, 0, (LPCWSTR)nullptr);
    // Fled games count as games of their own: 50 won, 30 lost, 15 drawn and 5 fled make 100, which
    // gives 50.00% and 5.00%.
    DWORD dwGames = pUser->dwWinCount + pUser->dwLostCount + pUser->dwDrawCount + pUser->dwFleeCount;
    _snwprintf(szText, 1023, L"总局数：%ld  胜率：%4.2f%%  逃跑率：%4.2f%%", (long)dwGames,
               Percent(pUser->dwWinCount, dwGames), Percent(pUser->dwFleeCount, dwGames));
    szText[1023] = 0;
    // OnUserMenuCommand has no case for IDM_USER_CARD, so the two lines of figures are only there
    // to be read.
    Menu.AppendMenuW(MF_STRING, IDM_USER_CARD, szText);
    _snwprintf(szText, 1023, L"%s：%I64d", GetGameGenre() == GAME_GENRE_GOLD ? L"金币" : L"积分",
               pUser->lHiddenScore);
    szText[1023] = 0;
    Menu.AppendMenuW(MF_STRING, IDM_USER_CARD, szText);

    CPoint Point;
    GetCursorPos(&Point);
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, Point.x, Point.y, this);
}

void CGameFrameControl::OnUserMenuCommand(UINT nID) {
    tagUserData* pUser = m_pMenuUser;
    // Null when the user left while the menu was open; the command is then dropped.
    if (pUser == nullptr) return;
    switch (nID) {
    case IDM_COPY_NAME: {
        char szName[32] = "";
        char szFull[128] = "";
        WideCharToMultiByte(CP_ACP, 0, pUser->szNickName, -1, szFull, sizeof(szFull), nullptr, nullptr);
        // At most 31 bytes, never half a double-byte character.
        size_t nLength = 0;
        while (szFull[nLength] != 0) {
            size_t nChar = IsDBCSLeadByte((BYTE)szFull[nLength]) && szFull[nLength + 1] != 0 ? 2 : 1;
            // With 16 characters of two bytes each, the count stands at 30 after 15 of them, and
            // 30 + 2 > 31 ends the loop at a whole character.
            if (nLength + nChar > 31) break;
            nLength += nChar;
        }
        memcpy(szName, szFull, nLength);
        szName[nLength] = 0;
        if (::OpenClipboard(GetSafeHwnd())) {
            EmptyClipboard();
            HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, strlen(szName) + 1);
            if (hData != nullptr) {
                memcpy(GlobalLock(hData), szName, strlen(szName) + 1);
                GlobalUnlock(hData);
                // After a successful call the system owns the memory; it is freed here only when
                // the clipboard did not take it.
                if (SetClipboardData(CF_TEXT, hData) == nullptr) GlobalFree(hData);
            }
            CloseClipboard();
        }
        m_ChatInput.SetFocus();
        // The copied name is pasted straight into the chat input as well.
        m_ChatInput.Paste();
        break;
    }
    case IDM_SET_CHAT: {
        InsertTargetEntry(pUser);
        // Searched again because InsertTargetEntry reports nothing: it may have added the user,
        // found an entry or refused.
        int nEntry = FindTargetEntry(pUser->dwUserID);
        if (nEntry > 0) m_ChatObject.SetCurSel(nEntry);
        break;
    }
    case IDM_CANCEL_CHAT:
        // The selection goes back to everybody only if this user is still the target.
        if (m_ChatObject.GetCurSel() == FindTargetEntry(pUser->dwUserID)) m_ChatObject.SetCurSel(0);
        break;
    case IDM_ALLOW_LOOKON:
    case IDM_FORBID_LOOKON:
        if (m_pIClientKernel != nullptr) m_pIClientKernel->AllowUserLookon(pUser->dwUserID, nID == IDM_ALLOW_LOOKON);
        break;
    case IDM_KICK_USER: {
        // Checked when the command arrives, since a game may have begun while the menu was open.
        if (pUser->cbUserStatus == USER_PLAYING) {
            ShowInformationEx(L"玩家已经开始游戏，不能踢人！", 0, MB_ICONINFORMATION, kHintCaption);
            break;
        }
        DWORD dwUserID = pUser->dwUserID;
        if (m_pIClientKernel != nullptr)
            m_pIClientKernel->SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_KICK_USER, &dwUserID, sizeof(dwUserID));
        break;
    }
    default:
        break;
    }
}

BOOL CGameFrameControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    if (nID >= IDM_COPY_NAME && nID <= IDM_KICK_USER) {
        OnUserMenuCommand(nID);
        return TRUE;
    }
    // The three id ranges are sorted out here; anything else goes to the base class.
    if (nID >= IDM_COLOR_FIRST && nID <= IDM_COLOR_LAST) {
        g_GlobalOption.m_crChatColor = kChatColors[nID - IDM_COLOR_FIRST];
        m_ChatInput.SetFocus();
        return TRUE;
    }
    // Phrase ids start one above IDM_PHRASE_FIRST, so the difference is the key number directly:
    // IDM_PHRASE_FIRST + 3 is Phrase3.
    if (nID > IDM_PHRASE_FIRST && nID < IDM_PHRASE_FIRST + 1 + MAX_CHAT_PHRASE) {
        wchar_t szPhrase[CHAT_INPUT_LIMIT + 1] = L"";
        // The phrase is read from the file again, not from the menu. Unlike an expression it
        // replaces the typed text before it is sent.
        if (ReadPhrase(nID - IDM_PHRASE_FIRST, szPhrase, CHAT_INPUT_LIMIT + 1)) {
            CString strPhrase(szPhrase);
            strPhrase.Trim();
            m_ChatInput.SetWindowTextW(strPhrase);
            SendChatMessage();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
