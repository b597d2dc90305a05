// The game room's messages through the room's feed entry (OnSocketRead of a
// room of a normal or of a match server, without a page), a run of messages
// per input so that users, tables and configurations build up and meet later
// messages. Each input gets a new room; each body ends at a guard page. No
// crash, no hang; the refusals are counted.
// An input is a room byte, then messages: WORD body size, main, sub, body.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/room/RoomProtocol.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

const size_t kMaxMessages = 16;

// (main, sub, size, word at 0, word at 2) of the room's tests.
struct Message {
    WORD wMain, wSub, wSize;
    int nWord0, nWord2;
};
const Message kMessages[] = {
    {1, 100, 0, -1, -1},   {1, 101, 4, -1, -1},  {1, 102, 0, -1, -1},  {1, 103, 8, -1, -1},  {1, 103, 12, -1, -1},
    {1, 150, 3, -1, -1},   {2, 6, 96, -1, -1},   {2, 7, 12, -1, -1},   {2, 8, 40, -1, -1},   {2, 9, 16, -1, -1},
    {2, 10, 16, -1, -1},   {2, 11, 16, -1, -1},  {2, 12, 8, -1, -1},   {2, 14, 4, -1, -1},   {2, 15, 2, -1, -1},
    {2, 16, 20, -1, -1},   {2, 17, 32, -1, -1},  {2, 19, 8, -1, -1},   {3, 100, 16, 0, 2},   {3, 103, 2, 0, -1},
    {3, 103, 38, 1, -1},   {3, 104, 0, -1, -1},  {4, 100, 5, 3, -1},   {4, 101, 4, 1, -1},   {6, 5, 3, -1, -1},
    {10, 100, 8, 1, 4},    {10, 101, 8, 1, 4},   {10, 103, 1, -1, -1}, {11, 100, 16, 10, -1}, {11, 100, 0, -1, -1},
    {11, 101, 3, -1, -1},  {12, 3, 5, -1, -1},   {100, 1, 2046, -1, -1}, {101, 9, 0, -1, -1}, {102, 1, 7, -1, -1},
    {103, 104, 8, -1, -1}, {103, 101, 48, -1, -1}, {104, 3, 5, -1, -1},
};

void PutMessage(Bytes& Data, const Message& m) {
    zqfuzz::PutWord(Data, m.wSize);
    zqfuzz::PutWord(Data, m.wMain);
    zqfuzz::PutWord(Data, m.wSub);
    Bytes Body(m.wSize, 0);
    if (m.nWord0 >= 0 && m.wSize >= 2) Body[0] = (BYTE)m.nWord0, Body[1] = (BYTE)(m.nWord0 >> 8);
    if (m.nWord2 >= 0 && m.wSize >= 4) Body[2] = (BYTE)m.nWord2, Body[3] = (BYTE)(m.nWord2 >> 8);
    Data.insert(Data.end(), Body.begin(), Body.end());
}

class RoomProtocolDriver : public zqfuzz::Driver {
public:
    RoomProtocolDriver() : m_Message(sizeof(tagCommandHead) + SOCKET_DATA_MAX) {}

    bool Start() override { return m_Folder.Enter(L"Room"); }

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        const size_t nCount = sizeof(kMessages) / sizeof(kMessages[0]);
        for (size_t i = 0; i < nCount; i++) {
            Bytes Data = {(BYTE)(i & 1)};
            PutMessage(Data, kMessages[i]);
            Seeds.push_back(Data);
        }
        // Runs: the logon, the configuration, then users and tables.
        for (size_t nStart = 0; nStart < nCount; nStart += 5) {
            Bytes Data = {(BYTE)(nStart & 1)};
            for (size_t i = nStart; i < nCount && i < nStart + 8; i++) PutMessage(Data, kMessages[i]);
            Seeds.push_back(Data);
        }
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 2, 4, 8, 16, 32, 40, 96, 2046, 2047, SOCKET_DATA_MAX, 0xFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.empty()) return zqfuzz::Refused;
        const bool bMatch = (Data[0] & 1) != 0;
        RoomProtocolFeedReset();
        size_t n = 1;
        bool bAllTaken = true;
        for (size_t nMessage = 0; nMessage < kMaxMessages && n + 6 <= Data.size(); nMessage++) {
            size_t nBody = zqfuzz::GetWord(&Data[n]);
            n += 2;
            if (nBody > Data.size() - n - 4) nBody = Data.size() - n - 4;
            if (nBody > SOCKET_DATA_MAX) nBody = SOCKET_DATA_MAX;  // more never comes from the socket
            // Head and body, the body ending at the guard page.
            BYTE* pMessage = m_Message.Place(4 + nBody, 0);
            memcpy(pMessage, &Data[n], 4 + nBody);
            if (!RoomProtocolFeed(pMessage, 4 + nBody, bMatch)) bAllTaken = false;
            n += 4 + nBody;
        }
        return bAllTaken ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    zqfuzz::RunFolder m_Folder;
    zqfuzz::GuardedBuffer<BYTE> m_Message;
};

}  // namespace

ZQ_FUZZ_DRIVER(RoomProtocolDriver)
