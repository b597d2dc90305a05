// The lobby's global state: settings and logon hosts in "ServerInfo.ini",
// station id, page addresses, input checks, game versions, machine id,
// cookies, default pictures and the three components.
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/DlgDownLoad.h"
#include "hall/plaza/ServerItemView.h"
#include "controls/SkinRichEdit.h"
#include "shared/baselib/BaseLib.h"
#include "support/TestSupport.h"
#include "LobbyTestUtil.h"
#include <gtest/gtest.h>
#include <wininet.h>
#include <string>
#include <vector>

using lobbytest::U8;

namespace {

// Each test runs on its own scratch folder and its own CGlobalUnits. SetUp points the object at
// the folder before the test body writes anything, so the settings are already loaded with their
// defaults. A test that then writes ServerInfo.ini has to call LoadSettings before it sees the new
// values.
class GlobalUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests of the default values count on finding no ini file here from an earlier test.
        m_Folder = zqtest::ScratchDir(L"LobbyGlobalUnits");
        // WritePrivateProfileStringW creates a missing file but not a missing folder, so without
        // this line every WriteConfig would fail unnoticed.
        CreateDirectoryW((m_Folder + L"LobbyConfig").c_str(), nullptr);
        // A fatal failure inside SetUp makes googletest skip the test body, so no test runs on an
        // object without a folder.
        ASSERT_TRUE(m_Units.SetProgramFolder(m_Folder.c_str()));
    }
    // Writes one key below LobbyConfig. The folder name already ends in a backslash, so the parts
    // are simply joined. An empty value leaves the key present but blank, which the link prefix
    // test uses.
    void WriteConfig(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey,
                     const wchar_t* pszValue) {
        WritePrivateProfileStringW(pszSection, pszKey, pszValue, (m_Folder + L"LobbyConfig\\" + pszFile).c_str());
    }
    std::wstring ReadConfig(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey) {
        wchar_t szValue[64] = L"";
        GetPrivateProfileStringW(pszSection, pszKey, L"<none>", szValue, 64,
                                 (m_Folder + L"LobbyConfig\\" + pszFile).c_str());
        return szValue;
    }
    std::wstring m_Folder;
    CGlobalUnits m_Units;
};

TEST_F(GlobalUnitsTest, FoldersBelowTheProgramFolder) {
    // The folder getters return a trailing backslash, so callers can append a file name directly.
    EXPECT_EQ(m_Folder, m_Units.GetProgramDirectory());
    EXPECT_EQ(m_Folder + L"Skin\\", m_Units.GetSkinDirectory());
    EXPECT_EQ(m_Folder + L"LobbyConfig\\", m_Units.GetConfigDirectory());
    EXPECT_EQ(m_Folder + L"LobbyConfig\\ServerInfo.ini", m_Units.GetServerInfoPath());
    EXPECT_EQ(m_Folder + L"LobbyConfig\\GameTaskConfig.ini", m_Units.GetGameTaskConfigPath());
    // The same 10 appears as LobbyVersion=10 in the page addresses tested below, so the two change
    // together.
    EXPECT_EQ(10u, m_Units.m_dwLobbyVersion);
}

// No ini file exists and LoadSettings is not called here: SetProgramFolder alone has to leave
// usable defaults behind.
TEST_F(GlobalUnitsTest, SettingsDefaultToTheLocalDemoServers) {
    const tagLobbySettings& Settings = m_Units.GetSettings();
    EXPECT_STREQ(L"127.0.0.1", Settings.szLogonServer[0]);
    EXPECT_STREQ(L"127.0.0.2", Settings.szLogonServer[1]);
    EXPECT_STREQ(L"127.0.0.3", Settings.szLogonServer[2]);
    EXPECT_STREQ(L"http://127.0.0.1", Settings.szJumpHost);
    EXPECT_STREQ(L"http://127.0.0.1", Settings.szWebSiteAddr);
    // The root ends in a slash while the jump host and the site address do not. Code that joins a
    // page name to one of them has to know which form it holds.
    EXPECT_STREQ(L"http://127.0.0.1/", m_Units.GetWebSiteRoot());
    EXPECT_STREQ(L"127.0.0.1", Settings.szInfoHost);
    EXPECT_STREQ(L"127.0.0.1", Settings.szAvatarHost);
    EXPECT_STREQ(L"http://127.0.0.1/", Settings.szLinkPrefixes);
}

TEST_F(GlobalUnitsTest, SettingsReadFromServerInfo) {
    // The keys count from 1 and the array from 0, so Host2 lands in szLogonServer[1].
    WriteConfig(L"ServerInfo.ini", L"LogonServer", L"Host2", L"logon2.example");
    WriteConfig(L"ServerInfo.ini", L"WebSite", L"JumpHost", L"http://jump.example");
    WriteConfig(L"ServerInfo.ini", L"WebSite", L"SiteRoot", L"http://root.example/");
    WriteConfig(L"ServerInfo.ini", L"InfoServer", L"AvatarHost", L"faces.example");
    m_Units.LoadSettings();
    const tagLobbySettings& Settings = m_Units.GetSettings();
    // Host1 was not written: a missing key falls back to its own default even when its neighbours
    // are set.
    EXPECT_STREQ(L"127.0.0.1", Settings.szLogonServer[0]);
    EXPECT_STREQ(L"logon2.example", Settings.szLogonServer[1]);
    EXPECT_STREQ(L"http://jump.example", Settings.szJumpHost);
    EXPECT_STREQ(L"http://root.example/", m_Units.GetWebSiteRoot());
    EXPECT_STREQ(L"faces.example", Settings.szAvatarHost);
}

// LoadSettings also hands the prefixes to CRichEditCore, where they are static and outlive this
// object. The second half of the test therefore also puts the default list back for the tests that
// follow.
TEST_F(GlobalUnitsTest, LinkPrefixesReachTheRichEdits) {
    WriteConfig(L"ServerInfo.ini", L"RichEdit", L"LinkPrefixes", L"http://www.example/;http://bbs.example/");
    m_Units.LoadSettings();
    EXPECT_STREQ(L"http://www.example/;http://bbs.example/", m_Units.GetSettings().szLinkPrefixes);
    EXPECT_STREQ(L"http://www.example/;http://bbs.example/", (const wchar_t*)CRichEditCore::GetLinkPrefixes());
    EXPECT_TRUE(CRichEditCore::IsAllowedLink(L"http://bbs.example/topic?id=1"));
    // The configured list replaces the default one and is not added to it, so the local address is
    // refused now.
    EXPECT_FALSE(CRichEditCore::IsAllowedLink(L"http://127.0.0.1/page"));
    // A blank value counts as a missing one: the default prefix comes back, and the two configured
    // addresses are dropped.
    WriteConfig(L"ServerInfo.ini", L"RichEdit", L"LinkPrefixes", L"");
    m_Units.LoadSettings();
    EXPECT_TRUE(CRichEditCore::IsAllowedLink(L"http://127.0.0.1/page"));
    EXPECT_FALSE(CRichEditCore::IsAllowedLink(L"http://bbs.example/topic?id=1"));
}

// The index steps 0, 1, 2 and wraps to 0. Four switches from 0 give 1, 2, 0, 1, so the loop covers
// the wrap and the step after it.
TEST_F(GlobalUnitsTest, SwitchLogonServerCyclesAndSaves) {
    EXPECT_EQ(0, m_Units.GetLastServer());
    EXPECT_STREQ(L"127.0.0.1", m_Units.GetLogonServerHost());
    const wchar_t* const kHosts[] = {L"127.0.0.2", L"127.0.0.3", L"127.0.0.1", L"127.0.0.2"};
    const wchar_t* const kSaved[] = {L"1", L"2", L"0", L"1"};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(m_Units.SwitchLogonServer());
        EXPECT_STREQ(kHosts[i], m_Units.GetLogonServerHost());
        // The ini file is read after every switch, because the choice has to be saved at once and
        // not when the lobby closes.
        EXPECT_EQ(kSaved[i], ReadConfig(L"ServerInfo.ini", L"ServerOption", L"LastServer"));
    }
    // A hand-edited value outside 0..2 is host 0, and switches to 1.
    WriteConfig(L"ServerInfo.ini", L"ServerOption", L"LastServer", L"7");
    // A fresh object stands for a new start of the lobby: it knows the last server only from the
    // file.
    CGlobalUnits Other;
    ASSERT_TRUE(Other.SetProgramFolder(m_Folder.c_str()));
    EXPECT_STREQ(L"127.0.0.1", Other.GetLogonServerHost());
    // The switch starts from the corrected index: 7 becomes 0 and the step gives 1. This also
    // writes 1 over the 7 in the file, which is what Third reads.
    Other.SwitchLogonServer();
    EXPECT_STREQ(L"127.0.0.2", Other.GetLogonServerHost());
    // The saved value is read back at the next start.
    CGlobalUnits Third;
    ASSERT_TRUE(Third.SetProgramFolder(m_Folder.c_str()));
    EXPECT_EQ(1, Third.GetLastServer());
}

TEST_F(GlobalUnitsTest, StationID) {
    // With no StationInfo.ini in the folder the station is 1.
    EXPECT_EQ(1, m_Units.GetStationID());
    WriteConfig(L"StationInfo.ini", L"Station", L"StationID", L"25");
    EXPECT_EQ(25, m_Units.GetStationID());  // read on every call
}

// Two station ids go into each address and must not be mixed up: UserStationID is the logged-on
// user's (3) and LobbyStationID comes from StationInfo.ini (7).
TEST_F(GlobalUnitsTest, PageAddresses) {
    WriteConfig(L"StationInfo.ini", L"Station", L"StationID", L"7");
    WriteConfig(L"ServerInfo.ini", L"WebSite", L"JumpHost", L"http://jump.example");
    m_Units.LoadSettings();
    m_Units.m_LogonUser.dwUserID = 4321;
    m_Units.m_LogonUser.dwStationID = 3;
    wcscpy(m_Units.m_LogonUser.szPasswordToken, L"0123456789ABCDEF0123456789ABCDEF");
    // All five addresses are fetched before the first is compared, so a getter must not overwrite
    // text that another getter returned. GetGlobalPageURL is called again only after this table
    // has been checked.
    struct {
        const wchar_t* pszURL;
        const wchar_t* pszExpected;  // before any ClientUID
    } kCases[] = {
        {m_Units.GetGlobalPageURL(1100),
         L"http://jump.example/GlobalPage.aspx?ResourceID=1100&UserStationID=3&LobbyStationID=7&LobbyVersion=10"},
        {m_Units.GetAdPageURL(2001),
         L"http://jump.example/AdPage.aspx?ResourceID=2001&UserStationID=3&LobbyStationID=7&LobbyVersion=10"},
        {m_Units.GetRuleURL(12),
         L"http://jump.example/Rule.aspx?UserStationID=3&LobbyStationID=7&LobbyVersion=10&KindID=12"},
        {m_Units.GetAdKindURL(13),
         L"http://jump.example/AdKind.aspx?UserStationID=3&LobbyStationID=7&LobbyVersion=10&KindID=13"},
        {m_Units.GetMatchRuleURL(14, 200),
         L"http://jump.example/MatchRule.aspx?UserStationID=3&LobbyStationID=7&LobbyVersion=10&KindID=14"
         L"&ServerID=200"},
    };
    for (const auto& Case : kCases) EXPECT_STREQ(Case.pszExpected, Case.pszURL);

    // Pages that carry the user: ClientUID unscrambles to the user id.
    struct {
        const wchar_t* pszURL;
        const wchar_t* pszPrefix;
    } kUserPages[] = {
        {m_Units.GetGlobalPageURL(1002),
         L"http://jump.example/GlobalPage.aspx?ResourceID=1002&UserStationID=3&LobbyStationID=7&LobbyVersion=10"
         L"&ClientUID="},
        {m_Units.GetPartyPageURL(9),
         L"http://jump.example/PartyPage.aspx?PartyID=9&UserStationID=3&LobbyStationID=7&LobbyVersion=10"
         L"&ClientUID="},
    };
    // The scrambled id is not compared with a fixed text. It is cut out between the known prefix
    // and "&ClientKey=", unscrambled with XorCrevasse and compared in plain form.
    for (const auto& Page : kUserPages) {
        SCOPED_TRACE(U8(Page.pszURL));
        std::wstring URL = Page.pszURL;
        size_t nPrefix = wcslen(Page.pszPrefix);
        // Fatal on purpose: the cuts below count from the end of this prefix and would mean
        // nothing if it differed.
        ASSERT_EQ(0, URL.compare(0, nPrefix, Page.pszPrefix));
        size_t nKey = URL.find(L"&ClientKey=");
        ASSERT_NE(std::wstring::npos, nKey);
        std::wstring UID = URL.substr(nPrefix, nKey - nPrefix);
        wchar_t szPlain[64] = L"";
        EXPECT_TRUE(CZQEncrypt::XorCrevasse(UID.c_str(), szPlain, 64));
        EXPECT_STREQ(L"4321", szPlain);
        // 11 is the length of "&ClientKey=". Everything after it has to equal the password token,
        // so ClientKey must stay the last parameter.
        EXPECT_EQ(L"0123456789ABCDEF0123456789ABCDEF", URL.substr(nKey + 11));
    }
    // Resource ids 1000 to 1005 only.
    EXPECT_NE(nullptr, wcsstr(m_Units.GetGlobalPageURL(1000), L"ClientKey="));
    // Both edges of the range are checked: 1000 and 1005 carry the user, their neighbours 999 and
    // 1006 do not.
    EXPECT_NE(nullptr, wcsstr(m_Units.GetGlobalPageURL(1005), L"ClientKey="));
    EXPECT_EQ(nullptr, wcsstr(m_Units.GetGlobalPageURL(999), L"ClientUID="));
    EXPECT_EQ(nullptr, wcsstr(m_Units.GetGlobalPageURL(1006), L"ClientUID="));
}

TEST(GlobalUnitsChecks, IdentityNumbers) {
    // For 18 characters the first 17 digits are weighted and summed, and the sum modulo 11 picks
    // the check character from "10X98765432". The first number sums to 167, remainder 2, which is
    // X. 110101199003074258 sums to 202, remainder 4, which is 8, so the same number ending in 9
    // fails.
    struct {
        const wchar_t* pszNumber;
        bool bValid;
    } kCases[] = {
        {L"11010519491231002X", true},   // upper-case X check character
        {L"11010519491231002x", false},  // lower case where X is expected
        {L"110105194912310021", false},  // wrong check character
        {L"110101199003074258", true},   // digit check character
        {L"110101199003074259", false},
        {L"110105491231002", true},      // 15 digits, no checksum
        {L"11010549123100X", false},     // X only for 18 characters
        {L"1101054912310021", false},    // 16 digits
        {L"11010519491231A02X", false},  // a letter inside
        {L"", false},
        {nullptr, false},
    };
    CGlobalUnits Units;
    for (const auto& Case : kCases) EXPECT_EQ(Case.bValid, Units.CheckIDCardNumber(Case.pszNumber)) << U8(Case.pszNumber);
}

TEST(GlobalUnitsChecks, RealNamesInCodePage936) {
    // The cases are meant for code page 936. On a system with another one the test stops here
    // instead of reporting each name as a separate failure.
    ASSERT_EQ(936u, GetACP());
    // Two to eight Chinese characters pass, one or nine do not, and a single Latin letter or space
    // spoils the name. In code page 936 each of these characters takes two bytes, so a limit
    // counted in bytes would be 4 to 16.
    struct {
        const wchar_t* pszName;
        bool bValid;
    } kCases[] = {
        {L"王", false},         {L"王五", true},         {L"欧阳小明", true},  {L"一二三四五六七八", true},
        {L"一二三四五六七八九", false}, {L"王a", false}, {L"ab", false},     {L"王 五", false},
        {L"", false},           {nullptr, false},
    };
    CGlobalUnits Units;
    for (const auto& Case : kCases) EXPECT_EQ(Case.bValid, Units.CheckRealName(Case.pszName)) << U8(Case.pszName);
}

TEST_F(GlobalUnitsTest, GameVersionAgainstAProgramWithVersionInfo) {
    // VersionProbe.exe carries 7.2.0.1.
    ASSERT_TRUE(m_Units.SetProgramFolder(zqtest::TestDir().c_str()));
    // HasVersionInfo takes a full path, while CompareGameVersion below takes a bare file name and
    // looks for it in the program folder.
    EXPECT_TRUE(m_Units.HasVersionInfo((zqtest::TestDir() + L"VersionProbe.exe").c_str()));
    EXPECT_FALSE(m_Units.HasVersionInfo((zqtest::TestDir() + L"NoSuchGame.exe").c_str()));
    // Client version bytes: fourth, third, minor, major.
    struct {
        BYTE cbFourth, cbThird, cbMinor, cbMajor;
        // 1 means the program matches, 0 that it differs, and -1 that no version could be
        // compared.
        int nResult;
        bool bMinorDiffers;
    } kCases[] = {
        {1, 0, 2, 3, 1, false},  // the major part is not compared
        {1, 0, 2, 7, 1, false},
        {2, 0, 2, 7, 0, false},  // fourth part
        {1, 1, 2, 7, 0, false},  // third part
        {1, 0, 3, 7, 0, true},   // minor part
    };
    for (const auto& Case : kCases) {
        // Packs the fourth part into the lowest byte and the major part into the highest: {1, 0,
        // 2, 7} becomes 0x07020001, the probe's own 7.2.0.1. The cast on the major byte keeps the
        // shift by 24 out of the sign bit of an int.
        DWORD dwVersion = Case.cbFourth | (Case.cbThird << 8) | (Case.cbMinor << 16) | ((DWORD)Case.cbMajor << 24);
        // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
        // fails the check below.
        bool bMinor = !Case.bMinorDiffers;
        EXPECT_EQ(Case.nResult, m_Units.CompareGameVersion(L"VersionProbe.exe", dwVersion, &bMinor))
            << std::hex << dwVersion;
        EXPECT_EQ(Case.bMinorDiffers, bMinor);
    }
    // The version 0x03020001 would match the probe, since only its major part differs. The -1 in
    // these two lines therefore comes from the file name and not from the version.
    EXPECT_EQ(-1, m_Units.CompareGameVersion(L"NoSuchGame.exe", 0x03020001));
    EXPECT_EQ(-1, m_Units.CompareGameVersion(L"..\\tests\\VersionProbe.exe", 0x03020001));
}

// What the version check asks and hands on, in the test log: the offers it
// shows (answered from a script) and the rows it adds to the lobby's one
// download dialog (closed again when the script ends).
class CVersionCheckScript {
public:
    // Answer uses s_pActive without testing it, so the pointer is set before the hook goes in.
    // Only one script may be alive at a time: a nested one would clear the pointer under the outer
    // one.
    CVersionCheckScript() {
        s_pActive = this;
        m_pfnPrevious = SetLobbyInformationHook(Answer);
        // Taking the log empties it, so entries from an earlier case cannot slip into this one's
        // comparison.
        zqtest::TakeLog();
    }
    // Undoes the constructor in reverse: the hook is replaced before s_pActive is cleared, so no
    // offer can reach Answer without a script.
    ~CVersionCheckScript() {
        CloseDownloads();
        SetLobbyInformationHook(m_pfnPrevious);
        s_pActive = nullptr;
    }
    // "download <name> <kind> <server> <flag>" for every row of the dialog.
    static void RecordDownloads() {
        CDlgDownLoad* pDialog = g_GlobalAgent.GetDownLoadDialog();
        // The dialog object outlives its window, so a pointer alone does not mean the dialog is
        // open. A closed dialog records nothing.
        if (pDialog == nullptr || pDialog->GetSafeHwnd() == nullptr) return;
        for (int i = 0; i < pDialog->GetItemCount(); i++) {
            CDownLoadItem* pItem = pDialog->GetItem(i);
            // The casts give each value the type that %u expects in a variadic call.
            zqtest::Record(L"download %s %u %u %u", pItem->GetName(), (unsigned)pItem->GetKindID(),
                           (unsigned)pItem->GetServerID(), (unsigned)pItem->GetPackage());
        }
    }
    // Destroying the window also ends its downloads, so the next case starts with an empty list.
    // It is static so that a test can clean up without installing a script.
    static void CloseDownloads() {
        CDlgDownLoad* pDialog = g_GlobalAgent.GetDownLoadDialog();
        if (pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr) pDialog->DestroyWindow();
    }

    // No is the default: a test that sets no answer does not start a download by accident.
    int m_nAnswer = IDNO;

private:
    // The hook is a plain function pointer without a context argument, so this is static and finds
    // its script through s_pActive. The record is made before the answer, which puts an offer
    // ahead of the downloads it causes.
    static int Answer(const wchar_t* pszString, UINT nElapse, UINT uType, const wchar_t* pszCaption) {
        zqtest::Record(L"offer %s %u %X %s", pszString, nElapse, uType, pszCaption);
        return s_pActive->m_nAnswer;
    }
    static CVersionCheckScript* s_pActive;
    // The hook in place before this script, put back when it ends.
    PFN_SHOW_INFORMATION m_pfnPrevious;
};
CVersionCheckScript* CVersionCheckScript::s_pActive = nullptr;

DWORD KindVersion(BYTE cbFourth, BYTE cbThird, BYTE cbMinor, BYTE cbMajor) {
    return cbFourth | (cbThird << 8) | (cbMinor << 16) | ((DWORD)cbMajor << 24);
}

// A matching program passes; a different one is offered for update (8
// seconds, yes and no, the question icon) unless that kind downloads already,
// and a yes downloads it with flag 1 only when the minor parts differ. A
// program without version information is no match and offers nothing.
TEST_F(GlobalUnitsTest, CheckGameVersionOffersTheUpdate) {
    // VersionProbe.exe carries 7.2.0.1.
    ASSERT_TRUE(m_Units.SetProgramFolder(zqtest::TestDir().c_str()));
    // Answer prints the seconds in decimal but the type in hexadecimal: 24 is MB_YESNO (4)
    // together with MB_ICONQUESTION (0x20).
    const std::wstring kOffer =
        L"offer 【红中麻将】已经更新了，您的版本不能继续使用，马上更新？ 8 24 温馨提示";
    // Calls is the exact log in order: first the offer, if there is one, then the rows the dialog
    // holds at the end. Even a yes gives bResult false, because the old program still may not be
    // started.
    struct {
        const char* pszName;
        const wchar_t* pszProcess;
        DWORD dwVersion;
        bool bDownloading;
        int nAnswer;
        bool bResult;
        std::vector<std::wstring> Calls;
    } kCases[] = {
        {"equal", L"VersionProbe.exe", KindVersion(1, 0, 2, 3), false, IDYES, true, {}},
        {"fourth, yes", L"VersionProbe.exe", KindVersion(2, 0, 2, 7), false, IDYES, false,
         {kOffer, L"download 红中麻将 12 200 0"}},
        {"minor, yes", L"VersionProbe.exe", KindVersion(1, 0, 3, 7), false, IDYES, false,
         {kOffer, L"download 红中麻将 12 200 1"}},
        {"third, no", L"VersionProbe.exe", KindVersion(1, 1, 2, 7), false, IDNO, false, {kOffer}},
        // The row added before stays the only one.
        {"downloading", L"VersionProbe.exe", KindVersion(1, 0, 3, 7), true, IDYES, false,
         {L"download 已在下载 12 7 1"}},
        {"not installed", L"NoSuchGame.exe", KindVersion(1, 0, 2, 7), false, IDYES, false, {}},
        {"not a plain name", L"..\\tests\\VersionProbe.exe", KindVersion(1, 0, 2, 7), false, IDYES, false, {}},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszName);
        CListKind Kind(nullptr);
        Kind.m_GameKind.wKindID = 12;
        Kind.m_GameKind.dwClientVersion = Case.dwVersion;
        wcscpy(Kind.m_GameKind.szKindName, L"红中麻将");
        wcscpy(Kind.m_GameKind.szProcessName, Case.pszProcess);
        // CheckGameVersion gets only the server and reaches the version and process name through
        // this link to the kind. Kind is declared first so that it outlives Server.
        CListServer Server(&Kind);
        Server.m_GameServer.wKindID = 12;
        Server.m_GameServer.wServerID = 200;
        // Made inside the loop: its end closes the dialog, otherwise kind 12 would still be
        // downloading in the next case and the offer would not appear.
        CVersionCheckScript Script;
        Script.m_nAnswer = Case.nAnswer;
        // The row has the same kind id but another name and server, so the check has to go by the
        // kind alone. A second row, or this one overwritten, would show up in the log.
        if (Case.bDownloading) ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"已在下载", 12, 7, 1));
        EXPECT_EQ(Case.bResult, m_Units.CheckGameVersion(&Server));
        CVersionCheckScript::RecordDownloads();
        EXPECT_EQ(Case.Calls, zqtest::TakeLog());
    }
    // A null server is refused without an offer. The new script has emptied the log, so anything
    // found in it comes from this call.
    CVersionCheckScript Script;
    EXPECT_FALSE(m_Units.CheckGameVersion(nullptr));
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

// The agent's dialog is made once; its window comes again with the next
// download after it was closed, and only listed kinds are downloading.
TEST(GlobalAgentDownload, OneDialogWindowMadeAgainOnDemand) {
    // The agent is shared by the whole test program, so rows left by another test are cleared
    // first.
    CVersionCheckScript::CloseDownloads();
    EXPECT_FALSE(g_GlobalAgent.IsGameDownloading(12));
    // Kind id 0 is tracked like any other and does not mean "no kind": IsGameDownloading(0) has to
    // find it.
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"CardHall", 0, 0, 1));
    CDlgDownLoad* pDialog = g_GlobalAgent.GetDownLoadDialog();
    ASSERT_NE(nullptr, pDialog);
    EXPECT_NE(nullptr, pDialog->GetSafeHwnd());
    EXPECT_TRUE(g_GlobalAgent.IsGameDownloading(0));
    EXPECT_FALSE(g_GlobalAgent.IsGameDownloading(12));
    // Only the window goes. The dialog object stays, so pDialog can still be used and compared
    // below.
    pDialog->DestroyWindow();
    EXPECT_FALSE(g_GlobalAgent.IsGameDownloading(0));
    ASSERT_TRUE(g_GlobalAgent.DownloadGame(L"红中麻将", 12, 200, 1));
    EXPECT_EQ(pDialog, g_GlobalAgent.GetDownLoadDialog());
    EXPECT_NE(nullptr, pDialog->GetSafeHwnd());
    // One row, not two: the download of kind 0 did not come back with the new window.
    EXPECT_EQ(1, pDialog->GetItemCount());
    EXPECT_TRUE(g_GlobalAgent.IsGameDownloading(12));
    CVersionCheckScript::CloseDownloads();
}

TEST_F(GlobalUnitsTest, KindProcessNames) {
    // Ids from 3000 up take the name from the kind name, lower ones from the process name, as 2999
    // and 3000 show. The name ends at its first dot, so "Bull.Client.exe" gives "Bull". An empty
    // name or one with a path in it is refused, but only the field in use is looked at.
    struct {
        WORD wKindID;
        const wchar_t* pszKindName;
        const wchar_t* pszProcess;
        bool bResult;
        const wchar_t* pszName;
    } kCases[] = {
        {12, L"红中麻将", L"TileClient.exe", true, L"TileClient"},
        {12, L"红中麻将", L"Bull.Client.exe", true, L"Bull"},
        {3000, L"Baccarat.exe", L"Other.exe", true, L"Baccarat"},
        {2999, L"Baccarat.exe", L"TileClient.exe", true, L"TileClient"},
        {12, L"x", L"..\\..\\Windows\\evil.exe", false, L""},
        {12, L"x", L"C:\\evil.exe", false, L""},
        {3001, L"games/evil.exe", L"TileClient.exe", false, L""},
        {12, L"x", L"", false, L""},
    };
    for (const auto& Case : kCases) {
        // The old content shows that a refusal empties the buffer and does not leave a stale name
        // behind.
        wchar_t szName[32] = L"junk";
        EXPECT_EQ(Case.bResult, m_Units.GetKindProcessName(Case.wKindID, Case.pszKindName, Case.pszProcess, szName, 32));
        EXPECT_STREQ(Case.pszName, szName);
    }
    // Five elements hold four characters and the terminator. A name that does not fit is cut and
    // still counts as success, so the caller gets no sign of the loss.
    wchar_t szShort[5];
    EXPECT_TRUE(m_Units.GetKindProcessName(12, L"", L"TileClient.exe", szShort, 5));
    EXPECT_STREQ(L"Tile", szShort);
}

// The kind record's form: its id and names, which need not be terminated.
TEST_F(GlobalUnitsTest, KindProcessNameOfAKindRecord) {
    tagGameKindInfo Kind = {};
    Kind.wKindID = 12;
    wcscpy(Kind.szKindName, L"红中麻将");
    wcscpy(Kind.szProcessName, L"TileClient.exe");
    wchar_t szName[32] = L"junk";
    EXPECT_TRUE(m_Units.GetKindProcessName(&Kind, szName, 32));
    EXPECT_STREQ(L"TileClient", szName);
    Kind.wKindID = 3000;
    wcscpy(Kind.szKindName, L"Baccarat.exe");
    EXPECT_TRUE(m_Units.GetKindProcessName(&Kind, szName, 32));
    EXPECT_STREQ(L"Baccarat", szName);
    // A full field without its terminator: 31 characters are taken.
    Kind.wKindID = 12;
    // The reference makes the loop write to the field itself, down to its last element, so no
    // terminator is left. With no dot to stop at, only the length limit ends the name.
    for (wchar_t& c : Kind.szProcessName) c = L'g';
    EXPECT_TRUE(m_Units.GetKindProcessName(&Kind, szName, 32));
    EXPECT_EQ(std::wstring(31, L'g'), szName);
    // szName still holds the long name from the step before, so the empty text below proves that a
    // null record clears it too.
    EXPECT_FALSE(m_Units.GetKindProcessName(nullptr, szName, 32));
    EXPECT_STREQ(L"", szName);
}

TEST_F(GlobalUnitsTest, MachineIDIsTheFirstAdapterOrZeros) {
    BYTE cbMachine[12];
    // A fill other than zero, so bytes that the call leaves alone are caught by the loop below.
    memset(cbMachine, 0xCC, sizeof(cbMachine));
    WORD wCopied = m_Units.GetMachineID(cbMachine);
    // The result depends on the computer: 6 bytes of adapter address, or 0 where none is found.
    // The rest of the 12 bytes must be zero in both cases, bytes 6 to 11 or all of them.
    ASSERT_TRUE(wCopied == 0 || wCopied == 6) << wCopied;
    for (int i = wCopied; i < 12; i++) EXPECT_EQ(0, cbMachine[i]) << i;
}

TEST_F(GlobalUnitsTest, DefaultPictures) {
    ASSERT_TRUE(m_Units.SetProgramFolder(zqtest::BinDir().c_str()));
    // The order is the index that GetDefaultAdImage takes, so a name moved here no longer fits its
    // number.
    const wchar_t* const kNames[] = {L"SysMsg.png",   L"SeltSysMsgBack.png", L"LogonFrame.png",
                                     L"LogonNotice.png", L"QuitLobby.png",   L"LobbyLeft.png",
                                     L"LobbyBottom.png", L"LobbyRight.png",  L"LobbyMiddle.png"};
    for (UINT i = 0; i < 9; i++) {
        std::wstring Expected = zqtest::BinDir() + L"DefaultAd\\" + kNames[i];
        EXPECT_EQ(Expected, m_Units.GetDefaultAdImage(i));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Expected.c_str())) << U8(Expected.c_str());
    }
    // An index out of range returns the path of the last valid call, not a fixed picture. Index 4
    // is asked for first because the loop ended on 8, which tells the two apart. The text is
    // copied so that later calls cannot change it.
    std::wstring Previous = m_Units.GetDefaultAdImage(4);
    EXPECT_EQ(Previous, m_Units.GetDefaultAdImage(9));
    EXPECT_EQ(Previous, m_Units.GetDefaultAdImage((UINT)-1));
}

// Null leaves the old text in both setters. Longer text is cut to the field: 600 characters become
// 511 for the notice and 63 for the web root, each with room left for the terminator.
TEST_F(GlobalUnitsTest, NoticeAndWebRootSetters) {
    m_Units.SetLogonNotice(L"欢迎");
    m_Units.SetLogonNotice(nullptr);
    EXPECT_STREQ(L"欢迎", m_Units.GetLogonNotice());
    std::wstring Long(600, L'n');
    m_Units.SetLogonNotice(Long.c_str());
    EXPECT_EQ(511u, wcslen(m_Units.GetLogonNotice()));
    m_Units.SetWebSiteRoot(L"http://site.example/");
    m_Units.SetWebSiteRoot(nullptr);
    EXPECT_STREQ(L"http://site.example/", m_Units.GetWebSiteRoot());
    m_Units.SetWebSiteRoot(Long.c_str());
    EXPECT_EQ(63u, wcslen(m_Units.GetWebSiteRoot()));
}

// The cookie names set for the web site address, as the internet layer
// returns them.
std::wstring Cookies(const wchar_t* pszURL) {
    wchar_t szCookies[4096] = L"";
    // The size is counted in characters, not bytes. When the call fails, as it does for an address
    // without cookies, the result is an empty text.
    DWORD dwSize = sizeof(szCookies) / sizeof(wchar_t);
    if (!InternetGetCookieW(pszURL, nullptr, szCookies, &dwSize)) return L"";
    return szCookies;
}

TEST_F(GlobalUnitsTest, CookiesSetAndExpired) {
    // A host name of its own keeps these cookies apart from those of other addresses in the user's
    // cookie store.
    WriteConfig(L"ServerInfo.ini", L"WebSite", L"SiteAddress", L"http://cookies.lobby.test");
    m_Units.LoadSettings();
    const wchar_t* pszSite = m_Units.GetSettings().szWebSiteAddr;
    EXPECT_FALSE(m_Units.SetUserTokenCookie());  // nobody logged on
    EXPECT_EQ(std::wstring::npos, Cookies(pszSite).find(L"UserToken="));

    m_Units.m_LogonUser.dwUserID = 77;
    wcscpy(m_Units.m_LogonUser.szPasswordToken, L"FEDCBA9876543210FEDCBA9876543210");
    // Set directly and not through CGlobalUnits, to show that ClearWebCookies also removes a
    // cookie that SetUserTokenCookie did not make.
    ASSERT_TRUE(InternetSetCookieW(pszSite, L"UserID", L"77"));
    ASSERT_TRUE(m_Units.SetUserTokenCookie());
    std::wstring All = Cookies(pszSite);
    size_t nToken = All.find(L"UserToken=");
    ASSERT_NE(std::wstring::npos, nToken) << U8(All.c_str());
    // 10 is the length of "UserToken=". The cookies come as one text parted by semicolons, so the
    // value ends at the next one. If the token is last, find returns npos and the whole rest is
    // kept.
    std::wstring Token = All.substr(nToken + 10);
    Token = Token.substr(0, Token.find(L';'));
    wchar_t szPlain[128] = L"";
    EXPECT_TRUE(CZQEncrypt::XorCrevasse(Token.c_str(), szPlain, 128));
    // The plain form is the user id, a colon and the password token.
    EXPECT_STREQ(L"77:FEDCBA9876543210FEDCBA9876543210", szPlain);

    // Log-off and account switch: every cookie of the user goes.
    EXPECT_TRUE(m_Units.ClearWebCookies());
    All = Cookies(pszSite);
    EXPECT_EQ(std::wstring::npos, All.find(L"UserToken=")) << U8(All.c_str());
    EXPECT_EQ(std::wstring::npos, All.find(L"UserID=77")) << U8(All.c_str());
}

// Uses the real clipboard, so running this test replaces whatever the user had copied.
TEST(GlobalUnitsClipboard, PutsUnicodeText) {
    CGlobalUnits Units;
    Units.CopyToClipboard(L"房间号 12345");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hData = GetClipboardData(CF_UNICODETEXT);
    std::wstring Text;
    if (hData != nullptr) {
        // The handle belongs to the clipboard and must not be freed. The text is copied out while
        // it is locked, since the handle may not be used after CloseClipboard.
        const wchar_t* psz = static_cast<const wchar_t*>(GlobalLock(hData));
        if (psz != nullptr) Text = psz;
        GlobalUnlock(hData);
    }
    CloseClipboard();
    EXPECT_EQ(L"房间号 12345", Text);
}

TEST(GlobalUnitsComponents, LoadedFromTheProgramFolderAndReleased) {
    CGlobalUnits Units;
    // The module names, create functions and versions are set by the constructor, before any
    // component is loaded.
    EXPECT_STREQ(L"AvatarView.dll", Units.m_AvatarViewModule.m_pszModuleName);
    EXPECT_STREQ(L"CreateAvatarView", Units.m_AvatarViewModule.m_pszCreateProc);
    EXPECT_STREQ(L"Courier.dll", Units.m_GameRankManagerModule.m_pszModuleName);
    EXPECT_STREQ(L"CreateGameRankManager", Units.m_GameRankManagerModule.m_pszCreateProc);
    EXPECT_STREQ(L"HallRes.dll", Units.m_HallResourceModule.m_pszModuleName);
    EXPECT_STREQ(L"CreateHallResource", Units.m_HallResourceModule.m_pszCreateProc);
    EXPECT_EQ(0x01010100u, Units.m_AvatarViewModule.m_dwVersion);
    EXPECT_EQ(0x01010100u, Units.m_GameRankManagerModule.m_dwVersion);
    EXPECT_EQ(0x01010100u, Units.m_HallResourceModule.m_dwVersion);

    // The stand-ins of the tests' folder.
    Units.m_AvatarViewModule.SetModuleName(L"LobbyTestComponents.dll");
    Units.m_GameRankManagerModule.SetModuleName(L"LobbyTestComponents.dll");
    Units.m_HallResourceModule.SetModuleName(L"LobbyTestComponents.dll");
    wchar_t szCurrent[MAX_PATH];
    // The current directory belongs to the whole process. It is kept here and put back after the
    // start, so later tests with relative paths are not affected.
    GetCurrentDirectoryW(MAX_PATH, szCurrent);
    ASSERT_TRUE(Units.InitGlobalUnits());
    // SetProgramFolder was not called: InitGlobalUnits finds the program folder itself.
    EXPECT_EQ(zqtest::TestDir(), Units.GetProgramDirectory());
    ASSERT_NE(nullptr, Units.m_AvatarViewModule.m_pInterface);
    ASSERT_NE(nullptr, Units.m_GameRankManagerModule.m_pInterface);
    ASSERT_NE(nullptr, Units.m_HallResourceModule.m_pInterface);
    EXPECT_EQ(48, Units.m_AvatarViewModule.m_pInterface->GetFaceWidth());
    EXPECT_EQ(5000u, Units.m_HallResourceTable.uResource[0]);
    // The test component numbers its entries from 5000, so entry 149 is 5149. Checking the first
    // and the last shows that the start filled the whole stretch.
    EXPECT_EQ(5149u, Units.m_HallResourceTable.uResource[149]);
    SetCurrentDirectoryW(szCurrent);

    // A missing component fails the start.
    CGlobalUnits Missing;
    Missing.m_AvatarViewModule.SetModuleName(L"LobbyTestComponents.dll");
    Missing.m_GameRankManagerModule.SetModuleName(L"NoRankManager.dll");
    // The start fails when the second component cannot be loaded. The avatar component loaded
    // before it stays in place, and the resource module is left without a DLL, so after a failure
    // only some of the modules can be used.
    EXPECT_FALSE(Missing.InitGlobalUnits());
    EXPECT_NE(nullptr, Missing.m_AvatarViewModule.m_pInterface);
    EXPECT_EQ(nullptr, Missing.m_HallResourceModule.m_hDllInstance);
    // Needed after a failed start as well as after a good one.
    SetCurrentDirectoryW(szCurrent);
}

}  // namespace
