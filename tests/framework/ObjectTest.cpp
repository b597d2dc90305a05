// Run-time class records: kinds, base chains, creation by record and name.
#include <gtest/gtest.h>
#include "framework/framework.h"

namespace {

// Exercises run-time class records on three small classes: CShape, whose record has no factory,
// CSquare, derived from it with one, and CSquareWnd on the window side. The first test follows the
// base chain from an object on the stack; the second has objects made by record or by name and
// deletes them itself. A DECLARE_ macro needs the IMPLEMENT_ macro of the same kind, whose second
// argument is the base the chain goes on with.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
public:
    virtual int Corners() const { return 0; }
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    int Corners() const override { return 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CSquareWnd : public CWnd {
    DECLARE_DYNCREATE(CSquareWnd)
};
IMPLEMENT_DYNCREATE(CSquareWnd, CWnd)

TEST(RuntimeClass, KindsFollowTheBaseChain) {
    CSquare square;
    struct Case { const CObject* object; CRuntimeClass* kind; bool is; };
    const Case cases[] = {
        { &square, RUNTIME_CLASS(CSquare), true },
        { &square, RUNTIME_CLASS(CShape), true },
        { &square, RUNTIME_CLASS(CObject), true },
        { &square, RUNTIME_CLASS(CWnd), false },
        { &square, nullptr, false },
    };
    for (const Case& c : cases) EXPECT_EQ(c.is, c.object->IsKindOf(c.kind) != FALSE);
    EXPECT_STREQ("CSquare", square.GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CShape), RUNTIME_CLASS(CSquare)->GetBaseClass());
    EXPECT_EQ((int)sizeof(CSquare), RUNTIME_CLASS(CSquare)->m_nObjectSize);
    EXPECT_EQ(&square, DYNAMIC_DOWNCAST(CShape, &square));
    // A kind outside the chain gives null, not a wrongly typed pointer.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CWnd, &square));
}

TEST(RuntimeClass, CreatesObjectsByRecordAndByName) {
    CObject* p = RUNTIME_CLASS(CSquare)->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CSquare)));
    // Corners() is virtual, so 4 rather than 0 through a CShape pointer shows that the factory
    // built a whole CSquare.
    EXPECT_EQ(4, static_cast<CShape*>(p)->Corners());
    delete p;

    // A framework class made through its record, from this program.
    CObject* w = RUNTIME_CLASS(CSquareWnd)->CreateObject();
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->IsKindOf(RUNTIME_CLASS(CWnd)));
    delete w;
    CObject* frame = CRuntimeClass::CreateObject(L"CFrameWnd");
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    delete frame;

    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName(L"CSquare"));
    CObject* byName = CRuntimeClass::CreateObject("CSquare");
    ASSERT_NE(nullptr, byName);
    delete byName;

    // Classes without a factory, and unknown names, give nothing.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("CNoSuchClass"));
    // The cast picks the narrow overload; a bare nullptr would fit the wide one equally well.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName((LPCSTR)nullptr));
}

}  // namespace
