// CClientKernelSink: what the client kernel reports, handed on to the game
// (the frame dialog's virtual operations), the game view, the side panel
// and the chat output. The frame dialog makes it and deletes it.
#pragma once
#include "IClientKernel.h"
#include "TableCoreExport.h"

class CGameFrameDlg;
class CGameFrameControl;
struct IChatControl;

class TABLECORE_CLASS CClientKernelSink : public IClientKernelSink {
public:
    explicit CClientKernelSink(CGameFrameDlg* pGameFrameDlg);
    virtual ~CClientKernelSink();

    // IZQUnknown
    bool Release() override;
    bool IsValid() override { return m_pGameFrameDlg != nullptr; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IClientKernelSink
    HWND GetFrameWnd() override;
    void OnResetGameFrame(bool bViewOnly) override;
    void OnCloseGameFrame(bool bForceClose) override;
    bool OnEventTimer(WORD wChairID, UINT nElapse, UINT nTimerID) override;
    bool OnEventSocket(const tagCommandHead* pCommand, const void* pData, WORD wDataSize) override;
    bool OnEventProcess(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override;
    bool OnEventGameScene(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) override;
    void OnEventUserChat(const tagUserData* pSendUser, const tagUserData* pRecvUser, const wchar_t* pszChat,
                         COLORREF crColor) override;
    void OnEventUserEnter(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) override;
    void OnEventUserLeave(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) override;
    void OnEventUserScore(tagUserData* pUserData, WORD wChairID, bool bLookonUser) override;
    void OnEventUserStatus(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify,
                           bool bRefresh) override;
    void OnEventScoreOrder(WORD wUserCount, WORD wOrder) override;
    bool OnEventTimerKill(WORD wChairID, UINT nTimerID) override;
    void OnEventLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) override;
    void OnEventScrollMessage(const wchar_t* pszText) override;
    void OnEventBroadcastMsg(const wchar_t* pszText) override;
    void OnEventPrizeMsg(const wchar_t* pszText) override;
    bool OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    bool OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize) override;
    bool OnEventMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut, LONG lBaseMultiple) override;
    bool OnEventMatchLineUserCount(DWORD dwUserID, WORD wQueuePos, WORD wLineCount) override;

    // The chat line of a trusteeship change (at most 127 characters).
    static void FormatTrusteeship(wchar_t* pszText, bool bOn, bool bByUser, bool bMeUser, const wchar_t* pszNick);

private:
    bool OnTrusteeship(const void* pData, WORD wDataSize);
    bool OnMatchMessage(WORD wSubCmdID, const void* pData, WORD wDataSize);
    // The whole view repainted when the user sits at the own user's table.
    void RepaintOwnTable(const tagUserData* pUserData);
    CGameFrameControl* Panel() const;
    // The chat control a game placed in its view, when there is one.
    static IChatControl* ChatControl();

    CGameFrameDlg* m_pGameFrameDlg;
};
