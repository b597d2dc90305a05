// Register dialog.
#include "hall/frame/DlgRegister.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/HintMsgBox.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/Courier.h"
#include "components/versionguard/VersionGuard.h"
#include "shared/baselib/IniFile.h"
#include "shared/baselib/ZQEncrypt.h"
#include "DescribeItem.h"
#include <algorithm>
#include <vector>

namespace {
// Runs the register dialog, from field checks through the account query to the data its caller
// sends on. ConnectServer opens the socket during OnInitDialog; leaving a field brings OnCommand
// to OnLeaveField, which fills m_strError, and a reply reaches the same array through
// OnSocketRead. DrawDialog paints from m_strError, m_uFocusField and m_nStrength, so code that
// changes one of these also invalidates the window. OnOK repeats the account and password rules on
// the final text, stores the result in m_RegisterData and m_strPassword, and closes the socket
// before ending the dialog. The packet builder and reply decoder stand outside the class and need
// no window.
WORD g_wRegisterPort = LOGON_SERVER_PORT;

const wchar_t kAccountChars[] = L"\"~!#$%^&*()+=-,?/';:[]{}\\|";
const wchar_t kStrengthChars[] = L"\"~!@#$%^&*()_+=-,.?/';:[]{}\\|";

// The tracked fields: control, hint anchor, hint text.
struct tagFieldInfo {
    UINT uID;
    int nField;
    POINT ptAnchor;
    int yEdit;
    const wchar_t* pszHint;
    bool bDrawn;
};
const tagFieldInfo kFields[] = {
    {IDC_REGISTER_ACCOUNT, CDlgRegister::FIELD_ACCOUNT, {240, 139}, 144,
     L"允许4-31位数字(0\n\r-9)、字母(a-z或A\n\r-Z)、下划线的组合\n\r或2-15个汉字\n\r", true},
    {IDC_REGISTER_PASSWORD, CDlgRegister::FIELD_PASSWORD, {240, 167}, 172, L"请输入密码，至少\n\r需要6位\n\r", true},
    {IDC_REGISTER_CONFIRM, CDlgRegister::FIELD_CONFIRM, {240, 223}, 228, L"请再输入密码，要\n\r求与上面一致\n\r", true},
    {IDC_REGISTER_REAL_NAME, CDlgRegister::FIELD_REAL_NAME, {240, 251}, 256, L"请输入姓名\n\r(两个以上汉字)\n\r", false},
    {IDC_REGISTER_ID_NUMBER, CDlgRegister::FIELD_ID_NUMBER, {240, 307}, 312, L"请输入身份证号码\n\r", false},
    {IDC_REGISTER_REFERRER, CDlgRegister::FIELD_REFERRER, {240, 391}, 284, L"没有推荐人可不填\n\r写名\n\r", true},
};

// Null for a control outside the table, which OnLeaveField relies on to ignore the focus changes
// of other controls.
const tagFieldInfo* FindField(UINT uID) {
    for (const tagFieldInfo& Field : kFields)
        if (Field.uID == uID) return &Field;
    return nullptr;
}

int ShowRegisterHint(const wchar_t* pszText) {
    return ShowInformationEx(pszText, 10, MB_ICONINFORMATION, L"温馨提示");
}

// nChars counts characters with the terminator: 32 keeps at most 31 characters, and longer text is
// cut without an error.
void CopyField(WCHAR* pszField, size_t nChars, const CString& strText) { lstrcpynW(pszField, strText, (int)nChars); }

// Lines of a hint text, separated by "\n\r".
std::vector<CString> SplitHint(const wchar_t* pszHint) {
    std::vector<CString> Lines;
    CString strHint(pszHint);
    // A trailing separator adds no empty line: "ab\n\rcd\n\r" has length 8, gives lines at 0 and
    // 4, and stops when nStart reaches 8. Text after the last separator still becomes a line,
    // because nEnd then falls back to the length.
    for (int nStart = 0; nStart < strHint.GetLength();) {
        int nEnd = strHint.Find(L"\n\r", nStart);
        if (nEnd < 0) nEnd = strHint.GetLength();
        Lines.push_back(strHint.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    return Lines;
}
}  // namespace

// Writes each field at a fixed byte offset and returns the number of bytes in use. The caller must
// supply the full SOCKET_DATA_MAX bytes, since all of them are cleared. Each string limit includes
// the terminator: the spreader's 32 characters fill bytes 2 to 65, which puts the gender at 66.
WORD BuildRegisterPacket(const tagRegisterData& Data, const wchar_t* pszPassword, BYTE cbBuffer[SOCKET_DATA_MAX]) {
    // Clearing first gives the padding bytes, such as 1 and 67, and the unused tail of each string
    // a defined value of zero.
    memset(cbBuffer, 0, SOCKET_DATA_MAX);
    cbBuffer[0] = Data.dwGender == 2 ? 12 : 3;
    lstrcpynW(reinterpret_cast<WCHAR*>(cbBuffer + 2), Data.szSpreader, 32);
    cbBuffer[66] = (BYTE)Data.dwGender;
    DWORD dwStation = (DWORD)g_GlobalUnits.GetStationID();
    // The numbers are copied bytewise because the offsets belong to the packet and not to a struct
    // in memory.
    memcpy(cbBuffer + 68, &dwStation, 4);
    DWORD dwVersion = (DWORD)GetVerifyModuleVersion();
    memcpy(cbBuffer + 72, &dwVersion, 4);
    lstrcpynW(reinterpret_cast<WCHAR*>(cbBuffer + 76), Data.szAccounts, 32);
    wchar_t szPassword[MD5_RESULT_SIZE] = L"";
    // A null password is hashed as the empty string. The digest is copied as 32 characters and a
    // terminator, which ends exactly at offset 206, where the real name starts; the local copy is
    // then wiped.
    CZQEncrypt::MD5Encrypt(pszPassword != nullptr ? pszPassword : L"", szPassword);
    lstrcpynW(reinterpret_cast<WCHAR*>(cbBuffer + 140), szPassword, 33);
    ::SecureZeroMemory(szPassword, sizeof(szPassword));
    lstrcpynW(reinterpret_cast<WCHAR*>(cbBuffer + 206), Data.szRealName, 32);
    lstrcpynW(reinterpret_cast<WCHAR*>(cbBuffer + 270), Data.szIDCardNumber, 19);
    BYTE cbMachineID[12];
    g_GlobalUnits.GetMachineID(cbMachineID);
    CDescribeWriter Writer(cbBuffer + 308, SOCKET_DATA_MAX - 308);
    Writer.AddDescribe(cbMachineID, sizeof(cbMachineID), DTP_LOGON_MACHINE_ID);
    // The 12 id bytes and the item's own 4 header bytes follow the fixed part: 308 + 16 = 324.
    return (WORD)(308 + Writer.GetDataSize());
}

// cbResult and strText are written only on success. On false they keep what the caller put there.
bool DecodeCheckAccountResult(const void* pData, WORD wDataSize, BYTE& cbResult, CString& strText) {
    if (pData == nullptr || wDataSize < CHECK_ACCOUNT_RESULT_MIN || wDataSize > CHECK_ACCOUNT_RESULT_MAX) return false;
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    cbResult = pcbData[0];
    // The text ends at the body's last character; a body without a whole
    // character has an empty text.
    WCHAR szText[(CHECK_ACCOUNT_RESULT_MAX - 2) / 2 + 1] = L"";
    // Byte 1 is skipped as padding and an odd last byte is dropped. With wDataSize 3, (3 - 2) / 2
    // is 0 and the text stays empty; with 258 it is 128, which fits the 129-character buffer.
    int nChars = wDataSize > 2 ? (wDataSize - 2) / 2 : 0;
    if (nChars > 0) {
        memcpy(szText, pcbData + 2, nChars * sizeof(WCHAR));
        // The last character received is taken as the terminator's place and overwritten, so a
        // body of 10 bytes has 4 characters and yields at most 3.
        szText[nChars - 1] = 0;
    }
    strText = szText;
    return true;
}

bool CheckAccountResultFeed(const void* pBuffer, size_t cbSize) {
    // Tested before the size is narrowed to WORD, since a size of 65537 would otherwise turn into
    // 1 and look valid.
    if (cbSize > SOCKET_DATA_MAX) return false;
    BYTE cbResult = 0;
    CString strText;
    return DecodeCheckAccountResult(pBuffer, (WORD)cbSize, cbResult, strText);
}

// The port is shared by the whole process and is read when ConnectServer runs, so it has to be set
// before the dialog opens. Zero restores the default.
void CDlgRegister::SetLogonPort(WORD wPort) { g_wRegisterPort = wPort != 0 ? wPort : LOGON_SERVER_PORT; }

// The length is passed explicitly, so no terminator is counted. In a double-byte code page a
// Chinese character counts as 2, which is how two of them meet the account minimum of 4.
int CDlgRegister::AnsiLength(const CString& strText, int nBound) {
    char szBuffer[256];
    // The conversion returns 0 when the text does not fit in the smaller of nBound and the buffer.
    // A non-empty text with result 0 is therefore reported as nBound, which callers must choose
    // above their own limit.
    int nLength = ::WideCharToMultiByte(CP_THREAD_ACP, 0, strText, strText.GetLength(), szBuffer,
                                        nBound < (int)sizeof(szBuffer) ? nBound : (int)sizeof(szBuffer), nullptr,
                                        nullptr);
    if (nLength == 0 && !strText.IsEmpty()) return nBound;  // longer than the bound
    return nLength;
}

const wchar_t* CDlgRegister::AccountRuleError(const CString& strAccount) {
    if (strAccount.IsEmpty()) return L"帐号名字不能为空，请重新输入注册帐号！";
    // The bound of 255 lies well above the limit of 31, so a text too long to convert still ends
    // in the "too long" message.
    int nLength = AnsiLength(strAccount, 255);
    if (nLength < 4) return L"帐号名字的长度最短为 4 位字符，请重新输入注册帐号！";
    if (nLength >= 32) return L"帐号名字的长度最长为 31 位字符，请重新输入注册帐号！";
    CString strLower(strAccount);
    strLower.MakeLower();
    // Underscore, "@", "." and space are not in the set, so this test lets them through.
    if (strLower.FindOneOf(kAccountChars) >= 0)
        return L"帐号名字不能包含非法字符(~!#$%^%&*()+=-,?/'\";:[]{}\\|)，请重新输入注册帐号！";
    return nullptr;
}

// The tests run in order and the first failure decides the message. puFocus and pbHint may be
// null; they are written on success too, with the password field and false as their values.
const wchar_t* CDlgRegister::PasswordRuleError(const CString& strPassword, const wchar_t* pszAccount, UINT* puFocus,
                                               bool* pbHint) {
    UINT uFocus = IDC_REGISTER_PASSWORD;
    bool bHint = false;
    const wchar_t* pszError = nullptr;
    int nLength = strPassword.GetLength();
    if (strPassword.IsEmpty()) {
        pszError = L"游戏密码不能为空，请重新输入游戏密码！";
        bHint = true;
    } else if (AnsiLength(strPassword, 127) < 6) {
        pszError = L"游戏密码长度最短为 6 位字符，请重新输入游戏密码！";
        bHint = true;
        uFocus = IDC_REGISTER_CONFIRM;
    } else if (pszAccount != nullptr && pszAccount[0] != 0 && strPassword.CompareNoCase(pszAccount) == 0) {
        pszError = L"游戏密码不能和帐号相同，请重新输入游戏密码！";
    } else {
        // Each character is compared with the first one shifted by its index, so only a run over
        // the whole password is refused. "654321" is descending because its character at index 3
        // is '6' - 3 = '3'; "abcdef" is ascending; "112233" passes, with nSame 2 of 6 and neither
        // direction holding.
        wchar_t c0 = strPassword[0];
        int nSame = 1;
        bool bDescending = true, bAscending = true;
        for (int i = 1; i < nLength; i++) {
            if (strPassword[i] == c0) nSame++;
            if (strPassword[i] != (wchar_t)(c0 - i)) bDescending = false;
            if (strPassword[i] != (wchar_t)(c0 + i)) bAscending = false;
        }
        if (nSame == nLength || bDescending || bAscending)
            pszError = L"游戏密码不能相同或者连着的字母数字，请重新输入游戏密码！";
        else if (strPassword.Find(L' ') >= 0)
            pszError = L"密码中不能含有空格字符";
    }
    if (puFocus != nullptr) *puFocus = uFocus;
    if (pbHint != nullptr) *pbHint = bHint;
    return pszError;
}

// The highest class found decides, whatever the length: "123456" gives 1, "abc123" gives 2 and
// "1@" gives 3. DrawDialog uses the level as an index into the strip, so a new level needs a new
// picture segment.
int CDlgRegister::PasswordStrength(const CString& strPassword) {
    if (strPassword.IsEmpty()) return 0;
    CString strLower(strPassword);
    // Lower-casing lets the single range a to z below cover capitals as well.
    strLower.MakeLower();
    if (strLower.FindOneOf(kStrengthChars) >= 0) return 3;
    for (int i = 0; i < strLower.GetLength(); i++)
        if (strLower[i] >= L'a' && strLower[i] <= L'z') return 2;
    return 1;
}

BEGIN_MESSAGE_MAP(CDlgRegister, CRgnDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgRegister::CDlgRegister()
    : CRgnDialog(IDD_REGISTER), m_cbCloseLobby(FALSE), m_uFocusField(0), m_nStrength(0),
      m_ClientSocketModule(CLIENT_SOCKET_MODULE_NAME, L"CreateClientSocket", &IID_IClientSocket, VER_IClientSocket),
      m_FaceSelectModule(L"AvatarView.dll", L"CreateFaceSelectControl", &IID_IFaceSelectControl,
                         VER_IFaceSelectControl) {
    memset(&m_RegisterData, 0, sizeof(m_RegisterData));
    m_RegisterData.dwGender = 2;
    m_szSpreaderDefault[0] = 0;
}

CDlgRegister::~CDlgRegister() {
    // The socket holds this dialog as its sink, so it is closed and released here while the object
    // still exists.
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    m_ClientSocketModule.FreeComponent();
    m_FaceSelectModule.FreeComponent();
    m_strPassword.Empty();
}

void* CDlgRegister::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IClientSocketSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientSocketSink, Guid, dwQueryVer);
    return nullptr;
}

BOOL CDlgRegister::OnInitDialog() {
    // Sized to the background before the base shapes the window's region.
    struct {
        CPngImage* pImage;
        UINT uIndex;
    } const kPictures[] = {{&m_ImageBack, 59},       {&m_ImageSafeLevel, 60},  {&m_ImageHintTop, 53},
                           {&m_ImageHintMiddle, 54}, {&m_ImageHintBottom, 55}, {&m_ImageError, 56},
                           {&m_ImageInput, 57}};
    // Pictures already loaded are kept, so a second run of the dialog does not load them again. A
    // picture without a name stays null, and the drawing code tests for that.
    for (const auto& Picture : kPictures) {
        const wchar_t* pszName = GetHallPngName(Picture.uIndex);
        if (Picture.pImage->IsNull() && pszName != nullptr) Picture.pImage->LoadImageW(GetHallResInstance(), pszName);
    }
    if (!m_ImageBack.IsNull())
        SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRgnDialog::OnInitDialog();
    ShapeCloseButton(m_btClose);
    SetWindowText(L"Korvel");
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    HICON hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(128) : nullptr;
    if (hIcon != nullptr) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    // The brushes have the same colours that OnCtlColor sets behind the text. They are made once,
    // because creating a brush in a CBrush that already holds one is an error in MFC.
    if (m_EditBrush.GetSafeHandle() == nullptr) m_EditBrush.CreateSolidBrush(RGB(0xE7, 0xEA, 0xF3));
    if (m_StaticBrush.GetSafeHandle() == nullptr) m_StaticBrush.CreateSolidBrush(RGB(0xC4, 0xCE, 0xDA));
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    m_btHelp.SubclassDlgItem(IDC_REGISTER_HELP, this);
    m_btPage.SubclassDlgItem(IDC_REGISTER_PAGE, this);
    // "男" at start (its id is above that of "女": no id range serves here).
    CheckDlgButton(IDC_REGISTER_MALE, BST_CHECKED);
    CheckDlgButton(IDC_REGISTER_FEMALE, BST_UNCHECKED);
    CheckDlgButton(IDC_REGISTER_AGREE, BST_CHECKED);
    SendDlgItemMessage(IDC_REGISTER_PASSWORD, EM_LIMITTEXT, 32, 0);
    SendDlgItemMessage(IDC_REGISTER_CONFIRM, EM_LIMITTEXT, 32, 0);
    // 18 characters and the terminator fill the 19 characters of szIDCardNumber.
    SendDlgItemMessage(IDC_REGISTER_ID_NUMBER, EM_LIMITTEXT, 18, 0);
    const UINT uFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    // The edits share one column and size; only their vertical position comes from the table.
    for (const tagFieldInfo& Field : kFields) {
        CWnd* pEdit = GetDlgItem(Field.uID);
        if (pEdit != nullptr) pEdit->SetWindowPos(nullptr, 94, Field.yEdit, 133, 15, uFlags);
    }
    struct {
        UINT uID;
        int x, y;
    } const kPlaces[] = {{IDC_REGISTER_AGREE, 87, 425}, {IDC_REGISTER_AGREEMENT, 104, 425},
                         {IDC_REGISTER_MALE, 86, 256}, {IDC_REGISTER_FEMALE, 126, 256}};
    for (const auto& Place : kPlaces) {
        CWnd* pWnd = GetDlgItem(Place.uID);
        if (pWnd != nullptr) pWnd->SetWindowPos(nullptr, Place.x, Place.y, 0, 0, uFlags | SWP_NOSIZE);
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    UINT uBottom[] = {IDOK, IDCANCEL, IDC_REGISTER_HELP};
    for (UINT uID : uBottom) {
        CWnd* pButton = GetDlgItem(uID);
        if (pButton == nullptr) continue;
        CRect rcButton;
        pButton->GetWindowRect(&rcButton);
        // IDOK stands 20 from the left, IDCANCEL is centred and the help button stands 20 from the
        // right. In a client area 400 wide with buttons 80 wide, x becomes 20, 160 and 300.
        int x = uID == IDOK ? 20 : uID == IDCANCEL ? (rcClient.Width() - rcButton.Width()) / 2
                                                    : rcClient.Width() - rcButton.Width() - 20;
        pButton->SetWindowPos(nullptr, x, rcClient.Height() - 51, 0, 0, uFlags | SWP_NOSIZE);
    }
    // The title-area button at the top right, left of the close button when
    // the dialog has one.
    CWnd* pPage = GetDlgItem(IDC_REGISTER_PAGE);
    if (pPage != nullptr) {
        CRect rcButton;
        pPage->GetWindowRect(&rcButton);
        // Without a close button the page button ends 5 pixels from the right edge; with one it
        // ends 2 pixels left of it.
        int xRight = rcClient.Width() - 5;
        if (m_btClose.GetSafeHwnd() != nullptr) {
            CRect rcClose;
            m_btClose.GetWindowRect(&rcClose);
            // GetWindowRect gives screen coordinates, while SetWindowPos on a child expects those
            // of the parent's client area.
            ScreenToClient(&rcClose);
            xRight = rcClose.left - 2;
        }
        pPage->SetWindowPos(nullptr, xRight - rcButton.Width(), 3, 0, 0, uFlags | SWP_NOSIZE);
    }
    GetDlgItem(IDC_REGISTER_REAL_NAME)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_REGISTER_ID_NUMBER)->ShowWindow(SW_HIDE);
    // The focus is set by hand, which is why the method returns FALSE at the end: TRUE would let
    // the dialog manager move it to the first tab stop.
    GotoDlgCtrl(GetDlgItem(IDC_REGISTER_ACCOUNT));

    if (m_FaceSelectModule.m_pInterface == nullptr && !m_FaceSelectModule.LoadComponent())
        AssertCode(false, L"DlgRegister.cpp", __LINE__);
    // Connecting now gives the link time to come up before the player leaves the account field,
    // the point at which OnLeaveField needs it.
    ConnectServer();

    // A dialog object that is shown again starts from empty data here. szRealName and
    // szIDCardNumber are not filled by OnOK, so they go into the request as the zeros set here.
    memset(&m_RegisterData, 0, sizeof(m_RegisterData));
    m_RegisterData.dwGender = 2;
    m_strPassword.Empty();
    m_cbCloseLobby = FALSE;
    for (int i = 0; i < FIELD_COUNT; i++) {
        m_strChecked[i].Empty();
        m_strError[i].Empty();
    }
    m_nStrength = 0;
    CIniFile ServerInfo;
    ServerInfo.SetIniFilePathFull(g_GlobalUnits.GetServerInfoPath());
    // The spreader code from the server's ini file is offered as the referrer. The player can edit
    // it, and OnOK reads the control rather than this buffer.
    ServerInfo.ReadString(L"Spreader", L"SpreaderCode", m_szSpreaderDefault, 128, L"");
    m_szSpreaderDefault[127] = 0;
    SetDlgItemText(IDC_REGISTER_REFERRER, m_szSpreaderDefault);
    return FALSE;
}

// Failure here is silent and does not stop registration: OnLeaveField tests for a connected socket
// and otherwise skips the query.
void CDlgRegister::ConnectServer() {
    try {
        if (m_ClientSocketModule.m_pInterface == nullptr) {
            IZQUnknown* pSink = static_cast<IZQUnknown*>(QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
            if (!m_ClientSocketModule.LoadComponent()) return;
            // The sink must be in place before Connect, because replies arrive through it. If it
            // is refused, the component is released again rather than left without a receiver.
            if (!m_ClientSocketModule.m_pInterface->SetSocketSink(pSink)) {
                m_ClientSocketModule.FreeComponent();
                return;
            }
        }
        // Closing first lets the method be called again on a socket that is still in use.
        m_ClientSocketModule.m_pInterface->CloseSocket(false);
        m_ClientSocketModule.m_pInterface->Connect(g_GlobalUnits.GetLogonServerHost(), g_wRegisterPort);
    } catch (...) {
        // Without the connection the server checks the account on register.
    }
}

CString CDlgRegister::GetFieldText(UINT uID, bool bTrim) {
    CString strText;
    GetDlgItemText(uID, strText);
    if (bTrim) strText.Trim();
    return strText;
}

void CDlgRegister::SetFocusField(UINT uID) {
    CWnd* pWnd = GetDlgItem(uID);
    if (pWnd != nullptr) pWnd->SetFocus();
}

// bShowMessage false is the quiet form for OnLeaveField, which shows the failure as a mark beside
// the field; OnOK passes true.
bool CDlgRegister::CheckAccount(const CString& strAccount, bool bShowMessage) {
    const wchar_t* pszError = AccountRuleError(strAccount);
    if (pszError == nullptr) return true;
    // The focus moves even when no message is shown.
    SetFocusField(IDC_REGISTER_ACCOUNT);
    if (bShowMessage) ShowRegisterHint(pszError);
    return false;
}

bool CDlgRegister::CheckPassword(const CString& strPassword, bool bShowMessage) {
    UINT uFocus = IDC_REGISTER_PASSWORD;
    bool bHint = false;
    // The account compared is the one OnOK stored, not the text now in the control. Until OnOK has
    // stored one it is empty, and the comparison is skipped.
    const wchar_t* pszError = PasswordRuleError(strPassword, m_RegisterData.szAccounts, &uFocus, &bHint);
    if (pszError == nullptr) return true;
    SetFocusField(uFocus);
    if (bShowMessage) {
        if (bHint) ShowRegisterHint(pszError);
        else ShowInformation(pszError, 0, MB_ICONQUESTION);
    }
    return false;
}

// Checks a field once for each new text and records the outcome in m_strError for DrawDialog.
// Errors noted here do not block OK, since OnOK makes its own checks.
void CDlgRegister::OnLeaveField(UINT uID) {
    const tagFieldInfo* pField = FindField(uID);
    if (pField == nullptr) return;
    CString strRaw = GetFieldText(uID, false);
    int nField = pField->nField;
    // Unchanged text keeps its earlier result, so walking through the fields sends no second query
    // for the same account.
    if (strRaw == m_strChecked[nField]) return;
    // Stored before the checks run, because they can move the focus and so cause another
    // EN_KILLFOCUS for this field, which then returns at the comparison above.
    m_strChecked[nField] = strRaw;
    m_strError[nField].Empty();
    CString strText = GetFieldText(uID, true);
    switch (uID) {
    case IDC_REGISTER_ACCOUNT: {
        IClientSocket* pSocket = m_ClientSocketModule.m_pInterface;
        // Without a connection, or with an empty name, no error is set and the rules wait for
        // OnOK.
        if (pSocket != nullptr && pSocket->GetSocketStatus() == SocketConnected && !strText.IsEmpty()) {
            if (CheckAccount(strText, false)) {
                tagCheckAccount Check = {};
                Check.dwModuleVersion = (DWORD)GetVerifyModuleVersion();
                lstrcpynW(Check.szAccounts, strText, 32);
                // The answer comes later through OnSocketRead. Until then the field counts as
                // having no error.
                pSocket->SendData(LOGON_MAIN_LOGON_REGISTER, LOGON_SUB_CHECK_ACCOUNT, &Check, sizeof(Check));
            } else {
                m_strError[nField] = L"输入错误";
            }
        }
        break;
    }
    case IDC_REGISTER_PASSWORD:
        if (!CheckPassword(strText, false)) m_strError[nField] = L"输入错误";
        break;
    case IDC_REGISTER_CONFIRM:
        if (strText != GetFieldText(IDC_REGISTER_PASSWORD, false)) m_strError[nField] = L"输入错误";
        break;
    case IDC_REGISTER_REAL_NAME:
        if (!g_GlobalUnits.CheckRealName(strText)) m_strError[nField] = L"输入错误";
        break;
    case IDC_REGISTER_ID_NUMBER:
        if (!g_GlobalUnits.CheckIDCardNumber(strText)) m_strError[nField] = L"输入错误";
        break;
    }
    Invalidate(FALSE);
}

BOOL CDlgRegister::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uID = LOWORD(wParam);
    UINT uCode = HIWORD(wParam);
    if (uCode == EN_KILLFOCUS) {
        // Comes for every edit control; ids missing from kFields fall out inside OnLeaveField.
        OnLeaveField(uID);
        return TRUE;
    }
    if (uCode == EN_CHANGE && uID == IDC_REGISTER_PASSWORD) {
        int nStrength = PasswordStrength(GetFieldText(IDC_REGISTER_PASSWORD, false));
        // Repainting only when the level changes spares a full redraw on each keystroke.
        if (nStrength != m_nStrength) {
            m_nStrength = nStrength;
            Invalidate(FALSE);
        }
        return TRUE;
    }
    switch (uID) {
    case IDC_REGISTER_AGREEMENT:
        GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1102));
        return TRUE;
    case IDC_REGISTER_PAGE:
        GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1101));
        return TRUE;
    case IDC_REGISTER_HELP:
        GetLobbyServices()->OpenAddress(g_GlobalUnits.GetGlobalPageURL(1005));
        return TRUE;
    }
    // IDOK and IDCANCEL are not handled above, so they reach OnOK and OnCancel through the base
    // class.
    return CRgnDialog::OnCommand(wParam, lParam);
}

// Each failed check returns with the dialog still open. Fields accepted before the failure stay in
// m_RegisterData and are overwritten at the next attempt.
void CDlgRegister::OnOK() {
    m_RegisterData.dwGender = IsDlgButtonChecked(IDC_REGISTER_MALE) ? 2 : 1;
    CString strAccount = GetFieldText(IDC_REGISTER_ACCOUNT, true);
    if (!CheckAccount(strAccount, true)) return;
    // Must precede CheckPassword, which compares the password with the account stored here.
    CopyField(m_RegisterData.szAccounts, 32, strAccount);
    // Read untrimmed, so that spaces at either end are seen by the password rules instead of being
    // dropped silently.
    CString strPassword = GetFieldText(IDC_REGISTER_PASSWORD, false);
    if (!CheckPassword(strPassword, true)) return;
    CString strConfirm = GetFieldText(IDC_REGISTER_CONFIRM, false);
    if (strConfirm != strPassword) {
        ShowRegisterHint(L"游戏密码与确认密码不一致，请重新输入确认密码！");
        SetFocusField(IDC_REGISTER_CONFIRM);
        return;
    }
    m_strPassword = strConfirm;
    CopyField(m_RegisterData.szSpreader, 32, GetFieldText(IDC_REGISTER_REFERRER, true));
    if (!IsDlgButtonChecked(IDC_REGISTER_AGREE)) {
        ShowRegisterHint(L"亲爱的玩家，如果您想注册帐号，请您同意Korvel游戏协议！");
        SetFocusField(IDC_REGISTER_CONFIRM);
        return;
    }
    // The socket served only the account query. Once the dialog ends, the caller reads
    // GetRegisterData and GetPassword.
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    EndDialog(IDOK);
}

void CDlgRegister::OnCancel() {
    if (m_ClientSocketModule.m_pInterface != nullptr) m_ClientSocketModule.m_pInterface->CloseSocket(false);
    EndDialog(IDCANCEL);
}

// Handles the replies on the dialog's own connection. False is returned for a foreign main
// command, an unknown sub command or a body of the wrong size.
bool CDlgRegister::OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                                IClientSocket* pIClientSocket) {
    if (Command.wMainCmdID != LOGON_MAIN_LOGON_REGISTER) {
        AssertCode(false, L"DlgRegister.cpp", __LINE__);
        return false;
    }
    switch (Command.wSubCmdID) {
    case LOGON_SUB_CHECK_ACCOUNT: {
        BYTE cbResult = 0;
        CString strText;
        if (!DecodeCheckAccountResult(pData, wDataSize, cbResult, strText)) {
            AssertCode(false, L"DlgRegister.cpp", __LINE__);
            return false;
        }
        // Only result 0 carries a refusal to display; any other value leaves the error text as it
        // is.
        if (cbResult == 0) {
            m_strError[FIELD_ACCOUNT] = strText;
            if (m_hWnd != nullptr) Invalidate(FALSE);
        }
        return true;
    }
    case REGISTER_SUB_UPDATE: {
        if (wDataSize != 1 || pData == nullptr) {
            AssertCode(false, L"DlgRegister.cpp", __LINE__);
            return false;
        }
        // A non-zero byte starts the CardHall download and leaves the dialog open. Zero takes the
        // path below, which closes the dialog and the lobby and starts the patcher.
        if (*static_cast<const BYTE*>(pData) != 0) {
            CViewItemFactory* pFactory = GetViewItemFactory();
            if (pFactory != nullptr) pFactory->DownloadGame(L"CardHall", 0, 0, 1);
            return true;
        }
        ShowInformationEx(L"您的大厅需要更新才可以继续注册，点击确定开始更新", 8, MB_ICONINFORMATION, L"温馨提示");
        ExportVersions();
        // Set before the dialog ends, so that the caller, which sees only IDCANCEL, can tell this
        // case from a plain cancel through IsCloseLobby.
        m_cbCloseLobby = TRUE;
        if (pIClientSocket != nullptr) pIClientSocket->CloseSocket(false);
        if (m_hWnd != nullptr) EndDialog(IDCANCEL);
        CWnd* pMainWnd = AfxGetMainWnd();
        // The message is posted, not sent, so this handler finishes before the main window closes.
        // The test against this matters because AfxGetMainWnd can return the active dialog itself.
        if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr && pMainWnd != this)
            pMainWnd->PostMessage(WM_CLOSE);
        WCHAR szUpdater[MAX_PATH];
        _snwprintf(szUpdater, MAX_PATH - 1, L"%sHallPatcher.exe", g_GlobalUnits.GetProgramDirectory());
        // _snwprintf writes no terminator when the path fills the given length, so the last
        // character is set by hand.
        szUpdater[MAX_PATH - 1] = 0;
        GetLobbyServices()->OpenAddress(szUpdater);
        return true;
    }
    }
    return false;
}

// The message loop passes each queued message through here, which makes it the place to notice
// focus changes. m_uFocusField becomes 0 when none of the four tracked edits has the focus, and
// the hint bubble then disappears.
BOOL CDlgRegister::PreTranslateMessage(MSG* pMsg) {
    UINT uFocus = 0;
    HWND hFocus = ::GetFocus();
    UINT uTracked[] = {IDC_REGISTER_ACCOUNT, IDC_REGISTER_PASSWORD, IDC_REGISTER_CONFIRM, IDC_REGISTER_REFERRER};
    for (UINT uID : uTracked)
        if (hFocus != nullptr && GetDlgItem(uID) != nullptr && GetDlgItem(uID)->m_hWnd == hFocus) uFocus = uID;
    if (uFocus != m_uFocusField) {
        m_uFocusField = uFocus;
        Invalidate(FALSE);
    }
    // Swallowing the key-down prevents its translation into a character, so the space bar types
    // nothing in this dialog. Pasted text can still hold spaces, which is why the password rules
    // look for them.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE) return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        // Tab follows the order of uTracked and wraps: from the referrer, index 3, (3 + 1) % 4 is
        // 0, the account. From a control outside the list it also goes to the account.
        UINT uNext = IDC_REGISTER_ACCOUNT;
        for (int i = 0; i < 4; i++)
            if (uTracked[i] == uFocus) uNext = uTracked[(i + 1) % 4];
        SetFocusField(uNext);
        Invalidate(FALSE);
        return TRUE;
    }
    return CRgnDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgRegister::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

HBRUSH CDlgRegister::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT) {
        // The text background and the returned brush must have the same colour, or the text would
        // stand in a visible box. The brush stays owned by the dialog; Windows only borrows the
        // handle.
        pDC->SetBkColor(RGB(0xE7, 0xEA, 0xF3));
        return (HBRUSH)m_EditBrush.GetSafeHandle();
    }
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(RGB(0xC4, 0xCE, 0xDA));
        return (HBRUSH)m_StaticBrush.GetSafeHandle();
    }
    return CRgnDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgRegister::OnPaint() {
    PaintBuffered(this, RGB(0xDA, 0xCE, 0xC4), [this](CDC& memDC, const CRect& rcClient) { DrawDialog(memDC, rcClient); });
}

// Draws the whole client area into the memory device context in layers: background, title,
// strength strip, field marks, then the hint bubble, so that later parts cover earlier ones.
void CDlgRegister::DrawDialog(CDC& memDC, const CRect& rcClient) {
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&memDC, 0, 0);
    else DrawViewBack(&memDC, rcClient.Width(), rcClient.Height());
    memDC.SetBkMode(TRANSPARENT);
    CFont Font;
    Font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    CFont* pOldFont = memDC.SelectObject(&Font);
    memDC.SetTextColor(RGB(255, 255, 255));
    CString strTitle;
    GetWindowText(strTitle);
    CRect rcTitle(0, 0, rcClient.Width(), 24);
    memDC.DrawText(strTitle, -1, &rcTitle, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // Strength: the strip's left half (three empty bar positions), then for
    // level n its segment n + 2 over bar position n - 1.
    if (!m_ImageSafeLevel.IsNull()) {
        // In a strip 240 wide a segment is 40. The empty bars take source 0 to 119 and are drawn
        // at x 85; level 2 then copies the segment at source x 160 to x 125, the second bar.
        int nSegment = m_ImageSafeLevel.GetWidth() / 6, nHeight = m_ImageSafeLevel.GetHeight();
        m_ImageSafeLevel.DrawImage(&memDC, 85, 195, nSegment * 3, nHeight, 0, 0);
        if (m_nStrength >= 1 && m_nStrength <= 3)
            m_ImageSafeLevel.DrawImage(&memDC, 85 + (m_nStrength - 1) * nSegment, 195, nSegment, nHeight,
                                       (m_nStrength + 2) * nSegment, 0);
    }
    // The marks first; the focused field's hint bubble last, over them.
    for (int nPass = 0; nPass < 2; nPass++) {
        for (const tagFieldInfo& Field : kFields) {
            // Pass 0 takes the fields without the focus and pass 1 only the focused one, so each
            // drawn field is handled exactly once.
            if (!Field.bDrawn || (m_uFocusField == Field.uID) != (nPass == 1)) continue;
            int x = Field.ptAnchor.x, y = Field.ptAnchor.y;
            if (nPass == 1) {
                // The hint bubble right of the anchor's picture.
                std::vector<CString> Lines = SplitHint(Field.pszHint);
                int xBubble = x + (m_ImageInput.IsNull() ? 0 : m_ImageInput.GetWidth());
                if (!m_ImageInput.IsNull()) m_ImageInput.DrawImage(&memDC, x, y);
                int yMiddle = y + (m_ImageHintTop.IsNull() ? 0 : m_ImageHintTop.GetHeight());
                // The middle part has 4 pixels of margin and 13 for each line. The account hint
                // splits into 4 lines, which makes 4 + 52 = 56.
                int yBottom = yMiddle + 4 + 13 * (int)Lines.size();
                if (!m_ImageHintTop.IsNull()) m_ImageHintTop.DrawImage(&memDC, xBubble, y);
                int nStep = m_ImageHintMiddle.IsNull() ? 0 : m_ImageHintMiddle.GetHeight();
                // The middle picture is repeated and its last copy is cut to fit: 56 pixels with a
                // picture 20 high give 20, 20 and 16. A missing picture leaves nStep at 0, and
                // testing that keeps the loop from running forever.
                for (int yPart = yMiddle; nStep > 0 && yPart < yBottom; yPart += nStep)
                    m_ImageHintMiddle.DrawImage(&memDC, xBubble, yPart, m_ImageHintMiddle.GetWidth(),
                                                std::min(nStep, yBottom - yPart), 0, 0);
                if (!m_ImageHintBottom.IsNull()) m_ImageHintBottom.DrawImage(&memDC, xBubble, yBottom);
                memDC.SetTextColor(RGB(0xFE, 0x67, 0x00));
                for (size_t i = 0; i < Lines.size(); i++)
                    memDC.TextOut(xBubble + 22, yMiddle + 2 + 13 * (int)i, Lines[i]);
                continue;
            }
            const CString& strError = m_strError[Field.nField];
            // A filled field without an error shows nothing, an empty one shows the input mark,
            // and a field with an error shows the error mark with its text.
            if (!GetFieldText(Field.uID, false).IsEmpty() && strError.IsEmpty()) continue;
            CPngImage& Mark = strError.IsEmpty() ? m_ImageInput : m_ImageError;
            if (!Mark.IsNull()) Mark.DrawImage(&memDC, x, y);
            if (strError.IsEmpty()) continue;
            memDC.SetTextColor(RGB(0xFF, 0, 0));
            int xText = x + (Mark.IsNull() ? 0 : Mark.GetWidth()) + 4;
            // The text wraps between the mark and the right edge and is clipped after 40 pixels,
            // which keeps a long server message from running down the dialog.
            CRect rcError(xText, y, rcClient.Width() - 4, y + 40);
            memDC.DrawText(strError, -1, &rcError, DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    memDC.SetTextColor(RGB(0xFF, 0, 0));
    memDC.TextOut(rcClient.Width() - 128, rcClient.Height() - 67, L"不会注册，请点我！");
    // The old font goes back before Font is destroyed at the end of the method, since GDI does not
    // delete a font that is still selected.
    memDC.SelectObject(pOldFont);
}
