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

// One message with the body given.
void PutBody(Bytes& Data, WORD wMain, WORD wSub, const Bytes& Body) {
    zqfuzz::PutWord(Data, (WORD)Body.size());
    zqfuzz::PutWord(Data, wMain);
    zqfuzz::PutWord(Data, wSub);
    Data.insert(Data.end(), Body.begin(), Body.end());
}

template <class T> void PutAt(Bytes& Body, size_t nOffset, T Value) {
    if (Body.size() < nOffset + sizeof(T)) Body.resize(nOffset + sizeof(T), 0);
    memcpy(&Body[nOffset], &Value, sizeof(T));
}

// A match room's run: the configuration, the own user (id 1) and another,
// then every match message of the room's tests.
Bytes MatchRun(size_t nFirst) {
    Bytes Data = {1};
    Bytes Config(16, 0);
    PutAt<WORD>(Config, 2, 4);
    PutAt<WORD>(Config, 4, 1);
    PutAt<WORD>(Config, 6, 4);
    PutBody(Data, 3, 100, Config);
    for (DWORD dwUserID : {1u, 2u}) {
        Bytes Come(88, 0);
        PutAt<DWORD>(Come, 4, dwUserID);
        PutAt<WORD>(Come, 20, 0xFFFF);
        PutAt<WORD>(Come, 22, 0xFFFF);
        PutAt<WORD>(Come, 40, 0xFFFF);
        PutAt<WORD>(Come, 88, 4);
        PutAt<BYTE>(Come, 90, 3);
        PutAt<WCHAR>(Come, 92, L'A');
        PutAt<WCHAR>(Come, 94, 0);
        PutBody(Data, 2, 6, Come);
    }
    std::vector<std::pair<WORD, Bytes>> Match;
    Bytes SignUp(8, 0);
    PutAt<DWORD>(SignUp, 0, 1);
    SignUp[4] = 1;
    Match.push_back({2, SignUp});
    Bytes Score(8, 0);
    PutAt<DWORD>(Score, 0, 2);
    PutAt<DWORD>(Score, 4, 50);
    Match.push_back({3, Score});
    Bytes Group(16, 0);
    PutAt<DWORD>(Group, 0, 1);
    PutAt<DWORD>(Group, 8, 7);
    PutAt<DWORD>(Group, 12, 1);
    Match.push_back({5, Group});
    Bytes Queue(16, 0);
    PutAt<DWORD>(Queue, 0, 2);
    PutAt<INT64>(Queue, 8, 1000);
    Match.push_back({6, Queue});
    Match.push_back({7, Bytes(1, 2)});
    Bytes MatchConfig(8, 0);
    PutAt<WORD>(MatchConfig, 4, 64);
    PutAt<WCHAR>(MatchConfig, 8, L'C');
    PutAt<WCHAR>(MatchConfig, 10, 0);
    Match.push_back({9, MatchConfig});
    Bytes Text(4, 0);
    PutAt<WCHAR>(Text, 4, L'T');
    PutAt<WCHAR>(Text, 6, 0);
    Match.push_back({10, Text});
    Match.push_back({11, Bytes()});
    Match.push_back({12, Bytes(256, 0x41)});
    Match.push_back({13, Bytes()});
    for (size_t i = nFirst; i < Match.size(); i++) PutBody(Data, 6, Match[i].first, Match[i].second);
    return Data;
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
        // Match rooms: each run starts at another match message.
        for (size_t nFirst = 0; nFirst < 10; nFirst += 3) Seeds.push_back(MatchRun(nFirst));
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 2, 4, 8, 16, 32, 40, 72, 73, 96, 256, 257, 2046, 2047, SOCKET_DATA_MAX, 0xFFFF}; }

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
