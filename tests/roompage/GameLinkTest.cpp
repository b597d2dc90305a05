// The room's side of its game program against a probe game (LinkProbe.exe):
// the start with its command line, the set-up in order and byte for byte as
// the game receives it, the relay both ways, the refusals of foreign
// windows and of a second open, the stop of a game that quits and of one
// that hangs, the guard that restarts only a game that is gone, and the
// channel's close. The records' layouts are checked field by field without a
// process.
#include <gtest/gtest.h>
#include <stdio.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RoomTestDoubles.h"
#include "hall/room/RoomGameLink.h"
#include "support/AssertLines.h"

namespace {

using roomtest::Bytes;
using roomtest::kMyUserID;
using roomtest::Lines;
using roomtest::RoomFixture;
using zqtest::Record;
using zqtest::TakeLog;

// The link with a clock the test moves; the processes it makes are noted.
class CTestLink : public CRoomGameLink {
public:
    using CRoomGameLink::CRoomGameLink;
    // Returned by GetClockTicks, so a test can step over the guard's grace period without waiting
    // for it.
    DWORD dwNow = 50000;
    int nCreated = 0;
    std::wstring LastCommandLine;
    HANDLE hLastProcess = nullptr;  // a copy of the last process's handle
    ~CTestLink() override {
        if (hLastProcess != nullptr) CloseHandle(hLastProcess);
    }

protected:
    DWORD GetClockTicks() override { return dwNow; }
    bool CreateGameProcess(LPWSTR pszCommandLine, PROCESS_INFORMATION& Info) override {
        // Noted before the call, because CreateProcessW may write into the buffer it is given; a
        // start that fails is noted as well.
        LastCommandLine = pszCommandLine;
        // A failed start leaves before the count, so nCreated holds the processes that really came
        // up; StartFailures relies on it staying 0.
        if (!CRoomGameLink::CreateGameProcess(pszCommandLine, Info)) return false;
        nCreated++;
        if (hLastProcess != nullptr) CloseHandle(hLastProcess);
        // The link gives up its own handle when it stops a game, so a test can wait for the end of
        // the process only through this copy. The copy of the process before it is closed first,
        // which means that only the latest one can be waited for.
        DuplicateHandle(GetCurrentProcess(), Info.hProcess, GetCurrentProcess(), &hLastProcess, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        return true;
    }
};

// The page: records as the doubles do and delivers to the link.
class CDeliveringHost : public roomtest::CRecordingHost {
public:
    // Set in SetUp before the first send; SendToGame uses it without a null check.
    CRoomGameLink* pLink = nullptr;
    bool SendToGame(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        // Recorded before the link is asked, so a message stands in GameMessages even when no game
        // is bound and the link returns false. The tests that check records without a process
        // depend on this.
        CRecordingHost::SendToGame(wMain, wSub, pData, wSize);
        return pLink->SendToGame(wMain, wSub, pData, wSize);
    }
    void StopGuardTimer() override { Record(L"StopGuardTimer"); }
};

// A shop whose property and present records are at some indexes only.
class CRecordShop : public IShopManager {
public:
    // The indexes at which the shop has a record; at others the getters return null. Both lists
    // start empty, which makes a shop without records.
    std::vector<int> PropertyAt, PresentAt;
    BYTE cbProperty[SHOP_PROPERTY_COUNT][SHOP_PROPERTY_RECORD_SIZE];
    BYTE cbPresent[SHOP_PRESENT_COUNT][SHOP_PRESENT_RECORD_SIZE];
    CRecordShop() {
        // Each record is filled with a byte of its own, for example 0x43 throughout property
        // record 3, so a record sent from the wrong index fails the comparison.
        for (int i = 0; i < SHOP_PROPERTY_COUNT; i++) memset(cbProperty[i], 0x40 + i, SHOP_PROPERTY_RECORD_SIZE);
        for (int i = 0; i < SHOP_PRESENT_COUNT; i++) memset(cbPresent[i], 0x60 + i, SHOP_PRESENT_RECORD_SIZE);
    }
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    int GetShopHeight() override { return 0; }
    const void* GetPropertyRecord(WORD w) override {
        // The array is read only for an index in the list, so the lists must hold indexes inside
        // the array.
        return std::count(PropertyAt.begin(), PropertyAt.end(), w) ? cbProperty[w] : nullptr;
    }
    const void* GetPresentRecord(WORD w) override {
        return std::count(PresentAt.begin(), PresentAt.end(), w) ? cbPresent[w] : nullptr;
    }
    bool SetShopInteraction(IZQUnknown*) override { return true; }
    bool SetMessageProxy(IZQUnknown*) override { return true; }
    void SetClientKind(BYTE) override {}
    void SetHostWindow(CWnd*) override {}
    void MoveShopWindow(int, int, int, int) override {}
    void ShowBugle() override {}
    void Reserved() override {}
    void SetPresentTarget(tagUserData*) override {}
    bool OpenPresentMenu(DWORD, CVideoServiceControl*) override { return false; }
};

// A window of this process: the room's (its WM_COPYDATA goes to the link),
// or a stranger's.
LRESULT CALLBACK RoomWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_COPYDATA) {
        // Null for the stranger's window, and for the room's until MakeWindow has stored the
        // receiver; WM_COPYDATA is then answered with FALSE. For this message wParam is the window
        // the sender names as its own, which the link gets as the origin of the data.
        auto* pRecv = reinterpret_cast<CIPCRecvCopyData*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (pRecv != nullptr) return pRecv->OnCopyData((HWND)wParam, (COPYDATASTRUCT*)lParam) ? TRUE : FALSE;
        return FALSE;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

HWND MakeWindow(CIPCRecvCopyData* pRecv) {
    // A window class can be registered once per process under its name, while each test makes two
    // windows; the flag keeps later calls from registering it again.
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
        WNDCLASSW Class = {};
        Class.lpfnWndProc = RoomWindowProc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"GameLinkTestRoom";
        RegisterClassW(&Class);
        s_bRegistered = true;
    }
    HWND hWnd = CreateWindowExW(0, L"GameLinkTestRoom", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The window keeps a bare pointer, so the receiver must outlive it. TearDown destroys the
    // windows while the fixture's Recv still exists.
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, (LONG_PTR)pRecv);
    return hWnd;
}

// Two lower-case digits per byte without separators, the form in which the probe logs data: 0x64
// 0x00 becomes "6400".
std::string Hex(const std::vector<BYTE>& v) {
    std::string s;
    char sz[3];
    for (BYTE b : v) {
        sprintf(sz, "%02x", b);
        s += sz;
    }
    return s;
}

// UTF-8, to compare with the probe's log and to print wide names in failure messages. The text
// with its terminator has to fit 2048 bytes.
std::string Narrow(const std::wstring& s) {
    char sz[2048] = "";
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, sz, sizeof(sz), nullptr, nullptr);
    return sz;
}

// Joins room and probe in both directions. What the room sends goes through Host, which notes it
// and passes it to Link; what the probe sends arrives as WM_COPYDATA at hRoom and goes through
// Recv to Link. The probe's log file shows what reached the other process.
class GameLink : public ::testing::Test {
protected:
    RoomFixture f;
    CDeliveringHost Host;
    // Built from f.Room, so f has to be declared before it.
    CTestLink Link{f.Room};
    CIPCRecvCopyData Recv;
    CRecordShop Shop;
    HWND hRoom = nullptr;
    HWND hStranger = nullptr;
    HANDLE hMapping = nullptr;
    tagProcessLink* pRecord = nullptr;
    std::wstring LogPath;
    WCHAR szShareName[PROCESS_LINK_NAME_MAX + 1] = L"";

    void SetUp() override {
        zqtest::ScratchLogFolder(L"GameLinkAsserts");
        f.Room.InitRoomProtocol(f.pServer, &f.ServerList, &f.LogonUser, &Host);
        // From here on whatever the room sends to its game goes through Link.
        Host.pLink = &Link;
        Recv.SetChannelMessageSink(static_cast<IChannelMessageSink*>(&Link));
        hRoom = MakeWindow(&Recv);
        hStranger = MakeWindow(nullptr);
        // Goes into the share name beside process and tick count, so two fixtures set up within
        // the same tick still get different names. The remainder keeps it between 0 and 99.
        static long s_nRoom = 0;
        ASSERT_TRUE(BuildShareName(L"Probe.Host.NET", GetCurrentProcessId(), (long)GetTickCount(), ++s_nRoom % 100,
                                   szShareName));
        // The record has to exist before it is attached to the link, and it carries hRoom as the
        // room's window. The mapping belongs to the fixture and is closed in TearDown.
        pRecord = CreateProcessLink(szShareName, nullptr, hRoom, &hMapping);
        ASSERT_NE(nullptr, pRecord);
        Link.AttachProcessLink(pRecord, szShareName, hRoom, zqtest::TestDir().c_str());
        // The link puts this name behind the folder given to AttachProcessLink; StartFailures
        // replaces it with names that must not start.
        wcscpy(f.pServer->m_pListKind->m_GameKind.szProcessName, L"LinkProbe.exe");
        LogPath = zqtest::ScratchDir(L"GameLinkProbe") + L"probe.txt";
        // A process gets its environment when it is created, so the log path has to be set before
        // a test starts the game.
        SetEnvironmentVariableW(L"LINKPROBE_LOG", LogPath.c_str());
        SetEnvironmentVariableW(L"LINKPROBE_MODE", L"");
        // The guard restarts games only while the room is in service; in another state it just
        // stops its timer.
        f.Room.SetRoomStatus(RS_SERVICE);
    }
    // Stops the game while the window and the record it works with still exist, then gives the
    // process up to five seconds to end before they are taken away.
    void TearDown() override {
        Link.StopGameClient();
        if (Link.hLastProcess != nullptr) WaitForSingleObject(Link.hLastProcess, 5000);
        DestroyWindow(hRoom);
        DestroyWindow(hStranger);
        CloseProcessLink(pRecord, hMapping);
        // A null value removes the variable, so the mode does not reach processes started after
        // this test.
        SetEnvironmentVariableW(L"LINKPROBE_MODE", nullptr);
    }

    // Me at table 3 chair 1 with two players and a looker-on; one user
    // elsewhere.
    void SeatUsers(BYTE cbMyStatus = USER_SEATED) {
        // The looker-on 2002 comes before the player 2003, so the expected order, players first
        // and lookers-on after them, cannot come from the order of arrival. The last numbers are
        // the scores that the expected records carry, such as 500 for me and 300 for 2004.
        ASSERT_TRUE(f.Come(kMyUserID, L"我自己", 3, 1, cbMyStatus, 500));
        ASSERT_TRUE(f.Come(2001, L"甲", 3, 0, USER_SEATED, 900));
        ASSERT_TRUE(f.Come(2002, L"旁观者", 3, 0, USER_LOOKON, 100));
        ASSERT_TRUE(f.Come(2004, L"别桌", 5, 0, USER_SEATED, 300));
        ASSERT_TRUE(f.Come(2003, L"乙", 3, 2, USER_READY, 700));
    }
    // Works for processes started after the call; a probe that already runs keeps the mode it was
    // started with.
    void Mode(const wchar_t* pszMode) { SetEnvironmentVariableW(L"LINKPROBE_MODE", pszMode); }

    // Reads the whole log anew on each call. A file that is not there yet gives an empty list, and
    // a line caught half written is simply read again at the next poll.
    std::vector<std::string> ProbeLines() {
        std::vector<std::string> v;
        FILE* pFile = _wfopen(LogPath.c_str(), L"rb");
        if (pFile == nullptr) return v;
        // Two digits for each byte of the largest packet and 16 characters for the words in front
        // of them. A longer line would be split by fgets and match nothing.
        static char sz[16 + 2 * IPC_PACKET_MAX];
        while (fgets(sz, sizeof(sz), pFile)) {
            // Line end and trailing spaces are cut, so a message without data compares equal to a
            // plain "recv 4 1 0".
            std::string s = sz;
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
            v.push_back(s);
        }
        fclose(pFile);
        return v;
    }
    // The probe's lines of what it received.
    std::vector<std::string> Received() {
        std::vector<std::string> v;
        for (const std::string& s : ProbeLines())
            if (s.compare(0, 5, "recv ") == 0) v.push_back(s);
        return v;
    }
    // Looks for the whole line, not a part of it. It waits with PumpUntil instead of sleeping,
    // because the game's WM_COPYDATA reaches hRoom only while this thread handles messages.
    bool WaitForLine(const std::string& Line, DWORD ms = 15000) {
        return zqtest::PumpUntil(
            [&] {
                std::vector<std::string> v = ProbeLines();
                return std::find(v.begin(), v.end(), Line) != v.end();
            },
            ms);
    }
    // Two conditions: the link has bound the game's window, and the game has logged 4/1, the end
    // of the set-up. The log may hold that line from an earlier start, so tests that start several
    // games in a loop delete the file first.
    bool Linked() {
        return zqtest::PumpUntil([&] { return Link.GetGameWindow() != nullptr; }, 15000) &&
               WaitForLine("recv 4 1 0");
    }
    // Waits on the double's copy of the handle, as the link may have closed its own. False when no
    // process was made or it still runs after the time given.
    bool ProcessEnded(DWORD ms = 10000) {
        return Link.hLastProcess != nullptr && WaitForSingleObject(Link.hLastProcess, ms) == WAIT_OBJECT_0;
    }
    // What the room sent, each as the probe would log it.
    std::vector<std::string> SentAsReceived(size_t nFirst = 0) {
        std::vector<std::string> v;
        for (size_t i = nFirst; i < Host.GameMessages.size(); i++) {
            const auto& m = Host.GameMessages[i];
            std::string s = "recv " + std::to_string(m.wMain) + " " + std::to_string(m.wSub) + " " +
                            std::to_string(m.Data.size());
            // No space behind the size when there is no data, as ProbeLines strips it on the other
            // side.
            v.push_back(m.Data.empty() ? s : s + " " + Hex(m.Data));
        }
        return v;
    }
    // A short form of what the room sent, from message nFirst on: main/sub and size, the user of
    // an enter record, and main and sub of a relayed message in braces. My property block, for
    // example, reads "1/2 84 {103,102}": 4 bytes of relay head and 80 of data.
    std::vector<std::string> Heads(size_t nFirst = 0) {
        std::vector<std::string> v;
        for (size_t i = nFirst; i < Host.GameMessages.size(); i++) {
            const auto& m = Host.GameMessages[i];
            std::string s = std::to_string(m.wMain) + "/" + std::to_string(m.wSub) + " " + std::to_string(m.Data.size());
            if (m.wMain == IPC_MAIN_PLAYER && m.wSub == IPC_SUB_PLAYER_ENTER && m.Data.size() >= 8) {
                DWORD dwUserID;
                // The user ID lies at offset 4, so the size check asks for at least 8 bytes.
                memcpy(&dwUserID, &m.Data[4], 4);
                s += " user " + std::to_string(dwUserID);
            }
            if (m.wMain == IPC_MAIN_RELAY && m.Data.size() >= 4) {
                WORD w[2];
                memcpy(w, m.Data.data(), 4);
                s += " {" + std::to_string(w[0]) + "," + std::to_string(w[1]) + "}";
            }
            v.push_back(s);
        }
        return v;
    }
    // What went to the server from packet nFirst on, as main/sub with the data in hex behind it. A
    // packet without data has nothing behind the numbers, so "100/7" also states that the body is
    // empty.
    std::vector<std::string> SocketSends(size_t nFirst = 0) {
        std::vector<std::string> v;
        for (size_t i = nFirst; i < f.Socket.SentPackets.size(); i++) {
            const auto& p = f.Socket.SentPackets[i];
            std::string s = std::to_string(p.wMain) + "/" + std::to_string(p.wSub);
            v.push_back(p.Data.empty() ? s : s + " " + Hex(p.Data));
        }
        return v;
    }
    // One channel message as a window of this process sends it.
    bool SendFrom(HWND hFrom, WORD wMain, WORD wSub, const void* pData = nullptr, WORD wSize = 0) {
        // Handed straight to the link instead of through WM_COPYDATA, so a test can name whichever
        // window it likes as the sender. The result is the link's own answer.
        IPC_Head Head = {IPC_VER, wSize, wMain, wSub};
        return Link.OnChannelMessage(&Head, pData, wSize, hFrom);
    }
    // A relay to the game of main 100 that steers the probe.
    void Steer(WORD wSub, const void* pBody = nullptr, WORD wSize = 0) {
        tagRelayPacket Packet = {};
        // The subs the tests use: 200 closes the channel, 201 asks for a seat, 202 opens a second
        // time, 203 sends the body back for the server, 207 ends the process.
        Packet.CommandInfo = {100, wSub};
        // The body has to fit cbBuffer; it is copied without a check.
        if (wSize > 0) memcpy(Packet.cbBuffer, pBody, wSize);
        // Goes through Host like the room's own messages and therefore counts in GameMessages. The
        // size is the 4-byte head plus the body, so an echo of 4 bytes travels as 8.
        Host.SendToGame(IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, &Packet, (WORD)(4 + wSize));
    }
};

// The expected enter record of a user of the fixture: head fields and the
// two describe items.
Bytes EnterRecord(DWORD dwUserID, const wchar_t* pszName, WORD wTable, WORD wChair, BYTE cbStatus, INT64 lScore,
                  BYTE cbOwnTable, WORD wUserCount, WORD wOrder, DWORD dwMedal) {
    // The fixed part is 112 bytes, and each describe item adds a 4-byte head and its text. For the
    // one-character name of user 2001 that is 112 + (4 + 4) + (4 + 2) = 126, for a name of three
    // characters 130, the sizes the order test expects.
    Bytes b(112);
    b.Put<DWORD>(4, dwUserID).Put<BYTE>(32, cbOwnTable).Put<WORD>(34, wUserCount).Put<WORD>(36, wOrder);
    b.Put<WORD>(38, wTable).Put<WORD>(40, wChair).Put<BYTE>(42, cbStatus).Put<INT64>(56, lScore);
    b.Put<DWORD>(104, dwMedal);
    // Sizes are in bytes and include the terminator: three characters make 8.
    b.Item(DTP_USER_NICKNAME, pszName, (WORD)((wcslen(pszName) + 1) * 2));
    // An empty community is still sent, as an item holding just its terminator.
    b.Item(DTP_USER_COMMUNITY, L"", 2);
    return b;
}

TEST_F(GameLink, StartsLinksAndSetsUpInOrder) {
    // Three property records of 48 bytes behind a 4-byte relay head make the 148 bytes expected
    // below, and two present records of 20 bytes make 44.
    Shop.PropertyAt = {0, 3, 9};
    Shop.PresentAt = {2, 10};
    Link.SetShopManager(&Shop);
    f.LogonUser.dwMedal = 77;
    SeatUsers();
    // Empties the log, so the comparison further down sees what the start did and not the arrival
    // of the users.
    TakeLog();
    ASSERT_EQ(1, Link.StartGameClient());
    std::wstring Expected = L"\"" + zqtest::TestDir() + L"LinkProbe.exe\" /RoomToken:" + szShareName +
                            L" /ServerType:2 /VideoGame:0 /MatchType:0 /KindID:10 /ServerID:1";
    EXPECT_EQ(Expected, Link.LastCommandLine);
    ASSERT_TRUE(Linked());
    EXPECT_EQ(pRecord->hGameFrame != nullptr, true);
    // The order: configuration, me and my property block, the players, the
    // looker-on, set-up done, the shop's records.
    EXPECT_EQ((std::vector<std::string>{"2/1 348", "3/1 130 user 1000", "1/2 84 {103,102}", "3/1 126 user 2001",
                                        "3/1 126 user 2003", "3/1 130 user 2002", "4/1 0", "1/2 148 {103,101}",
                                        "1/2 44 {102,101}"}),
              Heads());
    // The game got each byte the room sent, in that order.
    std::vector<std::string> Got = Received();
    // Compares whole lines, data included, so a lost, doubled, reordered or altered message fails
    // here.
    EXPECT_EQ(SentAsReceived(), Got);
    std::vector<std::string> Lines = ProbeLines();
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ("cmd " + Narrow(Expected), Lines[0]);
    // The shop's records, nulls skipped, packed in one packet each.
    const auto& Property = Host.GameMessages[7].Data;
    // The records lie packed behind the head in the order of their indexes: 0 at offset 4, 3 at 52
    // and 9 at 100.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(0, memcmp(&Property[4 + i * 48], Shop.cbProperty[Shop.PropertyAt[i]], 48)) << i;
    const auto& Present = Host.GameMessages[8].Data;
    EXPECT_EQ(0, memcmp(&Present[4], Shop.cbPresent[2], 20));
    EXPECT_EQ(0, memcmp(&Present[24], Shop.cbPresent[10], 20));
    EXPECT_EQ((std::vector<std::wstring>{L"HideStatusMessage"}),
              [] {
                  std::vector<std::wstring> v;
                  for (const std::wstring& s : TakeLog())
                      if (s.compare(0, 10, L"SendToGame") != 0 && s.compare(0, 8, L"SendData") != 0)
                          v.push_back(s);
                  return v;
              }());

    // The game's relays on set-up done reach the server, a bare head as a
    // message without body.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return f.Socket.SentPackets.size() >= 2; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"101/101 01", "100/7"}), SocketSends());
    // A server game message reaches the game behind its head, and the
    // game's answer goes back byte for byte.
    Bytes Body;
    Body.Put<DWORD>(0, 0xA1B2C3D4).Put<BYTE>(4, 0x5E);
    size_t nBefore = Host.GameMessages.size();
    ASSERT_TRUE(f.Read(ROOM_MAIN_GAME, 5, Body));
    ASSERT_EQ(nBefore + 1, Host.GameMessages.size());
    // 9 bytes: the head with main 100 and sub 5 as little-endian words, 6400 and 0500, then the
    // body, where 0xA1B2C3D4 reads d4c3b2a1 and is followed by 5e.
    EXPECT_TRUE(WaitForLine("recv 1 2 9 64000500d4c3b2a15e"));
    // Starts with a zero byte and ends with 0xFF, so handling the body as text would cut or change
    // it.
    const BYTE cbEcho[] = {0x00, 0x01, 0xFE, 0xFF};
    Steer(203, cbEcho, sizeof(cbEcho));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return f.Socket.SentPackets.size() >= 3; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"100/9 0001feff"}), SocketSends(2));

    // Started again while it runs: brought to the front with the set-up
    // once more (no shop records), nothing new started.
    nBefore = Host.GameMessages.size();
    // StartGameClient answers 1 for a new process, 2 when one already runs and 0 when nothing
    // could be started.
    EXPECT_EQ(2, Link.StartGameClient());
    EXPECT_EQ(1, Link.nCreated);
    EXPECT_EQ((std::vector<std::string>{"2/1 348", "3/1 130 user 1000", "1/2 84 {103,102}", "3/1 126 user 2001",
                                        "3/1 126 user 2003", "3/1 130 user 2002", "4/1 0"}),
              Heads(nBefore));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(GameLink, WithoutShopRecordsNoShopPackets) {
    // A shop is attached but both its lists are empty, so each record asked for is null. Set-up
    // done must then be the last message, without an empty shop packet behind it.
    Link.SetShopManager(&Shop);
    SeatUsers();
    ASSERT_EQ(1, Link.StartGameClient());
    ASSERT_TRUE(Linked());
    std::vector<std::string> v = Heads();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ("4/1 0", v.back());
}

// No game runs here. The link refuses to deliver, but Host has noted each message before that, and
// the test compares those notes with records built by offset.
TEST_F(GameLink, RecordsFieldByField) {
    SeatUsers();
    f.LogonUser.dwStationID = 0x11223344;
    f.LogonUser.dwMedal = 0x55;
    IUserItem* pMe = f.User(kMyUserID);
    tagUserData* pMeData = pMe->GetUserData();
    // The fields get values that differ from each other, so two fields swapped in a record show
    // up.
    pMeData->cbFaceID = 7;
    pMeData->cbCustomFaceVer = 2;
    pMeData->cbGender = 1;
    pMeData->cbMemberOrder = 3;
    pMeData->cbMasterOrder = 4;
    pMeData->dwUserRight = 0x01020304;
    pMeData->dwMasterRight = 0x0A0B0C0D;
    pMeData->dwMatchValue1 = 0x21;
    pMeData->dwMatchValue2 = 0x22;
    // Uses the upper half of the 64 bits too, so a value cut to 32 bits on its way fails; the
    // negative level score does the same for the sign.
    pMeData->lGold = 0x0102030405060708LL;
    pMeData->lBankScore = 0x1112131415161718LL;
    pMeData->lLevelScore = -5;
    pMeData->dwCharm = 0x31;
    pMeData->dwCharmCoupon = 0x32;
    // Must not appear in my records: for my own user they carry the medal of LogonUser, 0x55.
    pMeData->dwMedal = 0x99;
    pMeData->dwWinCount = 0x41;
    pMeData->dwLostCount = 0x42;
    pMeData->dwDrawCount = 0x43;
    pMeData->dwFleeCount = 0x44;
    pMeData->dwExperience = 0x45;
    wcscpy(pMeData->szCommunity, L"社区");
    for (int i = 0; i < 80; i++) pMeData->cbPropertyInfo[i] = (BYTE)(0x80 + i);
    f.pServer->m_GameServer.dwServerFlags = 0x12345;
    f.pServer->m_GameServer.wMatchPlayers = 6;
    f.pServer->m_GameServer.dwMatchType = 3;
    Link.SetMatchConfig(9, 0x7788);
    // The room's configuration as the server sends it. The 4 at offset 6 is expected at offset 14
    // of the table configuration, 0x5151 at 112 and 0x61626364 at 116.
    Bytes Config16(16);
    Config16.Put<WORD>(2, GAME_GENRE_GOLD).Put<WORD>(4, 8).Put<WORD>(6, 4).Put<WORD>(8, 0x5151).Put<DWORD>(12, 0x61626364);
    ASSERT_TRUE(f.Read(ROOM_MAIN_CONFIG, ROOM_CONFIG_SERVER, Config16));
    f.Room.SetLogonValues(0x0A000000, nullptr);
    // Drops what was sent so far, so the first case finds its record at index 0.
    Host.GameMessages.clear();

    struct Case {
        const char* pszName;
        std::function<void()> Send;
        WORD wMain, wSub;
        Bytes Expected;
    };
    // The whole 348 bytes are compared, so the gaps between the fields named here have to match as
    // well.
    Bytes Config(348);
    Config.Put<DWORD>(0, kMyUserID).Put<WORD>(4, 3).Put<WORD>(6, 1).Put<WORD>(8, 10).Put<WORD>(10, 1);
    Config.Put<WORD>(12, GAME_GENRE_GOLD).Put<WORD>(14, 4).Text(16, L"麻将").Text(80, L"新手房");
    Config.Put<WORD>(112, 0x5151).Put<DWORD>(116, 0x61626364).Put<DWORD>(120, 0x0A000000);
    Config.Put<DWORD>(124, 0x11223344).Put<DWORD>(128, (DWORD)g_GlobalUnits.GetStationID());
    Config.Text(132, L"0123456789abcdef0123456789abcdef").Put<DWORD>(200, 0x12345);
    Config.Put<WORD>(334, 6).Put<DWORD>(336, 3).Put<WORD>(340, 9).Put<DWORD>(344, 0x7788);

    // Count and order are taken from the room here, after the last arrival; the enter records
    // carry both.
    WORD wUsers = f.Room.GetRoomUserCount();
    WORD wMyOrder = f.Room.GetUserOrder(pMe);
    Bytes Enter(112);
    Enter.Put<BYTE>(0, 7).Put<BYTE>(1, 2).Put<DWORD>(4, kMyUserID).Put<BYTE>(12, 1).Put<BYTE>(13, 3).Put<BYTE>(14, 4);
    Enter.Put<DWORD>(16, 0x01020304).Put<DWORD>(20, 0x0A0B0C0D).Put<DWORD>(24, 0x21).Put<DWORD>(28, 0x22);
    Enter.Put<BYTE>(32, 1).Put<WORD>(34, wUsers).Put<WORD>(36, wMyOrder).Put<WORD>(38, 3).Put<WORD>(40, 1);
    Enter.Put<BYTE>(42, USER_SEATED).Put<INT64>(48, 0x0102030405060708LL).Put<INT64>(56, 500).Put<DWORD>(64, 0x31);
    Enter.Put<INT64>(72, -5).Put<DWORD>(80, 0x41).Put<DWORD>(84, 0x42).Put<DWORD>(88, 0x43).Put<DWORD>(92, 0x44);
    Enter.Put<DWORD>(96, 0x45).Put<DWORD>(104, 0x55);
    // The sizes count the terminator: (3 + 1) * 2 = 8 and (2 + 1) * 2 = 6.
    Enter.Item(DTP_USER_NICKNAME, L"我自己", 8).Item(DTP_USER_COMMUNITY, L"社区", 6);
    // The relay head in front of the 80 property bytes; it follows my own enter record as a
    // message of its own.
    Bytes Block(4);
    Block.Put<WORD>(0, ROOM_MAIN_PROPERTY).Put<WORD>(2, 102).Append(pMeData->cbPropertyInfo, 80);

    IUserItem* pOther = f.User(2004);
    Bytes OtherEnter = EnterRecord(2004, L"别桌", 5, 0, USER_SEATED, 300, 0, wUsers, f.Room.GetUserOrder(pOther), 0);

    Bytes Score(72);
    Score.Put<DWORD>(0, kMyUserID).Put<INT64>(8, 0x0102030405060708LL).Put<INT64>(16, 0x1112131415161718LL);
    Score.Put<INT64>(24, 500).Put<INT64>(32, -5).Put<DWORD>(40, 0x31).Put<DWORD>(44, 0x32).Put<DWORD>(48, 0x55);
    Score.Put<DWORD>(52, 0x41).Put<DWORD>(56, 0x42).Put<DWORD>(60, 0x43).Put<DWORD>(64, 0x44).Put<DWORD>(68, 0x45);
    Bytes OtherScore(72);
    OtherScore.Put<DWORD>(0, 2004).Put<INT64>(24, 300);
    // Set before the cases below are sent, although the expected enter record is already built
    // with medal 0. The enter record of another user thus goes out without his medal, while his
    // score record carries 0x66.
    pOther->GetUserData()->dwMedal = 0x66;
    OtherScore.Put<DWORD>(48, 0x66);

    Bytes Order(8);
    Order.Put<DWORD>(0, 2001).Put<WORD>(4, wUsers).Put<WORD>(6, 4);

    // The order matters, because each case takes the next recorded message. Sending my own enter
    // record produces two messages, so the property block behind it has nothing to send and just
    // checks the second one.
    const Case kCases[] = {
        {"table config", [&] { Link.SendTableConfig(); }, 2, 1, Config},
        {"own enter", [&] { Link.SendPlayerEnter(pMe); }, 3, 1, Enter},
        {"own property block", [&] {}, 1, 2, Block},
        {"other enter", [&] { Link.SendPlayerEnter(pOther); }, 3, 1, OtherEnter},
        {"own score", [&] { Link.SendUserScoreToGame(pMe); }, 3, 3, Score},
        {"other score", [&] { Link.SendUserScoreToGame(pOther); }, 3, 3, OtherScore},
        {"order", [&] { Link.SendUserOrder(f.User(2001), 4); }, 3, 6, Order},
    };
    size_t nAt = 0;
    for (const Case& c : kCases) {
        c.Send();
        ASSERT_LT(nAt, Host.GameMessages.size()) << c.pszName;
        const auto& m = Host.GameMessages[nAt++];
        EXPECT_EQ(c.wMain, m.wMain) << c.pszName;
        EXPECT_EQ(c.wSub, m.wSub) << c.pszName;
        EXPECT_EQ(Hex(c.Expected.v), Hex(m.Data)) << c.pszName;
    }
    // Catches a case that sent more than the table lists.
    EXPECT_EQ(nAt, Host.GameMessages.size());
    // Nothing arrives without a bound game window.
    EXPECT_FALSE(Link.SendToGame(IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE, nullptr, 0));
}

// In a match room without a table of mine: everyone else without a table
// who is not looking on, and whoever shares my match values.
TEST_F(GameLink, MatchGroupTableUsers) {
    f.Configure(GAME_GENRE_MATCH, 8, 4);
    struct User {
        DWORD dwUserID;
        DWORD dwMatch1, dwMatch2;
        WORD wTable;
    } const kUsers[] = {
        {kMyUserID, 5, 6, INVALID_TABLE}, {2001, 5, 6, 2}, {2002, 7, 8, 2}, {2003, 0, 0, INVALID_TABLE},
        {2004, 5, 7, 3},
    };
    for (const User& u : kUsers) {
        Bytes b = RoomFixture::MatchUserCome(u.dwUserID, L"选手", u.dwMatch1, u.dwMatch2, 100, 0);
        ASSERT_TRUE(f.Read(ROOM_MAIN_USER, ROOM_USER_COME, b)) << u.dwUserID;
        // The arrival record is built without a table, so the table is written into the user's
        // data afterwards.
        f.User(u.dwUserID)->GetUserData()->wTableID = u.wTable;
    }
    Host.GameMessages.clear();
    ASSERT_TRUE(Link.SendTableUsers());
    std::vector<std::string> Users;
    // Keeps the ID behind " user ", whose length is the 6 added to the position. My property block
    // has no such part and drops out.
    for (const std::string& s : Heads())
        if (s.find(" user ") != std::string::npos) Users.push_back(s.substr(s.find(" user ") + 6));
    EXPECT_EQ((std::vector<std::string>{"1000", "2001", "2003"}), Users);
}

// Without a seat or a match group there are no table users to send.
TEST_F(GameLink, TableUsersNeedASeat) {
    ASSERT_TRUE(f.Come(kMyUserID, L"我自己"));
    Host.GameMessages.clear();
    EXPECT_FALSE(Link.SendTableUsers());
    EXPECT_TRUE(Host.GameMessages.empty());
    // The refused call is reported exactly once.
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
}

TEST_F(GameLink, RefusesForeignWindowsAndASecondOpen) {
    SeatUsers();
    // Before any game was started nobody may open.
    EXPECT_FALSE(SendFrom(hStranger, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN));
    EXPECT_EQ(nullptr, Link.GetGameWindow());
    ASSERT_EQ(1, Link.StartGameClient());
    ASSERT_TRUE(Linked());
    HWND hGame = Link.GetGameWindow();
    // The game answers the end of the set-up with two relays of its own. They are awaited here, or
    // they could arrive later and be counted against the messages tested below.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return f.Socket.SentPackets.size() >= 2; }, 5000));
    size_t nMessages = Host.GameMessages.size();
    size_t nSent = f.Socket.SentPackets.size();
    // Drops what was reported up to here, so each case counts its own lines.
    zqtest::TakeAssertLines();

    // A well-formed relay, main 100 and sub 1 in little-endian words with one byte of body, so the
    // foreign window alone is the reason to refuse it.
    const BYTE cbRelay[] = {100, 0, 1, 0, 0xAA};
    const tagTakeSeat Seat = {6, 2};
    struct Case {
        const char* pszName;
        WORD wMain, wSub;
        const void* pData;
        WORD wSize;
    } const kCases[] = {
        {"open from another process", IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN, nullptr, 0},
        {"relay from a foreign window", IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, cbRelay, sizeof(cbRelay)},
        {"seat request from a foreign window", IPC_MAIN_PROCESS, IPC_SUB_TAKE_SEAT, &Seat, sizeof(Seat)},
        {"close from a foreign window", IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE, nullptr, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(SendFrom(hStranger, c.wMain, c.wSub, c.pData, c.wSize)) << c.pszName;
        EXPECT_EQ(hGame, Link.GetGameWindow()) << c.pszName;
        // An open while a game is bound is reported; the rest go unlogged.
        EXPECT_EQ(c.wSub == IPC_SUB_CHANNEL_OPEN && c.wMain == IPC_MAIN_CHANNEL ? 1u : 0u,
                  zqtest::TakeAssertLines().size())
            << c.pszName;
    }
    // Wrong subs and short relays from the game itself.
    EXPECT_FALSE(SendFrom(hGame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, cbRelay, sizeof(cbRelay)));
    // Sent from the right window, but 3 bytes do not hold the 4-byte relay head.
    EXPECT_FALSE(SendFrom(hGame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, cbRelay, 3));
    EXPECT_FALSE(SendFrom(hGame, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_ACCEPT));
    EXPECT_FALSE(SendFrom(hGame, 9, 1));
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    // The game's second open: reported, no second set-up.
    Steer(202);
    EXPECT_TRUE(zqtest::PumpUntil([&] { return !zqtest::TakeAssertLines().empty(); }, 5000));
    EXPECT_EQ(hGame, Link.GetGameWindow());
    EXPECT_EQ(nMessages + 1, Host.GameMessages.size());  // only the steering relay
    EXPECT_EQ(nSent, f.Socket.SentPackets.size());
    // The game's own seat request sits me there; one with 0xFFFF is ignored.
    const tagTakeSeat NoSeat = {INVALID_TABLE, 2};
    Steer(201, &NoSeat, sizeof(NoSeat));
    Steer(201, &Seat, sizeof(Seat));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return f.Socket.SentPackets.size() > nSent; }, 5000));
    // One packet for two requests: the one with the invalid table went first and has sent nothing.
    ASSERT_EQ(nSent + 1, f.Socket.SentPackets.size());
    EXPECT_EQ(ROOM_MAIN_USER, f.Socket.SentPackets.back().wMain);
    EXPECT_EQ(ROOM_USER_SIT, f.Socket.SentPackets.back().wSub);
    EXPECT_EQ(6, f.Room.GetPendingTable());
    EXPECT_EQ(2, f.Room.GetPendingChair());
}

TEST_F(GameLink, StopsAGameThatQuitsAndOneThatHangs) {
    struct Case {
        const wchar_t* pszMode;
        const char* pszLast;  // the probe's last line
    } const kCases[] = {{L"", "exit"}, {L"hang", "hung"}};
    for (const Case& c : kCases) {
        // The second round would otherwise find the "recv 4 1 0" of the first one and take its
        // game for linked too early.
        DeleteFileW(LogPath.c_str());
        Mode(c.pszMode);
        SeatUsers();
        ASSERT_EQ(1, Link.StartGameClient());
        ASSERT_TRUE(Linked());
        // The stop returns although a hung game never answers the quit.
        Link.StopGameClient();
        EXPECT_TRUE(ProcessEnded());
        EXPECT_EQ(nullptr, Link.GetGameWindow());
        // The link has let go of the process; ProcessEnded could still wait for it through the
        // double's copy.
        EXPECT_EQ(nullptr, Link.GetProcessInformation().hProcess);
        EXPECT_EQ(nullptr, pRecord->hGameFrame);
        std::vector<std::string> v = ProbeLines();
        ASSERT_GE(v.size(), 2u);
        // Both games received the quit, 4/2; they differ in the line they write after it.
        EXPECT_EQ("recv 4 2 0", v[v.size() - 2]) << Narrow(c.pszMode);
        EXPECT_EQ(c.pszLast, v.back()) << Narrow(c.pszMode);
    }
}

TEST_F(GameLink, GuardRestartsOnlyAGameThatIsGone) {
    SeatUsers(USER_PLAYING);
    // A slow start: the process runs and has not linked; left alone within
    // its grace period, ended and started again after it.
    Mode(L"nolink");
    ASSERT_EQ(1, Link.StartGameClient());
    DWORD dwStart = Link.dwNow;
    // The times count from dwStart, not from each other. GAME_LINK_GRACE - 1 is the last tick at
    // which the slow process is spared; one tick more, further down, ends it.
    for (DWORD dwAfter : std::initializer_list<DWORD>{0, 2000, 4000, GAME_LINK_GRACE - 1}) {
        Link.dwNow = dwStart + dwAfter;
        Link.OnGuardTimer();
        EXPECT_EQ(1, Link.nCreated) << dwAfter;
        EXPECT_TRUE(Link.IsProcessRunning()) << dwAfter;
    }
    // A seat change while it starts does not end it either.
    EXPECT_EQ(2, Link.StartGameClient());
    HANDLE hSlow = nullptr;
    // The restart replaces hLastProcess with the new process, so the old one needs a handle of its
    // own to show that it was ended.
    DuplicateHandle(GetCurrentProcess(), Link.hLastProcess, GetCurrentProcess(), &hSlow, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    // Set before the guard runs, since the process started by the guard is the one meant to lose
    // its window.
    Mode(L"vanish");
    Link.dwNow = dwStart + GAME_LINK_GRACE;
    Link.OnGuardTimer();
    EXPECT_EQ(2, Link.nCreated);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hSlow, 10000));
    CloseHandle(hSlow);

    // A game that linked and lost its window: restarted only once its
    // process ended, however long that takes.
    ASSERT_TRUE(Linked());
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !IsWindow(pRecord->hGameFrame); }, 5000));
    // Here the steps add up, so the clock ends far beyond the grace period. That period does not
    // apply to a game that has linked; the running process alone holds the guard back.
    for (DWORD dwAfter : std::initializer_list<DWORD>{1000, GAME_LINK_GRACE * 3}) {
        Link.dwNow += dwAfter;
        Link.OnGuardTimer();
        EXPECT_EQ(2, Link.nCreated) << dwAfter;
    }
    // The mode is for the process the guard starts next; the present one is ended by the relay.
    Mode(L"");
    Steer(207);
    ASSERT_TRUE(ProcessEnded());
    Link.OnGuardTimer();
    // The clock has not moved since the last call, so the end of the process is enough for a
    // restart.
    EXPECT_EQ(3, Link.nCreated);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Link.GetGameWindow() != nullptr; }, 15000));

    // Out of service the guard only stops itself.
    TakeLog();
    f.Room.SetRoomStatus(RS_CLOSED);
    Link.OnGuardTimer();
    EXPECT_EQ((std::vector<std::wstring>{L"StopGuardTimer"}), TakeLog());
}

// The game closes its channel: the room leaves the table for it; a match
// player without a table leaves the game and the room closes.
TEST_F(GameLink, ChannelCloseLeavesTheTable) {
    struct Case {
        const char* pszName;
        WORD wServerType;
        WORD wTable;
        BYTE cbStatus;
        DWORD dwMatchValue;
        // Packets to the server as main/sub, in order. Nothing stands behind the numbers, so they
        // must have no body. A player in a running game sends 2/4 before 2/3, a seated one just
        // 2/3.
        std::vector<std::string> Sent;
        bool bClosesRoom;
    } const kCases[] = {
        {"playing", GAME_GENRE_GOLD, 3, USER_PLAYING, 0, {"2/4", "2/3"}, false},
        {"seated", GAME_GENRE_GOLD, 3, USER_SEATED, 0, {"2/3"}, false},
        {"at no table", GAME_GENRE_GOLD, INVALID_TABLE, USER_FREE, 0, {}, false},
        {"in a match", GAME_GENRE_MATCH, INVALID_TABLE, USER_FREE, 5, {"2/4"}, true},
    };
    SeatUsers();
    for (const Case& c : kCases) {
        f.Configure(c.wServerType, 8, 4);
        // The seat is written straight into the user's data, so changing it between the cases
        // sends nothing to the server.
        tagUserData* pMe = f.User(kMyUserID)->GetUserData();
        pMe->wTableID = c.wTable;
        pMe->cbUserStatus = c.cbStatus;
        pMe->dwMatchValue1 = c.dwMatchValue;
        // As in the stop test, the log of the previous round would make Linked succeed too early.
        DeleteFileW(LogPath.c_str());
        ASSERT_EQ(1, Link.StartGameClient()) << c.pszName;
        ASSERT_TRUE(Linked()) << c.pszName;
        ASSERT_TRUE(zqtest::PumpUntil([&] { return f.Socket.SentPackets.size() >= 2; }, 5000));
        size_t nSent = f.Socket.SentPackets.size();
        TakeLog();
        Steer(200);
        ASSERT_TRUE(ProcessEnded()) << c.pszName;
        EXPECT_EQ(c.Sent, SocketSends(nSent)) << c.pszName;
        std::vector<std::wstring> Log = TakeLog();
        // Compares whole log entries, so the other notes of the doubles, such as the steering
        // relay, do not matter.
        auto Has = [&](const wchar_t* psz) { return std::find(Log.begin(), Log.end(), psz) != Log.end(); };
        EXPECT_EQ(c.bClosesRoom, Has(L"CloseRoom 1")) << c.pszName;
        // Closing the room stops the game itself; otherwise the link is
        // dropped at once, the process left to end by itself.
        EXPECT_EQ(!c.bClosesRoom, Has(L"StopGuardTimer")) << c.pszName;
        // In the match case nothing in this test stops the game after CloseRoom, so window and
        // process handle are still held although the process has ended. It is the last case, and
        // TearDown's StopGameClient clears them.
        EXPECT_EQ(c.bClosesRoom, Link.GetGameWindow() != nullptr) << c.pszName;
        EXPECT_EQ(c.bClosesRoom, Link.GetProcessInformation().hProcess != nullptr) << c.pszName;
        // The next round waits until two packets are there; old ones left in the list would end
        // that wait at once.
        f.Socket.SentPackets.clear();
        zqtest::TakeAssertLines();
    }
}

TEST_F(GameLink, StartFailures) {
    SeatUsers();
    // A program that does not exist is an ordinary failure and goes unreported. A name that leads
    // out of the folder and one that does not end in .exe are refused with a report.
    struct Case {
        const wchar_t* pszProgram;
        bool bReported;
    } const kCases[] = {{L"NoSuchProbe.exe", false}, {L"..\\LinkProbe.exe", true}, {L"LinkProbe.bat", true}};
    for (const Case& c : kCases) {
        wcscpy(f.pServer->m_pListKind->m_GameKind.szProcessName, c.pszProgram);
        zqtest::TakeAssertLines();
        EXPECT_EQ(0, Link.StartGameClient()) << Narrow(c.pszProgram);
        EXPECT_EQ(nullptr, Link.GetProcessInformation().hProcess);
        // Not reset between the cases, so it has to stay 0 through the whole loop.
        EXPECT_EQ(0, Link.nCreated);
        EXPECT_EQ(c.bReported, !zqtest::TakeAssertLines().empty()) << Narrow(c.pszProgram);
    }
    // No record: reported, nothing started.
    CTestLink Bare(f.Room);
    // Bare was never given a record through AttachProcessLink, and that is enough to refuse the
    // start.
    EXPECT_EQ(0, Bare.StartGameClient());
    EXPECT_EQ(1u, zqtest::TakeAssertLines().size());
}

}  // namespace
