// A kernel sink that writes each call it gets as one line of text, for the
// tests, the test game and the fuzz driver. Like the frame's sink it takes
// game messages (main 100), presents and properties, and leaves the rest of
// the relayed messages to the kernel.
#pragma once
#include <stdarg.h>
#include <stdio.h>
#include <string>

#include "IClientKernel.h"

// A derived class supplies Line and decides where the text goes. Each logging callback formats its
// arguments through Put, which hands over the finished line before the callback returns its
// answer, so lines keep the order of the calls.
class CKernelSinkLog : public IClientKernelSink {
public:
    explicit CKernelSinkLog(HWND hWndFrame = nullptr) : m_hWndFrame(hWndFrame) {}
    virtual ~CKernelSinkLog() {}

    // One call as a line.
    virtual void Line(const std::wstring& Text) = 0;

    // Deletes nothing; whoever created the sink stays its owner.
    virtual bool Release() override { return true; }
    virtual bool IsValid() override { return true; }
    virtual void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IClientKernelSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientKernelSink, Guid, dwQueryVer);
        return nullptr;
    }

    virtual HWND GetFrameWnd() override { return m_hWndFrame; }
    virtual void OnResetGameFrame(bool bViewOnly) override { Put(L"reset view=%d", (int)bViewOnly); }
    virtual void OnCloseGameFrame(bool) override { Put(L"close"); }
    // The answer is false only at the one count set in m_nTimerFalseAt. With 5 there, counts 6 and
    // 4 give true and 5 gives false; with 0 there, even a count of 0 gives true.
    virtual bool OnEventTimer(WORD wChairID, UINT nElapse, UINT nTimerID) override {
        Put(L"timer chair=%u left=%u id=%u", (UINT)wChairID, nElapse, nTimerID);
        return m_nTimerFalseAt == 0 || nElapse != m_nTimerFalseAt;
    }
    // The raw message is logged before it is sorted by main command, so a present or property
    // leaves two lines: this one with the bytes, then the one from its own callback.
    virtual bool OnEventSocket(const tagCommandHead* pCommand, const void* pData, WORD wDataSize) override {
        Put(L"socket %u/%u size=%u %s", (UINT)pCommand->wMainCmdID, (UINT)pCommand->wSubCmdID, (UINT)wDataSize,
            Hex(pData, wDataSize).c_str());
        switch (pCommand->wMainCmdID) {
        case ROOM_MAIN_GAME:
            // The message is already in the log, whichever answer the test has chosen.
            return m_bTakeGame;
        case ROOM_MAIN_PRESENT:
            return OnEventPresent(pCommand->wSubCmdID, pData, wDataSize);
        case ROOM_MAIN_PROPERTY:
            return OnEventProperty(pCommand->wSubCmdID, pData, wDataSize);
        }
        // False marks the message as not taken.
        return false;
    }
    // Leaves no line in the log, unlike the other event callbacks.
    virtual bool OnEventProcess(const IPC_Head*, const void*, WORD, HWND) override { return false; }
    // Only the size of the scene data is logged, not its bytes.
    virtual bool OnEventGameScene(BYTE cbGameStatus, bool bLookonUser, const void*, WORD wDataSize) override {
        Put(L"scene status=%u lookon=%d size=%u", (UINT)cbGameStatus, (int)bLookonUser, (UINT)wDataSize);
        return true;
    }
    // The sender must not be null, as its id is read directly. A null receiver is allowed and is
    // written as to=0.
    virtual void OnEventUserChat(const tagUserData* pSendUser, const tagUserData* pRecvUser, const wchar_t* pszChat,
                                 COLORREF crColor) override {
        Put(L"chat from=%lu to=%lu colour=%06lx %s", (unsigned long)pSendUser->dwUserID,
            pRecvUser != nullptr ? (unsigned long)pRecvUser->dwUserID : 0ul, (unsigned long)crColor, pszChat);
    }
    virtual void OnEventUserEnter(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) override {
        Put(L"enter id=%lu chair=%u lookon=%d notify=%d nick=%s", (unsigned long)pUserData->dwUserID, (UINT)wChairID,
            (int)bLookonUser, (int)bNotify, pUserData->szNickName);
    }
    virtual void OnEventUserLeave(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) override {
        Put(L"leave id=%lu chair=%u lookon=%d notify=%d", (unsigned long)pUserData->dwUserID, (UINT)wChairID,
            (int)bLookonUser, (int)bNotify);
    }
    virtual void OnEventUserScore(tagUserData* pUserData, WORD wChairID, bool bLookonUser) override {
        // The two amounts are passed without a cast, so their fields must stay 64 bits wide to
        // match %I64d; a narrower type would shift the arguments after it.
        Put(L"score id=%lu chair=%u lookon=%d gold=%I64d score=%I64d", (unsigned long)pUserData->dwUserID,
            (UINT)wChairID, (int)bLookonUser, pUserData->lGold, pUserData->lScore);
    }
    virtual void OnEventUserStatus(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify,
                                   bool bRefresh) override {
        Put(L"status id=%lu chair=%u status=%u lookon=%d notify=%d refresh=%d", (unsigned long)pUserData->dwUserID,
            (UINT)wChairID, (UINT)pUserData->cbUserStatus, (int)bLookonUser, (int)bNotify, (int)bRefresh);
    }
    virtual void OnEventScoreOrder(WORD wUserCount, WORD wOrder) override {
        Put(L"order count=%u order=%u", (UINT)wUserCount, (UINT)wOrder);
    }
    virtual bool OnEventTimerKill(WORD wChairID, UINT nTimerID) override {
        Put(L"timerkill chair=%u id=%u", (UINT)wChairID, nTimerID);
        return true;
    }
    virtual void OnEventLookonChanged(bool bLookonUser, const void*, WORD wDataSize) override {
        Put(L"lookonchanged %d size=%u", (int)bLookonUser, (UINT)wDataSize);
    }
    virtual void OnEventScrollMessage(const wchar_t* pszText) override { Put(L"scroll %s", pszText); }
    virtual void OnEventBroadcastMsg(const wchar_t* pszText) override { Put(L"broadcast %s", pszText); }
    virtual void OnEventPrizeMsg(const wchar_t* pszText) override { Put(L"prize %s", pszText); }
    // Reached through OnEventSocket for a relayed message, but also callable directly, in which
    // case no socket line comes before it.
    virtual bool OnEventProperty(WORD wSubCmdID, const void*, WORD wDataSize) override {
        Put(L"property %u size=%u", (UINT)wSubCmdID, (UINT)wDataSize);
        return true;
    }
    virtual bool OnEventPresent(WORD wSubCmdID, const void*, WORD wDataSize) override {
        Put(L"present %u size=%u", (UINT)wSubCmdID, (UINT)wDataSize);
        return true;
    }
    virtual bool OnEventMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut, LONG lBaseMultiple) override {
        Put(L"matchinfo %u %u %d %ld", (UINT)cbTurnCount, (UINT)cbGameCount, (int)bScoreOut, (long)lBaseMultiple);
        return true;
    }
    virtual bool OnEventMatchLineUserCount(DWORD dwUserID, WORD wQueuePos, WORD wLineCount) override {
        Put(L"matchline id=%lu pos=%u count=%u", (unsigned long)dwUserID, (UINT)wQueuePos, (UINT)wLineCount);
        return true;
    }

    // Bytes as lower-case hex, at most 64 of them shown.
    static std::wstring Hex(const void* pData, size_t nSize) {
        // Two digits a byte without separators: the bytes 0A FF become 0aff. Empty data gives an
        // empty text.
        std::wstring Text;
        const BYTE* pcb = static_cast<const BYTE*>(pData);
        // A null pointer ends the loop at once, so a null with a size is not read.
        for (size_t i = 0; i < nSize && i < 64 && pcb != nullptr; i++) {
            wchar_t sz[4];
            // A count of 3 leaves room for two digits and the terminator, and a BYTE never needs
            // more than two digits.
            _snwprintf(sz, 3, L"%02x", pcb[i]);
            sz[2] = 0;
            Text += sz;
        }
        // Exactly 64 bytes are shown whole; 65 give 128 digits and the dots. The full size is in
        // the caller's line.
        if (nSize > 64) Text += L"...";
        return Text;
    }

    HWND m_hWndFrame;
    // When false, game messages are still logged but answered as not handled.
    bool m_bTakeGame = true;   // main 100 handled by the game
    UINT m_nTimerFalseAt = 0;  // the game answers false at this count (0 never)

protected:
    // The arguments are not checked against the format, so callers cast to the type each specifier
    // expects, such as UINT for a WORD or BYTE and unsigned long for a DWORD.
    void Put(const wchar_t* pszFormat, ...) {
        wchar_t szLine[1024];
        va_list Args;
        va_start(Args, pszFormat);
        // At most 1023 characters are written, so a long chat or broadcast text is cut there
        // rather than overrunning the buffer.
        _vsnwprintf(szLine, 1023, pszFormat, Args);
        va_end(Args);
        // Needed because _vsnwprintf writes no terminator when the text fills the whole count.
        szLine[1023] = 0;
        Line(szLine);
    }
};
