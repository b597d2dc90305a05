// The server list: the list messages with their size rules, duplicates and
// orphans, installed kinds, the caption with the online total, lookups on
// an empty list, and the fields of a peer's records made safe on insert.
#include "hall/plaza/ServerItemView.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Holds the names handed to ProbeInstalled in call order. SetUp empties it, so a fixture test sees
// its own probes alone.
std::vector<std::wstring> g_Probed;

// Lines of the assertion log in the current folder.
size_t ErrorLogLines() {
    // The relative name makes the count depend on the current folder at the time of the call.
    // Sharing for writing lets the open succeed while another handle still has the log open.
    HANDLE h = CreateFileW(L"ErrorLog.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // A log that does not exist yet counts as zero lines, so a baseline can be taken before the
    // first assertion is written.
    if (h == INVALID_HANDLE_VALUE) return 0;
    size_t nLines = 0;
    char cb[4096];
    DWORD dwRead = 0;
    // A successful read of zero bytes marks the end of the file. Newline bytes are counted one by
    // one, so a line split between two 4096-byte blocks still counts once.
    while (ReadFile(h, cb, sizeof(cb), &dwRead, nullptr) && dwRead > 0)
        for (DWORD i = 0; i < dwRead; i++) nLines += cb[i] == '\n';
    CloseHandle(h);
    return nLines;
}
// Takes the place of the version check: exactly "TileClient.exe", compared with case, is reported
// as installed, and every asked name is recorded.
bool ProbeInstalled(const wchar_t* pszFile) {
    g_Probed.push_back(pszFile);
    return wcscmp(pszFile, L"TileClient.exe") == 0;
}

// The zeroed record leaves every other field as zero or empty text, so tests differ in the ids
// they give and nothing else.
tagGameTypeInfo Type(WORD wTypeID) {
    tagGameTypeInfo t = {};
    t.wTypeID = wTypeID;
    return t;
}
// wcsncpy pads a short name with zeros up to 32 characters. A name of 32 or more would end up
// without a terminator, so callers pass shorter ones.
tagGameKindInfo Kind(WORD wTypeID, WORD wKindID, const wchar_t* pszProcess, DWORD dwOnline = 0) {
    tagGameKindInfo k = {};
    k.wTypeID = wTypeID;
    k.wKindID = wKindID;
    k.dwOnLineCount = dwOnline;
    wcsncpy(k.szProcessName, pszProcess, 32);
    return k;
}
tagGameServerInfo Server(WORD wKindID, WORD wServerID) {
    tagGameServerInfo s = {};
    s.wKindID = wKindID;
    s.wServerID = wServerID;
    return s;
}

// Sends the records back to back as one message body, as a peer would: three types of 68 bytes
// give a size of 204. An empty vector becomes a null pointer with size 0. The total has to fit a
// WORD.
template <class T>
bool Send(CServerListData& List, WORD wSub, const std::vector<T>& Records) {
    return OnServerListMessage(List, wSub, Records.empty() ? nullptr : Records.data(),
                               (WORD)(Records.size() * sizeof(T)));
}

class ServerListTest : public ::testing::Test {
protected:
    // The begin message with its one-byte body creates the title that types are inserted under;
    // without it the type messages of the tests would have no parent. The probe is set first, so
    // it is in place before a kind arrives.
    void SetUp() override {
        g_Probed.clear();
        List.SetVersionInfoCheck(ProbeInstalled);
        BYTE cbBegin = 0;
        ASSERT_TRUE(OnServerListMessage(List, LIST_SUB_BEGIN, &cbBegin, 1));
    }
    CServerListData List;
};

// The sizes sit around whole multiples of the records: 136 is two types of 68, 288 two kinds of
// 144, 328 two servers of 164, while 67, 145 and 165 miss by one byte. No records at all is
// accepted for kinds. Finish and the number 106 take any size tried here.
TEST_F(ServerListTest, SizeRules) {
    struct SizeCase {
        WORD wSub, wSize;
        bool bAccepted;
    } Cases[] = {
        {LIST_SUB_BEGIN, 2, false}, {LIST_SUB_BEGIN, 0, false}, {LIST_SUB_TYPE, 67, false},
        {LIST_SUB_TYPE, 136, true}, {LIST_SUB_KIND, 145, false}, {LIST_SUB_KIND, 0, true},
        {LIST_SUB_KIND, 288, true}, {LIST_SUB_SERVER, 165, false}, {LIST_SUB_SERVER, 328, true},
        {LIST_SUB_FINISH, 7, true}, {106, 3, true},
    };
    // Larger than the biggest size in the table, 328, and all zero, so the accepted records carry
    // the id 0.
    std::vector<BYTE> Body(400, 0);
    for (const SizeCase& c : Cases)
        EXPECT_EQ(c.bAccepted, OnServerListMessage(List, c.wSub, Body.data(), c.wSize)) << c.wSub << " " << c.wSize;
    // A refused begin leaves the list as it was.
    ASSERT_TRUE(Send(List, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(9)}));
    // Read from the list instead of written as a number, because the accepted 136-byte case above
    // has already inserted a type with id 0.
    int nTypes = List.GetTypeCount();
    EXPECT_FALSE(OnServerListMessage(List, LIST_SUB_BEGIN, Body.data(), 2));
    EXPECT_EQ(nTypes, List.GetTypeCount());
    EXPECT_EQ(1, List.GetTitleCount());
}

TEST_F(ServerListTest, DuplicatesAndOrphans) {
    // The second Type(1) is dropped without failing the message, which leaves the types 1 and 2.
    ASSERT_TRUE(Send(List, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1), Type(2), Type(1)}));
    EXPECT_EQ(2, List.GetTypeCount());
    // The assertion log of a folder of this test's own.
    wchar_t szFolder[MAX_PATH];
    // The log is opened by a relative name, so the folder is switched for the counting and
    // restored before the remaining checks.
    GetCurrentDirectoryW(MAX_PATH, szFolder);
    ASSERT_TRUE(SetCurrentDirectoryW(zqtest::ScratchDir(L"ServerListOrphans").c_str()));
    size_t nLogged = ErrorLogLines();
    // Of five kinds three stay: (1, 10), (2, 10) and (2, 3001). The repeated (1, 10) is a
    // duplicate, and kind 11 names type 3, which was not sent. The message as a whole is still
    // accepted.
    ASSERT_TRUE(Send(List, LIST_SUB_KIND,
                     std::vector<tagGameKindInfo>{Kind(1, 10, L"TileClient.exe"), Kind(1, 10, L"TileClient.exe"),
                                                  Kind(3, 11, L"Orphan.exe"), Kind(2, 10, L"Other.exe"),
                                                  Kind(2, 3001, L"http://127.0.0.1/web")}));
    // The same id under another type is another kind; the first one is found.
    EXPECT_EQ(3, List.GetKindCount());
    EXPECT_EQ(List.GetKindItem(0), List.SearchGameKind(10));
    // Index 3 is one past the last of the three kinds and gives null.
    EXPECT_EQ(nullptr, List.GetKindItem(3));
    EXPECT_EQ(nullptr, List.SearchGameKind(11));
    // The orphan kind is logged, the orphan server is not.
    EXPECT_EQ(nLogged + 1, ErrorLogLines());
    // The repeated (10, 1) and the server of the unknown kind 99 are dropped, so the servers 1 and
    // 2 of kind 10 remain.
    ASSERT_TRUE(Send(List, LIST_SUB_SERVER,
                     std::vector<tagGameServerInfo>{Server(10, 1), Server(10, 1), Server(99, 1), Server(10, 2)}));
    EXPECT_EQ(nLogged + 1, ErrorLogLines());
    SetCurrentDirectoryW(szFolder);
    EXPECT_EQ(2, List.GetServerCount());
    CListServer* p = List.SearchGameServer(10, 2);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(List.GetKindItem(0), p->GetListKind());
    // Servers keep their order of arrival below their kind, so server 2 is the child at index 1.
    EXPECT_EQ(p, List.GetKindItem(0)->GetChildItem(1));
    EXPECT_EQ(nullptr, List.SearchGameServer(99, 1));
    // The title holds the types, the types their kinds.
    EXPECT_EQ(2, List.GetTitleItem(0)->GetChildCount());
    EXPECT_EQ(List.GetTypeItem(1), List.GetTitleItem(0)->SearchChildType(2));
    // The title's own children are types, so a server is found from the title when the last
    // argument asks for the deeper search, and not without it.
    EXPECT_EQ(p, List.GetTitleItem(0)->SearchChildServer(10, 2, true));
    EXPECT_EQ(nullptr, List.GetTitleItem(0)->SearchChildServer(10, 2, false));
}

// Installed state is settled while the kinds are inserted: 10 is known to the probe, 12 is not,
// and 3000 counts as installed although the probe would refuse its name.
TEST_F(ServerListTest, InstalledKinds) {
    Send(List, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1)});
    Send(List, LIST_SUB_KIND,
         std::vector<tagGameKindInfo>{Kind(1, 10, L"TileClient.exe"), Kind(1, 12, L"Missing.exe"),
                                      Kind(1, 3000, L"NoSuchFile.exe")});
    EXPECT_EQ(1, List.SearchGameKind(10)->m_bInstall);
    EXPECT_EQ(0, List.SearchGameKind(12)->m_bInstall);
    EXPECT_EQ(1, List.SearchGameKind(3000)->m_bInstall);
    // Web kinds are not looked for on disk.
    EXPECT_EQ(std::vector<std::wstring>({L"TileClient.exe", L"Missing.exe"}), g_Probed);
}

// The caption is the bare name until the finish message adds the sum of the kinds' counts, 10 + 20
// + 5 = 35. Raising kind 11 from 20 to 100 makes the total 115, which UpdateTitleOnline is then
// given.
TEST_F(ServerListTest, CaptionCarriesTheOnlineTotal) {
    EXPECT_STREQ(L"Korvel", List.GetTitleItem(0)->m_ListTitle.szTitle);
    Send(List, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1)});
    Send(List, LIST_SUB_KIND,
         std::vector<tagGameKindInfo>{Kind(1, 10, L"A.exe", 10), Kind(1, 11, L"B.exe", 20),
                                      Kind(1, 12, L"C.exe", 5)});
    ASSERT_TRUE(OnServerListMessage(List, LIST_SUB_FINISH, nullptr, 0));
    EXPECT_STREQ(L"Korvel [ 35 人]", List.GetTitleItem(0)->m_ListTitle.szTitle);
    EXPECT_TRUE(List.SetKindOnlineCount(11, 100));
    // A count for an unknown kind is refused, so it cannot leak into the total checked below.
    EXPECT_FALSE(List.SetKindOnlineCount(77, 1));
    EXPECT_TRUE(List.UpdateTitleOnline(List.GetKindOnlineTotal()));
    EXPECT_STREQ(L"Korvel [ 115 人]", List.GetTitleItem(0)->m_ListTitle.szTitle);
}

// No begin message is sent here, so there is no title, and each lookup or update has to report
// failure instead of reaching for a first item.
TEST(ServerListEmpty, LookupsFindNothing) {
    CServerListData List;
    EXPECT_EQ(nullptr, List.SearchGameServer(1, 1));
    EXPECT_FALSE(List.SetKindOnlineCount(1, 1));
    EXPECT_FALSE(List.UpdateTitleOnline(5));
    EXPECT_FALSE(List.SetServerOnlineCount(nullptr, 1));
    EXPECT_EQ(nullptr, List.GetKindItem(0));
    // Types need a title.
    tagGameTypeInfo t = Type(1);
    EXPECT_FALSE(List.InsertGameType(&t, 1));
    EXPECT_EQ(0, List.GetTypeCount());
}

TEST_F(ServerListTest, PeerFieldsMadeSafe) {
    Send(List, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1)});
    // Separators, a colon, "..", and an empty name are refused for program kinds, even where the
    // dots stand inside a name as in "a..b.exe". Kind 3001 holds an address, so its slashes and
    // colons are kept.
    struct NameCase {
        WORD wKindID;
        const wchar_t* pszProcess;
        bool bKept;
    } Cases[] = {
        {10, L"TileClient.exe", true},   {11, L"..\\CardHall.exe", false}, {12, L"Games/Bull.exe", false},
        {13, L"C:Bull.exe", false},      {14, L"Bull.exe:stream", false},  {15, L"..", false},
        {16, L"", false},                {17, L"a..b.exe", false},         {18, L"\\\\host\\x.exe", false},
        {3001, L"http://127.0.0.1:80/g/", true},
    };
    std::vector<tagGameKindInfo> Kinds;
    for (const NameCase& c : Cases) Kinds.push_back(Kind(1, c.wKindID, c.pszProcess));
    // A full kind name and program name without terminators.
    tagGameKindInfo Full = Kind(1, 20, L"");
    // Both fields are filled to their last character, so no zero is left to end the text.
    for (int i = 0; i < 32; i++) {
        Full.szKindName[i] = L'k';
        Full.szProcessName[i] = L'p';
    }
    Kinds.push_back(Full);
    // The message is accepted even though most of its records are dropped; refusal works per
    // record here.
    ASSERT_TRUE(Send(List, LIST_SUB_KIND, Kinds));
    for (const NameCase& c : Cases)
        EXPECT_EQ(c.bKept, List.SearchGameKind(c.wKindID) != nullptr) << c.wKindID;
    CListKind* pFull = List.SearchGameKind(20);
    ASSERT_NE(nullptr, pFull);
    // The last of the 32 characters gives way to the terminator, which leaves 31.
    EXPECT_EQ(31u, wcslen(pFull->m_GameKind.szKindName));
    EXPECT_EQ(31u, wcslen(pFull->m_GameKind.szProcessName));

    // The same check for a server: 32 characters become 31, and 16 become 15.
    tagGameServerInfo s = Server(10, 1);
    for (int i = 0; i < 32; i++) s.szServerAddr[i] = L'a';
    for (int i = 0; i < 16; i++) {
        s.szServerName[i] = L'n';
        s.szMatchText[i] = L'm';
    }
    ASSERT_TRUE(Send(List, LIST_SUB_SERVER, std::vector<tagGameServerInfo>{s}));
    const tagGameServerInfo& Kept = List.SearchGameServer(10, 1)->m_GameServer;
    EXPECT_EQ(31u, wcslen(Kept.szServerAddr));
    EXPECT_EQ(15u, wcslen(Kept.szServerName));
    EXPECT_EQ(15u, wcslen(Kept.szMatchText));

    tagListTitleInfo Title;
    for (int i = 0; i < 64; i++) Title.szTitle[i] = L't';
    // The title goes in by a direct call, beside the one SetUp created at index 0, so it is read
    // back at index 1.
    ASSERT_TRUE(List.InsertListTitle(&Title, 1));
    EXPECT_EQ(63u, wcslen(List.GetTitleItem(1)->m_ListTitle.szTitle));
}

// Any body of any list message, of the sizes around the records', is taken
// or refused by the size rules; a refused one leaves the list as it was.
TEST(ServerListFeedEntry, TakesAnyBytes) {
    BYTE cbBuffer[2 + 2046];  // the sub command and the largest body
    // The nonzero filler gives records whose texts have no terminator and whose ids match nothing
    // sent before.
    memset(cbBuffer, 0xA5, sizeof(cbBuffer));
    // One byte cannot hold the two-byte sub command; a null buffer and a length one above the
    // maximum are refused as well.
    EXPECT_FALSE(ServerListFeed(cbBuffer, 1));
    EXPECT_FALSE(ServerListFeed(nullptr, 4));
    EXPECT_FALSE(ServerListFeed(cbBuffer, sizeof(cbBuffer) + 1));
    // The refusals' assertion lines go to a folder of this test's own.
    wchar_t szFolder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, szFolder);
    ASSERT_TRUE(SetCurrentDirectoryW(zqtest::ScratchDir(L"ServerListFeedEntry").c_str()));
    // What a list holds, as text.
    auto Shape = [](CServerListData& List) {
        std::wstring s = std::to_wstring(List.GetTypeCount()) + L"/" + std::to_wstring(List.GetKindCount()) + L"/" +
                         std::to_wstring(List.GetServerCount()) + L"/" + std::to_wstring(List.GetTitleCount());
        for (int i = 0; i < List.GetTitleCount(); i++) s += L"|" + std::wstring(List.GetTitleItem(i)->m_ListTitle.szTitle);
        return s;
    };
    for (WORD wSub = 100; wSub < 107; wSub++) {
        memcpy(cbBuffer, &wSub, 2);
        // 0 fits every record size, 136 is two types, and 2046 is a multiple of none of 68, 144
        // and 164.
        for (WORD wBody : {0, 1, 68, 144, 164, 136, 2046}) {
            SCOPED_TRACE(testing::Message() << "sub " << wSub << ", " << wBody << " bytes");
            WORD wRecord = wSub == LIST_SUB_TYPE ? 68 : wSub == LIST_SUB_KIND ? 144 : wSub == LIST_SUB_SERVER ? 164 : 0;
            // Begin needs exactly one byte. A sub command without records takes any size, and the
            // others need whole records.
            bool bExpected = wSub == LIST_SUB_BEGIN ? wBody == 1 : wRecord == 0 || wBody % wRecord == 0;
            EXPECT_EQ(bExpected, ServerListFeed(cbBuffer, 2u + wBody));

            // Each combination gets a new list with one type, kind and server, so what an accepted
            // message did to the previous list cannot affect this one.
            CServerListData List;
            List.SetVersionInfoCheck(ProbeInstalled);
            BYTE cbBegin = 0;
            ASSERT_TRUE(OnServerListMessage(List, LIST_SUB_BEGIN, &cbBegin, 1));
            ASSERT_TRUE(Send(List, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1)}));
            ASSERT_TRUE(Send(List, LIST_SUB_KIND, std::vector<tagGameKindInfo>{Kind(1, 10, L"TileClient.exe", 7)}));
            ASSERT_TRUE(Send(List, LIST_SUB_SERVER, std::vector<tagGameServerInfo>{Server(10, 1)}));
            const std::wstring Before = Shape(List);
            // An empty body is passed as a null pointer, the form Send uses too.
            bool bAccepted = OnServerListMessage(List, wSub, wBody > 0 ? cbBuffer + 2 : nullptr, wBody);
            EXPECT_EQ(bExpected, bAccepted);
            if (!bAccepted) {
                EXPECT_EQ(Before, Shape(List));
                EXPECT_NE(nullptr, List.SearchGameServer(10, 1));
            }
        }
    }
    SetCurrentDirectoryW(szFolder);
}

}  // namespace
