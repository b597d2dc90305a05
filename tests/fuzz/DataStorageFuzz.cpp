// CDataStorage records as they are read back: an input is a script of
// appends, reads (with output sizes) and clears, checked against a model
// queue. Every record comes back once, whole and in order. Each record
// appended and each output ends at a guard page.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "shared/baselib/DataStorage.h"
#include <deque>

namespace {

using zqfuzz::Bytes;

// One op (its byte modulo 3): '0' append size(2) id(2) | '1' read buffer
// size(2) | '2' clear free(1).
void Add(Bytes& Script, WORD wSize, WORD wId) {
    // The character '0' is 48, which leaves 0 modulo 3; '1' and '2' leave 1 and 2, so readable
    // scripts and mutated op bytes share one decoding.
    Script.push_back('0');
    zqfuzz::PutWord(Script, wSize);
    zqfuzz::PutWord(Script, wId);
}
// The default of 0xFFFF takes a record of any size, as sizes are WORDs too.
void Get(Bytes& Script, WORD wBuffer = 0xFFFF) {
    Script.push_back('1');
    zqfuzz::PutWord(Script, wBuffer);
}

// The bytes depend on the id and the position, so swapped or shifted records show. Without the
// last term the pattern would repeat every 256 bytes; with it, byte 256 is one more than byte 0.
BYTE PatternByte(WORD wId, size_t i) { return (BYTE)(wId * 31 + i * 7 + (i >> 8)); }

// Run plays a script against one CDataStorage and a deque of ids and sizes. The contents are not
// stored in the model, because PatternByte gives them again from the id and the position.
class DataStorageDriver : public zqfuzz::Driver {
public:
    DataStorageDriver() : m_Output(65536), m_Record(65536) {}

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        Bytes Wrap;  // wrap to the front before the read position
        // With a head of 8 bytes each small record takes 10, so four reads use up 40 at the front,
        // and the 30-byte record takes 38 and fits there. The seven reads below then drain all
        // that is left.
        for (int i = 0; i < 10; i++) Add(Wrap, 2, (WORD)i);
        for (int i = 0; i < 4; i++) Get(Wrap);
        Add(Wrap, 30, 10);
        for (int i = 0; i < 7; i++) Get(Wrap);
        Seeds.push_back(Wrap);
        Bytes Rebase;  // the used-up read position and an append ending there
        // Nine records take 90 bytes and four reads use up 40. The later appends take 30, 60 and
        // 10 bytes. The last of the four closing reads finds the queue empty, since just three
        // records remain by then.
        for (int i = 0; i < 9; i++) Add(Rebase, 2, (WORD)i);
        for (int i = 0; i < 4; i++) Get(Rebase);
        Add(Rebase, 22, 10);
        for (int i = 0; i < 5; i++) Get(Rebase);
        Add(Rebase, 52, 11);
        Add(Rebase, 2, 12);
        for (int i = 0; i < 4; i++) Get(Rebase);
        Seeds.push_back(Rebase);
        Bytes Grow;  // growth with wrapped records, small outputs, clears
        for (int i = 0; i < 8; i++) Add(Grow, 2, (WORD)i);
        // The outputs are 0, 1 and 2 bytes for records of 2, so the first two records are used up
        // without being copied and the third fits exactly.
        for (int i = 0; i < 3; i++) Get(Grow, (WORD)i);
        Add(Grow, 32, 20);
        Add(Grow, 400, 21);
        Get(Grow, 1);
        Grow.push_back('2');
        Grow.push_back(0);
        Add(Grow, 0, 22);
        Get(Grow);
        Seeds.push_back(Grow);
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 2, 8, 22, 30, 52, 60, 100, 4096, 4108, 65535}; }

    zqfuzz::Verdict Run(const Bytes& Script) override {
        // The storage lives for one script, so its buffer and positions carry over from op to op
        // but not from input to input.
        CDataStorage Storage;
        std::deque<std::pair<WORD, WORD>> Model;  // id, size
        bool bRefused = false;
        size_t nAt = 0;
        while (nAt < Script.size()) {
            const BYTE cbOp = Script[nAt++];
            // An op whose operands are cut off matches none of the branches and reaches the break
            // at the end.
            if (cbOp % 3 == 0 && nAt + 4 <= Script.size()) {  // append
                const WORD wSize = zqfuzz::GetWord(&Script[nAt]), wId = zqfuzz::GetWord(&Script[nAt + 2]);
                nAt += 4;
                BYTE* pRecord = m_Record.Place(wSize, 0);
                for (size_t i = 0; i < wSize; i++) pRecord[i] = PatternByte(wId, i);
                // A refused append is no failure: it stays out of the model and turns the verdict
                // to Refused. The fixed insert time is looked for again when the record is read.
                if (Storage.AddData(wId, pRecord, wSize, 0x1234)) Model.emplace_back(wId, wSize);
                else bRefused = true;
            } else if (cbOp % 3 == 1 && nAt + 2 <= Script.size()) {  // read
                const WORD wBuffer = zqfuzz::GetWord(&Script[nAt]);
                nAt += 2;
                BYTE* pBuffer = m_Output.Place(wBuffer, 0xEE);
                // The head starts with values that differ from an expected one in its insert time,
                // so a head left unfilled is noticed.
                tagDataHead Head = {0xDEAD, 0xBEEF, 0xCAFEF00D};
                const bool bGot = Storage.GetData(Head, pBuffer, wBuffer);
                if (Model.empty()) {
                    if (bGot) zqfuzz::Fail("a record came from an empty queue (id %u)", Head.wIdentifier);
                    bRefused = true;
                    continue;
                }
                if (!bGot) {
                    zqfuzz::Fail("record %u of %u bytes did not come back", Model.front().first,
                                 Model.front().second);
                    return zqfuzz::Refused;
                }
                const WORD wId = Model.front().first, wSize = Model.front().second;
                Model.pop_front();
                if (Head.wIdentifier != wId || Head.dwInsertTime != 0x1234) {
                    zqfuzz::Fail("record %u came back as %u", wId, Head.wIdentifier);
                    return zqfuzz::Refused;
                }
                // A record larger than the output still counts as read: GetData returns true with
                // the id and time, gives size 0 and leaves the output untouched. The record is
                // already off the model, so the next read expects its successor.
                if (wSize > wBuffer) {
                    if (Head.wDataSize != 0) zqfuzz::Fail("a record too large for the output gave a size");
                    for (WORD i = 0; i < wBuffer; i++)
                        if (pBuffer[i] != 0xEE) {
                            zqfuzz::Fail("a record too large for the output was partly copied");
                            break;
                        }
                    continue;
                }
                if (Head.wDataSize != wSize) {
                    zqfuzz::Fail("record %u: %u bytes instead of %u", wId, Head.wDataSize, wSize);
                    return zqfuzz::Refused;
                }
                for (WORD i = 0; i < wSize; i++)
                    if (pBuffer[i] != PatternByte(wId, i)) {
                        zqfuzz::Fail("record %u: byte %u differs", wId, i);
                        return zqfuzz::Refused;
                    }
            } else if (cbOp % 3 == 2 && nAt + 1 <= Script.size()) {  // clear
                // Whatever the flag says, the queue must be empty afterwards, so the model is
                // cleared in both cases.
                Storage.RemoveData((Script[nAt++] & 1) != 0);
                Model.clear();
            } else {
                break;  // a cut op ends the script
            }
            tagBurthenInfo Info;
            Storage.GetBurthenInfo(Info);
            DWORD dwBytes = 0;
            // The storage counts a head with every record: three records of 2 bytes with heads of
            // 8 must be reported as 30 bytes. The total may not exceed the buffer size it reports.
            for (const auto& Record : Model) dwBytes += sizeof(tagDataHead) + Record.second;
            if (Info.dwDataPacketCount != Model.size() || Info.dwDataSize != dwBytes ||
                Info.dwDataSize > Info.dwBufferSize) {
                zqfuzz::Fail("burthen %lu records %lu bytes of %lu, model %u records %lu bytes",
                             Info.dwDataPacketCount, Info.dwDataSize, Info.dwBufferSize, (unsigned)Model.size(),
                             dwBytes);
                return zqfuzz::Refused;
            }
        }
        return bRefused ? zqfuzz::Refused : zqfuzz::Accepted;
    }

private:
    zqfuzz::GuardedBuffer<BYTE> m_Output, m_Record;
};

}  // namespace

ZQ_FUZZ_DRIVER(DataStorageDriver)
