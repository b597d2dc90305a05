// The kernel's events handed on to the game, its view, the side panel, the
// chat control and the chat output.
#include "ClientKernelSink.h"

#include <stdio.h>
#include <string.h>

#include "components/courier/Courier.h"
#include "ChatControl.h"
#include "GameFrameControl.h"
#include "GameFrameDlg.h"
#include "GameFrameView.h"
#include "GlobalModule.h"
#include "GlobalOption.h"

// Hands what the kernel reports to the frame dialog, its view, the side panel, the chat control
// and the chat output. The dialog is the one stored link: view, panel, kernel and chat output are
// fetched through it on each call, and the chat control from the global module, so parts that are
// absent are skipped. Socket messages are routed by main command, and the bool result tells the
// caller whether they were taken. User events update the panel and chat lists before the dialog
// hears of them. Chairs are converted with SwitchViewChairID for the view, while the dialog gets
// the kernel's own numbers.
#define SOURCE_NAME L"ClientKernelSink.cpp"

namespace {
// Takes the line from the caller so that AssertCode gets the place of the failed check and not of
// this helper. The constant false lets a handler report and reject in one statement.
bool Refuse(UINT uLine) {
    AssertCode(false, SOURCE_NAME, uLine);
    return false;
}
const wchar_t kHiddenName[] = L"游戏玩家";
}  // namespace

CClientKernelSink::CClientKernelSink(CGameFrameDlg* pGameFrameDlg) : m_pGameFrameDlg(pGameFrameDlg) {}

CClientKernelSink::~CClientKernelSink() {}

bool CClientKernelSink::Release() {
    // The object must have been created with new, and neither the caller nor the kernel may use
    // the pointer afterwards.
    delete this;
    return true;
}

void* CClientKernelSink::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IClientKernelSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientKernelSink, Guid, dwQueryVer);
    return nullptr;
}

// Gives the panel only once its window exists, so callers need a single null test for both cases.
CGameFrameControl* CClientKernelSink::Panel() const {
    CGameFrameControl* pPanel = m_pGameFrameDlg->m_pGameFrameControl;
    return pPanel != nullptr && pPanel->GetSafeHwnd() != nullptr ? pPanel : nullptr;
}

// Asked for again at each use and may be null. The static_cast adjusts nothing, so the module must
// answer with a pointer to exactly IChatControl.
IChatControl* CClientKernelSink::ChatControl() {
    return static_cast<IChatControl*>(
        CGlobalModule::GetGlobalModule()->QueryGlobalModule(GLOBAL_MODULE_CHAT, IID_IChatControl, VER_IChatControl));
}

HWND CClientKernelSink::GetFrameWnd() { return m_pGameFrameDlg->GetSafeHwnd(); }

void CClientKernelSink::OnResetGameFrame(bool bViewOnly) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) {
        pView->ResetData();
        pView->ResetGameView();
    }
    // A view-only reset stops here and leaves the dialog's and the panel's state as it was.
    if (bViewOnly) return;
    m_pGameFrameDlg->ResetGameFrame();
    if (CGameFrameControl* pPanel = Panel()) pPanel->ResetGameFrameControl();
}

void CClientKernelSink::OnCloseGameFrame(bool) {
    HWND hWnd = m_pGameFrameDlg->GetSafeHwnd();
    // Posted, not sent: the close runs from the message loop after this call has returned, so the
    // frame is not torn down underneath its caller.
    if (hWnd != nullptr) ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
}

// The view shows the seconds at the converted chair; the dialog gets the unconverted chair and
// decides the result.
bool CClientKernelSink::OnEventTimer(WORD wChairID, UINT nElapse, UINT nTimerID) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->SetUserTimer(m_pGameFrameDlg->SwitchViewChairID(wChairID), (WORD)nElapse);
    return m_pGameFrameDlg->OnTimerMessage(wChairID, nElapse, nTimerID);
}

bool CClientKernelSink::OnEventSocket(const tagCommandHead* pCommand, const void* pData, WORD wDataSize) {
    switch (pCommand->wMainCmdID) {
    case ROOM_MAIN_GAME:
        return m_pGameFrameDlg->OnGameMessage(pCommand->wSubCmdID, pData, wDataSize);
    case ROOM_MAIN_FRAME:
        // Trusteeship is handled here and never reaches the dialog's OnFrameMessage. Other frame
        // messages the dialog declines return false, which leaves them to the kernel's own frame
        // handling.
        if (pCommand->wSubCmdID == ROOM_FRAME_TRUSTEESHIP) return OnTrusteeship(pData, wDataSize);
        return m_pGameFrameDlg->OnFrameMessage(pCommand->wSubCmdID, pData, wDataSize);
    case ROOM_MAIN_PRESENT:
        return m_pGameFrameDlg->OnEventPresent(pCommand->wSubCmdID, pData, wDataSize);
    case ROOM_MAIN_PROPERTY:
        return m_pGameFrameDlg->OnEventProperty(pCommand->wSubCmdID, pData, wDataSize);
    case ROOM_MAIN_MATCH:
        return OnMatchMessage(pCommand->wSubCmdID, pData, wDataSize);
    }
    return false;
}

// pszText must hold 128 characters. Only the own user gets the "system" wording: bOn true, bByUser
// false and bMeUser true gives 系统为您选择了托管, while the same flags for another user give the nickname
// followed by 选择了托管.
void CClientKernelSink::FormatTrusteeship(wchar_t* pszText, bool bOn, bool bByUser, bool bMeUser,
                                          const wchar_t* pszNick) {
    const wchar_t* pszName = bMeUser ? L"您" : (pszNick != nullptr ? pszNick : L"");
    if (bOn && !bByUser && bMeUser)
        wcscpy(pszText, L"系统为您选择了托管");
    else if (!bOn && !bByUser && bMeUser)
        wcscpy(pszText, L"系统为您取消了托管");
    else
        _snwprintf(pszText, 127, bOn ? L"%s 选择了托管" : L"%s 取消了托管", pszName);
    // _snwprintf writes no terminator when the text fills all 127 places.
    pszText[127] = 0;
}

bool CClientKernelSink::OnTrusteeship(const void* pData, WORD wDataSize) {
    // Exactly 8 bytes: user ID at offset 0, the by-user flag at 4, the on flag at 5. The last two
    // bytes are not read.
    if (wDataSize != 8 || pData == nullptr) return Refuse(__LINE__);
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    DWORD dwUserID;
    memcpy(&dwUserID, pcbData, 4);
    bool bByUser = pcbData[4] != 0;
    bool bOn = pcbData[5] != 0;
    IClientKernel* pKernel = m_pGameFrameDlg->GetKernel();
    tagUserData* pUser = pKernel != nullptr ? pKernel->SearchUserItem(dwUserID) : nullptr;
    // A user the kernel does not know is no error: the message counts as taken and nothing is
    // shown.
    if (pUser == nullptr) return true;
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    WORD wViewChair = m_pGameFrameDlg->SwitchViewChairID(pUser->wChairID);
    if (pView != nullptr) {
        // A repeated state ends here, so the chat output gets one line per change. Without a view
        // there is nothing to compare with and each message writes its line.
        if (pView->IsUserTrusteeship(wViewChair) == bOn) return true;
        pView->SetUserTrusteeship(wViewChair, bOn);
    }
    wchar_t szText[128];
    FormatTrusteeship(szText, bOn, bByUser, pUser == pKernel->GetMeUserInfo(), pUser->szNickName);
    m_pGameFrameDlg->InsertSystemString(szText);
    return true;
}

// The dialog sees every match message first. Its answer only decides whether the result message is
// handled here; the queue message is handled either way. Apart from a wrong size, the message is
// always reported as taken.
bool CClientKernelSink::OnMatchMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    bool bTaken = m_pGameFrameDlg->OnEventMatch(wSubCmdID, pData, wDataSize);
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (!bTaken && wSubCmdID == ROOM_MATCH_RESULT) {
        if (wDataSize != 1 || pData == nullptr) return Refuse(__LINE__);
        if (pView != nullptr) pView->SetMatchContinueLine(*static_cast<const BYTE*>(pData) != 0);
        return true;
    }
    if (wSubCmdID == ROOM_MATCH_QUEUE) {
        if (wDataSize != 24 || pData == nullptr) return Refuse(__LINE__);
        const BYTE* pcbData = static_cast<const BYTE*>(pData);
        WORD wQueuePos;
        memcpy(&wQueuePos, pcbData + 4, 2);
        // Success needs both byte 16 equal to 1 and a real position at offset 4. Position 3 with
        // byte 1 shows the line; 0xFFFF with byte 1 shows nothing, yet the message is still taken.
        if (pcbData[16] == 1 && wQueuePos != 0xFFFF) {
            if (pView != nullptr) pView->OnMatchMeLineSuccess(true);
            m_pGameFrameDlg->InsertSystemString(L"排队成功，正在组桌，请稍候...");
        }
        return true;
    }
    return true;
}

bool CClientKernelSink::OnEventProcess(const IPC_Head*, const void*, WORD, HWND) { return false; }

bool CClientKernelSink::OnEventGameScene(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) {
    bool bTaken = m_pGameFrameDlg->OnGameSceneMessage(cbGameStatus, bLookonUser, pData, wDataSize);
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    // A new scene clears the continue line that a match result may have set, whether or not the
    // dialog took the scene.
    if (pView != nullptr) pView->SetMatchContinueLine(false);
    return bTaken;
}

void CClientKernelSink::OnEventUserChat(const tagUserData* pSendUser, const tagUserData* pRecvUser,
                                        const wchar_t* pszChat, COLORREF crColor) {
    IMessageProxy* pProxy = m_pGameFrameDlg->GetMessageProxy();
    if (pProxy == nullptr || pSendUser == nullptr || pszChat == nullptr) return;
    wchar_t szName[32];
    bool bMember;
    // With hidden users the sender's member mark is dropped along with the name; the master mark
    // is still passed on.
    if (g_GlobalOption.m_dwServerOption & SERVER_OPTION_HIDE_USERS) {
        wcscpy(szName, kHiddenName);
        bMember = false;
    } else {
        wcsncpy(szName, pSendUser->szNickName, 31);
        // wcsncpy leaves the buffer unterminated when the nickname has 31 characters or more.
        szName[31] = 0;
        bMember = pSendUser->cbMemberOrder != 0;
    }
    bool bMaster = pSendUser->cbMasterOrder != 0;
    if (pRecvUser != nullptr)
        pProxy->InsertWhisper(szName, pRecvUser->szNickName, pszChat, crColor, 0, bMaster, bMember);
    else
        pProxy->InsertUserChat(szName, pszChat, crColor, 0, bMaster, bMember);
}

void CClientKernelSink::OnEventUserEnter(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) {
    if (pUserData == nullptr) return;
    CGameFrameControl* pPanel = Panel();
    IChatControl* pChat = ChatControl();
    // The first user to enter fills the empty display; later ones leave it alone.
    if (pPanel != nullptr && pPanel->GetDisplayedUser() == nullptr) pPanel->SetDisplayedUser(pUserData);
    if (pPanel != nullptr) pPanel->InsertUserItem(pUserData);
    if (pChat != nullptr) pChat->InsertUserItem(pUserData);
    if (bNotify) {
        CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
        if (!bLookonUser && pView != nullptr)
            pView->SetUserInfo(m_pGameFrameDlg->SwitchViewChairID(wChairID), pUserData);
        IClientKernel* pKernel = m_pGameFrameDlg->GetKernel();
        // The own user does not become a chat target. Without a kernel nobody can be recognised as
        // the own user, so everyone is added.
        if (pKernel == nullptr || pKernel->GetMeUserInfo() != pUserData) {
            if (pChat != nullptr) pChat->InsertChatObject(pUserData);
            if (pPanel != nullptr) pPanel->InsertTargetEntry(pUserData);
        }
    }
    // Chair 0xFFFF means no seat, so the dialog is not told. This does not depend on bNotify,
    // unlike on leaving.
    if (wChairID != 0xFFFF) m_pGameFrameDlg->OnEventUserEnter(pUserData, wChairID, bLookonUser);
}

// The record must stay valid until the end, because the nickname and ID are read after the lists
// have dropped it.
void CClientKernelSink::OnEventUserLeave(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify) {
    if (pUserData == nullptr) return;
    CGameFrameControl* pPanel = Panel();
    IChatControl* pChat = ChatControl();
    // The panel's list drops the user's chat target entry with it.
    if (pPanel != nullptr) pPanel->DeleteUserItem(pUserData);
    if (pChat != nullptr) pChat->DeleteUserItem(pUserData);
    if (!bNotify) return;
    // Told before the view's seat is cleared, so the dialog can still find the user there.
    m_pGameFrameDlg->OnEventUserLeave(pUserData, wChairID, bLookonUser);
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    // A looker-on has no seat of his own in the view; clearing by his chair number would remove
    // the player shown there.
    if (!bLookonUser && pView != nullptr) pView->SetUserInfo(m_pGameFrameDlg->SwitchViewChairID(wChairID), nullptr);
    if (m_pGameFrameDlg->GetGameGenre() != GAME_GENRE_MATCH) {
        m_pGameFrameDlg->InsertUserName(pUserData->szNickName);
        m_pGameFrameDlg->InsertGeneralString(L"离开了", 0, true);
    }
    if (pChat != nullptr) pChat->DeleteChatObject(pUserData->dwUserID);
}

// Repaints only when the user's table number equals the own user's. The background is not erased,
// and the drawing itself waits for the next paint message.
void CClientKernelSink::RepaintOwnTable(const tagUserData* pUserData) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    IClientKernel* pKernel = m_pGameFrameDlg->GetKernel();
    tagUserData* pMe = pKernel != nullptr ? pKernel->GetMeUserInfo() : nullptr;
    if (pView != nullptr && pView->GetSafeHwnd() != nullptr && pMe != nullptr && pMe->wTableID == pUserData->wTableID)
        pView->Invalidate(FALSE);
}

void CClientKernelSink::OnEventUserScore(tagUserData* pUserData, WORD wChairID, bool bLookonUser) {
    if (pUserData == nullptr) return;
    if (CGameFrameControl* pPanel = Panel()) pPanel->UpdateUserItem(pUserData, false);
    RepaintOwnTable(pUserData);
    if (IChatControl* pChat = ChatControl()) pChat->UpdateUserItem(pUserData);
    m_pGameFrameDlg->OnEventUserScore(pUserData, wChairID, bLookonUser);
}

void CClientKernelSink::OnEventUserStatus(tagUserData* pUserData, WORD wChairID, bool bLookonUser, bool bNotify,
                                          bool bRefresh) {
    if (pUserData == nullptr) return;
    if (CGameFrameControl* pPanel = Panel()) pPanel->UpdateUserItem(pUserData, bRefresh);
    RepaintOwnTable(pUserData);
    if (IChatControl* pChat = ChatControl()) pChat->UpdateUserItem(pUserData);
    // A status change also passes through the dialog's score event, and does so even when bNotify
    // is false; the status event follows only with bNotify.
    m_pGameFrameDlg->OnEventUserScore(pUserData, wChairID, bLookonUser);
    if (bNotify) m_pGameFrameDlg->OnEventUserStatus(pUserData, wChairID, bLookonUser);
}

void CClientKernelSink::OnEventScoreOrder(WORD wUserCount, WORD wOrder) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->SetScoreOrder(wUserCount, wOrder);
}

// Zero seconds takes the clock off the chair. The dialog is not told that the timer ended.
bool CClientKernelSink::OnEventTimerKill(WORD wChairID, UINT) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->SetUserTimer(m_pGameFrameDlg->SwitchViewChairID(wChairID), 0);
    return true;
}

void CClientKernelSink::OnEventLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) {
    m_pGameFrameDlg->OnLookonChanged(bLookonUser, pData, wDataSize);
}

void CClientKernelSink::OnEventScrollMessage(const wchar_t* pszText) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->SetScrollMessage(pszText);
}

void CClientKernelSink::OnEventBroadcastMsg(const wchar_t* pszText) { m_pGameFrameDlg->ShowBroadcastMsg(pszText); }

void CClientKernelSink::OnEventPrizeMsg(const wchar_t* pszText) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->ShowPrizeMsg(pszText);
}

// Ends in the same dialog handler as ROOM_MAIN_PROPERTY in OnEventSocket, so both routes must
// carry the same sub commands and data.
bool CClientKernelSink::OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    return m_pGameFrameDlg->OnEventProperty(wSubCmdID, pData, wDataSize);
}

bool CClientKernelSink::OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    return m_pGameFrameDlg->OnEventPresent(wSubCmdID, pData, wDataSize);
}

bool CClientKernelSink::OnEventMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut, LONG lBaseMultiple) {
    // The panel gets no base multiple; only the view takes lBaseMultiple.
    if (CGameFrameControl* pPanel = Panel()) pPanel->SetMatchInfo(cbTurnCount, cbGameCount, bScoreOut);
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->SetMatchInfo(cbTurnCount, cbGameCount, bScoreOut, lBaseMultiple);
    return true;
}

bool CClientKernelSink::OnEventMatchLineUserCount(DWORD, WORD, WORD wLineCount) {
    CGameFrameView* pView = m_pGameFrameDlg->m_pGameFrameView;
    if (pView != nullptr) pView->SetMatchLineUserCount(wLineCount);
    return true;
}
