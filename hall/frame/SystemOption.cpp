/*
 * Keeps the user's options in memory and moves them between the members, the application profile
 * and the Windows Run key. Two tables map profile keys to members, and the same tables drive
 * loading and saving. Kind and server records are created on first request and owned by the two
 * arrays; a kind record reads its own profile section at that moment. Nothing is saved on
 * destruction, so SaveOptions has to be called before the object goes away.
 */
#include "hall/frame/SystemOption.h"
#include "hall/frame/GlobalUnits.h"
#include "shared/baselib/BaseLib.h"
#include "components/courier/Courier.h"
#include "hall/plaza/ServerItemView.h"
#include <limits.h>

CSystemOption g_SystemOption;

namespace {

const wchar_t* const OPTION_SECTION = L"GlobalOption";
const wchar_t* const AUTO_RUN_KEY = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const AUTO_RUN_VALUE = L"ZQTavLobby";

int ReadInt(const wchar_t* pszSection, const wchar_t* pszKey, int nDefault) {
    CWinApp* pApp = AfxGetApp();
    // GetProfileInt returns an unsigned value; the cast brings back negative settings such as the
    // default lLessScore. Without an application object the default is returned.
    return pApp != nullptr ? (int)pApp->GetProfileInt(pszSection, pszKey, nDefault) : nDefault;
}
bool ReadBool(const wchar_t* pszSection, const wchar_t* pszKey, bool bDefault) {
    return ReadInt(pszSection, pszKey, bDefault ? 1 : 0) != 0;
}
void WriteInt(const wchar_t* pszSection, const wchar_t* pszKey, int nValue) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) pApp->WriteProfileInt(pszSection, pszKey, nValue);
}

// The first record whose key member equals wKey, else a new record with
// the defaults, set up by Prepare and appended; null when it cannot be made.
// Either way the record's item pointer becomes pItem.
template <class Record, class Item, class Prepare>
Record* FindOrAddRecord(CArrayTemplate<Record*, Record*>& Records, WORD Record::*pKey, WORD wKey,
                        Item* Record::*pItemMember, Item* pItem, Prepare Setup) {
    for (int i = 0; i < Records.GetCount(); i++) {
        if (Records[i] != nullptr && Records[i]->*pKey == wKey) {
            // A null pItem leaves the pointer the record already has.
            if (pItem != nullptr) Records[i]->*pItemMember = pItem;
            return Records[i];
        }
    }
    // Declared outside the try block so that a record whose setup or insertion throws can be
    // deleted below. If the allocation itself throws, the pointer is still null and the delete
    // does nothing.
    Record* pRecord = nullptr;
    try {
        pRecord = new Record();
        pRecord->*pKey = wKey;
        pRecord->*pItemMember = pItem;
        Setup(pRecord);
        // Added last, so a half-prepared record never enters the array. From here the array owns
        // it, and since it stores pointers, the returned address stays valid when the array grows.
        Records.Add(pRecord);
        return pRecord;
    } catch (...) {
    }
    delete pRecord;
    return nullptr;
}


// The options of "GlobalOption" in the order they are read and written: a
// boolean or an integer member each.
struct tagOptionItem {
    // The name under which the value is stored; renaming it makes the lobby miss values that users
    // saved earlier.
    const wchar_t* pszKey;
    // Exactly one of the two member pointers must be set: the loops test this one and otherwise
    // use pnValue without a check.
    bool CSystemOption::*pbValue;
    int CSystemOption::*pnValue;
};
const tagOptionItem g_LeadingOptions[] = {
    {L"AutoRun", &CSystemOption::m_bAutoRun, nullptr},
    {L"WndTopMost", &CSystemOption::m_bWndTopMost, nullptr},
    {L"HideToTaryIcon", &CSystemOption::m_bHideToTaryIcon, nullptr},
    {L"ExpandedList", &CSystemOption::m_bExpandedList, nullptr},
    {L"AcountsRule", nullptr, &CSystemOption::m_nAcountsRule},
    {L"LimitDetest", &CSystemOption::m_bLimitDetest, nullptr},
    {L"CheckSameIP", &CSystemOption::m_bCheckSameIP, nullptr},
    {L"SaveWisper", &CSystemOption::m_bSaveWisper, nullptr},
    {L"ShowInOutMessage", &CSystemOption::m_bShowInOutMessage, nullptr},
    {L"OnlyFriendMessage", &CSystemOption::m_bOnlyFriendMessage, nullptr},
    {L"HideDetestMessage", &CSystemOption::m_bHideDetestMessage, nullptr},
    {L"AutoSit", &CSystemOption::m_bAutoSit, nullptr},
    {L"InviteMode", nullptr, &CSystemOption::m_nInviteMode},
};
// A separate table because SaveOptions writes EnterGameKind between the two groups.
const tagOptionItem g_TrailingOptions[] = {
    {L"ChatTX", nullptr, &CSystemOption::m_nChatTX},
    {L"MsgNormal", nullptr, &CSystemOption::m_nMsgNormal},
    {L"ServerListTX", nullptr, &CSystemOption::m_nServerListTX},
};

template <size_t N>
void ReadOptions(CSystemOption& Options, const tagOptionItem (&Items)[N]) {
    // The member's current value serves as the default, so a key absent from the profile leaves
    // the member unchanged.
    for (const tagOptionItem& Item : Items) {
        if (Item.pbValue != nullptr)
            Options.*Item.pbValue = ReadBool(OPTION_SECTION, Item.pszKey, Options.*Item.pbValue);
        else
            Options.*Item.pnValue = ReadInt(OPTION_SECTION, Item.pszKey, Options.*Item.pnValue);
    }
}

template <size_t N>
void WriteOptions(const CSystemOption& Options, const tagOptionItem (&Items)[N]) {
    // Booleans are written as 0 or 1, the form ReadBool takes back.
    for (const tagOptionItem& Item : Items)
        WriteInt(OPTION_SECTION, Item.pszKey,
                 Item.pbValue != nullptr ? (int)(Options.*Item.pbValue) : Options.*Item.pnValue);
}

}  // namespace

// All three limits start switched off. The empty name means that the record has no profile section
// yet.
tagKindOption::tagKindOption()
    : wKindID(0), pListKind(nullptr), lMaxScore(INT_MAX), lLessScore(INT_MIN + 2), bLimitScore(false),
      wFleeRate(5000), bLimitFlee(false), wWinRate(0), bLimitWin(false) {
    szKindName[0] = 0;
}

tagServerOption::tagServerOption() : wServerID(0), pListServer(nullptr), bPassword(false) { szPassword[0] = 0; }

// These values are also the profile defaults on a first load. The command-line members appear in
// neither option table, so the account and password are not written to the profile.
CSystemOption::CSystemOption()
    : m_bExpandedList(true), m_nAcountsRule(2), m_bCommandLineLogon(false), m_bWndTopMost(false),
      m_bAutoRun(false), m_bHideToTaryIcon(false), m_bLimitDetest(true), m_bCheckSameIP(false),
      m_bSaveWisper(true), m_bShowInOutMessage(true), m_bOnlyFriendMessage(false), m_bHideDetestMessage(true),
      m_bAutoSit(true), m_wEnterGameKind(0), m_nInviteMode(1), m_nChatTX(0), m_nMsgNormal(0), m_nServerListTX(0),
      m_crServerListBK(RGB(200, 200, 200)) {
    m_szCommandLineAccounts[0] = 0;
    m_szCommandLinePassword[0] = 0;
}

// Frees the records, which ends the life of every pointer handed out by GetKindOption and
// GetServerOption. The list items they point to are not deleted here.
CSystemOption::~CSystemOption() {
    for (int i = 0; i < m_KindOptionArray.GetCount(); i++) {
        AssertCode(m_KindOptionArray[i] != nullptr, L"SystemOption.cpp", __LINE__);
        delete m_KindOptionArray[i];
    }
    for (int i = 0; i < m_ServerOptionArray.GetCount(); i++) {
        AssertCode(m_ServerOptionArray[i] != nullptr, L"SystemOption.cpp", __LINE__);
        delete m_ServerOptionArray[i];
    }
    m_KindOptionArray.RemoveAll();
    m_ServerOptionArray.RemoveAll();
}


// Can run with records already present: kind records are read again from their sections, while
// server records are only checked, as they have nothing in the profile.
void CSystemOption::LoadOptions() {
    ReadOptions(*this, g_LeadingOptions);

    // The plaza starts afresh: no advertisement shown yet, no kind entered.
    CIniFile IniFile;
    IniFile.SetIniFilePath(g_GlobalUnits.GetConfigDirectory(), L"ButtonInfo.ini");
    IniFile.ReadInt(L"PLAZA_SYS_AD", L"ShowCount", 0);
    m_wEnterGameKind = 0;
    wchar_t szCount[16];
    // _snwprintf writes no terminator when the text fills the limit, so the last element is set by
    // hand.
    _snwprintf(szCount, 15, L"%ld", 0L);
    szCount[15] = 0;
    IniFile.WriteString(L"PLAZA_SYS_AD", L"ShowCount", szCount);

    ReadOptions(*this, g_TrailingOptions);
    // Handled outside the tables because a COLORREF member is neither a bool nor an int. The
    // default RGB(200, 200, 200) travels as the integer 13158600.
    m_crServerListBK = (COLORREF)ReadInt(OPTION_SECTION, L"ServerListBK", (int)m_crServerListBK);

    for (int i = 0; i < m_KindOptionArray.GetCount(); i++) {
        AssertCode(m_KindOptionArray[i] != nullptr, L"SystemOption.cpp", __LINE__);
        if (m_KindOptionArray[i] != nullptr) LoadKindOption(m_KindOptionArray[i]);
    }
    for (int i = 0; i < m_ServerOptionArray.GetCount(); i++)
        AssertCode(m_ServerOptionArray[i] != nullptr, L"SystemOption.cpp", __LINE__);
    // Runs after the options are read, so the Run key follows the m_bAutoRun just loaded.
    ApplyAutoRun();
}

void CSystemOption::SaveOptions() {
    WriteOptions(*this, g_LeadingOptions);
    // Written for the profile only: LoadOptions sets this member to 0 instead of reading the key.
    WriteInt(OPTION_SECTION, L"EnterGameKind", m_wEnterGameKind);
    WriteOptions(*this, g_TrailingOptions);
    WriteInt(OPTION_SECTION, L"ServerListBK", (int)m_crServerListBK);
    for (int i = 0; i < m_KindOptionArray.GetCount(); i++) {
        AssertCode(m_KindOptionArray[i] != nullptr, L"SystemOption.cpp", __LINE__);
        if (m_KindOptionArray[i] != nullptr) SaveKindOption(m_KindOptionArray[i]);
    }
    ApplyAutoRun();
}

void CSystemOption::LoadKindOption(tagKindOption* pKindOption) {
    const wchar_t* pszSection = pKindOption->szKindName;
    // The kind's name is the section name; without one the record keeps its defaults.
    if (pszSection[0] == 0) return;
    pKindOption->bLimitScore = ReadBool(pszSection, L"LimitScore", pKindOption->bLimitScore);
    pKindOption->lMaxScore = ReadInt(pszSection, L"MaxScore", pKindOption->lMaxScore);
    pKindOption->lLessScore = ReadInt(pszSection, L"LessScore", pKindOption->lLessScore);
    // The cast keeps the low 16 bits, so a stored 70000 becomes 4464.
    pKindOption->wFleeRate = (WORD)ReadInt(pszSection, L"FleeRate", pKindOption->wFleeRate);
    pKindOption->bLimitFlee = ReadBool(pszSection, L"LimitFlee", pKindOption->bLimitFlee);
    pKindOption->wWinRate = (WORD)ReadInt(pszSection, L"WinRate", pKindOption->wWinRate);
    pKindOption->bLimitWin = ReadBool(pszSection, L"LimitWin", pKindOption->bLimitWin);
}

// Mirrors LoadKindOption: keys and section must match there, or a saved rule is not found again.
void CSystemOption::SaveKindOption(tagKindOption* pKindOption) {
    const wchar_t* pszSection = pKindOption->szKindName;
    if (pszSection[0] == 0) return;
    WriteInt(pszSection, L"LimitScore", pKindOption->bLimitScore);
    WriteInt(pszSection, L"MaxScore", pKindOption->lMaxScore);
    WriteInt(pszSection, L"LessScore", pKindOption->lLessScore);
    WriteInt(pszSection, L"FleeRate", pKindOption->wFleeRate);
    WriteInt(pszSection, L"LimitFlee", pKindOption->bLimitFlee);
    WriteInt(pszSection, L"WinRate", pKindOption->wWinRate);
    WriteInt(pszSection, L"LimitWin", pKindOption->bLimitWin);
}

tagKindOption* CSystemOption::GetKindOption(CListKind* pListKind) {
    if (pListKind == nullptr) {
        AssertCode(false, L"SystemOption.cpp", __LINE__);
        return nullptr;
    }
    const tagGameKindInfo& GameKind = pListKind->m_GameKind;
    wchar_t szKindName[32];
    // At most 31 characters are copied and the last element is set to zero, because wcsncpy adds
    // no terminator when the source fills the count.
    wcsncpy(szKindName, GameKind.szKindName, 31);
    szKindName[31] = 0;
    return GetKindOption(pListKind, GameKind.wKindID, szKindName);
}

tagKindOption* CSystemOption::GetKindOption(CListKind* pListKind, WORD wKindID, const wchar_t* pszKindName) {
    AssertCode(pListKind != nullptr, L"SystemOption.cpp", __LINE__);
    // The lookup goes by kind ID alone. The name matters only when a record is created; a record
    // found again keeps its first name and its current rules.
    return FindOrAddRecord(m_KindOptionArray, &tagKindOption::wKindID, wKindID, &tagKindOption::pListKind,
                           pListKind, [&](tagKindOption* pKindOption) {
                               if (pszKindName != nullptr) {
                                   wcsncpy(pKindOption->szKindName, pszKindName, 31);
                                   pKindOption->szKindName[31] = 0;
                               }
                               // Must follow the copy of the name, which selects the profile
                               // section to read.
                               LoadKindOption(pKindOption);
                           });
}

tagServerOption* CSystemOption::GetServerOption(CListServer* pListServer) {
    if (pListServer == nullptr) {
        AssertCode(false, L"SystemOption.cpp", __LINE__);
        return nullptr;
    }
    return GetServerOption(pListServer, pListServer->m_GameServer.wServerID);
}

tagServerOption* CSystemOption::GetServerOption(CListServer* pListServer, WORD wServerID) {
    AssertCode(pListServer != nullptr, L"SystemOption.cpp", __LINE__);
    // The empty setup leaves the constructor's values: no password and an empty text.
    return FindOrAddRecord(m_ServerOptionArray, &tagServerOption::wServerID, wServerID,
                           &tagServerOption::pListServer, pListServer, [](tagServerOption*) {});
}

void CSystemOption::ApplyAutoRun() {
    HKEY hKey = nullptr;
    // Opening this machine-wide key for writing needs sufficient rights. Without them the function
    // returns quietly and the existing value stays.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, AUTO_RUN_KEY, 0, KEY_WRITE, &hKey) != ERROR_SUCCESS) return;
    if (m_bAutoRun) {
        wchar_t szPath[MAX_PATH] = L"";
        // Room for the longest accepted path, 259 characters, two quotes and the terminator: 262
        // in all.
        wchar_t szValue[MAX_PATH + 2] = L"";
        DWORD dwLength = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
        // A result of 0 is a failure and MAX_PATH means a truncated path; in both cases the old
        // value is left alone.
        if (dwLength > 0 && dwLength < MAX_PATH) {
            // The quotes keep a path with spaces together as one program name.
            _snwprintf(szValue, MAX_PATH + 1, L"\"%s\"", szPath);
            szValue[MAX_PATH + 1] = 0;
            // The size is in bytes and includes the terminator: "C:\a.exe" with its quotes has 10
            // characters, so 22 bytes.
            RegSetValueExW(hKey, AUTO_RUN_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(szValue),
                           (DWORD)((wcslen(szValue) + 1) * sizeof(wchar_t)));
        }
    } else {
        // The result is ignored, since the value may not exist.
        RegDeleteValueW(hKey, AUTO_RUN_VALUE);
    }
    RegCloseKey(hKey);
}
