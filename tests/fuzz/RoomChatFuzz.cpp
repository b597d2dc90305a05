// The room chat's readers: the chat and private records alone, the same
// records and the match server's text message (6/10) through a room whose
// users are known (me, 2 and 3), and the history file of a conversation
// read into its count, its messages and its pages. Each body ends at a
// guard page. No crash, no hang; the refusals are counted.
// An input is a mode byte (0 chat record, 1 private record, 2 a room
// message: a sub-selector byte then the body, 3 a history file), then the
// bytes.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/room/RoomChat.h"
#include "hall/room/RoomProtocol.h"
#include "hall/room/ShortMessage.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

Bytes Join(BYTE cbMode, const BYTE* p, size_t n) {
    Bytes Data = {cbMode};
    Data.insert(Data.end(), p, p + n);
    return Data;
}

class RoomChatDriver : public zqfuzz::Driver {
public:
    RoomChatDriver() : m_Body(4 + SOCKET_DATA_MAX) {}

    bool Start() override { return m_Folder.Enter(L"RoomChat"); }

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        BYTE cb[SOCKET_DATA_MAX];
        Seeds.push_back(Join(0, cb, BuildChatRecord(2, 0, 0xFF, L"你好", cb)));
        Seeds.push_back(Join(1, cb, BuildPrivateMessage(2, 1, 0xFF, L"在吗", cb)));
        WORD w = BuildChatRecord(2, 3, 0, L"悄悄话", cb);
        Bytes Room = {2, 0};
        Room.insert(Room.end(), cb, cb + w);
        Seeds.push_back(Room);
        w = BuildPrivateMessage(1, 3, 0, L"回信", cb);
        Room = {2, 1};
        Room.insert(Room.end(), cb, cb + w);
        Seeds.push_back(Room);
        Seeds.push_back({2, 2, 0, 0, 0, 0, 'A', 0, 0, 0});
        Seeds.push_back({2, 2, 7, 0, 20, 0, 'B', 0});
        SYSTEMTIME t = {2026, 12, 0, 27, 9, 30, 5, 0};
        std::string History = FormatHistoryRecord(L"甲", L"你好", t, 1) + FormatHistoryRecord(L"乙", L"一\r\n二", t, 2);
        Seeds.push_back(Join(3, reinterpret_cast<const BYTE*>(History.data()), History.size()));
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 2, 3, 4, 18, 20, 32, 1024, 1025, 2046, 0xFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.empty()) return zqfuzz::Refused;
        size_t nBody = Data.size() - 1;
        if (nBody > SOCKET_DATA_MAX) nBody = SOCKET_DATA_MAX;
        const BYTE* pInput = Data.data() + 1;
        tagChatLine Line;
        switch (Data[0] & 3) {
        case 0: {
            BYTE* p = m_Body.Place(nBody, 0);
            memcpy(p, pInput, nBody);
            return ReadChatRecord(p, (WORD)nBody, Line) ? zqfuzz::Accepted : zqfuzz::Refused;
        }
        case 1: {
            BYTE* p = m_Body.Place(nBody, 0);
            memcpy(p, pInput, nBody);
            return ReadPrivateMessage(p, (WORD)nBody, Line) ? zqfuzz::Accepted : zqfuzz::Refused;
        }
        case 2:
            return RunRoom(pInput, nBody) ? zqfuzz::Accepted : zqfuzz::Refused;
        default: {
            size_t nFile = Data.size() - 1;
            size_t nTail = nFile < 10 ? nFile : 10;
            BYTE* pTail = m_Body.Place(nTail, 0);
            memcpy(pTail, pInput + nFile - nTail, nTail);
            ReadHistoryCount(pTail, nTail);
            std::vector<HistoryMessage> Messages = ReadHistoryMessages(pInput, nFile);
            WORD wPages = GetHistoryPageCount(Messages.size());
            GetHistoryPage(Messages, 0);
            GetHistoryPage(Messages, (WORD)(wPages - 1));
            return Messages.empty() ? zqfuzz::Refused : zqfuzz::Accepted;
        }
        }
    }

private:
    // Users 1 (the own user of the feed's room), 2 and 3 arrive, then the
    // message.
    bool RunRoom(const BYTE* pInput, size_t nSize) {
        if (nSize < 1) return false;
        RoomProtocolFeedReset();
        for (DWORD dwUserID = 1; dwUserID <= 3; dwUserID++) {
            BYTE cbCome[4 + 96] = {2, 0, ROOM_USER_COME, 0};
            memcpy(cbCome + 4 + 4, &dwUserID, sizeof(DWORD));
            cbCome[4 + 24] = 0xFF, cbCome[4 + 25] = 0xFF, cbCome[4 + 26] = 0xFF, cbCome[4 + 27] = 0xFF;
            cbCome[4 + 28] = 1;
            RoomProtocolFeed(cbCome, sizeof(cbCome), false);
        }
        static const WORD kCommands[3][2] = {{ROOM_MAIN_USER, ROOM_USER_CHAT},
                                             {ROOM_MAIN_USER, ROOM_USER_PRIVATE_CHAT},
                                             {ROOM_MAIN_MATCH, ROOM_MATCH_MESSAGE}};
        const WORD* pCommand = kCommands[pInput[0] % 3];
        size_t nBody = nSize - 1;
        BYTE* p = m_Body.Place(4 + nBody, 0);
        memcpy(p, &pCommand[0], 2);
        memcpy(p + 2, &pCommand[1], 2);
        memcpy(p + 4, pInput + 1, nBody);
        return RoomProtocolFeed(p, 4 + nBody, false);
    }

    zqfuzz::RunFolder m_Folder;
    zqfuzz::GuardedBuffer<BYTE> m_Body;
};

}  // namespace

ZQ_FUZZ_DRIVER(RoomChatDriver)
