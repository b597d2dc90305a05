/*
 * Sends private chat messages for a room and keeps a history file of them for each pair of users.
 * Sending checks text, pace and target in turn, then hands the built message to the room's
 * protocol core. In the history, each appended record ends in a marker and a running number, which
 * the next append reads back from the file's tail. Reading splits the whole text at those markers
 * into messages, which are then served in pages counted from the newest.
 */
#include "hall/room/ShortMessage.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wchar.h>

#include "hall/room/RoomChat.h"
#include "hall/room/RoomProtocol.h"

namespace {

DWORD DefaultClock() { return (DWORD)time(nullptr); }

const wchar_t kMarker[] = L"#っ";
// Bytes read from the end of the file to find the last number. The marker and its digits must both
// fit in them.
const size_t kCountTail = 10;

// The first call measures and the second converts. The explicit length keeps a terminator out of
// the result, and characters the code page lacks become "#".
std::string ToAnsi(const std::wstring& strText) {
    if (strText.empty()) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, strText.c_str(), (int)strText.size(), nullptr, 0, "#", nullptr);
    std::string strAnsi(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, strText.c_str(), (int)strText.size(), &strAnsi[0], n, "#", nullptr);
    return strAnsi;
}

std::wstring FromAnsi(const BYTE* pcbData, size_t cbData) {
    if (cbData == 0) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(pcbData), (int)cbData, nullptr, 0);
    std::wstring strText(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(pcbData), (int)cbData, &strText[0], n);
    return strText;
}

// The marker as the file holds it.
const std::string& MarkerBytes() {
    static const std::string s_strMarker = ToAnsi(kMarker);
    return s_strMarker;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sending.

CShortMessageSender::CShortMessageSender(CRoomProtocol& Room)
    : m_Room(Room), m_pfnClock(DefaultClock), m_dwTargetUserID(0), m_pTargetUserItem(nullptr), m_dwLastSendTime(0) {}

void CShortMessageSender::SetClock(PFN_CLOCK pfnClock) { m_pfnClock = pfnClock != nullptr ? pfnClock : DefaultClock; }

// The ID and the item are stored as given; Send compares them and looks the user up again if they
// disagree.
void CShortMessageSender::SetTarget(DWORD dwUserID, IUserItem* pIUserItem) {
    m_dwTargetUserID = dwUserID;
    m_pTargetUserItem = pIUserItem;
}

// Besides an RTF header, control codes below 30 other than CR and LF are refused, so a tab is
// illegal too. Null passes as legal.
bool CShortMessageSender::IsIllegalText(LPCWSTR pszText) {
    if (pszText == nullptr) return false;
    if (wcsstr(pszText, L"{\\rtf") != nullptr) return true;
    for (const wchar_t* p = pszText; *p != 0; p++)
        if (*p < 30 && *p != L'\r' && *p != L'\n') return true;
    return false;
}

// The line is left null for Empty, TargetFound and Sent; the other results set a text to show.
CShortMessageSender::enResult CShortMessageSender::Send(LPCWSTR pszText, DWORD dwMeUserID, bool bMaster,
                                                        COLORREF crColor, LPCWSTR* ppszLine) {
    LPCWSTR pszDummy = nullptr;
    LPCWSTR& pszLine = ppszLine != nullptr ? *ppszLine : pszDummy;
    pszLine = nullptr;
    if (pszText == nullptr || pszText[0] == 0) return Empty;
    DWORD dwNow = m_pfnClock();
    // Masters skip the wait. For others, an elapsed time exactly equal to the interval is still
    // too fast.
    if (!bMaster && dwNow - m_dwLastSendTime <= SHORT_MESSAGE_INTERVAL) {
        pszLine = L"你的聊天速度太快了，请休息一会！";
        return TooFast;
    }
    // A missing or mismatched item is searched by ID. Finding it returns TargetFound with nothing
    // sent, so the caller has to call Send again to deliver the text.
    if (m_pTargetUserItem == nullptr || m_pTargetUserItem->GetUserID() != m_dwTargetUserID) {
        m_pTargetUserItem = m_Room.GetUserManager().SearchUserItem(m_dwTargetUserID);
        if (m_pTargetUserItem != nullptr) return TargetFound;
        pszLine = L"目标玩家已经离开，信息发送失败！";
        return TargetLeft;
    }
    if (IsIllegalText(pszText)) {
        pszLine = L"不能发送非法字符，发送失败！";
        return Illegal;
    }
    BYTE cbBody[SOCKET_DATA_MAX];
    WORD wSize = BuildPrivateMessage(dwMeUserID, m_dwTargetUserID, crColor, pszText, cbBody);
    if (!m_Room.SendData(ROOM_MAIN_USER, ROOM_USER_PRIVATE_CHAT, cbBody, wSize)) {
        pszLine = L"未知异常错误，消息发送失败！";
        return Failed;
    }
    // Only a successful send restarts the wait, so a refused or failed message can be retried at
    // once.
    m_dwLastSendTime = dwNow;
    return Sent;
}

// ---------------------------------------------------------------------------
// The history file.

std::wstring GetHistoryPath(LPCWSTR pszFolder, DWORD dwMeUserID, DWORD dwPartnerID, bool bCreate) {
    std::wstring strPath = pszFolder != nullptr ? pszFolder : L"";
    if (!strPath.empty() && strPath.back() != L'\\' && strPath.back() != L'/') strPath += L'\\';
    strPath += L"聊天记录";
    // CreateDirectoryW makes one level at a time, so this folder must come before the user's own
    // below. A folder that already exists just makes the call fail, which is ignored.
    if (bCreate) CreateDirectoryW(strPath.c_str(), nullptr);
    WCHAR szPart[32];
    _snwprintf(szPart, 31, L"\\%d", (int)dwMeUserID);
    // _snwprintf writes no terminator when the buffer fills up.
    szPart[31] = 0;
    strPath += szPart;
    if (bCreate) CreateDirectoryW(strPath.c_str(), nullptr);
    _snwprintf(szPart, 31, L"\\%d.TXT", (int)dwPartnerID);
    szPart[31] = 0;
    return strPath + szPart;
}

std::string FormatHistoryRecord(LPCWSTR pszSendName, LPCWSTR pszText, const SYSTEMTIME& Time, DWORD dwNumber) {
    WCHAR szHead[96];
    _snwprintf(szHead, 95, L"[%s] %u/%u/%u %02d:%02d:%02d", pszSendName != nullptr ? pszSendName : L"",
               (unsigned)Time.wYear, (unsigned)Time.wMonth, (unsigned)Time.wDay, (int)Time.wHour, (int)Time.wMinute,
               (int)Time.wSecond);
    szHead[95] = 0;
    WCHAR szNumber[16];
    _snwprintf(szNumber, 15, L"%lu", (unsigned long)dwNumber);
    szNumber[15] = 0;
    std::wstring strRecord = szHead;
    strRecord += L"\r\n";
    strRecord += pszText != nullptr ? pszText : L"";
    strRecord += L"\r\n\r\n";
    // No line break follows the number, so the next record's head lands on the same line:
    // "#っ1[Name] ...". ReadHistoryMessages relies on this.
    strRecord += kMarker;
    strRecord += szNumber;
    return ToAnsi(strRecord);
}

// Takes the digits after the last marker: "#っ12" gives 1, then 1 * 10 + 2 = 12. Without a marker
// the result is 0, so the next record becomes number 1.
DWORD ReadHistoryCount(const BYTE* pcbTail, size_t cbTail) {
    const std::string& strMarker = MarkerBytes();
    if (pcbTail == nullptr || strMarker.empty() || cbTail < strMarker.size()) return 0;
    std::string strTail(reinterpret_cast<const char*>(pcbTail), cbTail);
    size_t nAt = strTail.rfind(strMarker);
    if (nAt == std::string::npos) return 0;
    DWORD dwCount = 0;
    for (size_t i = nAt + strMarker.size(); i < strTail.size() && strTail[i] >= '0' && strTail[i] <= '9'; i++)
        dwCount = dwCount * 10 + (DWORD)(strTail[i] - '0');
    return dwCount;
}

// Creates the file if needed, but not its folders. Sharing only reads keeps a second writer out
// while the number is read and the record added.
bool AppendHistoryMessage(const std::wstring& strPath, LPCWSTR pszSendName, LPCWSTR pszText, const SYSTEMTIME& Time) {
    HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER Size = {};
    GetFileSizeEx(hFile, &Size);
    BYTE cbTail[kCountTail];
    DWORD cbRead = 0;
    // A 500-byte file is read from offset 490, a 4-byte one from 0. A new file reads nothing and
    // leaves cbRead at 0.
    LONGLONG nTail = Size.QuadPart < (LONGLONG)kCountTail ? Size.QuadPart : (LONGLONG)kCountTail;
    LARGE_INTEGER At;
    At.QuadPart = Size.QuadPart - nTail;
    if (nTail > 0 && SetFilePointerEx(hFile, At, nullptr, FILE_BEGIN))
        ReadFile(hFile, cbTail, (DWORD)nTail, &cbRead, nullptr);
    std::string strRecord = FormatHistoryRecord(pszSendName, pszText, Time, ReadHistoryCount(cbTail, cbRead) + 1);
    LARGE_INTEGER End = {};
    DWORD cbWritten = 0;
    // A partial write also counts as failure.
    bool bDone = SetFilePointerEx(hFile, End, nullptr, FILE_END) &&
                 WriteFile(hFile, strRecord.data(), (DWORD)strRecord.size(), &cbWritten, nullptr) &&
                 cbWritten == strRecord.size();
    CloseHandle(hFile);
    return bDone;
}

// "[A] t", "hi", "", "#っ1[B] t", "yo", "", "#っ2" gives two messages of three lines each, the blank
// line included. The marker and number are cut off.
std::vector<HistoryMessage> ReadHistoryMessages(const BYTE* pcbData, size_t cbData) {
    std::vector<HistoryMessage> Messages;
    // The whole file at once: a character never splits between two reads.
    std::wstring strText = FromAnsi(pcbData, cbData);
    size_t nStart = 0;
    bool bOpen = false;
    while (nStart <= strText.size()) {
        size_t nEnd = strText.find(L"\r\n", nStart);
        bool bLast = nEnd == std::wstring::npos;
        std::wstring strLine = strText.substr(nStart, bLast ? std::wstring::npos : nEnd - nStart);
        size_t nMarker = strLine.find(kMarker);
        if (nMarker != std::wstring::npos) {
            // The marker closes a message; the next one's head follows it.
            size_t nHead = strLine.find(L'[', nMarker);
            strLine = nHead != std::wstring::npos ? strLine.substr(nHead) : std::wstring();
            bOpen = false;
        }
        // Drops the empty remainder after the final marker or line break, which would otherwise
        // open an empty message.
        if (!(bLast && strLine.empty())) {
            if (!bOpen) Messages.emplace_back();
            bOpen = true;
            Messages.back().push_back(strLine);
        }
        if (bLast) break;
        nStart = nEnd + 2;
    }
    return Messages;
}

bool ReadHistoryFile(const std::wstring& strPath, std::vector<HistoryMessage>& Messages) {
    Messages.clear();
    // Sharing writes lets the file open even while an append holds it.
    HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER Size = {};
    // Files of 1 GiB or more are refused. An empty file succeeds with no messages.
    bool bRead = GetFileSizeEx(hFile, &Size) != FALSE && Size.QuadPart < 0x40000000;
    std::vector<BYTE> Data;
    if (bRead && Size.QuadPart > 0) {
        Data.resize((size_t)Size.QuadPart);
        DWORD cbRead = 0;
        bRead = ReadFile(hFile, Data.data(), (DWORD)Data.size(), &cbRead, nullptr) != FALSE;
        Data.resize(cbRead);
    }
    CloseHandle(hFile);
    if (!bRead) return false;
    Messages = ReadHistoryMessages(Data.data(), Data.size());
    return true;
}

// Rounds up: with 10 to a page, 21 messages give (21 + 9) / 10 = 3. An empty history still has one
// page.
WORD GetHistoryPageCount(size_t nMessages) {
    size_t nPages = (nMessages + HISTORY_PAGE_SIZE - 1) / HISTORY_PAGE_SIZE;
    if (nPages < 1) nPages = 1;
    return nPages > 0xFFFF ? (WORD)0xFFFF : (WORD)nPages;
}

// Page 0 holds the newest messages, yet each page runs from older to newer. With 10 to a page and
// 25 messages, page 0 takes indexes 15 to 24, page 2 takes 0 to 4, and page 3 is empty.
std::vector<std::wstring> GetHistoryPage(const std::vector<HistoryMessage>& Messages, WORD wPage) {
    std::vector<std::wstring> Lines;
    size_t nCount = Messages.size();
    size_t nNewest = (size_t)wPage * HISTORY_PAGE_SIZE;
    if (nNewest >= nCount) return Lines;
    size_t nOldest = nNewest + HISTORY_PAGE_SIZE;
    if (nOldest > nCount) nOldest = nCount;
    // Index i from the newest is the message nCount - 1 - i from the oldest.
    for (size_t k = nCount - nOldest; k < nCount - nNewest; k++)
        Lines.insert(Lines.end(), Messages[k].begin(), Messages[k].end());
    return Lines;
}
