// Describe items: the writer's capacity rule and the reader's walk over
// well-formed, truncated and overrunning tails.
#include "DescribeItem.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

// A head followed by n data bytes of value fill.
Bytes Item(WORD wSize, BYTE cbType, BYTE cbFill = 0xAB, BYTE cbReserved = 0) {
    // The size is stored low byte first and counts only the data, not the 4-byte head. Item(2, 3)
    // gives 02 00 03 00 AB AB, six bytes in all.
    Bytes b = {(BYTE)wSize, (BYTE)(wSize >> 8), cbType, cbReserved};
    b.insert(b.end(), wSize, cbFill);
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One call of GetNextDescribe: type, size, whether data came, and its offset
// into the tail when it did.
struct Step {
    BYTE cbType;
    WORD wSize;
    bool bData;
    // Counted from the start of the tail, head included, so the first item's data is at 4. It is 0
    // when no data came.
    size_t nOffset;
    // Needed to compare whole vectors of steps in one expectation; the output operator below makes
    // a mismatch readable.
    bool operator==(const Step& o) const {
        return cbType == o.cbType && wSize == o.wSize && bData == o.bData && nOffset == o.nOffset;
    }
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "{type " << (int)s.cbType << ", size " << s.wSize << ", data " << s.bData << ", at " << s.nOffset
              << "}";
}

TEST(DescribeReader, WalksTheTail) {
    // The end is a null pointer together with type 0. An item of size 0 also returns null but
    // keeps its type, so null alone does not mean the walk is over.
    const Step kEnd = {0, 0, false, 0};
    // Offsets add up over the items: Item(2, 3) takes bytes 0 to 5, so the next head is at 6 and
    // its data at 10. A remainder too short for a head, or a size beyond the tail, ends the walk.
    struct {
        const char* pszName;
        Bytes Tail;
        std::vector<Step> Steps;  // ends with the end step
    } kCases[] = {
        {"empty tail", {}, {kEnd}},
        {"two items", Cat({Item(2, 3), Item(6, 5)}), {{3, 2, true, 4}, {5, 6, true, 10}, kEnd}},
        {"size-0 item, walk goes on", Cat({Item(0, 29), Item(4, 30)}), {{29, 0, false, 0}, {30, 4, true, 8}, kEnd}},
        {"ends exactly after the data", Item(12, 34), {{34, 12, true, 4}, kEnd, kEnd}},
        {"last item overruns", Cat({Item(2, 3), Item(2, 5), {10, 0, 36, 0, 1, 2}}),
         {{3, 2, true, 4}, {5, 2, true, 10}, kEnd, kEnd}},
        {"one trailing byte", Cat({Item(2, 3), {7}}), {{3, 2, true, 4}, kEnd}},
        {"two trailing bytes", Cat({Item(2, 3), {0, 0}}), {{3, 2, true, 4}, kEnd}},
        {"three trailing bytes", Cat({Item(2, 3), {0, 0, 35}}), {{3, 2, true, 4}, kEnd}},
        {"reserved byte ignored", Item(2, 31, 0xAB, 0x77), {{31, 2, true, 4}, kEnd}},
        {"size 0xFFFF on a short tail", Cat({Item(1, 3), {0xFF, 0xFF, 36, 0}}), {{3, 1, true, 4}, kEnd}},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszName);
        // The tail sits behind an 8-byte fixed record; the bytes after it
        // are poisoned so an overrun would show.
        Bytes Body(8, 0x11);
        Body.insert(Body.end(), Case.Tail.begin(), Case.Tail.end());
        Body.insert(Body.end(), 16, 0xEE);
        // Taken only after the last insert, because a growing vector may move its bytes and leave
        // an earlier pointer invalid.
        const BYTE* pTail = Body.data() + 8;
        // The size covers the tail alone, so the poison behind it lies outside what the reader may
        // touch.
        CDescribeReader Reader(pTail, (WORD)Case.Tail.size());
        std::vector<Step> Got;
        // Makes one call per expected step. Rows with two end steps show that the reader stays at
        // the end when asked again.
        for (size_t i = 0; i < Case.Steps.size(); i++) {
            // Filled with ones so that each value recorded below must have been written by the
            // call, also at the end of the tail.
            tagDescribeHead Head = {0xFFFF, 0xFF, 0xFF};
            const void* pData = Reader.GetNextDescribe(&Head);
            size_t nOffset = pData != nullptr ? static_cast<const BYTE*>(pData) - pTail : 0;
            Got.push_back({Head.cbDataDescribe, Head.wDataSize, pData != nullptr, nOffset});
            if (pData == nullptr && Head.cbDataDescribe == 0) {
                EXPECT_EQ(0, Head.cbReserved);
            }
        }
        EXPECT_EQ(Case.Steps, Got);
    }
}

TEST(DescribeReader, NullBufferIsAnEmptyTail) {
    // The claimed 100 bytes must be ignored when there is no buffer; the first call already
    // reports the end.
    CDescribeReader Reader(nullptr, 100);
    tagDescribeHead Head = {1, 1, 1};
    EXPECT_EQ(nullptr, Reader.GetNextDescribe(&Head));
    EXPECT_EQ(0, Head.wDataSize);
    EXPECT_EQ(0, Head.cbDataDescribe);
}

// An item needs its data size plus 4 bytes for the head, and exactly filling the capacity is
// allowed. With capacity 10, 7 bytes need 11 and are refused, then 6 bytes need 10 and fit.
TEST(DescribeWriter, CapacityRule) {
    struct Add {
        WORD wSize;
        BYTE cbType;
        bool bAccepted;
        WORD wSizeAfter;
    };
    struct {
        const char* pszName;
        WORD wCapacity;
        std::vector<Add> Adds;
    } kCases[] = {
        {"12-byte item fills 16, then size 0 refused", 16, {{12, 34, true, 16}, {0, 3, false, 16}}},
        {"size-0 items take 4 bytes", 9, {{0, 29, true, 4}, {0, 30, true, 8}, {0, 31, false, 8}}},
        {"too large for an empty writer", 10, {{7, 3, false, 0}, {6, 3, true, 10}}},
        {"zero capacity", 0, {{0, 3, false, 0}}},
        {"the body's capacity", SOCKET_DATA_MAX - 100,
         {{SOCKET_DATA_MAX - 104, 36, true, SOCKET_DATA_MAX - 100}, {0, 3, false, SOCKET_DATA_MAX - 100}}},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszName);
        // Eight extra bytes behind the capacity act as a guard, and their fill value is checked at
        // the end.
        Bytes Buffer(Case.wCapacity + 8, 0xEE);
        Bytes Data(SOCKET_DATA_MAX, 0x5A);
        CDescribeWriter Writer(Buffer.data(), Case.wCapacity);
        for (const Add& A : Case.Adds) {
            Bytes Before = Buffer;
            // The used size before the call is also the offset at which the new head will start.
            WORD wAt = Writer.GetDataSize();
            EXPECT_EQ(A.bAccepted, Writer.AddDescribe(Data.data(), A.wSize, A.cbType));
            EXPECT_EQ(A.wSizeAfter, Writer.GetDataSize());
            if (!A.bAccepted) {
                // A refused item must leave the buffer unchanged byte for byte, with no head
                // written before the space was checked.
                EXPECT_EQ(Before, Buffer);
                continue;
            }
            // Puts the size together from two bytes, low byte first, the same layout that Item
            // builds for the reader tests.
            EXPECT_EQ(A.wSize, Buffer[wAt] | (Buffer[wAt + 1] << 8));
            EXPECT_EQ(A.cbType, Buffer[wAt + 2]);
            EXPECT_EQ(0, Buffer[wAt + 3]);  // reserved
        }
        // Nothing written past the capacity.
        for (size_t i = Case.wCapacity; i < Buffer.size(); i++) EXPECT_EQ(0xEE, Buffer[i]);
    }
}

TEST(DescribeWriter, WhatItWritesTheReaderReads) {
    BYTE cbBuffer[64] = {};
    CDescribeWriter Writer(cbBuffer, sizeof(cbBuffer));
    const wchar_t szAccount[] = L"玩家01";
    const BYTE cbMachine[12] = {1, 2, 3, 4, 5, 6};
    // sizeof includes the terminator: 5 characters of 2 bytes make 10 bytes, 14 with the head. The
    // next item adds 16, so 30 of the 64 bytes are used.
    EXPECT_TRUE(Writer.AddDescribe(szAccount, sizeof(szAccount), DTP_LOGON_ACCOUNTS));
    EXPECT_TRUE(Writer.AddDescribe(cbMachine, sizeof(cbMachine), DTP_LOGON_MACHINE_ID));
    // A size without data is refused. The reader finding only two items below confirms that
    // nothing was added for it.
    EXPECT_FALSE(Writer.AddDescribe(nullptr, 4, DTP_LOGON_NOTICE));  // data missing

    CDescribeReader Reader(cbBuffer, Writer.GetDataSize());
    tagDescribeHead Head;
    const void* pData = Reader.GetNextDescribe(&Head);
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(DTP_LOGON_ACCOUNTS, Head.cbDataDescribe);
    wchar_t szRead[32] = L"";
    // The destination size is given in characters, while the head's size is in bytes. The copy
    // comes before the next read, which overwrites the same head.
    EXPECT_TRUE(CopyDescribeString(szRead, 32, pData, Head));
    EXPECT_STREQ(szAccount, szRead);
    pData = Reader.GetNextDescribe(&Head);
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(DTP_LOGON_MACHINE_ID, Head.cbDataDescribe);
    EXPECT_EQ(0, memcmp(cbMachine, pData, 12));
    EXPECT_EQ(nullptr, Reader.GetNextDescribe(&Head));
}

TEST(DescribeText, CopyIntoBoundedDestinations) {
    // With room for 16 characters, 15 and a terminator just fit. Sixteen without a terminator are
    // cut to 15, but sixteen with one make 17 and are refused, leaving the old text in place.
    struct {
        const char* pszName;
        std::wstring Text;  // the item's characters (terminator added when bTerminated)
        bool bTerminated;
        size_t nDest;
        bool bCopied;
        const wchar_t* pszResult;
    } kCases[] = {
        {"fits with terminator", L"127.0.0.1", true, 16, true, L"127.0.0.1"},
        {"fills exactly", L"123456789012345", true, 16, true, L"123456789012345"},
        {"unterminated, terminated by the copy", L"abc", false, 16, true, L"abc"},
        {"unterminated, filling: cut at the last character", L"0123456789abcdef", false, 16, true,
         L"0123456789abcde"},
        {"longer than the destination", L"0123456789abcdef", true, 16, false, L"old"},
    };
    for (const auto& Case : kCases) {
        SCOPED_TRACE(Case.pszName);
        std::vector<wchar_t> Chars(Case.Text.begin(), Case.Text.end());
        if (Case.bTerminated) Chars.push_back(0);
        // The copy learns the length from the head, in bytes, so an item without a terminator
        // still has a known end.
        tagDescribeHead Head = {(WORD)(Chars.size() * 2), DTP_LOGON_THIS_ADDRESS, 0};
        std::vector<wchar_t> Dest(Case.nDest, L'#');
        wcscpy(Dest.data(), L"old");
        EXPECT_EQ(Case.bCopied, CopyDescribeString(Dest.data(), Dest.size(), Chars.data(), Head));
        EXPECT_STREQ(Case.pszResult, Dest.data());
    }
    wchar_t szDest[8] = L"old";
    BYTE cbOdd[3] = {'a', 0, 0};
    tagDescribeHead Odd = {3, DTP_LOGON_NOTICE, 0};
    // Three bytes are not a whole number of 2-byte characters, so the item is refused. An empty
    // item with a null pointer is refused too, and neither call changes the destination.
    EXPECT_FALSE(CopyDescribeString(szDest, 8, cbOdd, Odd));
    tagDescribeHead Empty = {0, DTP_LOGON_NOTICE, 0};
    EXPECT_FALSE(CopyDescribeString(szDest, 8, nullptr, Empty));
    EXPECT_STREQ(L"old", szDest);
}

}  // namespace
