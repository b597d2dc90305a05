// CPtrArray: growing, inserting and removing, and bad indices refused with
// the array left as it was.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include <vector>

namespace {

// Makes a pointer out of a small number to serve as a recognisable element. It is never
// dereferenced.
void* P(int n) { return (void*)(INT_PTR)n; }

// Turns the elements back into numbers so that whole arrays can be compared at once; a null slot
// shows as 0.
std::vector<int> Items(const CPtrArray& a) {
    std::vector<int> out;
    for (INT_PTR i = 0; i < a.GetSize(); i++) out.push_back((int)(INT_PTR)a[i]);
    return out;
}

TEST(PtrArray, GrowsInsertsAndRemoves) {
    CPtrArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(-1, a.GetUpperBound());
    // Add returns the index of the new element, one less than the number stored.
    for (int i = 1; i <= 20; i++) EXPECT_EQ(i - 1, a.Add(P(i)));
    EXPECT_EQ(20, a.GetCount());

    a.RemoveAt(0, 18);
    EXPECT_EQ((std::vector<int>{ 19, 20 }), Items(a));
    a.InsertAt(1, P(7), 2);
    EXPECT_EQ((std::vector<int>{ 19, 7, 7, 20 }), Items(a));
    // Past the end the gap becomes null slots.
    a.InsertAt(6, P(9));
    // The array had 4 elements, so inserting at 6 fills slots 4 and 5 with null and brings the
    // size to 7.
    EXPECT_EQ((std::vector<int>{ 19, 7, 7, 20, 0, 0, 9 }), Items(a));
    a.SetAtGrow(8, P(5));
    EXPECT_EQ((std::vector<int>{ 19, 7, 7, 20, 0, 0, 9, 0, 5 }), Items(a));
    a.SetSize(2);
    a[1] = P(3);
    EXPECT_EQ((std::vector<int>{ 19, 3 }), Items(a));

    // Appending or inserting the array into itself doubles it.
    EXPECT_EQ(2, a.Append(a));
    EXPECT_EQ((std::vector<int>{ 19, 3, 19, 3 }), Items(a));
    a.InsertAt(1, &a);
    // The old elements from index 1 move up to make room while the same array is also the source,
    // so the values must be those from before the move.
    EXPECT_EQ((std::vector<int>{ 19, 19, 3, 19, 3, 3, 19, 3 }), Items(a));

    CPtrArray b;
    b.Copy(a);
    // Emptying the source shows that b has storage of its own.
    a.RemoveAll();
    EXPECT_EQ(0, a.GetSize());
    EXPECT_EQ(8, b.GetSize());
    b.FreeExtra();
    EXPECT_EQ(P(3), b.GetAt(7));
}

// All cases share one array, so a call that changed it before raising would fail the comparison.
TEST(PtrArray, BadIndicesRaiseAndLeaveTheArray) {
    CPtrArray a;
    a.Add(P(1));
    a.Add(P(2));
    // op is a plain function pointer, so the lambdas below cannot capture anything.
    struct Case { const char* what; void (*op)(CPtrArray&); };
    const Case cases[] = {
        { "GetAt past the end", [](CPtrArray& x) { x.GetAt(2); } },
        { "GetAt below zero", [](CPtrArray& x) { x.GetAt(-1); } },
        { "SetAt past the end", [](CPtrArray& x) { x.SetAt(2, nullptr); } },
        { "negative size", [](CPtrArray& x) { x.SetSize(-1); } },
        { "RemoveAt more than there is", [](CPtrArray& x) { x.RemoveAt(1, 2); } },
        { "RemoveAt below zero", [](CPtrArray& x) { x.RemoveAt(-1); } },
        { "InsertAt below zero", [](CPtrArray& x) { x.InsertAt(-1, (void*)nullptr); } },
        { "InsertAt no array", [](CPtrArray& x) { x.InsertAt(0, (CPtrArray*)nullptr); } },
        { "SetAtGrow below zero", [](CPtrArray& x) { x.SetAtGrow(-3, nullptr); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool raised = false;
        try {
            c.op(a);
        } catch (CException* e) {
            raised = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)) != FALSE;
            // The exception is thrown as a pointer, and whoever catches it must release it with
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ((std::vector<int>{ 1, 2 }), Items(a));
    }
}

}  // namespace
