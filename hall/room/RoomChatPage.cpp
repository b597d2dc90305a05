// The room page's chat: the send button, Enter and the expression picker,
// the colour menu, the target box, the received lines into the chat output,
// the short-message windows and the tray flashing of waiting messages.
#include "hall/room/RoomViewItem.h"

#include <wchar.h>

#include "components/courier/Courier.h"
#include "components/hallres/HallResource.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/SystemOption.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/room/DlgShortMessage.h"

#define ASSERT_PAGE(cond) AssertCode((cond), L"RoomChatPage", __LINE__)

#define IDT_TRAY_FLASH 102
#define IDM_CHAT_COLOR_TITLE 1152
// The seven colour commands follow the order of s_crChatColors, so the command less 1153 is the
// table index: 1155 picks entry 2.
#define IDM_CHAT_COLOR_FIRST 1153
#define IDM_CHAT_COLOR_LAST 1159

// COLORREF holds blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000
// blue. The table's length and order must match the command range 1153 to 1159 and the seven
// bitmaps of the colour menu.
const COLORREF CRoomViewItem::s_crChatColors[7] = {0x0000FF, 0x00FFFF, 0x00FF00, 0x800080,
                                                   0x000080, 0xFF0000, 0x000000};

namespace {

// The lobby's tray icon (the plaza's), changed in place.
class CRoomTrayIcon : public CSkinSystemTrayIcon {
public:
    // Marks the icon as already on display, because the plaza put it there. The destructor clears
    // the flag again, so this short-lived object leaves the icon in the tray.
    explicit CRoomTrayIcon(HWND hPlaza) {
        InitTrayIcon(hPlaza, IDI_PLAZA_TRAY, WM_TRAY_ICON_NOTIFY);
        m_bShowIcon = true;
    }
    // The icon stays: it is the plaza's.
    ~CRoomTrayIcon() override { m_bShowIcon = false; }
};

// The plaza page's window, which owns the tray icon; null without one.
HWND FindTrayWindow() {
    // Each step of the chain may be missing, and then null comes back; ShowLobbyTrayIcon accepts
    // that and does nothing.
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    CPlazaPage* pPlaza = pBar != nullptr ? pBar->GetPlazaPage() : nullptr;
    IPlazaViewItem* pItem = pPlaza != nullptr ? pPlaza->GetPlazaViewItem() : nullptr;
    return pItem != nullptr ? pItem->GetViewItemWnd() : nullptr;
}

// Kind 1 the normal tray icon, 2 the new-message one, 0 the program's icon
// (HallRes's normal one for a program without it).
void ShowLobbyTrayIcon(HWND hTrayWindow, int nKind) {
    if (hTrayWindow == nullptr || !::IsWindow(hTrayWindow)) return;
    IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    // Only kind 0 tries the program's own icon 128. When that is not found, the kind becomes 1 for
    // the resource module, while kinds 1 and 2 go to it directly.
    HICON hIcon = nKind == 0 ? ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128)) : nullptr;
    if (hIcon == nullptr && pRes != nullptr) hIcon = pRes->GetHallIcon(nKind == 0 ? 1 : nKind);
    if (hIcon == nullptr) return;
    CRoomTrayIcon Icon(hTrayWindow);
    Icon.ShowTrayIcon(hIcon);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sending.

void CRoomViewItem::OnSendChat() {
    // The right to chat is checked before the box is read, so a refused user keeps the typed text.
    // An empty box sends nothing but still gets the focus back.
    CRoomChat& Chat = GetRoomChat();
    if (!Chat.CheckChatAllowed()) return;
    CWnd* pInput = GetDlgItem(IDC_ROOM_CHAT_INPUT);
    if (pInput == nullptr) return;
    WCHAR szText[CHAT_TEXT_MAX] = L"";
    // Takes at most 511 characters and the terminator, the same limit the chat records have.
    pInput->GetWindowText(szText, CHAT_TEXT_MAX);
    if (szText[0] != 0) {
        pInput->SetWindowText(L"");
        Chat.SendChatMessage(Chat.GetTargetUserID(), szText, (COLORREF)g_SystemOption.m_nChatTX);
    }
    pInput->SetFocus();
}

BOOL CRoomViewItem::PreTranslateMessage(MSG* pMsg) {
    // Enter is taken here before the dialog sees it, as CDialog would otherwise treat it as a
    // press of the default button. Outside RS_SERVICE it keeps its normal meaning.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_RoomStatus == RS_SERVICE) {
        OnSendChat();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CRoomViewItem::OnExpression() {
    ShowExpressionPicker(m_Expression, this, GetDlgItem(IDC_ROOM_EXPRESSION), true);
}

// The message carries the expression's index in wParam. Its chat string is appended to what was
// already typed and the whole line is sent at once through OnSendChat, with the same checks as a
// typed line.
LRESULT CRoomViewItem::OnHitExpression(WPARAM wParam, LPARAM) {
    CExpressionItem* pItem = CExpression::GetExpressItem((WORD)wParam);
    CWnd* pInput = GetDlgItem(IDC_ROOM_CHAT_INPUT);
    if (pItem == nullptr || pInput == nullptr) return 0;
    WCHAR szText[CHAT_TEXT_MAX] = L"";
    pInput->GetWindowText(szText, CHAT_TEXT_MAX);
    size_t nLength = wcslen(szText);
    // The count includes the terminator, so the result stays within szText: after 500 typed
    // characters 12 places are left, and at most 11 characters of the expression are added.
    lstrcpynW(szText + nLength, pItem->m_szChatString, (int)(CHAT_TEXT_MAX - nLength));
    pInput->SetWindowText(szText);
    int nEnd = (int)wcslen(szText);
    // The caret goes behind the text, since SetWindowText puts it at the start. This matters when
    // OnSendChat refuses and the text stays in the box.
    pInput->SendMessage(EM_SETSEL, nEnd, nEnd);
    pInput->SendMessage(EM_SCROLLCARET, 0, 0);
    OnSendChat();
    return 0;
}

void CRoomViewItem::OnChatColor() {
    CWnd* pButton = GetDlgItem(IDC_ROOM_COLOR);
    if (pButton == nullptr) return;
    CMenu Menu;
    if (!Menu.CreatePopupMenu()) return;
    Menu.AppendMenu(MF_STRING | MF_GRAYED, IDM_CHAT_COLOR_TITLE, L"选择颜色");
    Menu.AppendMenu(MF_SEPARATOR, 0, (LPCWSTR)nullptr);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The menu only refers to these bitmaps. They have to outlive TrackPopupMenu, and destroying
    // the menu does not free them, so they are deleted after it.
    HBITMAP hBitmaps[7] = {};
    for (int i = 0; i < 7; i++) {
        hBitmaps[i] = ::CreateCompatibleBitmap(hScreen, 70, 16);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmaps[i]);
        // Three nested rectangles painted from the outside in: a black edge of one pixel, a white
        // one inside it, then 66 by 12 pixels of the colour.
        RECT rcBlack = {0, 0, 70, 16}, rcWhite = {1, 1, 69, 15}, rcFill = {2, 2, 68, 14};
        HBRUSH hBlack = ::CreateSolidBrush(RGB(0, 0, 0)), hWhite = ::CreateSolidBrush(RGB(255, 255, 255));
        HBRUSH hFill = ::CreateSolidBrush(s_crChatColors[i]);
        ::FillRect(hDC, &rcBlack, hBlack);
        ::FillRect(hDC, &rcWhite, hWhite);
        ::FillRect(hDC, &rcFill, hFill);
        ::DeleteObject(hBlack);
        ::DeleteObject(hWhite);
        ::DeleteObject(hFill);
        ::SelectObject(hDC, hOld);
        // The tick is found by comparing colour values, so a stored colour that is not in the
        // table leaves every entry unticked.
        UINT uFlags = MF_BITMAP | ((COLORREF)g_SystemOption.m_nChatTX == s_crChatColors[i] ? MF_CHECKED : 0);
        ::AppendMenuW(Menu.m_hMenu, uFlags, IDM_CHAT_COLOR_FIRST + i, (LPCWSTR)hBitmaps[i]);
    }
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    CRect rcButton;
    pButton->GetWindowRect(&rcButton);
    // Without TPM_RETURNCMD the choice arrives as a command message to this window, not as a
    // result here.
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, rcButton.left, rcButton.top, this);
    Menu.DestroyMenu();
    for (HBITMAP hBitmap : hBitmaps) ::DeleteObject(hBitmap);
}

void CRoomViewItem::OnChatColorChosen(UINT uID) {
    // The range is tested again after the assertion because the identifier becomes an index into
    // the colour table.
    ASSERT_PAGE(uID >= IDM_CHAT_COLOR_FIRST && uID <= IDM_CHAT_COLOR_LAST);
    if (uID < IDM_CHAT_COLOR_FIRST || uID > IDM_CHAT_COLOR_LAST) return;
    g_SystemOption.m_nChatTX = (int)s_crChatColors[uID - IDM_CHAT_COLOR_FIRST];
    if (CWnd* pInput = GetDlgItem(IDC_ROOM_CHAT_INPUT)) pInput->SetFocus();
}

// ---------------------------------------------------------------------------
// Received lines and the target box.

void CRoomViewItem::InsertUserChat(LPCWSTR pszSendName, LPCWSTR pszText, COLORREF crColor, bool bMaster,
                                   bool bMember) {
    // Without a message proxy the line is dropped silently.
    if (IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface)
        pProxy->InsertUserChat(pszSendName, pszText, crColor, 0, bMaster, bMember);
}

void CRoomViewItem::InsertWhisper(LPCWSTR pszSendName, LPCWSTR pszTargetName, LPCWSTR pszText, COLORREF crColor,
                                  bool bMaster, bool bMember) {
    if (IMessageProxy* pProxy = m_MessageProxyModule.m_pInterface)
        pProxy->InsertWhisper(pszSendName, pszTargetName, pszText, crColor, 0, bMaster, bMember);
}

// Brings the box in line with a target chosen elsewhere. Entry 0 stands for everybody and is
// selected for user ID 0; other users are found by the ID in their item data, and a user not yet
// listed is added.
void CRoomViewItem::SelectChatTarget(DWORD dwUserID, LPCWSTR pszName) {
    HWND hBox = ::GetDlgItem(GetSafeHwnd(), IDC_ROOM_CHAT_TARGET);
    if (hBox == nullptr) return;
    if (dwUserID == 0) {
        ::SendMessageW(hBox, CB_SETCURSEL, 0, 0);
        return;
    }
    int nCount = (int)::SendMessageW(hBox, CB_GETCOUNT, 0, 0);
    for (int i = 1; i < nCount; i++) {
        if ((DWORD)::SendMessageW(hBox, CB_GETITEMDATA, i, 0) != dwUserID) continue;
        ::SendMessageW(hBox, CB_SETCURSEL, i, 0);
        return;
    }
    // The index returned by the box is used for the item data and the selection, as the place of a
    // new entry is the box's decision. A negative result is an error, and the selection then stays
    // as it was.
    int nItem = (int)::SendMessageW(hBox, CB_ADDSTRING, 0, (LPARAM)pszName);
    if (nItem < 0) return;
    ::SendMessageW(hBox, CB_SETITEMDATA, nItem, (LPARAM)dwUserID);
    ::SendMessageW(hBox, CB_SETCURSEL, nItem, 0);
}

void CRoomViewItem::OnUserLeft(IUserItem* pIUserItem) {
    HWND hBox = ::GetDlgItem(GetSafeHwnd(), IDC_ROOM_CHAT_TARGET);
    if (hBox == nullptr || pIUserItem == nullptr) return;
    int nCount = (int)::SendMessageW(hBox, CB_GETCOUNT, 0, 0);
    for (int i = 1; i < nCount; i++) {
        if ((DWORD)::SendMessageW(hBox, CB_GETITEMDATA, i, 0) != pIUserItem->GetUserID()) continue;
        // Has to be read before the entry is deleted, because deleting the selected entry also
        // clears the selection.
        bool bSelected = (int)::SendMessageW(hBox, CB_GETCURSEL, 0, 0) == i;
        ::SendMessageW(hBox, CB_DELETESTRING, i, 0);
        // Only the loss of the selected user changes the target; removing another entry leaves the
        // current conversation alone.
        if (bSelected) GetRoomChat().SetChatObject(nullptr);
        break;
    }
}

// ---------------------------------------------------------------------------
// Short messages and the tray.

void CRoomViewItem::OnUserListDblClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const NMITEMACTIVATE* pActivate = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A double click beside the rows gives an index of -1 and no user. The user's own row is
    // ignored as well, so no window opens for talking to oneself.
    IUserItem* pIUserItem = pActivate->iItem >= 0 ? m_UserListView.GetRowUser(pActivate->iItem) : nullptr;
    if (pIUserItem != nullptr && pIUserItem != m_pMeUserItem) GetRoomChat().OpenPrivateChat(pIUserItem);
}

// The object comes from new and passes to the caller, which can delete it through the interface's
// virtual destructor.
IShortMessageWindow* CRoomViewItem::CreateShortMessageWindow() { return new CDlgShortMessage(this); }

void CRoomViewItem::SaveHistoryMessage(DWORD dwPartnerID, LPCWSTR pszSendName, LPCWSTR pszText,
                                       const SYSTEMTIME& Time) {
    WCHAR szFolder[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, szFolder);
    // The path is built from the current directory, the logged-on user and the partner, so each
    // account on the machine has its own history with a partner.
    AppendHistoryMessage(GetHistoryPath(szFolder, g_GlobalUnits.m_LogonUser.dwUserID, dwPartnerID, true), pszSendName,
                         pszText, Time);
}

void CRoomViewItem::StartTrayFlash() {
    // Further messages during flashing change nothing, so the timer is not restarted and the
    // rhythm stays even. Without a window there is nothing to carry the timer.
    if (m_cbTrayFlash != 0 || GetSafeHwnd() == nullptr) return;
    m_cbTrayFlash = 1;
    // The window is remembered so that the timer and StopTrayFlash change the same icon that was
    // changed here.
    m_hTrayWindow = FindTrayWindow();
    ShowLobbyTrayIcon(m_hTrayWindow, 2);
    SetTimer(IDT_TRAY_FLASH, 500, nullptr);
}

void CRoomViewItem::StopTrayFlash() {
    if (m_cbTrayFlash == 0) return;
    // The state is 0 when idle, 1 while the new-message icon shows and 2 while the normal one
    // does. Clearing it lets the next message start the flashing again.
    m_cbTrayFlash = 0;
    if (GetSafeHwnd() != nullptr) KillTimer(IDT_TRAY_FLASH);
    ShowLobbyTrayIcon(m_hTrayWindow, 0);
    m_hTrayWindow = nullptr;
}

void CRoomViewItem::OnTrayFlashTimer() {
    // The queue is asked on each tick, so flashing ends by itself within half a second of the last
    // waiting message being read.
    if (GetRoomChat().GetPendingUser() == nullptr) {
        StopTrayFlash();
        return;
    }
    // The state and the icon kind run opposite to each other: state 1 shows kind 2, state 2 shows
    // kind 1.
    m_cbTrayFlash = m_cbTrayFlash == 1 ? 2 : 1;
    ShowLobbyTrayIcon(m_hTrayWindow, m_cbTrayFlash == 1 ? 2 : 1);
}
