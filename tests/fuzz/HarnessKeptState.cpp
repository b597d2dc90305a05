// A driver with the fault the harness must catch: a room it never empties,
// so whether an input's user may enter depends on the inputs before it. Run
// with --alone, the harness reports an input that comes out otherwise alone.
// An input is the ids of users entering, a byte each.
#include "FuzzHarness.h"
#include <set>

namespace {

using zqfuzz::Bytes;

class KeptStateDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override { return {{1}, {2}, {1, 2}, {3}}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        bool bAllEntered = true;
        for (BYTE cbUser : Input)
            if (!m_Room.insert(cbUser).second) bAllEntered = false;  // already inside
        return bAllEntered ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    std::set<BYTE> m_Room;  // kept from one input to the next
};

}  // namespace

ZQ_FUZZ_DRIVER(KeptStateDriver)
