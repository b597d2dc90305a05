// The room-to-game link: the share name, the game's command line and the
// shared record, each written by the room's function and read back by the
// game's.
#include "GameLink.h"
#include <gtest/gtest.h>

namespace {

TEST(GameLink, ShareNames) {
    struct Case {
        const wchar_t* pszAddress;
        bool bOk;
        const wchar_t* pszName;
    } Cases[] = {
        {L"127.0.0.1", true, L"0x8127.0.0.16000170000000042"},
        {L"Game.Example.NET", true, L"0x8game.example.net6000170000000042"},
        {L"", false, L""},
        {L"host name", false, L""},
        {L"host\tname", false, L""},
        // cut at 64 characters, still a terminated name
        {L"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij", true,
         L"0x8abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij6"},
    };
    for (const Case& c : Cases) {
        // Left uninitialised, so the comparison below also proves that a refused address writes an
        // empty, terminated string.
        wchar_t szName[PROCESS_LINK_NAME_MAX + 1];
        EXPECT_EQ(c.bOk, BuildShareName(c.pszAddress, 6000, 1700000000, 42, szName)) << c.pszAddress;
        EXPECT_STREQ(c.pszName, szName) << c.pszAddress;
    }
}

// The program must be a bare file name ending in .exe, in either case. Paths, blanks, quotes,
// other endings and a name of nothing but ".exe" are refused. Folder and program stand in quotes
// together, since the folder may contain blanks.
TEST(GameLink, CommandLines) {
    struct Case {
        const wchar_t* pszFolder;
        const wchar_t* pszProgram;
        const wchar_t* pszLine;  // null: refused
    } Cases[] = {
        {L"C:\\Games\\", L"TileClient.exe",
         L"\"C:\\Games\\TileClient.exe\" /RoomToken:0x8host600012 /ServerType:4 /VideoGame:1 /MatchType:2 /KindID:7 /ServerID:9"},
        {L"C:\\Program Files\\Hall\\", L"bull.EXE",
         L"\"C:\\Program Files\\Hall\\bull.EXE\" /RoomToken:0x8host600012 /ServerType:4 /VideoGame:1 /MatchType:2 /KindID:7 /ServerID:9"},
        {L"C:\\Games\\", L"..\\evil.exe", nullptr},
        {L"C:\\Games\\", L"C:\\evil.exe", nullptr},
        {L"C:\\Games\\", L"TileClient.exe /x", nullptr},
        {L"C:\\Games\\", L"Tile\"Client.exe", nullptr},
        {L"C:\\Games\\", L"TileClient.bat", nullptr},
        {L"C:\\Games\\", L".exe", nullptr},
        {L"C:\\Games\\", L"http://host/game.exe", nullptr},
    };
    for (const Case& c : Cases) {
        // Filled by position: 4, true, 2, 7 and 9 come out as /ServerType:4, /VideoGame:1,
        // /MatchType:2, /KindID:7 and /ServerID:9.
        tagGameLaunch Launch = {c.pszFolder, c.pszProgram, L"0x8host600012", 4, true, 2, 7, 9};
        wchar_t szLine[512];
        EXPECT_EQ(c.pszLine != nullptr, BuildGameCommandLine(Launch, szLine, 512)) << c.pszProgram;
        EXPECT_STREQ(c.pszLine != nullptr ? c.pszLine : L"", szLine) << c.pszProgram;
    }
    // A share name with a blank is refused, because ReadRoomToken splits the line at blanks and
    // would get only a part of it.
    tagGameLaunch Launch = {L"C:\\Games\\", L"TileClient.exe", L"0x8host 1", 4, false, 0, 1, 1};
    wchar_t szLine[512];
    EXPECT_FALSE(BuildGameCommandLine(Launch, szLine, 512));
    Launch.pszShareName = L"0x8host1";
    // The name is valid by now, so only the buffer can be the reason: the quoted path takes 25
    // characters and " /RoomToken:0x8host1" another 20, which is more than 40.
    EXPECT_FALSE(BuildGameCommandLine(Launch, szLine, 40));
    EXPECT_STREQ(L"", szLine);
}

// A host with capitals: the name the room makes, put on the command line the
// room builds, is the one the game reads, and opens the room's record.
TEST(GameLink, RoomRecordOpensFromTheGamesCommandLine) {
    wchar_t szName[PROCESS_LINK_NAME_MAX + 1];
    // The tick count makes the name differ between runs, as creating a record under a name in use
    // fails.
    ASSERT_TRUE(BuildShareName(L"Hall.Example.COM", 6100, (long)GetTickCount(), 7, szName));
    tagGameLaunch Launch = {L"C:\\Program Files\\Hall\\", L"TileClient.exe", szName, 0, false, 0, 3, 5};
    wchar_t szLine[512];
    ASSERT_TRUE(BuildGameCommandLine(Launch, szLine, 512));

    HANDLE hRoomMapping = nullptr;
    // The window handles are mere numbers to compare later. The lobby's comes first and the room's
    // second, which the checks on pGame below confirm.
    tagProcessLink* pRoom = CreateProcessLink(szName, (HWND)0x1234, (HWND)0x5678, &hRoomMapping);
    ASSERT_NE(nullptr, pRoom);
    EXPECT_EQ(16, pRoom->wRecordSize);
    HANDLE hSecond = nullptr;
    EXPECT_EQ(nullptr, CreateProcessLink(szName, nullptr, nullptr, &hSecond)) << "a name in use fails";
    EXPECT_EQ(nullptr, hSecond);

    wchar_t szRead[PROCESS_LINK_NAME_MAX + 1];
    ASSERT_TRUE(ReadRoomToken(szLine, szRead));
    EXPECT_STREQ(szName, szRead);
    HANDLE hGameMapping = nullptr;
    // Opening also writes: the game's window goes into the shared record, and the room sees it
    // through its own view in pRoom.
    tagProcessLink* pGame = OpenProcessLink(szRead, (HWND)0x9abc, &hGameMapping);
    ASSERT_NE(nullptr, pGame);
    EXPECT_EQ((HWND)0x5678, pGame->hRoomWindow);
    EXPECT_EQ((HWND)0x1234, pGame->hLobbyMain);
    EXPECT_EQ((HWND)0x9abc, pRoom->hGameFrame);

    // a record whose size field is below 16 is refused
    pRoom->wRecordSize = 8;
    // The size was changed through the room's view, and it is checked on opening. The out handle
    // stays null on refusal, so there is nothing to close.
    HANDLE hRefused = nullptr;
    EXPECT_EQ(nullptr, OpenProcessLink(szRead, nullptr, &hRefused));
    EXPECT_EQ(nullptr, hRefused);
    CloseProcessLink(pGame, hGameMapping);
    CloseProcessLink(pRoom, hRoomMapping);
}

// The switch matches in any case but must begin a word, the value is lower-cased and the first
// token wins. A value of 65 characters, as in the last row, is refused rather than cut, since a
// cut name would open nothing or another record.
TEST(GameLink, RoomTokens) {
    struct Case {
        const wchar_t* pszLine;
        const wchar_t* pszName;  // null: no token
    } Cases[] = {
        {L"game.exe /RoomToken:0x8ABC1 /ServerType:4", L"0x8abc1"},
        {L"game.exe /roomtoken:0x8a /roomtoken:0x8b", L"0x8a"},
        {L"/ROOMTOKEN:x", L"x"},
        {L"game.exe  /RoomToken:0x8a", L"0x8a"},  // blanks split one at a time
        {L"game.exe /RoomToken:", nullptr},
        {L"game.exe /ServerType:4", nullptr},
        {L"game.exe x/RoomToken:0x8a", nullptr},
        {L"", nullptr},
        {L"/RoomToken:0x8abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij67", nullptr},
    };
    for (const Case& c : Cases) {
        wchar_t szName[PROCESS_LINK_NAME_MAX + 1];
        EXPECT_EQ(c.pszName != nullptr, ReadRoomToken(c.pszLine, szName)) << c.pszLine;
        EXPECT_STREQ(c.pszName != nullptr ? c.pszName : L"", szName) << c.pszLine;
    }
}

}  // namespace
