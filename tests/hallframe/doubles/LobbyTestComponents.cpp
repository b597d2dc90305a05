// Stand-ins of the lobby's components for the tests: an avatar view, a rank
// manager and a hall resource that record their lives, a factory that refuses
// every request and one that throws.
#include "components/avatarview/IAvatarView.h"
#include "components/courier/GameRankManager.h"
#include "components/hallres/HallResource.h"

namespace {

// Raised by the constructor and lowered by the destructor of CCountedComponent, so it is back at 0
// once each object made has been released.
LONG g_lLiveObjects = 0;
// Never lowered, so the difference between two readings is the number of objects made in between,
// even if they are already gone.
LONG g_lCreated = 0;

template <class Interface>
class CCountedComponent : public Interface {
public:
    CCountedComponent() {
        InterlockedIncrement(&g_lLiveObjects);
        InterlockedIncrement(&g_lCreated);
    }
    // Virtual, because Release deletes through this base and the whole derived object has to go.
    virtual ~CCountedComponent() { InterlockedDecrement(&g_lLiveObjects); }
    // There is no reference count: the first call destroys the object, and the pointer must not be
    // used afterwards.
    bool Release() override {
        delete this;
        return true;
    }
    bool IsValid() override { return ZQIsValidAddress(this, sizeof(*this), true); }
};

class CTestAvatarView : public CCountedComponent<IAvatarView> {
public:
    // A Guid that neither macro answers falls through to null.
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IAvatarView, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IAvatarView, Guid, dwQueryVer);
        return nullptr;
    }
    BYTE GetFaceCount() override { return 20; }
    int GetFaceWidth() override { return 48; }
    int GetFaceHeight() override { return 48; }
    void DrawUserFace(CDC*, int, int, BYTE, DWORD, BYTE, bool, bool) override {}
};

// A manager without any levels: loading and setting are refused, and names are empty strings
// instead of null, so they can be used as text.
class CTestRankManager : public CCountedComponent<IGameRankManager> {
public:
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IGameRankManager, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IGameRankManager, Guid, dwQueryVer);
        return nullptr;
    }
    bool IsLevelLoaded() override { return false; }
    WORD GetLevelCount() override { return 0; }
    bool LoadLevelFile(const wchar_t*, bool) override { return false; }
    bool UnloadLevels() override { return true; }
    const wchar_t* GetLevelName(INT64) override { return L""; }
    void FreeLevelItems() override {}
    WORD CopyLevelItems(tagLevelItem*, WORD) override { return 0; }
    bool SetLevelItems(const tagLevelItem*, WORD) override { return false; }
    const wchar_t* GetLevelDirectory() override { return L""; }
};

// Set in DllMain and handed out by GetResInstance, so the resource instance is this library
// itself.
HINSTANCE g_hInstance = nullptr;

class CTestHallResource : public CCountedComponent<IHallResource> {
public:
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IHallResource, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IHallResource, Guid, dwQueryVer);
        return nullptr;
    }
    HINSTANCE GetResInstance() override { return g_hInstance; }
    // Entry i = 5000 + i: recognisable, and bitmap ids (no PNG names).
    bool FillResourceTable(tagHallResourceTable* pTable) override {
        // A null table is refused; otherwise each entry is filled, entry 3 with 5003 for example.
        if (pTable == nullptr) return false;
        for (int i = 0; i < HALL_RESOURCE_COUNT; i++) pTable->uResource[i] = 5000 + i;
        return true;
    }
    HCURSOR GetHallCursor() override { return nullptr; }
    HICON GetHallIcon(int) override { return nullptr; }
};

}  // namespace

// C linkage keeps the exported names free of C++ decoration, so they can be looked up by their
// plain names.
#define TEST_EXPORT extern "C" __declspec(dllexport)

// The factories, including the two failing ones, share one signature, so a caller can swap one for
// another by name alone.
TEST_EXPORT void* CreateAvatarView(const GUID& Guid, DWORD dwVer) {
    return ZQCreateComponent<CTestAvatarView>(Guid, dwVer);
}
TEST_EXPORT void* CreateGameRankManager(const GUID& Guid, DWORD dwVer) {
    return ZQCreateComponent<CTestRankManager>(Guid, dwVer);
}
TEST_EXPORT void* CreateHallResource(const GUID& Guid, DWORD dwVer) {
    return ZQCreateComponent<CTestHallResource>(Guid, dwVer);
}
// Makes no object, so both counters stay as they were.
TEST_EXPORT void* CreateRefusing(const GUID&, DWORD) { return nullptr; }
// Breaks the factory convention: an exception leaves it.
TEST_EXPORT void* CreateThrowing(const GUID&, DWORD) { throw L"factory fault"; }
// Objects alive now, and made since the library was loaded.
TEST_EXPORT LONG LiveTestComponents() { return g_lLiveObjects; }
TEST_EXPORT LONG CreatedTestComponents() { return g_lCreated; }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    // Process attach is finished before a caller can reach the exports, so the handle is set
    // before any resource object exists.
    if (dwReason == DLL_PROCESS_ATTACH) g_hInstance = hInstance;
    return TRUE;
}
