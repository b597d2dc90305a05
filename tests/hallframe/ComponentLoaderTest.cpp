// The component loader: loads by plain file name from the program folder,
// creates through the factory, reports why a load failed, releases the
// component before it frees the library.
#include "ComponentLoader.h"
#include "components/avatarview/IAvatarView.h"
#include "components/hallres/HallResource.h"
#include "support/TestSupport.h"
#include "LobbyTestUtil.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// A bare file name, as the loader demands. The tests compare it with the loader's own copy and
// expect it at the start of error texts.
const wchar_t* const kTestDll = L"LobbyTestComponents.dll";

// The full path is only for the test's own Windows calls; the loader refuses a name that contains
// a folder.
std::wstring TestDllPath() { return zqtest::TestDir() + kTestDll; }

// The test library held by the test itself, so its counters can be read and
// the loader's references told apart from ours.
class CHeldLibrary {
public:
    // Adds one load reference of the test's own, so the library and its counters stay in memory
    // after a loader frees its reference. The handle is null if loading fails.
    CHeldLibrary() : m_hModule(LoadLibraryW(TestDllPath().c_str())) {}
    ~CHeldLibrary() {
        if (m_hModule != nullptr) FreeLibrary(m_hModule);
    }
    LONG Live() const { return Call("LiveTestComponents"); }
    LONG Created() const { return Call("CreatedTestComponents"); }
    HMODULE Handle() const { return m_hModule; }

private:
    // Looks the export up by name on each call and returns -1 when it is absent, which cannot pass
    // for a real count. The cast through void* keeps compilers from warning about unrelated
    // function types.
    LONG Call(const char* pszName) const {
        typedef LONG (*COUNTER)();
        COUNTER pfn = reinterpret_cast<COUNTER>(reinterpret_cast<void*>(GetProcAddress(m_hModule, pszName)));
        return pfn != nullptr ? pfn() : -1;
    }
    HMODULE m_hModule;
};

// GetModuleHandleW adds no reference, so asking does not change how long the library stays loaded.
bool IsLibraryLoaded() { return GetModuleHandleW(TestDllPath().c_str()) != nullptr; }

// The result and the held library are separate columns because a load can fail after the library
// is in: a missing or failing factory gives false while the library stays held.
struct LoadCase {
    const wchar_t* pszModule;
    const wchar_t* pszProc;
    DWORD dwVersion;
    bool bResult;
    bool bLibraryHeld;         // the loader holds the library afterwards
    const wchar_t* pszError;   // the expected error text ("" for none)
};

TEST(ComponentLoader, LoadCasesAndTheirErrorTexts) {
    // The rows follow the stages of a load. Code 123 comes from the name check, 126 from Windows
    // not finding the module, 127 from the missing export; a factory that refuses or throws has a
    // text without a code.
    const LoadCase kCases[] = {
        {kTestDll, L"CreateAvatarView", VER_IAvatarView, true, true, L""},
        {kTestDll, L"CreateAvatarView", ZQ_INTERFACE_VERSION(1, 0), true, true, L""},
        {L"NoSuchLibrary.dll", L"CreateAvatarView", VER_IAvatarView, false, false,
         L"NoSuchLibrary.dll 加载失败，错误代码：126 ！"},
        {kTestDll, L"CreateMissing", VER_IAvatarView, false, true,
         L"LobbyTestComponents.dll 组件创建函数 CreateMissing 不存在，错误代码：127 ！"},
        {kTestDll, L"CreateRefusing", VER_IAvatarView, false, true,
         L"LobbyTestComponents.dll 组件创建函数 CreateRefusing 创建组件失败 ！"},
        {kTestDll, L"CreateThrowing", VER_IAvatarView, false, true,
         L"LobbyTestComponents.dll 组件创建函数 CreateThrowing 发生了异常错误 ！"},
        // A sub version above the implemented one.
        {kTestDll, L"CreateAvatarView", ZQ_INTERFACE_VERSION(1, 2), false, true,
         L"LobbyTestComponents.dll 组件创建函数 CreateAvatarView 创建组件失败 ！"},
        // Names with a folder, drive, stream or share are refused unloaded.
        {L"..\\tests\\LobbyTestComponents.dll", L"CreateAvatarView", VER_IAvatarView, false, false,
         L"..\\tests\\LobbyTestComponents.dll 加载失败，错误代码：123 ！"},
        {L"sub/LobbyTestComponents.dll", L"CreateAvatarView", VER_IAvatarView, false, false,
         L"sub/LobbyTestComponents.dll 加载失败，错误代码：123 ！"},
        {L"C:LobbyTestComponents.dll", L"CreateAvatarView", VER_IAvatarView, false, false,
         L"C:LobbyTestComponents.dll 加载失败，错误代码：123 ！"},
        {L"\\\\server\\share\\x.dll", L"CreateAvatarView", VER_IAvatarView, false, false,
         L"\\\\server\\share\\x.dll 加载失败，错误代码：123 ！"},
        {L"", L"CreateAvatarView", VER_IAvatarView, false, false, L" 加载失败，错误代码：123 ！"},
    };
    // Held across all rows, so the live counter can still be read after a row's loader has freed
    // its library.
    CHeldLibrary Held;
    ASSERT_NE(nullptr, Held.Handle());
    for (const LoadCase& Case : kCases) {
        SCOPED_TRACE(testing::Message() << "module " << lobbytest::U8(Case.pszModule) << " proc "
                                        << lobbytest::U8(Case.pszProc));
        // Taken anew for each row, so a successful load is measured as this number plus one.
        LONG lLive = Held.Live();
        {
            CComponentLoader<IAvatarView> Loader(Case.pszModule, Case.pszProc, &IID_IAvatarView, Case.dwVersion);
            EXPECT_STREQ(L"", Loader.m_szErrorDescribe);
            EXPECT_EQ(Case.bResult, Loader.LoadComponent());
            EXPECT_EQ(Case.bResult, Loader.m_pInterface != nullptr);
            EXPECT_EQ(Case.bLibraryHeld, Loader.m_hDllInstance != nullptr);
            EXPECT_STREQ(Case.pszError, Loader.m_szErrorDescribe);
            if (Case.bResult) {
                // A real call through the pointer shows that the component works, not just that
                // the pointer is set.
                EXPECT_EQ(20, Loader.m_pInterface->GetFaceCount());
                EXPECT_EQ(lLive + 1, Held.Live());
            }
        }
        // The loader has been destroyed by now, so the count must be back at its start for failed
        // loads as well as for good ones.
        EXPECT_EQ(lLive, Held.Live());
    }
}

TEST(ComponentLoader, LibraryFreedOnceAfterAFailedLookup) {
    // The checks below mean something only if no earlier test has left the library loaded.
    EXPECT_FALSE(IsLibraryLoaded());
    {
        CHeldLibrary Held;
        {
            CComponentLoader<IAvatarView> Loader(kTestDll, L"CreateMissing", &IID_IAvatarView, VER_IAvatarView);
            EXPECT_FALSE(Loader.LoadComponent());
            // The failed lookup does not unload the library; that is left to the loader's
            // destructor.
            EXPECT_NE(nullptr, Loader.m_hDllInstance);
        }
        // Our own reference still holds it: the loader freed only its own.
        EXPECT_TRUE(IsLibraryLoaded());
    }
    EXPECT_FALSE(IsLibraryLoaded());
    {
        // This time the loader has the only reference: the library is present while the loader
        // lives and gone right after it. Together with the first half this shows exactly one free.
        CComponentLoader<IAvatarView> Loader(kTestDll, L"CreateMissing", &IID_IAvatarView, VER_IAvatarView);
        EXPECT_FALSE(Loader.LoadComponent());
        EXPECT_TRUE(IsLibraryLoaded());
    }
    EXPECT_FALSE(IsLibraryLoaded());
}

TEST(ComponentLoader, LoadingTwiceReleasesTheFirstComponent) {
    CHeldLibrary Held;
    // The created counter only makes sense as a difference here, since earlier loads may have
    // raised it already.
    LONG lCreated = Held.Created();
    CComponentLoader<IHallResource> Loader(kTestDll, L"CreateHallResource", &IID_IHallResource, VER_IHallResource);
    ASSERT_TRUE(Loader.LoadComponent());
    EXPECT_EQ(1, Held.Live());
    ASSERT_TRUE(Loader.LoadComponent());
    EXPECT_EQ(1, Held.Live());
    // Two were created but only one is alive, so the second load must have released the first
    // component instead of losing it.
    EXPECT_EQ(lCreated + 2, Held.Created());
    Loader.FreeComponent();
    // Frees by hand what the destructor would otherwise free. The counter can still be read
    // because the test holds its own library reference.
    EXPECT_EQ(0, Held.Live());
    EXPECT_EQ(nullptr, Loader.m_pInterface);
    EXPECT_EQ(nullptr, Loader.m_hDllInstance);
}

TEST(ComponentLoader, KeepsItsOwnCopyOfABuiltName) {
    CComponentLoader<IAvatarView> Loader;
    {
        wchar_t szBuilt[128];
        _snwprintf(szBuilt, 127, L"%s%s", L"LobbyTest", L"Components.dll");
        // _snwprintf writes no terminator when the text fills the limit, so the last element is
        // set by hand.
        szBuilt[127] = 0;
        Loader.SetModuleName(szBuilt);
        // Changes the buffer before it goes out of scope. A loader that kept only the pointer
        // would now see another name, or dead stack memory.
        wcscpy(szBuilt, L"Overwritten.dll");
    }
    Loader.SetCreateProc(L"CreateAvatarView");
    Loader.SetInterface(&IID_IAvatarView, VER_IAvatarView);
    EXPECT_STREQ(kTestDll, Loader.m_pszModuleName);
    EXPECT_TRUE(Loader.LoadComponent()) << lobbytest::U8(Loader.m_szErrorDescribe);
}

// A factory name of 300 characters makes the message longer than the limit, so it must be cut at
// 255 characters and still be terminated, or wcslen would not stop there.
TEST(ComponentLoader, ErrorTextCutAt255Characters) {
    std::wstring strProc(300, L'P');
    CComponentLoader<IAvatarView> Loader(kTestDll, strProc.c_str(), &IID_IAvatarView, VER_IAvatarView);
    EXPECT_FALSE(Loader.LoadComponent());
    EXPECT_EQ(255u, wcslen(Loader.m_szErrorDescribe));
    // 34 characters are compared: 23 of the file name, a space, 6 Chinese characters, another
    // space and the first three letters P.
    EXPECT_EQ(0, wcsncmp(Loader.m_szErrorDescribe, L"LobbyTestComponents.dll 组件创建函数 PPP", 34));
}

TEST(ComponentLoader, OverlongLibraryNamesAreRefused) {
    for (size_t nLength : {200u, 300u}) {
        // Four characters are left for ".dll", so the names are exactly 200 and 300 long; both are
        // above the 127 that a plain name may have.
        std::wstring strName(nLength - 4, L'n');
        strName += L".dll";
        CComponentLoader<IAvatarView> Loader(strName.c_str(), L"CreateAvatarView", &IID_IAvatarView,
                                             VER_IAvatarView);
        EXPECT_FALSE(Loader.LoadComponent());
        EXPECT_EQ(nullptr, Loader.m_hDllInstance);
        std::wstring strError = Loader.m_szErrorDescribe;
        EXPECT_LE(strError.size(), 255u);
        // The message begins with the refused name, and at least its first 150 characters must be
        // kept whatever is cut later.
        EXPECT_EQ(0u, strError.find(std::wstring(150, L'n')));
    }
}

TEST(ComponentLoader, PlainFileNames) {
    struct {
        const wchar_t* pszName;
        bool bPlain;
    } kNames[] = {
        {L"TileClientTableBoard.dll", true}, {L"牌桌.dll", true},        {L"a\\b.dll", false},
        {L"a/b.dll", false},                 {L"C:b.dll", false},        {L"\\\\x\\y", false},
        {L"..", false},                      {L".", false},              {L"", false},
        {nullptr, false},                    {L"a\tb.dll", false},
    };
    // Separators, colons, dot names, control characters, empty and null are refused, while
    // non-ASCII letters are fine.
    for (const auto& Name : kNames) EXPECT_EQ(Name.bPlain, IsPlainFileName(Name.pszName));
    // The limit is tested on both sides: 127 characters pass, 128 do not.
    EXPECT_TRUE(IsPlainFileName(std::wstring(127, L'a').c_str()));
    EXPECT_FALSE(IsPlainFileName(std::wstring(128, L'a').c_str()));
}

}  // namespace
