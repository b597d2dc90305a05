/*
 * Runs a private chat window with one target user, with a chat pane above and a history pane that
 * stays folded away until asked for. SetUserItem chooses the target and hands it to m_Sender,
 * which decides whether typed text goes out; InsertMessage writes messages into the chat pane, and
 * SaveHistoryMessage appends them to the partner's file. ShowHistoryPage reads that file back page
 * by page. Both panes are written through message proxies from Courier.dll, and writing is skipped
 * where a proxy is not loaded. The target id, the history path and the page index are shared by
 * these steps.
 */
#include "hall/room/DlgShortMessage.h"

#include <wchar.h>

#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/SystemOption.h"
#include "hall/room/RoomViewItem.h"

#define SMS_BACK_COLOR RGB(224, 231, 237)
#define SMS_PANE_COLOR RGB(196, 206, 218)
#define SMS_OWN_COLOR RGB(0, 128, 64)
#define SMS_OTHER_COLOR RGB(0, 0, 255)
#define SMS_HISTORY_COLOR RGB(0, 0, 120)
#define SMS_EXPRESSION_BITMAP 1166

BEGIN_MESSAGE_MAP(CDlgShortMessage, CRgnDialog)
    ON_BN_CLICKED(IDC_SMS_SEND, OnSend)
    ON_BN_CLICKED(IDC_SMS_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_SMS_SHOW_HISTORY, OnShowHistory)
    ON_BN_CLICKED(IDC_SMS_NEXT_PAGE, OnNextPage)
    ON_BN_CLICKED(IDC_SMS_PREV_PAGE, OnPrevPage)
    ON_BN_CLICKED(IDC_SMS_EXPRESSION, OnExpression)
    ON_MESSAGE(WM_HIT_EXPRESSION, OnHitExpression)
    ON_WM_PAINT()
    ON_WM_GETMINMAXINFO()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgShortMessage::CDlgShortMessage(CRoomViewItem* pRoomViewItem)
    : CRgnDialog(IDD_SHORT_MESSAGE, nullptr), m_pRoomViewItem(pRoomViewItem), m_dwTargetUserID(0),
      m_pTargetUserItem(nullptr), m_Sender(*pRoomViewItem),
      m_ChatProxy(L"Courier.dll", L"CreateMessageProxy", &IID_IMessageProxy, VER_IMessageProxy),
      m_HistoryProxy(L"Courier.dll", L"CreateMessageProxy", &IID_IMessageProxy, VER_IMessageProxy), m_wPageIndex(0),
      m_wPageCount(1), m_bShowHistory(false), m_FullSize(0, 0), m_nCollapsedHeight(0) {}

// The window goes first: the proxies were given pointers to its two edit members, so they are
// freed only after the edits' windows are gone.
CDlgShortMessage::~CDlgShortMessage() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    m_ChatProxy.FreeComponent();
    m_HistoryProxy.FreeComponent();
}

// Create runs OnInitDialog before it returns, so on success the panes and buttons are already set
// up.
bool CDlgShortMessage::CreateMessageWindow() {
    if (GetSafeHwnd() != nullptr) return true;
    return Create(IDD_SHORT_MESSAGE, CWnd::GetDesktopWindow()) != FALSE;
}

BOOL CDlgShortMessage::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    // The window clips its children: the title buttons are shaped by their
    // pictures so the title band shows round them.
    ShapeCloseButton(m_btClose);
    ShapeCloseButton(m_btMin);
    HICON hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128));
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);
    UpdateCaption();
    m_PaneBrush.CreateSolidBrush(SMS_BACK_COLOR);

    if (m_ChatEdit.SubclassDlgItem(IDC_SMS_CHAT, this)) {
        m_ChatEdit.SetBackgroundColor(FALSE, SMS_PANE_COLOR);
        m_ChatEdit.SendMessage(EM_SETWORDBREAKPROC, 0, (LPARAM)CSkinRichEdit::EditWordBreakProc);
    }
    if (m_HistoryEdit.SubclassDlgItem(IDC_SMS_HISTORY, this)) {
        m_HistoryEdit.SetBackgroundColor(FALSE, SMS_PANE_COLOR);
        m_HistoryEdit.SendMessage(EM_SETWORDBREAKPROC, 0, (LPARAM)CSkinRichEdit::EditWordBreakProc);
    }
    // Without the proxies the dialog has no panes, and goes on.
    if (m_ChatProxy.m_pInterface != nullptr || m_ChatProxy.LoadComponent())
        m_ChatProxy.m_pInterface->SetEditControl(static_cast<IEditControl*>(&m_ChatEdit));
    // A proxy still loaded from an earlier window is used again and only given the edit anew. The
    // interface is touched only when it exists or LoadComponent has succeeded.
    if (m_HistoryProxy.m_pInterface != nullptr || m_HistoryProxy.LoadComponent())
        m_HistoryProxy.m_pInterface->SetEditControl(static_cast<IEditControl*>(&m_HistoryEdit));

    static const UINT kButtons[6] = {IDC_SMS_SEND, IDC_SMS_CLOSE, IDC_SMS_SHOW_HISTORY,
                                     IDC_SMS_NEXT_PAGE, IDC_SMS_PREV_PAGE, IDC_SMS_EXPRESSION};
    // The order of kButtons fixes the indexes: m_Buttons[5] is the expression button that gets the
    // picture below.
    for (int i = 0; i < 6; i++) m_Buttons[i].SubclassDlgItem(kButtons[i], this);
    if (IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface) {
        // The caption is removed only once the picture is loaded, so the button is never left with
        // neither.
        if (m_Buttons[5].SetButtonImage(SMS_EXPRESSION_BITMAP, pRes->GetResInstance(), false, false, RGB(255, 0, 255)))
            m_Buttons[5].SetWindowText(L"");
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_SMS_INPUT, EM_LIMITTEXT, SHORT_MESSAGE_INPUT_MAX, 0);

    // Collapsed to the top of the separator: the history stays below.
    CRect rcWindow, rcSeparator;
    GetWindowRect(&rcWindow);
    // The full size must be read before the window is shrunk below, as OnShowHistory unfolds to
    // this height.
    m_FullSize = rcWindow.Size();
    CWnd* pSeparator = GetDlgItem(IDC_SMS_SEPARATOR);
    m_nCollapsedHeight = m_FullSize.cy;
    if (pSeparator != nullptr) {
        pSeparator->GetWindowRect(&rcSeparator);
        // Both values are screen coordinates, so the difference includes the title: a window top
        // at 100 and a separator top at 420 give a height of 320. Without a separator the
        // collapsed height equals the full one, and folding changes nothing.
        m_nCollapsedHeight = rcSeparator.top - rcWindow.top;
    }
    SetWindowPos(nullptr, 0, 0, m_FullSize.cx, m_nCollapsedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centred after the shrinking, so it is the collapsed window that stands in the middle.
    CenterWindow(CWnd::GetDesktopWindow());

    if (IMessageProxy* pProxy = m_ChatProxy.m_pInterface) {
        pProxy->InsertGeneralString(L"【温馨提示】", RGB(255, 0, 0), 0, false);
        pProxy->InsertGeneralString(L"客服人员不会以任何形式向您索取您的帐户信息，请用户提高警惕，保护好自己帐号密码！",
                                    RGB(0, 0, 0), 0, true);
    }
    GetDlgItem(IDC_SMS_INPUT)->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control.
    return FALSE;
}

// Called both when the window is made and when the target is set, so the two may come in either
// order; whichever comes second writes the caption.
void CDlgShortMessage::UpdateCaption() {
    if (GetSafeHwnd() == nullptr || m_dwTargetUserID == 0) return;
    CString strCaption;
    strCaption.Format(L"[ %s ] － [ %s ]", (LPCWSTR)m_strTargetName, (LPCWSTR)m_strServerName);
    SetWindowText(strCaption);
}

// The path is built from the current directory at the time of the call, the logged-on user's id
// and the partner's id, so each pair has its own path.
void CDlgShortMessage::SetHistoryPath(DWORD dwPartnerID, bool bCreate) {
    WCHAR szFolder[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, szFolder);
    m_strHistoryPath = ::GetHistoryPath(szFolder, g_GlobalUnits.m_LogonUser.dwUserID, dwPartnerID, bCreate).c_str();
}

// May be called with or without a window. A null item drops the pointer but keeps the last id and
// name, so the caption, the sender and the history still refer to the same user.
void CDlgShortMessage::SetUserItem(IUserItem* pIUserItem, LPCWSTR pszServerName) {
    DWORD dwOldTarget = m_dwTargetUserID;
    m_pTargetUserItem = pIUserItem;
    if (pIUserItem != nullptr) {
        m_dwTargetUserID = pIUserItem->GetUserID();
        WCHAR szName[32];
        // Takes 32 characters whatever the name's length, so the source field must hold that many.
        // The last one becomes the terminator, which leaves at most 31 to show.
        memcpy(szName, pIUserItem->GetUserData()->szNickName, sizeof(szName));
        szName[31] = 0;
        m_strTargetName = szName;
    }
    m_strServerName = pszServerName != nullptr ? pszServerName : L"";
    m_Sender.SetTarget(m_dwTargetUserID, m_pTargetUserItem);
    if (GetSafeHwnd() != nullptr) {
        UpdateCaption();
        // Only a change between two real users clears the pane and the input. Going from 0 to 15
        // keeps the opening notice, 15 to 15 keeps the talk, and 15 to 22 clears it.
        if (dwOldTarget != 0 && dwOldTarget != m_dwTargetUserID) {
            if (IMessageProxy* pProxy = m_ChatProxy.m_pInterface) pProxy->CleanScreen();
            SetDlgItemText(IDC_SMS_INPUT, L"");
        }
        GetDlgItem(IDC_SMS_INPUT)->SetFocus();
        Invalidate(FALSE);
    }
    // Another target may have fewer pages, so paging starts again at 0. The path is set without
    // bCreate, as nothing is written yet.
    m_wPageIndex = 0;
    SetHistoryPath(m_dwTargetUserID, false);
}

void CDlgShortMessage::BringToFront() {
    if (GetSafeHwnd() == nullptr) return;
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    BringWindowToTop();
    SetForegroundWindow();
    // The window stays above ordinary windows from here on, even after it loses the activation;
    // the flags leave its place and size alone.
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Writes a head line with name and time in the colour of the side that spoke, then the text in
// crColor with its expressions as faces. Null strings are shown as empty.
void CDlgShortMessage::InsertMessage(LPCWSTR pszSendName, LPCWSTR pszText, COLORREF crColor, bool bOwn,
                                     const SYSTEMTIME& Time) {
    IMessageProxy* pProxy = m_ChatProxy.m_pInterface;
    if (pProxy == nullptr) return;
    SYSTEMTIME Shown = Time;
    // No real date has day 0, so a zeroed Time stands for now.
    if (Shown.wDay == 0) GetLocalTime(&Shown);
    CString strHead;
    // The two-digit fields turn 9:5:7 into 09:05:07.
    strHead.Format(L"%s %02d:%02d:%02d\n   ", pszSendName != nullptr ? pszSendName : L"", (int)Shown.wHour,
                   (int)Shown.wMinute, (int)Shown.wSecond);
    pProxy->InsertGeneralString(strHead, bOwn ? SMS_OWN_COLOR : SMS_OTHER_COLOR, 0, false);
    pProxy->InsertFaceString(pszText != nullptr ? pszText : L"", crColor, 0, true);
    pProxy->InsertGeneralString(L"", 0, 0, true);
}

void CDlgShortMessage::InsertSystemLine(LPCWSTR pszText) {
    if (IMessageProxy* pProxy = m_ChatProxy.m_pInterface) pProxy->InsertSystemString(pszText, 0);
}

void CDlgShortMessage::SaveHistoryMessage(DWORD dwPartnerID, LPCWSTR pszSendName, LPCWSTR pszText,
                                          const SYSTEMTIME& Time) {
    // bCreate is true because the file is about to be written. The path remains in
    // m_strHistoryPath, which is where ShowHistoryPage reads.
    SetHistoryPath(dwPartnerID, true);
    AppendHistoryMessage((LPCWSTR)m_strHistoryPath, pszSendName, pszText, Time);
}

void CDlgShortMessage::SendShortMessage() {
    CWnd* pInput = GetDlgItem(IDC_SMS_INPUT);
    if (pInput == nullptr) return;
    pInput->SetFocus();
    CString strText;
    pInput->GetWindowText(strText);
    const tagLogonUser& Me = g_GlobalUnits.m_LogonUser;
    LPCWSTR pszLine = nullptr;
    // The sender may hand back a line to show whatever the result is, so pszLine and Result are
    // looked at separately.
    CShortMessageSender::enResult Result =
        m_Sender.Send(strText, Me.dwUserID, Me.cbRoomRankByte != 0, (COLORREF)g_SystemOption.m_nChatTX, &pszLine);
    // Taken back from the sender so that both hold the same pointer after the send.
    m_pTargetUserItem = m_Sender.GetTargetUserItem();
    if (pszLine != nullptr) InsertSystemLine(pszLine);
    // Text that was not sent stays in the input, ready for another try.
    if (Result == CShortMessageSender::Sent) pInput->SetWindowText(L"");
}

// Reads the whole file again at each call, so messages saved since the last page turn are counted.
// The pane is emptied before the target is tested, so no old lines remain when there is no target.
void CDlgShortMessage::ShowHistoryPage() {
    IMessageProxy* pProxy = m_HistoryProxy.m_pInterface;
    if (pProxy != nullptr) pProxy->CleanScreen();
    if (m_dwTargetUserID == 0) return;
    std::vector<HistoryMessage> Messages;
    ReadHistoryFile((LPCWSTR)m_strHistoryPath, Messages);
    m_wPageCount = GetHistoryPageCount(Messages.size());
    // Keeps the index inside the file as it is now: index 4 with 3 pages becomes 2. The page count
    // must be at least 1, as 0 - 1 would wrap to 65535.
    if (m_wPageIndex >= m_wPageCount) m_wPageIndex = (WORD)(m_wPageCount - 1);
    if (pProxy == nullptr) return;
    for (const std::wstring& strLine : GetHistoryPage(Messages, m_wPageIndex))
        pProxy->InsertGeneralString(strLine.c_str(), SMS_HISTORY_COLOR, 0, true);
}

// Only the window is destroyed here; the proxies stay loaded until the destructor.
void CDlgShortMessage::OnClose() { DestroyWindow(); }

void CDlgShortMessage::OnShowHistory() {
    m_bShowHistory = !m_bShowHistory;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The current width is kept, so a window the user has widened stays wide; the height switches
    // between the two values measured in OnInitDialog.
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), m_bShowHistory ? m_FullSize.cy : m_nCollapsedHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (m_bShowHistory) ShowHistoryPage();
}

// Next moves towards page 0 and Prev towards higher indexes.
void CDlgShortMessage::OnNextPage() {
    if (m_wPageIndex == 0) return;
    m_wPageIndex--;
    ShowHistoryPage();
}

void CDlgShortMessage::OnPrevPage() {
    // With 3 pages, index 2 is the last: 2 + 1 >= 3 returns. The count is 1 until ShowHistoryPage
    // has read a file, so this does nothing before then.
    if (m_wPageIndex + 1 >= m_wPageCount) return;
    m_wPageIndex++;
    ShowHistoryPage();
}

// Creates the picker on first use and later only moves and shows it. False means there is no
// button or the picker could not be created.
bool ShowExpressionPicker(CExpression& Picker, CWnd* pOwner, CWnd* pButton, bool bRightAligned) {
    if (pButton == nullptr) return false;
    if (Picker.GetSafeHwnd() == nullptr && !Picker.CreateExpression(pOwner)) return false;
    CRect rcButton;
    pButton->GetWindowRect(&rcButton);
    CSize Size;
    Picker.GetFixSize(Size);
    // The picker stands on the button's top edge in screen coordinates. For a button from 200 to
    // 260 with its top at 500 and a picker of 180 by 120, x is 200, or 80 when right aligned, and
    // y is 380.
    int x = bRightAligned ? rcButton.right - Size.cx : rcButton.left;
    Picker.SetWindowPos(nullptr, x, rcButton.top - Size.cy, Size.cx, Size.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    Picker.SetFocus();
    return true;
}

void CDlgShortMessage::OnExpression() {
    ShowExpressionPicker(m_Expression, this, GetDlgItem(IDC_SMS_EXPRESSION), false);
}

// Appends the expression's text code to the input; an index without an item is ignored. The code
// goes to the end wherever the caret was, and the caret then follows it so typing can go on.
LRESULT CDlgShortMessage::OnHitExpression(WPARAM wParam, LPARAM) {
    CExpressionItem* pItem = CExpression::GetExpressItem((WORD)wParam);
    CWnd* pInput = GetDlgItem(IDC_SMS_INPUT);
    if (pItem == nullptr || pInput == nullptr) return 0;
    CString strText;
    pInput->GetWindowText(strText);
    strText += pItem->m_szChatString;
    pInput->SetWindowText(strText);
    pInput->SetFocus();
    pInput->SendMessage(EM_SETSEL, strText.GetLength(), strText.GetLength());
    return 0;
}

BOOL CDlgShortMessage::PreTranslateMessage(MSG* pMsg) {
    // Ctrl+Enter sends; Enter alone makes a new line in the input.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        // TRUE marks the key as handled, so the input does not also receive it as a line break.
        SendShortMessage();
        return TRUE;
    }
    return CRgnDialog::PreTranslateMessage(pMsg);
}

void CDlgShortMessage::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
    pInfo->ptMinTrackSize.x = 300;
    pInfo->ptMinTrackSize.y = 250;
}

HBRUSH CDlgShortMessage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        pDC->SetBkMode(TRANSPARENT);
        // The system paints with the brush after this returns, so it has to be a member rather
        // than a local.
        return (HBRUSH)m_PaneBrush.GetSafeHandle();
    }
    return CRgnDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Draws everything into a bitmap and copies it once, which avoids flicker. CPaintDC comes before
// the empty test because it validates the window; otherwise WM_PAINT would keep coming.
void CDlgShortMessage::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    CDC Buffer;
    Buffer.CreateCompatibleDC(&dc);
    CBitmap Bitmap;
    Bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = Buffer.SelectObject(&Bitmap);
    Buffer.FillSolidRect(&rc, SMS_BACK_COLOR);
    // The skin covers the whole area and the body is then filled over it, so only the title band
    // and the frame remain visible.
    DrawViewBack(&Buffer, rc.Width(), rc.Height());
    // Below the title, inside the frame.
    CRect rcBody(GetXExcursionPos(), GetTitleHeight(), rc.Width() - GetXExcursionPos(),
                 rc.Height() - GetYExcursionPos());
    if (!rcBody.IsRectEmpty()) Buffer.FillSolidRect(&rcBody, SMS_BACK_COLOR);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &Buffer, 0, 0, SRCCOPY);
    // Bitmap is destroyed before Buffer, and a bitmap still selected into a DC cannot be deleted,
    // so the old one goes back first.
    Buffer.SelectObject(pOld);
}
