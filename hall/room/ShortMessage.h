// The windowless parts of a short-message window: the send with its rules,
// and the history file of a conversation ("聊天记录\<own id>\<partner id>.TXT",
// text in the system's ANSI code page, each record closed by the marker
// "#っ" and the record's number) with its writer, its count and its pages.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

class CRoomProtocol;
struct IUserItem;

#define SHORT_MESSAGE_INPUT_MAX 341
#define SHORT_MESSAGE_INTERVAL 7    // seconds: a send no later than this after the last is refused
#define HISTORY_PAGE_SIZE 10

// The sending side of one window: its partner and the time of its last send.
class CShortMessageSender {
public:
    explicit CShortMessageSender(CRoomProtocol& Room);

    typedef DWORD (*PFN_CLOCK)();
    void SetClock(PFN_CLOCK pfnClock);

    void SetTarget(DWORD dwUserID, IUserItem* pIUserItem);
    DWORD GetTargetUserID() const { return m_dwTargetUserID; }
    IUserItem* GetTargetUserItem() const { return m_pTargetUserItem; }

    enum enResult { Sent, Empty, TooFast, TargetLeft, TargetFound, Illegal, Failed };
    // One send of the input's text by the logged-on user (bMaster: he has a
    // master order); the line to write into the conversation for a refusal
    // (null when none). Only Sent empties the input.
    enResult Send(LPCWSTR pszText, DWORD dwMeUserID, bool bMaster, COLORREF crColor, LPCWSTR* ppszLine);

    // A text that holds "{\rtf" or a character below 30 other than CR and LF.
    static bool IsIllegalText(LPCWSTR pszText);

private:
    CRoomProtocol& m_Room;
    PFN_CLOCK m_pfnClock;
    DWORD m_dwTargetUserID;
    IUserItem* m_pTargetUserItem;
    DWORD m_dwLastSendTime;
};

// The history file of a conversation under the folder, creating its folders
// with bCreate.
std::wstring GetHistoryPath(LPCWSTR pszFolder, DWORD dwMeUserID, DWORD dwPartnerID, bool bCreate);
// One record in the ANSI code page (characters without a form there become
// "#"), closed by the marker with its number.
std::string FormatHistoryRecord(LPCWSTR pszSendName, LPCWSTR pszText, const SYSTEMTIME& Time, DWORD dwNumber);
// The number after the last marker within the file's last 10 bytes (0
// without one).
DWORD ReadHistoryCount(const BYTE* pcbTail, size_t cbTail);
// Appends a record numbered one above the file's count, creating the file.
bool AppendHistoryMessage(const std::wstring& strPath, LPCWSTR pszSendName, LPCWSTR pszText, const SYSTEMTIME& Time);

// The messages of a history, oldest first, each as its lines.
typedef std::vector<std::wstring> HistoryMessage;
std::vector<HistoryMessage> ReadHistoryMessages(const BYTE* pcbData, size_t cbData);
bool ReadHistoryFile(const std::wstring& strPath, std::vector<HistoryMessage>& Messages);
// Pages of ten counted from the newest (at least one).
WORD GetHistoryPageCount(size_t nMessages);
// The lines of page wPage (0 = the newest ten), oldest first.
std::vector<std::wstring> GetHistoryPage(const std::vector<HistoryMessage>& Messages, WORD wPage);
