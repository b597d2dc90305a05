// The shop component (Shop.dll): the player's properties, presents and the
// bugle. Hosts load it by its factory "CreateShopManager" and hand it their
// IShopInteraction; the game view uses CPresentEffectControl.
#pragma once
#include "ZQUnknown.h"
#include "UserData.h"

class CWnd;
class CVideoServiceControl;

#ifdef SHOP_BUILD
#define SHOP_CLASS __declspec(dllexport)
#else
#define SHOP_CLASS __declspec(dllimport)
#endif

#define SHOP_MODULE_NAME L"Shop.dll"
#define SHOP_CREATE_NAME L"CreateShopManager"
#define SHOP_PROPERTY_RECORD_SIZE 48
#define SHOP_PRESENT_RECORD_SIZE 20
#define SHOP_CLIENT_GAME 1
#define SHOP_CLIENT_ROOM 2

// {AA45290B-B9F1-4469-A17B-04CCB177617D}
static const GUID IID_IShopInteraction = {0xAA45290B, 0xB9F1, 0x4469, {0xA1, 0x7B, 0x04, 0xCC, 0xB1, 0x77, 0x61, 0x7D}};
#define VER_IShopInteraction ZQ_INTERFACE_VERSION(1, 1)

// What a host (a lobby room or a game's side panel) offers the shop.
struct IShopInteraction : public IZQUnknown {
    virtual BYTE GetClientKind() = 0;
    virtual WORD GetGameGenre() = 0;
    virtual tagUserData* EnumUserItem(WORD wIndex) = 0;
    virtual tagUserData* SearchUserItem(const wchar_t* pszUserName) = 0;
    virtual tagUserData* SearchUserItem(DWORD dwUserID) = 0;
    virtual tagUserData* GetMeUserInfo() = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) = 0;
    virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, void* pData, WORD wDataSize) = 0;
};

// {622FAC13-E375-4CF6-ABE5-87C77BB9BCBF}
static const GUID IID_IShopManager = {0x622FAC13, 0xE375, 0x4CF6, {0xAB, 0xE5, 0x87, 0xC7, 0x7B, 0xB9, 0xBC, 0xBF}};
#define VER_IShopManager ZQ_INTERFACE_VERSION(1, 1)

struct IShopManager : public IZQUnknown {
    virtual int GetShopHeight() = 0;
    // A 48-byte property record or null.
    virtual const void* GetPropertyRecord(WORD wIndex) = 0;
    // A 20-byte present record or null.
    virtual const void* GetPresentRecord(WORD wIndex) = 0;
    virtual bool SetShopInteraction(IZQUnknown* pIUnknownEx) = 0;
    virtual bool SetMessageProxy(IZQUnknown* pIUnknownEx) = 0;
    virtual void SetClientKind(BYTE cbClientKind) = 0;
    virtual void SetHostWindow(CWnd* pHostWnd) = 0;
    virtual void MoveShopWindow(int x, int y, int cx, int cy) = 0;
    virtual void ShowBugle() = 0;
    virtual void Reserved() = 0;
    virtual void SetPresentTarget(tagUserData* pUserData) = 0;
    virtual bool OpenPresentMenu(DWORD dwUserID, CVideoServiceControl* pVideoControl) = 0;
};

// {3E43DDBB-DB28-462F-AA1D-97A718E0BC7E}
static const GUID IID_IShopEventSink = {0x3E43DDBB, 0xDB28, 0x462F, {0xAA, 0x1D, 0x97, 0xA7, 0x18, 0xE0, 0xBC, 0x7E}};
#define VER_IShopEventSink ZQ_INTERFACE_VERSION(1, 1)

// Server messages of mains 103, 102 and 104 for the shop.
struct IShopEventSink : public IZQUnknown {
    virtual bool OnPropertyMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool OnPresentMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
    virtual bool OnShopMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;
};

// The window that plays a present's effect over the game view.
class SHOP_CLASS CPresentEffectControl {
public:
    CPresentEffectControl();
    virtual ~CPresentEffectControl();
    // 0 when the control's window was made.
    int CreateControl(CWnd* pParentWnd);
    bool StartPresentEffect(BYTE cbPresentIndex);
    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd;
};
