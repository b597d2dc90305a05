// Exceptions across module borders: texts, CStrings and framework
// exceptions thrown in an extension DLL and caught here.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "winlib/FwTestLib.h"

namespace {

// Checks that exceptions keep their type and content on the way from an extension DLL into this
// module. The fixture loads the library for each test, Fn looks up an exported thrower by name,
// and the test catches what it raises. The last test needs no library: it calls the framework's
// own throw functions and compares the runtime class of what arrives.
class ExtensionDll : public ::testing::Test {
protected:
    void SetUp() override {
        m_hLib = ::LoadLibraryW(L"FwTestLib.dll");
        ASSERT_NE(nullptr, m_hLib);
    }
    void TearDown() override { ::FreeLibrary(m_hLib); }
    FwTestThrowFn Fn(const char* name) { return (FwTestThrowFn)::GetProcAddress(m_hLib, name); }
    HMODULE m_hLib = nullptr;
};

TEST_F(ExtensionDll, WideTextIsCaughtHere) {
    FwTestThrowFn fn = Fn("FwTestThrowText");
    ASSERT_NE(nullptr, fn);
    const wchar_t* caught = nullptr;
    try {
        fn();
    } catch (const wchar_t* text) {
        // Only the pointer is kept, so the text must still exist after the handler; the library
        // stays loaded until TearDown.
        caught = text;
    }
    ASSERT_NE(nullptr, caught);
    EXPECT_STREQ(L"来自库的错误", caught);
}

TEST_F(ExtensionDll, CStringIsCaughtHere) {
    FwTestThrowFn fn = Fn("FwTestThrowString");
    ASSERT_NE(nullptr, fn);
    CString caught;
    try {
        fn();
    } catch (const CString& text) {
        // Copied, because the thrown object ends with the handler.
        caught = text;
    }
    EXPECT_STREQ(L"库里的字符串", caught);
}

TEST_F(ExtensionDll, FrameworkExceptionIsCaughtAsItsBase) {
    FwTestThrowFn fn = Fn("FwTestThrowInvalidArg");
    ASSERT_NE(nullptr, fn);
    bool invalidArg = false;
    try {
        fn();
    } catch (CException* e) {
        invalidArg = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)) != FALSE;
        wchar_t text[64];
        EXPECT_TRUE(e->GetErrorMessage(text, 64));
        // An exception thrown by pointer is released by its catcher, and only after everything
        // needed has been read from it.
        e->Delete();
    }
    EXPECT_TRUE(invalidArg);
}

TEST(FrameworkExceptions, EachThrowerRaisesItsKind) {
    struct Case { void (*raise)(); CRuntimeClass* kind; };
    const Case cases[] = {
        { [] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException) },
        { [] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException) },
        { [] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException) },
        { [] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException) },
        { [] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException) },
        { [] { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL); }, RUNTIME_CLASS(CFileException) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->m_lpszClassName);
        // Stays null if nothing is thrown, so a function that simply returns fails the comparison
        // too.
        CRuntimeClass* caught = nullptr;
        try {
            c.raise();
        } catch (CException* e) {
            // The exact class is compared, so a derived or more general kind wouldn't pass. It
            // stays valid after the object is deleted.
            caught = e->GetRuntimeClass();
            e->Delete();
        }
        EXPECT_EQ(c.kind, caught);
    }
}

}  // namespace
