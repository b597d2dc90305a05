// The game rank manager: rank titles of a game's "GameLevel.ini", or of the
// built-in table when none is loaded.
#include "components/courier/GameRankManager.h"
#include "components/courier/Courier.h"
#include <limits.h>
#include <stdio.h>
#include <wchar.h>

namespace {
struct tagBuiltInRank {
    INT64 lScore;
    const wchar_t* pszName;
};
// Must stay in ascending order of score, because GetLevelName searches from the end and takes the
// first match.
const tagBuiltInRank kBuiltInRanks[] = {
    {0, L"务农"}, {2000, L"佃户"}, {4000, L"雇工"}, {8000, L"作坊主"},
    {20000, L"农场主"}, {40000, L"地主"}, {80000, L"大地主"}, {150000, L"财主"},
    {300000, L"富翁"}, {500000, L"大富翁"}, {1000000, L"小财神"}, {2000000, L"大财神"},
    {5000000, L"赌棍"}, {10000000, L"赌侠"}, {50000000, L"赌王"}, {100000000, L"赌圣"},
    {500000000, L"赌神"}, {1000000000, L"职业赌神"},
};
const int kBuiltInCount = sizeof(kBuiltInRanks) / sizeof(kBuiltInRanks[0]);
// Keeps the number of items within the WORD that CopyLevelItems returns.
const int kMaxLevelItems = 0xFFFF;

void CopyName(WCHAR (&szDest)[16], const wchar_t* pszSource, size_t nMax) {
    // Reads at most nMax characters, so the source needs no terminator within that length; at most
    // 15 are copied.
    size_t n = wcsnlen(pszSource, nMax < 15 ? nMax : 15);
    wmemcpy(szDest, pszSource, n);
    szDest[n] = 0;
}
}  // namespace

// Shared by all managers of the process: unloaded items wait here for reuse by any of them.
CArrayTemplate<tagLevelItem*, tagLevelItem*> CGameRankManager::m_SpareItems;

CGameRankManager::CGameRankManager() : m_bLoaded(false) { m_szDirectory[0] = 0; }

// Hands the items to the spare list and does not free them; FreeLevelItems does that.
CGameRankManager::~CGameRankManager() { UnloadLevels(); }

void* CGameRankManager::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IGameRankManager, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IGameRankManager, Guid, dwQueryVer);
    return nullptr;
}

// Takes the last spare so that no other entry has to move. The caller owns the item and must
// overwrite it, since a reused one still holds its old title. Null means that memory ran out.
tagLevelItem* CGameRankManager::TakeItem() {
    int n = m_SpareItems.GetCount();
    if (n > 0) {
        tagLevelItem* pItem = m_SpareItems[n - 1];
        m_SpareItems.RemoveAt(n - 1);
        return pItem;
    }
    return new (std::nothrow) tagLevelItem;
}

// Reads "name,score": "  Rookie,2000 pts" gives "Rookie" and 2000. Everything between the comma
// and the first digit is skipped, a minus sign included, and a value without digits scores 0. A
// missing comma or an empty name fails.
bool CGameRankManager::ParseLevelValue(const wchar_t* pszValue, tagLevelItem& Item) {
    if (pszValue == nullptr) return false;
    const wchar_t* pszName = pszValue;
    while (*pszName == L' ') pszName++;
    const wchar_t* pszComma = wcschr(pszName, L',');
    if (pszComma == nullptr || pszComma == pszName) return false;

    const wchar_t* p = pszComma + 1;
    while (*p != 0 && (*p < L'0' || *p > L'9')) p++;
    INT64 lScore = 0;
    for (; *p >= L'0' && *p <= L'9'; p++) {
        lScore = lScore * 10 + (*p - L'0');
        // Tested after every digit, so the INT64 cannot overflow however long the number is.
        if (lScore > INT_MAX) return false;
    }
    // Only a value read whole changes the item.
    CopyName(Item.szLevelName, pszName, (size_t)(pszComma - pszName));
    Item.lLevelScore = (INT32)lScore;
    return true;
}

bool CGameRankManager::LoadLevelFile(const wchar_t* pszDirectory, bool) {
    // The old levels go first, so a failed load leaves the built-in titles in use.
    if (m_bLoaded) UnloadLevels();
    if (pszDirectory == nullptr) return false;
    size_t n = wcsnlen(pszDirectory, MAX_PATH - 1);
    wmemcpy(m_szDirectory, pszDirectory, n);
    m_szDirectory[n] = 0;

    // A relative folder is taken from the current folder, never from the
    // Windows folder where the profile functions look for bare names.
    WCHAR szRelative[MAX_PATH + 16];
    _snwprintf(szRelative, MAX_PATH + 16, L"%s\\GameLevel.ini", m_szDirectory);
    szRelative[MAX_PATH + 15] = 0;
    WCHAR szFile[MAX_PATH + 16];
    DWORD dwLength = ::GetFullPathNameW(szRelative, MAX_PATH + 16, szFile, nullptr);
    // A result as large as the buffer or larger is the size needed, not a path length.
    if (dwLength == 0 || dwLength >= MAX_PATH + 16) return false;

    for (int nItem = 1; nItem <= kMaxLevelItems; nItem++) {
        WCHAR szKey[32], szValue[512];
        _snwprintf(szKey, 32, L"LevelItem%d", nItem);
        szKey[31] = 0;
        ::GetPrivateProfileStringW(L"LevelDescribe", szKey, L"", szValue, 512, szFile);
        // Numbering starts at 1 and the first empty value ends the list, whereas a malformed one
        // is logged and skipped.
        if (szValue[0] == 0) break;
        // Parsed into a local first, so a rejected value takes no item from the spare list.
        tagLevelItem Parsed;
        if (!ParseLevelValue(szValue, Parsed)) {
            AssertCode(false, L"GameRankManager.cpp", __LINE__);
            continue;
        }
        tagLevelItem* pItem = TakeItem();
        if (pItem == nullptr) break;
        *pItem = Parsed;
        try {
            m_LevelItems.Add(pItem);
        } catch (...) {
            // The list did not take the pointer, so it is still owned here.
            delete pItem;
            break;
        }
    }
    m_bLoaded = m_LevelItems.GetCount() > 0;
    return m_bLoaded;
}

bool CGameRankManager::UnloadLevels() {
    if (!m_LevelItems.IsEmpty()) {
        try {
            // Only pointers move: the spare list now owns the items, and the RemoveAll below just
            // forgets them here.
            m_SpareItems.Append(m_LevelItems);
        } catch (...) {
            // The spare list could not grow: the items are freed instead.
            for (int i = 0; i < m_LevelItems.GetCount(); i++) delete m_LevelItems[i];
        }
    }
    m_LevelItems.RemoveAll();
    m_bLoaded = false;
    return true;
}

// Finds the last entry whose score is not above lScore; with the built-in table 5000 gives the
// title of 4000. A score below every entry gets the first title. Loaded items are not sorted, so
// they must come in ascending order. The text belongs to the list, and a later load may overwrite
// it.
const wchar_t* CGameRankManager::GetLevelName(INT64 lScore) {
    int nCount = m_LevelItems.GetCount();
    if (nCount == 0) {
        for (int i = kBuiltInCount - 1; i > 0; i--) {
            if (kBuiltInRanks[i].lScore <= lScore) return kBuiltInRanks[i].pszName;
        }
        return kBuiltInRanks[0].pszName;
    }
    for (int i = nCount - 1; i >= 0; i--) {
        if ((INT64)m_LevelItems[i]->lLevelScore <= lScore) return m_LevelItems[i]->szLevelName;
    }
    return m_LevelItems[0]->szLevelName;
}

// Also empties the spare list shared with other managers; the items they have loaded are not
// touched.
void CGameRankManager::FreeLevelItems() {
    for (int i = 0; i < m_LevelItems.GetCount(); i++) delete m_LevelItems[i];
    m_LevelItems.RemoveAll();
    for (int i = 0; i < m_SpareItems.GetCount(); i++) delete m_SpareItems[i];
    m_SpareItems.RemoveAll();
}

WORD CGameRankManager::CopyLevelItems(tagLevelItem* pItems, WORD wCapacity) {
    int nCount = m_LevelItems.GetCount();
    // All or nothing: 18 items into room for 10 copies none. A result of 0 can therefore also mean
    // too little room.
    if (wCapacity < nCount || (nCount > 0 && pItems == nullptr)) return 0;
    for (int i = 0; i < nCount; i++) pItems[i] = *m_LevelItems[i];
    return (WORD)nCount;
}

// Replaces the list with copies of the caller's items. A count of 0 succeeds and brings back the
// built-in titles. If memory runs out midway, the items added so far stay in use and the result is
// false.
bool CGameRankManager::SetLevelItems(const tagLevelItem* pItems, WORD wCount) {
    if (m_bLoaded) UnloadLevels();
    if (pItems == nullptr && wCount > 0) return false;
    bool bResult = true;
    for (WORD i = 0; i < wCount; i++) {
        tagLevelItem* pItem = TakeItem();
        if (pItem == nullptr) {
            bResult = false;
            break;
        }
        pItem->lLevelScore = pItems[i].lLevelScore;
        CopyName(pItem->szLevelName, pItems[i].szLevelName, 15);
        try {
            m_LevelItems.Add(pItem);
        } catch (...) {
            delete pItem;
            bResult = false;
            break;
        }
    }
    m_bLoaded = m_LevelItems.GetCount() > 0;
    return bResult;
}

COURIER_API void* CreateGameRankManager(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CGameRankManager>(Guid, dwInterfaceVer);
}
