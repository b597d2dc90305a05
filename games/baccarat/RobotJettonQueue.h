// CRobotJettonQueue: the pool of robot chips waiting for their timer before
// the view shows them. Items are made on first use, kept on the free list
// when done and deleted only with the pool.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "ArrayTemplate.h"

struct tagRobotJetton {
    BYTE cbJettonArea;
    LONGLONG llJettonScore;
    WORD wTimerID;
};

class CRobotJettonQueue {
public:
    typedef CArrayTemplate<tagRobotJetton*, tagRobotJetton*> CItemArray;

    // nMaxItems -1: no maximum.
    explicit CRobotJettonQueue(int nMaxItems = -1) : m_nMaxItems(nMaxItems) {}
    ~CRobotJettonQueue();
    CRobotJettonQueue(const CRobotJettonQueue&) = delete;
    CRobotJettonQueue& operator=(const CRobotJettonQueue&) = delete;

    // The last free item, else a new one; appended to the active list. Null
    // once the maximum is made and none is free.
    tagRobotJetton* ActiveItem();
    // False when the item is not active.
    bool FreeItem(tagRobotJetton* pItem);
    void FreeAllItem();

    int GetActiveCount() const { return m_ActiveItems.GetCount(); }
    int GetFreeCount() const { return m_FreeItems.GetCount(); }
    int GetItemCount() const { return m_AllItems.GetCount(); }
    tagRobotJetton* GetActiveItem(int nIndex) { return m_ActiveItems[nIndex]; }

private:
    int m_nMaxItems;
    CItemArray m_FreeItems;
    CItemArray m_ActiveItems;
    CItemArray m_AllItems;
};
