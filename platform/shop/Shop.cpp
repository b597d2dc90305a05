// Shop.dll: stand-in for the platform's shop library. It answers every call
// a host makes, keeps no properties or presents and shows nothing.
#define SHOP_BUILD
#include "shop/ShopManager.h"
#include "ModuleVersion.h"
#include "framework/framework.h"

// A loader obtains an object through the exported factory and reaches it by two interfaces: the
// manager for setup and queries, the event sink for incoming messages. The setters store the
// host's pointers and client kind, but no other method acts on them, so the answers stay fixed
// whatever was set and in whatever order. The present effect control stands apart from that object
// and owns a real child window, from CreateControl until its destructor.
ZQ_MODULE_VERSION(SHOP, 1)

namespace {

class CShopManager : public IShopManager, public IShopEventSink {
public:
    CShopManager() : m_pIShopInteraction(nullptr), m_pIMessageProxy(nullptr), m_cbClientKind(0),
                     m_pHostWnd(nullptr), m_pPresentTarget(nullptr) {}
    virtual ~CShopManager() {}

    ZQ_DECLARE_RELEASE_ISVALID(CShopManager)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IShopManager, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE(IShopEventSink, Guid, dwQueryVer);
        // Both base interfaces derive from IZQUnknown, so the conversion has to name one of them;
        // IShopManager is the path used. A request that none of the three macros answers ends in
        // null.
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IShopManager, Guid, dwQueryVer);
        return nullptr;
    }

    int GetShopHeight() override { return 0; }
    const void* GetPropertyRecord(WORD wIndex) override { return nullptr; }
    const void* GetPresentRecord(WORD wIndex) override { return nullptr; }
    bool SetShopInteraction(IZQUnknown* pIUnknownEx) override {
        // The query's result replaces any earlier interaction, so an object without
        // IShopInteraction clears the field and gives false.
        m_pIShopInteraction = ZQ_QUERY_SINK(pIUnknownEx, IShopInteraction);
        return m_pIShopInteraction != nullptr;
    }
    bool SetMessageProxy(IZQUnknown* pIUnknownEx) override {
        m_pIMessageProxy = pIUnknownEx;
        return pIUnknownEx != nullptr;
    }
    void SetClientKind(BYTE cbClientKind) override { m_cbClientKind = cbClientKind; }
    void SetHostWindow(CWnd* pHostWnd) override { m_pHostWnd = pHostWnd; }
    void MoveShopWindow(int x, int y, int cx, int cy) override {}
    void ShowBugle() override {}
    void Reserved() override {}
    void SetPresentTarget(tagUserData* pUserData) override { m_pPresentTarget = pUserData; }
    bool OpenPresentMenu(DWORD dwUserID, CVideoServiceControl* pVideoControl) override { return false; }

    bool OnPropertyMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override { return true; }
    bool OnPresentMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override { return true; }
    bool OnShopMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override { return true; }

private:
    IShopInteraction* m_pIShopInteraction;
    IZQUnknown* m_pIMessageProxy;
    BYTE m_cbClientKind;
    CWnd* m_pHostWnd;
    tagUserData* m_pPresentTarget;
};

}  // namespace

extern "C" __declspec(dllexport) void* CreateShopManager(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CShopManager>(Guid, dwInterfaceVer);
}

CPresentEffectControl::CPresentEffectControl() : m_hWnd(nullptr) {}

CPresentEffectControl::~CPresentEffectControl() {
    // Windows destroys a child along with its parent, so the handle may already be dead here.
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

int CPresentEffectControl::CreateControl(CWnd* pParentWnd) {
    // A repeated call succeeds and keeps the first window, even when another parent is passed.
    if (m_hWnd != nullptr) return 0;
    HWND hParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    if (hParent == nullptr) return -1;
    // A hidden child over the view; the stand-in plays no effect in it.
    m_hWnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, hParent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    return m_hWnd != nullptr ? 0 : -1;
}

bool CPresentEffectControl::StartPresentEffect(BYTE cbPresentIndex) { return false; }
