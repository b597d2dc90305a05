// The record queue: placement, wrap, growth and normalisation of the ring.
#include "shared/baselib/DataStorage.h"
#include <gtest/gtest.h>
#include <time.h>
#include <deque>
#include <vector>

namespace {

// Exposes the ring positions.
class CProbeStorage : public CDataStorage {
public:
    DWORD InsertPos() const { return m_dwInsertPos; }
    DWORD TerminalPos() const { return m_dwTerminalPos; }
    DWORD QueryPos() const { return m_dwDataQueryPos; }
    DWORD BufferSize() const { return m_dwBufferSize; }
};

// A queue and the records it should hold, in order; records carry their
// identifier in every data byte.
struct QueueModel {
    CProbeStorage Storage;
    std::deque<std::pair<WORD, WORD>> Expected;  // identifier, data size
    WORD wNextId = 1;

    void Add(WORD wDataSize) {
        std::vector<BYTE> Data(wDataSize, (BYTE)wNextId);
        ASSERT_TRUE(Storage.AddData(wNextId, Data.data(), wDataSize, 7));
        Expected.emplace_back(wNextId, wDataSize);
        wNextId++;
    }
    void Take() {
        ASSERT_FALSE(Expected.empty());
        tagDataHead Head;
        BYTE cbBuffer[4096];
        ASSERT_TRUE(Storage.GetData(Head, cbBuffer, sizeof(cbBuffer)));
        EXPECT_EQ(Expected.front().first, Head.wIdentifier);
        ASSERT_EQ(Expected.front().second, Head.wDataSize);
        for (WORD i = 0; i < Head.wDataSize; i++) ASSERT_EQ((BYTE)Head.wIdentifier, cbBuffer[i]);
        EXPECT_EQ(7u, Head.dwInsertTime);
        Expected.pop_front();
    }
    void Drain() {
        // A failed check inside Take leaves the record expected: stop there.
        while (!Expected.empty() && !::testing::Test::HasFailure()) Take();
        if (::testing::Test::HasFailure()) return;
        tagDataHead Head;
        BYTE cbBuffer[16];
        EXPECT_FALSE(Storage.GetData(Head, cbBuffer, sizeof(cbBuffer))) << "no record comes back";
    }
};

TEST(DataStorage, EmptyQueueAndZeroSizeRecord) {
    CDataStorage Storage;
    tagDataHead Head;
    BYTE cbBuffer[8];
    EXPECT_FALSE(Storage.GetData(Head, cbBuffer, sizeof(cbBuffer)));
    ASSERT_TRUE(Storage.AddData(42, nullptr, 0, 0));
    tagBurthenInfo Info;
    ASSERT_TRUE(Storage.GetBurthenInfo(Info));
    EXPECT_EQ(8u, Info.dwDataSize);
    EXPECT_EQ(80u, Info.dwBufferSize) << "first buffer is ten records";
    EXPECT_EQ(1u, Info.dwDataPacketCount);
    ASSERT_TRUE(Storage.GetData(Head, cbBuffer, 0));
    EXPECT_EQ(0, Head.wDataSize);
    EXPECT_EQ(42, Head.wIdentifier);
    EXPECT_EQ(0, Storage.GetData(Head, cbBuffer, sizeof(cbBuffer)));
    EXPECT_FALSE(Storage.AddData(1, nullptr, 4, 0)) << "data missing for a non-zero size";
}

TEST(DataStorage, InsertTime) {
    CDataStorage Storage;
    DWORD dwBefore = (DWORD)(time(nullptr) / 1000);
    ASSERT_TRUE(Storage.AddData(1, "a", 1, 0));
    ASSERT_TRUE(Storage.AddData(2, "b", 1, 123456));
    DWORD dwAfter = (DWORD)(time(nullptr) / 1000);
    tagDataHead Head;
    char cBuffer[4];
    ASSERT_TRUE(Storage.GetData(Head, cBuffer, 4));
    EXPECT_GE(Head.dwInsertTime, dwBefore);
    EXPECT_LE(Head.dwInsertTime, dwAfter);
    ASSERT_TRUE(Storage.GetData(Head, cBuffer, 4));
    EXPECT_EQ(123456u, Head.dwInsertTime);
}

TEST(DataStorage, WrapsToTheFrontBeforeTheReadPosition) {
    QueueModel Model;
    for (int i = 0; i < 10; i++) Model.Add(2);  // f = 10: a 100-byte buffer, full
    ASSERT_EQ(100u, Model.Storage.BufferSize());
    for (int i = 0; i < 4; i++) Model.Take();  // records at [40, 100)
    Model.Add(30);                              // f = 38 fits before 40
    EXPECT_EQ(100u, Model.Storage.BufferSize()) << "no growth";
    EXPECT_EQ(38u, Model.Storage.InsertPos());
    EXPECT_EQ(100u, Model.Storage.TerminalPos());
    EXPECT_EQ(40u, Model.Storage.QueryPos());
    Model.Drain();  // the record at 40 first, the wrapped one last
}

TEST(DataStorage, GrowsWhenNeitherEndNorFrontHasRoom) {
    QueueModel Model;
    for (int i = 0; i < 8; i++) Model.Add(2);  // [0, 80) of a 100-byte buffer
    for (int i = 0; i < 3; i++) Model.Take();  // read at 30
    Model.Add(32);                               // f = 40: room in all, but not in one piece
    EXPECT_EQ(500u, Model.Storage.BufferSize()) << "grows by the larger of 10 f and half the buffer";
    EXPECT_EQ(0u, Model.Storage.QueryPos());
    EXPECT_EQ(90u, Model.Storage.InsertPos());
    Model.Add(400);                              // f = 408 fits at the end
    EXPECT_EQ(500u, Model.Storage.BufferSize());
    Model.Add(400);                              // grows by 10 f = 4080
    EXPECT_EQ(500u + 4080u, Model.Storage.BufferSize());
    Model.Drain();
}

// The reader used up the part before the wrap, then an append ends exactly at
// the read position: the queue must still give every record once, in order.
TEST(DataStorage, WrappedAppendEndingAtTheReadPosition) {
    QueueModel Model;
    for (int i = 0; i < 9; i++) Model.Add(2);  // [0, 90) of a 100-byte buffer
    for (int i = 0; i < 9; i++) Model.Take();  // read = end = 90, empty
    Model.Add(12);                               // f = 20 wraps to [0, 20)
    Model.Add(12);
    Model.Add(12);
    Model.Add(12);                               // [0, 80)
    Model.Add(2);                                // ends exactly at 90
    Model.Add(2);                                // room at the end of the buffer
    EXPECT_EQ(100u, Model.Storage.BufferSize());
    Model.Drain();

    // An empty queue whose wrapped record ends exactly at the read position,
    // followed at once by a record that fits at the old end.
    QueueModel Empty;
    for (int i = 0; i < 6; i++) Empty.Add(2);  // [0, 60) of a 100-byte buffer
    for (int i = 0; i < 6; i++) Empty.Take();  // read = end = insert = 60
    Empty.Add(52);                               // f = 60 wraps to [0, 60)
    Empty.Add(2);                                // f = 10
    EXPECT_EQ(100u, Empty.Storage.BufferSize());
    Empty.Drain();

    // The same shape, taken half-way and refilled across many rounds.
    for (int nRound = 0; nRound < 200; nRound++) {
        Model.Add((WORD)(nRound * 7 % 23));
        Model.Add((WORD)(nRound * 5 % 17));
        Model.Take();
        if (nRound % 3 == 0) Model.Take();
    }
    Model.Drain();
}

// The reader used up the part before the wrap while the wrapped record still
// waits; an append then ends exactly at the old read position and one more
// fits at the old end. The queue must start again at the front first.
TEST(DataStorage, AppendEndingAtTheUsedUpReadPositionWhileRecordsWait) {
    QueueModel Model;
    for (int i = 0; i < 9; i++) Model.Add(2);  // [0, 90) of a 100-byte buffer
    for (int i = 0; i < 4; i++) Model.Take();  // read at 40
    Model.Add(22);                               // f = 30 wraps to [0, 30): record 10
    EXPECT_EQ(30u, Model.Storage.InsertPos());
    EXPECT_EQ(90u, Model.Storage.TerminalPos());
    for (int i = 0; i < 5; i++) Model.Take();  // read = end = 90, record 10 waits
    Model.Add(52);                               // f = 60 fills [30, 90): record 11
    Model.Add(2);                                // f = 10: record 12
    EXPECT_EQ(100u, Model.Storage.BufferSize());
    EXPECT_EQ(0u, Model.Storage.QueryPos());
    Model.Drain();                               // 10, 11, 12
}

TEST(DataStorage, OrderKeptAcrossManyWrapsOfMixedSizes) {
    QueueModel Model;
    Model.Add(40);  // a 480-byte buffer to go round
    for (int i = 0; i < 3000; i++) {
        Model.Add((WORD)((i * 37) % 61));
        if (Model.Expected.size() > 4) {
            Model.Take();
            Model.Take();
        }
    }
    EXPECT_EQ(480u, Model.Storage.BufferSize()) << "the ring is reused";
    Model.Drain();
}

TEST(DataStorage, TooSmallOutputDropsTheRecord) {
    CDataStorage Storage;
    ASSERT_TRUE(Storage.AddData(1, "abcdef", 6, 1));
    ASSERT_TRUE(Storage.AddData(2, "xyz", 3, 1));
    tagDataHead Head;
    char cBuffer[8] = "-------";
    ASSERT_TRUE(Storage.GetData(Head, cBuffer, 5));
    EXPECT_EQ(1, Head.wIdentifier);
    EXPECT_EQ(0, Head.wDataSize);
    EXPECT_STREQ("-------", cBuffer) << "nothing copied";
    ASSERT_TRUE(Storage.GetData(Head, cBuffer, 3));
    EXPECT_EQ(2, Head.wIdentifier);
    EXPECT_EQ(3, Head.wDataSize);
    EXPECT_EQ(0, memcmp(cBuffer, "xyz", 3));
}

TEST(DataStorage, RemoveData) {
    CDataStorage Storage;
    ASSERT_TRUE(Storage.AddData(1, "abc", 3, 1));
    tagBurthenInfo Info;
    Storage.RemoveData(false);
    Storage.GetBurthenInfo(Info);
    EXPECT_EQ(0u, Info.dwDataSize);
    EXPECT_EQ(0u, Info.dwDataPacketCount);
    EXPECT_EQ(110u, Info.dwBufferSize) << "buffer kept";
    ASSERT_TRUE(Storage.AddData(2, "de", 2, 1));
    Storage.RemoveData(true);
    Storage.GetBurthenInfo(Info);
    EXPECT_EQ(0u, Info.dwBufferSize);
    tagDataHead Head;
    EXPECT_FALSE(Storage.GetData(Head, nullptr, 0));
    ASSERT_TRUE(Storage.AddData(3, "f", 1, 1));
    char cBuffer[2];
    ASSERT_TRUE(Storage.GetData(Head, cBuffer, sizeof(cBuffer)));
    EXPECT_EQ(3, Head.wIdentifier);
}

}  // namespace
