/*
 * Keeps the records and queued messages of the users in a room and reuses their item objects. A
 * user enters through ActiveUserItem, which takes an item from the shared free list or creates
 * one, fills in the record, puts it on the manager's active list and then calls the sink. Updates
 * change the record before they report it; DeleteUserItem unlists the item, reports it and then
 * wipes it. Lookups walk the active list from the front, so the earliest match wins. The sink
 * should be set before the first user enters, because the calls that add, change or delete users
 * assert it.
 */
#include "hall/room/UserManager.h"

#include <string.h>
#include <wchar.h>

#include "components/courier/Courier.h"

namespace {

// Items of no room; the last one put on it is the first one taken.
CArrayTemplate<CUserItem*, CUserItem*> g_UserItemFree;

// Argument and sink pointers asserted with this are also tested by ordinary code, so no
// dereference rests on the assertion.
#define ASSERT_USER(cond) AssertCode((cond), L"UserManager", __LINE__)

}  // namespace

// ---------------------------------------------------------------------------

CUserItem::CUserItem() : m_bActive(0) {
    memset(&m_UserData, 0, sizeof(m_UserData));
    // These two must follow the memset, which would otherwise overwrite them with zero.
    m_UserData.wTableID = INVALID_TABLE;
    m_UserData.wChairID = INVALID_CHAIR;
}

CUserItem::~CUserItem() {}

void* CUserItem::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IUserItem, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IUserItem, Guid, dwQueryVer);
    return nullptr;
}

// Sum of the four results, so a user with 3 wins, 2 losses, 1 draw and no flight has played 6
// games. It is computed on each call and follows every SetUserScore.
DWORD CUserItem::GetUserPlayCount() {
    return m_UserData.dwWinCount + m_UserData.dwLostCount + m_UserData.dwDrawCount + m_UserData.dwFleeCount;
}

// Copies only the fields listed here; identity, name, table, chair and status stay as they are.
// The values replace the old ones and are not added to them, so the caller passes totals.
bool CUserItem::SetUserScore(const tagUserScore* pUserScore) {
    ASSERT_USER(m_bActive == 1);
    ASSERT_USER(pUserScore != nullptr);
    if (pUserScore == nullptr) return false;
    m_UserData.lGold = pUserScore->lGold;
    m_UserData.lBankScore = pUserScore->lBankScore;
    m_UserData.lScore = pUserScore->lScore;
    m_UserData.lLevelScore = pUserScore->lLevelScore;
    m_UserData.dwCharm = pUserScore->dwCharm;
    m_UserData.dwCharmCoupon = pUserScore->dwCharmCoupon;
    m_UserData.dwWinCount = pUserScore->dwWinCount;
    m_UserData.dwLostCount = pUserScore->dwLostCount;
    m_UserData.dwDrawCount = pUserScore->dwDrawCount;
    m_UserData.dwFleeCount = pUserScore->dwFleeCount;
    m_UserData.dwExperience = pUserScore->dwExperience;
    return true;
}

// Table, chair and status are replaced together, so a caller that changes one of them must still
// supply the other two.
bool CUserItem::SetUserStatus(const tagUserStatus* pUserStatus) {
    ASSERT_USER(m_bActive == 1);
    ASSERT_USER(pUserStatus != nullptr);
    if (pUserStatus == nullptr) return false;
    m_UserData.wTableID = pUserStatus->wTableID;
    m_UserData.wChairID = pUserStatus->wChairID;
    m_UserData.cbUserStatus = pUserStatus->cbUserStatus;
    return true;
}

DWORD CUserItem::GetMessageCount() {
    tagBurthenInfo Info = {0, 0, 0};
    m_MessageStorage.GetBurthenInfo(Info);
    return Info.dwDataPacketCount;
}

// All traces of the last user must go here: on reuse ActiveUserItem overwrites the record and the
// active flag but not the message storage, so a message left behind would reach the next user.
void CUserItem::CleanData() {
    m_bActive = 0;
    m_MessageStorage.RemoveData(false);
    memset(&m_UserData, 0, sizeof(m_UserData));
    m_UserData.wTableID = INVALID_TABLE;
    m_UserData.wChairID = INVALID_CHAIR;
}

// ---------------------------------------------------------------------------

CUserManager::CUserManager() : m_pIUserManagerSink(nullptr) {}

// Wipes the remaining items and hands them to the free list without calling the sink. An item the
// list cannot take is deleted instead, so that it does not leak.
CUserManager::~CUserManager() {
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        CUserItem* pUserItem = static_cast<CUserItem*>(m_UserItemActive[i]);
        pUserItem->CleanData();
        try {
            g_UserItemFree.Add(pUserItem);
        } catch (...) {
            delete pUserItem;
        }
    }
    // Drops the pointers only; the items now belong to the free list or are gone.
    m_UserItemActive.RemoveAll();
}

void* CUserManager::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IUserManager, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IUserManager, Guid, dwQueryVer);
    return nullptr;
}

// The pointer is kept for later calls, so the sink must outlive its use here. When the interface
// is not found, the sink set before stays in place.
bool CUserManager::SetUserManagerSink(IZQUnknown* pIUnknownEx) {
    IUserManagerSink* pSink = ZQ_QUERY_SINK(pIUnknownEx, IUserManagerSink);
    if (pSink == nullptr) return false;
    m_pIUserManagerSink = pSink;
    return true;
}

IUserItem* CUserManager::ActiveUserItem(const tagUserData& UserData) {
    CUserItem* pUserItem = nullptr;
    try {
        if (g_UserItemFree.GetCount() > 0) {
            int nLast = g_UserItemFree.GetCount() - 1;
            pUserItem = g_UserItemFree[nLast];
            // Taken off the list before use, so that no other manager can be given the same item.
            g_UserItemFree.RemoveAt(nLast);
        } else {
            pUserItem = new CUserItem();
        }
    } catch (...) {
        pUserItem = nullptr;
    }
    if (pUserItem == nullptr) {
        ASSERT_USER(false);
        return nullptr;
    }
    pUserItem->m_bActive = 1;
    // Copies the whole record, table and chair included, so the invalid values of a clean item are
    // replaced by whatever the caller passes.
    memcpy(&pUserItem->m_UserData, &UserData, sizeof(tagUserData));
    try {
        m_UserItemActive.Add(pUserItem);
    } catch (...) {
        // At this point the item is on neither list, so nothing else would free it.
        pUserItem->CleanData();
        delete pUserItem;
        ASSERT_USER(false);
        return nullptr;
    }
    ASSERT_USER(m_pIUserManagerSink != nullptr);
    // Called last, so that the sink already finds the user through EnumUserItem and
    // SearchUserItem.
    if (m_pIUserManagerSink != nullptr) m_pIUserManagerSink->OnUserItemActive(pUserItem);
    return pUserItem;
}

// The argument is only compared with the listed pointers until a match is found, so an item of
// another room is refused without being touched. After success the caller must drop its pointer,
// as the item may soon stand for another user.
bool CUserManager::DeleteUserItem(IUserItem* pIUserItem) {
    int nIndex = -1;
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        if (m_UserItemActive[i] == pIUserItem) {
            nIndex = i;
            break;
        }
    }
    if (nIndex < 0 || pIUserItem == nullptr) {
        ASSERT_USER(false);
        return false;
    }
    CUserItem* pUserItem = static_cast<CUserItem*>(pIUserItem);
    // Unlisted before the sink is told, so GetOnlineCount no longer counts the user during that
    // call.
    m_UserItemActive.RemoveAt(nIndex);
    bool bPooled = true;
    try {
        g_UserItemFree.Add(pUserItem);
    } catch (...) {
        bPooled = false;
    }
    ASSERT_USER(m_pIUserManagerSink != nullptr);
    if (m_pIUserManagerSink != nullptr) m_pIUserManagerSink->OnUserItemDelete(pUserItem);
    pUserItem->CleanData();
    // An item the free list could not take is deleted only now, because the sink and CleanData
    // still needed it.
    if (!bPooled) delete pUserItem;
    return true;
}

// The score is stored before the sink is called, so the sink reads the new values from the item.
bool CUserManager::UpdateUserItemScore(IUserItem* pIUserItem, const tagUserScore* pUserScore) {
    ASSERT_USER(pUserScore != nullptr);
    if (pIUserItem == nullptr || pUserScore == nullptr) return false;
    pIUserItem->SetUserScore(pUserScore);
    ASSERT_USER(m_pIUserManagerSink != nullptr);
    if (m_pIUserManagerSink != nullptr) m_pIUserManagerSink->OnUserItemUpdate(pIUserItem);
    return true;
}

bool CUserManager::UpdateUserItemStatus(IUserItem* pIUserItem, const tagUserStatus* pUserStatus) {
    if (pIUserItem == nullptr) return false;
    pIUserItem->SetUserStatus(pUserStatus);
    ASSERT_USER(m_pIUserManagerSink != nullptr);
    if (m_pIUserManagerSink != nullptr) m_pIUserManagerSink->OnUserItemUpdate(pIUserItem);
    return true;
}

// A user counts as soon as either match value or the play count is not zero. With three users
// whose only non-zero values are one match value for the first and 2 wins for the second, the
// result is 2.
DWORD CUserManager::GetPlayedUserCount() {
    DWORD dwCount = 0;
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        IUserItem* pUserItem = m_UserItemActive[i];
        if (pUserItem == nullptr) continue;
        const tagUserData* pUserData = pUserItem->GetUserData();
        if (pUserData->dwMatchValue1 != 0 || pUserData->dwMatchValue2 != 0 || pUserItem->GetUserPlayCount() != 0)
            dwCount++;
    }
    return dwCount;
}

// Callers can count up from 0 until null comes back. Deleting a user moves the later ones down by
// one, so a loop that deletes index 2 must look at index 2 again.
IUserItem* CUserManager::EnumUserItem(WORD wEnumIndex) {
    if (wEnumIndex >= m_UserItemActive.GetCount()) return nullptr;
    IUserItem* pUserItem = m_UserItemActive[wEnumIndex];
    ASSERT_USER(pUserItem != nullptr && pUserItem->IsActive());
    return pUserItem;
}

// Null means that no active user has this id.
IUserItem* CUserManager::SearchUserItem(DWORD dwUserID) {
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        IUserItem* pUserItem = m_UserItemActive[i];
        if (pUserItem == nullptr || !pUserItem->IsActive()) {
            ASSERT_USER(false);
            continue;
        }
        if (pUserItem->GetUserID() == dwUserID) return pUserItem;
    }
    return nullptr;
}

// The comparison ignores case. At most the first 31 characters of the stored name take part, and
// szNickName must be at least 64 bytes long for the copy.
IUserItem* CUserManager::SearchUserItem(LPCWSTR pszUserName) {
    if (pszUserName == nullptr) return nullptr;
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        IUserItem* pUserItem = m_UserItemActive[i];
        if (pUserItem == nullptr || !pUserItem->IsActive()) {
            ASSERT_USER(false);
            continue;
        }
        // The record's name field may be full: compare a terminated copy.
        WCHAR szName[32];
        memcpy(szName, pUserItem->GetUserData()->szNickName, sizeof(szName));
        szName[31] = 0;
        if (lstrcmpiW(szName, pszUserName) == 0) return pUserItem;
    }
    return nullptr;
}

// The message goes to the first listed item with this id and is dropped without notice when there
// is none. A null text is queued like an empty one.
void CUserManager::AddUserMessage(DWORD dwUserID, LPCWSTR pszMessage, SYSTEMTIME Time) {
    tagUserMessage Message;
    memset(&Message, 0, sizeof(Message));
    Message.Time = Time;
    size_t nLength = pszMessage != nullptr ? wcsnlen(pszMessage, USER_MESSAGE_TEXT_MAX - 1) : 0;
    if (nLength > 0) memcpy(Message.szMessage, pszMessage, nLength * sizeof(WCHAR));
    Message.szMessage[nLength] = 0;
    // Only the used part is stored: 16 bytes of time, then the text with its terminator. "hello"
    // takes 16 + 6 * 2 = 28 bytes, 511 characters take the full 1040, and an empty text takes just
    // 16, so a reader must check the size before using szMessage.
    WORD wSize = (WORD)(sizeof(SYSTEMTIME) + (nLength > 0 ? (nLength + 1) * sizeof(WCHAR) : 0));
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        CUserItem* pUserItem = static_cast<CUserItem*>(m_UserItemActive[i]);
        if (pUserItem == nullptr || pUserItem->GetUserID() != dwUserID) continue;
        pUserItem->GetMessageStorage()->AddData(USER_MESSAGE_IDENTIFIER, &Message, wSize, 0);
        break;
    }
}

// IUserItem gives no access to the storage, so the item is looked up again by id among this room's
// users. A buffer the size of tagUserMessage holds the longest message.
bool CUserManager::GetUserMessage(IUserItem* pIUserItem, tagDataHead& DataHead, void* pBuffer, WORD wBufferSize) {
    if (pIUserItem == nullptr || pIUserItem->GetMessageCount() == 0 || m_UserItemActive.GetCount() == 0)
        return false;
    DWORD dwUserID = pIUserItem->GetUserID();
    for (int i = 0; i < m_UserItemActive.GetCount(); i++) {
        CUserItem* pUserItem = static_cast<CUserItem*>(m_UserItemActive[i]);
        if (pUserItem == nullptr || !pUserItem->IsActive()) {
            ASSERT_USER(false);
            continue;
        }
        if (pUserItem->GetUserID() != dwUserID) continue;
        return pUserItem->GetMessageStorage()->GetData(DataHead, pBuffer, wBufferSize);
    }
    return false;
}

int CUserManager::GetFreeItemCount() { return g_UserItemFree.GetCount(); }

// Items still active in a room are not touched. A manager destroyed later would fill the list
// again, hence the call after the rooms are gone.
void CUserManager::DestroyFreeItems() {
    for (int i = 0; i < g_UserItemFree.GetCount(); i++) delete g_UserItemFree[i];
    g_UserItemFree.RemoveAll();
}
