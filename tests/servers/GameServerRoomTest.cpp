// The room's protocol core over a real socket against the local game server
// (gameserver.py): the logon road to the service state, the users and
// tables it brings, a seat change, and the logon's refusals and breaks.
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomProtocol.h"
#include "servers/LocalRoom.h"
#include "servers/ScriptedServer.h"
#include "IClientSocket.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// player1's password token: the upper-case MD5 digest of "123456".
const wchar_t kToken[] = L"E10ADC3949BA59ABBE56E057F20F883E";
const DWORD kPlayer1 = 10001;
const WORD kServerID = 100;

class CHost : public IRoomHost {
public:
    std::vector<std::wstring> Messages;
    int nClosed = 0;
    WORD wTables = 0, wChairs = 0;
    std::map<WORD, bool> Playing, Locked;
    std::map<std::pair<WORD, WORD>, DWORD> Grid;
    int nListed = 0;
    std::vector<std::wstring> Seats;

    int ShowMessage(LPCWSTR pszText, UINT, UINT) override {
        Messages.push_back(pszText);
        return IDCANCEL;
    }
    void CloseRoom(bool) override { nClosed++; }
    bool CreateTableFrame(WORD wTableCount, WORD wChairCount) override {
        wTables = wTableCount;
        wChairs = wChairCount;
        return true;
    }
    void SetTablePlayFlag(WORD t, bool b) override { Playing[t] = b; }
    void SetTableLockFlag(WORD t, bool b) override { Locked[t] = b; }
    void SetTableUserInfo(WORD t, WORD c, IUserItem* p) override {
        if (p != nullptr)
            Grid[{t, c}] = p->GetUserID();
        else
            Grid.erase({t, c});
    }
    IUserItem* GetTableUserInfo(WORD, WORD) override { return nullptr; }
    void InsertUserListItem(IUserItem*) override { nListed++; }
    void DeleteUserListItem(IUserItem*) override { nListed--; }
    void OnOwnSeatChanged(WORD t, WORD c, BYTE s) override {
        Seats.push_back(std::to_wstring(t) + L"," + std::to_wstring(c) + L"," + std::to_wstring(s));
    }
};

// One room with its server list, logged-on user, page stand-in and socket.
class CRoomRun {
public:
    CRoomRun() {
        memset(&m_LogonUser, 0, sizeof(m_LogonUser));
        m_LogonUser.dwUserID = kPlayer1;
        wcscpy(m_LogonUser.szPasswordToken, kToken);
        // Loaded by name, as the lobby loads it.
        m_hWireLink = ::LoadLibraryW(L"WireLink.dll");
        typedef void* (*CreateFunction)(const GUID&, DWORD);
        CreateFunction pCreate =
            m_hWireLink != nullptr ? (CreateFunction)::GetProcAddress(m_hWireLink, "CreateClientSocket") : nullptr;
        if (pCreate != nullptr) m_pSocket = static_cast<IClientSocket*>(pCreate(IID_IClientSocket, VER_IClientSocket));
    }
    ~CRoomRun() {
        if (m_pSocket != nullptr) {
            m_pSocket->CloseSocket(false);
            m_pSocket->Release();
        }
        if (m_hWireLink != nullptr) ::FreeLibrary(m_hWireLink);
    }

    // Starts the server with one mode for the first connection and connects
    // a room of the TileClient kind to it.
    bool Enter(const char* pszMode, const wchar_t* pszName) {
        std::string Scenario = std::string("{\"timeout\": 60, \"kinds\": [10], \"users\": 8, \"connections\": [\"") +
                               pszMode + "\"]}";
        if (m_pSocket == nullptr || !m_Server.Start(Scenario, pszName, "gameserver.py")) return false;
        CListServer* pListServer =
            zqtest::InsertLocalRoom(m_ServerList, kServerID, m_Server.GetPort(), L"四人麻将 1 区");
        if (!m_Room.InitRoomProtocol(pListServer, &m_ServerList, &m_LogonUser, &m_Host))
            return false;
        BYTE cbMachine[ROOM_MACHINE_ID_SIZE] = {1, 2, 3, 4, 5, 6};
        m_Room.SetLogonValues(10, cbMachine);
        m_Room.SetClientSocket(m_pSocket);
        m_pSocket->SetSocketSink(static_cast<IClientSocketSink*>(&m_Room));
        m_Room.SetRoomStatus(RS_CONNECTING);
        return m_pSocket->Connect(L"127.0.0.1", m_Server.GetPort());
    }
    bool WaitStatus(enRoomStatus Status) {
        return zqtest::PumpUntil([&] { return m_Room.GetRoomStatus() == Status; }, 15000);
    }

    zqtest::CScriptedServer m_Server;
    CServerListData m_ServerList;
    tagLogonUser m_LogonUser;
    CHost m_Host;
    CRoomProtocol m_Room;
    HMODULE m_hWireLink = nullptr;
    IClientSocket* m_pSocket = nullptr;
};

class GameServerRoom : public ::testing::Test {
protected:
    // The framework's application, as in the lobby: WireLink's window needs it.
    static void SetUpTestSuite() {
        static CWinApp s_App(L"GameServerRoomTest");
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    }
    void SetUp() override { CUserManager::DestroyFreeItems(); }
    void TearDown() override { CUserManager::DestroyFreeItems(); }
};

TEST_F(GameServerRoom, ReachesServiceWithItsUsersAndTablesAndChangesSeat) {
    CRoomRun r;
    ASSERT_TRUE(r.Enter("normal", L"GameServerRoom_service"));
    ASSERT_TRUE(r.WaitStatus(RS_SERVICE)) << r.m_Server.LogText();
    EXPECT_EQ(std::vector<std::wstring>{}, r.m_Host.Messages);
    EXPECT_EQ(60, r.m_Host.wTables);
    EXPECT_EQ(4, r.m_Host.wChairs);
    ASSERT_NE(nullptr, r.m_Room.GetMeUserItem());
    EXPECT_EQ(kPlayer1, r.m_Room.GetMeUserItem()->GetUserID());
    EXPECT_EQ(9, r.m_Host.nListed);
    EXPECT_TRUE(r.m_Host.Playing[0]);
    EXPECT_TRUE(r.m_Host.Locked[4]);
    EXPECT_FALSE(r.m_Host.Locked[0]);
    // tables 0 to 3 seat the first 8 users: 4, 3 and 1 of them
    EXPECT_EQ(8u, r.m_Host.Grid.size());
    EXPECT_EQ(1u, r.m_Host.Grid.count({1, 2}));
    EXPECT_EQ(0u, r.m_Host.Grid.count({1, 3}));

    // a sit request at a free chair comes back as the own user's new seat
    BYTE cbSit[8] = {5, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_TRUE(r.m_Room.SendData(ROOM_MAIN_USER, ROOM_USER_SIT, cbSit, sizeof(cbSit)));
    ASSERT_TRUE(zqtest::PumpUntil([&] { return r.m_Room.GetMeUserInfo()->wTableID == 5; }, 10000));
    EXPECT_EQ(kPlayer1, (r.m_Host.Grid[{5, 0}]));
    EXPECT_EQ(USER_SEATED, r.m_Room.GetMeUserInfo()->cbUserStatus);
    bool bLogged = false;
    for (const std::string& Line : r.m_Server.LogLines())
        if (Line.find("sit table=5 chair=0 password= -> ok") != std::string::npos) bLogged = true;
    EXPECT_TRUE(bLogged) << r.m_Server.LogText();
    EXPECT_EQ(std::vector<std::string>{}, r.m_Server.Errors());
}

// The refusals and the breaks during the logon all end in the closed state
// and close the room; only the refusals show a text.
TEST_F(GameServerRoom, RefusalsAndBreaksDuringTheLogonCloseTheRoom) {
    struct Case {
        const char* pszMode;
        const wchar_t* pszName;
        std::vector<std::wstring> Messages;
    };
    const std::wstring kBroken = L"由于网络问题，您已经与服务器断开连接，请重新连接";
    const Case kCases[] = {
        {"refuse", L"GameServerRoom_refuse", {L"抱歉，该房间人数已满，请稍后再试！"}},
        {"refuse_empty", L"GameServerRoom_refuse_empty", {}},
        {"close_success", L"GameServerRoom_close_success", {kBroken}},
        {"close_users", L"GameServerRoom_close_users", {kBroken}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszMode);
        CRoomRun Run;
        ASSERT_TRUE(Run.Enter(c.pszMode, c.pszName));
        ASSERT_TRUE(Run.WaitStatus(RS_CLOSED)) << Run.m_Server.LogText();
        zqtest::PumpUntil([&] { return Run.m_Host.nClosed > 0; }, 3000);
        EXPECT_EQ(1, Run.m_Host.nClosed);
        EXPECT_EQ(c.Messages, Run.m_Host.Messages);
        CUserManager::DestroyFreeItems();
    }
}

}  // namespace
