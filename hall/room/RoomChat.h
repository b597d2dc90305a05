// The room's chat: the records of ROOM_USER_CHAT and ROOM_USER_PRIVATE_CHAT
// (one builder and one reader each, for both directions), the sending rules
// with their flood control, the display of received lines and private
// messages, the chat target, the pool of short-message windows and the
// match server's text messages (6/10). Windowless: what is shown goes
// through the room's IRoomHost. UI thread only.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "PacketHead.h"

class CRoomProtocol;
struct IUserItem;

#define CHAT_RECORD_HEAD 18         // the text's offset in a chat record
#define CHAT_RECORD_MIN 20          // head and the two zero bytes behind the text
#define CHAT_TEXT_MAX 512           // characters, terminator included
#define PRIVATE_RECORD_HEAD 32      // the text's offset in a private message
#define SHORT_MESSAGE_WINDOW_MAX 10
#define CHAT_SEND_INTERVAL 2        // seconds: a line no later than this after the last is refused

// One received or sent line as the records carry it; the text always ends
// within szText.
struct tagChatLine {
    SYSTEMTIME Time;                // private messages only
    COLORREF crColor;
    DWORD dwSendUserID;
    DWORD dwTargetUserID;
    WCHAR szText[SOCKET_DATA_MAX / 2 + 1];
};

// The ROOM_USER_CHAT record of a line (text cut to 511 characters); the
// message size, 20 + the text size.
WORD BuildChatRecord(DWORD dwSendUserID, DWORD dwTargetUserID, COLORREF crColor, LPCWSTR pszText,
                     BYTE (&cbBuffer)[SOCKET_DATA_MAX]);
// Reads a ROOM_USER_CHAT body: at least 20 bytes, 20 + an even text size;
// the text's last character is forced to the terminator. False otherwise.
bool ReadChatRecord(const void* pData, WORD wDataSize, tagChatLine& Line);
// The ROOM_USER_PRIVATE_CHAT body (zero time stamp unless given, text cut
// to 511 characters); its size, 32 + the text size.
WORD BuildPrivateMessage(DWORD dwSendUserID, DWORD dwTargetUserID, COLORREF crColor, LPCWSTR pszText,
                         BYTE (&cbBuffer)[SOCKET_DATA_MAX], const SYSTEMTIME* pTime = nullptr);
// Reads a ROOM_USER_PRIVATE_CHAT body: 32 + an even text size, the last
// character forced to the terminator. False otherwise.
bool ReadPrivateMessage(const void* pData, WORD wDataSize, tagChatLine& Line);

// A short-message window as the room's pool uses it.
struct IShortMessageWindow {
    virtual ~IShortMessageWindow() {}
    virtual DWORD GetTargetUserID() = 0;
    // Whether the window exists and is shown.
    virtual bool HasWindow() = 0;
    virtual bool IsWindowShown() = 0;
    // Creates the window (dialog 110, the desktop as parent).
    virtual bool CreateMessageWindow() = 0;
    virtual void SetUserItem(IUserItem* pIUserItem, LPCWSTR pszServerName) = 0;
    // Show, activate, raise, foreground and top-most.
    virtual void BringToFront() = 0;
    virtual void InsertMessage(LPCWSTR pszSendName, LPCWSTR pszText, COLORREF crColor, bool bOwn,
                               const SYSTEMTIME& Time) = 0;
};

class CRoomChat {
public:
    explicit CRoomChat(CRoomProtocol& Room);
    ~CRoomChat();
    CRoomChat(const CRoomChat&) = delete;
    CRoomChat& operator=(const CRoomChat&) = delete;

    // Seconds of the C run-time clock, replaceable for tests.
    typedef DWORD (*PFN_CLOCK)();
    void SetClock(PFN_CLOCK pfnClock) { m_pfnClock = pfnClock != nullptr ? pfnClock : DefaultClock; }
    DWORD Now() const { return m_pfnClock(); }

    // ROOM_USER_CHAT and ROOM_USER_PRIVATE_CHAT; false refuses the message.
    bool OnChatMessage(WORD wSubCmdID, const void* pData, WORD wDataSize);
    // ROOM_MATCH_MESSAGE; false refuses the message.
    bool OnMatchTextMessage(const void* pData, WORD wDataSize);

    // Match rooms allow chat to users with the right 0x2000 only; false
    // (after saying so) for the others.
    bool CheckChatAllowed();
    // The send with its flood and repeat rules.
    bool SendChatMessage(DWORD dwTargetUserID, LPCWSTR pszText, COLORREF crColor);

    // The chat target (null: everybody).
    void SetChatObject(IUserItem* pIUserItem);
    DWORD GetTargetUserID() const { return m_dwTargetUserID; }
    LPCWSTR GetTargetName() const { return m_szTargetName; }
    // A user left: the target returns to everybody when it was he.
    void OnUserLeft(IUserItem* pIUserItem);

    // The short-message window of a user, brought to the front; with
    // bCreate one is found or made (at most 10). Null when none.
    IShortMessageWindow* ShowShortMessageWindow(DWORD dwUserID, IUserItem* pIUserItem, bool bCreate);
    bool OpenPrivateChat(IUserItem* pIUserItem);
    IShortMessageWindow* FindShortMessageWindow(DWORD dwUserID);
    int GetShortMessageWindowCount() const { return (int)m_Windows.size(); }
    IShortMessageWindow* GetShortMessageWindow(int nIndex) { return m_Windows[nIndex]; }
    void DeleteShortMessageWindows();

    // The first user holding queued private messages, or null.
    IUserItem* GetPendingUser();
    // Shows the queued messages of the first such user in his window;
    // stops the tray flashing when none are left.
    void ShowPendingMessages();
    // The tray's left click or double click: true when messages were shown.
    bool OnTrayIconClick(UINT uMouseMessage);

protected:
    static DWORD DefaultClock();
    bool OnUserChat(const void* pData, WORD wDataSize);
    bool OnPrivateChat(const void* pData, WORD wDataSize);
    LPCWSTR ServerName();

    CRoomProtocol& m_Room;
    PFN_CLOCK m_pfnClock;
    DWORD m_dwTargetUserID;
    WCHAR m_szTargetName[32];
    DWORD m_dwLastSendTime;
    WCHAR m_szLastText[CHAT_TEXT_MAX];
    WCHAR m_szServerName[17];
    std::vector<IShortMessageWindow*> m_Windows;
    // One whole queued message (tagUserMessage).
    BYTE m_cbMessageBuffer[1040];
};
