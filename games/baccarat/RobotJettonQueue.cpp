#include "games/baccarat/RobotJettonQueue.h"

CRobotJettonQueue::~CRobotJettonQueue() {
    for (int i = 0; i < m_AllItems.GetCount(); i++) delete m_AllItems[i];
}

tagRobotJetton* CRobotJettonQueue::ActiveItem() {
    tagRobotJetton* pItem = nullptr;
    int nFree = m_FreeItems.GetCount();
    if (nFree > 0) {
        pItem = m_FreeItems[nFree - 1];
        m_FreeItems.RemoveAt(nFree - 1);
    } else {
        if (m_nMaxItems >= 0 && m_AllItems.GetCount() >= m_nMaxItems) return nullptr;
        pItem = new tagRobotJetton();
        m_AllItems.Add(pItem);
    }
    m_ActiveItems.Add(pItem);
    return pItem;
}

bool CRobotJettonQueue::FreeItem(tagRobotJetton* pItem) {
    for (int i = 0; i < m_ActiveItems.GetCount(); i++) {
        if (m_ActiveItems[i] != pItem) continue;
        m_ActiveItems.RemoveAt(i);
        m_FreeItems.Add(pItem);
        return true;
    }
    return false;
}

void CRobotJettonQueue::FreeAllItem() {
    m_FreeItems.Append(m_ActiveItems);
    m_ActiveItems.RemoveAll();
}
