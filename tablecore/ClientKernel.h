// CClientKernel: the game process's link to the room that started it. A
// hidden window that reads the shared record named on the command line,
// opens Courier's channel to the room window, keeps the table's users and
// the one game clock, and reports everything to its IClientKernelSink.
#pragma once
#include <vector>

#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "ComponentLoader.h"
#include "ChannelMessage.h"
#include "GameLink.h"
#include "components/courier/IPCControls.h"
#include "components/courier/IMessageProxy.h"
#include "IClientKernel.h"
#include "TimerEngine.h"

#define IDC_CLIENT_KERNEL 100
#define KERNEL_CLOCK_PERIOD 1000

// Owns every user record of the process: a record given back is kept for
// the next user who enters, and freed only with the pool.
class TABLECORE_CLASS CUserItemPool {
public:
    CUserItemPool();
    ~CUserItemPool();
    CUserItemPool(const CUserItemPool&) = delete;
    CUserItemPool& operator=(const CUserItemPool&) = delete;

    // The last free record or a new one, now active; null past the maximum.
    tagUserData* ActiveUserItem();
    // Moves an active record to the free list; false when it is not active.
    bool FreeUserItem(tagUserData* pUserData);
    void FreeAllUserItem();
    tagUserData* EnumActiveItem(size_t nIndex) const;
    tagUserData* SearchActiveItem(DWORD dwUserID) const;
    size_t GetActiveCount() const { return m_Active.size(); }
    size_t GetStorageCount() const { return m_Storage.size(); }

private:
    std::vector<tagUserData*> m_Free;
    std::vector<tagUserData*> m_Active;
    std::vector<tagUserData*> m_Storage;
    long m_lMaxCount;  // -1: unlimited
};

class TABLECORE_CLASS CClientKernel : public CWnd, public IClientKernel, public IChannelMessageSink, public IKernelService {
public:
    // dwClockPeriod: one second of the game clock in ms (tests shorten it).
    explicit CClientKernel(DWORD dwClockPeriod = KERNEL_CLOCK_PERIOD);
    virtual ~CClientKernel();

    // IZQUnknown
    virtual bool Release() override;
    virtual bool IsValid() override;
    virtual void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IClientKernel (and IKernelService's forwarders)
    virtual bool SetMessageProxy(IZQUnknown* pIUnknownEx) override;
    virtual bool InitClientKernel(const wchar_t* pszCommandLine, IZQUnknown* pIUnknownEx) override;
    virtual bool IsAllowQuitGame() override;
    virtual bool IsLookonMode() override { return m_bLookonMode != 0; }
    virtual bool IsAllowLookon() override { return m_bAllowLookon != 0; }
    virtual tagTableInfo* GetTableInfo() override { return &m_TableInfo; }
    virtual bool IsAllowUserLookon() override { return m_bAllowUserLookon != 0; }
    virtual bool AllowUserLookon(DWORD dwUserID, bool bAllowLookon) override;
    virtual BYTE GetGameStatus() override { return m_bGameStatus; }
    virtual void SetGameStatus(BYTE cbGameStatus) override { m_bGameStatus = cbGameStatus; }
    virtual WORD GetMeChairID() override { return m_wChairID; }
    virtual tagUserData* GetMeUserInfo() override { return m_pMeUserItem; }
    virtual tagUserData* GetUserData(WORD wChairID) override;
    virtual UINT ShowMessageBox(const wchar_t* pszMessage, UINT uType) override;
    virtual bool SendSocketData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    virtual bool SendSocketData(WORD wMainCmdID, WORD wSubCmdID) override;
    virtual bool SendProcessData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    virtual bool SendProcessData(WORD wMainCmdID, WORD wSubCmdID) override;
    virtual bool SendUserReady(const void* pData, WORD wDataSize) override;
    virtual bool SendChatMessage(DWORD dwTargetUserID, const wchar_t* pszChatMessage, COLORREF crFontColor) override;
    virtual WORD SwitchViewChairID(WORD wChairID) override;
    virtual WORD GetTimeChairID() override { return m_wTimerChairID; }
    virtual bool SetGameTimer(WORD wChairID, UINT nTimerID, UINT nElapse) override;
    virtual bool KillGameTimer(UINT nTimerID) override;
    virtual tagUserData* SearchUserItem(const wchar_t* pszUserName) override;
    virtual tagUserData* SearchUserItem(DWORD dwUserID) override;
    virtual tagUserData* EnumLookonUserItem(WORD wIndex) override;
    virtual tagUserData* EnumUserItem(WORD wIndex) override;

    // IKernelService
    virtual WORD GetServerID() override { return m_TableInfo.wServerID; }

    // IChannelMessageSink
    virtual bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override;

protected:
    bool OnIPCRelay(const IPC_Head* pHead, const void* pData, WORD wDataSize);
    bool OnIPCConfig(const IPC_Head* pHead, const void* pData, WORD wDataSize);
    bool OnIPCUser(const IPC_Head* pHead, const void* pData, WORD wDataSize);
    bool OnIPCControl(const IPC_Head* pHead, const void* pData, WORD wDataSize);
    bool OnIPCMatch(const IPC_Head* pHead, const void* pData, WORD wDataSize);
    // The kernel's own frame messages, after the sink declined.
    bool OnFrameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize);
    bool OnFrameSystemMessage(const void* pData, WORD wDataSize);
    bool OnFrameMatchPrize(const void* pData, WORD wDataSize);

    bool ActiveUserItem(const tagUserData& UserData, BYTE cbOwnTable);
    bool DeleteUserItem(DWORD dwUserID);
    bool UpdateUserScore(DWORD dwUserID, const tagUserScore& UserScore);
    bool UpdateUserStatus(DWORD dwUserID, BYTE cbUserStatus, DWORD dwMatchValue1, DWORD dwMatchValue2, bool bRefresh);
    void ResetClientKernel();
    WORD GetUserChair(const tagUserData* pUserData, bool* pbLookon);
    bool IsSameTable(const tagUserData* pUserData) const;
    bool IsMatchRoom() const { return m_TableInfo.wGameGenre == GAME_GENRE_MATCH; }
    void InsertSystemString(const wchar_t* pszString);
    void CloseProcessLinkRecord();

    afx_msg void OnTimer(UINT_PTR nIDEvent);

    WORD m_wTableID;
    WORD m_wChairID;
    DWORD m_dwUserID;
    BYTE m_cbServerOption[129];
    tagTableInfo m_TableInfo;
    DWORD m_dwServerFlags;
    DWORD m_dwMatchType;
    BYTE m_bActive;
    BYTE m_bLinked;
    BYTE m_bLookonMode;
    BYTE m_bGameStatus;
    BYTE m_bAllowLookon;
    BYTE m_bAllowUserLookon;
    DWORD m_dwTimerID;
    DWORD m_dwTimerSecondsLeft;
    WORD m_wTimerChairID;
    HWND m_hWndFrame;
    CTimerEngine m_TimerEngine;
    tagUserData* m_pMeUserItem;
    tagUserData* m_pUserItem[MAX_KERNEL_CHAIR];
    CArrayTemplate<tagUserData*, tagUserData*> m_UserItemLookon;
    CUserItemPool m_UserItemPool;
    HANDLE m_hShareMemory;
    tagProcessLink* m_pProcessLink;
    CComponentLoader<IChannelService> m_ChannelServiceModule;
    IMessageProxy* m_pIMessageProxy;
    IClientKernelSink* m_pIClientKernelSink;
    DWORD m_dwClockPeriod;

    DECLARE_MESSAGE_MAP()
};
