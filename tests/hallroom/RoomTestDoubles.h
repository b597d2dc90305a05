// Doubles of the room tests: a page that records every call with scripted
// answers and a grid of its own, a socket that records what is sent, a rank
// manager that records the level table asked for, and a server list with
// one kind and one server.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "DescribeItem.h"
#include "IClientSocket.h"
#include "components/courier/GameRankManager.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomProtocol.h"
#include "support/TestSupport.h"
#include "fuzz/FuzzPages.h"

namespace roomtest {

using zqtest::Record;

// Stands in for the room's page, socket and rank manager, so that a test can feed raw message
// bodies to a real CRoomProtocol and compare what comes out. A body is composed with Bytes, passed
// through RoomFixture::Read into OnSocketRead, and the calls the room makes on the doubles become
// text lines in the log shared through Record. Tests drain that log with zqtest::TakeLog and match
// it line by line against Lines, so the wording and order of recorded lines are part of the
// contract. Payloads go into vectors beside the log, and queries are answered from public fields
// that a test sets beforehand.
inline DWORD UserIdOf(IUserItem* p) { return p != nullptr ? p->GetUserID() : 0; }

// A message body built field by field.
struct Bytes {
    std::vector<BYTE> v;
    explicit Bytes(size_t n = 0) : v(n, 0) {}
    // Grows the body with zeros when the value ends past it: Put<WORD>(4, x) on an empty body
    // makes it 6 bytes long. Callers name T explicitly because it fixes the width written; a plain
    // literal would deduce int and overwrite four bytes. The memcpy allows offsets that are not
    // aligned for T.
    template <class T> Bytes& Put(size_t nOffset, T value) {
        if (v.size() < nOffset + sizeof(T)) v.resize(nOffset + sizeof(T), 0);
        memcpy(&v[nOffset], &value, sizeof(T));
        return *this;
    }
    // Counts in characters and writes two bytes for each, so "ab" with its terminator takes 6
    // bytes from nOffset. Without the terminator it takes 4, which builds a text that fills its
    // space to the end.
    Bytes& Text(size_t nOffset, const wchar_t* psz, bool bTerminator = true) {
        size_t n = wcslen(psz) + (bTerminator ? 1 : 0);
        if (v.size() < nOffset + n * 2) v.resize(nOffset + n * 2, 0);
        memcpy(&v[nOffset], psz, n * 2);
        return *this;
    }
    // Goes behind whatever is there now, so the fixed head must have its full size before the
    // first append. The source must not lie inside v, because the insert may reallocate it.
    Bytes& Append(const void* p, size_t n) {
        const BYTE* pb = static_cast<const BYTE*>(p);
        v.insert(v.end(), pb, pb + n);
        return *this;
    }
    // A describe item behind the present bytes.
    Bytes& Item(BYTE cbType, const void* p, WORD wSize) {
        // The size field counts the data alone, not this head: the name "me" is announced as 6
        // bytes, two characters and a terminator.
        tagDescribeHead Head = {wSize, cbType, 0};
        Append(&Head, sizeof(Head));
        return Append(p, wSize);
    }
    // The pointer is good only until the next Put, Text, Append or Item, which may move the
    // buffer.
    BYTE* data() { return v.empty() ? nullptr : v.data(); }
    // Message sizes are WORDs, so a body must stay at or below 65535 bytes; a longer one would
    // wrap in the cast.
    WORD size() const { return (WORD)v.size(); }
};

// Notifications leave a log line, while plain queries such as IsTableLocked or GetTableUserInfo
// answer silently. Adding a Record to a silent method would upset the tests that compare the
// complete log.
class CRecordingHost : public IRoomHost {
public:
    std::deque<int> Answers;             // ShowMessage results, in order
    bool bTableFrameOK = true;
    bool bDownloading = false;
    bool bQuickJoin = false;
    bool bStatusVisible = false;
    BYTE cbMatchState = 0;
    IGameRankManager* pRankManager = nullptr;
    // Keyed by table, then chair, and holding occupied chairs only. The user pointers are
    // borrowed, so clearing a chair erases the entry and does not touch the user.
    std::map<std::pair<WORD, WORD>, IUserItem*> Grid;
    std::map<WORD, bool> Locked, Playing;
    // The game's channel messages (main, sub, data).
    struct GameMessage {
        WORD wMain, wSub;
        std::vector<BYTE> Data;
    };
    // The log shows only the size of such a message; its bytes are kept here. Taking the log does
    // not empty this vector, so a test clears it before counting.
    std::vector<GameMessage> GameMessages;

    int ShowMessage(LPCWSTR pszText, UINT uSeconds, UINT uType) override {
        Record(L"ShowMessage %s %u 0x%X", pszText, uSeconds, uType);
        // A box that the test has not scripted is answered as cancelled. Each scripted answer
        // serves one box.
        if (Answers.empty()) return IDCANCEL;
        int n = Answers.front();
        Answers.pop_front();
        return n;
    }
    void CloseMessageWindows() override { Record(L"CloseMessageWindows"); }
    void HideStatusMessage() override { Record(L"HideStatusMessage"); }
    bool IsStatusMessageVisible() override { return bStatusVisible; }
    void CloseRoom(bool bActivateOther) override { Record(L"CloseRoom %d", (int)bActivateOther); }
    void ActivateRoom() override { Record(L"ActivateRoom"); }
    void EnterGameServer(CListServer* p) override {
        // Reads through the pointer, so the server must not be null, unlike the user methods that
        // log a null user as 0.
        Record(L"EnterGameServer %u %u", (unsigned)p->m_GameServer.wKindID, (unsigned)p->m_GameServer.wServerID);
    }
    void ShowRoomPage() override { Record(L"ShowRoomPage"); }
    void RepaintMainWindow() override { Record(L"RepaintMainWindow"); }
    void RepaintTitle() override { Record(L"RepaintTitle"); }
    void RepaintPage() override { Record(L"RepaintPage"); }
    void RefreshPlazaItems() override { Record(L"RefreshPlazaItems"); }
    void OpenPartyPage(WORD w) override { Record(L"OpenPartyPage %u", (unsigned)w); }
    void StartGuardTimer() override { Record(L"StartGuardTimer"); }
    void OnServiceMessage(const tagCommandHead& Command, void* pData, WORD wDataSize) override {
        Record(L"OnServiceMessage %u %u %u", (unsigned)Command.wMainCmdID, (unsigned)Command.wSubCmdID,
               (unsigned)wDataSize);
    }
    // One flag answers for whichever kind is asked about.
    bool IsGameDownloading(WORD) override { return bDownloading; }
    void DownloadGame(LPCWSTR pszKindName, WORD wKindID, WORD wServerID) override {
        Record(L"DownloadGame %s %u %u", pszKindName, (unsigned)wKindID, (unsigned)wServerID);
    }
    void LoadCustomFace(DWORD dwUserID, BYTE cbVer) override {
        Record(L"LoadCustomFace %lu %u", (unsigned long)dwUserID, (unsigned)cbVer);
    }
    IGameRankManager* GetGameRankManager() override { return pRankManager; }
    bool GetQuickJoin(WORD, WORD) override { return bQuickJoin; }

    void InsertSystemString(LPCWSTR pszText) override { Record(L"InsertSystemString %s", pszText); }
    void InsertGeneralString(LPCWSTR pszText, COLORREF cr) override {
        // COLORREF keeps red in the lowest byte, so pure red is logged as 0x0000FF and pure blue
        // as 0xFF0000.
        Record(L"InsertGeneralString %s 0x%06X", pszText, (unsigned)cr);
    }
    void InsertUserChat(LPCWSTR pszSend, LPCWSTR pszText, COLORREF cr, bool bMaster, bool bMember) override {
        Record(L"InsertUserChat %s: %s 0x%06X %d %d", pszSend, pszText, (unsigned)cr, (int)bMaster, (int)bMember);
    }
    void InsertWhisper(LPCWSTR pszSend, LPCWSTR pszTarget, LPCWSTR pszText, COLORREF cr, bool bMaster,
                       bool bMember) override {
        Record(L"InsertWhisper %s>%s: %s 0x%06X %d %d", pszSend, pszTarget, pszText, (unsigned)cr, (int)bMaster,
               (int)bMember);
    }
    void SelectChatTarget(DWORD dwUserID, LPCWSTR pszName) override {
        Record(L"SelectChatTarget %lu %s", (unsigned long)dwUserID, pszName);
    }
    void SaveHistoryMessage(DWORD dwPartner, LPCWSTR pszSend, LPCWSTR pszText, const SYSTEMTIME& t) override {
        // Only minutes and seconds are padded: hour 9, minute 7, second 2 gives 9:07:02. The date
        // parts and the hour appear without leading zeros.
        Record(L"SaveHistoryMessage %lu %s: %s %u-%u-%u %u:%02u:%02u", (unsigned long)dwPartner, pszSend, pszText,
               (unsigned)t.wYear, (unsigned)t.wMonth, (unsigned)t.wDay, (unsigned)t.wHour, (unsigned)t.wMinute,
               (unsigned)t.wSecond);
    }
    void StartTrayFlash() override { Record(L"StartTrayFlash"); }
    void StopTrayFlash() override { Record(L"StopTrayFlash"); }
    void OnUserLeft(IUserItem* p) override { Record(L"OnUserLeft %lu", (unsigned long)UserIdOf(p)); }
    // Leaves no trace in the log, so expected lists need no line for it.
    void OnUserChanged(IUserItem*) override {}

    bool CreateTableFrame(WORD wTables, WORD wChairs) override {
        // Recorded before the scripted answer is given, so a refused creation shows in the log as
        // well.
        Record(L"CreateTableFrame %u %u", (unsigned)wTables, (unsigned)wChairs);
        return bTableFrameOK;
    }
    void SetTableLockFlag(WORD t, bool b) override {
        Record(L"SetTableLockFlag %u %d", (unsigned)t, (int)b);
        Locked[t] = b;
    }
    void SetTablePlayFlag(WORD t, bool b) override {
        Record(L"SetTablePlayFlag %u %d", (unsigned)t, (int)b);
        Playing[t] = b;
    }
    void SetTableUserInfo(WORD t, WORD c, IUserItem* p) override {
        Record(L"SetTableUserInfo %u %u %lu", (unsigned)t, (unsigned)c, (unsigned long)UserIdOf(p));
        // A null user frees the chair and is logged as user 0: "SetTableUserInfo 5 0 0" empties
        // chair 0 of table 5. Erasing keeps null pointers out of the grid.
        if (p != nullptr) Grid[{t, c}] = p;
        else Grid.erase({t, c});
    }
    IUserItem* GetTableUserInfo(WORD t, WORD c) override {
        // Uses find, since operator[] would add a null entry for each empty chair that is looked
        // up.
        auto it = Grid.find({t, c});
        return it != Grid.end() ? it->second : nullptr;
    }
    void UpdateTableView(WORD t, bool b) override { Record(L"UpdateTableView %u %d", (unsigned)t, (int)b); }
    void ShowTableUserInfo(bool b) override { Record(L"ShowTableUserInfo %d", (int)b); }
    void ShowTableFrame() override { Record(L"ShowTableFrame"); }
    void RectifyTableFrame(bool b) override { Record(L"RectifyTableFrame %d", (int)b); }

    void SetUserListServerType(WORD w) override { Record(L"SetUserListServerType %u", (unsigned)w); }
    void SetUserListColumns(const void*, WORD wSize) override { Record(L"SetUserListColumns %u", (unsigned)wSize); }
    void InsertUserListItem(IUserItem* p) override { Record(L"InsertUserListItem %lu", (unsigned long)UserIdOf(p)); }
    void UpdateUserListItem(IUserItem* p) override { Record(L"UpdateUserListItem %lu", (unsigned long)UserIdOf(p)); }
    void DeleteUserListItem(IUserItem* p) override { Record(L"DeleteUserListItem %lu", (unsigned long)UserIdOf(p)); }

    bool bVersionOK = true;
    bool bGameWindow = false;
    // A table that was never set reads as false; operator[] then adds that false entry, which does
    // not change later answers.
    bool IsTableLocked(WORD t) override { return Locked[t]; }
    bool IsTablePlaying(WORD t) override { return Playing[t]; }
    void EnsureVisibleTable(WORD t) override { Record(L"EnsureVisibleTable %u", (unsigned)t); }
    void FlashChair(WORD t, WORD c) override { Record(L"FlashChair %u %u", (unsigned)t, (unsigned)c); }
    void ShowStatusMessage(LPCWSTR psz, int n) override { Record(L"ShowStatusMessage %s %d", psz, n); }
    int ShowCaptionMessage(LPCWSTR psz, UINT u, UINT uType, LPCWSTR pszCaption) override {
        // Leaves two lines, the caption here and the text from ShowMessage, and takes its answer
        // from the same queue as the plain boxes.
        Record(L"ShowCaptionMessage %s", pszCaption);
        return ShowMessage(psz, u, uType);
    }
    void ShowTableRule() override { Record(L"ShowTableRule"); }
    bool CheckGameVersion() override {
        Record(L"CheckGameVersion");
        return bVersionOK;
    }
    bool ShowGameWindow() override {
        Record(L"ShowGameWindow");
        return bGameWindow;
    }
    void HideTableSearch() override { Record(L"HideTableSearch"); }
    void SendTableRules() override { Record(L"SendTableRules"); }
    void AutoSitSearch() override { Record(L"AutoSitSearch"); }
    void OnOwnSeatChanged(WORD t, WORD c, BYTE s) override {
        Record(L"OnOwnSeatChanged %u %u %u", (unsigned)t, (unsigned)c, (unsigned)s);
    }
    BYTE GetMatchState() override { return cbMatchState; }
    void SetMatchState(BYTE cb) override {
        // Stored so that GetMatchState returns it afterwards. A test can also assign the field
        // directly, which changes the state without a log line.
        cbMatchState = cb;
        Record(L"SetMatchState %u", (unsigned)cb);
    }
    void SetMatchUserCount(DWORD a, DWORD b) override {
        Record(L"SetMatchUserCount %lu %lu", (unsigned long)a, (unsigned long)b);
    }
    void SetMatchWaitCount(WORD w) override { Record(L"SetMatchWaitCount %u", (unsigned)w); }
    bool MatchSignUp() override {
        Record(L"MatchSignUp");
        return true;
    }
    void SetMatchCondition(LPCWSTR psz, WORD wLimit, WORD wGames) override {
        Record(L"SetMatchCondition %s %u %u", psz, (unsigned)wLimit, (unsigned)wGames);
    }
    int ShowHint(LPCWSTR psz, UINT uType, UINT uSeconds) override {
        // Logs type before seconds, the reverse of the ShowMessage line, and takes nothing from
        // Answers.
        Record(L"ShowHint %s 0x%X %u", psz, uType, uSeconds);
        return 0;
    }
    void ShowServicePage(UINT u) override { Record(L"ShowServicePage %u", u); }
    void PostTaskNotify(int nKind, int nTask) override { Record(L"PostTaskNotify %d %d", nKind, nTask); }

    int StartGameClient() override {
        Record(L"StartGameClient");
        return 1;
    }
    void StopGameClient(bool bKeep) override { Record(L"StopGameClient %d", (int)bKeep); }
    bool SendToGame(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        Record(L"SendToGame %u %u %u", (unsigned)wMain, (unsigned)wSub, (unsigned)wSize);
        GameMessage m{wMain, wSub, {}};
        // Copies the bytes, because the caller's buffer need not outlive the call. A null pointer
        // or zero size leaves Data empty, while the log line still shows the size passed.
        if (pData != nullptr && wSize > 0) m.Data.assign((const BYTE*)pData, (const BYTE*)pData + wSize);
        GameMessages.push_back(m);
        return true;
    }
    void SendPlayerEnter(IUserItem* p) override { Record(L"SendPlayerEnter %lu", (unsigned long)UserIdOf(p)); }
    void SendUserScoreToGame(IUserItem* p) override {
        Record(L"SendUserScoreToGame %lu", (unsigned long)UserIdOf(p));
    }
    void SendUserOrder(IUserItem* p, WORD w) override {
        Record(L"SendUserOrder %lu %u", (unsigned long)UserIdOf(p), (unsigned)w);
    }
};

// Records what the room sends and closes.
class CRecordingSocket : public IClientSocket {
public:
    struct Sent {
        WORD wMain, wSub;
        std::vector<BYTE> Data;
    };
    // Packets in sending order with their bodies, for checks that need more than the sizes in the
    // log.
    std::vector<Sent> SentPackets;

    // Deletes nothing: the socket is a plain member of the fixture, which ends its life.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    void ClearProxyInfo() override {}
    void SetProxyInfo(const tagProxyInfo&) override {}
    bool SetSocketSink(IZQUnknown*) override { return true; }
    void* GetSocketSink(const IID&, DWORD) override { return nullptr; }
    DWORD GetLastSendTime() override { return 0; }
    DWORD GetLastRecvTime() override { return 0; }
    DWORD GetSendPacketCount() override { return 0; }
    DWORD GetRecvPacketCount() override { return 0; }
    // Stays connected even after CloseSocket, which only records the call. A test of a lost
    // connection cannot rely on this status.
    enSocketStatus GetSocketStatus() override { return SocketConnected; }
    bool Connect(LPCWSTR, WORD) override { return true; }
    bool Connect(DWORD, WORD) override { return true; }
    bool SendData(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        Record(L"SendData %u %u %u", (unsigned)wMain, (unsigned)wSub, (unsigned)wSize);
        Sent s{wMain, wSub, {}};
        if (pData != nullptr && wSize > 0) s.Data.assign((const BYTE*)pData, (const BYTE*)pData + wSize);
        SentPackets.push_back(s);
        return true;
    }
    // Forwards to the full overload, so a packet without a body is logged with size 0 and stored
    // like the others.
    bool SendData(WORD wMain, WORD wSub) override { return SendData(wMain, wSub, nullptr, 0); }
    bool CloseSocket(bool bNotify) override {
        Record(L"CloseSocket %d", (int)bNotify);
        return true;
    }
};

// Reports no loaded levels and accepts each request; LoadLevelFile is the one method that leaves a
// log line.
class CRecordingRankManager : public IGameRankManager {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    bool IsLevelLoaded() override { return false; }
    WORD GetLevelCount() override { return 0; }
    bool LoadLevelFile(const wchar_t* psz, bool b) override {
        Record(L"LoadLevelFile %s %d", psz, (int)b);
        return true;
    }
    bool UnloadLevels() override { return true; }
    const wchar_t* GetLevelName(INT64) override { return L""; }
    void FreeLevelItems() override {}
    WORD CopyLevelItems(tagLevelItem*, WORD) override { return 0; }
    bool SetLevelItems(const tagLevelItem*, WORD) override { return true; }
    const wchar_t* GetLevelDirectory() override { return L""; }
};

// Expected log lines spell this id as the literal 1000, so changing it means changing those texts
// too.
const DWORD kMyUserID = 1000;
const WORD kKindID = 10;
const WORD kServerID = 1;
const DWORD kClientVersion = 0x0A0B0C0D;

// A room with its page, socket, server list and logged-on user.
struct RoomFixture {
    // Members are destroyed in reverse order, so Room goes before the list, logon record, host,
    // socket and rank manager whose addresses were handed out. Keep Room below them. A copied
    // fixture would have a Room still wired to the first one's members.
    CServerListData ServerList;
    tagLogonUser LogonUser;
    CRecordingHost Host;
    CRecordingSocket Socket;
    CRecordingRankManager RankManager;
    CRoomProtocol Room;
    // Points into what ServerList holds; the fixture does not own it.
    CListServer* pServer = nullptr;

    explicit RoomFixture(WORD wServerType = GAME_GENRE_GOLD, DWORD dwMatchType = 0, WORD wTables = 8,
                         WORD wChairs = 4) {
        // A static call, so its effect is not tied to one Room. It runs here before any user
        // arrives and again in the destructor, while the members still exist, to keep one test's
        // user items from reaching the next.
        CUserManager::DestroyFreeItems();
        memset(&LogonUser, 0, sizeof(LogonUser));
        LogonUser.dwUserID = kMyUserID;
        wcscpy(LogonUser.szPasswordToken, L"0123456789abcdef0123456789abcdef");
        // The list is filled from the top down: the kinds name type 1 and the servers name kinds
        // 10 and 20, so a parent is present before anything refers to it.
        ServerList.SetVersionInfoCheck(nullptr);
        ServerList.InsertDefaultTitle();
        tagGameTypeInfo Type = {};
        Type.wTypeID = 1;
        ServerList.InsertGameType(&Type, 1);
        tagGameKindInfo Kinds[2] = {};
        Kinds[0].wTypeID = 1;
        Kinds[0].wKindID = kKindID;
        Kinds[0].dwClientVersion = kClientVersion;
        wcscpy(Kinds[0].szKindName, L"麻将");
        wcscpy(Kinds[0].szProcessName, L"TileClient.exe");
        Kinds[1].wTypeID = 1;
        Kinds[1].wKindID = 20;
        wcscpy(Kinds[1].szProcessName, L"BullClient.exe");
        ServerList.InsertGameKind(Kinds, 2);
        tagGameServerInfo Servers[2] = {};
        Servers[0].wKindID = kKindID;
        Servers[0].wServerID = kServerID;
        Servers[0].wServerType = wServerType;
        Servers[0].dwMatchType = dwMatchType;
        Servers[0].wMatchPlayers = 4;
        // Set from the start so that a test can see the flag leave the record when the own user
        // arrives as a manager.
        Servers[0].dwServerFlags = SERVER_FLAG_HIDE_USERS;
        wcscpy(Servers[0].szServerName, L"新手房");
        Servers[1].wKindID = 20;
        Servers[1].wServerID = 7;
        ServerList.InsertGameServer(Servers, 2);
        // The lookup has to follow the inserts and precede InitRoomProtocol, which takes the
        // result. The second server, 7 of kind 20, is there beside it, so the ids must select the
        // right one.
        pServer = ServerList.SearchGameServer(kKindID, kServerID);
        Host.pRankManager = &RankManager;
        Room.InitRoomProtocol(pServer, &ServerList, &LogonUser, &Host);
        Room.SetClientSocket(&Socket);
        // Comes after the wiring, because it sends a real message through Room, which may call the
        // host while handling it.
        Configure(wServerType, wTables, wChairs);
        // Drops the lines caused by the setup, so a test's first TakeLog begins with its own
        // actions.
        zqtest::TakeLog();
    }
    ~RoomFixture() { CUserManager::DestroyFreeItems(); }

    // The body ends at an inaccessible page: a read past it faults.
    bool Read(WORD wMain, WORD wSub, Bytes& b) {
        tagCommandHead Command = {wMain, wSub};
        // An empty body arrives as a null pointer with size 0 and skips the guarded buffer.
        if (b.size() == 0) return Room.OnSocketRead(Command, nullptr, 0, &Socket);
        BYTE* pBody = Guarded.Place(b.size(), 0);
        memcpy(pBody, b.data(), b.size());
        bool bResult = Room.OnSocketRead(Command, pBody, b.size(), &Socket);
        // The room gets a writable buffer, so its changes are copied back. A test that sends the
        // same Bytes twice sends them as the first handling left them.
        memcpy(b.data(), pBody, b.size());
        return bResult;
    }
    // Holds 65536 bytes, enough for the largest body that size() can report. It is declared after
    // Room but is ready in time, since messages are sent only from the constructor body onwards.
    zqfuzz::GuardedBuffer<BYTE> Guarded{0x10000};
    bool Read(WORD wMain, WORD wSub) {
        Bytes b;
        return Read(wMain, wSub, b);
    }
    void Configure(WORD wServerType, WORD wTables, WORD wChairs) {
        Bytes b(16);
        // Type at offset 2, tables at 4, chairs at 6, the rest zero. With the defaults, offset 4
        // holds 8 and offset 6 holds 4.
        b.Put<WORD>(2, wServerType).Put<WORD>(4, wTables).Put<WORD>(6, wChairs);
        Read(ROOM_MAIN_CONFIG, ROOM_CONFIG_SERVER, b);
    }
    // A normal server's user-come head with a nick name item.
    static Bytes UserCome(DWORD dwUserID, const wchar_t* pszName, WORD wTable = INVALID_TABLE,
                          WORD wChair = INVALID_CHAIR, BYTE cbStatus = USER_FREE, INT64 lScore = 0) {
        // The head is 96 bytes and the name item starts right behind it, so a test can still Put
        // other head fields afterwards without moving the item. The id at offset 8 is derived:
        // user 2001 gets 7001.
        Bytes b(96);
        b.Put<DWORD>(4, dwUserID).Put<DWORD>(8, dwUserID + 5000).Put<WORD>(24, wTable).Put<WORD>(26, wChair);
        b.Put<BYTE>(28, cbStatus).Put<INT64>(40, lScore);
        b.Item(DTP_USER_NICKNAME, pszName, (WORD)((wcslen(pszName) + 1) * 2));
        return b;
    }
    // A match server's user-come head.
    static Bytes MatchUserCome(DWORD dwUserID, const wchar_t* pszName, DWORD dwMatch1, DWORD dwMatch2,
                               INT64 lScore, DWORD dwMatchScore, BYTE cbMaster = 0) {
        // This head is 88 bytes and places its fields differently: the table is at 20 instead of
        // 24 and the score at 56 instead of 40. The 0xFFFF at offset 40 means no waiting line; a
        // test overwrites it with a line number such as 3.
        Bytes b(88);
        b.Put<DWORD>(4, dwUserID).Put<BYTE>(12, cbMaster).Put<WORD>(20, INVALID_TABLE).Put<WORD>(22, INVALID_CHAIR);
        b.Put<BYTE>(24, USER_FREE).Put<DWORD>(32, dwMatch1).Put<DWORD>(36, dwMatch2).Put<WORD>(40, 0xFFFF);
        b.Put<INT64>(56, lScore).Put<DWORD>(80, dwMatchScore);
        b.Item(DTP_USER_NICKNAME, pszName, (WORD)((wcslen(pszName) + 1) * 2));
        return b;
    }
    bool Come(DWORD dwUserID, const wchar_t* pszName, WORD wTable = INVALID_TABLE, WORD wChair = INVALID_CHAIR,
              BYTE cbStatus = USER_FREE, INT64 lScore = 0) {
        // Builds the normal layout only. For a match server, pass the result of MatchUserCome to
        // Read.
        Bytes b = UserCome(dwUserID, pszName, wTable, wChair, cbStatus, lScore);
        return Read(ROOM_MAIN_USER, ROOM_USER_COME, b);
    }
    bool Status(DWORD dwUserID, WORD wTable, WORD wChair, BYTE cbStatus) {
        // Bytes 9 to 11 stay zero. USER_NONE makes the user leave, after which User returns null
        // for that id and pointers fetched earlier must not be used.
        Bytes b(12);
        b.Put<DWORD>(0, dwUserID).Put<WORD>(4, wTable).Put<WORD>(6, wChair).Put<BYTE>(8, cbStatus);
        return Read(ROOM_MAIN_USER, ROOM_USER_STATUS, b);
    }
    IUserItem* User(DWORD dwUserID) { return Room.GetUserManager().SearchUserItem(dwUserID); }
};

// Copies the texts into wide strings, so that a comparison with the log checks contents and order,
// not addresses. A temporary c_str() may therefore be passed in the list.
inline std::vector<std::wstring> Lines(std::initializer_list<const wchar_t*> l) {
    std::vector<std::wstring> v;
    for (const wchar_t* p : l) v.push_back(p);
    return v;
}

}  // namespace roomtest
