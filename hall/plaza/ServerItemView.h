// The lobby's server list: the items of game types, kinds, servers and the
// caption line, and CServerListData, which owns them in four flat arrays
// while the parent and child links form the tree (title, types, kinds,
// servers). UI thread only.
#pragma once
#include "ArrayTemplate.h"
#include "ServerList.h"

class CListItem;
typedef CArrayTemplate<CListItem*, CListItem*> CListItemArray;

class CListItem {
public:
    CListItem(CListItem* pParentItem, enListItemType ItemType);
    virtual ~CListItem();
    CListItem(const CListItem&) = delete;
    CListItem& operator=(const CListItem&) = delete;

    CListItem* GetParentItem() const { return m_pParentItem; }
    enListItemType GetItemType() const { return m_ItemType; }
    int GetChildCount() const { return m_ChildItems.GetCount(); }
    // Null at or past the end.
    CListItem* GetChildItem(int nIndex) const;
    // The first type child with that id, else null.
    CListItem* SearchChildType(WORD wTypeID) const;
    // The first kind child with that id, else null.
    CListItem* SearchChildKind(WORD wKindID) const;
    // The first server child with both ids; with bDeep, then the same search
    // in each child's subtree in child order.
    CListItem* SearchChildServer(WORD wKindID, WORD wServerID, bool bDeep) const;

    // Takes the item out of its parent's children (an insert that failed
    // half-way).
    void DetachFromParent();

protected:
    CListItem* m_pParentItem;       // null for a root
    CListItemArray m_ChildItems;    // not owned
    enListItemType m_ItemType;
};

class CListKind;

class CListType : public CListItem {
public:
    explicit CListType(CListItem* pParentItem) : CListItem(pParentItem, ItemGenre_Type) {
        memset(&m_GameType, 0, sizeof(m_GameType));
    }
    tagGameTypeInfo* GetItemInfo() { return &m_GameType; }

    tagGameTypeInfo m_GameType;
};

class CListKind : public CListItem {
public:
    explicit CListKind(CListItem* pParentItem) : CListItem(pParentItem, ItemGenre_Kind), m_bInstall(0) {
        memset(&m_GameKind, 0, sizeof(m_GameKind));
    }
    tagGameKindInfo* GetItemInfo() { return &m_GameKind; }

    BYTE m_bInstall;                // the game program is there (always for web kinds)
    tagGameKindInfo m_GameKind;
};

class CListServer : public CListItem {
public:
    explicit CListServer(CListKind* pListKind);
    tagGameServerInfo* GetItemInfo() { return &m_GameServer; }
    CListKind* GetListKind() const { return m_pListKind; }

    CListKind* m_pListKind;
    tagGameServerInfo m_GameServer;
};

class CListTitle : public CListItem {
public:
    CListTitle() : CListItem(nullptr, ItemGenre_Title) { memset(&m_ListTitle, 0, sizeof(m_ListTitle)); }
    tagListTitleInfo* GetItemInfo() { return &m_ListTitle; }

    tagListTitleInfo m_ListTitle;
};

// Tells whether a kind's program file is installed; the lobby's global state
// answers by default, a test may plug in its own.
typedef bool (*PFN_HAS_VERSION_INFO)(const wchar_t* pszFile);

class CServerListData {
public:
    CServerListData();
    virtual ~CServerListData();
    CServerListData(const CServerListData&) = delete;
    CServerListData& operator=(const CServerListData&) = delete;

    bool InsertDefaultTitle();
    bool InsertListTitle(const void* pRecords, WORD wCount);
    bool InsertGameType(const tagGameTypeInfo* pRecords, WORD wCount);
    bool InsertGameKind(const tagGameKindInfo* pRecords, WORD wCount);
    bool InsertGameServer(const tagGameServerInfo* pRecords, WORD wCount);
    bool ClearItems();

    int GetTypeCount() const { return m_TypeItems.GetCount(); }
    int GetKindCount() const { return m_KindItems.GetCount(); }
    int GetServerCount() const { return m_ServerItems.GetCount(); }
    int GetTitleCount() const { return m_TitleItems.GetCount(); }
    CListType* GetTypeItem(int nIndex) const;
    CListKind* GetKindItem(int nIndex) const;
    CListServer* GetServerItem(int nIndex) const;
    CListTitle* GetTitleItem(int nIndex) const;

    CListKind* SearchGameKind(WORD wKindID) const;
    CListServer* SearchGameServer(WORD wKindID, WORD wServerID) const;
    bool SetKindOnlineCount(WORD wKindID, DWORD dwOnLineCount);
    bool SetServerOnlineCount(CListServer* pListServer, WORD wOnLineCount);
    bool UpdateTitleOnline(DWORD dwAllOnLineCount);
    // The sum of the online counts of all kinds.
    DWORD GetKindOnlineTotal() const;

    void SetVersionInfoCheck(PFN_HAS_VERSION_INFO pfnHasVersionInfo) { m_pfnHasVersionInfo = pfnHasVersionInfo; }

    // A kind record fit to keep: below WEB_KIND_ID_FIRST its program field
    // must be a plain file name of the program folder.
    static bool IsValidKindRecord(const tagGameKindInfo& GameKind);

protected:
    CArrayTemplate<CListType*, CListType*> m_TypeItems;
    CArrayTemplate<CListKind*, CListKind*> m_KindItems;
    CArrayTemplate<CListServer*, CListServer*> m_ServerItems;
    CArrayTemplate<CListTitle*, CListTitle*> m_TitleItems;
    PFN_HAS_VERSION_INFO m_pfnHasVersionInfo;
};

// One message of LOGON_MAIN_LIST applied to the list: false (list untouched)
// for a body of the wrong size; other subs are accepted and ignored.
bool OnServerListMessage(CServerListData& ServerList, WORD wSubCmdID, const void* pData, WORD wDataSize);

// Fuzz entry: one message of the list (a WORD sub command, then its body)
// into a process-wide list; the handler's result.
bool ServerListFeed(const void* pBuffer, size_t cbSize);
