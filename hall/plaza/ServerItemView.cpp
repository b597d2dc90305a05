/*
 * Builds the game list from the logon server's list messages. OnServerListMessage picks an insert
 * by sub command, and the insert copies each record into a new item that is linked below its
 * parent and kept in a flat array. Parents must exist first, so the messages have to come in the
 * order begin, types, kinds, servers, finish. Begin empties the list and makes the title that
 * types hang from, and finish writes the online total into that title. The flat arrays own the
 * items, while the tree links only point at them and free nothing.
 */
#include "hall/plaza/ServerItemView.h"

#include <stdio.h>
#include <wchar.h>

#include "ComponentLoader.h"
#include "PacketHead.h"
#include "components/courier/Courier.h"
#include "hall/frame/GlobalUnits.h"

#define PRODUCT_TITLE L"Korvel"

namespace {

// Wraps the member call in a plain function, because PFN_HAS_VERSION_INFO can't hold a pointer to
// a member function.
bool HasVersionInfoOfLobby(const wchar_t* pszFile) { return g_GlobalUnits.HasVersionInfo(pszFile); }

// Peers copy their texts without a terminator inside the field.
template <size_t N>
void TerminateField(WCHAR (&szField)[N]) {
    // The last character is overwritten, so a text that fills all N characters loses its final
    // one.
    szField[N - 1] = 0;
}

// A new item below its parent; null when it could not be made.
template <class Item, class Parent>
Item* MakeItem(Parent* pParent) {
    // The item's constructor also adds it to the parent's children, so the catch covers a failure
    // of that Add as well as a failed allocation. The parent is linked as soon as this returns,
    // before the record has been copied in.
    try {
        return new Item(pParent);
    } catch (...) {
        return nullptr;
    }
}

// Appends a filled item to its flat array; when that fails the item leaves
// its parent and is deleted.
template <class Item>
bool KeepItem(CArrayTemplate<Item*, Item*>& Items, Item* pItem) {
    // On success the array owns the item. On failure the item is already deleted, so the caller
    // must not touch it again.
    try {
        Items.Add(pItem);
        return true;
    } catch (...) {
        // This has to come before the delete: the destructor doesn't unlink the item, and the
        // parent would keep a dangling child pointer.
        pItem->DetachFromParent();
        delete pItem;
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

CListItem::CListItem(CListItem* pParentItem, enListItemType ItemType)
    : m_pParentItem(pParentItem), m_ItemType(ItemType) {
    // The parent stores the pointer while the derived part is still being built, so nothing may
    // search the parent's children before the constructor has returned.
    if (m_pParentItem != nullptr) m_pParentItem->m_ChildItems.Add(this);
}

// Children are left alone here because the flat arrays of CServerListData delete them. That is
// also why ClearItems can delete parents before their children.
CListItem::~CListItem() {}

void CListItem::DetachFromParent() {
    if (m_pParentItem == nullptr) return;
    CListItemArray& Siblings = m_pParentItem->m_ChildItems;
    // Searches from the end, since the item to remove is normally the one added last.
    for (int i = Siblings.GetCount() - 1; i >= 0; i--) {
        if (Siblings[i] == this) {
            Siblings.RemoveAt(i);
            break;
        }
    }
    m_pParentItem = nullptr;
}

CListItem* CListItem::GetChildItem(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_ChildItems.GetCount()) return nullptr;
    return m_ChildItems[nIndex];
}

CListItem* CListItem::SearchChildType(WORD wTypeID) const {
    for (int i = 0; i < m_ChildItems.GetCount(); i++) {
        CListItem* pItem = m_ChildItems[i];
        // The type check makes the cast below valid, as each derived class passes its own genre to
        // the constructor. Children of other genres are passed over.
        if (pItem->GetItemType() != ItemGenre_Type) continue;
        if (static_cast<CListType*>(pItem)->m_GameType.wTypeID == wTypeID) return pItem;
    }
    return nullptr;
}

CListItem* CListItem::SearchChildKind(WORD wKindID) const {
    for (int i = 0; i < m_ChildItems.GetCount(); i++) {
        CListItem* pItem = m_ChildItems[i];
        if (pItem->GetItemType() != ItemGenre_Kind) continue;
        if (static_cast<CListKind*>(pItem)->m_GameKind.wKindID == wKindID) return pItem;
    }
    return nullptr;
}

CListItem* CListItem::SearchChildServer(WORD wKindID, WORD wServerID, bool bDeep) const {
    for (int i = 0; i < m_ChildItems.GetCount(); i++) {
        CListItem* pItem = m_ChildItems[i];
        if (pItem->GetItemType() != ItemGenre_Server) continue;
        const tagGameServerInfo& Server = static_cast<CListServer*>(pItem)->m_GameServer;
        if (Server.wKindID == wKindID && Server.wServerID == wServerID) return pItem;
    }
    // All direct children are checked before any subtree, so a direct match wins over a deeper
    // one.
    if (!bDeep) return nullptr;
    for (int i = 0; i < m_ChildItems.GetCount(); i++) {
        CListItem* pFound = m_ChildItems[i]->SearchChildServer(wKindID, wServerID, true);
        if (pFound != nullptr) return pFound;
    }
    return nullptr;
}

CListServer::CListServer(CListKind* pListKind) : CListItem(pListKind, ItemGenre_Server), m_pListKind(pListKind) {
    AssertCode(pListKind != nullptr, L"ServerItemView", __LINE__);
    memset(&m_GameServer, 0, sizeof(m_GameServer));
}

// ---------------------------------------------------------------------------

CServerListData::CServerListData() : m_pfnHasVersionInfo(HasVersionInfoOfLobby) {}

CServerListData::~CServerListData() { ClearItems(); }

bool CServerListData::InsertDefaultTitle() {
    // A title has no parent, so its constructor adds nothing to another array and a nothrow new is
    // enough here, without MakeItem.
    CListTitle* pTitle = new (std::nothrow) CListTitle();
    if (pTitle == nullptr) return false;
    wcsncpy(pTitle->m_ListTitle.szTitle, PRODUCT_TITLE, 63);
    TerminateField(pTitle->m_ListTitle.szTitle);
    return KeepItem(m_TitleItems, pTitle);
}

bool CServerListData::InsertListTitle(const void* pRecords, WORD wCount) {
    if (wCount > 0 && pRecords == nullptr) return false;
    const BYTE* pcbRecord = static_cast<const BYTE*>(pRecords);
    for (WORD i = 0; i < wCount; i++) {
        CListTitle* pTitle = new (std::nothrow) CListTitle();
        if (pTitle == nullptr) return false;
        // The records arrive as untyped bytes, so each is reached by its byte offset: record 2
        // starts at 2 * sizeof(tagListTitleInfo). Titles are not checked for duplicates.
        memcpy(&pTitle->m_ListTitle, pcbRecord + (size_t)i * sizeof(tagListTitleInfo), sizeof(tagListTitleInfo));
        TerminateField(pTitle->m_ListTitle.szTitle);
        if (!KeepItem(m_TitleItems, pTitle)) return false;
    }
    return true;
}

bool CServerListData::InsertGameType(const tagGameTypeInfo* pRecords, WORD wCount) {
    // Types are always hung below the first title, so one must have been inserted before. Unlike
    // the other inserts, a count of zero also gives false.
    AssertCode(m_TitleItems.GetCount() > 0, L"ServerItemView", __LINE__);
    if (wCount == 0 || pRecords == nullptr || m_TitleItems.GetCount() == 0) return false;
    CListTitle* pTitle = m_TitleItems[0];
    for (WORD i = 0; i < wCount; i++) {
        // A type id already below the title keeps its first record. The search must run before
        // MakeItem, because the new item would afterwards be among the children searched.
        if (pTitle->SearchChildType(pRecords[i].wTypeID) != nullptr) continue;
        CListType* pType = MakeItem<CListType>(pTitle);
        if (pType == nullptr) return false;
        memcpy(&pType->m_GameType, &pRecords[i], sizeof(tagGameTypeInfo));
        if (!KeepItem(m_TypeItems, pType)) return false;
    }
    return true;
}

bool CServerListData::IsValidKindRecord(const tagGameKindInfo& GameKind) {
    // Web kinds pass without a look at their program field, which InsertGameKind doesn't use for
    // them either.
    if (GameKind.wKindID >= WEB_KIND_ID_FIRST) return true;
    WCHAR szProcess[32];
    // Works on a terminated copy, because the record is const and its field may hold 32 characters
    // without a terminator.
    memcpy(szProcess, GameKind.szProcessName, sizeof(szProcess));
    szProcess[31] = 0;
    if (!IsPlainFileName(szProcess)) return false;
    // No "..", no drive: a plain name of this folder.
    if (wcsstr(szProcess, L"..") != nullptr) return false;
    return true;
}

// Returns false only for null records or when an item can't be made or kept; items added before
// that stay. A record that is unknown, repeated or invalid is skipped and the rest go on.
bool CServerListData::InsertGameKind(const tagGameKindInfo* pRecords, WORD wCount) {
    if (wCount > 0 && pRecords == nullptr) return false;
    CListType* pLastType = nullptr;
    for (WORD i = 0; i < wCount; i++) {
        const tagGameKindInfo& Record = pRecords[i];
        // The last type found is reused while the records name the same one. For type ids 1, 1, 2
        // the array is searched twice, not three times.
        if (pLastType == nullptr || pLastType->m_GameType.wTypeID != Record.wTypeID) {
            pLastType = nullptr;
            for (int j = 0; j < m_TypeItems.GetCount(); j++) {
                if (m_TypeItems[j]->m_GameType.wTypeID == Record.wTypeID) {
                    pLastType = m_TypeItems[j];
                    break;
                }
            }
        }
        if (pLastType == nullptr) {
            AssertCode(false, L"ServerItemView", __LINE__);
            continue;
        }
        // Only this type's children are compared, so the same kind id may appear once below each
        // of several types.
        if (pLastType->SearchChildKind(Record.wKindID) != nullptr) continue;
        if (!IsValidKindRecord(Record)) {
            AssertCode(false, L"ServerItemView", __LINE__);
            continue;
        }
        CListKind* pKind = MakeItem<CListKind>(pLastType);
        if (pKind == nullptr) return false;
        memcpy(&pKind->m_GameKind, &Record, sizeof(tagGameKindInfo));
        TerminateField(pKind->m_GameKind.szKindName);
        TerminateField(pKind->m_GameKind.szProcessName);
        if (Record.wKindID >= WEB_KIND_ID_FIRST) {
            pKind->m_bInstall = 1;
        } else {
            // Asked with the terminated name in the item, not with the raw record. Without a check
            // function the kind counts as not installed.
            pKind->m_bInstall =
                (m_pfnHasVersionInfo != nullptr && m_pfnHasVersionInfo(pKind->m_GameKind.szProcessName)) ? 1 : 0;
        }
        if (!KeepItem(m_KindItems, pKind)) return false;
    }
    return true;
}

bool CServerListData::InsertGameServer(const tagGameServerInfo* pRecords, WORD wCount) {
    if (wCount > 0 && pRecords == nullptr) return false;
    CListKind* pLastKind = nullptr;
    for (WORD i = 0; i < wCount; i++) {
        const tagGameServerInfo& Record = pRecords[i];
        // The kind is looked up again only when the id changes. SearchGameKind gives the first
        // kind with that id, so a server hangs below one kind even if several types hold it.
        if (pLastKind == nullptr || pLastKind->m_GameKind.wKindID != Record.wKindID)
            pLastKind = SearchGameKind(Record.wKindID);
        // A server whose kind was never kept, for example because its record was refused, is
        // dropped without a report.
        if (pLastKind == nullptr) continue;
        if (pLastKind->SearchChildServer(Record.wKindID, Record.wServerID, true) != nullptr) continue;
        CListServer* pServer = MakeItem<CListServer>(pLastKind);
        if (pServer == nullptr) return false;
        memcpy(&pServer->m_GameServer, &Record, sizeof(tagGameServerInfo));
        TerminateField(pServer->m_GameServer.szServerAddr);
        TerminateField(pServer->m_GameServer.szServerName);
        TerminateField(pServer->m_GameServer.szMatchText);
        if (!KeepItem(m_ServerItems, pServer)) return false;
    }
    return true;
}

// Every item pointer handed out earlier is invalid after this, including those from the Get and
// Search methods.
bool CServerListData::ClearItems() {
    for (int i = 0; i < m_TypeItems.GetCount(); i++) delete m_TypeItems[i];
    m_TypeItems.RemoveAll();
    for (int i = 0; i < m_KindItems.GetCount(); i++) delete m_KindItems[i];
    m_KindItems.RemoveAll();
    for (int i = 0; i < m_ServerItems.GetCount(); i++) delete m_ServerItems[i];
    m_ServerItems.RemoveAll();
    for (int i = 0; i < m_TitleItems.GetCount(); i++) delete m_TitleItems[i];
    m_TitleItems.RemoveAll();
    return true;
}

// The index follows the order of arrival over the whole list, not the position below a parent.
CListType* CServerListData::GetTypeItem(int nIndex) const {
    return nIndex >= 0 && nIndex < m_TypeItems.GetCount() ? m_TypeItems[nIndex] : nullptr;
}
CListKind* CServerListData::GetKindItem(int nIndex) const {
    return nIndex >= 0 && nIndex < m_KindItems.GetCount() ? m_KindItems[nIndex] : nullptr;
}
CListServer* CServerListData::GetServerItem(int nIndex) const {
    return nIndex >= 0 && nIndex < m_ServerItems.GetCount() ? m_ServerItems[nIndex] : nullptr;
}
CListTitle* CServerListData::GetTitleItem(int nIndex) const {
    return nIndex >= 0 && nIndex < m_TitleItems.GetCount() ? m_TitleItems[nIndex] : nullptr;
}

CListKind* CServerListData::SearchGameKind(WORD wKindID) const {
    for (int i = 0; i < m_KindItems.GetCount(); i++) {
        if (m_KindItems[i]->m_GameKind.wKindID == wKindID) return m_KindItems[i];
    }
    return nullptr;
}

CListServer* CServerListData::SearchGameServer(WORD wKindID, WORD wServerID) const {
    for (int i = 0; i < m_ServerItems.GetCount(); i++) {
        const tagGameServerInfo& Server = m_ServerItems[i]->m_GameServer;
        if (Server.wKindID == wKindID && Server.wServerID == wServerID) return m_ServerItems[i];
    }
    return nullptr;
}

bool CServerListData::SetKindOnlineCount(WORD wKindID, DWORD dwOnLineCount) {
    CListKind* pKind = SearchGameKind(wKindID);
    if (pKind == nullptr) return false;
    pKind->m_GameKind.dwOnLineCount = dwOnLineCount;
    return true;
}

bool CServerListData::SetServerOnlineCount(CListServer* pListServer, WORD wOnLineCount) {
    AssertCode(pListServer != nullptr, L"ServerItemView", __LINE__);
    if (pListServer == nullptr) return false;
    pListServer->m_GameServer.wOnLineCount = wOnLineCount;
    return true;
}

bool CServerListData::UpdateTitleOnline(DWORD dwAllOnLineCount) {
    if (m_TitleItems.GetCount() == 0) return false;
    WCHAR* pszTitle = m_TitleItems[0]->m_ListTitle.szTitle;
    // The text is built from the product title each time, not from the current caption, so
    // repeated updates don't pile up. A total of 1200 adds "[ 1200 人]".
    _snwprintf(pszTitle, 63, L"%s [ %ld 人]", PRODUCT_TITLE, (long)dwAllOnLineCount);
    // _snwprintf writes no terminator when the text fills all 63 characters.
    pszTitle[63] = 0;
    return true;
}

DWORD CServerListData::GetKindOnlineTotal() const {
    DWORD dwTotal = 0;
    for (int i = 0; i < m_KindItems.GetCount(); i++) dwTotal += m_KindItems[i]->m_GameKind.dwOnLineCount;
    return dwTotal;
}

// ---------------------------------------------------------------------------

namespace {

// A body of whole records handed to one of the inserts; false for a body
// that is not.
template <class Record>
bool InsertRecords(CServerListData& ServerList, bool (CServerListData::*pfnInsert)(const Record*, WORD),
                   const void* pData, WORD wDataSize) {
    // A body of two records and one extra byte is refused whole, so no partial record is read.
    if (wDataSize % sizeof(Record) != 0) {
        AssertCode(false, L"ServerItemView", __LINE__);
        return false;
    }
    // An empty body is accepted without calling the insert.
    if (wDataSize > 0)
        (ServerList.*pfnInsert)(static_cast<const Record*>(pData), (WORD)(wDataSize / sizeof(Record)));
    return true;
}

}  // namespace

bool OnServerListMessage(CServerListData& ServerList, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (wDataSize > 0 && pData == nullptr) return false;
    switch (wSubCmdID) {
    case LIST_SUB_BEGIN:
        // The begin message must carry exactly one byte, whose value isn't read. The size is
        // checked before clearing, so a bad message leaves the old list in place.
        if (wDataSize != 1) {
            AssertCode(false, L"ServerItemView", __LINE__);
            return false;
        }
        ServerList.ClearItems();
        ServerList.InsertDefaultTitle();
        return true;
    case LIST_SUB_TYPE:
        return InsertRecords(ServerList, &CServerListData::InsertGameType, pData, wDataSize);
    case LIST_SUB_KIND:
        return InsertRecords(ServerList, &CServerListData::InsertGameKind, pData, wDataSize);
    case LIST_SUB_SERVER:
        return InsertRecords(ServerList, &CServerListData::InsertGameServer, pData, wDataSize);
    case LIST_SUB_FINISH:
        // Adds up the counts stored in the kind items, so the kinds must have arrived before this
        // message.
        ServerList.UpdateTitleOnline(ServerList.GetKindOnlineTotal());
        return true;
    default:
        return true;
    }
}

bool ServerListFeed(const void* pBuffer, size_t cbSize) {
    // The list lives on between calls, so a sequence of messages can build on each other.
    static CServerListData s_ServerList;
    if (pBuffer == nullptr || cbSize < sizeof(WORD) || cbSize > sizeof(WORD) + SOCKET_DATA_MAX) return false;
    // Without the check, kinds are inserted without asking the lobby's global state for program
    // files.
    s_ServerList.SetVersionInfoCheck(nullptr);
    WORD wSubCmdID = 0;
    memcpy(&wSubCmdID, pBuffer, sizeof(WORD));
    WORD wDataSize = (WORD)(cbSize - sizeof(WORD));
    // The body gets a heap block of its own size, so a memory checker can notice a read past its
    // end. A three-byte buffer is a sub command and a one-byte body.
    BYTE* pcbBody = new BYTE[wDataSize > 0 ? wDataSize : 1];
    memcpy(pcbBody, static_cast<const BYTE*>(pBuffer) + sizeof(WORD), wDataSize);
    bool bResult = OnServerListMessage(s_ServerList, wSubCmdID, wDataSize > 0 ? pcbBody : nullptr, wDataSize);
    delete[] pcbBody;
    return bResult;
}
