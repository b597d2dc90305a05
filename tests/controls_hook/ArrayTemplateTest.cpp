// CArrayTemplate: growth, bounds, inserts and removals.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <vector>
#include "ArrayTemplate.h"

namespace {

// Shows the buffer behind the count, where vacated slots must read as zero.
class ProbeArray : public CArrayTemplate<int, const int&> {
public:
    // Reads a member of the template directly, so this class depends on the names m_nCapacity and
    // m_pItems and on their being open to derived classes.
    int Capacity() const { return m_nCapacity; }
    // Copies the first n slots whether or not they lie below the count. There is no check, so n
    // must not exceed the capacity.
    std::vector<int> Slots(int n) const { return std::vector<int>(m_pItems, m_pItems + n); }
};

// Goes through the public access only, so it shows what a user of the array sees.
std::vector<int> Contents(const ProbeArray& a) {
    std::vector<int> v;
    for (int i = 0; i < a.GetCount(); i++) v.push_back(a.GetAt(i));
    return v;
}

// True when the step raises the framework's invalid-argument exception.
bool RaisesInvalidArg(const std::function<int(ProbeArray&)>& op, ProbeArray& a) {
    try {
        op(a);
    } catch (CInvalidArgException* e) {
        // MFC throws its exceptions as pointers, and the catcher has to release them through
        // Delete.
        e->Delete();
        return true;
    } catch (...) {
    }
    // Reached when nothing was thrown and also when something else was, so a wrong kind of
    // exception counts as a failure.
    return false;
}

// Adds singly, so the capacity comes from the growth rule. The first Add needs 1 slot and takes 4
// more, and the next four fill those 5 without growing.
void Fill(ProbeArray& a, const std::vector<int>& v) {
    for (int x : v) a.Add(x);
}

// Marks a value that is not checked. It must be one that no row expects as a result or a capacity.
const int kAny = INT_MIN;

struct ArrayCase {
    const char* name;
    std::vector<int> start;                 // added one by one
    std::function<int(ProbeArray&)> op;     // the step under test; its result when it has one
    bool bThrows;                           // raises and leaves the array unchanged
    std::vector<int> expect;                // contents afterwards (ignored when it throws)
    int nResult;                            // expected result of op, or kAny
    int nCapacity;                          // expected capacity, or kAny
};

const std::vector<int> kFive = {1, 2, 3, 4, 5};  // capacity 5 exactly
// Leaves two of the 5 slots free, so inserting one or two elements needs no growth.
const std::vector<int> kThree = {1, 2, 3};

// Growing takes the needed size plus the step: the sixth element gives 6 + 4 = 10, and two
// elements inserted at index 6 need 8 and give 12, with zeros in the gap. Add returns the index of
// the new element, while Append returns the new count, 5 in AppendOther. The rows with an own
// element pass a reference into the buffer being replaced, so its value must be read before that
// buffer goes.
const ArrayCase kCases[] = {
    {"AddToEmpty", {}, [](ProbeArray& a) { return a.Add(7); }, false, {7}, 0, 5},
    {"AddGrowsByFour", kFive, [](ProbeArray& a) { return a.Add(6); }, false, {1, 2, 3, 4, 5, 6}, 5, 10},
    {"AddOwnElementWhileGrowing", kFive, [](ProbeArray& a) { return a.Add(a[0]); }, false, {1, 2, 3, 4, 5, 1}, 5, 10},
    {"SetSizeNegative", kThree, [](ProbeArray& a) { a.SetSize(-1); return 0; }, true, {}, kAny, kAny},
    {"ShrinkKeepsCapacity", kFive, [](ProbeArray& a) { a.SetSize(2); return 0; }, false, {1, 2}, kAny, 5},
    {"ShrinkThenGrowGivesZeros", kFive, [](ProbeArray& a) { a.SetSize(2); a.SetSize(4); return 0; }, false, {1, 2, 0, 0}, kAny, 5},
    {"RemoveAtThenSetSize", kFive, [](ProbeArray& a) { a.RemoveAt(1, 2); a.SetSize(5); return 0; }, false, {1, 4, 5, 0, 0}, kAny, 5},
    {"RemoveAtMiddle", kFive, [](ProbeArray& a) { a.RemoveAt(1); return 0; }, false, {1, 3, 4, 5}, kAny, 5},
    {"RemoveAtNone", kThree, [](ProbeArray& a) { a.RemoveAt(1, 0); return 0; }, false, kThree, kAny, kAny},
    {"RemoveAtPastEnd", kThree, [](ProbeArray& a) { a.RemoveAt(0, 4); return 0; }, true, {}, kAny, kAny},
    {"RemoveAtNegativeIndex", kThree, [](ProbeArray& a) { a.RemoveAt(-1, 1); return 0; }, true, {}, kAny, kAny},
    {"RemoveAtNegativeCount", kThree, [](ProbeArray& a) { a.RemoveAt(0, -1); return 0; }, true, {}, kAny, kAny},
    {"ElementAtNegative", kThree, [](ProbeArray& a) { return a.ElementAt(-1); }, true, {}, kAny, kAny},
    {"ElementAtCount", kThree, [](ProbeArray& a) { return a.ElementAt(3); }, true, {}, kAny, kAny},
    {"GetAtCount", kThree, [](ProbeArray& a) { return a.GetAt(3); }, true, {}, kAny, kAny},
    {"InsertAtNegative", kThree, [](ProbeArray& a) { a.InsertAt(-1, 9); return 0; }, true, {}, kAny, kAny},
    {"InsertAtCountZero", kThree, [](ProbeArray& a) { a.InsertAt(0, 9, 0); return 0; }, true, {}, kAny, kAny},
    {"InsertAtFront", kThree, [](ProbeArray& a) { a.InsertAt(0, 9, 2); return 0; }, false, {9, 9, 1, 2, 3}, kAny, 5},
    {"InsertAtMiddle", kThree, [](ProbeArray& a) { a.InsertAt(1, 9); return 0; }, false, {1, 9, 2, 3}, kAny, 5},
    {"InsertAtEnd", kThree, [](ProbeArray& a) { a.InsertAt(3, 9); return 0; }, false, {1, 2, 3, 9}, kAny, 5},
    {"InsertPastEnd", kThree, [](ProbeArray& a) { a.InsertAt(6, 9, 2); return a.GetCount(); }, false, {1, 2, 3, 0, 0, 0, 9, 9}, 8, 12},
    {"InsertOwnElementWhileGrowing", kFive, [](ProbeArray& a) { a.InsertAt(0, a[4]); return 0; }, false, {5, 1, 2, 3, 4, 5}, kAny, 10},
    {"AppendSelf", kThree, [](ProbeArray& a) { return a.Append(a); }, true, {}, kAny, kAny},
    {"AppendEmpty", kThree, [](ProbeArray& a) { ProbeArray b; return a.Append(b); }, false, kThree, 3, kAny},
    {"AppendOther", kThree, [](ProbeArray& a) { ProbeArray b; b.Add(8); b.Add(9); return a.Append(b); }, false, {1, 2, 3, 8, 9}, 5, 5},
    {"RemoveAllKeepsBuffer", kThree, [](ProbeArray& a) { a.RemoveAll(); return a.GetCount(); }, false, {}, 0, 5},
};

class ArrayCaseTest : public testing::TestWithParam<ArrayCase> {};

TEST_P(ArrayCaseTest, Runs) {
    const ArrayCase& c = GetParam();
    ProbeArray a;
    Fill(a, c.start);
    // Kept for the rows that throw, where the buffer must not have grown before the arguments were
    // refused.
    int nCapacityBefore = a.Capacity();
    if (c.bThrows) {
        EXPECT_TRUE(RaisesInvalidArg(c.op, a));
        EXPECT_EQ(c.start, Contents(a));
        EXPECT_EQ(nCapacityBefore, a.Capacity());
        // The expected contents and result of a throwing row are only placeholders, so the checks
        // below do not apply.
        return;
    }
    int nResult = c.op(a);
    if (c.nResult != kAny) {
        EXPECT_EQ(c.nResult, nResult);
    }
    EXPECT_EQ(c.expect, Contents(a));
    if (c.nCapacity != kAny) {
        EXPECT_EQ(c.nCapacity, a.Capacity());
    }
    // Every slot behind the count reads as zero.
    std::vector<int> slots = a.Slots(a.Capacity());
    // After five elements shrink to two, slots 2 to 4 must be zero. A later SetSize can then bring
    // them back without showing old values.
    for (int i = a.GetCount(); i < a.Capacity(); i++) EXPECT_EQ(0, slots[i]) << "slot " << i;
}

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Array, ArrayCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ArrayCase>& info) { return std::string(info.param.name); });

// The step is the count at the time of growing, divided by 8, kept in [4, 1024].
TEST(ArrayGrowth, StepFollowsCount) {
    // The division drops the remainder: 100 / 8 gives 12. A count of 31 gives 3 and is raised to
    // 4, and 20000 gives 2500 and is held at 1024.
    struct { int nCount, nStep; } steps[] = {{0, 4}, {31, 4}, {40, 5}, {100, 12}, {8191, 1023}, {8192, 1024}, {20000, 1024}};
    for (auto s : steps) {
        ProbeArray a;
        a.SetSize(s.nCount);
        // Read back and not calculated, because the first SetSize may already have reserved more
        // than the count.
        int nFull = a.Capacity();
        // One more than the capacity forces a growth while the count is still s.nCount, and that
        // count sets the step.
        a.SetSize(nFull + 1);
        EXPECT_EQ(nFull + 1 + s.nStep, a.Capacity()) << "count " << s.nCount;
    }
}

TEST(ArrayGrowth, EmptyHoldsNoBuffer) {
    ProbeArray a;
    EXPECT_EQ(nullptr, a.GetData());
    EXPECT_TRUE(a.IsEmpty());
    // Emptying an array that never held anything must not create a buffer.
    a.RemoveAll();
    EXPECT_EQ(nullptr, a.GetData());
    EXPECT_EQ(0, a.Capacity());
}

TEST(ArrayGrowth, RegrowWithinCapacityKeepsBuffer) {
    ProbeArray a;
    Fill(a, kFive);
    const int* pBuffer = a.GetData();
    a.SetSize(1);
    // Five elements fit the capacity kept from before, so pointers into the buffer stay valid
    // across the shrink and the regrowth.
    a.SetSize(5);
    EXPECT_EQ(pBuffer, a.GetData());
    a.Add(6);
    // The sixth element exceeds the capacity and moves the contents, so a pointer from GetData is
    // good only until the next growth.
    EXPECT_NE(pBuffer, a.GetData());
}

// The zero filling has to suit pointer elements as well, so that new ones can be tested against
// null before they are set.
TEST(ArrayGrowth, PointerElementsStartNull) {
    CArrayTemplate<void*, void* const&> a;
    a.SetSize(3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(nullptr, a[i]);
}

}  // namespace
