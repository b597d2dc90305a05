/*
 * Turns chat records from the server into lines for the room's host, checks and sends the player's
 * own lines, and manages the short-message windows. An incoming record is checked against its size
 * field, its users are looked up, and the line goes to the chat pane, to an open window or into
 * the sender's queue. Queued messages keep the tray icon flashing until ShowPendingMessages has
 * moved them into windows. The window objects belong to this class: they outlast their windows,
 * are reused for other partners and are deleted with the room chat.
 */
#include "hall/room/RoomChat.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wchar.h>

#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomProtocol.h"

// Reports the failed condition with its line. It does not replace error handling, so the code
// around it still returns on failure.
#define ASSERT_CHAT(cond) AssertCode((cond), L"RoomChat", __LINE__)

#define MASTER_RIGHT_MATCH_CHAT 0x2000

namespace {

// Fields are copied bytewise because a record may start at any address; reading through a cast
// pointer would assume alignment.
template <class T>
T ReadAt(const BYTE* pcbData, size_t nOffset) {
    T Value;
    memcpy(&Value, pcbData + nOffset, sizeof(T));
    return Value;
}

template <class T>
void PutAt(BYTE* pcbData, size_t nOffset, T Value) {
    memcpy(pcbData + nOffset, &Value, sizeof(T));
}

// The text of a record into the line: wTextSize bytes at pcbText, its last
// character the terminator.
void TakeText(tagChatLine& Line, const BYTE* pcbText, WORD wTextSize) {
    // The last character is overwritten with the terminator whatever was sent: 10 bytes are 5
    // characters, of which 4 remain as text. A size of 0 gives an empty line.
    WORD wChars = (WORD)(wTextSize / sizeof(WCHAR));
    if (wChars > 0) memcpy(Line.szText, pcbText, wChars * sizeof(WCHAR));
    Line.szText[wChars > 0 ? wChars - 1 : 0] = 0;
}

// The text of a line to send: at most 511 characters and the terminator;
// the bytes it takes.
WORD PutText(BYTE* pcbText, LPCWSTR pszText) {
    // Null counts as empty text and takes 2 bytes; "hello" takes 12. The scan stops at the limit,
    // so a longer text is cut and not refused.
    size_t nLength = pszText != nullptr ? wcsnlen(pszText, CHAT_TEXT_MAX - 1) : 0;
    if (nLength > 0) memcpy(pcbText, pszText, nLength * sizeof(WCHAR));
    memset(pcbText + nLength * sizeof(WCHAR), 0, sizeof(WCHAR));
    return (WORD)((nLength + 1) * sizeof(WCHAR));
}

// A nick name of a record, terminated within its field.
void NickName(IUserItem* pIUserItem, WCHAR (&szName)[32]) {
    // Copies the whole field of 32 characters, so a name that fills it loses its last one to the
    // terminator.
    memcpy(szName, pIUserItem->GetUserData()->szNickName, sizeof(szName));
    szName[31] = 0;
}

bool IsBlank(WCHAR c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

// ---------------------------------------------------------------------------
// Records.

WORD BuildChatRecord(DWORD dwSendUserID, DWORD dwTargetUserID, COLORREF crColor, LPCWSTR pszText,
                     BYTE (&cbBuffer)[SOCKET_DATA_MAX]) {
    // Clears the gap between the fields and the tail of the record, so no leftover stack bytes are
    // sent.
    memset(cbBuffer, 0, CHAT_RECORD_MIN + CHAT_TEXT_MAX * sizeof(WCHAR));
    WORD wTextSize = PutText(cbBuffer + CHAT_RECORD_HEAD, pszText);
    PutAt<WORD>(cbBuffer, 0, wTextSize);
    PutAt<DWORD>(cbBuffer, 4, crColor);
    PutAt<DWORD>(cbBuffer, 8, dwSendUserID);
    PutAt<DWORD>(cbBuffer, 12, dwTargetUserID);
    // The length counts from CHAT_RECORD_MIN while the text starts at CHAT_RECORD_HEAD.
    // ReadChatRecord demands the same sum, so the two functions must change together.
    return (WORD)(CHAT_RECORD_MIN + wTextSize);
}

bool ReadChatRecord(const void* pData, WORD wDataSize, tagChatLine& Line) {
    if (pData == nullptr || wDataSize < CHAT_RECORD_MIN) return false;
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    WORD wTextSize = ReadAt<WORD>(pcbData, 0);
    // The size field must account for the record exactly; one that is too short or too long is
    // refused, and so is an odd byte count, which cannot be whole characters.
    if (wDataSize != CHAT_RECORD_MIN + (DWORD)wTextSize || (wTextSize % sizeof(WCHAR)) != 0) return false;
    // Room chat carries no time, so the field is zero for this kind of line.
    memset(&Line.Time, 0, sizeof(Line.Time));
    Line.crColor = ReadAt<DWORD>(pcbData, 4);
    Line.dwSendUserID = ReadAt<DWORD>(pcbData, 8);
    Line.dwTargetUserID = ReadAt<DWORD>(pcbData, 12);
    TakeText(Line, pcbData + CHAT_RECORD_HEAD, wTextSize);
    return true;
}

WORD BuildPrivateMessage(DWORD dwSendUserID, DWORD dwTargetUserID, COLORREF crColor, LPCWSTR pszText,
                         BYTE (&cbBuffer)[SOCKET_DATA_MAX], const SYSTEMTIME* pTime) {
    memset(cbBuffer, 0, PRIVATE_RECORD_HEAD + CHAT_TEXT_MAX * sizeof(WCHAR));
    // The time fills the first 16 bytes, which is why the text size sits at offset 16. Without a
    // time these bytes stay zero, and OnPrivateChat then puts in the local time.
    if (pTime != nullptr) memcpy(cbBuffer, pTime, sizeof(SYSTEMTIME));
    WORD wTextSize = PutText(cbBuffer + PRIVATE_RECORD_HEAD, pszText);
    PutAt<WORD>(cbBuffer, 16, wTextSize);
    PutAt<DWORD>(cbBuffer, 20, crColor);
    PutAt<DWORD>(cbBuffer, 24, dwSendUserID);
    PutAt<DWORD>(cbBuffer, 28, dwTargetUserID);
    return (WORD)(PRIVATE_RECORD_HEAD + wTextSize);
}

bool ReadPrivateMessage(const void* pData, WORD wDataSize, tagChatLine& Line) {
    if (pData == nullptr || wDataSize < PRIVATE_RECORD_HEAD) return false;
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    WORD wTextSize = ReadAt<WORD>(pcbData, 16);
    // Here the text starts where the counted head ends, so one constant serves for both the check
    // and the offset.
    if (wDataSize != PRIVATE_RECORD_HEAD + (DWORD)wTextSize || (wTextSize % sizeof(WCHAR)) != 0) return false;
    memcpy(&Line.Time, pcbData, sizeof(Line.Time));
    Line.crColor = ReadAt<DWORD>(pcbData, 20);
    Line.dwSendUserID = ReadAt<DWORD>(pcbData, 24);
    Line.dwTargetUserID = ReadAt<DWORD>(pcbData, 28);
    TakeText(Line, pcbData + PRIVATE_RECORD_HEAD, wTextSize);
    return true;
}

// ---------------------------------------------------------------------------
// The chat of a room.

CRoomChat::CRoomChat(CRoomProtocol& Room)
    : m_Room(Room), m_pfnClock(DefaultClock), m_dwTargetUserID(0), m_dwLastSendTime(0) {
    // With no last text and a last send time of 0, the first message passes both the repeat check
    // and the speed check.
    m_szTargetName[0] = 0;
    m_szLastText[0] = 0;
    memset(m_cbMessageBuffer, 0, sizeof(m_cbMessageBuffer));
}

CRoomChat::~CRoomChat() { DeleteShortMessageWindows(); }

// Counts in seconds, so CHAT_SEND_INTERVAL is compared in seconds while this clock is in use.
DWORD CRoomChat::DefaultClock() { return (DWORD)time(nullptr); }

// Returns the member buffer, which the next call overwrites. At most 16 characters are kept, and
// the name is empty when no server is known.
LPCWSTR CRoomChat::ServerName() {
    m_szServerName[0] = 0;
    tagGameServerInfo* pServer = m_Room.GetServerInfo();
    if (pServer != nullptr) lstrcpynW(m_szServerName, pServer->szServerName, 17);
    return m_szServerName;
}

bool CRoomChat::OnChatMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // Every subcommand other than ROOM_USER_CHAT is read as a private message, so the caller must
    // pass only these two kinds. False means a malformed record.
    bool bTaken = wSubCmdID == ROOM_USER_CHAT ? OnUserChat(pData, wDataSize) : OnPrivateChat(pData, wDataSize);
    ASSERT_CHAT(bTaken);
    return bTaken;
}

bool CRoomChat::OnUserChat(const void* pData, WORD wDataSize) {
    tagChatLine Line;
    if (!ReadChatRecord(pData, wDataSize, Line)) return false;
    CUserManager& Users = m_Room.GetUserManager();
    IUserItem* pSender = Users.SearchUserItem(Line.dwSendUserID);
    // A sender who has already left is no protocol error: the line is dropped but counts as
    // handled. The same holds for an unknown target below.
    if (pSender == nullptr) return true;
    const tagUserData* pSendData = pSender->GetUserData();
    WCHAR szSender[32];
    NickName(pSender, szSender);
    bool bMaster = pSendData->cbMasterOrder != 0, bMember = pSendData->cbMemberOrder != 0;
    // Target 0 is talk to the whole room; any other id makes it a whisper with both names.
    if (Line.dwTargetUserID == 0) {
        m_Room.Host()->InsertUserChat(szSender, Line.szText, Line.crColor, bMaster, bMember);
        return true;
    }
    IUserItem* pTarget = Users.SearchUserItem(Line.dwTargetUserID);
    if (pTarget == nullptr) return true;
    WCHAR szTarget[32];
    NickName(pTarget, szTarget);
    m_Room.Host()->InsertWhisper(szSender, szTarget, Line.szText, Line.crColor, bMaster, bMember);
    return true;
}

bool CRoomChat::OnPrivateChat(const void* pData, WORD wDataSize) {
    tagChatLine Line;
    if (!ReadPrivateMessage(pData, wDataSize, Line)) return false;
    CUserManager& Users = m_Room.GetUserManager();
    IUserItem* pSender = Users.SearchUserItem(Line.dwSendUserID);
    IUserItem* pTarget = Users.SearchUserItem(Line.dwTargetUserID);
    if (pSender == nullptr || pTarget == nullptr) return true;
    // A day of 0 cannot occur in a real date and marks a message sent without a time.
    if (Line.Time.wDay == 0) GetLocalTime(&Line.Time);
    WCHAR szSender[32];
    NickName(pSender, szSender);
    // The room's own user item decides who "me" is; the logon data stands in while that item does
    // not exist.
    DWORD dwMeUserID = m_Room.m_pLogonUser != nullptr ? m_Room.m_pLogonUser->dwUserID : 0;
    if (m_Room.m_pMeUserItem != nullptr) dwMeUserID = m_Room.m_pMeUserItem->GetUserID();
    bool bOwn = Line.dwSendUserID == dwMeUserID;
    // The history is filed under the partner, whoever spoke. For user 5, a message to 9 and the
    // reply from 9 both go to the history of 9. It is saved even when no window is open.
    m_Room.Host()->SaveHistoryMessage(bOwn ? Line.dwTargetUserID : Line.dwSendUserID, szSender, Line.szText,
                                      Line.Time);
    if (bOwn) {
        IShortMessageWindow* pWindow = FindShortMessageWindow(Line.dwTargetUserID);
        // An object may still be in the list after its window was closed, hence the second test.
        // An own message without a window goes to the history only.
        if (pWindow != nullptr && pWindow->HasWindow())
            pWindow->InsertMessage(szSender, Line.szText, Line.crColor, true, Line.Time);
    } else {
        IShortMessageWindow* pWindow = FindShortMessageWindow(Line.dwSendUserID);
        if (pWindow != nullptr && pWindow->HasWindow())
            pWindow->InsertMessage(szSender, Line.szText, Line.crColor, false, Line.Time);
        else
            Users.AddUserMessage(Line.dwSendUserID, Line.szText, Line.Time);
    }
    // Checks the whole user list, so the flash also starts when an older message from someone else
    // is still waiting.
    if (GetPendingUser() != nullptr) m_Room.Host()->StartTrayFlash();
    return true;
}

bool CRoomChat::OnMatchTextMessage(const void* pData, WORD wDataSize) {
    // The record is a server id, a kind id and then text up to its end. There is no size field, so
    // only the 4 bytes of ids are required.
    if (pData == nullptr || wDataSize < 4) {
        ASSERT_CHAT(false);
        return false;
    }
    IRoomHost* pHost = m_Room.Host();
    pHost->HideStatusMessage();
    const BYTE* pcbData = static_cast<const BYTE*>(pData);
    WORD wServerID = ReadAt<WORD>(pcbData, 0), wKindID = ReadAt<WORD>(pcbData, 2);
    WORD wChars = (WORD)((wDataSize - 4) / sizeof(WCHAR));
    if (wChars > 0) {
        WCHAR szText[SOCKET_DATA_MAX / 2 + 1];
        memcpy(szText, pcbData + 4, wChars * sizeof(WCHAR));
        // As in TakeText, the last character gives way to the terminator.
        szText[wChars - 1] = 0;
        // Without both ids there is no server to go to, so the text is a plain notice; with both
        // it becomes a question whether to enter that server.
        if (wServerID == 0 || wKindID == 0) {
            pHost->InsertSystemString(szText);
            // The game shows it as a system message of its own: chat line and box.
            BYTE cbFrame[4 + SOCKET_DATA_MAX];
            // Measured again because the text may end before the received size; the game gets only
            // the part up to the first terminator.
            WORD wTextSize = (WORD)((wcslen(szText) + 1) * sizeof(WCHAR));
            PutAt<WORD>(cbFrame, 0, 3);
            PutAt<WORD>(cbFrame, 2, wTextSize);
            memcpy(cbFrame + 4, szText, wTextSize);
            m_Room.RelayToGame(ROOM_MAIN_FRAME, ROOM_FRAME_SYSTEM_MESSAGE, cbFrame, (WORD)(4 + wTextSize));
            pHost->ShowMessage(szText, 10, MB_ICONINFORMATION);
        } else if (pHost->ShowMessage(szText, 0, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            CListServer* pListServer = m_Room.m_pServerListData != nullptr
                                           ? m_Room.m_pServerListData->SearchGameServer(wKindID, wServerID)
                                           : nullptr;
            // Yes has no effect when the server is not in the list.
            if (pListServer != nullptr) pHost->EnterGameServer(pListServer);
        }
    }
    // Reached after the box is answered, for a notice, a question or an empty text alike.
    pHost->SetMatchState(0);
    pHost->UpdateTableView(0, true);
    return true;
}

// ---------------------------------------------------------------------------
// Sending.

bool CRoomChat::CheckChatAllowed() {
    // Outside match servers chat is open to all. In a match only users with the right bit may
    // talk; others get the message box. SendChatMessage does not make this test itself, so it has
    // to be called beforehand.
    if (!m_Room.IsMatchServer()) return true;
    IUserItem* pMe = m_Room.m_pMeUserItem;
    if (pMe != nullptr && (pMe->GetUserData()->dwMasterRight & MASTER_RIGHT_MATCH_CHAT) != 0) return true;
    m_Room.Host()->ShowMessage(L"对不起，比赛房间不可以聊天！", 8, MB_ICONINFORMATION);
    return false;
}

bool CRoomChat::SendChatMessage(DWORD dwTargetUserID, LPCWSTR pszText, COLORREF crColor) {
    IUserItem* pMe = m_Room.m_pMeUserItem;
    ASSERT_CHAT(pMe != nullptr);
    if (pMe == nullptr || pszText == nullptr) return false;
    WCHAR szText[CHAT_TEXT_MAX];
    // The limit of 511 characters applies before trimming, so leading blanks use up part of it.
    size_t nStart = 0, nEnd = wcsnlen(pszText, CHAT_TEXT_MAX - 1);
    while (nStart < nEnd && IsBlank(pszText[nStart])) nStart++;
    while (nEnd > nStart && IsBlank(pszText[nEnd - 1])) nEnd--;
    // A text of blanks only is refused without a notice and does not count as sent.
    if (nEnd == nStart) return false;
    memcpy(szText, pszText + nStart, (nEnd - nStart) * sizeof(WCHAR));
    szText[nEnd - nStart] = 0;
    DWORD dwNow = Now();
    // Masters are exempt from the speed limit but not from the repeat check below. A gap equal to
    // the interval is still too short.
    if (pMe->GetUserData()->cbMasterOrder == 0 && dwNow - m_dwLastSendTime <= CHAT_SEND_INTERVAL) {
        m_Room.Host()->InsertSystemString(L"你的聊天速度太快了，请休息一会");
        return false;
    }
    // Compares with the last text sent, however long ago and to whichever target.
    if (wcscmp(szText, m_szLastText) == 0) {
        m_Room.Host()->InsertSystemString(L"请不要发送相同内容的语句");
        return false;
    }
    // Set only once all checks have passed, so a refused try neither lengthens the wait nor
    // becomes the text to compare with.
    m_dwLastSendTime = dwNow;
    wcscpy(m_szLastText, szText);
    BYTE cbRecord[SOCKET_DATA_MAX];
    WORD wSize = BuildChatRecord(pMe->GetUserID(), dwTargetUserID, crColor, szText, cbRecord);
    m_Room.SendData(ROOM_MAIN_USER, ROOM_USER_CHAT, cbRecord, wSize);
    return true;
}

// ---------------------------------------------------------------------------
// The target.

void CRoomChat::SetChatObject(IUserItem* pIUserItem) {
    // Null means talking to the whole room, kept as id 0 with an empty name; the host is told in
    // both cases so its selection follows.
    if (pIUserItem == nullptr) {
        m_dwTargetUserID = 0;
        m_szTargetName[0] = 0;
    } else {
        m_dwTargetUserID = pIUserItem->GetUserID();
        NickName(pIUserItem, m_szTargetName);
    }
    m_Room.Host()->SelectChatTarget(m_dwTargetUserID, m_szTargetName);
}

void CRoomChat::OnUserLeft(IUserItem* pIUserItem) {
    // Only the departure of the current target matters; otherwise the selection stays.
    if (pIUserItem == nullptr || m_dwTargetUserID == 0 || pIUserItem->GetUserID() != m_dwTargetUserID) return;
    WCHAR szName[32], szText[96];
    NickName(pIUserItem, szName);
    _snwprintf(szText, 95, L"[ %s ] 离开了，聊天对象设置为公共", szName);
    // _snwprintf writes no terminator when the text fills the buffer.
    szText[95] = 0;
    SetChatObject(nullptr);
    m_Room.Host()->InsertSystemString(szText);
}

// ---------------------------------------------------------------------------
// Short-message windows.

IShortMessageWindow* CRoomChat::FindShortMessageWindow(DWORD dwUserID) {
    // Looks at the objects, not their windows, so callers have to ask HasWindow before they use
    // the result.
    for (IShortMessageWindow* pWindow : m_Windows)
        if (pWindow->GetTargetUserID() == dwUserID) return pWindow;
    return nullptr;
}

IShortMessageWindow* CRoomChat::ShowShortMessageWindow(DWORD dwUserID, IUserItem* pIUserItem, bool bCreate) {
    IShortMessageWindow* pWindow = FindShortMessageWindow(dwUserID);
    // A partner keeps the object already bound to him. Without bCreate a closed window is not made
    // again, but its object is still returned.
    if (pWindow != nullptr) {
        if (!pWindow->HasWindow() && bCreate) pWindow->CreateMessageWindow();
        if (pWindow->HasWindow()) pWindow->BringToFront();
        return pWindow;
    }
    if (!bCreate) return nullptr;
    // Reuse comes before growth: first an object whose window was closed gets a new window for
    // this partner. Only the first such object is tried.
    for (IShortMessageWindow* p : m_Windows) {
        if (p->HasWindow()) continue;
        if (p->CreateMessageWindow()) pWindow = p;
        break;
    }
    if (pWindow == nullptr) {
        // Next, a hidden window is taken over from its former partner; SetUserItem below binds it
        // to the new one.
        for (IShortMessageWindow* p : m_Windows) {
            if (p->IsWindowShown()) continue;
            pWindow = p;
            break;
        }
    }
    if (pWindow == nullptr) {
        // Reached only when every object in the list is showing its window, so the limit refuses
        // only when that many are really in view.
        if (m_Windows.size() >= SHORT_MESSAGE_WINDOW_MAX) return nullptr;
        pWindow = m_Room.Host()->CreateShortMessageWindow();
        if (pWindow == nullptr) return nullptr;
        // Listed before its window is made, so the object is deleted with the others even if that
        // creation fails.
        m_Windows.push_back(pWindow);
        pWindow->CreateMessageWindow();
    }
    // The partner is set before the window comes forward, so a reused one does not appear with the
    // old name.
    pWindow->SetUserItem(pIUserItem, ServerName());
    pWindow->BringToFront();
    return pWindow;
}

bool CRoomChat::OpenPrivateChat(IUserItem* pIUserItem) {
    ASSERT_CHAT(pIUserItem != nullptr);
    if (pIUserItem == nullptr) return false;
    if (ShowShortMessageWindow(pIUserItem->GetUserID(), pIUserItem, true) != nullptr) return true;
    m_Room.Host()->ShowMessage(L"短信息窗口太多了，请关闭部分短信息窗口再试！", 0, MB_ICONINFORMATION);
    return false;
}

// Deletes the objects and empties the list, so a second call, as from the destructor, finds
// nothing left to delete.
void CRoomChat::DeleteShortMessageWindows() {
    for (IShortMessageWindow* pWindow : m_Windows) delete pWindow;
    m_Windows.clear();
}

// ---------------------------------------------------------------------------
// Queued private messages.

IUserItem* CRoomChat::GetPendingUser() {
    // Returns the first user in list order with a queued message. That is not necessarily the one
    // whose message came first.
    CUserManager& Users = m_Room.GetUserManager();
    for (WORD i = 0;; i++) {
        IUserItem* pIUserItem = Users.EnumUserItem(i);
        if (pIUserItem == nullptr) return nullptr;
        if (pIUserItem->GetMessageCount() > 0) return pIUserItem;
    }
}

// Handles one user per call. With messages from two users, the first call empties one queue and
// the tray icon goes on flashing for the other.
void CRoomChat::ShowPendingMessages() {
    IUserItem* pIUserItem = GetPendingUser();
    if (pIUserItem != nullptr) {
        IShortMessageWindow* pWindow = ShowShortMessageWindow(pIUserItem->GetUserID(), pIUserItem, true);
        // With no window to be had, the messages stay queued and the flash goes on, so a later
        // click can try again.
        if (pWindow == nullptr) return;
        WCHAR szName[32];
        NickName(pIUserItem, szName);
        tagDataHead Head;
        for (;;) {
            // Cleared each round so the end of a longer message cannot show behind a shorter one.
            memset(m_cbMessageBuffer, 0, sizeof(m_cbMessageBuffer));
            if (!m_Room.GetUserManager().GetUserMessage(pIUserItem, Head, m_cbMessageBuffer,
                                                        sizeof(m_cbMessageBuffer)))
                break;
            tagUserMessage* pMessage = reinterpret_cast<tagUserMessage*>(m_cbMessageBuffer);
            pMessage->szMessage[USER_MESSAGE_TEXT_MAX - 1] = 0;
            // The queue keeps text and time but no colour, so these lines are inserted with colour
            // 0. They are never the player's own.
            pWindow->InsertMessage(szName, pMessage->szMessage, 0, false, pMessage->Time);
        }
    }
    if (GetPendingUser() == nullptr) m_Room.Host()->StopTrayFlash();
}

bool CRoomChat::OnTrayIconClick(UINT uMouseMessage) {
    if (uMouseMessage != WM_LBUTTONDOWN && uMouseMessage != WM_LBUTTONDBLCLK) return false;
    // With nothing waiting the click is reported as unused, so the caller can give it another
    // meaning.
    if (GetPendingUser() == nullptr) return false;
    ShowPendingMessages();
    return true;
}
