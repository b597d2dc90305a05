// The chat message proxy: chat lines, names and emoticon pictures written
// into a rich edit through IEditControl.
#include "components/courier/MessageProxy.h"
#include "components/courier/Courier.h"
#include "components/courier/Expression.h"
#include <stdio.h>
#include <string>
#include <wchar.h>

namespace {
const wchar_t* const SOURCE_NAME = L".\\MessageProxy";
const wchar_t* const DEFAULT_FONT = L"宋体";
// Bounds the item indexes that FindExpressionCode searches, 0 to 120.
const WORD ITEM_COUNT = 121;

// Takes the picture folder and an item index, so index 5 gives "\Face\5.gif" under that folder.
// The head formats below take the folder alone; InsertPicture passes them an index too, which goes
// unread.
const wchar_t* const FACE_PICTURE = L"%s\\Face\\%d.gif";
const wchar_t* const SYSTEM_HEAD = L"%s\\ChatTips\\SYSTEM_HEAD.gif";
const wchar_t* const BUGLE_HEAD = L"%s\\ChatTips\\BUGLE_HEAD.gif";
const wchar_t* const MANAGER_HEAD = L"%s\\ChatTips\\MANAGER_HEAD.gif";
const wchar_t* const MEMBER_HEAD = L"%s\\ChatTips\\MEMBER_HEAD.gif";
const wchar_t* const USER_HEAD = L"%s\\ChatTips\\USER_HEAD.gif";

// A null or empty source gives the default font. At most 31 characters are copied, which leaves
// room for the terminator in the 32, so the result is never empty and always terminated.
void CopyFontName(WCHAR (&szDest)[32], const wchar_t* pszSource) {
    size_t n = pszSource != nullptr ? wcsnlen(pszSource, 31) : 0;
    if (n == 0) {
        pszSource = DEFAULT_FONT;
        n = wcslen(DEFAULT_FONT);
    }
    wmemcpy(szDest, pszSource, n);
    szDest[n] = 0;
}

// The mouse pointer is put back where it was when an insert ends.
class CCursorKeeper {
public:
    // If the position cannot be read, the destructor leaves the pointer where it is instead of
    // moving it to unset coordinates.
    CCursorKeeper() { m_bSaved = ::GetCursorPos(&m_Point) != FALSE; }
    ~CCursorKeeper() {
        if (m_bSaved) ::SetCursorPos(m_Point.x, m_Point.y);
    }

private:
    POINT m_Point;
    bool m_bSaved;
};
}  // namespace

CMessageProxy::CMessageProxy()
    : m_crName(0x000000), m_crSecond(0x0000C8), m_crText(0x0002009A), m_pIEditControl(nullptr) {
    CopyFontName(m_szFontName, DEFAULT_FONT);
    // A return of MAX_PATH or more is the size needed, not a length written, so it counts as
    // failure like 0 and leaves the folder empty. The folder is taken once, here: a later change
    // of the current directory does not move the pictures.
    DWORD n = ::GetCurrentDirectoryW(MAX_PATH, m_szPicturePath);
    if (n == 0 || n >= MAX_PATH) m_szPicturePath[0] = 0;
}

CMessageProxy::~CMessageProxy() {}

void* CMessageProxy::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IMessageProxy, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IMessageProxy, Guid, dwQueryVer);
    // Reached when neither of the interface checks above answers for the requested Guid.
    return nullptr;
}

bool CMessageProxy::SetEditControl(IEditControl* pIEditControl) {
    AssertCode(pIEditControl != nullptr, SOURCE_NAME, __LINE__);
    // A null is refused and the control set earlier stays in use. The pointer is only stored; the
    // destructor does nothing with it, so the control has to outlive its use here.
    if (pIEditControl == nullptr) return false;
    m_pIEditControl = pIEditControl;
    return true;
}

bool CMessageProxy::SetChatOption(const tagMessageOption& MessageOption) {
    // The new colours apply to later inserts only, since each piece of text is given its colour
    // when it is inserted.
    m_crName = MessageOption.crName;
    m_crSecond = MessageOption.crSecond;
    m_crText = MessageOption.crText;
    // The caller's name may lack its terminator: at most 31 characters are read.
    CopyFontName(m_szFontName, MessageOption.szFontName);
    return true;
}

bool CMessageProxy::CleanScreen() {
    // Without a control these forwarding calls return false and do nothing, with no assertion,
    // unlike the text inserts, which go through CheckPointers.
    if (m_pIEditControl == nullptr) return false;
    m_pIEditControl->CleanScreen();
    return true;
}

bool CMessageProxy::HasEditControl(DWORD) { return m_pIEditControl != nullptr; }

bool CMessageProxy::LoadMessage(const wchar_t* pszFileName) {
    if (m_pIEditControl == nullptr) return false;
    return m_pIEditControl->LoadMessage(pszFileName);
}

bool CMessageProxy::SaveMessage(const wchar_t* pszFileName) {
    if (m_pIEditControl == nullptr) return false;
    return m_pIEditControl->SaveMessage(pszFileName);
}

IEditControl* CMessageProxy::GetEditControl() { return m_pIEditControl; }

bool CMessageProxy::InsertImage(CBitmap* pBitmap) {
    if (m_pIEditControl == nullptr) return false;
    return m_pIEditControl->InsertImage(pBitmap);
}

// Goes through all the texts instead of stopping at the first null, so each missing one is
// asserted. uLine is the caller's line, which tells which insert was called wrongly. With nCount 0
// the array is not touched and may be null.
bool CMessageProxy::CheckPointers(const wchar_t* const* ppszTexts, int nCount, UINT uLine) {
    bool bReady = true;
    for (int i = 0; i < nCount; i++) {
        AssertCode(ppszTexts[i] != nullptr, SOURCE_NAME, uLine);
        if (ppszTexts[i] == nullptr) bReady = false;
    }
    AssertCode(m_pIEditControl != nullptr, SOURCE_NAME, uLine);
    return bReady && m_pIEditControl != nullptr;
}

// Uses the control without a test, as the other helpers do: the public inserts must have passed
// CheckPointers first.
bool CMessageProxy::InsertText(const wchar_t* pszString, COLORREF crColor) {
    return m_pIEditControl->InsertString(pszString, crColor, false, 0, nullptr);
}

bool CMessageProxy::InsertPicture(const wchar_t* pszFormat, int nIndex) {
    wchar_t szPath[MAX_PATH];
    // _snwprintf writes no terminator when the text fills its limit, so one place is held back and
    // closed by hand. An overlong path is cut, not refused.
    _snwprintf(szPath, MAX_PATH - 1, pszFormat, m_szPicturePath, nIndex);
    szPath[MAX_PATH - 1] = 0;
    // The CString picks the overload that takes a path, not the bitmap one. Its result is not
    // looked at, so a picture that fails to load does not stop the rest of the line.
    m_pIEditControl->InsertImage(CString(szPath));
    return true;
}

bool CMessageProxy::InsertHeadPicture(bool bManager, bool bMember) {
    // The manager flag wins when both flags are set.
    return InsertPicture(bManager ? MANAGER_HEAD : bMember ? MEMBER_HEAD : USER_HEAD, 0);
}

void CMessageProxy::InsertLeadingBreak() {
    // Only an empty control gets a break here. Once it holds text, a new line depends on the break
    // that ended the insert before it, so after a face or general string with bLineBreak false the
    // next insert goes on in the same line.
    if (m_pIEditControl->GetTextLength() == 0) InsertText(L"\n", m_crText);
}

bool CMessageProxy::InsertTimeStamp(COLORREF crColor) {
    // There is no text to check, only the control, hence the null array and the count of 0.
    if (!CheckPointers(nullptr, 0, __LINE__)) return false;
    CCursorKeeper Cursor;
    SYSTEMTIME Time;
    ::GetLocalTime(&Time);
    wchar_t szTime[32];
    // The fields are padded to two digits on a 24-hour clock: five past nine and seven seconds
    // gives "［09:05:07］". No line break follows, so the next insert can continue the line.
    _snwprintf(szTime, 31, L"［%02d:%02d:%02d］", Time.wHour, Time.wMinute, Time.wSecond);
    szTime[31] = 0;
    InsertText(szTime, crColor);
    return true;
}

bool CMessageProxy::InsertUserName(const wchar_t* pszUserName) {
    const wchar_t* texts[] = {pszUserName};
    if (!CheckPointers(texts, 1, __LINE__)) return false;
    CCursorKeeper Cursor;
    // Adds no break before or after the name, so the caller decides what shares its line.
    InsertBracketedName(pszUserName, L"］");
    return true;
}

bool CMessageProxy::InsertSystemString(const wchar_t* pszString, DWORD) {
    const wchar_t* texts[] = {pszString};
    if (!CheckPointers(texts, 1, __LINE__)) return false;
    CCursorKeeper Cursor;
    InsertLeadingBreak();
    InsertPicture(SYSTEM_HEAD, 0);
    InsertText(L" ", m_crText);
    // Goes in as plain text: an emoticon code in a system message stays visible as characters.
    InsertText(pszString, m_crText);
    InsertText(L"\n", m_crText);
    return true;
}

bool CMessageProxy::InsertFaceString(const wchar_t* pszString, COLORREF crColor, WORD, bool bLineBreak) {
    const wchar_t* texts[] = {pszString};
    if (!CheckPointers(texts, 1, __LINE__)) return false;
    CCursorKeeper Cursor;
    InsertLeadingBreak();
    // Emoticon codes in the text become pictures here, which is the difference from
    // InsertGeneralString.
    InsertExpressionText(pszString, crColor);
    if (bLineBreak) InsertText(L"\n", crColor);
    return true;
}

bool CMessageProxy::InsertGeneralString(const wchar_t* pszString, COLORREF crColor, WORD, bool bLineBreak) {
    const wchar_t* texts[] = {pszString};
    if (!CheckPointers(texts, 1, __LINE__)) return false;
    CCursorKeeper Cursor;
    InsertLeadingBreak();
    // The text is not searched for emoticon codes and appears exactly as given.
    InsertText(pszString, crColor);
    if (bLineBreak) InsertText(L"\n", crColor);
    return true;
}

bool CMessageProxy::InsertWhisper(const wchar_t* pszSendName, const wchar_t* pszRecvName, const wchar_t* pszString,
                                  COLORREF crColor, WORD, bool bManager, bool bMember) {
    const wchar_t* texts[] = {pszSendName, pszRecvName, pszString};
    if (!CheckPointers(texts, 3, __LINE__)) return false;
    CCursorKeeper Cursor;
    InsertLeadingBreak();
    InsertHeadPicture(bManager, bMember);
    // The bracket opened for the receiver here is closed after the second name, giving "［A］对［B］说："
    // in the name colour. The message itself follows in crColor.
    InsertBracketedName(pszSendName, L"］对［");
    InsertText(pszRecvName, m_crName);
    InsertText(L"］说：", m_crName);
    InsertChatText(pszString, crColor);
    return true;
}

bool CMessageProxy::InsertUserChat(const wchar_t* pszSendName, const wchar_t* pszString, COLORREF crColor, WORD,
                                   bool bManager, bool bMember) {
    const wchar_t* texts[] = {pszSendName, pszString};
    if (!CheckPointers(texts, 2, __LINE__)) return false;
    CCursorKeeper Cursor;
    InsertLeadingBreak();
    // The head picture has to come before the name, since each insert adds to what the earlier
    // ones have written.
    InsertHeadPicture(bManager, bMember);
    InsertBracketedName(pszSendName, L"］：");
    InsertChatText(pszString, crColor);
    return true;
}

bool CMessageProxy::InsertBugleMessage(const wchar_t* pszSendName, const wchar_t* pszString, COLORREF crColor,
                                       WORD, bool bManager) {
    const wchar_t* texts[] = {pszSendName, pszString};
    if (!CheckPointers(texts, 2, __LINE__)) return false;
    CCursorKeeper Cursor;
    InsertLeadingBreak();
    InsertPicture(BUGLE_HEAD, 0);
    // The bugle picture is always shown and the manager's follows it only for a manager. There is
    // no member flag, so members and plain users look alike here.
    if (bManager) InsertPicture(MANAGER_HEAD, 0);
    InsertBracketedName(pszSendName, L"］：");
    InsertChatText(pszString, crColor);
    return true;
}

void CMessageProxy::InsertBracketedName(const wchar_t* pszName, const wchar_t* pszAfter) {
    InsertText(L"［", m_crName);
    InsertText(pszName, m_crName);
    InsertText(pszAfter, m_crName);
}

void CMessageProxy::InsertChatText(const wchar_t* pszString, COLORREF crColor) {
    InsertExpressionText(pszString, crColor);
    InsertText(L"\n", crColor);
}

// Alternates between plain text and pictures. If "/:12" is a code, "hi/:12ok" gives the text "hi",
// its picture, then nPos = 0 + 2 + 4 = 6 and the rest "ok". An empty text inserts nothing.
bool CMessageProxy::InsertExpressionText(const wchar_t* pszString, COLORREF crColor) {
    const std::wstring strText(pszString);
    const int nLength = (int)strText.size();
    int nPos = 0;
    for (;;) {
        WORD wIndex = 0;
        int nOffset = 0;
        if (!FindExpressionCode(strText.c_str() + nPos, nLength - nPos, wIndex, nOffset)) {
            if (nPos < nLength) InsertText(strText.c_str() + nPos, crColor);
            return true;
        }
        // The piece before the code needs its own terminated copy, as InsertText takes no length.
        // An offset of 0 means the code comes first or directly follows another.
        if (nOffset > 0) InsertText(strText.substr(nPos, nOffset).c_str(), crColor);
        InsertPicture(FACE_PICTURE, wIndex);
        // The offset counts from nPos, not from the start of the text. A found code has at least
        // three characters, so nPos moves on each time and the loop ends.
        nPos += nOffset + CExpression::GetExpressItem(wIndex)->m_wChatLength;
    }
}

bool CMessageProxy::FindExpressionCode(const wchar_t* pszString, int nLength, WORD& wIndex, int& nOffset) {
    if (pszString == nullptr) return false;
    // A code needs the two mark characters and at least one more, so the last two positions cannot
    // start one. A text shorter than three characters is not searched.
    for (int i = 0; i < nLength - 2;) {
        if (pszString[i] != L'/' || pszString[i + 1] != L':') {
            i++;
            continue;
        }
        // The three-digit codes are tried before the two-digit ones.
        for (int nItem = ITEM_COUNT - 1; nItem >= 0; nItem--) {
            // The order matters where one code begins another: were "/:10" tried before "/:100",
            // the longer one would show the wrong picture and leave a "0" behind.
            const CExpressionItem* pItem = CExpression::GetExpressItem((WORD)nItem);
            const int nCodeLength = pItem->m_wChatLength;
            // Skips items too short to hold more than the mark, and codes that would run past
            // nLength, so the comparison below stays inside the given text.
            if (nCodeLength < 3 || nCodeLength > nLength - i) continue;
            // The first two characters are already known to be the mark, so comparing starts at
            // the third.
            int k = 2;
            while (k < nCodeLength && pszString[i + k] == pItem->m_szChatString[k]) k++;
            if (k == nCodeLength) {
                wIndex = (WORD)nItem;
                nOffset = i;
                return true;
            }
        }
        // No item matched. The second character is a colon and cannot start a mark, so both are
        // passed over. wIndex and nOffset stay untouched unless a code is found.
        i += 2;
    }
    return false;
}

COURIER_API void* CreateMessageProxy(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CMessageProxy>(Guid, dwInterfaceVer);
}
