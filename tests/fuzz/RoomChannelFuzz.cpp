// The room's side of the game channel: what a game process may send the
// room window (OnChannelMessage of the room's game link), from the bound game
// window or from a stranger's. Each input gets a room whose own user sits,
// a started game (this process stands in for it) whose window has opened
// the channel, and a run of messages; each body ends at a guard page. A
// relay reaches the room's socket exactly as the game framed it, and nothing
// a stranger sends reaches the socket.
// An input is messages: BYTE sender (bit 0: the stranger), WORD main, WORD
// sub, WORD body size, body.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/room/RoomGameLink.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

// Run sets up a room on a CountingSocket and a SelfLink, lets m_hGame open the channel, and then
// plays at most this many messages from m_hGame or m_hStranger; input after the last of them is
// ignored. The socket count and the bound window are noted before each message and compared
// afterwards, which shows what that one message caused. The windows and the shared record are made
// once in Start and serve all runs, while socket and link are new in each. Setup order matters:
// the room is filled and in service before the link starts its game, and the open comes last.
const size_t kMaxMessages = 16;

// The room's socket: what was sent last, and how often.
class CountingSocket : public IClientSocket {
public:
    // Counts sends through both SendData overloads, since the short one calls the long one and is
    // counted there once.
    int nSent = 0;
    WORD wMain = 0, wSub = 0;
    Bytes Data;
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
    // Together with IsValid this presents a working connection, so the socket itself gives the
    // room no reason to hold a message back.
    enSocketStatus GetSocketStatus() override { return SocketConnected; }
    bool Connect(LPCWSTR, WORD) override { return true; }
    bool Connect(DWORD, WORD) override { return true; }
    bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override {
        nSent++;
        wMain = wMainCmdID;
        wSub = wSubCmdID;
        const BYTE* p = static_cast<const BYTE*>(pData);
        // A null pointer stores an empty body whatever size came with it, so the range never
        // starts from null with a length.
        Data.assign(p, p + (pData != nullptr ? wDataSize : 0));
        return true;
    }
    bool SendData(WORD wMainCmdID, WORD wSubCmdID) override { return SendData(wMainCmdID, wSubCmdID, nullptr, 0); }
    bool CloseSocket(bool) override { return true; }
};

// This process is the game the link started.
class SelfLink : public CRoomGameLink {
public:
    using CRoomGameLink::CRoomGameLink;

protected:
    bool CreateGameProcess(LPWSTR, PROCESS_INFORMATION& Info) override {
        // A real handle is opened instead of the pseudo handle, so it can be waited on and closed
        // like that of a started process. It carries SYNCHRONIZE alone, so a TerminateProcess
        // through it is denied and stopping the game cannot end the fuzzer this way.
        Info.hProcess = OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId());
        Info.dwProcessId = GetCurrentProcessId();
        return Info.hProcess != nullptr;
    }
};

// The head takes seven bytes: the sender at offset 0, main at 1, sub at 3 and the size at 5, the
// offsets Run reads. The six-byte Relay seed therefore adds 13 bytes.
void PutMessage(Bytes& Data, BYTE cbSender, WORD wMain, WORD wSub, const Bytes& Body) {
    Data.push_back(cbSender);
    zqfuzz::PutWord(Data, wMain);
    zqfuzz::PutWord(Data, wSub);
    zqfuzz::PutWord(Data, (WORD)Body.size());
    Data.insert(Data.end(), Body.begin(), Body.end());
}

class RoomChannelDriver : public zqfuzz::Driver {
public:
    // The buffer holds the largest body Run can place, because Run cuts each body to the same
    // limit first.
    RoomChannelDriver() : m_Body(IPC_PACKET_DATA_MAX) {}

    bool Start() override {
        if (!m_Folder.Enter(L"RoomChannel")) return false;
        // The system's STATIC class needs no registration, and without WS_VISIBLE the window stays
        // hidden; only its handle is needed, to tell one sender from the other.
        m_hGame = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        m_hStranger = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // Process ID and tick count go into the name, so that fuzzers running side by side do not
        // meet in one shared record.
        if (!BuildShareName(L"fuzz", GetCurrentProcessId(), (long)GetTickCount(), 0, m_szShareName)) return false;
        // The stranger's window is also the one given to the link here and in AttachProcessLink,
        // so a stranger's message carries a valid window that is just not the game's.
        m_pRecord = CreateProcessLink(m_szShareName, nullptr, m_hStranger, &m_hMapping);
        return m_hGame != nullptr && m_hStranger != nullptr && m_pRecord != nullptr;
    }

    std::vector<Bytes> Seeds() override {
        // The first four bytes of a relay are main and sub, low byte first. Relay is thus 100/1
        // with the data AB CD, and Head is 101/101 with no data, the shortest relay that may be
        // taken.
        Bytes Relay = {100, 0, 1, 0, 0xAB, 0xCD}, Head = {101, 0, 101, 0}, Seat = {2, 0, 1, 0}, NoSeat = {0xFF, 0xFF, 1, 0};
        std::vector<Bytes> Seeds;
        Bytes Data;
        PutMessage(Data, 0, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, Relay);
        PutMessage(Data, 0, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, Head);
        PutMessage(Data, 1, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, Relay);
        Seeds.push_back(Data);
        Data.clear();
        PutMessage(Data, 0, IPC_MAIN_PROCESS, IPC_SUB_TAKE_SEAT, Seat);
        PutMessage(Data, 0, IPC_MAIN_PROCESS, IPC_SUB_TAKE_SEAT, NoSeat);
        PutMessage(Data, 1, IPC_MAIN_PROCESS, IPC_SUB_TAKE_SEAT, Seat);
        PutMessage(Data, 0, IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE, Bytes());
        Seeds.push_back(Data);
        Data.clear();
        // The stranger tries to open and close around the game's own open and close, and the last
        // relay arrives after the game has closed.
        PutMessage(Data, 1, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN, Bytes());
        PutMessage(Data, 0, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN, Bytes());
        PutMessage(Data, 1, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE, Bytes());
        PutMessage(Data, 0, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_CLOSE, Bytes());
        PutMessage(Data, 0, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_SERVER, Relay);
        Seeds.push_back(Data);
        return Seeds;
    }
    // The sizes 3, 4 and 5 lie around the four bytes a relay needs for main and sub; 0xFFFF is the
    // most a size field can state.
    std::vector<DWORD> Bounds() override { return {0, 3, 4, 5, IPC_RELAY_DATA_MAX, IPC_PACKET_DATA_MAX, 0xFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        // A fresh room of the feed (its own user's id is 1): me seated at
        // table 0, in service, the game linked.
        RoomProtocolFeedReset();
        CRoomProtocol& Room = *RoomProtocolFeedRoom(false);
        CountingSocket Socket;
        Room.SetClientSocket(&Socket);
        Feed(ROOM_MAIN_CONFIG, ROOM_CONFIG_SERVER, {0, 0, 2, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Bytes Me(96, 0);
        // Byte 4 is the low byte of the user ID and byte 28 the status; the rest stays zero, which
        // leaves the user at table 0.
        Me[4] = 1, Me[28] = USER_SEATED;
        Feed(ROOM_MAIN_USER, ROOM_USER_COME, Me);
        Room.SetRoomStatus(RS_SERVICE);
        SelfLink Link(Room);
        Link.AttachProcessLink(m_pRecord, m_szShareName, m_hStranger, L"C:\\");
        if (Link.StartGameClient() != 1) zqfuzz::Fail("the stand-in game did not start");
        IPC_Head Open = {IPC_VER, 0, IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_OPEN};
        // This open binds m_hGame as the game's window before any input is read, so the stranger's
        // messages meet a channel that already has an owner.
        if (!Link.OnChannelMessage(&Open, nullptr, 0, m_hGame)) zqfuzz::Fail("the game's open was refused");
        Socket.nSent = 0;

        bool bAllTaken = true;
        size_t n = 0;
        for (size_t nMessage = 0; nMessage < kMaxMessages && n + 7 <= Data.size(); nMessage++) {
            bool bStranger = (Data[n] & 1) != 0;
            IPC_Head Head = {IPC_VER, 0, zqfuzz::GetWord(&Data[n + 1]), zqfuzz::GetWord(&Data[n + 3])};
            size_t nBody = zqfuzz::GetWord(&Data[n + 5]);
            n += 7;
            // n already stands behind the head here, so the difference is exactly what is left for
            // the body and cannot go below zero.
            if (nBody > Data.size() - n) nBody = Data.size() - n;
            if (nBody > IPC_PACKET_DATA_MAX) nBody = IPC_PACKET_DATA_MAX;  // the channel's limit
            Head.wPacketSize = (WORD)nBody;
            BYTE* pBody = m_Body.Place(nBody, 0);
            // An empty body may stand at the very end of the input, where Data[n] would index past
            // the last byte, so the copy is skipped.
            if (nBody > 0) memcpy(pBody, &Data[n], nBody);
            n += nBody;
            // The game may change the binding itself, by a close for example, so a stranger's
            // message is measured against the window bound just before it and not against m_hGame.
            HWND hBound = Link.GetGameWindow();
            int nBefore = Socket.nSent;
            bool bTaken = Link.OnChannelMessage(&Head, nBody > 0 ? pBody : nullptr, (WORD)nBody,
                                                bStranger ? m_hStranger : m_hGame);
            if (!bTaken) bAllTaken = false;
            // This holds for refused messages too: a stranger's message that is turned down but
            // sent all the same still fails.
            if (bStranger && Socket.nSent != nBefore) zqfuzz::Fail("a stranger's message reached the server");
            if (bStranger && Link.GetGameWindow() != hBound) zqfuzz::Fail("a stranger changed the bound window");
            if (!bStranger && Head.wMainCmdID == IPC_MAIN_RELAY && bTaken) {
                // The length is tested before the next line reads four bytes of the body. A
                // refused relay from the game is not examined, it only makes the verdict Refused.
                if (Socket.nSent != nBefore + 1 || nBody < 4) zqfuzz::Fail("a taken relay was not sent once");
                WORD wMain = (WORD)(pBody[0] | (pBody[1] << 8)), wSub = (WORD)(pBody[2] | (pBody[3] << 8));
                // For the body 100, 0, 1, 0, AB, CD the socket must show main 100, sub 1 and the
                // two bytes AB CD. With exactly four bytes the data must be empty and there is
                // nothing to compare.
                if (Socket.wMain != wMain || Socket.wSub != wSub || Socket.Data.size() != nBody - 4 ||
                    (nBody > 4 && memcmp(Socket.Data.data(), pBody + 4, nBody - 4) != 0))
                    zqfuzz::Fail("the relay reached the server changed");
            }
        }
        Link.StopGameClient(true);
        // Socket is a local of this run, so the room has to let go of it before Run returns.
        Room.SetClientSocket(nullptr);
        RoomProtocolFeedReset();
        return bAllTaken ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    void Feed(WORD wMain, WORD wSub, const Bytes& Body) {
        // The room's feed takes main and sub as two words, low byte first, directly before the
        // body; there is no size field, as the length is passed beside it.
        Bytes Message = {(BYTE)wMain, (BYTE)(wMain >> 8), (BYTE)wSub, (BYTE)(wSub >> 8)};
        Message.insert(Message.end(), Body.begin(), Body.end());
        RoomProtocolFeed(Message.data(), Message.size(), false);
    }

    zqfuzz::RunFolder m_Folder;
    zqfuzz::GuardedBuffer<BYTE> m_Body;
    HWND m_hGame = nullptr;
    HWND m_hStranger = nullptr;
    HANDLE m_hMapping = nullptr;
    tagProcessLink* m_pRecord = nullptr;
    wchar_t m_szShareName[PROCESS_LINK_NAME_MAX + 1] = L"";
};

}  // namespace

ZQ_FUZZ_DRIVER(RoomChannelDriver)
