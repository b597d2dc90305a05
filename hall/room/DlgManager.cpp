/*
 * Implements the room management dialogs: warning, user rights, system message and room options.
 * CDlgManagerBase holds the socket, the colours and the message text handling; CDlgUserTarget adds
 * a target user, kept as both item and id. A dialog collects its input, a Build function lays out
 * the request in a local buffer, and SendManageData passes it to the socket. SetClientSocket must
 * have succeeded before anything can be sent, and user dialogs also need SetUserItem, plus
 * SetUserManager to find a target again.
 */
#include "hall/room/DlgManager.h"

#include <string.h>
#include <wchar.h>

#include "RoomCommand.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/GlobalUnits.h"

// A macro rather than a function, so that __LINE__ is the line of the failing check.
#define ASSERT_MANAGER(cond) AssertCode((cond), L"ManagerClass", __LINE__)

namespace {
// Used both for the background brush and for the check boxes, which have to match it.
const COLORREF kBackColor = RGB(205, 215, 224);
const COLORREF kTextColor = RGB(0, 0, 0);
const wchar_t kEmptyWarning[] = L"警告消息不能为空，请写入警告消息内容！";
const wchar_t kEmptyMessage[] = L"系统消息不能为空，请写入系统消息内容！";
}  // namespace

// nMax counts characters including the terminator and must be at least 1. A missing control gives
// an empty text, so callers need no separate test.
void GetControlText(CWnd* pDialog, UINT uID, wchar_t* pszText, int nMax) {
    pszText[0] = 0;
    HWND hControl = ::GetDlgItem(pDialog->GetSafeHwnd(), uID);
    if (hControl != nullptr) ::GetWindowTextW(hControl, pszText, nMax);
    pszText[nMax - 1] = 0;
}

// ---------------------------------------------------------------------------
// Common part.

BEGIN_MESSAGE_MAP(CDlgManagerBase, CRgnDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgManagerBase::CDlgManagerBase(UINT nIDTemplate, CWnd* pParent)
    : CRgnDialog(nIDTemplate, pParent), m_uTemplate(nIDTemplate), m_pIClientSocket(nullptr) {}

CDlgManagerBase::~CDlgManagerBase() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The stored socket is replaced even on failure: a null argument or an object without the
// interface leaves it null, and SendManageData then refuses to send.
bool CDlgManagerBase::SetClientSocket(IZQUnknown* pIUnknown) {
    m_pIClientSocket = pIUnknown != nullptr
                           ? static_cast<IClientSocket*>(pIUnknown->QueryInterface(IID_IClientSocket, VER_IClientSocket))
                           : nullptr;
    ASSERT_MANAGER(m_pIClientSocket != nullptr);
    return m_pIClientSocket != nullptr;
}

bool CDlgManagerBase::ShowDialog(CWnd* pParent) {
    // The template id is kept in the object so that the derived dialogs can share this one method.
    // The window is created on first use and again after it was destroyed.
    if (GetSafeHwnd() == nullptr && !Create(m_uTemplate, pParent)) return false;
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    BringWindowToTop();
    return true;
}

BOOL CDlgManagerBase::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    // The brush outlives the window. When the dialog is created a second time it still exists, and
    // a second handle must not be attached to it.
    if (m_brBack.GetSafeHandle() == nullptr) m_brBack.CreateSolidBrush(kBackColor);
    return TRUE;
}

HBRUSH CDlgManagerBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Windows also sends this code for read-only and disabled edits, so they get the same
    // background.
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)m_brBack.GetSafeHandle();
    }
    return CRgnDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

bool CDlgManagerBase::SendManageData(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    ASSERT_MANAGER(m_pIClientSocket != nullptr);
    // The assertion above only reports, so the null pointer still has to be stopped here.
    if (m_pIClientSocket == nullptr) return false;
    return m_pIClientSocket->SendData(ROOM_MAIN_MANAGE, wSubCmdID, pData, wDataSize);
}

// True means szText holds at least one character; blanks count as text. Otherwise the user has
// been told and the focus is back in the edit, so callers simply return.
bool CDlgManagerBase::ReadMessageText(UINT uEditID, const wchar_t* pszEmptyText, wchar_t szText[MANAGE_TEXT_MAX]) {
    GetControlText(this, uEditID, szText, MANAGE_TEXT_MAX);
    if (szText[0] != 0) return true;
    ShowInformation(pszEmptyText, 0, MB_ICONINFORMATION);
    if (CWnd* pEdit = GetDlgItem(uEditID)) pEdit->SetFocus();
    return false;
}

void CDlgManagerBase::PreviewText(UINT uEditID, const wchar_t* pszEmptyText, const wchar_t* pszCaption) {
    WCHAR szText[MANAGE_TEXT_MAX];
    if (ReadMessageText(uEditID, pszEmptyText, szText)) ShowInformationEx(szText, 0, MB_ICONQUESTION, pszCaption);
}

// The edit is emptied for the next message, and the clipboard keeps the text in case it is wanted
// again. pszText must be the caller's own copy, not the edit's contents.
void CDlgManagerBase::OnMessageSent(UINT uEditID, const wchar_t* pszText) {
    g_GlobalUnits.CopyToClipboard(pszText);
    if (CWnd* pEdit = GetDlgItem(uEditID)) {
        pEdit->SetFocus();
        pEdit->SetWindowText(L"");
    }
}

// A control the template lacks is passed over quietly. bCancel selects the red text used for
// closing buttons instead of the blue one.
void CDlgManagerBase::SkinButton(CSkinButton& Button, UINT uID, bool bCancel) {
    if (!Button.SubclassDlgItem(uID, this)) return;
    if (bCancel) Button.SetTextColor(RGB(154, 51, 52), RGB(255, 255, 255));
    else Button.SetTextColor(RGB(0, 50, 101), RGB(255, 255, 255));
}

// Leaves the box unchecked, so a stored state has to be set afterwards.
void CDlgManagerBase::SkinCheck(CCheckButton& Check, UINT uID, const wchar_t* pszText) {
    if (!Check.SubclassDlgItem(uID, this)) return;
    Check.SetCheckButton(false, pszText, kBackColor, kTextColor, 6, nullptr, 0, true);
}

// ---------------------------------------------------------------------------
// Target user.

CDlgUserTarget::CDlgUserTarget(UINT nIDTemplate, CWnd* pParent)
    : CDlgManagerBase(nIDTemplate, pParent), m_pIUserItem(nullptr), m_dwUserID(0), m_pIUserManager(nullptr) {}

bool CDlgUserTarget::SetUserManager(IZQUnknown* pIUnknown) {
    m_pIUserManager = pIUnknown != nullptr
                          ? static_cast<IUserManager*>(pIUnknown->QueryInterface(IID_IUserManager, VER_IUserManager))
                          : nullptr;
    ASSERT_MANAGER(m_pIUserManager != nullptr);
    return m_pIUserManager != nullptr;
}

bool CDlgUserTarget::SetUserItem(IZQUnknown* pIUnknown) {
    IUserItem* pItem = pIUnknown != nullptr
                           ? static_cast<IUserItem*>(pIUnknown->QueryInterface(IID_IUserItem, VER_IUserItem))
                           : nullptr;
    // A failed query keeps the previous target, unlike the two setters for socket and manager.
    if (pItem == nullptr) return false;
    m_pIUserItem = pItem;
    // The id is remembered apart from the item because FindTarget uses it to tell whether the item
    // still stands for the same user.
    m_dwUserID = pItem->GetUserID();
    // Works without a window as well: ShowTarget then returns at once, and OnInitDialog calls it
    // again when the window is created.
    ShowTarget();
    OnTargetChanged();
    return true;
}

BOOL CDlgUserTarget::OnInitDialog() {
    CDlgManagerBase::OnInitDialog();
    ShowTarget();
    return TRUE;
}

void CDlgUserTarget::ShowTarget() {
    if (GetSafeHwnd() == nullptr || m_pIUserItem == nullptr) return;
    CString strID;
    strID.Format(L"%lu", (unsigned long)m_dwUserID);
    SetDlgItemText(1024, strID);
    WCHAR szName[32];
    // Cuts a longer name to 31 characters and the terminator.
    lstrcpynW(szName, m_pIUserItem->GetUserName(), 32);
    SetDlgItemText(1006, szName);
}

// Returns the item to act on, or null after showing pszGoneText. The stored item is used while it
// is active and carries the remembered id; otherwise the user is looked up by that id. The item is
// read for this test, so the object must still exist.
IUserItem* CDlgUserTarget::FindTarget(const wchar_t* pszGoneText) {
    IUserItem* pItem = m_pIUserItem;
    if (pItem == nullptr || !pItem->IsActive() || pItem->GetUserID() != m_dwUserID) {
        ASSERT_MANAGER(m_pIUserManager != nullptr);
        pItem = m_pIUserManager != nullptr && m_dwUserID != 0 ? m_pIUserManager->SearchUserItem(m_dwUserID) : nullptr;
        // Stores the new item, or null when the user is gone. m_dwUserID stays, so a later call
        // can find the user if he comes back.
        m_pIUserItem = pItem;
    }
    if (pItem == nullptr) ShowInformation(pszGoneText, 30, MB_ICONQUESTION);
    return pItem;
}

// ---------------------------------------------------------------------------
// Warning.

BEGIN_MESSAGE_MAP(CDlgSendWarning, CDlgUserTarget)
    ON_BN_CLICKED(1074, OnPreview)
END_MESSAGE_MAP()

CDlgSendWarning::CDlgSendWarning(CWnd* pParent) : CDlgUserTarget(IDD_SEND_WARNING, pParent) {}

BOOL CDlgSendWarning::OnInitDialog() {
    CDlgUserTarget::OnInitDialog();
    SetWindowText(L"发送警告：");
    SkinButton(m_btSend, IDOK, false);
    SkinButton(m_btPreview, 1074, false);
    SkinButton(m_btClose, IDCANCEL, true);
    return TRUE;
}

// The text is checked before the target, so an empty message is reported first. Both checks show
// their own message, and the typed text stays in the edit when the target is gone.
void CDlgSendWarning::OnOK() {
    WCHAR szText[MANAGE_TEXT_MAX];
    if (!ReadMessageText(1077, kEmptyWarning, szText)) return;
    if (FindTarget(L"目标用户已经离开了游戏房间，无法向此用户发送警告通知！") == nullptr) return;
    // 8 bytes for the fixed part and two for each character of the longest text.
    BYTE cbRequest[8 + MANAGE_TEXT_MAX * 2];
    WORD wSize = BuildWarningRequest(m_dwUserID, szText, cbRequest);
    SendManageData(ROOM_MANAGE_WARNING, cbRequest, wSize);
    OnMessageSent(1077, szText);
}

void CDlgSendWarning::OnPreview() { PreviewText(1077, kEmptyWarning, L"警告预览："); }

// ---------------------------------------------------------------------------
// User rights.

CDlgUserRight::CDlgUserRight(CWnd* pParent)
    : CDlgUserTarget(IDD_USER_RIGHT, pParent), m_dwUserRight(0), m_dwMasterRight(0) {}

// May come before the window exists; the value is stored and OnInitDialog shows it.
bool CDlgUserRight::SetMasterRight(DWORD dwMasterRight) {
    m_dwMasterRight = dwMasterRight;
    ShowRights();
    return true;
}

BOOL CDlgUserRight::OnInitDialog() {
    CDlgUserTarget::OnInitDialog();
    SetWindowText(L"权限管理：");
    for (int i = 0; i < RIGHT_BOX_COUNT; i++) SkinCheck(m_ckRights[i], g_RightBoxes[i].uControlID, g_RightBoxes[i].pszText);
    SkinButton(m_btOK, IDOK, false);
    SkinButton(m_btCancel, IDCANCEL, true);
    // Has to follow the SkinCheck loop, which resets the boxes to unchecked.
    ShowRights();
    return TRUE;
}

// Called by SetUserItem once the new item is stored, so the boxes change over to the new user's
// rights while the dialog is open.
void CDlgUserRight::OnTargetChanged() {
    m_dwUserRight = m_pIUserItem != nullptr ? m_pIUserItem->GetUserData()->dwUserRight : 0;
    ShowRights();
}

// Two separate rights meet here: the target's decide which boxes are ticked, the manager's own
// decide which may be changed. OK is enabled only when MasterRightToBoxes returns true.
void CDlgUserRight::ShowRights() {
    if (GetSafeHwnd() == nullptr) return;
    bool bChecked[RIGHT_BOX_COUNT], bEnabled[RIGHT_BOX_COUNT];
    UserRightToBoxes(m_dwUserRight, bChecked);
    bool bAny = MasterRightToBoxes(m_dwMasterRight, bEnabled);
    for (int i = 0; i < RIGHT_BOX_COUNT; i++) {
        if (m_ckRights[i].GetSafeHwnd() == nullptr) continue;
        m_ckRights[i].SetToChecked(bChecked[i]);
        m_ckRights[i].EnableWindow(bEnabled[i]);
    }
    if (CWnd* pOK = GetDlgItem(IDOK)) pOK->EnableWindow(bAny);
}

void CDlgUserRight::OnOK() {
    if (FindTarget(L"目标用户已经离开了游戏房间，用户权限设置失败！") == nullptr) return;
    bool bChecked[RIGHT_BOX_COUNT];
    // Disabled boxes are read too, so rights the manager may not change go out as they were shown.
    for (int i = 0; i < RIGHT_BOX_COUNT; i++) bChecked[i] = m_ckRights[i].GetCheckStatus();
    BYTE cbRequest[12];
    WORD wSize = BuildRightRequest(m_dwUserID, bChecked, cbRequest);
    SendManageData(ROOM_MANAGE_RIGHT, cbRequest, wSize);
    // Comes last because the boxes above can be read only while the window exists. The object
    // remains, and ShowDialog can open it again.
    DestroyWindow();
}

// ---------------------------------------------------------------------------
// System message.

BEGIN_MESSAGE_MAP(CDlgSystemMessage, CDlgManagerBase)
    ON_BN_CLICKED(1074, OnPreview)
END_MESSAGE_MAP()

CDlgSystemMessage::CDlgSystemMessage(CWnd* pParent) : CDlgManagerBase(IDD_SYSTEM_MESSAGE, pParent) {}

BOOL CDlgSystemMessage::OnInitDialog() {
    CDlgManagerBase::OnInitDialog();
    SetWindowText(L"系统消息：");
    SkinCheck(m_ckRoom, 1079, L"房间消息");
    SkinCheck(m_ckGame, 1078, L"游戏消息");
    SkinCheck(m_ckBroadcast, 1081, L"广播消息");
    SkinButton(m_btSend, IDOK, false);
    SkinButton(m_btPreview, 1074, false);
    SkinButton(m_btClose, IDCANCEL, true);
    return TRUE;
}

void CDlgSystemMessage::OnOK() {
    WCHAR szText[MANAGE_TEXT_MAX];
    if (!ReadMessageText(1080, kEmptyMessage, szText)) return;
    bool bGame = m_ckGame.GetCheckStatus(), bRoom = m_ckRoom.GetCheckStatus();
    // Broadcast only qualifies the other two types: ticking it alone is refused, while room plus
    // broadcast passes.
    if (!bGame && !bRoom) {
        ShowInformation(L"发送失败，请选择系统消息的类型！", 0, MB_ICONINFORMATION);
        return;
    }
    // 6 bytes for the fixed part, then room for the longest text.
    BYTE cbRequest[6 + MANAGE_TEXT_MAX * 2];
    WORD wSize = BuildSystemMessageRequest(bGame, bRoom, m_ckBroadcast.GetCheckStatus(), szText, cbRequest);
    SendManageData(ROOM_MANAGE_SYSTEM_MSG, cbRequest, wSize);
    OnMessageSent(1080, szText);
}

void CDlgSystemMessage::OnPreview() { PreviewText(1080, kEmptyMessage, L"消息预览："); }

// ---------------------------------------------------------------------------
// Room options.

CDlgRoomManager::CDlgRoomManager(CWnd* pParent) : CDlgManagerBase(IDD_ROOM_MANAGER, pParent) {}

BOOL CDlgRoomManager::OnInitDialog() {
    CDlgManagerBase::OnInitDialog();
    SetWindowText(L"房间管理：");
    for (int i = 0; i < OPTION_BUTTON_COUNT; i++) {
        // Buttons whose cbFlag is 0 get the red text, the others the blue one.
        SkinButton(m_btOptions[i], g_OptionButtons[i].uControlID, g_OptionButtons[i].cbFlag == 0);
        SetDlgItemText(g_OptionButtons[i].uControlID, g_OptionButtons[i].pszText);
    }
    if (CWnd* pReason = GetDlgItem(1144)) pReason->SendMessage(EM_LIMITTEXT, MANAGE_REASON_MAX, 0);
    return TRUE;
}

// A click on an option button sends its request at once, with the reason text read at that moment;
// an empty reason is accepted. Other commands, the closing ones included unless the table lists
// them, go to the base class.
BOOL CDlgRoomManager::OnCommand(WPARAM wParam, LPARAM lParam) {
    const tagOptionButton* pButton = HIWORD(wParam) == BN_CLICKED ? FindOptionButton(LOWORD(wParam)) : nullptr;
    if (pButton == nullptr) return CDlgManagerBase::OnCommand(wParam, lParam);
    WCHAR szReason[MANAGE_REASON_MAX];
    GetControlText(this, 1144, szReason, MANAGE_REASON_MAX);
    // 2 bytes for the fixed part, then room for the longest reason.
    BYTE cbRequest[2 + MANAGE_REASON_MAX * 2];
    WORD wSize = BuildOptionRequest(*pButton, szReason, cbRequest);
    SendManageData(ROOM_MANAGE_OPTION, cbRequest, wSize);
    return TRUE;
}
