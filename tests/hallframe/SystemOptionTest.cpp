// The lobby's options: the profile round trip, the plaza reset in
// "ButtonInfo.ini", kind and server records, the start-with-Windows value.
#include "hall/frame/SystemOption.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"
#include "support/TestSupport.h"
#include "LobbyTestUtil.h"
#include <gtest/gtest.h>
#include <limits.h>
#include <string>

namespace {

// SetRegistryKey puts the profile under HKEY_CURRENT_USER\Software, then this name, then the
// application's name, CardHall. kProfileRoot must spell the same name, since the fixture deletes
// that tree and ReadProfileDword reads below it.
const wchar_t* const kRegistryKey = L"ZQTavGameOptionTest";
const wchar_t* const kProfileRoot = L"Software\\ZQTavGameOptionTest";
// Opened under HKEY_LOCAL_MACHINE, so this is the machine's real start list and not a copy for the
// tests; what a test puts there has to be taken out again.
const wchar_t* const kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Stand-ins of server-list items: only their addresses are kept.
CListKind* const kKindA = reinterpret_cast<CListKind*>(0x1000);
CListKind* const kKindB = reinterpret_cast<CListKind*>(0x2000);
CListServer* const kServerA = reinterpret_cast<CListServer*>(0x3000);
CListServer* const kServerB = reinterpret_cast<CListServer*>(0x4000);

// True only when the value exists and fits the buffer. pValue may be null where a test asks only
// whether the value is there.
bool ReadRunValue(std::wstring* pValue) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    wchar_t szValue[MAX_PATH + 8] = L"";
    // The registry may hold a string without its terminator. The buffer starts zeroed and one
    // character of it is held back from the query, so the text always ends.
    DWORD dwSize = sizeof(szValue) - sizeof(wchar_t), dwType = 0;
    LONG lResult = RegQueryValueExW(hKey, L"ZQTavLobby", nullptr, &dwType, reinterpret_cast<BYTE*>(szValue), &dwSize);
    RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS) return false;
    if (pValue != nullptr) *pValue = szValue;
    return true;
}

// Reads the registry directly instead of through CWinApp, so a test sees what was really stored. A
// missing value leaves 0xDEADBEEF in place, which no test mistakes for a stored 0.
DWORD ReadProfileDword(const wchar_t* pszSubKey, const wchar_t* pszValue) {
    std::wstring Path = std::wstring(kProfileRoot) + L"\\CardHall\\" + pszSubKey;
    DWORD dwValue = 0xDEADBEEF, dwSize = sizeof(dwValue);
    RegGetValueW(HKEY_CURRENT_USER, Path.c_str(), pszValue, RRF_RT_REG_DWORD, nullptr, &dwValue, &dwSize);
    return dwValue;
}

// Gives each test an empty profile, a scratch program folder and an application object of its own.
class SystemOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared here as well as in TearDown: a run broken off halfway leaves its profile behind,
        // and the first-start test needs an empty one.
        RegDeleteTreeW(HKEY_CURRENT_USER, kProfileRoot);
        m_Folder = zqtest::ScratchDir(L"LobbyOptions");
        // The Windows ini functions create a missing file but not a missing folder, and the
        // first-start test expects ButtonInfo.ini in this one.
        CreateDirectoryW((m_Folder + L"LobbyConfig").c_str(), nullptr);
        ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(m_Folder.c_str()));
        // The order matters: the constructor registers the object as the current application,
        // AfxWinInit then fills in its handles, and SetRegistryKey turns the profile calls from an
        // ini file to the registry.
        m_pApp = new CWinApp(L"CardHall");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        m_pApp->SetRegistryKey(kRegistryKey);
    }
    void TearDown() override {
        delete m_pApp;
        RegDeleteTreeW(HKEY_CURRENT_USER, kProfileRoot);
        // The Run value lies outside the tree deleted above, so it is withdrawn through
        // ApplyAutoRun on an untouched options object.
        CSystemOption Off;
        Off.ApplyAutoRun();
    }
    std::wstring m_Folder;
    // Null until SetUp gets that far: TearDown runs even after a failed assertion in SetUp, and
    // deleting null does nothing.
    CWinApp* m_pApp = nullptr;
};

TEST_F(SystemOptionTest, FirstStartWithAnEmptyProfile) {
    // A Run value left from before goes: AutoRun is off.
    CSystemOption On;
    // ApplyAutoRun is called without SaveOptions, so the Run value appears while the profile stays
    // empty.
    On.m_bAutoRun = true;
    On.ApplyAutoRun();
    // Without this check the last ReadRunValue below would also pass if the value had never been
    // written.
    ASSERT_TRUE(ReadRunValue(nullptr));

    CSystemOption Options;
    // Loading does more than fill the fields: it also applies them, which removes the Run value
    // and resets ShowCount in the ini file.
    Options.LoadOptions();
    EXPECT_TRUE(Options.m_bExpandedList);
    EXPECT_EQ(2, Options.m_nAcountsRule);
    EXPECT_FALSE(Options.m_bCommandLineLogon);
    EXPECT_FALSE(Options.m_bWndTopMost);
    EXPECT_FALSE(Options.m_bAutoRun);
    EXPECT_FALSE(Options.m_bHideToTaryIcon);
    EXPECT_TRUE(Options.m_bLimitDetest);
    EXPECT_FALSE(Options.m_bCheckSameIP);
    EXPECT_TRUE(Options.m_bSaveWisper);
    EXPECT_TRUE(Options.m_bShowInOutMessage);
    EXPECT_FALSE(Options.m_bOnlyFriendMessage);
    EXPECT_TRUE(Options.m_bHideDetestMessage);
    EXPECT_TRUE(Options.m_bAutoSit);
    EXPECT_EQ(0, Options.m_wEnterGameKind);
    EXPECT_EQ(1, Options.m_nInviteMode);
    EXPECT_EQ(0, Options.m_nChatTX);
    EXPECT_EQ(RGB(200, 200, 200), Options.m_crServerListBK);
    EXPECT_FALSE(ReadRunValue(nullptr));

    wchar_t szCount[16] = L"";
    // The default text tells a missing file or key apart from a written 0.
    GetPrivateProfileStringW(L"PLAZA_SYS_AD", L"ShowCount", L"<none>", szCount, 16,
                             (m_Folder + L"LobbyConfig\\ButtonInfo.ini").c_str());
    EXPECT_STREQ(L"0", szCount);
}

// Where the first-start test checks a default, the value set here differs from it, so a field that
// is not saved or not loaded shows up.
TEST_F(SystemOptionTest, SaveAndLoadRoundTrip) {
    {
        CSystemOption Options;
        Options.m_bWndTopMost = true;
        Options.m_bHideToTaryIcon = true;
        Options.m_bExpandedList = false;
        Options.m_nAcountsRule = 3;
        Options.m_bLimitDetest = false;
        Options.m_bCheckSameIP = true;
        Options.m_bSaveWisper = false;
        Options.m_bShowInOutMessage = false;
        Options.m_bOnlyFriendMessage = true;
        Options.m_bHideDetestMessage = false;
        Options.m_bAutoSit = false;
        Options.m_nInviteMode = 3;
        Options.m_wEnterGameKind = 5;
        Options.m_nChatTX = 4;
        Options.m_nMsgNormal = 6;
        Options.m_nServerListTX = 7;
        Options.m_crServerListBK = RGB(1, 2, 3);
        Options.SaveOptions();
    }
    // Read from the registry because the loaded object cannot show it: 5 is written, yet
    // LoadOptions leaves the field at 0.
    EXPECT_EQ(5u, ReadProfileDword(L"GlobalOption", L"EnterGameKind"));
    EXPECT_EQ(1u, ReadProfileDword(L"GlobalOption", L"WndTopMost"));
    CSystemOption Options;
    Options.LoadOptions();
    EXPECT_TRUE(Options.m_bWndTopMost);
    EXPECT_TRUE(Options.m_bHideToTaryIcon);
    EXPECT_FALSE(Options.m_bExpandedList);
    EXPECT_EQ(3, Options.m_nAcountsRule);
    EXPECT_FALSE(Options.m_bLimitDetest);
    EXPECT_TRUE(Options.m_bCheckSameIP);
    EXPECT_FALSE(Options.m_bSaveWisper);
    EXPECT_FALSE(Options.m_bShowInOutMessage);
    EXPECT_TRUE(Options.m_bOnlyFriendMessage);
    EXPECT_FALSE(Options.m_bHideDetestMessage);
    EXPECT_FALSE(Options.m_bAutoSit);
    EXPECT_EQ(3, Options.m_nInviteMode);
    EXPECT_EQ(0, Options.m_wEnterGameKind);  // never read back
    EXPECT_EQ(4, Options.m_nChatTX);
    EXPECT_EQ(6, Options.m_nMsgNormal);
    EXPECT_EQ(7, Options.m_nServerListTX);
    EXPECT_EQ(RGB(1, 2, 3), Options.m_crServerListBK);
}

TEST_F(SystemOptionTest, KindOptions) {
    {
        CSystemOption Options;
        tagKindOption* pKind = Options.GetKindOption(kKindA, 12, L"红中麻将");
        ASSERT_NE(nullptr, pKind);
        EXPECT_EQ(12, pKind->wKindID);
        EXPECT_EQ(kKindA, pKind->pListKind);
        // A kind without stored values starts with a score range that shuts out next to nothing,
        // and with its three limits switched off.
        EXPECT_EQ(INT_MAX, pKind->lMaxScore);
        EXPECT_EQ(INT_MIN + 2, pKind->lLessScore);
        EXPECT_EQ(5000, pKind->wFleeRate);
        EXPECT_EQ(0, pKind->wWinRate);
        EXPECT_FALSE(pKind->bLimitScore || pKind->bLimitFlee || pKind->bLimitWin);
        pKind->lMaxScore = 100000;
        pKind->lLessScore = -500;
        pKind->bLimitScore = true;
        pKind->wFleeRate = 1250;
        pKind->bLimitFlee = true;
        pKind->wWinRate = 4000;
        pKind->bLimitWin = true;
        // The registry takes the backslash as a separator, so this kind's values land in a key
        // below another key.
        tagKindOption* pNested = Options.GetKindOption(kKindB, 13, L"牛牛\\百人");
        ASSERT_NE(nullptr, pNested);
        pNested->wWinRate = 77;
        Options.SaveOptions();
    }
    EXPECT_EQ(1250u, ReadProfileDword(L"红中麻将", L"FleeRate"));
    EXPECT_EQ(77u, ReadProfileDword(L"牛牛\\百人", L"WinRate"));  // a nested key

    CSystemOption Options;
    // LoadOptions is not called here: the first request for a kind reads its values from the
    // profile by itself.
    tagKindOption* pKind = Options.GetKindOption(kKindA, 12, L"红中麻将");
    ASSERT_NE(nullptr, pKind);
    EXPECT_EQ(100000, pKind->lMaxScore);
    EXPECT_EQ(-500, pKind->lLessScore);
    EXPECT_TRUE(pKind->bLimitScore);
    EXPECT_EQ(1250, pKind->wFleeRate);
    EXPECT_TRUE(pKind->bLimitFlee);
    EXPECT_EQ(4000, pKind->wWinRate);
    EXPECT_TRUE(pKind->bLimitWin);
    // A second request returns the same record and reads nothing.
    m_pApp->WriteProfileInt(L"红中麻将", L"FleeRate", 9);
    // Now 5 exists only in memory and 9 only in the registry. Finding 5 and 1250 afterwards shows
    // that the record was neither rebuilt nor read again.
    pKind->lMaxScore = 5;
    EXPECT_EQ(pKind, Options.GetKindOption(kKindA, 12, L"红中麻将"));
    EXPECT_EQ(5, pKind->lMaxScore);
    EXPECT_EQ(1250, pKind->wFleeRate);
    EXPECT_EQ(1, Options.m_KindOptionArray.GetCount());
}

TEST_F(SystemOptionTest, ServerOptionsLiveOnlyWhileTheLobbyRuns) {
    {
        CSystemOption Options;
        tagServerOption* pServer = Options.GetServerOption(kServerA, 200);
        ASSERT_NE(nullptr, pServer);
        EXPECT_FALSE(pServer->bPassword);
        EXPECT_STREQ(L"", pServer->szPassword);
        pServer->bPassword = true;
        wcscpy(pServer->szPassword, L"secret");
        // Same server id of another kind: the same record.
        EXPECT_EQ(pServer, Options.GetServerOption(kServerB, 200));
        // A new id makes a new record, so three requests with ids 200, 200 and 201 leave two
        // records.
        EXPECT_NE(pServer, Options.GetServerOption(kServerB, 201));
        EXPECT_EQ(2, Options.m_ServerOptionArray.GetCount());
        Options.SaveOptions();
    }
    CSystemOption Options;
    Options.LoadOptions();
    // A new options object asked for the same id gets an empty record, although the password was
    // set before SaveOptions.
    tagServerOption* pServer = Options.GetServerOption(kServerA, 200);
    ASSERT_NE(nullptr, pServer);
    EXPECT_FALSE(pServer->bPassword);
    EXPECT_STREQ(L"", pServer->szPassword);
}

// By server-list item: the kind's id and name come from its record, the
// server's id from its record. A kind record outlives the list it was asked
// from (a new logon rebuilds the list) and is still saved under its name.
TEST_F(SystemOptionTest, OptionsOfServerListItems) {
    CSystemOption Options;
    tagKindOption* pKind = nullptr;
    {
        CListKind Kind(nullptr);
        Kind.m_GameKind.wKindID = 12;
        wcscpy(Kind.m_GameKind.szKindName, L"红中麻将");
        // Must be stored before the first request, the only one that reads it. Getting 1250 and
        // not the default 5000 shows that the name was taken from the item.
        m_pApp->WriteProfileInt(L"红中麻将", L"FleeRate", 1250);
        pKind = Options.GetKindOption(&Kind);
        ASSERT_NE(nullptr, pKind);
        EXPECT_EQ(12, pKind->wKindID);
        EXPECT_EQ(&Kind, pKind->pListKind);
        EXPECT_EQ(1250, pKind->wFleeRate);
        pKind->wWinRate = 4000;
    }
    {
        // The list of the next logon: the same record, now with its new item.
        CListKind Kind(nullptr);
        Kind.m_GameKind.wKindID = 12;
        wcscpy(Kind.m_GameKind.szKindName, L"红中麻将");
        // The first item is destroyed by now, so the record's pListKind is stale until this
        // request replaces it.
        EXPECT_EQ(pKind, Options.GetKindOption(&Kind));
        EXPECT_EQ(&Kind, pKind->pListKind);

        CListServer First(&Kind), Second(&Kind);
        First.m_GameServer.wServerID = 200;
        Second.m_GameServer.wServerID = 201;
        tagServerOption* pServer = Options.GetServerOption(&First);
        ASSERT_NE(nullptr, pServer);
        EXPECT_EQ(200, pServer->wServerID);
        EXPECT_EQ(&First, pServer->pListServer);
        EXPECT_NE(pServer, Options.GetServerOption(&Second));
        // The record keeps its address after another one was added, so a caller may hold on to the
        // pointer.
        EXPECT_EQ(pServer, Options.GetServerOption(&First));
    }
    // A null item gives null and adds no record; the counts below stay at 1 and 2.
    EXPECT_EQ(nullptr, Options.GetKindOption(nullptr));
    EXPECT_EQ(nullptr, Options.GetServerOption(nullptr));
    // Both kind items are gone, so saving cannot follow pListKind and has to use the name kept in
    // the record.
    Options.SaveOptions();
    EXPECT_EQ(4000u, ReadProfileDword(L"红中麻将", L"WinRate"));
    EXPECT_EQ(1, Options.m_KindOptionArray.GetCount());
    EXPECT_EQ(2, Options.m_ServerOptionArray.GetCount());
}

TEST_F(SystemOptionTest, StartWithWindowsWrittenAndRemoved) {
    CSystemOption Options;
    Options.m_bAutoRun = true;
    Options.SaveOptions();
    std::wstring Value;
    ASSERT_TRUE(ReadRunValue(&Value));
    wchar_t szProgram[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, szProgram, MAX_PATH);
    // The path is stored in quotes, so a space in it does not split the command.
    EXPECT_EQ(L"\"" + std::wstring(szProgram) + L"\"", Value);
    EXPECT_EQ(1u, ReadProfileDword(L"GlobalOption", L"AutoRun"));

    CSystemOption Loaded;
    Loaded.LoadOptions();
    EXPECT_TRUE(Loaded.m_bAutoRun);
    Loaded.m_bAutoRun = false;
    Loaded.SaveOptions();
    // An empty value would still read as true, so false means that the value itself was deleted.
    EXPECT_FALSE(ReadRunValue(nullptr));
}

}  // namespace
