// The shop and video stand-ins answer the calls of their hosts: the shop
// manager made by its factory with its event sink, in the hosts' call order;
// the one video manager reached through its static pointer.
#include "RoomTestDoubles.h"
#include "shop/ShopManager.h"
#include "videodesk/VideoServiceManager.h"
#include "framework/framework.h"
#include <gtest/gtest.h>

namespace {

class CHost : public IShopInteraction {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IShopInteraction, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IShopInteraction, Guid, dwQueryVer);
        return nullptr;
    }
    BYTE GetClientKind() override { return SHOP_CLIENT_ROOM; }
    WORD GetGameGenre() override { return 2; }
    tagUserData* EnumUserItem(WORD) override { return nullptr; }
    tagUserData* SearchUserItem(const wchar_t*) override { return nullptr; }
    tagUserData* SearchUserItem(DWORD) override { return nullptr; }
    tagUserData* GetMeUserInfo() override { return nullptr; }
    bool SendData(WORD, WORD) override { return true; }
    bool SendData(WORD, WORD, void*, WORD) override { return true; }
};

TEST(ShopStandIn, AnswersTheHostsCalls) {
    // GetModuleHandleW finds a module already in the process and loads nothing itself, so Shop.dll
    // has to be loaded before this test runs.
    HMODULE hShop = GetModuleHandleW(L"Shop.dll");
    ASSERT_NE(nullptr, hShop);
    ZQ_CREATE_FUNCTION pfnCreate =
        reinterpret_cast<ZQ_CREATE_FUNCTION>(reinterpret_cast<void*>(GetProcAddress(hShop, "CreateShopManager")));
    ASSERT_NE(nullptr, pfnCreate);
    // For a version it does not serve the factory gives null, not an object of another version.
    EXPECT_EQ(nullptr, pfnCreate(IID_IShopManager, ZQ_INTERFACE_VERSION(2, 1)));
    IShopManager* pShop = static_cast<IShopManager*>(pfnCreate(IID_IShopManager, VER_IShopManager));
    ASSERT_NE(nullptr, pShop);
    CHost Host;
    pShop->SetHostWindow(nullptr);
    EXPECT_TRUE(pShop->SetShopInteraction(&Host));
    // The sink is a second interface of the same shop object, so it is queried, not created, and
    // gets no Release of its own here.
    IShopEventSink* pSink = static_cast<IShopEventSink*>(pShop->QueryInterface(IID_IShopEventSink, VER_IShopEventSink));
    ASSERT_NE(nullptr, pSink);
    pShop->SetClientKind(SHOP_CLIENT_ROOM);
    EXPECT_TRUE(pSink->OnPropertyMessage(101, "x", 1));
    EXPECT_TRUE(pSink->OnPresentMessage(1, nullptr, 0));
    EXPECT_TRUE(pSink->OnShopMessage(1, nullptr, 0));
    for (WORD i = 0; i < 10; i++) {
        EXPECT_EQ(nullptr, pShop->GetPropertyRecord(i));
        EXPECT_EQ(nullptr, pShop->GetPresentRecord(i));
    }
    EXPECT_EQ(0, pShop->GetShopHeight());
    EXPECT_FALSE(pShop->OpenPresentMenu(5, nullptr));
    EXPECT_TRUE(pShop->Release());

    // The effect control is a hidden child of its parent.
    CPresentEffectControl Effect;
    EXPECT_EQ(-1, Effect.CreateControl(nullptr));
    // Without WS_VISIBLE the parent stays off the screen; STATIC is a system class and needs no
    // registration.
    HWND hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    EXPECT_EQ(0, Effect.CreateControl(CWnd::FromHandle(hParent)));
    EXPECT_EQ(hParent, GetParent(Effect.GetSafeHwnd()));
    EXPECT_FALSE(Effect.StartPresentEffect(1));
    // Windows destroys the children with their parent, so the control's window is gone before
    // Effect leaves its scope.
    DestroyWindow(hParent);
}

// A room hands itself to the shop and answers its calls.
TEST(ShopStandIn, RoomAsTheShopsHost) {
    roomtest::RoomFixture f;
    f.Come(roomtest::kMyUserID, L"Me");
    f.Come(2001, L"Other");
    // Drops what the arrivals logged, so the comparison at the end sees the two sends alone.
    zqtest::TakeLog();
    ZQ_CREATE_FUNCTION pfnCreate = reinterpret_cast<ZQ_CREATE_FUNCTION>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"Shop.dll"), "CreateShopManager")));
    ASSERT_NE(nullptr, pfnCreate);
    IShopManager* pShop = static_cast<IShopManager*>(pfnCreate(IID_IShopManager, VER_IShopManager));
    ASSERT_NE(nullptr, pShop);
    // The room goes in as a plain IZQUnknown, where the first test passed an IShopInteraction.
    IZQUnknown* pRoom = static_cast<IZQUnknown*>(f.Room.QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
    EXPECT_TRUE(pShop->SetShopInteraction(pRoom));
    pShop->Release();

    IShopInteraction* pHost =
        static_cast<IShopInteraction*>(f.Room.QueryInterface(IID_IShopInteraction, VER_IShopInteraction));
    ASSERT_NE(nullptr, pHost);
    EXPECT_EQ(SHOP_CLIENT_ROOM, pHost->GetClientKind());
    EXPECT_EQ(GAME_GENRE_GOLD, pHost->GetGameGenre());
    // Indexes start at 0 in order of arrival: the own user is 0, 2001 is 1, and 2 is past the end.
    EXPECT_EQ(2001u, pHost->EnumUserItem(1)->dwUserID);
    EXPECT_EQ(nullptr, pHost->EnumUserItem(2));
    EXPECT_EQ(2001u, pHost->SearchUserItem(L"other")->dwUserID);
    EXPECT_EQ(nullptr, pHost->SearchUserItem((DWORD)4242));
    EXPECT_EQ(roomtest::kMyUserID, pHost->GetMeUserInfo()->dwUserID);
    BYTE cb[3] = {1, 2, 3};
    EXPECT_TRUE(pHost->SendData(ROOM_MAIN_PROPERTY, 1, cb, 3));
    EXPECT_TRUE(pHost->SendData(ROOM_MAIN_SHOP, 2));
    // A line holds main command, sub command and size; the overload without data logs size 0.
    EXPECT_EQ(std::vector<std::wstring>({L"SendData 103 1 3", L"SendData 104 2 0"}), zqtest::TakeLog());
}

TEST(VideoStandIn, OneManagerThroughItsPointer) {
    EXPECT_EQ(nullptr, CVideoServiceManager::m_pVideoServiceManager);
    {
        CVideoServiceManager Manager;
        EXPECT_EQ(&Manager, CVideoServiceManager::m_pVideoServiceManager);
        EXPECT_TRUE(Manager.SetVideoServiceInfo(1000, 0xDEADBEEF, 0x1234));
        // Controls exist between login and logout: index 0 is null here, carries user 1000 after
        // the login, and is null again after the logout.
        EXPECT_EQ(nullptr, Manager.GetVideoServiceControl(0));
        Manager.LoginVideoSystem();
        EXPECT_TRUE(Manager.IsLoggedIn());
        ASSERT_NE(nullptr, Manager.GetVideoServiceControl(0));
        EXPECT_EQ(1000u, Manager.GetVideoServiceControl(0)->m_dwUserID);
        EXPECT_EQ(nullptr, Manager.GetVideoServiceControl(100));
        Manager.SetFullScreenGame(true);
        Manager.LogoutVideoSystem();
        EXPECT_EQ(nullptr, Manager.GetVideoServiceControl(0));
    }
    EXPECT_EQ(nullptr, CVideoServiceManager::m_pVideoServiceManager);
}

}  // namespace
