// A driver with the fault the harness must catch: a room it never empties,
// so whether an input's users may enter, and whether the room is found too
// full, depends on the inputs before it. Run with --alone, the harness
// reports the failing inputs it kept, which pass alone.
// An input is the ids of users entering, a byte each.
#include "FuzzHarness.h"
#include <set>

namespace {

using zqfuzz::Bytes;

class KeptStateDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override { return {{1}, {2}, {1, 2}, {3}}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        if (m_Room.size() >= 5) zqfuzz::Fail("%u users in the room before the input", (unsigned)m_Room.size());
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
