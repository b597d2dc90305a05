// Describe items behind a message's fixed record, walked as the lobby walks
// them: CDescribeReader over the tail, GetNextDescribe until a type 0, and
// CopyDescribeString on every item into a text field. The walk is compared
// with a reference walk, and the items found are written again with
// CDescribeWriter: they must give back the bytes they were read from.
// The tail, the text field and the writer's buffer each end at a guard page.
// An input is a text-field size byte and the tail.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "DescribeItem.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

// Sizes in characters, picked by the first input byte. A field of 1 has room for the terminator
// alone, and the largest, 128, fits in m_Field.
const size_t kFieldSizes[] = {1, 2, 3, 16, 32, 33, 64, 128};

struct RefItem {
    WORD wSize;
    BYTE cbType;
    size_t nOffset;  // of the data in the tail
};

// The items up to the first that does not fit or has type 0.
std::vector<RefItem> RefWalk(const Bytes& Tail, bool& bTypeZero) {
    // An item is a head of four bytes (size in two, low byte first, then type and a reserved byte)
    // followed by its data. The size is tested before the type, so a type 0 head whose size does
    // not fit ends the walk without setting bTypeZero. That test also keeps n within the tail, so
    // the subtractions cannot wrap.
    std::vector<RefItem> Items;
    size_t n = 0;
    bTypeZero = false;
    while (Tail.size() - n >= 4) {
        const WORD wSize = zqfuzz::GetWord(&Tail[n]);
        // With the six bytes 10, 0, 36, 0, 1, 2 the size is 10 but just 2 bytes follow the head,
        // so the walk ends here.
        if (wSize > Tail.size() - n - 4) break;
        if (Tail[n + 2] == 0) {
            bTypeZero = true;
            break;
        }
        Items.push_back({wSize, Tail[n + 2], n + 4});
        n += 4 + wSize;
    }
    return Items;
}

Bytes Item(WORD wSize, BYTE cbType, const void* pData = nullptr) {
    Bytes b = {(BYTE)wSize, (BYTE)(wSize >> 8), cbType, 0};
    const BYTE* p = static_cast<const BYTE*>(pData);
    // Without data the item is filled with the letters A to Z over and over, so the contents of
    // neighbouring positions differ.
    for (WORD i = 0; i < wSize; i++) b.push_back(p != nullptr ? p[i] : (BYTE)(0x41 + i % 26));
    return b;
}

Bytes Text(BYTE cbType, const wchar_t* pszText) { return Item((WORD)(wcslen(pszText) * 2), cbType, pszText); }

// Run takes one tail through three stages: the reader against RefWalk, CopyDescribeString on each
// item on the way, and the writer over the items that RefWalk found. A mismatch in the walk sets
// bFailed, which skips the later stages.
class DescribeItemDriver : public zqfuzz::Driver {
public:
    DescribeItemDriver() : m_Tail(65536), m_Field(256), m_Again(65536) {}

    std::vector<Bytes> Seeds() override {
        // Besides whole tails there are broken ends: an item that claims 10 bytes with 2 behind
        // it, a head cut to three bytes, a size of 0xFFFF, and a type 0 with another item after
        // it.
        std::vector<std::vector<Bytes>> Tails = {
            {},
            {Item(2, 3), Item(6, 5)},
            {Item(0, 29), Item(4, 30)},
            {Item(12, 34)},
            {Item(2, 3), Item(2, 5), {10, 0, 36, 0, 1, 2}},
            {Item(2, 3), {0, 0, 35}},
            {Item(1, 3), {0xFF, 0xFF, 36, 0}},
            {Text(DTP_LOGON_ACCOUNTS, L"player一"), Text(DTP_LOGON_NOTICE, L"欢迎光临 welcome"),
             Text(DTP_LOGON_WEB_SITE_ROOT, L"http://127.0.0.1/")},
            {Text(DTP_LOGON_MACHINE_ID, L"0123456789ABCDEF0123456789ABCDEF"), Item(0, 0), Item(4, 31)},
        };
        std::vector<Bytes> Seeds;
        BYTE cbField = 0;
        for (const auto& Parts : Tails) {
            // Each seed takes the next field size; the ninth wraps around to the first.
            Bytes Data = {cbField++};
            for (const Bytes& p : Parts) Data.insert(Data.end(), p.begin(), p.end());
            Seeds.push_back(Data);
        }
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 2, 4, 32, 64, 66, 128, 256, SOCKET_DATA_MAX, 0xFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.empty()) return zqfuzz::Refused;
        const size_t nField = kFieldSizes[Data[0] % (sizeof(kFieldSizes) / sizeof(kFieldSizes[0]))];
        Bytes Tail(Data.begin() + 1, Data.end());
        // The reader and the writer are given the size as a WORD, so a longer tail is cut rather
        // than having its size wrap.
        if (Tail.size() > 0xFFFF) Tail.resize(0xFFFF);
        BYTE* pTail = m_Tail.Place(Tail.size(), 0);
        if (!Tail.empty()) memcpy(pTail, Tail.data(), Tail.size());
        bool bTypeZero = false;
        const std::vector<RefItem> Expected = RefWalk(Tail, bTypeZero);

        CDescribeReader Reader(pTail, (WORD)Tail.size());
        size_t nItem = 0;
        bool bFailed = false;
        for (size_t nSteps = 0; !bFailed; nSteps++) {
            // Every item uses at least its four-byte head, so 8 bytes hold two items at most and
            // the walk ends in its third step. A walk that goes beyond this limit is not moving
            // forward.
            if (nSteps > Tail.size() / 4 + 1) {
                zqfuzz::Fail("the walk does not end");
                break;
            }
            // The type starts as non-zero, so a call that leaves the head unfilled is not mistaken
            // for the end of the walk.
            tagDescribeHead Head = {0xFFFF, 0xFF, 0xFF};
            const void* pData = Reader.GetNextDescribe(&Head);
            if (Head.cbDataDescribe == 0) {
                if (nItem != Expected.size()) zqfuzz::Fail("the walk ended after %u items of %u", (unsigned)nItem, (unsigned)Expected.size());
                break;
            }
            if (nItem >= Expected.size()) {
                zqfuzz::Fail("an item more than the %u there are", (unsigned)Expected.size());
                break;
            }
            const RefItem& Want = Expected[nItem++];
            // The reader must point into the tail itself, not at a copy, and must give null for an
            // item without data.
            const BYTE* pWant = Want.wSize ? pTail + Want.nOffset : nullptr;
            if (Head.wDataSize != Want.wSize || Head.cbDataDescribe != Want.cbType || pData != pWant) {
                zqfuzz::Fail("item %u read as type %u size %u", (unsigned)nItem, Head.cbDataDescribe, Head.wDataSize);
                bFailed = true;
            }
            CheckCopy(nField, pData, Head);
        }
        // At the end the walk stays there.
        if (!bFailed && !bTypeZero) {
            // This is asked only where the walk ended for lack of a fitting item. The head is
            // preset to ones to show that the call clears it, and the read position must not move.
            const WORD wPos = Reader.m_wReadPos;
            tagDescribeHead Head = {1, 1, 1};
            if (Reader.GetNextDescribe(&Head) != nullptr || Head.cbDataDescribe != 0 || Head.wDataSize != 0 ||
                Head.cbReserved != 0 || Reader.m_wReadPos != wPos)
                zqfuzz::Fail("the walk went on after its end");
        }

        // Written again, the items give back their bytes.
        if (!bFailed) {
            // The items found take up no more than the tail did, so a buffer of the tail's size
            // must be enough for all of them.
            BYTE* pAgain = m_Again.Place(Tail.size(), 0xEE);
            CDescribeWriter Writer(pAgain, (WORD)Tail.size());
            for (const RefItem& It : Expected)
                if (!Writer.AddDescribe(It.wSize ? &Tail[It.nOffset] : nullptr, It.wSize, It.cbType)) {
                    zqfuzz::Fail("an item read cannot be written again");
                    break;
                }
            Bytes Read = Tail;
            // nOffset is where the data starts, so the byte before it is the last of the head: for
            // the first item the data is at 4 and the reserved byte at 3.
            for (const RefItem& It : Expected) Read[It.nOffset - 1] = 0;  // the reserved byte is sent as 0
            // The size is tested first so that memcmp stays within both buffers. Bytes of the tail
            // behind the last item are not compared.
            if (Writer.GetDataSize() > Tail.size() || memcmp(pAgain, Read.data(), Writer.GetDataSize()) != 0)
                zqfuzz::Fail("the items written again differ from the bytes read");
        }
        // Accepted means that the items cover the whole tail. An empty tail counts as covered,
        // while a type 0 head or a cut item leaves bytes over and gives Refused.
        size_t nUsed = Expected.empty() ? 0 : Expected.back().nOffset + Expected.back().wSize;
        return nUsed == Tail.size() ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    // Builds the expected field from a snapshot of the filled one, so characters that the copy
    // should not touch are compared as well.
    void CheckCopy(size_t nField, const void* pData, const tagDescribeHead& Head) {
        wchar_t* pszField = m_Field.Place(nField, 0x5A);
        std::vector<wchar_t> Before(pszField, pszField + nField);
        // The item must have data, hold whole UTF-16 units and be no larger than the field; an
        // item of size 0 comes with a null pointer and is refused.
        const bool bGood = pData != nullptr && Head.wDataSize % 2 == 0 && Head.wDataSize <= nField * 2;
        const bool bGot = CopyDescribeString(pszField, nField, pData, Head);
        std::vector<wchar_t> Want = Before;
        if (bGood) {
            const size_t nChars = Head.wDataSize / 2;
            memcpy(Want.data(), pData, Head.wDataSize);
            if (nChars < nField) Want[nChars] = 0;
            // A text that fills the field loses its last character to the terminator: "AB" in a
            // field of 2 becomes "A". In a field of 16 the same text gets zeros at 2 and 15, and
            // the units between keep their fill.
            Want[nField - 1] = 0;
        }
        if (bGot != bGood) zqfuzz::Fail("a text of %u bytes in %u characters copied %d", Head.wDataSize, (unsigned)nField, bGot);
        else if (memcmp(Want.data(), pszField, nField * sizeof(wchar_t)) != 0)
            zqfuzz::Fail(bGood ? "the text was copied changed" : "a refused text changed the field");
    }

    zqfuzz::GuardedBuffer<BYTE> m_Tail;
    zqfuzz::GuardedBuffer<wchar_t> m_Field;
    zqfuzz::GuardedBuffer<BYTE> m_Again;
};

}  // namespace

ZQ_FUZZ_DRIVER(DescribeItemDriver)
