// A driver whose own decoding writes past an array when an input byte is 8
// or more: built in the fuzz tree, the write traps and the harness reports a
// crash with the input kept, where elsewhere it would pass unseen.
// An input is slot numbers, a byte each.
#include "FuzzHarness.h"

namespace {

using zqfuzz::Bytes;

struct Seats {
    BYTE cbTaken[8];
    BYTE cbCount;
};

class BoundsTrapDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override { return {{1, 2, 3}, {7}}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        Seats Table = {};
        for (BYTE cbSlot : Input) {
            Table.cbTaken[cbSlot] = 1;  // the slot is not checked
            Table.cbCount++;
        }
        return Table.cbCount == Input.size() ? zqfuzz::Accepted : zqfuzz::Refused;
    }
};

}  // namespace

ZQ_FUZZ_DRIVER(BoundsTrapDriver)
