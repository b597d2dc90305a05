// The account and bank service dialogs, the bank page and the password
// pages: the requests' bytes at the local logon server's service
// connection and through a room double, the replies updating the pages and
// the logged-on user, the one-request queue, the input and password rules.
// Boxes are answered by the hint-box hook.
#include "hall/plaza/DlgService.h"
#include "hall/plaza/ServiceAccounts.h"
#include "hall/plaza/ServiceBank.h"
#include "hall/plaza/ServiceFace.h"
#include "hall/plaza/ServiceIndividual.h"
#include "hall/plaza/ServiceMoorMachine.h"
#include "hall/plaza/ServicePassword.h"
#include "hall/plaza/ServiceProtection.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "shared/baselib/ZQEncrypt.h"
#include "servers/ScriptedServer.h"
#include "doubles/LobbyDoubles.h"
#include "fuzz/FuzzPages.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds each box shown as "caption|text", in order of appearance. Tests both compare it and wait
// on its length.
std::vector<std::wstring> g_Boxes;
// The answer given to yes/no questions; SetUp puts it back to yes after a test has set it to no.
int g_nYesNoAnswer = IDYES;
// Answers at once, so no test blocks in a modal box. A missing caption is recorded as empty text,
// which keeps the separator in place.
int AnswerBox(const wchar_t* pszText, UINT, UINT uType, const wchar_t* pszCaption) {
    g_Boxes.push_back(std::wstring(pszCaption != nullptr ? pszCaption : L"") + L"|" + pszText);
    return (uType & MB_YESNO) != 0 ? g_nYesNoAnswer : IDOK;
}

// Little-endian bytes written field by field.
struct Bytes {
    std::vector<BYTE> v;
    // Builds the number from its lowest byte up, whatever the layout of the machine: 10001 is
    // 0x2711 and becomes 11 27 00 00.
    Bytes& U32(DWORD x) {
        for (int i = 0; i < 4; i++) v.push_back((BYTE)(x >> (8 * i)));
        return *this;
    }
    // The cast to unsigned makes the shifts of a negative amount bring in zeros.
    Bytes& I64(INT64 x) {
        for (int i = 0; i < 8; i++) v.push_back((BYTE)((UINT64)x >> (8 * i)));
        return *this;
    }
    // Writes a field of exactly nChars characters: shorter text is padded with zeros, and longer
    // text is cut. No terminator is added, so Wide(L"ok", 2) is four bytes of text without an end
    // mark.
    Bytes& Wide(const std::wstring& s, size_t nChars) {
        for (size_t i = 0; i < nChars; i++) {
            wchar_t c = i < s.size() ? s[i] : 0;
            v.push_back((BYTE)c);
            v.push_back((BYTE)(c >> 8));
        }
        return *this;
    }
    // Used for alignment gaps and for fields that a page leaves unfilled.
    Bytes& Zero(size_t n) {
        v.insert(v.end(), n, 0);
        return *this;
    }
    // Upper-case digits without separators, the form in which the scripted server logs bodies; the
    // comparisons are plain string compares and depend on it.
    std::string Hex() const {
        static const char kDigits[] = "0123456789ABCDEF";
        std::string s;
        for (BYTE b : v) {
            s += kDigits[b >> 4];
            s += kDigits[b & 15];
        }
        return s;
    }
};

// The buffer holds the 32 hex digits of an MD5 digest and the terminator. Requests carry it as a
// field of 33 characters.
std::wstring Digest(const wchar_t* psz) {
    WCHAR sz[33];
    CZQEncrypt::MD5Encrypt(psz, sz);
    return sz;
}

using zqfuzz::GuardedBody;

// Fills nBytes with the text repeated as two-byte characters, stopping in the middle of a
// character when the size is odd: three bytes give one whole character and half of the next. The
// text must not be empty, since the index is taken modulo its length.
std::vector<BYTE> Repeat(const wchar_t* psz, size_t nBytes) {
    std::vector<BYTE> v;
    for (size_t i = 0; v.size() < nBytes; i++) {
        wchar_t c = psz[i % wcslen(psz)];
        v.push_back((BYTE)c);
        if (v.size() < nBytes) v.push_back((BYTE)(c >> 8));
    }
    return v;
}

// The room double: records what the bank dialog sends through it.
class CBankRoom : public lobbytest::CFakeRoom {
public:
    CBankRoom() : CFakeRoom(10, 1, L"四人麻将", L"新手房") {}
    // Records a request as "main/sub hex" before answering. An empty body leaves the trailing
    // blank seen in "12/4 ".
    bool SendShopData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override {
        Bytes Body;
        if (wDataSize > 0) Body.v.assign((const BYTE*)pData, (const BYTE*)pData + wDataSize);
        m_Sent.push_back(std::to_string(wMainCmdID) + "/" + std::to_string(wSubCmdID) + " " + Body.Hex());
        return m_bSendResult;
    }
    std::vector<std::string> m_Sent;
    // Set to false, the room refuses the request but still records it, so a test can count the
    // attempts.
    bool m_bSendResult = true;
};

// The tab bar with the rooms a test puts in its places.
class CRoomBar : public CDlgControlBar {
public:
    // The bar only borrows the room; the test keeps it on its own stack.
    void Put(int nPlace, CRoomPage* pRoom) { m_pRoomViewItem[nPlace] = pRoom; }
    // The tests declare the rooms after the bar, so the rooms are destroyed first. Clearing the
    // places keeps the base destructor from meeting pointers to them.
    ~CRoomBar() override {
        for (CRoomPage*& pRoom : m_pRoomViewItem) pRoom = nullptr;
    }
};

// The starting point for the balances and requests below: user 10001, 50000 gold, 100000 in the
// bank, and the digest of "123456" as password token. The memset clears flags left by an earlier
// test.
void SetUser(BYTE cbBankPasswordSet) {
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    memset(&User, 0, sizeof(User));
    User.dwUserID = 10001;
    User.lGold = 50000;
    User.lBankDeposit = 100000;
    User.cbBankPasswordSet = cbBankPasswordSet;
    wcscpy(User.szAccounts, L"player1");
    wcscpy(User.szPasswordToken, Digest(L"123456").c_str());
}

// Keeps one char per character, which is exact for ASCII such as digests. For other text it serves
// failure messages alone.
std::string Ascii(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// The shell double: records the addresses a page opens.
class CAddressServices : public CLobbyServices {
public:
    // Keeps the address instead of opening it, so the test starts no browser.
    void OpenAddress(const wchar_t* pszAddress) override { m_Opened.push_back(pszAddress); }
    std::vector<std::wstring> m_Opened;
};

}  // namespace

TEST(ServiceRecords, RepliesAreCheckedAtBothEndsAndTheirTextsTerminated) {
    // The text part may hold up to 256 bytes, or 128 characters, after a fixed part of 8, 16 or 0
    // bytes. That puts the upper bounds at 264, 272 and 256; one byte more is refused, as is
    // anything shorter than the fixed part.
    struct {
        int nKind;  // 0 operate result, 1 bank result, 2 failure text
        size_t nSize;
        bool bAccepted;
        size_t nChars;
    } const kCases[] = {
        {0, 0, false, 0}, {0, 7, false, 0},  {0, 8, true, 0},     {0, 9, true, 0},   {0, 12, true, 2},
        {0, 264, true, 128}, {0, 265, false, 0}, {1, 15, false, 0}, {1, 16, true, 0}, {1, 272, true, 128},
        {1, 273, false, 0}, {2, 0, true, 0},  {2, 3, true, 1},    {2, 256, true, 128}, {2, 257, false, 0},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(std::to_string(Case.nKind) + " size " + std::to_string(Case.nSize));
        // The fixed part by kind: two 4-byte numbers, two 8-byte balances, or nothing.
        const size_t nFixed = Case.nKind == 0 ? 8 : Case.nKind == 1 ? 16 : 0;
        std::vector<BYTE> Body(Case.nSize, 0);
        if (Case.nSize > nFixed) {
            // The text fills the rest of the body without a terminator, so the decoder has to add
            // one. With size 9 a single stray byte follows the fixed part and yields no character.
            std::vector<BYTE> Text = Repeat(L"银行", Case.nSize - nFixed);
            memcpy(Body.data() + nFixed, Text.data(), Text.size());
        }
        // The numbers are little-endian, so setting the lowest byte is enough: success at offset 0
        // and the code at offset 4. The two balances below start at offsets 0 and 8.
        if (Case.nKind == 0 && Case.nSize >= 8) Body[0] = 1, Body[4] = 5;
        if (Case.nKind == 1 && Case.nSize >= 16) Body[0] = 0x11, Body[8] = 0x22;
        GuardedBody Guarded(Body);
        std::wstring Text;
        bool bResult;
        if (Case.nKind == 0) {
            tagOperateResultText Result;
            bResult = DecodeOperateResult(Guarded.pData, (WORD)Case.nSize, Result, L"Test");
            if (bResult) {
                EXPECT_TRUE(Result.bSuccess && Result.dwOperateCode == 5);
            }
            Text = Result.szText;
        } else if (Case.nKind == 1) {
            tagBankResultText Result;
            // A value that no case expects, which proves that a refusal clears the field instead
            // of leaving it untouched.
            Result.lGold = 99;
            bResult = DecodeBankResult(Guarded.pData, (WORD)Case.nSize, Result, L"Test");
            // A refused reply leaves no balances behind.
            EXPECT_EQ(bResult ? 0x11 : 0, Result.lGold);
            EXPECT_EQ(bResult ? 0x22 : 0, Result.lBankDeposit);
            Text = Result.szText;
        } else {
            WCHAR szText[SERVICE_TEXT_CHARS];
            bResult = DecodeServiceText(Guarded.pData, (WORD)Case.nSize, szText, L"Test");
            Text = szText;
        }
        EXPECT_EQ(Case.bAccepted, bResult);
        std::wstring Expected;
        // The two characters alternate as in Repeat, so a text cut or shifted by a byte would not
        // compare equal.
        for (size_t i = 0; i < Case.nChars; i++) Expected += i % 2 == 0 ? L'银' : L'行';
        EXPECT_EQ(Case.bAccepted ? Expected : L"", Text);
    }
}

TEST(ServiceRecords, RoomFormsRefuseRequestsOfAnotherSize) {
    // Sized for the transfer, whose room form of 144 bytes is the longest of the accepted ones.
    BYTE cbBody[sizeof(tagRoomBankTransfer)];
    WORD wRoomSub = 0, wSize = 0;
    std::vector<BYTE> Body(200, 0);
    // The room form leaves out the user id and the gap behind it, 8 bytes: 16 becomes 8, 88
    // becomes 80 and 152 becomes 144. The query consists of the 4-byte id alone, so nothing
    // remains. Request 106 has no room form and is refused.
    struct {
        WORD wSub;
        WORD wDataSize;
        bool bAccepted;
        WORD wRoomSub, wRoomSize;
    } const kCases[] = {{110, 16, true, 1, 8},   {110, 15, false, 0, 0}, {111, 88, true, 2, 80},
                        {111, 89, false, 0, 0},  {112, 152, true, 3, 144}, {112, 88, false, 0, 0},
                        {113, 4, true, 4, 0},    {106, 136, false, 0, 0}};
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.wSub);
        EXPECT_EQ(Case.bAccepted, ConvertRoomBankRequest(Case.wSub, Body.data(), Case.wDataSize, wRoomSub, cbBody,
                                                         wSize, L"Test"));
        // The outputs are compared for accepted requests alone; a refusal makes no promise about
        // them.
        if (!Case.bAccepted) continue;
        EXPECT_EQ(Case.wRoomSub, wRoomSub);
        EXPECT_EQ(Case.wRoomSize, wSize);
    }
}

TEST(PasswordRules, NewPasswordsUnderCodePage936) {
    // Length is measured in bytes of the active code page, so the results below hold under 936 and
    // the test stops early under another.
    ASSERT_EQ(936u, GetACP());
    const std::wstring Token = Digest(L"old123");
    // Zero means accepted; the other numbers tell which rule refused. Five letters fail rule 5,
    // while three Chinese characters pass as six bytes. Rule 6 compares with the account name
    // regardless of case. Rule 7 catches one repeated character and runs up or down by one, but
    // neither "135790" nor "ababab".
    struct {
        const wchar_t* pszOld;
        const wchar_t* pszNew;
        const wchar_t* pszConfirm;
        bool bBank;
        int nRule;
    } const kCases[] = {
        {L"old123", L"q1w2e3r4", L"q1w2e3r4", false, 0},
        {L"OLD123", L"q1w2e3r4", L"q1w2e3r4", false, 2},  // the digest is of the exact text
        {L"", L"q1w2e3r4", L"q1w2e3r4", true, 2},
        {L"anything", L"q1w2e3r4", L"q1w2e3r4", true, 0},  // the bank page leaves the old one to the server
        {L"old123", L"q1w2e3r4", L"q1w2e3r5", false, 3},
        {L"old123", L"old123", L"old123", false, 4},
        {L"old123", L"abcde", L"abcde", false, 5},
        {L"old123", L"密码测", L"密码测", false, 0},             // three characters, six bytes
        {L"old123", L"五个汉字啊", L"五个汉字啊", false, 0},    // five characters, ten bytes
        {L"old123", L"PLAYER1", L"PLAYER1", false, 6},
        {L"old123", L"aaaaaa", L"aaaaaa", false, 7},
        {L"old123", L"123456", L"123456", false, 7},
        {L"old123", L"abcdef", L"abcdef", false, 7},
        {L"old123", L"654321", L"654321", false, 7},
        {L"old123", L"135790", L"135790", false, 0},
        {L"old123", L"ababab", L"ababab", false, 0},
        {L"old123", L"ab cdef", L"ab cdef", false, 8},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszNew);
        // A null token stands for the bank page: the old password then has to be non-empty, but is
        // not compared with anything.
        EXPECT_EQ(Case.nRule, CheckPasswordRules(Case.pszOld, Case.pszNew, Case.pszConfirm, L"player1",
                                                 Case.bBank ? nullptr : Token.c_str()));
    }
}

TEST(ProtectionAnswers, RulesUnderCodePage936) {
    const wchar_t* kName = L"(必须为两个以上的汉字)";
    const wchar_t* kBirthday = L"(必须为8位数字生日，例如：19810618)";
    // A null hint means the answer is accepted. The date check is coarse: month 13 and day 00
    // fail, yet June 31 passes, and six digits pass where five do not. Question -1 behaves like
    // the name questions, while 6 and 9 accept plain letters or digits.
    const struct {
        int nQuestion;
        const wchar_t* pszAnswer;
        const wchar_t* pszHint;
    } kCases[] = {
        {0, L"张三", nullptr}, {1, L"张", kName}, {2, L"ab", kName}, {-1, L"李四", nullptr}, {-1, L"Li", kName},
        {5, L"19810618", nullptr}, {4, L"19810631", nullptr}, {3, L"20110101", kBirthday},
        {5, L"18991231", kBirthday}, {5, L"19811318", kBirthday}, {5, L"19810600", kBirthday},
        {5, L"1981061a", kBirthday}, {5, L"198106", nullptr}, {5, L"19810", kBirthday}, {5, L"", kBirthday},
        {6, L"ab", nullptr}, {7, L"北", kName}, {9, L"1234", nullptr},
    };
    for (const auto& Case : kCases) {
        const wchar_t* pszHint = CheckProtectionAnswer(GetProtectionRule(Case.nQuestion), Case.pszAnswer);
        // EXPECT_STREQ takes null on either side, so accepted and refused answers share one
        // comparison.
        EXPECT_STREQ(Case.pszHint, pszHint) << Case.nQuestion << " " << Ascii(Case.pszAnswer);
    }
    // Short texts ending at an inaccessible page: nothing past the terminator is read.
    for (const wchar_t* pszShort : {L"", L"1", L"1981", L"19810"}) {
        zqfuzz::GuardedBuffer<wchar_t> Guard(8);
        // The count includes the terminator, which makes it the last readable character. A check
        // that looked at the month or day before the length would fault on these texts.
        const size_t n = wcslen(pszShort) + 1;
        wchar_t* psz = Guard.Place(n, 0);
        memcpy(psz, pszShort, n * sizeof(wchar_t));
        EXPECT_FALSE(CServicePasswordProtection::IsBirthday(psz)) << Ascii(pszShort);
    }
}

class ServiceDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, because MFC keeps a pointer to the application object, which has to outlive
        // every window of the suite.
        static CWinApp s_App(L"CardHallTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        // The order matters: the resource component must be loaded before its interface can fill
        // the table, and both come before the skin resources. The assertion stops here if loading
        // fails, since the next line uses the interface.
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
        g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        CSkinResourceManager::LoadSkinResource();
        // Set once for the suite and in place before a dialog exists, so even a box shown while a
        // dialog opens is answered.
        SetInformationAnswerHook(AnswerBox);
    }
    void SetUp() override {
        g_Boxes.clear();
        g_nYesNoAnswer = IDYES;
        // Drops lines left by earlier tests, because several tests compare the whole log.
        zqtest::TakeLog();
        SetUser(1);
        // The bank page shows this rate in its fee text; 0.005 appears there as 5.00 per thousand.
        g_GlobalUnits.m_dBankFeeRate = 0.005;
    }
    void TearDown() override {
        // Dialogs go before their owner window, and each window before its object. The handle
        // check covers a dialog whose creation failed or whose window is already gone.
        for (CDlgServiceBase* pDialog : {(CDlgServiceBase*)m_pBank, (CDlgServiceBase*)m_pAccounts}) {
            if (pDialog == nullptr) continue;
            if (pDialog->GetSafeHwnd() != nullptr) pDialog->DestroyWindow();
            delete pDialog;
        }
        m_pBank = nullptr;
        m_pAccounts = nullptr;
        if (m_Owner.GetSafeHwnd() != nullptr) m_Owner.DestroyWindow();
        // Messages still posted to the destroyed windows are handled here instead of in the next
        // test.
        zqtest::DrainMessages();
        // The port and the user are process-wide, so both are reset for the next test.
        CDlgServiceBase::SetServicePort(0);
        memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    }

    // The local logon server with the scenario's switches and the program
    // folder pointing at it; false when the test runs without a server.
    bool StartServer(const std::string& Extra = "", zqtest::CScriptedServer* pServer = nullptr,
                     const wchar_t* pszSuffix = L"") {
        // A test that needs a new server for each case passes its own; the others share the
        // fixture's, which is also the one ServiceLines reads.
        if (pServer == nullptr) pServer = &m_Server;
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name, widened character by character, gives every test its own folder. The
        // suffix separates servers started within one test.
        std::wstring Name = L"Service_" + std::wstring(pInfo->name(), pInfo->name() + strlen(pInfo->name())) + pszSuffix;
        std::wstring Folder = zqtest::ScratchDir(Name.c_str());
        CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
        std::wstring Ini = Folder + L"LobbyConfig\\ServerInfo.ini";
        // The settings are written before the program folder is switched to them, so they are
        // there whenever the lobby looks for its logon server.
        WritePrivateProfileStringW(L"LogonServer", L"Host1", L"127.0.0.1", Ini.c_str());
        WritePrivateProfileStringW(L"ServerOption", L"LastServer", L"0", Ini.c_str());
        if (!g_GlobalUnits.SetProgramFolder(Folder.c_str())) return false;
        // Extra is inserted as it stands behind the host list, so it has to begin with a comma, as
        // in ", \"bank_short\": true".
        if (!pServer->Start("{\"timeout\": 60, \"hosts\": [\"127.0.0.1\"]" + Extra + "}", Name.c_str(),
                            "logonserver.py"))
            return false;
        // The port is known once the server runs. It has to be set before a dialog opens, because
        // the dialog connects while opening.
        CDlgServiceBase::SetServicePort(pServer->GetPort());
        return true;
    }
    // Creates the hidden owner once; when both dialogs are opened in one test they share it.
    bool MakeOwner() {
        return m_Owner.GetSafeHwnd() != nullptr ||
               m_Owner.CreateEx(0, AfxRegisterWndClass(0), L"Lobby", WS_POPUP, CRect(0, 0, 1024, 740), nullptr, 0);
    }
    // Pages 11, 12 and 13 are deposit, withdrawal and transfer. The start page has to be set
    // before Create, which opens it. When creation fails the object stays in m_pBank, and TearDown
    // deletes it.
    bool OpenBank(int nPage = 11) {
        if (!MakeOwner()) return false;
        m_pBank = new CDlgServiceBank;
        m_pBank->SetStartPage(nPage);
        if (!m_pBank->Create(IDD_SERVICE_BANK, &m_Owner)) return false;
        // Shown, because the visibility checks need a visible parent, but without taking the
        // activation.
        m_pBank->ShowWindow(SW_SHOWNOACTIVATE);
        return true;
    }
    // The page numbers used by the tests are 1 basic data, 2 match data, 3 logon password, 4
    // machine binding, 5 password protection and 6 avatar. Page 7 selects none.
    bool OpenAccounts(int nPage) {
        if (!MakeOwner()) return false;
        m_pAccounts = new CDlgServiceAccounts;
        m_pAccounts->SetStartPage(nPage);
        if (!m_pAccounts->Create(IDD_SERVICE_ACCOUNTS, &m_Owner)) return false;
        m_pAccounts->ShowWindow(SW_SHOWNOACTIVATE);
        return true;
    }
    // Valid after OpenBank has made the dialog; there is no check for null.
    CServiceBank* Bank() { return m_pBank->GetBankPage(); }
    // The server's service lines ("sub=... body=...").
    std::vector<std::string> ServiceLines() {
        // The searched text is 13 characters long, so what remains starts with the sub command, as
        // in "113 body=11270000". The log is read anew on each call, and lines about other things
        // are skipped.
        std::vector<std::string> Lines;
        for (const std::string& Line : m_Server.LogLines()) {
            size_t n = Line.find(" service sub=");
            if (n != std::string::npos) Lines.push_back(Line.substr(n + 13));
        }
        return Lines;
    }
    // Replies arrive through window messages, so waiting has to pump them; a plain sleep would
    // stall the dialog. It gives up after ten seconds, and more lines than asked for also count.
    bool WaitLines(size_t nCount) {
        return zqtest::PumpUntil([&] { return ServiceLines().size() >= nCount; }, 10000);
    }
    // Questions count as well as results, so a confirmed transfer or data change adds two boxes.
    bool WaitBoxes(size_t nCount) {
        return zqtest::PumpUntil([&] { return g_Boxes.size() >= nCount; }, 10000);
    }
    static bool Enabled(CWnd* pPage, UINT uID) { return pPage->GetDlgItem(uID)->IsWindowEnabled() != FALSE; }
    // IsWindowVisible also needs visible parents, so a control on a hidden page counts as not
    // shown.
    static bool Shown(CWnd* pPage, UINT uID) { return pPage->GetDlgItem(uID)->IsWindowVisible() != FALSE; }
    // Replaces the whole text at once and bypasses the filter for typed characters; the digit
    // filter is tested with WM_CHAR messages instead.
    static void Type(CWnd* pPage, UINT uID, const wchar_t* pszText) { pPage->SetDlgItemText(uID, pszText); }
    // Sends the button's notification straight to the page and returns when it has been handled. A
    // disabled or hidden button would be notified just the same.
    static void Click(CWnd* pPage, UINT uID) {
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)pPage->GetDlgItem(uID)->GetSafeHwnd());
    }
    // A reply handed to the dialog as its socket (or a room) hands it over.
    static bool Reply(CDlgServiceBase* pDialog, WORD wMain, WORD wSub, const std::vector<BYTE>& Body) {
        // The copy lives for this call only, so a page has to take what it needs before returning.
        GuardedBody Guarded(Body);
        tagCommandHead Command = {wMain, wSub};
        return pDialog->OnSocketRead(Command, Guarded.pData, (WORD)Body.size(), nullptr);
    }

    // Used by the tests that start one server; it stays idle in those working with a room or with
    // replies handed in directly.
    zqtest::CScriptedServer m_Server;
    CWnd m_Owner;
    // Owned by the fixture. A test that deletes its dialog early has to set this back to null, or
    // TearDown would delete it again.
    CDlgServiceBank* m_pBank = nullptr;
    CDlgServiceAccounts* m_pAccounts = nullptr;
};

TEST_F(ServiceDialog, BankRequestsReachTheLogonServerAndTheRepliesUpdateTheUser) {
    // Writes the "task notify" lines that are read back through TakeLog at the end.
    lobbytest::CRecordingServices Services;
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenBank());
    // The opening query waits in the queue until the link is up.
    ASSERT_TRUE(WaitLines(1));
    // The page stays locked while its opening query is out, so the enabled button shows that the
    // reply has been handled.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Enabled(Bank(), IDOK); }, 10000));
    EXPECT_EQ(100000, g_GlobalUnits.m_LogonUser.lBankDeposit);

    Type(Bank(), IDC_BANK_AMOUNT, L"20000");
    EXPECT_EQ(20000, Bank()->GetAmount());
    Click(Bank(), IDOK);
    // The reply cannot be handled before messages are pumped again, so the locked state can be
    // checked reliably right after the click.
    EXPECT_FALSE(Enabled(Bank(), IDC_BANK_AMOUNT));
    ASSERT_TRUE(WaitBoxes(1));
    // The deposit moves 20000: 50000 - 20000 = 30000 gold and 100000 + 20000 = 120000 in the bank.
    EXPECT_EQ(30000, g_GlobalUnits.m_LogonUser.lGold);
    EXPECT_EQ(120000, g_GlobalUnits.m_LogonUser.lBankDeposit);
    EXPECT_TRUE(Enabled(Bank(), IDC_BANK_AMOUNT));

    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_2, 0);
    EXPECT_EQ(12, Bank()->GetBankMode());
    // The three bank modes share one page object; the tab changes its mode and not the page.
    EXPECT_EQ(Bank(), m_pBank->GetCurrentItem());
    Type(Bank(), IDC_BANK_AMOUNT, L"5000");
    Type(Bank(), IDC_BANK_PASSWORD, L"123456");
    Click(Bank(), IDOK);
    ASSERT_TRUE(WaitBoxes(2));
    // The withdrawal adds 5000 to the 30000 and leaves 115000 in the bank, the figure checked
    // after the transfer.
    EXPECT_EQ(35000, g_GlobalUnits.m_LogonUser.lGold);
    // The typed password does not stay in the page.
    CString strPassword;
    Bank()->GetDlgItemText(IDC_BANK_PASSWORD, strPassword);
    EXPECT_TRUE(strPassword.IsEmpty());

    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_3, 0);
    // The blanks around the account are trimmed: both the question and the request below carry the
    // bare name.
    Type(Bank(), IDC_BANK_ACCOUNT, L"  player2 ");
    Type(Bank(), IDC_BANK_AMOUNT, L"1000");
    Type(Bank(), IDC_BANK_PASSWORD, L"bad");
    Click(Bank(), IDOK);
    // Two boxes of the earlier requests, then the question and the server's refusal. The refused
    // transfer leaves the 115000 as it is.
    ASSERT_TRUE(WaitBoxes(4));
    EXPECT_EQ(115000, g_GlobalUnits.m_LogonUser.lBankDeposit);

    const std::wstring Good = Digest(L"123456"), Bad = Digest(L"bad");
    // The zero number after the user id aligns the 8-byte amount. The six zero bytes after the
    // 33-character digest round the size up: 16 + 66 + 6 = 88 for a withdrawal, and 64 more for
    // the account make 152.
    EXPECT_EQ((std::vector<std::string>{
                  "113 body=" + Bytes().U32(10001).Hex(),
                  "110 body=" + Bytes().U32(10001).U32(0).I64(20000).Hex(),
                  "111 body=" + Bytes().U32(10001).U32(0).I64(5000).Wide(Good, 33).Zero(6).Hex(),
                  "112 body=" + Bytes().U32(10001).U32(0).I64(1000).Wide(L"player2", 32).Wide(Bad, 33).Zero(6).Hex(),
              }),
              ServiceLines());
    EXPECT_EQ((std::vector<std::wstring>{L"系统消息|存入成功！", L"系统消息|取出成功！",
                                         L"Korvel|您确定要给账号为[ player2 ]的玩家转账 1000 ？",
                                         L"系统消息|银行密码错误！"}),
              g_Boxes);
    // Only the logon server's success of a request reports the task.
    EXPECT_EQ((std::vector<std::wstring>{L"task notify 2 7", L"task notify 2 7"}), zqtest::TakeLog());
    EXPECT_TRUE(m_Server.Errors().empty()) << m_Server.LogText();
}

TEST_F(ServiceDialog, ARequestWhileConnectingIsRefusedAndThePageTakesInputAgain) {
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenBank());
    // No message has been pumped since opening, so the link is still coming up and the opening
    // query is waiting.
    ASSERT_EQ(SocketConnecting, m_pBank->GetSocketStatus());
    // The queue holds one request, so this second one is turned away with a box instead of
    // replacing or joining the first.
    Click(Bank(), IDC_BANK_REFRESH);
    EXPECT_EQ((std::vector<std::wstring>{L"Korvel|正在连接服务器，请稍后"}), g_Boxes);
    ASSERT_TRUE(WaitLines(1));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Enabled(Bank(), IDOK); }, 10000));
    // Gives a wrongly kept second request time to arrive, so the count of one means something.
    zqtest::Pump(300);
    EXPECT_EQ(1u, ServiceLines().size());
    // The link stays up: the next request goes out at once.
    Click(Bank(), IDC_BANK_REFRESH);
    ASSERT_TRUE(WaitLines(2));
}

TEST_F(ServiceDialog, APageIsEnabledAgainWhenTheLinkFailsOrDropsOrTheReplyIsShort) {
    // Three ways in which the opening query can end without a usable reply. Each has to unlock the
    // page, or the user could do nothing but close it.
    struct {
        const char* pszScenario;
        bool bServer;
        const wchar_t* pszBox;  // the last box shown
    } const kCases[] = {
        {", \"service_close\": true", true, L"Korvel|服务器繁忙，请选择其他服务器登录！"},
        {", \"bank_short\": true", true, nullptr},
        {"", false, nullptr},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszScenario);
        g_Boxes.clear();
        SetUser(1);
        zqtest::CScriptedServer Server;
        if (Case.bServer) {
            // Character 3 of the scenario is the first letter of its switch, 's' or 'b', and
            // selects the folder suffix. The two servers of this test thereby keep separate
            // folders.
            ASSERT_TRUE(StartServer(Case.pszScenario, &Server, Case.pszScenario[3] == 's' ? L"_close" : L"_short"));
        } else {
            // A port nothing listens on: the link comes up with an error.
            SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in Address = {};
            Address.sin_family = AF_INET;
            Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            int nLength = sizeof(Address);
            bind(s, (sockaddr*)&Address, sizeof(Address));
            getsockname(s, (sockaddr*)&Address, &nLength);
            closesocket(s);
            CDlgServiceBase::SetServicePort(ntohs(Address.sin_port));
        }
        ASSERT_TRUE(OpenBank());
        EXPECT_FALSE(Enabled(Bank(), IDOK));
        ASSERT_TRUE(zqtest::PumpUntil([&] { return Enabled(Bank(), IDOK); }, 10000));
        // Waits for the link to go down where it does. The result is not checked, since the link
        // may stay up in a case such as the short reply.
        zqtest::PumpUntil([&] { return m_pBank->GetSocketStatus() != SocketConnected; }, 5000);
        // A short success leaves the balances alone.
        EXPECT_EQ(50000, g_GlobalUnits.m_LogonUser.lGold);
        EXPECT_EQ(100000, g_GlobalUnits.m_LogonUser.lBankDeposit);
        // Rows without an expected text do not check the boxes at all.
        if (Case.pszBox != nullptr) {
            ASSERT_FALSE(g_Boxes.empty());
            EXPECT_EQ(Case.pszBox, g_Boxes.back());
        }
        // The dialog has to go before the next round overwrites the pointer, and before this
        // round's server object is destroyed at the end of the loop body.
        m_pBank->DestroyWindow();
        delete m_pBank;
        m_pBank = nullptr;
    }
}

TEST_F(ServiceDialog, WithARoomOpenBankRequestsGoThroughItAndItsRepliesCount) {
    lobbytest::CRecordingServices Services;
    CRoomBar Bar;
    CBankRoom Room;
    // The room sits in the third place, so it is found by looking through the places and not just
    // at the first.
    Bar.Put(2, &Room);
    ASSERT_TRUE(OpenBank());
    // Zero is the status of a socket that was never connected: with a room at hand the dialog
    // opens no link.
    EXPECT_EQ(0, m_pBank->GetSocketStatus());
    // The room's answer to the query.
    EXPECT_TRUE(Reply(m_pBank, 12, 5, Bytes().I64(40000).I64(70000).v));
    EXPECT_EQ(40000, g_GlobalUnits.m_LogonUser.lGold);
    EXPECT_EQ(70000, g_GlobalUnits.m_LogonUser.lBankDeposit);
    EXPECT_TRUE(Enabled(Bank(), IDOK));
    EXPECT_TRUE(g_Boxes.empty());

    Type(Bank(), IDC_BANK_AMOUNT, L"40000");
    Click(Bank(), IDOK);
    EXPECT_TRUE(Bank()->IsBusy());
    // The same reply with two characters of text and no terminator; the text is shown in a box.
    EXPECT_TRUE(Reply(m_pBank, 12, 5, Bytes().I64(0).I64(110000).Wide(L"ok", 2).v));
    EXPECT_EQ((std::vector<std::wstring>{L"系统消息|ok"}), g_Boxes);
    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_2, 0);
    Type(Bank(), IDC_BANK_AMOUNT, L"7");
    Type(Bank(), IDC_BANK_PASSWORD, L"pw");
    Click(Bank(), IDOK);
    // Sub 6 is the room's failure, which consists of text alone and touches no balance. It also
    // frees the page for the next request.
    EXPECT_TRUE(Reply(m_pBank, 12, 6, Bytes().Wide(L"no", 2).v));
    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_3, 0);
    Type(Bank(), IDC_BANK_ACCOUNT, L"player2");
    Type(Bank(), IDC_BANK_AMOUNT, L"9");
    Type(Bank(), IDC_BANK_PASSWORD, L"pw");
    Click(Bank(), IDOK);
    const std::wstring Pw = Digest(L"pw");
    // The room knows its user, so these requests carry no user id: the query is empty, and the
    // others begin with the amount.
    EXPECT_EQ((std::vector<std::string>{"12/4 ", "12/1 " + Bytes().I64(40000).Hex(),
                                        "12/2 " + Bytes().I64(7).Wide(Pw, 33).Zero(6).Hex(),
                                        "12/3 " + Bytes().I64(9).Wide(L"player2", 32).Wide(Pw, 33).Zero(6).Hex()}),
              Room.m_Sent);
    EXPECT_EQ(0, m_pBank->GetSocketStatus());
    // The room's success never reports the task; a reply of another main is refused.
    EXPECT_EQ(std::vector<std::wstring>{}, zqtest::TakeLog());
    EXPECT_FALSE(Reply(m_pBank, 3, 5, Bytes().I64(1).I64(1).v));
    // Eight bytes are one balance short of the fixed part, so nothing is taken over and the values
    // of the last success remain.
    EXPECT_FALSE(Reply(m_pBank, 12, 5, Bytes().I64(1).v));
    EXPECT_EQ(0, g_GlobalUnits.m_LogonUser.lGold);
    EXPECT_EQ(110000, g_GlobalUnits.m_LogonUser.lBankDeposit);
}

TEST_F(ServiceDialog, ARoomThatRefusesTheSendLeavesTheRequestToTheLink) {
    CRoomBar Bar;
    CBankRoom Room;
    // The room records each attempt but reports that it was not sent, which makes the dialog fall
    // back to its own link.
    Room.m_bSendResult = false;
    Bar.Put(0, &Room);
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenBank());
    ASSERT_TRUE(WaitLines(1));
    // The queued query tries the room again once the link is up.
    EXPECT_EQ((std::vector<std::string>{"12/4 ", "12/4 "}), Room.m_Sent);
    EXPECT_EQ((std::vector<std::string>{"113 body=" + Bytes().U32(10001).Hex()}), ServiceLines());
}

TEST_F(ServiceDialog, OperateResultsNotifyTheTaskStoreByEachDialogsTable) {
    lobbytest::CRecordingServices Services;
    // No server is started here; the replies are handed to the dialogs directly.
    CDlgServiceBase::SetServicePort(1);
    ASSERT_TRUE(OpenAccounts(7));
    // Without a bank password and with start page 10 the bank dialog shows no page. The last check
    // relies on that, because its bank page then has no window.
    SetUser(0);
    ASSERT_TRUE(OpenBank(10));
    EXPECT_EQ(nullptr, m_pAccounts->GetCurrentItem());
    EXPECT_EQ(nullptr, m_pBank->GetCurrentItem());
    // A null entry means that no task is reported. The dialogs differ for code 0, which the bank
    // dialog ignores, and code 4, which they map to tasks 2 and 1. Code 7 is in neither table, and
    // a failure reports nothing whatever its code.
    struct {
        BYTE cbSuccess;
        DWORD dwCode;
        const wchar_t* pszAccounts;
        const wchar_t* pszBank;
    } const kCases[] = {{1, 0, L"task notify 2 1", nullptr}, {1, 3, L"task notify 2 6", L"task notify 2 6"},
                        {1, 4, L"task notify 2 2", L"task notify 2 1"}, {1, 5, L"task notify 2 4", L"task notify 2 4"},
                        {1, 7, nullptr, nullptr},                     {0, 4, nullptr, nullptr}};
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.dwCode);
        g_Boxes.clear();
        std::vector<BYTE> Body = Bytes().U32(Case.cbSuccess).U32(Case.dwCode).Wide(L"好", 1).v;
        EXPECT_TRUE(Reply(m_pAccounts, 5, 117, Body));
        EXPECT_TRUE(Reply(m_pBank, 5, 117, Body));
        // The accounts dialog gets its reply first, so its line comes first when both report.
        std::vector<std::wstring> Expected;
        if (Case.pszAccounts != nullptr) Expected.push_back(Case.pszAccounts);
        if (Case.pszBank != nullptr) Expected.push_back(Case.pszBank);
        EXPECT_EQ(Expected, zqtest::TakeLog());
        EXPECT_EQ((std::vector<std::wstring>{L"Korvel|好", L"Korvel|好"}), g_Boxes);
    }
    // Below the fixed part or above the bound: refused, nothing shown.
    g_Boxes.clear();
    // The fixed part takes 8 bytes and the text at most 256, so 7 and 265 lie just outside the
    // accepted range.
    EXPECT_FALSE(Reply(m_pAccounts, 5, 117, std::vector<BYTE>(7, 1)));
    EXPECT_FALSE(Reply(m_pBank, 5, 117, std::vector<BYTE>(265, 1)));
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_EQ(std::vector<std::wstring>{}, zqtest::TakeLog());
    // A bank reply before the bank page has a window is left alone.
    EXPECT_EQ(nullptr, Bank()->GetSafeHwnd());
    // The reply counts as handled, yet the balances in it are ignored, and the user keeps the
    // 50000 from SetUser.
    EXPECT_TRUE(Reply(m_pBank, 5, 114, Bytes().I64(1).I64(2).v));
    EXPECT_EQ(50000, g_GlobalUnits.m_LogonUser.lGold);
}

TEST_F(ServiceDialog, TheBankPageChecksItsInput) {
    CRoomBar Bar;
    CBankRoom Room;
    Bar.Put(0, &Room);
    ASSERT_TRUE(OpenBank());
    // Sets the limits for the first table: 50000 gold to deposit and an empty bank. Clearing the
    // record then drops the opening query.
    Reply(m_pBank, 12, 5, Bytes().I64(50000).I64(0).v);
    Room.m_Sent.clear();
    struct {
        int nMode;
        const wchar_t* pszAmount;
        const wchar_t* pszPassword;
        const wchar_t* pszAccount;
        const wchar_t* pszBox;  // null: sent
        UINT uFocus;
    } const kCases[] = {
        {11, L"50000", L"", L"", nullptr, 0},
        {11, L"50001", L"", L"", L"系统消息|您输入的金币值必须在1和50000之间", IDC_BANK_AMOUNT},
        {11, L"0", L"", L"", L"系统消息|您输入的金币值必须在1和50000之间", IDC_BANK_AMOUNT},
        {12, L"5", L"pw", L"", L"系统消息|您的存储金币数目为0,不能进行提取操作!", IDC_BANK_AMOUNT},
        {13, L"5", L"pw", L"x", L"系统消息|您的存储金币数目为0,不能进行赠送操作,请确保银行中有足够的金币再进行赠送!",
         IDC_BANK_AMOUNT},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszAmount);
        g_Boxes.clear();
        // Offsets 0, 4 and 5 from the first tab's id select the modes 11, 12 and 13. The assertion
        // below catches ids that have been renumbered.
        m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_1 + (Case.nMode == 11 ? 0 : Case.nMode == 12 ? 4 : 5), 0);
        ASSERT_EQ(Case.nMode, Bank()->GetBankMode());
        Type(Bank(), IDC_BANK_AMOUNT, Case.pszAmount);
        Type(Bank(), IDC_BANK_PASSWORD, Case.pszPassword);
        Type(Bank(), IDC_BANK_ACCOUNT, Case.pszAccount);
        size_t nSent = Room.m_Sent.size();
        Click(Bank(), IDOK);
        if (Case.pszBox == nullptr) {
            EXPECT_TRUE(g_Boxes.empty());
            EXPECT_EQ(nSent + 1, Room.m_Sent.size());
            // An empty failure reply unlocks the page without changing the balances the later rows
            // depend on. Without it the page would stay busy.
            Reply(m_pBank, 12, 6, {});
            continue;
        }
        EXPECT_EQ(std::vector<std::wstring>{Case.pszBox}, g_Boxes);
        EXPECT_EQ(nSent, Room.m_Sent.size());
        // The refused page puts the focus on the edit that has to be corrected.
        EXPECT_EQ(Bank()->GetDlgItem(Case.uFocus)->GetSafeHwnd(), ::GetFocus());
    }
    // With bank coins: the password, the recipient and oneself.
    g_GlobalUnits.m_LogonUser.lBankDeposit = 900;
    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_3, 0);
    struct {
        const wchar_t* pszPassword;
        const wchar_t* pszAccount;
        const wchar_t* pszBox;
        UINT uFocus;
    } const kTransfers[] = {
        {L"", L"player2", L"系统消息|密码不能为空，请重新输入密码！", IDC_BANK_PASSWORD},
        {L"pw", L"  ", L"系统消息|请输入接收赠送玩家的帐号!", IDC_BANK_ACCOUNT},
        {L"pw", L" PlAyEr1", L"系统消息|不能赠送给自己", IDC_BANK_ACCOUNT},
    };
    for (const auto& Case : kTransfers) {
        SCOPED_TRACE(Case.pszAccount);
        g_Boxes.clear();
        Type(Bank(), IDC_BANK_AMOUNT, L"900");
        Type(Bank(), IDC_BANK_PASSWORD, Case.pszPassword);
        Type(Bank(), IDC_BANK_ACCOUNT, Case.pszAccount);
        Click(Bank(), IDOK);
        EXPECT_EQ(std::vector<std::wstring>{Case.pszBox}, g_Boxes);
        EXPECT_EQ(Bank()->GetDlgItem(Case.uFocus)->GetSafeHwnd(), ::GetFocus());
    }
    // A "no" to the question sends nothing.
    g_nYesNoAnswer = IDNO;
    g_Boxes.clear();
    Type(Bank(), IDC_BANK_PASSWORD, L"pw");
    Type(Bank(), IDC_BANK_ACCOUNT, L"player2");
    Click(Bank(), IDOK);
    EXPECT_EQ(std::vector<std::wstring>{L"Korvel|您确定要给账号为[ player2 ]的玩家转账 900 ？"}, g_Boxes);
    // The one entry is the accepted deposit of the first table; neither the refusals nor the "no"
    // added anything.
    EXPECT_EQ(1u, Room.m_Sent.size());

    // The amount edit: digits only, and no more than ten thousand million.
    CWnd* pAmount = Bank()->GetDlgItem(IDC_BANK_AMOUNT);
    // The limit itself is accepted. One more makes the edit drop the last digit: 10000000001
    // becomes 1000000000, ten digits instead of eleven.
    Type(Bank(), IDC_BANK_AMOUNT, L"10000000000");
    EXPECT_EQ(10000000000LL, Bank()->GetAmount());
    Type(Bank(), IDC_BANK_AMOUNT, L"10000000001");
    CString strText;
    pAmount->GetWindowText(strText);
    EXPECT_EQ(CString(L"1000000000"), strText);
    EXPECT_EQ(1000000000LL, Bank()->GetAmount());
    Type(Bank(), IDC_BANK_AMOUNT, L"");
    pAmount->SetFocus();
    // The letter, the minus and the dot are swallowed. 5 and 7 give "57", the backspace leaves
    // "5", and 3 makes it "53", so the backspace has to pass the filter.
    for (wchar_t c : {L'a', L'5', L'-', L'7', (wchar_t)VK_BACK, L'.', L'3'}) {
        MSG Msg = {pAmount->GetSafeHwnd(), WM_CHAR, (WPARAM)c, 0};
        // Follows a message loop: what the page consumes is not dispatched to the edit.
        if (!Bank()->PreTranslateMessage(&Msg)) ::DispatchMessageW(&Msg);
    }
    pAmount->GetWindowText(strText);
    EXPECT_EQ(CString(L"53"), strText);
    // Tab walks the visible edits: recipient, amount, password, from the amount.
    std::vector<UINT> Walk;
    // In transfer mode four Tabs close the circle amount, password, recipient, amount. In deposit
    // mode the amount is the one visible edit, so each Tab leads back to it.
    for (int nMode : {13, 11}) {
        m_pBank->SendMessage(WM_COMMAND, nMode == 13 ? IDC_SERVICE_TAB_3 : IDC_SERVICE_TAB_1, 0);
        for (int i = 0; i < 4; i++) {
            MSG Msg = {::GetFocus(), WM_KEYDOWN, VK_TAB, 0};
            EXPECT_TRUE(Bank()->PreTranslateMessage(&Msg) != FALSE);
            Walk.push_back((UINT)::GetDlgCtrlID(::GetFocus()));
        }
    }
    EXPECT_EQ((std::vector<UINT>{IDC_BANK_AMOUNT, IDC_BANK_PASSWORD, IDC_BANK_ACCOUNT, IDC_BANK_AMOUNT,
                                 IDC_BANK_AMOUNT, IDC_BANK_AMOUNT, IDC_BANK_AMOUNT, IDC_BANK_AMOUNT}),
              Walk);
    // The fee text with the rate of 0.005.
    CString strFee;
    Bank()->GetDlgItemText(IDC_BANK_LABEL_FEE, strFee);
    EXPECT_EQ(CString(L"1.每次赠送，系统收取 5.00‰ 的服务费"), strFee);
}

TEST_F(ServiceDialog, ALogonPasswordChangeReplacesTheTokenForTheNextChange) {
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenAccounts(3));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    EXPECT_STREQ(L"登录密码", pPage->GetServiceItemName());
    // Types the new password into the confirmation too, so that rule cannot interfere with what
    // the test looks at.
    auto Submit = [&](const wchar_t* pszOld, const wchar_t* pszNew) {
        Type(pPage, IDC_LOGON_PASSWORD_OLD, pszOld);
        Type(pPage, IDC_LOGON_PASSWORD_NEW, pszNew);
        Type(pPage, IDC_LOGON_PASSWORD_CONFIRM, pszNew);
        Click(pPage, IDC_LOGON_PASSWORD_SUBMIT);
    };
    Submit(L"123456", L"q1w2e3");
    // One request at a time: the button stays locked until the reply is in.
    EXPECT_FALSE(Enabled(pPage, IDC_LOGON_PASSWORD_SUBMIT));
    ASSERT_TRUE(WaitBoxes(1));
    EXPECT_TRUE(Enabled(pPage, IDC_LOGON_PASSWORD_SUBMIT));
    // The token has to follow the change, because the old password is checked against it on this
    // side before anything is sent.
    EXPECT_EQ(Digest(L"q1w2e3"), std::wstring(g_GlobalUnits.m_LogonUser.szPasswordToken));
    // The old password is wrong now; the new one is the old one.
    Submit(L"123456", L"z9x8c7");
    Submit(L"q1w2e3", L"z9x8c7");
    ASSERT_TRUE(WaitBoxes(3));
    EXPECT_EQ((std::vector<std::wstring>{L"Korvel|密码修改成功！", L"提示消息|原帐号密码错误，请重新输入！",
                                         L"Korvel|密码修改成功！"}),
              g_Boxes);
    EXPECT_EQ(Digest(L"z9x8c7"), std::wstring(g_GlobalUnits.m_LogonUser.szPasswordToken));
    // The digest of the new password comes before that of the old one. Two lines for three
    // submissions show that the wrong old password did not reach the server.
    EXPECT_EQ((std::vector<std::string>{
                  "106 body=" + Bytes().U32(10001).Wide(Digest(L"q1w2e3"), 33).Wide(Digest(L"123456"), 33).Hex(),
                  "106 body=" + Bytes().U32(10001).Wide(Digest(L"z9x8c7"), 33).Wide(Digest(L"q1w2e3"), 33).Hex()}),
              ServiceLines());
}

TEST_F(ServiceDialog, SettingTheBankPasswordReturnsToTheBankModeAndTellsTheRooms) {
    CRoomBar Bar;
    CBankRoom Room1, Room2;
    Bar.Put(0, &Room1);
    Bar.Put(3, &Room2);
    // Has to come before the dialog opens, since it decides which controls the bank page shows.
    SetUser(0);
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenBank(12));
    // Without a bank password only the prompt and the change button show.
    EXPECT_TRUE(Shown(Bank(), IDC_BANK_CHANGE_PASSWORD));
    for (UINT uID : {IDOK, IDCANCEL, IDC_BANK_REFRESH, IDC_BANK_AMOUNT, IDC_BANK_PASSWORD, IDC_BANK_LABEL_AMOUNT})
        EXPECT_FALSE(Shown(Bank(), uID)) << uID;
    Click(Bank(), IDC_BANK_CHANGE_PASSWORD);
    // The change of page is looked at after the waiting messages have been handled.
    zqtest::Pump(100);
    CServiceModifyPasswordBank* pPage = m_pBank->GetPasswordPage();
    ASSERT_EQ(pPage, m_pBank->GetCurrentItem());
    // The password page remembers the tab it was opened from; mode 12 belongs to the second tab,
    // and a successful change leads back there.
    EXPECT_EQ(IDC_SERVICE_TAB_2, pPage->GetReturnButton());

    Type(pPage, IDC_BANK_PASSWORD_OLD, L"123456");
    Type(pPage, IDC_BANK_PASSWORD_NEW, L"b4nk99");
    Type(pPage, IDC_BANK_PASSWORD_CONFIRM, L"b4nk99");
    Click(pPage, IDC_BANK_PASSWORD_SUBMIT);
    ASSERT_TRUE(WaitBoxes(1));
    zqtest::Pump(100);
    // The flag is what turns the bank page from the prompt into the normal form, so it has to be
    // set before the page is shown again.
    EXPECT_EQ(1, g_GlobalUnits.m_LogonUser.cbBankPasswordSet);
    EXPECT_EQ(Bank(), m_pBank->GetCurrentItem());
    EXPECT_EQ(12, Bank()->GetBankMode());
    EXPECT_TRUE(Shown(Bank(), IDOK));
    EXPECT_TRUE(Shown(Bank(), IDC_BANK_PASSWORD));
    EXPECT_FALSE(Shown(Bank(), IDC_BANK_CHANGE_PASSWORD));
    // The opening query goes to the first room alone, while the notice 2/5 about the new password
    // goes to every open room, with an empty body.
    EXPECT_EQ((std::vector<std::string>{"12/4 ", "2/5 "}), Room1.m_Sent);
    EXPECT_EQ((std::vector<std::string>{"2/5 "}), Room2.m_Sent);
    // The request has the form of the logon password change: user id, new digest, old digest.
    EXPECT_EQ((std::vector<std::string>{"107 body=" + Bytes().U32(10001).Wide(Digest(L"b4nk99"), 33)
                                                         .Wide(Digest(L"123456"), 33).Hex()}),
              ServiceLines());

    // Left for another tab and back, the page forgets where it came from.
    m_pBank->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SERVICE_TAB_4, 0), 12);
    EXPECT_EQ(IDC_SERVICE_TAB_2, pPage->GetReturnButton());
    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_1, 0);
    EXPECT_EQ(0, pPage->GetReturnButton());
    m_pBank->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_4, 0);
    Type(pPage, IDC_BANK_PASSWORD_OLD, L"b4nk99");
    Type(pPage, IDC_BANK_PASSWORD_NEW, L"n3wpw7");
    Type(pPage, IDC_BANK_PASSWORD_CONFIRM, L"n3wpw7");
    Click(pPage, IDC_BANK_PASSWORD_SUBMIT);
    ASSERT_TRUE(WaitBoxes(2));
    zqtest::Pump(100);
    // Opened by its own tab, the page stays in front after a successful change.
    EXPECT_EQ(pPage, m_pBank->GetCurrentItem());
}

TEST_F(ServiceDialog, MatchDataIsCheckedAndKeptOnlyOnceTheServerTakesIt) {
    // With this switch the server turns down the submitted data, which makes the failure branch
    // reachable.
    ASSERT_TRUE(StartServer(", \"individual_refuse\": true"));
    g_GlobalUnits.m_LogonUser.cbMatchDataMissing = 1;
    ASSERT_TRUE(OpenAccounts(2));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    EXPECT_STREQ(L"比赛资料", pPage->GetServiceItemName());
    // The page asks for the stored data on opening; its fields can be edited after the reply.
    ASSERT_TRUE(WaitLines(1));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Enabled(pPage, IDOK); }, 10000));
    // Fills all four fields and submits, so each row below differs from a valid form in one field.
    auto Fill = [&](const wchar_t* pszCard, const wchar_t* pszName, const wchar_t* pszPhone, const wchar_t* pszAddress) {
        Type(pPage, IDC_INDIVIDUAL_IDCARD, pszCard);
        Type(pPage, IDC_INDIVIDUAL_NAME, pszName);
        Type(pPage, IDC_INDIVIDUAL_TELEPHONE, pszPhone);
        Type(pPage, IDC_INDIVIDUAL_ADDRESS, pszAddress);
        Click(pPage, IDOK);
    };
    // A valid number by the usual check rule: the weighted sum of the first 17 digits is 112,
    // which leaves 2 when divided by 11, and that stands for the check character X.
    const wchar_t* pszCard = L"11010119800101007X";
    const struct {
        const wchar_t *pszCard, *pszName, *pszPhone, *pszAddress, *pszBox;
    } kRefusals[] = {
        {L"11010119800101007x", L"张三", L"88886666", L"北京路1号", L"请填写正确的身份证号码"},
        {L"110101198001010071", L"张三", L"88886666", L"北京路1号", L"请填写正确的身份证号码"},
        {pszCard, L"张", L"88886666", L"北京路1号", L"请填写正确的姓名"},
        {pszCard, L"张三李四王五赵六钱", L"88886666", L"北京路1号", L"请填写正确的姓名"},
        {pszCard, L"Zhang", L"88886666", L"北京路1号", L"请填写正确的姓名"},
        {pszCard, L"张三", L"", L"北京路1号", L"请填写正确的电话号码"},
        {pszCard, L"张三", L"88886666", L"", L"请填写正确的联系地址"},
    };
    for (const auto& Case : kRefusals) {
        g_Boxes.clear();
        Fill(Case.pszCard, Case.pszName, Case.pszPhone, Case.pszAddress);
        // The single box also shows that a bad field stops the submission before the question is
        // asked.
        EXPECT_EQ((std::vector<std::wstring>{std::wstring(L"提示消息|") + Case.pszBox}), g_Boxes);
    }
    // "否" sends nothing; the server refuses the first submission and the
    // page stays editable with nothing kept.
    g_Boxes.clear();
    g_nYesNoAnswer = IDNO;
    Fill(pszCard, L"张三", L"88886666", L"北京路1号");
    EXPECT_EQ(1u, g_Boxes.size());
    EXPECT_TRUE(Enabled(pPage, IDOK));
    g_nYesNoAnswer = IDYES;
    Fill(pszCard, L"张三", L"88886666", L"北京路1号");
    EXPECT_FALSE(Enabled(pPage, IDOK));
    // Two questions, one answered no and one yes, and then the server's answer.
    ASSERT_TRUE(WaitBoxes(3));
    EXPECT_EQ(L"Korvel|资料修改失败！", g_Boxes.back());
    CServiceModifyIndividual* pIndividual = static_cast<CServiceModifyIndividual*>(pPage);
    // The data is stored on the server's success, so a refusal leaves the record empty and the
    // missing flag set.
    EXPECT_EQ(L"", std::wstring(pIndividual->GetStoredInfo().szRealName));
    for (UINT uID : {IDOK, IDCANCEL, IDC_INDIVIDUAL_REFRESH, IDC_INDIVIDUAL_IDCARD, IDC_INDIVIDUAL_NAME,
                     IDC_INDIVIDUAL_TELEPHONE, IDC_INDIVIDUAL_ADDRESS})
        EXPECT_TRUE(Enabled(pPage, uID)) << uID;
    EXPECT_EQ(1, g_GlobalUnits.m_LogonUser.cbMatchDataMissing);
    const std::vector<std::string> Lines = ServiceLines();
    ASSERT_EQ(2u, Lines.size());
    EXPECT_EQ("102 body=" + Bytes().U32(10001).Hex(), Lines[0]);
    // The card number takes 19 characters, 38 bytes, and two zero bytes align the user id behind
    // it. The 192 bytes between telephone and address are fields this page does not fill.
    EXPECT_EQ("105 body=" + Bytes()
                                .Wide(pszCard, 19)
                                .Zero(2)
                                .U32(10001)
                                .Wide(L"张三", 32)
                                .Wide(L"88886666", 32)
                                .Zero(192)
                                .Wide(L"北京路1号", 32)
                                .Hex(),
              Lines[1]);
}

TEST_F(ServiceDialog, MatchDataTheServerTookLocksThePage) {
    ASSERT_TRUE(StartServer());
    g_GlobalUnits.m_LogonUser.cbMatchDataMissing = 1;
    ASSERT_TRUE(OpenAccounts(2));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Enabled(pPage, IDOK); }, 10000));
    Type(pPage, IDC_INDIVIDUAL_IDCARD, L"11010119800101007X");
    Type(pPage, IDC_INDIVIDUAL_NAME, L"张三");
    Type(pPage, IDC_INDIVIDUAL_TELEPHONE, L"88886666");
    Type(pPage, IDC_INDIVIDUAL_ADDRESS, L"北京路1号");
    Click(pPage, IDOK);
    // The question and the server's answer; nothing else is shown on this path.
    ASSERT_TRUE(WaitBoxes(2));
    EXPECT_EQ(L"Korvel|资料修改成功！", g_Boxes.back());
    // Accepted match data is final, so every edit and button of the page stays disabled.
    for (UINT uID : {IDOK, IDCANCEL, IDC_INDIVIDUAL_REFRESH, IDC_INDIVIDUAL_IDCARD, IDC_INDIVIDUAL_NAME,
                     IDC_INDIVIDUAL_TELEPHONE, IDC_INDIVIDUAL_ADDRESS})
        EXPECT_FALSE(Enabled(pPage, uID)) << uID;
    EXPECT_EQ(0, g_GlobalUnits.m_LogonUser.cbMatchDataMissing);

    // The server's record: a wrong size is refused and changes nothing.
    const std::vector<BYTE> Info = Bytes().Wide(L"11010119800101007X", 19).Wide(L"李四", 32).Wide(L"66668888", 32)
                                       .Wide(L"上海路2号", 32).v;
    for (size_t nSize : {Info.size() - 1, Info.size() + 1}) {
        std::vector<BYTE> Body = Info;
        Body.resize(nSize);
        EXPECT_FALSE(Reply(m_pAccounts, 5, 120, Body)) << nSize;
    }
    // The stored record still holds the submitted name, so neither refused reply was taken over in
    // part.
    EXPECT_EQ(L"张三", std::wstring(static_cast<CServiceModifyIndividual*>(pPage)->GetStoredInfo().szRealName));
    EXPECT_TRUE(Reply(m_pAccounts, 5, 120, Info));
    WCHAR szName[32] = L"";
    pPage->GetDlgItemText(IDC_INDIVIDUAL_NAME, szName, 32);
    EXPECT_EQ(L"李四", std::wstring(szName));
    // Takes away what the refused replies logged, so it does not reach the next test.
    zqtest::TakeLog();
}

TEST_F(ServiceDialog, PasswordProtectionSendsThreeDifferentQuestions) {
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenAccounts(5));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    EXPECT_STREQ(L"密码保护", pPage->GetServiceItemName());
    auto Text = [&](UINT uID) {
        WCHAR sz[64] = L"";
        pPage->GetDlgItemText(uID, sz, 64);
        return std::wstring(sz);
    };
    auto Combo = [&](UINT uID) { return (CComboBox*)pPage->GetDlgItem(uID); };
    // All three lists start at the first question, so an untouched page is refused because its
    // questions are the same.
    for (UINT uID : {IDC_PROTECTION_QUESTION_1, IDC_PROTECTION_QUESTION_2, IDC_PROTECTION_QUESTION_3}) {
        EXPECT_EQ(PROTECTION_QUESTION_COUNT, Combo(uID)->GetCount());
        EXPECT_EQ(0, Combo(uID)->GetCurSel());
    }
    // Typing updates the hint at once; a bad answer stops the submission.
    Type(pPage, IDC_PROTECTION_ANSWER_1, L"张");
    EXPECT_EQ(L"(必须为两个以上的汉字)", Text(IDC_PROTECTION_HINT_1));
    Type(pPage, IDC_PROTECTION_ANSWER_1, L"张三");
    EXPECT_EQ(L"(正确)", Text(IDC_PROTECTION_HINT_1));
    Type(pPage, IDC_PROTECTION_ANSWER_2, L"李四");
    Type(pPage, IDC_PROTECTION_ANSWER_3, L"王五");
    // Every answer suits its question here; the first click fails on the repeated question alone.
    Click(pPage, IDOK);
    // SetCurSel sends no notification, so the page learns of the new questions when the form is
    // submitted.
    Combo(IDC_PROTECTION_QUESTION_2)->SetCurSel(5);
    Combo(IDC_PROTECTION_QUESTION_3)->SetCurSel(6);
    // The second answer is a name, while question 5 wants a birthday, so the click is stopped with
    // the hint box. Nothing has been sent up to this point.
    Click(pPage, IDOK);
    Type(pPage, IDC_PROTECTION_ANSWER_2, L"19810618");
    Click(pPage, IDOK);
    EXPECT_FALSE(Enabled(pPage, IDOK));
    ASSERT_TRUE(WaitBoxes(3));
    EXPECT_TRUE(Enabled(pPage, IDOK));
    EXPECT_EQ((std::vector<std::wstring>{L"提示消息|您不可以选择相同的问题，请重新选择", L"提示消息|请按照提示输入正确答案",
                                         L"Korvel|密码保护设置成功！"}),
              g_Boxes);
    EXPECT_EQ(L"(正确)", Text(IDC_PROTECTION_HINT_2));
    // Digests of the question texts in code page 936.
    EXPECT_EQ((std::vector<std::string>{"116 body=" + Bytes().U32(10001).Hex() + " answers=" +
                                        Ascii(Digest(L"张三")) + "," + Ascii(Digest(L"19810618")) + "," +
                                        Ascii(Digest(L"王五")) + " questions=BF04AF3C3603048F8D1458EB5EE76FBD," +
                                        "85ADBE3A35E7909704FB7365AE3C954F," + Ascii(Digest(L"您的小学校名是？"))}),
              ServiceLines());
}

TEST_F(ServiceDialog, AvatarPageSendsThePickersFace) {
    lobbytest::CRecordingServices Services;
    ASSERT_TRUE(StartServer());
    // The page starts on the user's current face and compares with it to find out whether anything
    // changed.
    g_GlobalUnits.m_LogonUser.cbFaceID = 3;
    ASSERT_TRUE(OpenAccounts(6));
    CServiceModifyFace* pPage = static_cast<CServiceModifyFace*>(m_pAccounts->GetCurrentItem());
    ASSERT_NE(nullptr, pPage);
    EXPECT_STREQ(L"修改头像", pPage->GetServiceItemName());
    EXPECT_EQ(3, pPage->GetSelectedFace());
    // Submitting the face the user already has is stopped on this side; the one request below
    // belongs to the second click.
    Click(pPage, IDOK);
    // Takes the part of the picker, which reports the chosen face to the page by this message.
    pPage->SendMessage(WM_FACE_SELECTED, 7, 7);
    EXPECT_EQ(7, pPage->GetSelectedFace());
    Click(pPage, IDOK);
    EXPECT_FALSE(Enabled(pPage, IDOK));
    ASSERT_TRUE(WaitBoxes(2));
    EXPECT_TRUE(Enabled(pPage, IDOK));
    EXPECT_EQ((std::vector<std::wstring>{L"提示消息|头像未做任何修改", L"提示消息|头像修改成功！"}), g_Boxes);
    EXPECT_EQ(7, g_GlobalUnits.m_LogonUser.cbFaceID);
    const std::vector<std::wstring> Log = zqtest::TakeLog();
    // Searched for instead of compared with the whole log, because other lines may stand beside
    // it.
    EXPECT_NE(Log.end(), std::find(Log.begin(), Log.end(), L"task notify 2 3"));
    // The face takes four bytes, little-endian, and stands before the user id.
    EXPECT_EQ((std::vector<std::string>{"104 body=07000000" + Bytes().U32(10001).Hex()}), ServiceLines());
}

TEST_F(ServiceDialog, AvatarRepliesAndAnUploadedFace) {
    lobbytest::CRecordingServices Services;
    CDlgServiceBase::SetServicePort(1);
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    User.cbFaceID = 3;
    // A custom face version other than zero takes precedence over the face number, so the page
    // starts on the custom face and not on 3.
    User.cbCustomFaceVer = 2;
    ASSERT_TRUE(OpenAccounts(6));
    CServiceModifyFace* pPage = static_cast<CServiceModifyFace*>(m_pAccounts->GetCurrentItem());
    ASSERT_NE(nullptr, pPage);
    EXPECT_EQ(SERVICE_CUSTOM_FACE, pPage->GetSelectedFace());
    Click(pPage, IDOK);
    EXPECT_EQ((std::vector<std::wstring>{L"提示消息|头像未做任何修改"}), g_Boxes);
    // Lets pending messages run, then drops what was logged until here, so that each row below
    // sees its own lines.
    zqtest::Pump(100);
    zqtest::TakeLog();
    pPage->SendMessage(WM_FACE_SELECTED, 9, 9);
    const struct {
        std::vector<BYTE> Body;
        bool bAccepted;
        BYTE cbFace, cbVersion;
        size_t nBoxes;
        bool bNotified;
    } kCases[] = {
        {std::vector<BYTE>(260, 1), false, 3, 2, 0, false},
        {{}, false, 3, 2, 0, false},
        {{0, 0, 'N', 0}, true, 3, 2, 0, false},
        {{1, 0}, true, 9, 0, 0, true},
        {Bytes().Zero(1).v, false, 9, 0, 0, false},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.Body.size());
        g_Boxes.clear();
        EXPECT_EQ(Case.bAccepted, Reply(m_pAccounts, 5, 118, Case.Body));
        EXPECT_EQ(Case.cbFace, User.cbFaceID);
        EXPECT_EQ(Case.cbVersion, User.cbCustomFaceVer);
        EXPECT_EQ(Case.nBoxes, g_Boxes.size());
        const std::vector<std::wstring> Log = zqtest::TakeLog();
        EXPECT_EQ(Case.bNotified, std::find(Log.begin(), Log.end(), L"task notify 2 3") != Log.end());
    }
}

// The places of the basic data page: a small area file in the program folder.
void WriteAreaFile() {
    // Uses the current program folder, so StartServer has to run first; otherwise the file would
    // land outside the test's own folder.
    const std::wstring Folder = std::wstring(g_GlobalUnits.GetProgramDirectory()) + L"LobbyConfig\\";
    CreateDirectoryW(Folder.c_str(), nullptr);
    const std::wstring File = Folder + L"AreaInfo.INI";
    // Each row is section, key and value. The root lists one province twice and adds a
    // one-character item, and the second province has a city but no COUNT. All of these are there
    // to be left out of the lists.
    const wchar_t* kLines[][3] = {
        {L"AREA_ROOT", L"COUNT", L"4"}, {L"AREA_ROOT", L"Item0", L"广东"}, {L"AREA_ROOT", L"Item1", L"浙江"},
        {L"AREA_ROOT", L"Item2", L"广东"}, {L"AREA_ROOT", L"Item3", L"广"}, {L"广东", L"COUNT", L"2"},
        {L"广东", L"Item0", L"广州"}, {L"广东", L"Item1", L"深圳"}, {L"浙江", L"Item0", L"杭州"},
        {L"广州", L"COUNT", L"1"}, {L"广州", L"Item0", L"天河"}, {L"深圳", L"COUNT", L"1"}, {L"深圳", L"Item0", L"南山"},
    };
    for (const auto& Line : kLines) WritePrivateProfileStringW(Line[0], Line[1], Line[2], File.c_str());
}

// Reads the items in list order, so the comparisons cover the order as well.
std::vector<std::wstring> ComboItems(CWnd* pPage, UINT uID) {
    CComboBox* pCombo = (CComboBox*)pPage->GetDlgItem(uID);
    std::vector<std::wstring> Items;
    for (int i = 0; i < pCombo->GetCount(); i++) {
        CString strText;
        pCombo->GetLBText(i, strText);
        Items.push_back((const wchar_t*)strText);
    }
    return Items;
}

void ChooseItem(CWnd* pPage, UINT uID, int nItem) {
    CComboBox* pCombo = (CComboBox*)pPage->GetDlgItem(uID);
    pCombo->SetCurSel(nItem);
    // Selecting by code raises no notification, so it is sent by hand; the page fills the next
    // list in response to it.
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(uID, CBN_SELCHANGE), (LPARAM)pCombo->GetSafeHwnd());
}

TEST_F(ServiceDialog, BasicDataPlacesComeFromTheAreaFile) {
    ASSERT_TRUE(StartServer());
    // Has to stand between the server's start, which sets the folder, and the opening of the page,
    // which reads the provinces.
    WriteAreaFile();
    ASSERT_TRUE(OpenAccounts(1));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    EXPECT_STREQ(L"基本资料", pPage->GetServiceItemName());
    // Of the four items in the root two are shown: the repeated province and the one-character
    // item are dropped.
    EXPECT_EQ((std::vector<std::wstring>{L"广东", L"浙江"}), ComboItems(pPage, IDC_ACCOUNT_PROVINCE));
    ChooseItem(pPage, IDC_ACCOUNT_PROVINCE, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"广州", L"深圳"}), ComboItems(pPage, IDC_ACCOUNT_CITY));
    // Choosing a province fills the cities alone; the areas wait for a city.
    EXPECT_TRUE(ComboItems(pPage, IDC_ACCOUNT_AREA).empty());
    ChooseItem(pPage, IDC_ACCOUNT_CITY, 1);
    EXPECT_EQ((std::vector<std::wstring>{L"南山"}), ComboItems(pPage, IDC_ACCOUNT_AREA));
    // No COUNT: no cities; the area list keeps its items until a city is chosen.
    ChooseItem(pPage, IDC_ACCOUNT_PROVINCE, 1);
    EXPECT_TRUE(ComboItems(pPage, IDC_ACCOUNT_CITY).empty());
    EXPECT_EQ((std::vector<std::wstring>{L"南山"}), ComboItems(pPage, IDC_ACCOUNT_AREA));
    ASSERT_TRUE(WaitLines(1));
    EXPECT_EQ("101 body=" + Bytes().U32(10001).Hex(), ServiceLines()[0]);
}

TEST_F(ServiceDialog, BasicDataSendsAGenderOnlyChange) {
    ASSERT_TRUE(StartServer());
    g_GlobalUnits.m_LogonUser.cbGender = 2;
    ASSERT_TRUE(OpenAccounts(1));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Enabled(pPage, IDOK); }, 10000));
    // The blanks around the signature are trimmed before sending, as the request below shows.
    Type(pPage, IDC_ACCOUNT_SIGNATURE, L"  天天开心 ");
    Type(pPage, IDC_ACCOUNT_PROVINCE, L"广东");
    Type(pPage, IDC_ACCOUNT_CITY, L"广州");
    Type(pPage, IDC_ACCOUNT_AREA, L"天河");
    ((CComboBox*)pPage->GetDlgItem(IDC_ACCOUNT_AGE))->SetCurSel(2);
    Click(pPage, IDOK);
    EXPECT_FALSE(Enabled(pPage, IDOK));
    ASSERT_TRUE(WaitBoxes(1));
    EXPECT_TRUE(Enabled(pPage, IDOK));
    // The server knew no gender: the first item was shown and sent.
    ((CComboBox*)pPage->GetDlgItem(IDC_ACCOUNT_GENDER))->SetCurSel(1);
    // The gender is the only difference from the data just stored, and it is enough to count as a
    // change.
    Click(pPage, IDOK);
    ASSERT_TRUE(WaitBoxes(2));
    EXPECT_EQ(2, g_GlobalUnits.m_LogonUser.cbGender);
    // Nothing differs any more, so the page answers with a box at once and no third submission
    // goes out.
    Click(pPage, IDOK);
    EXPECT_EQ((std::vector<std::wstring>{L"Korvel|资料修改成功！", L"Korvel|资料修改成功！", L"提示消息|资料未做任何修改"}),
              g_Boxes);
    // Signature of 32 characters, user id, one byte each for age and gender, then area, city and
    // province of 17 characters, from the smallest place to the largest.
    auto Request = [](BYTE cbGender) {
        return "103 body=" + Bytes().Wide(L"天天开心", 32).U32(10001).Hex() + (cbGender == 1 ? "1401" : "1402") +
               Bytes().Wide(L"天河", 17).Wide(L"广州", 17).Wide(L"广东", 17).Hex();
    };
    EXPECT_EQ((std::vector<std::string>{"101 body=" + Bytes().U32(10001).Hex(), Request(1), Request(2)}),
              ServiceLines());
}

TEST_F(ServiceDialog, BasicDataRepliesAreCheckedAndShown) {
    CDlgServiceBase::SetServicePort(1);
    ASSERT_TRUE(OpenAccounts(1));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    // Laid out by hand: 64 bytes of signature, four bytes with age and gender, and three places of
    // 34 bytes make 170. The reply carries no user id.
    std::vector<BYTE> Body = Bytes().Wide(L"你好", 32).v;
    Body.push_back(55);
    Body.push_back(0);
    Body.push_back(1);
    Body.push_back(0);
    Bytes Places = Bytes().Wide(L"南山", 17).Wide(L"深圳", 17).Wide(L"广东", 17);
    Body.insert(Body.end(), Places.v.begin(), Places.v.end());
    ASSERT_EQ(170u, Body.size());
    // Two bytes short: refused as a whole, and the signature stays empty although its bytes were
    // complete.
    EXPECT_FALSE(Reply(m_pAccounts, 5, 119, std::vector<BYTE>(Body.begin(), Body.begin() + 168)));
    WCHAR szText[32] = L"";
    pPage->GetDlgItemText(IDC_ACCOUNT_SIGNATURE, szText, 32);
    EXPECT_EQ(L"", std::wstring(szText));
    EXPECT_TRUE(Reply(m_pAccounts, 5, 119, Body));
    pPage->GetDlgItemText(IDC_ACCOUNT_SIGNATURE, szText, 32);
    EXPECT_EQ(L"你好", std::wstring(szText));
    pPage->GetDlgItemText(IDC_ACCOUNT_CITY, szText, 32);
    EXPECT_EQ(L"深圳", std::wstring(szText));
    pPage->GetDlgItemText(IDC_ACCOUNT_AGE, szText, 32);
    // The age 55 from the reply is shown as the "secret" text instead of a number.
    EXPECT_EQ(L"保密", std::wstring(szText));
    pPage->GetDlgItemText(IDC_ACCOUNT_GENDER, szText, 32);
    EXPECT_EQ(L"女性", std::wstring(szText));
    // The reply also updates the logged-on user, not just the page.
    EXPECT_EQ(1, g_GlobalUnits.m_LogonUser.cbGender);
    EXPECT_FALSE(Reply(m_pAccounts, 5, 117, std::vector<BYTE>(265, 1)));
    zqtest::TakeLog();
}

TEST_F(ServiceDialog, MachineBindingBindsAndUnbindsWithTheBankPassword) {
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(OpenAccounts(4));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    ASSERT_NE(nullptr, pPage);
    EXPECT_STREQ(L"帐号绑定", pPage->GetServiceItemName());
    auto Text = [&](UINT uID) {
        WCHAR sz[128] = L"";
        pPage->GetDlgItemText(uID, sz, 128);
        return std::wstring(sz);
    };
    // The button's caption follows the user's flag: it offers to bind while the account is free
    // and to release once it is bound.
    EXPECT_EQ(L"绑定", Text(IDOK));
    EXPECT_EQ(L"绑定机器后，此帐号只能在此计算机上进行登录！", Text(IDC_MOOR_STATE));

    // Empty: refused here. Wrong: refused by the server, nothing changes.
    Click(pPage, IDOK);
    Type(pPage, IDC_MOOR_PASSWORD, L"654321");
    Click(pPage, IDOK);
    // The password is wiped as soon as the request is out, before the reply, so each attempt has
    // to type it again.
    EXPECT_EQ(L"", Text(IDC_MOOR_PASSWORD));
    for (UINT uID : {IDOK, IDCANCEL, IDC_MOOR_PASSWORD, IDC_MOOR_PROTECTION}) EXPECT_FALSE(Enabled(pPage, uID)) << uID;
    ASSERT_TRUE(WaitBoxes(2));
    for (UINT uID : {IDOK, IDCANCEL, IDC_MOOR_PASSWORD, IDC_MOOR_PROTECTION}) EXPECT_TRUE(Enabled(pPage, uID)) << uID;
    // A refusal keeps both the flag and the caption, so the next click tries to bind again.
    EXPECT_EQ(0, g_GlobalUnits.m_LogonUser.cbSecurityFlag1);
    EXPECT_EQ(L"绑定", Text(IDOK));

    Type(pPage, IDC_MOOR_PASSWORD, L"123456");
    Click(pPage, IDOK);
    ASSERT_TRUE(WaitBoxes(3));
    EXPECT_EQ(1, g_GlobalUnits.m_LogonUser.cbSecurityFlag1);
    EXPECT_EQ(L"解除", Text(IDOK));
    EXPECT_EQ(L"此帐号已经使用了绑定机器功能！若想解除，请输入银行密码进行解除绑定！", Text(IDC_MOOR_STATE));

    // The same button and password now release the account, because the flag has turned the action
    // round.
    Type(pPage, IDC_MOOR_PASSWORD, L"123456");
    Click(pPage, IDOK);
    ASSERT_TRUE(WaitBoxes(4));
    EXPECT_EQ(0, g_GlobalUnits.m_LogonUser.cbSecurityFlag1);
    EXPECT_EQ(L"绑定", Text(IDOK));
    EXPECT_EQ((std::vector<std::wstring>{L"提示消息|密码不能为空，请重新输入！", L"提示消息|密码错误，请重新输入！",
                                         L"提示消息|绑定成功！", L"提示消息|解除成功！"}),
              g_Boxes);

    BYTE cbMachine[12] = {};
    // The expected id is asked from the same source the page uses, so the test holds on any
    // machine.
    g_GlobalUnits.GetMachineID(cbMachine);
    Bytes Machine;
    Machine.v.assign(cbMachine, cbMachine + 12);
    // Binding sends the user id, the 12-byte machine id, two zero bytes and the password's digest.
    // Releasing has the same form without the machine id.
    const std::string Bind = "108 body=" + Bytes().U32(10001).Hex() + Machine.Hex() + "0000 password=";
    EXPECT_EQ((std::vector<std::string>{Bind + Ascii(Digest(L"654321")),
                                        Bind + Ascii(Digest(L"123456")),
                                        "109 body=" + Bytes().U32(10001).Hex() + "0000 password=" +
                                            Ascii(Digest(L"123456"))}),
              ServiceLines());
}

TEST_F(ServiceDialog, MachineBindingRepliesOfTheWrongSizeAreRefused) {
    // Starts as bound, so both a kept and a cleared flag can be told apart.
    g_GlobalUnits.m_LogonUser.cbSecurityFlag1 = 1;
    CDlgServiceBase::SetServicePort(1);
    ASSERT_TRUE(OpenAccounts(4));
    CServiceItem* pPage = m_pAccounts->GetCurrentItem();
    // A reply is exactly two bytes. A first byte of zero means release and any other value bind;
    // the second tells success. So {0, 0} is a failed release that keeps the flag, {0, 1} clears
    // it, and {7, 1} sets it again.
    const struct {
        std::vector<BYTE> Body;
        bool bAccepted;
        BYTE cbFlag;
    } kCases[] = {{{}, false, 1}, {{0}, false, 1}, {{0, 1, 0}, false, 1}, {{0, 0}, true, 1}, {{0, 1}, true, 0},
                  {{7, 1}, true, 1}};
    for (const auto& Case : kCases) {
        g_Boxes.clear();
        EXPECT_EQ(Case.bAccepted, Reply(m_pAccounts, 5, 124, Case.Body)) << Case.Body.size();
        EXPECT_EQ(Case.cbFlag, g_GlobalUnits.m_LogonUser.cbSecurityFlag1) << Case.Body.size();
        // Each accepted reply shows a box, whether it tells success or failure, and a refused one
        // shows none.
        EXPECT_EQ(Case.bAccepted, !g_Boxes.empty());
        EXPECT_TRUE(Enabled(pPage, IDOK));
    }
    zqtest::TakeLog();
}

TEST_F(ServiceDialog, PasswordProtectionButtonOpensTheSafetyPageAndClosesTheDialog) {
    CAddressServices Services;
    // The double lives on this test's stack, so the previous services are put back before it goes
    // away.
    CLobbyServices* pPrevious = SetLobbyServices(&Services);
    CDlgServiceBase::SetServicePort(1);
    ASSERT_TRUE(OpenAccounts(4));
    Click(m_pAccounts->GetCurrentItem(), IDC_MOOR_PROTECTION);
    // The page asks its dialog to close; pumping lets the pending messages finish before the
    // window is looked at.
    zqtest::Pump(100);
    SetLobbyServices(pPrevious);
    // The address is the configured web host followed by a fixed path, so the check holds for any
    // host setting.
    EXPECT_EQ((std::vector<std::wstring>{std::wstring(g_GlobalUnits.GetSettings().szWebHost) +
                                         L"/Focus/SafetyIndex.aspx"}),
              Services.m_Opened);
    EXPECT_FALSE(m_pAccounts->IsWindowVisible());
}

TEST_F(ServiceDialog, Screenshots) {
    CRoomBar Bar;
    CBankRoom Room;
    Bar.Put(0, &Room);
    CDlgServiceBase::SetServicePort(1);
    ASSERT_TRUE(OpenBank(13));
    // Gives the picture plausible balances and unlocks the page, which waits for the answer to its
    // query.
    Reply(m_pBank, 12, 5, Bytes().I64(52000).I64(130000).v);
    CRect rcClient;
    m_pBank->GetClientRect(&rcClient);
    EXPECT_EQ(CSize(520, 360), rcClient.Size());
    // On top of all other windows, so nothing covers the client area while it is captured.
    m_pBank->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Paints the dialog and its children before the call returns; the pumping after it lets later
    // updates settle.
    m_pBank->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pBank->GetSafeHwnd(), L"service_bank").empty());
    // The accounts dialog shares the owner and the screen place, so the bank dialog is hidden
    // first.
    m_pBank->ShowWindow(SW_HIDE);
    ASSERT_TRUE(OpenAccounts(3));
    m_pAccounts->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pAccounts->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pAccounts->GetSafeHwnd(), L"service_accounts").empty());
    // The tabs of the accounts dialog are not numbered like its start pages: the second tab opens
    // machine binding, which is start page 4, and the third opens match data, page 2.
    m_pAccounts->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_2, 0);
    m_pAccounts->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pAccounts->GetSafeHwnd(), L"service_moor_machine").empty());
    m_pAccounts->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_3, 0);
    // A stored record with an empty address, still at the full size of 230 bytes the page insists
    // on.
    Reply(m_pAccounts, 5, 120, Bytes().Wide(L"11010119800101007X", 19).Wide(L"张三", 32).Wide(L"88886666", 32)
                                   .Wide(L"", 32).v);
    m_pAccounts->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pAccounts->GetSafeHwnd(), L"service_individual").empty());
    m_pAccounts->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_5, 0);
    // Fetched again after each change of tab, since it returns the page in front at that moment.
    CServiceItem* pProtection = m_pAccounts->GetCurrentItem();
    Type(pProtection, IDC_PROTECTION_ANSWER_1, L"张三");
    // Digits do not suit the first question, so the picture shows a correct and a refused answer
    // side by side.
    Type(pProtection, IDC_PROTECTION_ANSWER_2, L"1981");
    m_pAccounts->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pAccounts->GetSafeHwnd(), L"service_protection").empty());
    m_pAccounts->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_6, 0);
    // Chooses a face other than the user's 0, so the picture shows a changed selection.
    m_pAccounts->GetCurrentItem()->SendMessage(WM_FACE_SELECTED, 5, 5);
    m_pAccounts->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pAccounts->GetSafeHwnd(), L"service_face").empty());
    m_pAccounts->SendMessage(WM_COMMAND, IDC_SERVICE_TAB_1, 0);
    // The basic data comes last; its fields are typed in because no reply has filled them.
    CServiceItem* pBasic = m_pAccounts->GetCurrentItem();
    Type(pBasic, IDC_ACCOUNT_SIGNATURE, L"天天开心");
    Type(pBasic, IDC_ACCOUNT_PROVINCE, L"广东");
    Type(pBasic, IDC_ACCOUNT_CITY, L"广州");
    m_pAccounts->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zqtest::Pump(300);
    EXPECT_FALSE(zqtest::SaveClientShot(m_pAccounts->GetSafeHwnd(), L"service_account_info").empty());
}
