/*
 * Moves coins between the player's purse and bank, or to another account, by requests to the
 * server, and shows both balances. SetBankMode arranges the controls for the chosen operation,
 * OnAmountChange keeps m_lAmount in step with the edit, OnOK checks the input and SendBankRequest
 * builds the request that fits the mode. OnServiceRead writes the new balances into the shared
 * logon user and then copies them to m_lGold and m_lBankDeposit, the limits OnOK checks against.
 * Inputs are switched off before sending and come back with a result, a failed send or
 * OnServiceIdle.
 */
#include "hall/plaza/ServiceBank.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "shared/baselib/ZQEncrypt.h"
#include <stdlib.h>

namespace {
// The controls locked during a request. The button for changing the password is not among them.
const UINT kInputs[] = {IDOK, IDCANCEL, IDC_BANK_REFRESH, IDC_BANK_ACCOUNT, IDC_BANK_PASSWORD, IDC_BANK_AMOUNT};
// The order in which Tab visits the edits; PreTranslateMessage skips the hidden ones.
const UINT kTabRing[] = {IDC_BANK_ACCOUNT, IDC_BANK_AMOUNT, IDC_BANK_PASSWORD};

void ShowBankMessage(const wchar_t* pszText) { ShowInformationEx(pszText, 0, MB_ICONINFORMATION, L"系统消息"); }
}  // namespace

BEGIN_MESSAGE_MAP(CServiceBank, CServiceItem)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_EN_CHANGE(IDC_BANK_AMOUNT, OnAmountChange)
END_MESSAGE_MAP()

CServiceBank::CServiceBank()
    : CServiceItem(IDD_SERVICE_BANK_PAGE), m_uTabControl(0), m_nBankMode(11), m_lGold(0), m_lBankDeposit(0),
      m_lAmount(0), m_bBusy(false) {
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
    m_brStatic.CreateSolidBrush(SERVICE_PAGE_COLOR);
}

CServiceBank::~CServiceBank() {}

const wchar_t* CServiceBank::GetServiceItemName() {
    switch (m_nBankMode) {
    case 11: return L"存入金币";
    case 12: return L"取出金币";
    case 13: return L"赠送金币";
    }
    return L"";
}

BOOL CServiceBank::OnInitDialog() {
    CServiceItem::OnInitDialog();
    HINSTANCE hRes = GetHallResInstance();
    const UINT uButtonImage = (UINT)g_GlobalUnits.m_HallResourceTable.uResource[101];
    struct {
        CSkinButton* pButton;
        UINT uID;
        COLORREF crText;
    } const kButtons[] = {{&m_btOK, IDOK, RGB(0, 50, 101)},
                          {&m_btChangePassword, IDC_BANK_CHANGE_PASSWORD, RGB(0, 50, 101)},
                          {&m_btCancel, IDCANCEL, RGB(154, 51, 52)},
                          {&m_btRefresh, IDC_BANK_REFRESH, RGB(50, 103, 51)}};
    for (const auto& Button : kButtons) {
        Button.pButton->SubclassDlgItem(Button.uID, this);
        Button.pButton->SetButtonImage(uButtonImage, hRes, false, true, RGB(255, 0, 255));
        Button.pButton->SetTextColor(Button.crText, RGB(255, 255, 255), false);
    }
    m_btChangePassword.SetWindowText(L"修改密码");
    m_btRefresh.SetWindowText(L"刷新资料");
    m_edAccount.SubclassDlgItem(IDC_BANK_ACCOUNT, this);
    m_edPassword.SubclassDlgItem(IDC_BANK_PASSWORD, this);
    m_edAmount.SubclassDlgItem(IDC_BANK_AMOUNT, this);
    m_edAccount.LimitText(33);
    m_edPassword.LimitText(33);
    // Eleven digits are just enough to type BANK_AMOUNT_MAX, 10000000000; larger numbers of eleven
    // digits are shortened by OnAmountChange.
    m_edAmount.LimitText(11);

    // Has to follow the subclassing above, because it sets texts and the focus through the edit
    // and button members.
    SetBankMode(m_nBankMode);
    // Amount 0 asks for the current balances.
    SendBankRequest(0, nullptr, nullptr);

    const UINT uFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    for (UINT uID : {IDC_BANK_ACCOUNT, IDC_BANK_AMOUNT, IDC_BANK_PASSWORD}) {
        const int y = uID == IDC_BANK_ACCOUNT ? 70 : uID == IDC_BANK_AMOUNT ? 95 : 120;
        GetDlgItem(uID)->SetWindowPos(nullptr, 100, y, 100, 20, uFlags);
    }
    // IDOK and the password button share the place 150, 173, since SetBankMode shows only one of
    // them at a time.
    struct {
        UINT uID;
        int x, y;
    } const kPlaces[] = {{IDC_BANK_LABEL_ACCOUNT, 25, 73}, {IDC_BANK_LABEL_AMOUNT, 37, 98},
                         {IDC_BANK_LABEL_PASSWORD, 37, 123}, {IDC_BANK_LABEL_MINIMUM, 205, 100},
                         {IDC_BANK_LABEL_HINT, 38, 220}, {IDC_BANK_LABEL_FEE, 38, 238},
                         {IDC_BANK_REFRESH, 61, 173}, {IDOK, 150, 173},
                         {IDC_BANK_CHANGE_PASSWORD, 150, 173}, {IDCANCEL, 240, 173}};
    for (const auto& Place : kPlaces)
        GetDlgItem(Place.uID)->SetWindowPos(nullptr, Place.x, Place.y, 0, 0, uFlags | SWP_NOSIZE);
    CString strFee;
    // The rate is a fraction and is shown per thousand: 0.005 appears as 5.00‰.
    strFee.Format(L"1.每次赠送，系统收取 %0.2f‰ 的服务费", g_GlobalUnits.m_dBankFeeRate * 1000);
    SetDlgItemText(IDC_BANK_LABEL_FEE, strFee);
    // FALSE tells the dialog manager that the focus has been set already, by SetBankMode; TRUE
    // would let it move the focus to its own first choice.
    return FALSE;
}

// An ID without a control is ignored, so a caller may run through a whole range of IDs.
void CServiceBank::ShowControl(UINT uID, bool bShow) {
    CWnd* pControl = GetDlgItem(uID);
    if (pControl != nullptr) pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// May be called before the window exists: the mode and balances are then only stored, and
// OnInitDialog calls it again with the stored mode to arrange the controls.
void CServiceBank::SetBankMode(int nMode) {
    m_nBankMode = nMode;
    m_bBusy = false;
    // Forgets the Tab position, since the edit it names may be hidden in the new mode; the next
    // Tab then goes to the amount.
    m_uTabControl = 0;
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    if (GetSafeHwnd() != nullptr) {
        // Without a bank password no operation is offered: only the button that leads to setting
        // one stays visible, and OnPaint draws a prompt in the free space.
        if (User.cbBankPasswordSet == 0) {
            for (UINT uID : {(UINT)IDOK, (UINT)IDCANCEL, (UINT)IDC_BANK_REFRESH, (UINT)IDC_BANK_ACCOUNT,
                             (UINT)IDC_BANK_PASSWORD, (UINT)IDC_BANK_AMOUNT})
                ShowControl(uID, false);
            // Relies on the label IDs being consecutive from IDC_BANK_LABEL_ACCOUNT to
            // IDC_BANK_LABEL_FEE.
            for (UINT uID = IDC_BANK_LABEL_ACCOUNT; uID <= IDC_BANK_LABEL_FEE; uID++) ShowControl(uID, false);
            ShowControl(IDC_BANK_CHANGE_PASSWORD, true);
        } else {
            ShowControl(IDOK, true);
            ShowControl(IDCANCEL, true);
            ShowControl(IDC_BANK_REFRESH, true);
            ShowControl(IDC_BANK_CHANGE_PASSWORD, false);
            const bool bTransfer = nMode == 13;
            ShowControl(IDC_BANK_ACCOUNT, bTransfer);
            // A deposit (11) needs no password, so the edit and its label show only for the other
            // modes.
            ShowControl(IDC_BANK_PASSWORD, nMode != 11);
            ShowControl(IDC_BANK_LABEL_AMOUNT, true);
            ShowControl(IDC_BANK_LABEL_PASSWORD, nMode != 11);
            ShowControl(IDC_BANK_LABEL_ACCOUNT, bTransfer);
            ShowControl(IDC_BANK_LABEL_HINT, bTransfer);
            ShowControl(IDC_BANK_LABEL_FEE, bTransfer);
            if (!bTransfer) ShowControl(IDC_BANK_LABEL_MINIMUM, false);
            m_btOK.SetWindowText(nMode == 11 ? L"确认存入" : nMode == 12 ? L"确认取出" : L"确认赠送");
            if (bTransfer) {
                // Empties the recipient so that a name from an earlier transfer is not carried
                // into a new one.
                m_edAccount.SetWindowText(L"");
                m_edAccount.SetFocus();
            } else {
                m_edAmount.SetFocus();
            }
            ShowControl(IDC_BANK_AMOUNT, true);
            SendMessage(DM_SETDEFID, 0, 0);
        }
    }
    // Copied outside the window check, so the limits for OnOK are set even when there is nothing
    // to arrange yet.
    m_lGold = User.lGold;
    m_lBankDeposit = User.lBankDeposit;
}

// Runs on each change of the edit and is the only place that sets m_lAmount after construction. An
// empty edit gives 0, which CheckAmount refuses.
void CServiceBank::OnAmountChange() {
    CString strText;
    m_edAmount.GetWindowText(strText);
    wchar_t* pszEnd = nullptr;
    m_lAmount = _wcstoi64((LPCWSTR)strText, &pszEnd, 10);
    // 12345678901 is above the maximum and becomes 1234567890, while 10000000000 itself stays.
    // SetWindowText raises EN_CHANGE again, so a nested call stores the shortened amount.
    if (m_lAmount > BANK_AMOUNT_MAX && strText.GetLength() > 0)
        m_edAmount.SetWindowText(strText.Left(strText.GetLength() - 1));
}

BOOL CServiceBank::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_CHAR && pMsg->hwnd == m_edAmount.GetSafeHwnd()) {
        const WPARAM c = pMsg->wParam;
        // Returning TRUE drops the character before the edit sees it. A minus sign is dropped, and
        // so are control characters such as that of Ctrl+V.
        if (!(c >= L'0' && c <= L'9') && c != VK_BACK) return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && g_GlobalUnits.m_LogonUser.cbBankPasswordSet != 0) {
        int nRemembered = -1;
        // The remembered edit counts only if it is still visible; otherwise Tab starts at the
        // amount.
        for (int i = 0; i < 3; i++)
            if (kTabRing[i] == m_uTabControl && GetDlgItem(kTabRing[i])->IsWindowVisible()) nRemembered = i;
        UINT uNext = IDC_BANK_AMOUNT;
        if (nRemembered >= 0) {
            // Walks the ring from the remembered edit and wraps around. In a withdrawal, from the
            // password (2): (2 + 1) % 3 = 0 is the hidden account, then (2 + 2) % 3 = 1 is the
            // amount. In a deposit the third step comes back to the amount itself.
            for (int n = 1; n <= 3; n++) {
                UINT uID = kTabRing[(nRemembered + n) % 3];
                if (GetDlgItem(uID)->IsWindowVisible()) {
                    uNext = uID;
                    break;
                }
            }
        }
        GetDlgItem(uNext)->SetFocus();
        m_uTabControl = uNext;
        return TRUE;
    }
    return CServiceItem::PreTranslateMessage(pMsg);
}

void CServiceBank::Refuse(const wchar_t* pszText, UINT uFocusID, bool bSelectAll) {
    // The message box comes first, because the focus has to be set after it has closed.
    ShowBankMessage(pszText);
    CEdit* pEdit = (CEdit*)GetDlgItem(uFocusID);
    pEdit->SetFocus();
    // With the whole text selected, the next key typed replaces the refused entry.
    if (bSelectAll) pEdit->SetSel(0, -1);
}

// Accepts 1 up to and including lLimit. With a limit of 500, both 0 and 501 bring the message with
// the range; with a limit of 0 no amount could pass, so pszEmpty is shown instead. Refusing 0
// matters further on, as SendBankRequest takes it for a balance query.
bool CServiceBank::CheckAmount(INT64 lLimit, const wchar_t* pszEmpty) {
    if (m_lAmount > 0 && m_lAmount <= lLimit) return true;
    if (lLimit > 0) {
        CString strText;
        strText.Format(L"您输入的金币值必须在1和%I64d之间", lLimit);
        Refuse(strText, IDC_BANK_AMOUNT, true);
    } else {
        Refuse(pszEmpty, IDC_BANK_AMOUNT, true);
    }
    return false;
}

// Checks one condition after another and stops at the first that fails, with the focus in the edit
// concerned. A deposit is limited by the carried coins, the other two modes by the bank balance.
void CServiceBank::OnOK() {
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    if (m_nBankMode == 11) {
        if (CheckAmount(m_lGold, L"您的当前金币数目为0,不能进行存储操作!")) SendBankRequest(m_lAmount, nullptr, nullptr);
        return;
    }
    if (m_nBankMode != 12 && m_nBankMode != 13) return;
    if (!CheckAmount(m_lBankDeposit, m_nBankMode == 12
                                         ? L"您的存储金币数目为0,不能进行提取操作!"
                                         : L"您的存储金币数目为0,不能进行赠送操作,请确保银行中有足够的金币再进行赠送!"))
        return;
    wchar_t szPassword[33] = L"";
    m_edPassword.GetWindowText(szPassword, 33);
    if (szPassword[0] == 0) {
        m_edPassword.SetWindowText(L"");
        Refuse(L"密码不能为空，请重新输入密码！", IDC_BANK_PASSWORD, false);
        return;
    }
    if (m_nBankMode == 12) {
        SendBankRequest(m_lAmount, szPassword, nullptr);
        return;
    }
    wchar_t szAccount[33] = L"";
    GetControlText(IDC_BANK_ACCOUNT, szAccount, 33);
    if (szAccount[0] == 0) {
        Refuse(L"请输入接收赠送玩家的帐号!", IDC_BANK_ACCOUNT, false);
        return;
    }
    // Compared without regard to case, so the user's own name in other letters is refused as well.
    if (_wcsicmp(szAccount, User.szAccounts) == 0) {
        Refuse(L"不能赠送给自己", IDC_BANK_ACCOUNT, false);
        return;
    }
    wchar_t szAsk[512];
    // _snwprintf writes no terminator when the text fills the 511 characters, hence the explicit
    // zero in the last element.
    _snwprintf(szAsk, 511, L"您确定要给账号为[ %s ]的玩家转账 %I64d ？", szAccount, m_lAmount);
    szAsk[511] = 0;
    // Only a transfer asks for confirmation, and any answer but Yes sends nothing.
    if (ShowInformationEx(szAsk, 0, MB_YESNO | MB_ICONINFORMATION, L"Korvel") == IDYES)
        SendBankRequest(m_lAmount, szPassword, szAccount);
}

void CServiceBank::EnableInputs(bool bEnable) {
    for (UINT uID : kInputs) {
        CWnd* pControl = GetDlgItem(uID);
        if (pControl != nullptr) pControl->EnableWindow(bEnable);
    }
}

void CServiceBank::SendBankRequest(INT64 lAmount, const wchar_t* pszPassword, const wchar_t* pszAccount) {
    // The inputs are locked before sending, so each path on which nothing goes out has to unlock
    // them again.
    EnableInputs(false);
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    // A query does not depend on the mode; it leaves m_bBusy and the typed password as they are.
    if (lAmount == 0) {
        DWORD dwUserID = User.dwUserID;
        if (!SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_BANK_QUERY, &dwUserID, sizeof(dwUserID))) EnableInputs(true);
        return;
    }
    bool bSent = false;
    if (m_nBankMode == 11) {
        tagBankDeposit Request;
        memset(&Request, 0, sizeof(Request));
        Request.dwUserID = User.dwUserID;
        Request.lAmount = lAmount;
        bSent = SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_BANK_DEPOSIT, &Request, sizeof(Request));
    } else if (m_nBankMode == 12) {
        tagBankWithdraw Request;
        memset(&Request, 0, sizeof(Request));
        Request.dwUserID = User.dwUserID;
        Request.lAmount = lAmount;
        // The request carries the MD5 digest of the password, not the typed text. A null password
        // is hashed as an empty one.
        CZQEncrypt::MD5Encrypt(pszPassword != nullptr ? pszPassword : L"", Request.szPassword);
        bSent = SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_BANK_WITHDRAW, &Request, sizeof(Request));
    } else if (m_nBankMode == 13) {
        tagBankTransfer Request;
        memset(&Request, 0, sizeof(Request));
        Request.dwUserID = User.dwUserID;
        Request.lAmount = lAmount;
        // wcsncpy stops after 31 characters and may add no terminator; the cleared structure
        // supplies it.
        if (pszAccount != nullptr) wcsncpy(Request.szAccount, pszAccount, 31);
        CZQEncrypt::MD5Encrypt(pszPassword != nullptr ? pszPassword : L"", Request.szPassword);
        bSent = SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_BANK_TRANSFER, &Request, sizeof(Request));
    }
    // Also reached with a mode other than 11, 12 or 13, as no request is built then. The password
    // stays in its edit, so the user can try again.
    if (!bSent) {
        EnableInputs(true);
        return;
    }
    // Marks a coin request as under way; OnServiceRead needs this to decide about the
    // notification.
    m_bBusy = true;
    // The password is wiped once it has been used, so the next withdrawal or transfer needs it
    // typed again.
    m_edPassword.SetWindowText(L"");
}

// Handles replies from two sources, the room and the lobby's logon server, whose result codes
// differ; the main command decides which pair of codes applies.
bool CServiceBank::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    const WORD wSub = Command.wSubCmdID;
    const bool bRoom = Command.wMainCmdID == ROOM_MAIN_SERVICE;
    const bool bSuccess = bRoom ? wSub == ROOM_SERVICE_SUCCESS : wSub == SERVICE_SUB_BANK_SUCCESS;
    const bool bFailure = bRoom ? wSub == ROOM_SERVICE_FAILURE : wSub == SERVICE_SUB_BANK_FAILURE;
    WCHAR szMessage[SERVICE_TEXT_CHARS] = L"";
    if (bSuccess) {
        // Done before decoding, so the page can be used again even if the reply turns out
        // unreadable.
        EnableInputs(true);
        tagBankResultText Result;
        if (!DecodeBankResult(pData, wDataSize, Result, L"ServiceBank")) return false;
        tagLogonUser& User = g_GlobalUnits.m_LogonUser;
        // The shared record is updated first; OnPaint draws from it and the members are copied
        // from it below.
        User.lGold = Result.lGold;
        User.lBankDeposit = Result.lBankDeposit;
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
        wcscpy(szMessage, Result.szText);
        // A query does not set m_bBusy, and room replies are left out. Clearing the flag before
        // posting means that one request brings one notification at most.
        if (!bRoom && m_bBusy) {
            m_bBusy = false;
            GetLobbyServices()->PostTaskNotify(2, 7);
        }
    } else if (bFailure) {
        EnableInputs(true);
        if (!DecodeServiceText(pData, wDataSize, szMessage, L"ServiceBank")) return false;
    }
    // The balances are painted, not held in controls, so they change on screen only through a
    // repaint.
    Invalidate();
    m_lGold = g_GlobalUnits.m_LogonUser.lGold;
    m_lBankDeposit = g_GlobalUnits.m_LogonUser.lBankDeposit;
    // Shown last, because the box waits for the user and the balances should be up to date by
    // then.
    if (szMessage[0] != 0) ShowBankMessage(szMessage);
    return true;
}

BOOL CServiceBank::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_BANK_REFRESH: SendBankRequest(0, nullptr, nullptr); return TRUE;
        case IDC_BANK_CHANGE_PASSWORD:
            // Posted rather than sent, so this click is finished before the parent acts on it. The
            // mode travels along in lParam.
            GetParent()->PostMessage(WM_COMMAND, IDC_SERVICE_TAB_4, (LPARAM)m_nBankMode);
            return TRUE;
        }
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

void CServiceBank::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, SERVICE_PAGE_COLOR);
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ hOld = dc.SelectObject((HGDIOBJ)SendMessage(WM_GETFONT));
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    dc.SetTextColor(RGB(255, 255, 255));
    // The same condition as in SetBankMode: the balances appear with the controls, and the prompt
    // takes their place when no password is set.
    if (User.cbBankPasswordSet != 0) {
        dc.TextOut(37, 23, L"携带金币：");
        dc.TextOut(37, 45, L"银行金币：");
        CString strGold, strBank;
        strGold.Format(L"%I64d", User.lGold);
        strBank.Format(L"%I64d", User.lBankDeposit);
        dc.SetTextColor(RGB(255, 204, 0));
        dc.TextOut(101, 23, strGold);
        dc.TextOut(101, 45, strBank);
    } else {
        dc.TextOut(70, 135, L"初次使用银行服务，请设置您的银行密码!");
    }
    dc.SelectObject(hOld);
}

HBRUSH CServiceBank::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetBkColor(RGB(231, 234, 243));
        return (HBRUSH)m_brEdit.GetSafeHandle();
    }
    if (nCtlColor == CTLCOLOR_STATIC) {
        // A missing window gives ID 0, which matches neither of the two highlighted labels and so
        // gets the white text.
        const int nID = pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(nID == IDC_BANK_LABEL_MINIMUM || nID == IDC_BANK_LABEL_HINT ? RGB(255, 103, 0)
                                                                                      : RGB(255, 255, 255));
        // The brush has the page colour, so the transparent label text blends into the painted
        // background.
        return (HBRUSH)m_brStatic.GetSafeHandle();
    }
    return CServiceItem::OnCtlColor(pDC, pWnd, nCtlColor);
}
