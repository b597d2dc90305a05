// Logon dialog.
#include "hall/frame/DlgLogon.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/SystemOption.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/Courier.h"
#include "components/versionguard/VersionGuard.h"
#include "controls/SkinResourceManager.h"
#include "shared/baselib/ZQEncrypt.h"
#include "components/hallres/res/resource.h"
#include "DescribeItem.h"
#include <algorithm>
#include <vector>

namespace {
// Runs the logon window from filling the account list to storing the account after a logon.
// OnInitDialog lays out the controls and loads the remembered accounts from registry sub-keys
// named by user id. OnOK and OnRegister then settle m_szAccounts, m_strPassword and
// m_cbRegisterMode and hand over to the plaza view item; SendLogonPacket builds its request from
// these members, so they must be set before the handover. SaveLogonAccount stores the account
// under the user id in g_GlobalUnits.m_LogonUser and destroys the window. For a remembered
// password the edit shows just a placeholder, and m_cbPasswordEdited tells whether the edit's text
// or m_strPassword counts.
const COLORREF kEditBack = RGB(0xE7, 0xEA, 0xF3);   // 0xF3EAE7
const COLORREF kStaticBack = RGB(0xC4, 0xCE, 0xDA);  // 0xDACEC4
const COLORREF kButtonText = RGB(40, 56, 80);        // the light buttons' texts
const COLORREF kLogonText = RGB(255, 255, 255);      // the log-on button's text
// Bounds the buffer ReadRegistryText allocates; a larger value counts as unreadable.
const DWORD kRegistryValueMax = 64 * 1024;           // bytes


// Pages the dialog's buttons open.
struct tagPageButton {
    UINT uID;
    WORD wPage;
};
// OnCommand searches this table by control id: a click on 1017 opens global page 1200. 1093 and
// 1020 share page 1101.
const tagPageButton kPageButtons[] = {{1017, 1200}, {1093, 1101}, {1094, 1000},
                                      {1020, 1101}, {1018, 1002}, {1019, 1001}};

// A REG_SZ value read whole (up to kRegistryValueMax bytes).
bool ReadRegistryText(HKEY hKey, const wchar_t* pszName, CString& strValue) {
    // Emptied first, so callers that ignore the result, such as LoadAccountList, see an empty
    // string after a failure.
    strValue.Empty();
    DWORD dwType = 0, cbValue = 0;
    // Without a buffer the call yields just the type and the size in bytes.
    if (::RegQueryValueExW(hKey, pszName, nullptr, &dwType, nullptr, &cbValue) != ERROR_SUCCESS) return false;
    if (dwType != REG_SZ || cbValue > kRegistryValueMax) return false;
    // The extra zeroed element leaves room for a terminator, which a stored string may lack: 10
    // bytes give 5 + 1 = 6 elements.
    std::vector<wchar_t> Value(cbValue / sizeof(wchar_t) + 1, 0);
    // The value can change between the two calls, so the type is tested again. One that has grown
    // past cbValue makes this call fail.
    if (::RegQueryValueExW(hKey, pszName, nullptr, &dwType, (BYTE*)Value.data(), &cbValue) != ERROR_SUCCESS ||
        dwType != REG_SZ)
        return false;
    // cbValue is now the number of bytes read. 10 bytes put the zero at index 5, and the min keeps
    // the index inside the vector.
    Value[std::min<size_t>(cbValue / sizeof(wchar_t), Value.size() - 1)] = 0;
    strValue = Value.data();
    return true;
}

// The size is in bytes and includes the terminator, as REG_SZ expects: a text of 3 characters is
// written as (3 + 1) * 2 = 8 bytes.
bool WriteRegistryText(HKEY hKey, const wchar_t* pszName, const wchar_t* pszValue) {
    return ::RegSetValueExW(hKey, pszName, 0, REG_SZ, (const BYTE*)pszValue,
                            (DWORD)((wcslen(pszValue) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// A positive decimal number (the sub-key names of remembered accounts).
DWORD ParseUserID(const wchar_t* pszName) {
    // Ten digits are enough for the largest DWORD, 4294967295, and the limit keeps the 64-bit sum
    // from overflowing.
    if (pszName == nullptr || pszName[0] == 0 || wcslen(pszName) > 10) return 0;
    unsigned long long qwValue = 0;
    for (const wchar_t* p = pszName; *p != 0; p++) {
        // One character that is no digit rejects the whole name, so "12a" gives 0 and not 12.
        if (*p < L'0' || *p > L'9') return 0;
        // "123" grows as 1, 12, 123.
        qwValue = qwValue * 10 + (*p - L'0');
    }
    // Ten digits can still be too large: 4294967296 gives 0. Callers read 0 as "not a user id".
    return qwValue > 0 && qwValue <= 0xFFFFFFFFull ? (DWORD)qwValue : 0;
}

}  // namespace

// A remembered password: the protected form, or the older scrambled one.
bool DecodeRememberedPassword(const wchar_t* pszStored, CString& strPassword) {
    // The stored text is tried as the protected form first; the older form is attempted when that
    // fails.
    if (UnprotectUserText(pszStored, strPassword)) return true;
    wchar_t szText[34] = L"";
    if (!CZQEncrypt::XorCrevasse(pszStored, szText, 34)) return false;
    strPassword = szText;
    ::SecureZeroMemory(szText, sizeof(szText));
    return true;
}

BEGIN_MESSAGE_MAP(CDlgLogon, CRgnDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgLogon::CDlgLogon()
    : CRgnDialog(IDD_LOGON), m_cbRegisterMode(FALSE), m_cbRegisterRunning(FALSE), m_cbPasswordEdited(FALSE), m_cbPanePagesOpened(FALSE),
      m_pPlazaViewItem(nullptr) {
    // An empty string from the start, as GetLogonAccount may copy it before an account was
    // entered.
    m_szAccounts[0] = 0;
    memset(&m_RegisterData, 0, sizeof(m_RegisterData));
}

CDlgLogon::~CDlgLogon() {}

BOOL CDlgLogon::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    ShapeCloseButton(m_btClose);
    HICON hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(128) : nullptr;
    if (hIcon != nullptr) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    const wchar_t* pszBack = GetHallPngName(52);
    if (pszBack != nullptr) m_ImageBack.LoadImageW(GetHallResInstance(), pszBack);
    SetWindowText(L"Korvel");
    int cx = 480, cy = 340;
    // The window takes the picture's size, since OnPaint draws the picture from the top left
    // corner. cx and cy also anchor the buttons below, so the fallback of 480 x 340 must be
    // replaced before they are placed.
    if (!m_ImageBack.IsNull()) cx = m_ImageBack.GetWidth(), cy = m_ImageBack.GetHeight();
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_EditBrush.CreateSolidBrush(kEditBack);
    m_StaticBrush.CreateSolidBrush(kStaticBack);

    // Attaches the members to their controls. The later calls on them, LoadAccountList included,
    // need these windows.
    m_AccountBox.SubclassDlgItem(IDC_LOGON_ACCOUNT, this);
    m_PasswordEdit.SubclassDlgItem(IDC_LOGON_PASSWORD, this);
    m_btLogon.SubclassDlgItem(IDOK, this);
    m_btRegister.SubclassDlgItem(IDC_LOGON_REGISTER, this);
    m_btDelete.SubclassDlgItem(IDC_LOGON_DELETE, this);
    m_btFindPassword.SubclassDlgItem(IDC_LOGON_FIND_PASSWORD, this);
    m_AgreementLink.SubclassDlgItem(IDC_LOGON_AGREEMENT, this);
    // The same colour OnPaint fills the client area with, so the link shows no box of its own.
    m_AgreementLink.SetBackGroundColor(kStaticBack);
    m_AgreementLink.SetHyperLinkUrl(g_GlobalUnits.GetGlobalPageURL(1102));
    m_btDelete.SetWindowText(L"删除记录");
    m_btFindPassword.SetWindowText(L"找回密码");
    SetDlgItemText(IDC_LOGON_REMEMBER, L"记住密码");
    SetDlgItemText(1099, L"帐号/ID：");
    SetDlgItemText(1098, L"游戏密码：");
    for (UINT uHidden : {1005u, 1091u, 1099u, 1098u}) {
        CWnd* pWnd = GetDlgItem(uHidden);
        if (pWnd != nullptr) pWnd->ShowWindow(SW_HIDE);
    }
    // 31 characters and the terminator fill m_szAccounts exactly.
    m_AccountBox.LimitText(31);
    m_PasswordEdit.LimitText(32);
    // The panes start with their default pictures; OpenPanePages loads the pages later.
    CreateWebPanes();
    CenterWindow();

    struct {
        UINT uID;
        int x, y;
    } const kPlaces[] = {{IDC_LOGON_REMEMBER, 88, 205}, {IDC_LOGON_AGREE, 245, 205}, {IDC_LOGON_AGREEMENT, 262, 206},
                         {IDC_LOGON_ACCOUNT, 93, 149}};
    // Moves the controls and keeps their sizes; an id without a control is passed over.
    for (const auto& Place : kPlaces) {
        CWnd* pWnd = GetDlgItem(Place.uID);
        if (pWnd != nullptr) pWnd->SetWindowPos(nullptr, Place.x, Place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_PasswordEdit.SetWindowPos(nullptr, 96, 181, 205, 15, SWP_NOZORDER | SWP_NOACTIVATE);
    // The buttons' pictures from HallRes; each takes its strip's frame size.
    struct {
        CSkinButton* pButton;
        UINT uStrip;
        COLORREF crText;
    } const kPictures[] = {{&m_btLogon, IDB_HALL_LOGON_OK, kLogonText},
                           {&m_btRegister, IDB_HALL_LOGON_REGISTER, kButtonText},
                           {&m_btDelete, IDB_HALL_LOGON_RECORD, kButtonText},
                           {&m_btFindPassword, IDB_HALL_LOGON_RECORD, kButtonText}};
    // A button whose picture can't be set keeps its default text colour.
    for (const auto& Picture : kPictures) {
        if (GetHallResInstance() == nullptr || Picture.pButton->GetSafeHwnd() == nullptr) continue;
        if (Picture.pButton->SetButtonImage(Picture.uStrip, GetHallResInstance(), false, false, RGB(255, 0, 255)))
            Picture.pButton->SetTextColor(Picture.crText);
    }
    CRect rcButton;
    m_btDelete.GetWindowRect(&rcButton);
    // Right-aligned with a margin of 15: at cx = 480 a button 80 wide starts at 385. The
    // find-password button below uses the same width, as both show the same strip.
    m_btDelete.SetWindowPos(nullptr, cx - 15 - rcButton.Width(), 147, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btFindPassword.SetWindowPos(nullptr, cx - 15 - rcButton.Width(), 177, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btLogon.GetWindowRect(&rcButton);
    // The two main buttons stand 4 pixels either side of the middle. At cx = 480 this one starts
    // at 244 and the register button ends at 236.
    m_btLogon.SetWindowPos(nullptr, cx / 2 + 4, cy - 81, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btRegister.GetWindowRect(&rcButton);
    m_btRegister.SetWindowPos(nullptr, cx / 2 - 4 - rcButton.Width(), cy - 81, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The four page buttons fill the bottom bar, one frame of their strip each.
    int x = 2;
    // Left to right; the position in this list is also the index into m_btPageLinks.
    const UINT kLinkIDs[] = {1094u, 1020u, 1018u, 1019u};
    for (int i = 0; i < 4; i++) {
        CSkinButton& Button = m_btPageLinks[i];
        // A button that already has its window isn't subclassed twice. One without a control is
        // skipped before x advances, so it leaves no gap.
        if (Button.GetSafeHwnd() == nullptr && !Button.SubclassDlgItem(kLinkIDs[i], this)) continue;
        if (GetHallResInstance() != nullptr)
            Button.SetButtonImage(IDB_HALL_LOGON_LINK, GetHallResInstance(), false, false, RGB(255, 0, 255));
        Button.SetTextColor(kButtonText);
        // Measured after the picture is set, because that changes the button's size. The height
        // sets its row and the width moves x on for the next one.
        Button.GetWindowRect(&rcButton);
        Button.SetWindowPos(nullptr, x, cy - rcButton.Height() - 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += rcButton.Width();
    }
    // The title band: the page button left of the close button.
    if (m_btTitlePage.GetSafeHwnd() != nullptr || m_btTitlePage.SubclassDlgItem(IDC_LOGON_TITLE_PAGE, this)) {
        m_btTitlePage.GetWindowRect(&rcButton);
        // The right limit when there is no close button.
        int xRight = cx - 5;
        if (m_btClose.GetSafeHwnd() != nullptr) {
            CRect rcClose;
            m_btClose.GetWindowRect(&rcClose);
            // GetWindowRect gives screen coordinates, while a child window is placed in its
            // parent's client coordinates.
            ScreenToClient(&rcClose);
            xRight = rcClose.left - 2;
        }
        m_btTitlePage.SetWindowPos(nullptr, xRight - rcButton.Width(), 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Rule 3 stands for a remembered password; SaveLogonAccount sets it when this box is checked.
    CheckDlgButton(IDC_LOGON_REMEMBER, g_SystemOption.m_nAcountsRule == 3 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOGON_AGREE, BST_CHECKED);
    LoadAccountList();
    // With an account filled in, the focus goes to the password, fully selected, so that the first
    // typed character replaces the placeholder.
    if (m_AccountBox.GetWindowTextLength() > 0) {
        m_PasswordEdit.SetFocus();
        m_PasswordEdit.SetSel(0, -1);
    } else {
        m_AccountBox.SetFocus();
    }
    if (m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        m_ToolTip.SetMaxTipWidth(290);
        CWnd* pRemember = GetDlgItem(IDC_LOGON_REMEMBER);
        if (pRemember != nullptr) m_ToolTip.AddTool(pRemember, LOGON_REMEMBER_TIP);
    }
    if (g_SystemOption.m_bCommandLineLogon) {
        // Copies at most 31 characters and the terminator.
        lstrcpynW(m_szAccounts, g_SystemOption.m_szCommandLineAccounts, 32);
        m_AccountBox.SetWindowText(m_szAccounts);
        m_strPassword = g_SystemOption.m_szCommandLinePassword;
        // Makes CheckLogonInput take the password set above instead of reading the edit, which may
        // hold a placeholder or nothing.
        m_cbPasswordEdited = FALSE;
        // Hands over while the dialog is still being initialised, so SetPlazaViewItem must have
        // been called before the window is created.
        OnOK();
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to its default
    // control.
    return FALSE;
}

// Creates each pane with an empty rectangle, sets its default picture and then sizes it by what
// GetBacksSize reports. A pane that fails to create is left out, and OpenPanePages tests for its
// window.
void CDlgLogon::CreateWebPanes() {
    struct {
        CZQWebBrowser* pPane;
        UINT uPicture;  // default picture of the global state
        int x, y;
    } const kPanes[] = {{&m_BrowserAd, 2, 2, 50}, {&m_BrowserNotice, 3, 87, 0}};
    for (const auto& Pane : kPanes) {
        if (!Pane.pPane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_LOGON_WEB_PANE))
            continue;
        Pane.pPane->SetBackgroundImage(g_GlobalUnits.GetDefaultAdImage(Pane.uPicture));
        CSize Size = Pane.pPane->GetBacksSize();
        Pane.pPane->SetWindowPos(nullptr, Pane.x, Pane.y, Size.cx, Size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A new window has fresh panes, so their pages must be opened again even if an earlier window
    // had opened them.
    m_cbPanePagesOpened = FALSE;
}

void CDlgLogon::OpenPanePages() {
    // The flag is set just when a window exists, so a call that comes too early doesn't use up the
    // one opening.
    if (m_cbPanePagesOpened || GetSafeHwnd() == nullptr) return;
    m_cbPanePagesOpened = TRUE;
    if (m_BrowserAd.GetSafeHwnd() != nullptr) m_BrowserAd.Navigate(g_GlobalUnits.GetAdPageURL(2000));
    if (m_BrowserNotice.GetSafeHwnd() != nullptr) m_BrowserNotice.Navigate(g_GlobalUnits.GetGlobalPageURL(1105));
}

// Hands out what CheckLogonInput settled. In register mode it returns false and leaves both
// strings untouched.
bool CDlgLogon::GetLogonAccount(CString& strAccount, CString& strPassword) {
    if (m_cbRegisterMode) return false;
    strAccount = m_szAccounts;
    strPassword = m_strPassword;
    return true;
}

WORD CDlgLogon::BuildLogonPacket(BYTE cbBuffer[SOCKET_DATA_MAX]) {
    // Clears the whole buffer, so the unused ends of the text fields go out as zeros and not as
    // old stack contents.
    memset(cbBuffer, 0, SOCKET_DATA_MAX);
    wchar_t szPassword[MD5_RESULT_SIZE] = L"";
    // The request carries the MD5 text of the password, not the password itself. Its 32 hex digits
    // and the terminator fill szPassword[33].
    CZQEncrypt::MD5Encrypt(m_strPassword, szPassword);
    tagLogonByAccount* pLogon = reinterpret_cast<tagLogonByAccount*>(cbBuffer);
    pLogon->dwModuleVersion = (DWORD)GetVerifyModuleVersion();
    lstrcpynW(pLogon->szAccounts, m_szAccounts, 32);
    lstrcpynW(pLogon->szPassword, szPassword, 33);
    BYTE cbMachineID[12];
    g_GlobalUnits.GetMachineID(cbMachineID);
    // The machine id follows directly behind the fixed part, and the writer gets just the room
    // that is left.
    CDescribeWriter Writer(cbBuffer + sizeof(tagLogonByAccount), SOCKET_DATA_MAX - sizeof(tagLogonByAccount));
    Writer.AddDescribe(cbMachineID, sizeof(cbMachineID), DTP_LOGON_MACHINE_ID);
    ::SecureZeroMemory(szPassword, sizeof(szPassword));
    // The bytes really used, the fixed 136 plus the item, and not the size of the buffer.
    return (WORD)(sizeof(tagLogonByAccount) + Writer.GetDataSize());
}

// Sends the register or the logon request, chosen by m_cbRegisterMode. The result is true on each
// path, also for a null socket, so it doesn't tell whether anything was sent.
bool CDlgLogon::SendLogonPacket(IClientSocket* pIClientSocket) {
    if (pIClientSocket == nullptr) return true;
    BYTE cbBuffer[SOCKET_DATA_MAX];
    if (m_cbRegisterMode) {
        WORD wSize = BuildRegisterPacket(m_RegisterData, m_strPassword, cbBuffer);
        pIClientSocket->SendData(LOGON_MAIN_LOGON, LOGON_SUB_REGISTER, cbBuffer, wSize);
    } else {
        WORD wSize = BuildLogonPacket(cbBuffer);
        pIClientSocket->SendData(LOGON_MAIN_LOGON, LOGON_SUB_ACCOUNT, cbBuffer, wSize);
    }
    ::SecureZeroMemory(cbBuffer, sizeof(cbBuffer));
    return true;
}

// Adds each remembered account to the box with its user id as item data, then selects the last
// used one and loads its password.
bool CDlgLogon::LoadAccountList() {
    if (m_AccountBox.GetSafeHwnd() == nullptr) return false;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, LOGON_USER_INFO_KEY, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        for (DWORD dwIndex = 0; dwIndex < 10000; dwIndex++) {
            wchar_t szName[65];
            // Reset in each round, because the call overwrites it with the length of the name it
            // found.
            DWORD dwName = 65;
            LONG lResult = ::RegEnumKeyExW(hKey, dwIndex, szName, &dwName, nullptr, nullptr, nullptr, nullptr);
            // A name too long for the buffer can't be a user id of at most ten digits, so it is
            // passed over. Other errors, the end of the list among them, stop the loop.
            if (lResult == ERROR_MORE_DATA) continue;
            if (lResult != ERROR_SUCCESS) break;
            DWORD dwUserID = ParseUserID(szName);
            if (dwUserID == 0) continue;
            HKEY hUserKey = nullptr;
            if (::RegOpenKeyExW(hKey, szName, 0, KEY_READ, &hUserKey) != ERROR_SUCCESS) continue;
            CString strAccount;
            ReadRegistryText(hUserKey, L"UserAccount", strAccount);
            ::RegCloseKey(hUserKey);
            if (strAccount.IsEmpty()) continue;
            bool bListed = false;
            // Compares without regard to case, so an account stored under two ids is listed once,
            // with the id enumerated first.
            for (int i = 0; i < m_AccountBox.GetCount() && !bListed; i++) {
                CString strListed;
                m_AccountBox.GetLBText(i, strListed);
                bListed = strListed.GetLength() == strAccount.GetLength() && strListed.CompareNoCase(strAccount) == 0;
            }
            if (bListed) continue;
            int nItem = m_AccountBox.AddString(strAccount);
            // LoadAccountPassword and DeleteAccount find the registry key through this id.
            if (nItem >= 0) m_AccountBox.SetItemData(nItem, dwUserID);
        }
        ::RegCloseKey(hKey);
    }
    CString strLast;
    if (AfxGetApp() != nullptr) strLast = AfxGetApp()->GetProfileString(L"OptionLogon", L"LastAccount", L"");
    int nSelect = strLast.IsEmpty() ? CB_ERR : m_AccountBox.FindStringExact(-1, strLast);
    // Falls back to the first entry when the last account isn't listed and nothing is selected
    // yet.
    if (nSelect == CB_ERR && m_AccountBox.GetCurSel() == CB_ERR && m_AccountBox.GetCount() > 0) nSelect = 0;
    if (nSelect != CB_ERR) {
        // SetCurSel sends no CBN_SELCHANGE, so the password has to be loaded explicitly.
        m_AccountBox.SetCurSel(nSelect);
        LoadAccountPassword((DWORD)m_AccountBox.GetItemData(nSelect));
    }
    return true;
}

// Puts the remembered password into m_strPassword and a placeholder into the edit. With id 0, a
// missing key or text that can't be decoded, both end up empty.
bool CDlgLogon::LoadAccountPassword(DWORD dwUserID) {
    m_strPassword.Empty();
    CString strStored;
    if (dwUserID != 0) {
        wchar_t szKey[128];
        // Id 1234 gives the UserInfo key followed by "\1234". _snwprintf adds no terminator when
        // the text fills the count, hence the zero set below.
        _snwprintf(szKey, 127, L"%s\\%lu", LOGON_USER_INFO_KEY, (unsigned long)dwUserID);
        szKey[127] = 0;
        HKEY hKey = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, szKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
            if (ReadRegistryText(hKey, L"UserPassword", strStored) && !DecodeRememberedPassword(strStored, m_strPassword))
                m_strPassword.Empty();
            ::RegCloseKey(hKey);
        }
    }
    // The placeholder has ten characters whatever the password's length, so the edit doesn't
    // reveal it.
    if (m_PasswordEdit.GetSafeHwnd() != nullptr)
        m_PasswordEdit.SetWindowText(m_strPassword.IsEmpty() ? L"" : PASSWORD_PLACEHOLDER);
    // Must follow SetWindowText, whose EN_CHANGE makes OnCommand set the flag. Left set,
    // CheckLogonInput would read the asterisks as the password.
    m_cbPasswordEdited = FALSE;
    return true;
}

// Besides checking, it moves the input into m_szAccounts and m_strPassword, and these keep their
// new values even if a later check fails.
bool CDlgLogon::CheckLogonInput(bool bShowMessage) {
    const wchar_t* pszError = nullptr;
    CWnd* pFocus = nullptr;
    CString strAccount;
    m_AccountBox.GetWindowText(strAccount);
    // An account made of blanks alone counts as empty.
    strAccount.Trim();
    if (strAccount.IsEmpty()) {
        pszError = L"用户登录帐号/ID不能为空，请重新输入登录帐号/ID！";
        pFocus = &m_AccountBox;
    } else {
        lstrcpynW(m_szAccounts, strAccount, 32);
        // The edit is read just after a change by the user. The flag is then cleared, so a second
        // try without typing reuses m_strPassword.
        if (m_cbPasswordEdited) {
            m_cbPasswordEdited = FALSE;
            m_PasswordEdit.GetWindowText(m_strPassword);
        }
        if (m_strPassword.IsEmpty()) {
            pszError = L"登录密码不能为空，请重新输入登录密码！";
            pFocus = &m_PasswordEdit;
        } else if (IsDlgButtonChecked(IDC_LOGON_AGREE) != BST_CHECKED) {
            pszError = L"亲爱的玩家，如果您想登入Korvel大厅或者玩Korvel游戏，请您同意Korvel游戏协议！";
        }
    }
    if (pszError == nullptr) return true;
    if (bShowMessage) {
        // The dialog may be hidden or not yet shown, as in a command-line logon, so it is brought
        // up before the message.
        ShowWindow(SW_SHOW);
        BringWindowToTop();
        ShowInformationEx(pszError, 10, MB_ICONINFORMATION, L"温馨提示");
        if (pFocus != nullptr) pFocus->SetFocus();
    }
    return false;
}

void CDlgLogon::OnOK() {
    if (!CheckLogonInput(true)) return;
    // A register attempt leaves this TRUE; without the reset, SendLogonPacket would send the old
    // register data.
    m_cbRegisterMode = FALSE;
    HandOverToPlaza();
}

void CDlgLogon::HandOverToPlaza() {
    ShowWindow(SW_HIDE);
    if (m_pPlazaViewItem == nullptr) {
        AssertCode(false, L"DlgLogon.cpp", __LINE__);
        return;
    }
    m_pPlazaViewItem->SendLogonRequest();
}

void CDlgLogon::OnRegister() {
    ShowWindow(SW_HIDE);
    // DoModal runs its own message loop; the flag makes OnCommand ignore further register clicks
    // meanwhile.
    m_cbRegisterRunning = TRUE;
    INT_PTR nResult = m_DlgRegister.DoModal();
    m_cbRegisterRunning = FALSE;
    if (nResult != IDOK) {
        // The register dialog was left by closing the lobby, which takes the same way out as
        // cancelling here. After a plain cancel the logon dialog comes back.
        if (m_DlgRegister.IsCloseLobby()) {
            OnCancel();
            return;
        }
        ShowWindow(SW_SHOW);
        return;
    }
    m_RegisterData = m_DlgRegister.GetRegisterData();
    m_strPassword = m_DlgRegister.GetPassword();
    lstrcpynW(m_szAccounts, m_RegisterData.szAccounts, 32);
    // Set before the handover, because SendLogonPacket uses it to choose the register request and
    // the data copied above.
    m_cbRegisterMode = TRUE;
    HandOverToPlaza();
}

void CDlgLogon::OnCancel() {
    DestroyWindow();
    CWnd* pMainWnd = AfxGetMainWnd();
    // Posted rather than sent, so this handler returns before the main window starts to close.
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->PostMessage(WM_CLOSE);
}

bool CDlgLogon::DeleteAccount() {
    CString strAccount;
    // Read before the next line clears the box, as the text is what identifies the entry.
    m_AccountBox.GetWindowText(strAccount);
    m_AccountBox.SetWindowText(L"");
    if (strAccount.IsEmpty()) return false;
    int nItem = m_AccountBox.FindStringExact(-1, strAccount);
    if (nItem != CB_ERR) {
        CString strListed;
        m_AccountBox.GetLBText(nItem, strListed);
        // FindStringExact ignores case but this test doesn't: typing "BOB" for a listed "bob"
        // deletes nothing.
        if (strListed == strAccount) {
            wchar_t szKey[128];
            // The id comes from the item data, so the key must be built before DeleteString
            // removes the item.
            _snwprintf(szKey, 127, L"%s\\%lu", LOGON_USER_INFO_KEY, (unsigned long)m_AccountBox.GetItemData(nItem));
            szKey[127] = 0;
            ::RegDeleteTreeW(HKEY_CURRENT_USER, szKey);
            m_AccountBox.DeleteString(nItem);
        }
    }
    m_AccountBox.SetFocus();
    // With no account left the password is cleared as well; otherwise the first remaining account
    // takes over with its own password.
    if (m_AccountBox.GetCount() == 0) {
        m_strPassword.Empty();
        m_PasswordEdit.SetWindowText(L"");
        m_cbPasswordEdited = FALSE;
    } else {
        m_AccountBox.SetCurSel(0);
        LoadAccountPassword((DWORD)m_AccountBox.GetItemData(0));
    }
    return true;
}

// Deletes each stored entry whose account name matches, ignoring case, whatever user id it is
// under. Returns true if at least one was deleted.
bool CDlgLogon::RemoveAccountEntries(const wchar_t* pszAccount) {
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, LOGON_USER_INFO_KEY, 0, KEY_READ | KEY_WRITE, &hKey) != ERROR_SUCCESS)
        return false;
    bool bDeleted = false;
    DWORD dwIndex = 0;
    // Limits the rounds, so the loop ends even if the key keeps changing.
    for (int nRound = 0; nRound < 10000; nRound++) {
        wchar_t szName[65];
        DWORD dwName = 65;
        LONG lResult = ::RegEnumKeyExW(hKey, dwIndex, szName, &dwName, nullptr, nullptr, nullptr, nullptr);
        if (lResult == ERROR_MORE_DATA) {
            dwIndex++;
            continue;
        }
        if (lResult != ERROR_SUCCESS) break;
        bool bMatch = false;
        // Sub-keys not named by a user id are left alone.
        if (ParseUserID(szName) != 0) {
            HKEY hUserKey = nullptr;
            if (::RegOpenKeyExW(hKey, szName, 0, KEY_READ, &hUserKey) == ERROR_SUCCESS) {
                CString strAccount;
                ReadRegistryText(hUserKey, L"UserAccount", strAccount);
                ::RegCloseKey(hUserKey);
                bMatch = strAccount.CompareNoCase(pszAccount) == 0;
            }
        }
        // After a deletion the following keys move down, so dwIndex stays: with index 2 gone, the
        // former 3 is the new 2. A failed deletion must advance, or the same key would come up
        // again in each round.
        if (bMatch && ::RegDeleteTreeW(hKey, szName) == ERROR_SUCCESS) {
            bDeleted = true;
        } else {
            dwIndex++;
        }
    }
    ::RegCloseKey(hKey);
    return bDeleted;
}

bool CDlgLogon::SaveLogonAccount() {
    g_GlobalUnits.SaveLastServer();
    // The command-line account serves for one logon; a dialog created later waits for input again.
    g_SystemOption.m_bCommandLineLogon = false;
    // Needs the check box, so it is read while the window still exists; DestroyWindow comes at the
    // end.
    bool bRemember = GetSafeHwnd() != nullptr && IsDlgButtonChecked(IDC_LOGON_REMEMBER) == BST_CHECKED;
    if (bRemember) g_SystemOption.m_nAcountsRule = 3;
    if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileString(L"OptionLogon", L"LastAccount", m_szAccounts);

    tagLogonUser& LogonUser = g_GlobalUnits.m_LogonUser;
    wchar_t szToken[MD5_RESULT_SIZE] = L"";
    CZQEncrypt::MD5Encrypt(m_strPassword, szToken);
    // Keeps the MD5 text, not the password, with the logged-on user.
    lstrcpynW(LogonUser.szPasswordToken, szToken, 33);
    lstrcpynW(LogonUser.szAccounts, m_szAccounts, 32);

    wchar_t szUserKey[128];
    _snwprintf(szUserKey, 127, L"%s\\%lu", LOGON_USER_INFO_KEY, (unsigned long)LogonUser.dwUserID);
    szUserKey[127] = 0;
    if (LogonUser.dwUserID == 0) {
        // No user id to keep the account under.
    } else if (g_SystemOption.m_nAcountsRule == 1) {
        // Rule 1 keeps nothing of the account, so an entry from earlier logons is removed.
        HKEY hKey = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, LOGON_USER_INFO_KEY, 0, KEY_READ | KEY_WRITE, &hKey) == ERROR_SUCCESS) {
            wchar_t szName[16];
            _snwprintf(szName, 15, L"%lu", (unsigned long)LogonUser.dwUserID);
            szName[15] = 0;
            ::RegDeleteTreeW(hKey, szName);
            ::RegCloseKey(hKey);
        }
    } else {
        // Clears entries of the same account under other ids, so one remains. It has to run before
        // the key is created, or it would delete the new entry too.
        RemoveAccountEntries(m_szAccounts);
        HKEY hKey = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, szUserKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey,
                              nullptr) == ERROR_SUCCESS) {
            CString strToken, strPassword;
            ProtectUserText(szToken, strToken);
            // Without the check mark strPassword stays empty, and writing it below replaces a
            // password stored earlier.
            if (bRemember) ProtectUserText(m_strPassword, strPassword);
            WriteRegistryText(hKey, L"UserAccount", m_szAccounts);
            WriteRegistryText(hKey, L"UserPassToken", strToken);
            WriteRegistryText(hKey, L"UserPassword", strPassword);
            ::RegCloseKey(hKey);
        }
    }
    ::SecureZeroMemory(szToken, sizeof(szToken));
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    return true;
}

BOOL CDlgLogon::PreTranslateMessage(MSG* pMsg) {
    // The tooltip sees mouse messages only through this relay, so it comes before the keys are
    // handled.
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN) {
        // Swallowed before translation, so a space neither presses a focused button nor reaches
        // the edits as a character.
        if (pMsg->wParam == VK_SPACE) return TRUE;
        if (pMsg->wParam == VK_TAB) {
            HWND hFocus = ::GetFocus();
            // Tab switches between account and password; from any other control it goes to the
            // password.
            if (hFocus == m_PasswordEdit.GetSafeHwnd()) m_AccountBox.SetFocus();
            else m_PasswordEdit.SetFocus();
            return TRUE;
        }
    }
    return CRgnDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgLogon::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uID = LOWORD(wParam);
    UINT uCode = HIWORD(wParam);
    if (uID == IDC_LOGON_PASSWORD && uCode == EN_CHANGE) {
        // Text set by the program arrives here too, which is why LoadAccountPassword clears the
        // flag afterwards.
        m_cbPasswordEdited = TRUE;
        return TRUE;
    }
    if (uID == IDC_LOGON_ACCOUNT && uCode == CBN_SELCHANGE) {
        int nItem = m_AccountBox.GetCurSel();
        if (nItem != CB_ERR) LoadAccountPassword((DWORD)m_AccountBox.GetItemData(nItem));
        return TRUE;
    }
    if (uID == IDC_LOGON_DELETE && uCode == BN_CLICKED) {
        DeleteAccount();
        return TRUE;
    }
    if (uID == IDC_LOGON_REGISTER && uCode == BN_CLICKED) {
        if (!m_cbRegisterRunning) OnRegister();
        return TRUE;
    }
    for (const tagPageButton& Page : kPageButtons) {
        if (Page.uID == uID && uCode == BN_CLICKED) {
            GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(Page.wPage));
            return TRUE;
        }
    }
    return CRgnDialog::OnCommand(wParam, lParam);
}

// OnPaint covers the whole client area, so erasing first would just add flicker.
BOOL CDlgLogon::OnEraseBkgnd(CDC* pDC) { return TRUE; }

void CDlgLogon::OnPaint() {
    CBufferedPaint Paint(this);
    CDC* pDC = Paint.GetDC();
    const CRect& rcClient = Paint.GetClientRect();
    // Remains visible where the picture doesn't cover it or couldn't be loaded.
    pDC->FillSolidRect(&rcClient, kStaticBack);
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(pDC, 0, 0);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    HFONT hFont = CSkinResourceManager::GetDefaultFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(pDC->GetSafeHdc(), hFont) : nullptr;
    CString strTitle;
    GetWindowText(strTitle);
    CRect rcTitle(0, 0, rcClient.Width(), 24);
    pDC->DrawText(strTitle, &rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // Takes the shared default font out of the device context again before painting ends.
    if (hOldFont != nullptr) ::SelectObject(pDC->GetSafeHdc(), hOldFont);
}

HBRUSH CDlgLogon::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The text background and the brush use one colour, so no seams show around the text. The
    // brushes belong to the dialog and must live as long as its controls are painted.
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(kEditBack);
        return (HBRUSH)m_EditBrush.GetSafeHandle();
    }
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(kStaticBack);
        return (HBRUSH)m_StaticBrush.GetSafeHandle();
    }
    return CRgnDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
