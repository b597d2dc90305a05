/*
 * Runs the chat panel as one window whose children report back to it through commands,
 * notifications and private messages. Creation looks up the shared modules, builds the children,
 * skins them and then lays them out, because the layout measures the skinned sizes. Typed text,
 * canned phrases and picked expressions all end in SendChatText, which applies the throttle and
 * hands the text to the client kernel. The target combo keeps the public entry at index 0 with
 * user id 0, and the code that searches or empties it relies on that. Choices from the user menu
 * act on the last clicked user, which is forgotten when that user leaves the list.
 */
#include "ChatControl.h"

#include <math.h>

#include "GlobalOption.h"
#include "IClientKernel.h"
#include "RoomCommand.h"
#include "TableCoreExport.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/Expression.h"
#include "components/courier/GameRankManager.h"
#include "components/courier/HintMsgBox.h"
#include "components/courier/IMessageProxy.h"
#include "controls/PaintHooker.h"
#include "controls/SkinMenu.h"
#include "controls/SkinResourceManager.h"
#include "shop/ShopManager.h"

// COLORREF values hold blue in the high byte and red in the low one, so 0x0000FF is red, 0x00FFFF
// yellow and 0xFF0000 blue. The position in the table is the index SetChatColor takes and the
// offset of the menu command from IDM_CHAT_COLOR_FIRST, so reordering changes what existing
// indexes mean.
const COLORREF CChatControl::m_crColorTable[CHAT_COLOR_COUNT] = {0x0000FF, 0x00FFFF, 0x00FF00, 0x800080,
                                                                 0x000080, 0xFF0000, 0x000000};

static time_t SystemClock() { return time(nullptr); }
// Works in screen coordinates on both sides, so no conversion is needed. A failed query, for
// example on a window that no longer exists, counts as outside. The test is on the rectangle
// alone: a window lying over the panel does not make the cursor count as outside.
static bool CursorOverWindow(HWND hWnd) {
    POINT pt;
    RECT rc;
    if (!::GetCursorPos(&pt) || !::GetWindowRect(hWnd, &rc)) return false;
    return ::PtInRect(&rc, pt) != FALSE;
}

CChatControl::PFN_CHAT_CLOCK CChatControl::m_pfnClock = SystemClock;
CChatControl::PFN_CURSOR_INSIDE CChatControl::m_pfnCursorInside = CursorOverWindow;

// Null puts the system clock back, so m_pfnClock can be called without a check. The pointer is
// static: a change applies to every panel in the process.
void CChatControl::SetClock(PFN_CHAT_CLOCK pfnClock) { m_pfnClock = pfnClock != nullptr ? pfnClock : SystemClock; }
void CChatControl::SetCursorTest(PFN_CURSOR_INSIDE pfnInside) {
    m_pfnCursorInside = pfnInside != nullptr ? pfnInside : CursorOverWindow;
}

// Commands, notifications and the Enter key do not appear here, because they arrive through the
// virtual overrides OnCommand, OnNotify and PreTranslateMessage.
BEGIN_MESSAGE_MAP(CChatControl, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HIT_EXPRESSION, OnHitExpression)
    ON_MESSAGE(WM_CHAT_PHRASE, OnChatPhrase)
END_MESSAGE_MAP()

CChatControl::CChatControl()
    : m_nXPos(0), m_nYPos(0), m_nWidth(0), m_nHeight(0), m_nTabLeft(0), m_nTabTop(0), m_tLastSend(0),
      m_pClickedUser(nullptr), m_cbAlpha(0), m_bCursorInside(false), m_bAlphaFade(true), m_bBkRefresh(false),
      m_pIClientKernel(nullptr), m_pIMessageProxy(nullptr), m_pIShopManager(nullptr), m_pIAvatarView(nullptr),
      m_pExpression(nullptr) {
    // The default skin names its pictures as resources of this module. CreateControl keeps these
    // defaults when it is given no record, and replaces the whole record otherwise, so a caller's
    // record has to be complete.
    const HINSTANCE hInst = GetTableCoreInstance();
    m_Attr.hResInstance = hInst;
    m_Attr.pszExpression = L"BT_EXPRESS";
    m_Attr.pszColor = L"BT_COLOR";
    m_Attr.pszClear = L"BT_CLEAR";
    m_Attr.pszBugle = L"BT_BUGLE";
    m_Attr.pszEditButton = L"EDIT_BUTTON";
    m_Attr.pszSend = L"BT_SEND_CHAT";
    m_Attr.crUserListFrame = 0;
    m_Attr.TabAttr = tagChatTabAttr{hInst, 0, L"TAB_BTN", L"TAB_TL", L"TAB_TM", L"TAB_TR", L"TAB_BG"};
    m_Attr.HeaderAttr = tagHeaderCtrlAttr{hInst, 0xFFFFFF, 0, L"HEADER_BACK", L"HEADER_LINE"};
    m_Attr.ComboAttr = tagComboBoxAttr{hInst, 0, L"COMBO_BKGRND", L"COMBO_BTN"};
    m_Attr.VScrollAttr = tagScrollBarAttr{hInst, TRUE, L"SB_THUMB", L"SB_CHANEL_V", L"SB_ARROW_UP", L"SB_ARROW_DOWN"};
    m_Attr.HScrollAttr =
        tagScrollBarAttr{hInst, FALSE, L"SB_THUMB_H", L"SB_CHANEL_H", L"SB_ARROW_LEFT", L"SB_ARROW_RIGHT"};
    m_Attr.EditAttr = tagEditAttr{hInst, L"EDIT_BACK", 0xFFFFFF, 2, 2};
    // -1 in a coordinate means "place it automatically". RectifyControl tests x and y separately,
    // so a caller can fix one and leave the other computed.
    for (POINT& pt : m_ptItems) pt = POINT{-1, -1};

    LOGFONTW lf = {};
    // A negative height asks for a character height of 12 units rather than a cell height. The
    // same font serves normal and selected tabs, and it is a member because the tab control is
    // given its address.
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
    m_TabFont.CreateFontIndirectW(&lf);
    m_TabCtrl.SetFontNormal(&m_TabFont);
    m_TabCtrl.SetFontSelect(&m_TabFont);
}

CChatControl::~CChatControl() {
    // The kernel sink must not find a control that is gone.
    CGlobalModule::GetGlobalModule()->UnregisterGlobalModule(GLOBAL_MODULE_CHAT, static_cast<IChatControl*>(this));
    if (m_pExpression != nullptr) {
        // The expression window is created on first use and belongs to this object, so the handle
        // goes first and then the C++ object.
        if (m_pExpression->GetSafeHwnd() != nullptr) m_pExpression->DestroyWindow();
        delete m_pExpression;
    }
}

// The object must come from new, since it deletes itself here; no member may be touched after the
// call. The window is destroyed before the delete, while the object is still a complete
// CChatControl and its overrides can still handle the closing messages.
bool CChatControl::Release() {
    if (!IsValid()) return true;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    delete this;
    return true;
}

bool CChatControl::IsValid() { return ZQIsValidAddress(this, sizeof(CChatControl), true); }

void* CChatControl::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IChatControl, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IChatControl, Guid, dwQueryVer);
    return nullptr;
}

// Returns false when the panel, the tab control or the chat text cannot be created. The modules
// are looked up first, and a missing one is tolerated: the methods that need a module test its
// pointer before using it.
bool CChatControl::CreateControl(CWnd* pParentWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                                 const tagChatControlAttr* pAttr) {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    CGlobalModule* pModule = CGlobalModule::GetGlobalModule();
    m_pIClientKernel =
        static_cast<IClientKernel*>(pModule->QueryGlobalModule(GLOBAL_MODULE_KERNEL, IID_IClientKernel, VER_IClientKernel));
    m_pIAvatarView = static_cast<IAvatarView*>(
        pModule->QueryGlobalModule(GLOBAL_MODULE_AVATAR_VIEW, IID_IAvatarView, ZQ_INTERFACE_VERSION(1, 1)));
    m_pIMessageProxy = static_cast<IMessageProxy*>(
        pModule->QueryGlobalModule(GLOBAL_MODULE_MESSAGE_PROXY, IID_IMessageProxy, VER_IMessageProxy));
    m_pIShopManager = static_cast<IShopManager*>(
        pModule->QueryGlobalModule(GLOBAL_MODULE_SHOP, IID_IShopManager, ZQ_INTERFACE_VERSION(1, 1)));
    if (pAttr != nullptr) m_Attr = *pAttr;

    // The scroll bars and the list header receive their skin before their windows exist;
    // ApplySkin, which covers the other children, runs after creation.
    m_ChatMessage.SetSkinAttribute(m_Attr.VScrollAttr);
    tagUserListAttr ListAttr = {m_Attr.crUserListFrame, m_Attr.HeaderAttr, m_Attr.VScrollAttr, m_Attr.HScrollAttr};
    m_UserList.SetSkinAttribute(ListAttr);

    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const CRect rcEmpty(0, 0, 0, 0);
    // The panel starts as an empty rectangle. RectifyControl gives it its position and size once
    // the children can be measured.
    if (!CWnd::CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"", dwStyle, rcEmpty,
                        pParentWnd, IDC_CHAT_PANEL))
        return false;
    m_TabCtrl.SetShowButtonClose(false);
    m_TabCtrl.SetShowButtonMenu(false);
    m_TabCtrl.SetShowButtonsScroll(false);
    m_TabCtrl.SetDoubleBuffering(false);
    if (!m_TabCtrl.Create(this, dwStyle, rcEmpty, IDC_CHAT_TAB)) return false;
    // The text and the user list are children of the tab control, not of the panel, because they
    // are its two pages. They are created without WS_VISIBLE and handed to the tab control below.
    if (!m_ChatMessage.Create(WS_CHILD | ES_READONLY | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, rcEmpty,
                              &m_TabCtrl, IDC_CHAT_TEXT))
        return false;
    m_ChatMessage.SetFont(CFont::FromHandle(CSkinResourceManager::GetDefaultFont()));

    if (!m_UserList.Create(WS_CHILD | LVS_REPORT, rcEmpty, &m_TabCtrl, IDC_CHAT_USER_LIST)) return true;
    m_UserList.InitUserListView();
    // A static member of the list class, so all user lists in the process share this kernel
    // pointer.
    CTransUserList::m_pIClientKernel = m_pIClientKernel;

    m_TabCtrl.Add(m_ChatMessage.GetSafeHwnd(), L"聊天");
    m_TabCtrl.Add(m_UserList.GetSafeHwnd(), L"玩家列表");
    m_TabCtrl.InstallStyle(&m_TabSkin);

    m_btExpression.Create(L"", WS_CHILD | WS_VISIBLE, rcEmpty, this, IDC_CHAT_EXPRESSION);
    m_btColor.Create(L"", WS_CHILD | WS_VISIBLE, rcEmpty, this, IDC_CHAT_COLOR);
    m_btClear.Create(L"", WS_CHILD | WS_VISIBLE, rcEmpty, this, IDC_CHAT_CLEAR);
    m_btBugle.Create(L"", WS_CHILD | WS_VISIBLE, rcEmpty, this, IDC_CHAT_BUGLE);
    // For a drop-down combo the height of 200 includes the opened list. The closed height, which
    // RectifyControl reads back from the window, is smaller.
    m_ChatObject.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 60, 200), this,
                        IDC_CHAT_TARGET);
    // WM_CHAT_PHRASE is the message the button inside the input is given; it comes back to
    // OnChatPhrase, which opens the phrase menu.
    m_ChatInput.SetButtonInfo(m_Attr.hResInstance, m_Attr.pszEditButton, WM_CHAT_PHRASE);
    m_ChatInput.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, rcEmpty, this,
                         IDC_CHAT_INPUT);
    m_btSend.Create(L"", WS_CHILD | WS_VISIBLE, rcEmpty, this, IDC_CHAT_SEND);
    // Matches the initial m_cbAlpha of 0: the panel begins faded out and appears when the cursor
    // enters it.
    m_ChatMessage.SetAlpha(0);
    ApplySkin();

    m_nXPos = nXPos;
    m_nYPos = nYPos;
    // The public entry has to be added before any user. Item data 0 is the "no target" value of
    // SendChatText, and the loops over users start at index 1 to skip this entry.
    m_ChatObject.SetItemData(m_ChatObject.AddString(L"公共"), 0);
    m_ChatObject.SetCurSel(0);
    RectifyControl();

    // From here the message proxy writes its output into the chat text, including the throttle
    // notice that SendChatText issues.
    if (m_pIMessageProxy != nullptr) {
        auto* pEdit = static_cast<IEditControl*>(m_ChatMessage.QueryInterface(IID_IEditControl, VER_IEditControl));
        m_pIMessageProxy->SetEditControl(pEdit);
    }
    // Registered after the children exist and are laid out, so whoever finds the panel through the
    // global module gets a finished one.
    pModule->RegisterGlobalModule(GLOBAL_MODULE_CHAT, static_cast<IChatControl*>(this));
    if (m_bAlphaFade) SetTimer(IDT_CHAT_HOVER, 1000, nullptr);
    CPaintHooker::Hook(m_hWnd);
    return true;
}

// Every picture of the skin record onto its child.
void CChatControl::ApplySkin() {
    tagChatTabAttr TabAttr = m_Attr.TabAttr;
    m_TabSkin.SetSkinAttribute(TabAttr, &m_TabCtrl);
    m_TabCtrl.Update();
    m_ChatObject.SetSkinAttribute(m_Attr.ComboAttr);
    m_ChatInput.SetSkinAttribute(m_Attr.EditAttr);
    m_ChatInput.SetButtonInfo(m_Attr.hResInstance, m_Attr.pszEditButton, WM_CHAT_PHRASE);
    m_btExpression.SetButtonImage(m_Attr.hResInstance, m_Attr.pszExpression, false);
    m_btColor.SetButtonImage(m_Attr.hResInstance, m_Attr.pszColor, false);
    m_btClear.SetButtonImage(m_Attr.hResInstance, m_Attr.pszClear, false);
    m_btBugle.SetButtonImage(m_Attr.hResInstance, m_Attr.pszBugle, false);
    m_btSend.SetButtonImage(m_Attr.hResInstance, m_Attr.pszSend, false);
}

// Stacks three rows from the top: the tab control, the four image buttons, then combo, input and
// send button. Widths and heights are read from the windows, so it can be called again after any
// change of skin or position. It does nothing before the panel and the tab control exist.
void CChatControl::RectifyControl() {
    if (GetSafeHwnd() == nullptr || m_TabCtrl.GetSafeHwnd() == nullptr) return;
    CRect rcTab, rcButton, rcCombo, rcInput, rcSend;
    m_TabCtrl.GetWindowRect(&rcTab);
    // Once the tab skin is loaded its picture dictates the size. Without that, a height shortened
    // by an earlier call would be taken as the starting height of the next one.
    if (m_TabSkin.IsLoaded()) rcTab = CRect(0, 0, m_TabSkin.GetWidth(), m_TabSkin.GetHeight());
    const int w = rcTab.Width();
    int h = rcTab.Height();
    m_btColor.GetWindowRect(&rcButton);
    m_ChatObject.GetWindowRect(&rcCombo);
    m_ChatInput.GetWindowRect(&rcInput);
    m_btSend.GetWindowRect(&rcSend);
    const int bw = rcButton.Width(), bh = rcButton.Height(), ch = rcCombo.Height();

    // The panel is never narrower than its tabs, and spare width is split evenly. With tabs 200
    // wide, a requested width of 240 gives W = 240 and a left margin of 20; a requested 180 gives
    // W = 200 and no margin.
    const int W = m_nWidth >= w ? m_nWidth : w;
    m_nTabLeft = m_nWidth > w ? (m_nWidth - w) / 2 : 0;
    m_nTabTop = 0;
    // The tabs give up height so that the two lower rows still fit. With a height of 300, buttons
    // and combo 20 high each and tabs of 300, h becomes 300 - 20 - 20 - 2 = 258; the buttons then
    // start at 258 and the combo at 280, ending at 300.
    if (h + bh + ch + 2 > m_nHeight) h = m_nHeight - bh - ch - 2;
    m_TabCtrl.SetWindowPos(nullptr, m_nTabLeft, m_nTabTop, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    m_TabCtrl.Update();
    const int t = m_nTabTop + h;
    const int nInputTop = t + bh + 2;
    const int half = W / 2;
    // The four buttons sit around the middle with gaps of 2. For W = 240 and buttons 24 wide, half
    // is 120 and the left edges are colour 63, expression 89, clear 115 and bugle 141.
    POINT pt[7] = {
        {half - bw - 7, t},                             // expression
        {half - 2 * bw - 9, t},                         // colour
        {half - 5, t},                                  // clear
        {half + bw - 3, t},                             // bugle
        {0, nInputTop},                                 // target combo
        {half - rcInput.Width() / 2 + 4, nInputTop},    // input
        {m_nTabLeft + w - rcSend.Width(), nInputTop},   // send
    };
    // Same order as the positions above and as the entries of m_ptItems; the loop ties the three
    // arrays together by index alone.
    CWnd* pItems[7] = {&m_btExpression, &m_btColor, &m_btClear, &m_btBugle, &m_ChatObject, &m_ChatInput, &m_btSend};
    HDWP hDwp = ::BeginDeferWindowPos(7);
    for (int i = 0; i < 7; i++) {
        // Fixed coordinates are relative to the panel's client area, like the computed ones, and
        // they do not follow when the panel is resized.
        if (m_ptItems[i].x != -1) pt[i].x = m_ptItems[i].x;
        if (m_ptItems[i].y != -1) pt[i].y = m_ptItems[i].y;
        // DeferWindowPos returns a new handle, or null on failure. After a null the remaining
        // items are skipped and EndDeferWindowPos must not be called, but the panel itself is
        // still placed below.
        if (hDwp != nullptr && pItems[i]->GetSafeHwnd() != nullptr)
            hDwp = ::DeferWindowPos(hDwp, pItems[i]->GetSafeHwnd(), nullptr, pt[i].x, pt[i].y, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
    SetWindowPos(nullptr, m_nXPos, m_nYPos, W, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Positions are relative to the parent window. The new values are kept even before the window
// exists, though CreateControl then overwrites them with its own.
void CChatControl::SetControlPos(int nXPos, int nYPos) {
    m_nXPos = nXPos;
    m_nYPos = nYPos;
    RectifyControl();
}

void CChatControl::MoveControl(int nXPos, int nYPos) { SetControlPos(nXPos, nYPos); }

// Copies the record with its string pointers, not the strings, so the names must stay valid as
// long as the panel may apply them again. A null record changes nothing. Before creation the
// record is merely stored; CreateControl applies it if it gets no other.
void CChatControl::SetSkinAttribute(const tagChatControlAttr* pAttr) {
    if (pAttr == nullptr) return;
    m_Attr = *pAttr;
    m_ChatMessage.SetSkinAttribute(m_Attr.VScrollAttr);
    tagUserListAttr ListAttr = {m_Attr.crUserListFrame, m_Attr.HeaderAttr, m_Attr.VScrollAttr, m_Attr.HScrollAttr};
    m_UserList.SetSkinAttribute(ListAttr);
    if (GetSafeHwnd() == nullptr) return;
    ApplySkin();
    RectifyControl();
}

// Selects the user as the chat target. An id that is not in the combo leaves the selection as it
// was, and the input gets the focus either way.
void CChatControl::SetChatObject(DWORD dwUserID) {
    if (m_ChatObject.GetSafeHwnd() == nullptr) return;
    const int nCount = m_ChatObject.GetCount();
    for (int i = 1; i < nCount; i++) {
        if ((DWORD)m_ChatObject.GetItemData(i) == dwUserID) {
            m_ChatObject.SetCurSel(i);
            break;
        }
    }
    m_ChatInput.SetFocus();
}

// Pastes at the caret, replacing any selected text, as the edit control does for a user's own
// paste. The copy-name command uses it to put the name into the input.
void CChatControl::PasteChatText() {
    if (m_ChatInput.GetSafeHwnd() == nullptr) return;
    m_ChatInput.SendMessageW(WM_PASTE, 0, 0);
    m_ChatInput.SetFocus();
}

// Makes a user available as a target without selecting it. The same user inserted twice gets two
// entries, and DeleteChatObject removes one per call.
bool CChatControl::InsertChatObject(tagUserData* pUserData) {
    if (pUserData == nullptr || m_ChatObject.GetSafeHwnd() == nullptr) return false;
    const int nItem = m_ChatObject.AddString(pUserData->szNickName);
    m_ChatObject.SetItemData(nItem, pUserData->dwUserID);
    return true;
}

bool CChatControl::DeleteChatObject(DWORD dwUserID) {
    if (m_ChatObject.GetSafeHwnd() == nullptr) return false;
    const int nCount = m_ChatObject.GetCount();
    for (int i = 1; i < nCount; i++) {
        if ((DWORD)m_ChatObject.GetItemData(i) != dwUserID) continue;
        // Falls back to the public entry before deleting, because deleting the selected string
        // would leave the combo with no selection at all.
        if (m_ChatObject.GetCurSel() == i) m_ChatObject.SetCurSel(0);
        m_ChatObject.DeleteString(i);
        return true;
    }
    return false;
}

void CChatControl::ResetChatObject() {
    if (m_ChatObject.GetSafeHwnd() == nullptr) return;
    m_ChatObject.SetCurSel(0);
    m_ChatInput.SetFocus();
}

void CChatControl::ClearUserList() {
    if (m_ChatObject.GetSafeHwnd() != nullptr) {
        while (m_ChatObject.GetCount() > 1) m_ChatObject.DeleteString(1);
        m_ChatObject.SetCurSel(0);
    }
    if (m_UserList.GetSafeHwnd() != nullptr) m_UserList.DeleteAllItems();
    // The item data of the list were the source of this pointer, so it must not outlive them.
    m_pClickedUser = nullptr;
}

bool CChatControl::InsertUserItem(tagUserData* pUserData) {
    return m_UserList.GetSafeHwnd() != nullptr && m_UserList.InsertUserItem(pUserData);
}
bool CChatControl::UpdateUserItem(tagUserData* pUserData) {
    return m_UserList.GetSafeHwnd() != nullptr && m_UserList.UpdateUserItem(pUserData);
}
bool CChatControl::DeleteUserItem(tagUserData* pUserData) {
    // The clicked user is forgotten before the row goes, so a menu command arriving later finds
    // null in OnUserCommand and does nothing.
    if (pUserData != nullptr && pUserData == m_pClickedUser) m_pClickedUser = nullptr;
    return m_UserList.GetSafeHwnd() != nullptr && m_UserList.DeleteUserItem(pUserData);
}

void CChatControl::ShowControl(bool bShow) {
    if (GetSafeHwnd() != nullptr) ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// An index outside the table is ignored. The colour is stored in the global options, so it is
// shared by all panels, and SendChatText passes it with each message.
void CChatControl::SetChatColor(BYTE cbIndex) {
    if (cbIndex < CHAT_COLOR_COUNT) g_GlobalOption.m_crChatColor = m_crColorTable[cbIndex];
}

// The caller must supply a full array of CHAT_ITEM_POSITIONS points, as all of them are copied.
// The new layout takes effect at once if the window exists, otherwise during CreateControl.
void CChatControl::SetItemPosition(const POINT ptItems[CHAT_ITEM_POSITIONS]) {
    if (ptItems == nullptr) return;
    for (int i = 0; i < CHAT_ITEM_POSITIONS; i++) m_ptItems[i] = ptItems[i];
    RectifyControl();
}

// The tab background and the chat text fade together; both must get the same value or the page
// would stand out from its frame.
void CChatControl::ApplyAlpha() {
    m_TabSkin.SetAlpha(m_cbAlpha);
    m_ChatMessage.SetAlpha(m_cbAlpha);
}

// Switching off makes the panel fully opaque and stops both timers, since a fade still running
// would otherwise lower the alpha again at its next tick. Before creation it just records the
// choice, and CreateControl starts the hover timer accordingly.
void CChatControl::EnableAlphaFade(bool bEnable) {
    if (bEnable == m_bAlphaFade) return;
    m_bAlphaFade = bEnable;
    if (GetSafeHwnd() == nullptr) return;
    if (bEnable) {
        SetTimer(IDT_CHAT_HOVER, 1000, nullptr);
    } else {
        m_cbAlpha = 255;
        KillTimer(IDT_CHAT_HOVER);
        KillTimer(IDT_CHAT_FADE);
    }
    ApplyAlpha();
    Invalidate(FALSE);
}

void CChatControl::SetBkRefresh(bool bRefresh) {
    if (GetSafeHwnd() == nullptr) return;
    m_bBkRefresh = bRefresh;
    if (bRefresh) {
        if (GetParent() != nullptr) GetParent()->Invalidate(FALSE);
        // The freeze comes two seconds later, which leaves the parent time to repaint and the
        // panel time to take the new background before updates stop.
        SetTimer(IDT_CHAT_FREEZE, 2000, nullptr);
    } else {
        // Updates resume at once. A freeze timer still pending does no harm, because its handler
        // passes on m_bBkRefresh, which is now false.
        CPaintHooker::SetNotUpdateBkGround(m_hWnd, FALSE);
    }
}

bool CChatControl::IsCursorInside() { return m_pfnCursorInside(m_hWnd); }

void CChatControl::OnPaint() {
    // Nothing of its own to draw, but the paint goes through BeginPaint and
    // EndPaint: the paint hooker then fills the panel's buffer with the view
    // behind it, which the children take as their background.
    CPaintDC dc(this);
}

void CChatControl::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    // Polls once a second and starts the fade when the answer changes. If the cursor turns back
    // during a fade, the running timer simply continues in the other direction from the current
    // alpha.
    case IDT_CHAT_HOVER: {
        const bool bInside = IsCursorInside();
        if (bInside != m_bCursorInside) {
            m_bCursorInside = bInside;
            SetTimer(IDT_CHAT_FADE, 50, nullptr);
        }
        return;
    }
    case IDT_CHAT_FADE: {
        // Computed as int because a BYTE would wrap. Fading in goes 0, 80, 160, 240, 255 and
        // fading out 255, 175, 95, 15, 0: four ticks of 50 ms each way, and the timer stops on
        // reaching the end value.
        int nAlpha = m_cbAlpha + (m_bCursorInside ? 80 : -80);
        if (nAlpha > 255) nAlpha = 255;
        if (nAlpha < 0) nAlpha = 0;
        m_cbAlpha = (BYTE)nAlpha;
        ApplyAlpha();
        if ((m_bCursorInside && m_cbAlpha == 255) || (!m_bCursorInside && m_cbAlpha == 0)) KillTimer(IDT_CHAT_FADE);
        return;
    }
    case IDT_CHAT_FREEZE:
        // Windows timers repeat until killed, so this one is stopped to make it fire once.
        KillTimer(IDT_CHAT_FREEZE);
        CPaintHooker::SetNotUpdateBkGround(m_hWnd, m_bBkRefresh ? TRUE : FALSE);
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

// Catches Enter before the focused child sees it; the multiline input would otherwise insert a
// line break. The key is consumed for the panel and all its descendants, even when SendChatText
// sends nothing.
BOOL CChatControl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_hWnd != nullptr &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        SendChatText();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// Sends the input to the selected target, or to everyone with target 0. Nothing happens without
// the proxy or the kernel, and an empty input just regains the focus. At most 511 characters are
// taken.
void CChatControl::SendChatText() {
    if (m_pIMessageProxy == nullptr || m_pIClientKernel == nullptr) return;
    wchar_t szText[512] = L"";
    m_ChatInput.GetWindowTextW(szText, 512);
    szText[511] = 0;
    if (szText[0] == 0) {
        m_ChatInput.SetFocus();
        return;
    }
    DWORD dwTarget = 0;
    const int nSel = m_ChatObject.GetCurSel();
    // No selection counts as public, just like index 0.
    if (nSel != CB_ERR && nSel != 0) dwTarget = (DWORD)m_ChatObject.GetItemData(nSel);
    const time_t tNow = m_pfnClock();
    // At least three seconds must lie between messages: after one sent at 100, those at 101 and
    // 102 are refused and 103 passes. The unsigned cast turns a clock set back by a second into a
    // huge difference, so the user is not locked out. A refused text stays in the input, and the
    // time of the last send is not moved.
    if ((unsigned long)(tNow - m_tLastSend) <= 2) {
        m_pIMessageProxy->InsertSystemString(L"你的聊天速度太快了，请休息一会", 0);
        return;
    }
    m_tLastSend = tNow;
    m_ChatInput.SetWindowTextW(L"");
    m_pIClientKernel->SendChatMessage(dwTarget, szText, g_GlobalOption.m_crChatColor);
    m_ChatInput.SetFocus();
}

// Receives button clicks and menu choices alike, told apart by their ids in the low word. Ids that
// match none of the ranges go to the base class.
BOOL CChatControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    switch (nID) {
    case IDC_CHAT_SEND:
        SendChatText();
        return TRUE;
    case IDC_CHAT_COLOR:
        ShowColorMenu();
        return TRUE;
    case IDC_CHAT_CLEAR:
        m_ChatMessage.CleanScreen();
        return TRUE;
    case IDC_CHAT_BUGLE:
        if (m_pIClientKernel != nullptr && m_pIShopManager != nullptr && m_pIClientKernel->GetMeUserInfo() != nullptr)
            m_pIShopManager->ShowBugle();
        return TRUE;
    case IDC_CHAT_EXPRESSION: {
        // Created on the first click and kept for later ones. If the window has been destroyed
        // meanwhile, it is created again on the same object.
        if (m_pExpression == nullptr) m_pExpression = new CExpression();
        if (m_pExpression->GetSafeHwnd() == nullptr) m_pExpression->CreateExpression(this);
        if (m_pExpression->GetSafeHwnd() == nullptr) return TRUE;
        // its template is smaller than its grid: sized to the grid
        CRect rcButton;
        m_btExpression.GetWindowRect(&rcButton);
        CSize Size;
        m_pExpression->GetFixSize(Size);
        // The window's lower right corner meets the button's upper right corner, in screen
        // coordinates. With the button's right edge at 300, its top at 400 and a size of 320 x
        // 200, x would be -20 and is moved to 0, while y is 200.
        int x = rcButton.right - Size.cx, y = rcButton.top - Size.cy;
        if (x < 0) x = 0;
        if (y < 0) y = 0;
        m_pExpression->SetWindowPos(nullptr, x, y, Size.cx, Size.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pExpression->SetFocus();
        return TRUE;
    }
    }
    // The id gives the table index: 1134 + 2 = 1136 selects entry 2. The upper bound keeps the
    // BYTE cast within the table.
    if (nID >= IDM_CHAT_COLOR_FIRST && nID < IDM_CHAT_COLOR_FIRST + CHAT_COLOR_COUNT) {
        SetChatColor((BYTE)(nID - IDM_CHAT_COLOR_FIRST));
        m_ChatInput.SetFocus();
        return TRUE;
    }
    if (nID >= IDM_CHAT_COLOR_FIRST + CHAT_COLOR_COUNT && nID <= 1144) {
        m_ChatInput.SetFocus();
        return TRUE;
    }
    if (nID > IDM_CHAT_PHRASE_BASE && nID <= 1161) {
        // The phrase is read from the file again by its number, because the menu passes back an id
        // and no text. It replaces whatever is in the input, and if the throttle refuses it, it
        // stays there for another try.
        CString strPhrase = ReadPhrase(PhraseFilePath(), (int)(nID - IDM_CHAT_PHRASE_BASE));
        strPhrase.Trim();
        if (!strPhrase.IsEmpty()) {
            m_ChatInput.SetWindowTextW(strPhrase);
            SendChatText();
        }
        m_ChatInput.SetFocus();
        return TRUE;
    }
    if (nID >= IDM_CHAT_COPY_NAME && nID <= IDM_CHAT_KICK) {
        OnUserCommand(nID);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// The seven swatches: the colour at (2, 2) 66 x 12, a black frame round the
// whole, a white frame one pixel inside.
void CChatControl::ShowColorMenu() {
    if (m_pIClientKernel == nullptr || m_pIClientKernel->GetMeUserInfo() == nullptr) return;
    CSkinMenu Menu;
    Menu.CreateMenu();
    Menu.AppendMenuW(IDM_CHAT_COLOR_TITLE, L"选择颜色", MF_GRAYED);
    Menu.AppendSeparator();
    HDC hScreen = ::GetDC(nullptr);
    HDC hMemDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hSwatches[CHAT_COLOR_COUNT] = {};
    for (int i = 0; i < CHAT_COLOR_COUNT; i++) {
        hSwatches[i] = ::CreateCompatibleBitmap(hScreen, 70, 16);
        // The old bitmap is selected back at the end of each round, because a bitmap still
        // selected into a device context can neither be deleted nor used elsewhere.
        HGDIOBJ hOld = ::SelectObject(hMemDC, hSwatches[i]);
        RECT rc = {0, 0, 70, 16};
        HBRUSH hBlack = ::CreateSolidBrush(RGB(0, 0, 0)), hWhite = ::CreateSolidBrush(RGB(255, 255, 255));
        HBRUSH hColour = ::CreateSolidBrush(m_crColorTable[i]);
        ::FillRect(hMemDC, &rc, hWhite);
        ::FrameRect(hMemDC, &rc, hBlack);
        RECT rcFill = {2, 2, 68, 14};
        ::FillRect(hMemDC, &rcFill, hColour);
        ::DeleteObject(hBlack);
        ::DeleteObject(hWhite);
        ::DeleteObject(hColour);
        ::SelectObject(hMemDC, hOld);
        // The current colour is recognised by its value; if it is not in the table, no swatch is
        // checked.
        const UINT uFlags = m_crColorTable[i] == g_GlobalOption.m_crChatColor ? MF_CHECKED : 0;
        Menu.AppendMenuW(IDM_CHAT_COLOR_FIRST + i, hSwatches[i], uFlags);
    }
    CRect rcButton;
    m_btColor.GetWindowRect(&rcButton);
    Menu.TrackPopupMenu(rcButton.left, rcButton.top, this);
    Menu.DestroyMenu();
    // The menu items refer to these bitmaps, so they are freed after the menu has been destroyed.
    for (HBITMAP hBitmap : hSwatches) ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
    ::ReleaseDC(nullptr, hScreen);
}

// The program folder with its trailing backslash and the program's name
// without its extension.
static void SplitProgramPath(CString& strFolder, CString& strName) {
    wchar_t szPath[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // Ends the string even when the path was too long for the buffer and got cut.
    szPath[MAX_PATH - 1] = 0;
    wchar_t* pszName = wcsrchr(szPath, L'\\');
    strName = pszName != nullptr ? pszName + 1 : szPath;
    // The name has already been copied into its CString, so the buffer can now be cut right after
    // the backslash to leave the folder.
    if (pszName != nullptr) pszName[1] = 0;
    strFolder = pszName != nullptr ? szPath : L"";
    const int nDot = strName.ReverseFind(L'.');
    if (nDot >= 0) strName = strName.Left(nDot);
}

// The program's name becomes a subfolder: C:\Games\Table.exe leads to
// C:\Games\Table\ChatPhrase.ini. The file need not exist.
CString CChatControl::PhraseFilePath() {
    CString strFolder, strName, strPath;
    SplitProgramPath(strFolder, strName);
    strPath.Format(L"%s%s\\ChatPhrase.ini", (LPCWSTR)strFolder, (LPCWSTR)strName);
    return strPath;
}

// Index 3 reads the key Phrase3 of the section ChatPhrase. A missing file, section or key gives an
// empty string, and a phrase is cut at 127 characters.
CString CChatControl::ReadPhrase(const wchar_t* pszFile, int nIndex) {
    wchar_t szKey[16], szValue[128] = L"";
    swprintf(szKey, 16, L"Phrase%d", nIndex);
    ::GetPrivateProfileStringW(L"ChatPhrase", szKey, L"", szValue, 128, pszFile);
    return CString(szValue);
}

void CChatControl::ShowPhraseMenu() {
    if (m_pIClientKernel == nullptr) return;
    const CString strFile = PhraseFilePath();
    CSkinMenu Menu;
    Menu.CreateMenu();
    int nCount = 0;
    for (int n = 1; n <= CHAT_PHRASE_MAX; n++) {
        const CString strPhrase = ReadPhrase(strFile, n);
        // The first empty phrase ends the list, so numbers must run without gaps: with phrases 1,
        // 2 and 4 in the file, the menu shows two.
        if (strPhrase.IsEmpty()) break;
        Menu.AppendMenuW(IDM_CHAT_PHRASE_BASE + n, strPhrase);
        nCount++;
    }
    // With no phrase at all, no menu appears. Otherwise the choice comes back to OnCommand as
    // IDM_CHAT_PHRASE_BASE plus the number.
    if (nCount == 0) return;
    POINT pt;
    ::GetCursorPos(&pt);
    Menu.TrackPopupMenu(pt.x + 35, pt.y, this);
}

LRESULT CChatControl::OnChatPhrase(WPARAM, LPARAM) {
    ShowPhraseMenu();
    return 0;
}

// The low word of wParam identifies the picked expression; an unknown one is ignored. Its chat
// string is appended to what is already typed and the whole is sent at once. When the throttle
// refuses it, the combined text remains in the input.
LRESULT CChatControl::OnHitExpression(WPARAM wParam, LPARAM) {
    CExpressionItem* pItem = CExpression::GetExpressItem((WORD)wParam);
    if (pItem == nullptr) return 0;
    CString strText;
    m_ChatInput.GetWindowTextW(strText);
    strText += pItem->m_szChatString;
    m_ChatInput.SetWindowTextW(strText);
    m_ChatInput.SetFocus();
    SendChatText();
    return 0;
}

// The rows carry the user pointer as item data. A click beside the rows reports -1, which gives
// null here.
tagUserData* CChatControl::UserOfRow(int nRow) {
    if (nRow < 0 || m_UserList.GetSafeHwnd() == nullptr) return nullptr;
    return reinterpret_cast<tagUserData*>(m_UserList.GetItemData(nRow));
}

BOOL CChatControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr != nullptr && pHdr->idFrom == IDC_CHAT_USER_LIST && (pHdr->code == NM_CLICK || pHdr->code == NM_RCLICK)) {
        const NMITEMACTIVATE* pItem = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        tagUserData* pUser = UserOfRow(pItem->iItem);
        if (pHdr->code == NM_CLICK) {
            // A click on empty space keeps the previously clicked user.
            if (pUser != nullptr) m_pClickedUser = pUser;
        } else {
            const tagTableInfo* pTable = m_pIClientKernel != nullptr ? m_pIClientKernel->GetTableInfo() : nullptr;
            // In match games the right click opens no menu and does not change the clicked user.
            // Without table information the menu is allowed.
            if (pTable == nullptr || pTable->wGameGenre != GAME_GENRE_MATCH) {
                // Must be set before the menu opens, because the chosen command reaches
                // OnUserCommand with an id and no user.
                if (pUser != nullptr) m_pClickedUser = pUser;
                if (pUser != nullptr) ShowUserMenu(pUser);
            }
        }
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// Builds the menu for one user from that user's relation to the player, then shows it at the
// cursor. Without the kernel, the avatar view or the player's own record there is no menu.
void CChatControl::ShowUserMenu(tagUserData* pUser) {
    if (m_pIClientKernel == nullptr || m_pIAvatarView == nullptr || pUser == nullptr) return;
    tagUserData* pMe = m_pIClientKernel->GetMeUserInfo();
    if (pMe == nullptr) return;
    const tagTableInfo* pTable = m_pIClientKernel->GetTableInfo();
    const WORD wKindID = pTable != nullptr ? pTable->wKindID : 0;
    const WORD wGenre = pTable != nullptr ? pTable->wGameGenre : 0;
    DWORD dwTarget = 0;
    const int nSel = m_ChatObject.GetCurSel();
    if (nSel != CB_ERR && nSel != 0) dwTarget = (DWORD)m_ChatObject.GetItemData(nSel);

    const DWORD dwGames = pUser->dwWinCount + pUser->dwLostCount + pUser->dwDrawCount + pUser->dwFleeCount;
    double dWinRate = 0.0, dFleeRate = 0.0;
    // A win count above zero is part of the total, so the division is never by zero. Three wins
    // and one loss give 100.0 / 4 * 3 = 75.00 percent. The same guard protects the flee rate.
    if (pUser->dwWinCount > 0) dWinRate = 100.0 / dwGames * pUser->dwWinCount;
    if (pUser->dwFleeCount > 0) dFleeRate = pUser->dwFleeCount * 100.0 / dwGames;
    if (dWinRate < 0.01) dWinRate = 0.0;
    if (dFleeRate < 0.01) dFleeRate = 0.0;

    CSkinMenu Menu;
    Menu.CreateMenu();
    CImage NameCard;
    CString strFolder, strProgram;
    SplitProgramPath(strFolder, strProgram);
    ConstructNameCard(pUser, &NameCard, wKindID, wGenre, m_pIAvatarView, strProgram);
    if (!NameCard.IsNull()) Menu.AppendMenuW(IDM_CHAT_NAME_CARD, (HBITMAP)NameCard, MF_GRAYED);
    Menu.AppendSeparator();
    Menu.AppendMenuW(IDM_CHAT_COPY_NAME, L"拷贝用户名");
    CString strText;
    // Compared by pointer and by id, so a second record of the same user still counts as the
    // player.
    const bool bSelf = pUser == pMe || pUser->dwUserID == pMe->dwUserID;
    if (dwTarget != pUser->dwUserID && dwTarget != pMe->dwUserID && !bSelf) {
        strText.Format(L"与 [ %s ] 聊天", pUser->szNickName);
        Menu.AppendMenuW(IDM_CHAT_TALK_TO, strText);
    }
    if (dwTarget != 0 && dwTarget == pUser->dwUserID) {
        strText.Format(L"取消与 [ %s ] 的聊天", pUser->szNickName);
        Menu.AppendMenuW(IDM_CHAT_STOP_TALK, strText);
    }
    // The look-on entries need a user on the same chair as the player who is not the player, and
    // they are offered only while the player is not watching too.
    const bool bMeWatching = pMe->cbUserStatus == USER_LOOKON;
    if (!bMeWatching && pUser->wChairID == pMe->wChairID && !bSelf) {
        Menu.AppendSeparator();
        strText.Format(L"允许 [ %s ] 观看您游戏", pUser->szNickName);
        Menu.AppendMenuW(IDM_CHAT_ALLOW_LOOKON, strText);
        strText.Format(L"禁止 [ %s ] 观看您游戏", pUser->szNickName);
        Menu.AppendMenuW(IDM_CHAT_FORBID_LOOKON, strText);
    }
    // A higher master order is enough by itself; a higher member order counts unless the player is
    // just watching.
    const bool bOutranks = pMe->cbMasterOrder > pUser->cbMasterOrder ||
                           (pMe->cbMemberOrder > pUser->cbMemberOrder && !bMeWatching);
    // Kicking also requires a target without master rights whose status lies below USER_PLAYING.
    // The entry stays visible when refused, but greyed.
    const bool bKick = !bSelf && bOutranks && pUser->dwMasterRight == 0 && pUser->cbUserStatus < USER_PLAYING;
    strText.Format(L"踢[ %s ]出游戏房间", pUser->szNickName);
    Menu.AppendMenuW(IDM_CHAT_KICK, strText, bKick ? 0 : MF_GRAYED);
    Menu.AppendSeparator();
    strText.Format(L"总局数：%ld  胜率：%4.2f%%  逃跑率：%4.2f%%", (long)dwGames, dWinRate, dFleeRate);
    Menu.AppendMenuW(IDM_CHAT_NAME_CARD, strText);
    strText.Format(L"%s：%I64d", wGenre == GAME_GENRE_GOLD ? L"金币" : L"积分", pUser->lHiddenScore);
    Menu.AppendMenuW(IDM_CHAT_NAME_CARD, strText);
    POINT pt;
    ::GetCursorPos(&pt);
    Menu.TrackPopupMenu(pt.x, pt.y, this);
}

// Runs after the menu choice, when things may have changed since the menu opened: the user may be
// gone from the list, which leaves m_pClickedUser null and ends the command.
void CChatControl::OnUserCommand(UINT nCommandID) {
    tagUserData* pUser = m_pClickedUser;
    if (pUser == nullptr || m_pIClientKernel == nullptr) return;
    tagUserData* pMe = m_pIClientKernel->GetMeUserInfo();
    switch (nCommandID) {
    case IDM_CHAT_COPY_NAME: {
        // The whole name in the ANSI code page, then cut to 31 bytes.
        char szName[2 * 32 + 2] = "";
        WCHAR szNick[32];
        lstrcpynW(szNick, pUser->szNickName, 32);
        ::WideCharToMultiByte(CP_ACP, 0, szNick, -1, szName, sizeof(szName), nullptr, nullptr);
        szName[31] = 0;
        if (!::OpenClipboard(m_hWnd)) return;
        ::EmptyClipboard();
        const size_t nSize = strlen(szName) + 1;
        // The clipboard demands movable memory. Once SetClipboardData succeeds the system owns the
        // block, so it is freed here only on failure.
        HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
        if (hData != nullptr) {
            memcpy(::GlobalLock(hData), szName, nSize);
            ::GlobalUnlock(hData);
            if (::SetClipboardData(CF_TEXT, hData) == nullptr) ::GlobalFree(hData);
        }
        ::CloseClipboard();
        // Runs after CloseClipboard, because the input must open the clipboard itself to paste.
        // The name therefore ends up both on the clipboard and in the input.
        PasteChatText();
        return;
    }
    case IDM_CHAT_TALK_TO:
        SetChatObject(pUser->dwUserID);
        return;
    case IDM_CHAT_STOP_TALK:
        ResetChatObject();
        return;
    case IDM_CHAT_ALLOW_LOOKON:
    case IDM_CHAT_FORBID_LOOKON:
        m_pIClientKernel->AllowUserLookon(pUser->dwUserID, nCommandID == IDM_CHAT_ALLOW_LOOKON);
        return;
    case IDM_CHAT_KICK: {
        if (pMe != nullptr && pMe->dwUserID == pUser->dwUserID) return;
        // Checked again although the menu greys the entry, since the user may have started playing
        // while the menu was open.
        if (pUser->cbUserStatus == USER_PLAYING) {
            ShowInformationEx(L"玩家已经开始游戏，不能踢人！", 0, MB_ICONINFORMATION, L"温馨提示");
            return;
        }
        DWORD dwUserID = pUser->dwUserID;
        m_pIClientKernel->SendSocketData(ROOM_MAIN_FRAME, ROOM_FRAME_KICK_USER, &dwUserID, sizeof(dwUserID));
        return;
    }
    }
}

extern "C" TABLECORE_CLASS void* CreateChatControl(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CChatControl>(Guid, dwInterfaceVer);
}
