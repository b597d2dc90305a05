// The users of one game room: CUserManager keeps the active user items of
// its room in order of arrival and tells its sink of every change. Items
// that leave go onto one process-wide free list (a stack) and serve the next
// user who enters any room. UI thread only.
#pragma once
#include "ArrayTemplate.h"
#include "UserData.h"
#include "ZQUnknown.h"
#include "shared/baselib/DataStorage.h"

#define USER_MESSAGE_TEXT_MAX 512   // characters, terminator included
#define USER_MESSAGE_IDENTIFIER 1

// A private message queued while no message window is open for its sender.
struct tagUserMessage {
    SYSTEMTIME Time;
    WCHAR szMessage[USER_MESSAGE_TEXT_MAX];
};
static_assert(sizeof(tagUserMessage) == 1040, "tagUserMessage is 1040 bytes");

// {2850679D-B76C-435D-813B-D3089E91161F}
static const GUID IID_IUserItem = {0x2850679D, 0xB76C, 0x435D, {0x81, 0x3B, 0xD3, 0x08, 0x9E, 0x91, 0x16, 0x1F}};
#define VER_IUserItem ZQ_INTERFACE_VERSION(1, 1)

struct IUserItem : public IZQUnknown {
    virtual bool IsActive() = 0;
    virtual DWORD GetUserID() = 0;
    virtual LPCWSTR GetUserName() = 0;
    virtual DWORD GetUserPlayCount() = 0;
    virtual tagUserData* GetUserData() = 0;
    virtual bool SetUserScore(const tagUserScore* pUserScore) = 0;
    virtual bool SetUserStatus(const tagUserStatus* pUserStatus) = 0;
    virtual DWORD GetMessageCount() = 0;
};

// {D46B0DE0-B1FC-4835-8E85-379A7EF3B3A0}
static const GUID IID_IUserManagerSink = {0xD46B0DE0, 0xB1FC, 0x4835, {0x8E, 0x85, 0x37, 0x9A, 0x7E, 0xF3, 0xB3, 0xA0}};
#define VER_IUserManagerSink ZQ_INTERFACE_VERSION(1, 1)

struct IUserManagerSink : public IZQUnknown {
    virtual void OnUserItemActive(IUserItem* pIUserItem) = 0;
    virtual void OnUserItemUpdate(IUserItem* pIUserItem) = 0;
    // The item still holds the user's record during the call.
    virtual void OnUserItemDelete(IUserItem* pIUserItem) = 0;
};

// {E55DB51D-46A8-443E-A893-28DCC4AD5220}
static const GUID IID_IUserManager = {0xE55DB51D, 0x46A8, 0x443E, {0xA8, 0x93, 0x28, 0xDC, 0xC4, 0xAD, 0x52, 0x20}};
#define VER_IUserManager ZQ_INTERFACE_VERSION(1, 1)

struct IUserManager : public IZQUnknown {
    virtual bool SetUserManagerSink(IZQUnknown* pIUnknownEx) = 0;
    virtual IUserItem* ActiveUserItem(const tagUserData& UserData) = 0;
    virtual bool DeleteUserItem(IUserItem* pIUserItem) = 0;
    virtual bool UpdateUserItemScore(IUserItem* pIUserItem, const tagUserScore* pUserScore) = 0;
    virtual bool UpdateUserItemStatus(IUserItem* pIUserItem, const tagUserStatus* pUserStatus) = 0;
    virtual DWORD GetOnlineCount() = 0;
    virtual DWORD GetPlayedUserCount() = 0;
    virtual IUserItem* EnumUserItem(WORD wEnumIndex) = 0;
    virtual IUserItem* SearchUserItem(DWORD dwUserID) = 0;
    virtual IUserItem* SearchUserItem(LPCWSTR pszUserName) = 0;
};

class CUserItem : public IUserItem {
    friend class CUserManager;

public:
    CUserItem();
    virtual ~CUserItem();
    CUserItem(const CUserItem&) = delete;
    CUserItem& operator=(const CUserItem&) = delete;

    ZQ_DECLARE_RELEASE_ISVALID(CUserItem)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool IsActive() override { return m_bActive == 1; }
    DWORD GetUserID() override { return m_UserData.dwUserID; }
    LPCWSTR GetUserName() override { return m_UserData.szNickName; }
    DWORD GetUserPlayCount() override;
    tagUserData* GetUserData() override { return &m_UserData; }
    bool SetUserScore(const tagUserScore* pUserScore) override;
    bool SetUserStatus(const tagUserStatus* pUserStatus) override;
    DWORD GetMessageCount() override;

    CDataStorage* GetMessageStorage() { return &m_MessageStorage; }

protected:
    // Back to the state of a new item: inactive, no messages, a zeroed
    // record at no table and no chair.
    void CleanData();

public:
    tagUserData m_UserData;
    BYTE m_bActive;
    CDataStorage m_MessageStorage;
};

class CUserManager : public IUserManager {
public:
    CUserManager();
    virtual ~CUserManager();
    CUserManager(const CUserManager&) = delete;
    CUserManager& operator=(const CUserManager&) = delete;

    ZQ_DECLARE_RELEASE_ISVALID(CUserManager)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool SetUserManagerSink(IZQUnknown* pIUnknownEx) override;
    IUserItem* ActiveUserItem(const tagUserData& UserData) override;
    bool DeleteUserItem(IUserItem* pIUserItem) override;
    bool UpdateUserItemScore(IUserItem* pIUserItem, const tagUserScore* pUserScore) override;
    bool UpdateUserItemStatus(IUserItem* pIUserItem, const tagUserStatus* pUserStatus) override;
    DWORD GetOnlineCount() override { return (DWORD)m_UserItemActive.GetCount(); }
    DWORD GetPlayedUserCount() override;
    IUserItem* EnumUserItem(WORD wEnumIndex) override;
    IUserItem* SearchUserItem(DWORD dwUserID) override;
    IUserItem* SearchUserItem(LPCWSTR pszUserName) override;

    // Queues a private message (text cut to 511 characters) for the active
    // user with that id.
    void AddUserMessage(DWORD dwUserID, LPCWSTR pszMessage, SYSTEMTIME Time);
    // Takes the oldest queued message of the user; false when there is none.
    bool GetUserMessage(IUserItem* pIUserItem, tagDataHead& DataHead, void* pBuffer, WORD wBufferSize);

    // The process-wide free list: its size, and the destruction of every
    // item on it (the room tab bar, after its rooms).
    static int GetFreeItemCount();
    static void DestroyFreeItems();

protected:
    CArrayTemplate<IUserItem*, IUserItem*> m_UserItemActive;
    IUserManagerSink* m_pIUserManagerSink;
};
