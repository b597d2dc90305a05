// Table rule dialog.
#include "hall/frame/DlgTableRule.h"
#include "hall/frame/PendingInformation.h"
#include <stdlib.h>
#include <wchar.h>
#include <errno.h>
#include <limits.h>

namespace {
const COLORREF kBackColor = RGB(205, 215, 224);

// A signed decimal integer within INT; false for anything else.
bool ParseInteger(const wchar_t* pszText, INT& nValue) {
    if (pszText == nullptr) return false;
    while (*pszText == L' ') pszText++;
    // An empty or blank field counts as 0 and is accepted.
    if (*pszText == 0) {
        nValue = 0;
        return true;
    }
    wchar_t* pszEnd = nullptr;
    // wcstoll reports overflow through errno but does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    long long llValue = wcstoll(pszText, &pszEnd, 10);
    while (pszEnd != nullptr && *pszEnd == L' ') pszEnd++;
    // Refuses a text without digits, text after the number, as in "12 a", and values that fit long
    // long but not INT, such as 2147483648.
    if (pszEnd == pszText || (pszEnd != nullptr && *pszEnd != 0) || errno != 0 || llValue < INT_MIN || llValue > INT_MAX)
        return false;
    nValue = (INT)llValue;
    return true;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgTableRule, CRgnDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgTableRule::CDlgTableRule(CWnd* pParent)
    : CRgnDialog(IDD_TABLE_RULE, pParent), m_bPassword(false), m_bLimitWin(false), m_bLimitFlee(false),
      m_bLimitScore(false), m_bLimitDetest(false), m_bCheckSameIP(false), m_wWinRate(0), m_wFleeRate(0),
      m_lMaxScore(0), m_lLessScore(0), m_pServerOption(nullptr), m_pKindOption(nullptr) {
    memset(m_szPassword, 0, sizeof(m_szPassword));
}

CDlgTableRule::~CDlgTableRule() {}

// Reads a percentage into hundredths: "55.5" gives 5550 and "100" gives 10000. Blank text gives 0.
// On failure wRate keeps its value, so the caller can test both rates before storing either.
bool CDlgTableRule::ParseRate(const wchar_t* pszText, WORD& wRate) {
    if (pszText == nullptr) return false;
    while (*pszText == L' ') pszText++;
    if (*pszText == 0) {
        wRate = 0;
        return true;
    }
    // Digits, at most one point: no signs, exponents or other text.
    int nWhole = 0, nFraction = 0, nDigits = 0, nFractionDigits = 0;
    bool bPoint = false;
    const wchar_t* p = pszText;
    for (; *p != 0 && *p != L' '; p++) {
        if (*p == L'.' && !bPoint) {
            bPoint = true;
        } else if (*p >= L'0' && *p <= L'9') {
            nDigits++;
            if (!bPoint) {
                // Stops long inputs before the int can overflow; anything this large is beyond 100
                // percent anyway.
                if (nWhole > 1000) return false;
                nWhole = nWhole * 10 + (*p - L'0');
            } else if (nFractionDigits < 2) {
                nFraction = nFraction * 10 + (*p - L'0');
                nFractionDigits++;
            }
        } else {
            return false;
        }
    }
    while (*p == L' ') p++;
    // Refuses text after a space and a point without digits. "5." and ".5" both pass, as 500 and
    // 50.
    if (*p != 0 || nDigits == 0) return false;
    // A single decimal stands for tenths: the 5 of "55.5" must count as 50 hundredths.
    if (nFractionDigits == 1) nFraction *= 10;
    int nRate = nWhole * 100 + nFraction;
    if (nRate > 10000) return false;
    wRate = (WORD)nRate;
    return true;
}

BOOL CDlgTableRule::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"房间设置");
    // Loading needs both pointers; otherwise the members keep the values they had.
    if (m_pServerOption != nullptr && m_pKindOption != nullptr) {
        m_bPassword = m_pServerOption->bPassword;
        // The size 33 counts the terminator, so at most 32 characters are copied, in line with the
        // edit limit of 32 below.
        lstrcpynW(m_szPassword, m_pServerOption->szPassword, 33);
        m_bLimitWin = m_pKindOption->bLimitWin;
        m_bLimitFlee = m_pKindOption->bLimitFlee;
        m_bLimitScore = m_pKindOption->bLimitScore;
        m_wWinRate = m_pKindOption->wWinRate;
        m_wFleeRate = m_pKindOption->wFleeRate;
        m_lMaxScore = m_pKindOption->lMaxScore;
        m_lLessScore = m_pKindOption->lLessScore;
        // Has no control in this dialog; the loaded value is carried through to OnOK.
        m_bLimitDetest = g_SystemOption.m_bLimitDetest;
        m_bCheckSameIP = g_SystemOption.m_bCheckSameIP;
    }
    static const struct {
        UINT uID;
        // The limits fit the longest useful inputs: 11 characters hold "-2147483648" and 10 hold
        // "2147483647". They bind typing, not SetDlgItemText, so a rate of "100.00" still shows in
        // a field of 5.
        UINT uLimit;
    } kLimits[] = {{1062, 5}, {1054, 5}, {1063, 11}, {1087, 10}, {1004, 32}};
    for (const auto& Limit : kLimits) {
        CWnd* pEdit = GetDlgItem(Limit.uID);
        if (pEdit != nullptr) pEdit->SendMessage(EM_LIMITTEXT, Limit.uLimit, 0);
    }
    // Not static, unlike the table above: it points at this object's buttons and takes the flags
    // just loaded.
    struct {
        CCheckButton* pCheck;
        UINT uID;
        const wchar_t* pszText;
        bool bChecked;
    } const kChecks[] = {{&m_ckWinRate, 1061, L"限制最低胜率：", m_bLimitWin},
                         {&m_ckFleeRate, 1053, L"限制最高逃跑率：", m_bLimitFlee},
                         {&m_ckScore, 1055, L"限制金币范围：", m_bLimitScore},
                         {&m_ckSameIP, 1052, L"不跟 IP 地址相同的玩家游戏", m_bCheckSameIP},
                         {&m_ckPassword, 1029, L"桌子携带密码：", m_bPassword}};
    for (const auto& Check : kChecks) {
        Check.pCheck->SubclassDlgItem(Check.uID, this);
        Check.pCheck->SetCheckButton(false, Check.pszText, kBackColor, RGB(0, 0, 0), 6, nullptr, 0, true);
        Check.pCheck->SetToChecked(Check.bChecked);
    }
    CString text;
    // The reverse of ParseRate: 5550 is shown as "55.50".
    text.Format(L"%.2f", m_wWinRate * 0.01);
    SetDlgItemText(1062, text);
    text.Format(L"%.2f", m_wFleeRate * 0.01);
    SetDlgItemText(1054, text);
    text.Format(L"%d", m_lLessScore);
    SetDlgItemText(1063, text);
    text.Format(L"%d", m_lMaxScore);
    SetDlgItemText(1087, text);
    SetDlgItemText(1004, m_szPassword);
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    m_btOK.SetTextColor(RGB(0, 50, 101), RGB(255, 255, 255));
    m_btCancel.SetTextColor(RGB(154, 51, 52), RGB(255, 255, 255));
    m_brBack.CreateSolidBrush(kBackColor);
    m_brEdit.CreateSolidBrush(RGB(255, 255, 255));
    return TRUE;
}

HBRUSH CDlgTableRule::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)m_brBack.GetSafeHandle();
    }
    return CRgnDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Reads the controls into the members and stops at the first problem with a message and the focus
// on a field to correct. The check flags are taken over even when it fails, but the options
// outside the dialog are untouched until OnOK goes on.
bool CDlgTableRule::CheckInput() {
    m_bLimitWin = m_ckWinRate.GetCheckStatus();
    m_bLimitFlee = m_ckFleeRate.GetCheckStatus();
    m_bLimitScore = m_ckScore.GetCheckStatus();
    m_bCheckSameIP = m_ckSameIP.GetCheckStatus();
    m_bPassword = m_ckPassword.GetCheckStatus();
    CString text;
    WORD wWinRate = 0, wFleeRate = 0;
    GetDlgItemText(1062, text);
    bool bWinRate = ParseRate(text, wWinRate);
    GetDlgItemText(1054, text);
    bool bFleeRate = ParseRate(text, wFleeRate);
    // Both rates must be valid even when their limits are switched off.
    if (!bWinRate || !bFleeRate) {
        ShowInformationEx(L"胜率和逃跑率的范围是 0 到 100，请正确设置！", 30, MB_ICONINFORMATION, nullptr);
        // When both are wrong the win rate gets the focus first.
        GetDlgItem(bWinRate ? 1054 : 1062)->SetFocus();
        return false;
    }
    m_wWinRate = wWinRate;
    m_wFleeRate = wFleeRate;
    INT lMaxScore = 0, lLessScore = 0;
    GetDlgItemText(1087, text);
    bool bMax = ParseInteger(text, lMaxScore);
    GetDlgItemText(1063, text);
    bool bLess = ParseInteger(text, lLessScore);
    // Both numbers must parse in every case, but their order matters just while the limit is on.
    // Equal bounds are refused then: 100 to 100 fails.
    if (!bMax || !bLess || (m_bLimitScore && lLessScore >= lMaxScore)) {
        ShowInformationEx(L"积分限制范围参数不正确，请正确设置积分限制范围！", 30, MB_ICONINFORMATION, nullptr);
        GetDlgItem(1087)->SetFocus();
        return false;
    }
    m_lMaxScore = lMaxScore;
    m_lLessScore = lLessScore;
    GetDlgItemText(1004, text);
    lstrcpynW(m_szPassword, text, 33);
    // An empty password is accepted as long as the box is not checked.
    if (m_bPassword && m_szPassword[0] == 0) {
        ShowInformationEx(L"桌子携带密码没有设置，请输入设置桌子携带密码！", 30, MB_ICONINFORMATION, nullptr);
        GetDlgItem(1004)->SetFocus();
        return false;
    }
    return true;
}

void CDlgTableRule::OnOK() {
    // Returning without the base call keeps the dialog open for a correction.
    if (!CheckInput()) return;
    g_SystemOption.m_bCheckSameIP = m_bCheckSameIP;
    g_SystemOption.m_bLimitDetest = m_bLimitDetest;
    // Each option block is written if its pointer is set, independently of the other, while
    // loading needed both.
    if (m_pServerOption != nullptr) {
        m_pServerOption->bPassword = m_bPassword;
        lstrcpynW(m_pServerOption->szPassword, m_szPassword, 33);
    }
    if (m_pKindOption != nullptr) {
        m_pKindOption->bLimitWin = m_bLimitWin;
        m_pKindOption->bLimitFlee = m_bLimitFlee;
        m_pKindOption->bLimitScore = m_bLimitScore;
        m_pKindOption->wWinRate = m_wWinRate;
        m_pKindOption->wFleeRate = m_wFleeRate;
        m_pKindOption->lMaxScore = m_lMaxScore;
        m_pKindOption->lLessScore = m_lLessScore;
    }
    // Called last, as it ends the dialog; by then the caller's options are filled.
    CRgnDialog::OnOK();
}
