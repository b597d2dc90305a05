/*
 * Turns the replies of the task conversation into records and keeps task records in sorted rows.
 * The three decoders check a body's size before reading it, clear their output first, and copy
 * text so that it is always terminated. They do not touch the store: a caller decodes a list, then
 * files each record with SetTaskItem under a row number. The store is a single shared object from
 * GetInstance, which also posts task notices to a window registered beforehand.
 */
#include "hall/frame/GameTaskManager.h"
#include "components/courier/Courier.h"
#include <new>
#include <string.h>

namespace {
const wchar_t kSource[] = L"GameTaskManager";

// Copies at most nTargetChars - 1 characters and adds the terminator, so the target needs room for
// at least one. The source is given as bytes because text in a reply may start at an odd address.
void CopyText(WCHAR* pszTarget, int nTargetChars, const BYTE* pSource, int nSourceChars) {
    int nChars = nSourceChars < nTargetChars - 1 ? nSourceChars : nTargetChars - 1;
    if (nChars < 0) nChars = 0;
    memcpy(pszTarget, pSource, (size_t)nChars * sizeof(WCHAR));
    pszTarget[nChars] = 0;
}

// memcpy reads the value from any offset, with no need for alignment.
DWORD ReadDword(const BYTE* p) { DWORD v; memcpy(&v, p, sizeof(v)); return v; }
INT64 ReadInt64(const BYTE* p) { INT64 v; memcpy(&v, p, sizeof(v)); return v; }
}  // namespace

bool DecodeTaskList(const void* pData, WORD wDataSize, CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&>& Items,
                    CArrayTemplate<DWORD, DWORD>& TaskTypes, DWORD dwNow) {
    // Cleared before the size check, so a rejected body leaves both lists empty. An empty body is
    // a valid list of no tasks.
    Items.RemoveAll();
    TaskTypes.RemoveAll();
    if (wDataSize % sizeof(tagTaskListItem) != 0) {
        AssertCode(false, kSource, __LINE__);
        return false;
    }
    const BYTE* pBytes = static_cast<const BYTE*>(pData);
    // The offset cannot wrap: the largest whole number of 184 byte records in a WORD is 356, which
    // ends at 65504.
    for (WORD wOffset = 0; wOffset < wDataSize; wOffset += sizeof(tagTaskListItem)) {
        tagTaskListItem Record;
        memcpy(&Record, pBytes + wOffset, sizeof(Record));
        tagGameTaskItem Item;
        memset(&Item, 0, sizeof(Item));
        Item.dwTaskID = Record.dwTaskID;
        Item.dwRewardType = Record.dwRewardType;
        Item.dwRewardAmount = Record.dwRewardAmount;
        Item.dwCount = Record.wCount;
        Item.dwStatus = Record.dwStatus;
        Item.dwTime = dwNow;
        // Only 15 of the 16 characters are taken, so a name that fills its field without a
        // terminator still ends properly.
        CopyText(Item.szName, 16, reinterpret_cast<const BYTE*>(Record.szName), 15);
        CopyText(Item.szDescription, 64, reinterpret_cast<const BYTE*>(Record.szDescription), 63);
        Items.Add(Item);
        // Added in step with Items: the type at an index belongs to the item at the same index.
        TaskTypes.Add(Record.dwTaskType);
    }
    return true;
}

// Reads the fields at fixed offsets and takes the rest as text. The largest body gives (176 - 46)
// / 2 = 65 characters, and szMessage has 66. An odd last byte is dropped: a body of 49 bytes gives
// one character.
bool DecodeTaskRewardResult(const void* pData, WORD wDataSize, tagTaskRewardResult& Result) {
    memset(&Result, 0, sizeof(Result));
    if (wDataSize < TASK_REWARD_RESULT_FIXED || wDataSize > TASK_REWARD_RESULT_MAX) {
        AssertCode(false, kSource, __LINE__);
        return false;
    }
    const BYTE* p = static_cast<const BYTE*>(pData);
    Result.dwTaskType = ReadDword(p + 0);
    Result.dwTaskID = ReadDword(p + 8);
    Result.lBankDeposit = ReadInt64(p + 16);
    Result.lGold = ReadInt64(p + 24);
    Result.dwExperience = ReadDword(p + 32);
    Result.dwMedal = ReadDword(p + 36);
    Result.dwStatus = ReadDword(p + 40);
    Result.bSuccess = p[44] != 0;
    CopyText(Result.szMessage, ARRAYSIZE(Result.szMessage), p + TASK_REWARD_RESULT_FIXED,
             (wDataSize - TASK_REWARD_RESULT_FIXED) / 2);
    return true;
}

bool DecodeTaskAcceptResult(const void* pData, WORD wDataSize, tagTaskAcceptResult& Result) {
    memset(&Result, 0, sizeof(Result));
    if (wDataSize < TASK_ACCEPT_RESULT_FIXED || wDataSize > TASK_ACCEPT_RESULT_MAX) {
        AssertCode(false, kSource, __LINE__);
        return false;
    }
    const BYTE* p = static_cast<const BYTE*>(pData);
    Result.dwTaskID = ReadDword(p + 4);
    Result.bAccepted = p[8] != 0;
    CopyText(Result.szMessage, ARRAYSIZE(Result.szMessage), p + TASK_ACCEPT_RESULT_FIXED,
             (wDataSize - TASK_ACCEPT_RESULT_FIXED) / 2);
    return true;
}

const wchar_t* GetTaskStatusText(DWORD dwStatus) {
    switch (dwStatus) {
    case TASK_STATUS_OFFERED: return L"接受";
    case TASK_STATUS_RUNNING: return L"进行中";
    case TASK_STATUS_FINISHED: return L"领奖";
    case TASK_STATUS_DONE: return L"已完成";
    }
    return L"";
}

const wchar_t* GetTaskRewardUnit(DWORD dwRewardType) {
    switch (dwRewardType) {
    case 1: return L"金币";
    case 2: return L"奖牌";
    case 3: return L"经验";
    }
    return L"";
}

CGameTaskManager::CGameTaskManager() : m_pNotifyWnd(nullptr) {}

CGameTaskManager::~CGameTaskManager() {}

CGameTaskManager* CGameTaskManager::GetInstance() {
    // Made once and never deleted. The result is null if memory ran out, and later calls then
    // return null too.
    static CGameTaskManager* s_pInstance = new (std::nothrow) CGameTaskManager;
    return s_pInstance;
}

// False means that no window is set or the message could not be queued. True says only that it was
// queued, not that it was handled.
bool CGameTaskManager::PostTaskNotify(WPARAM wTaskType, LPARAM lTaskID) {
    if (m_pNotifyWnd == nullptr || m_pNotifyWnd->GetSafeHwnd() == nullptr) return false;
    return m_pNotifyWnd->PostMessage(WM_TASK_NOTIFY, wTaskType, lTaskID) != FALSE;
}

void CGameTaskManager::ResetUserTasks() {
    m_TaskItems[TASK_TYPE_DAILY].RemoveAll();
    m_TaskItems[TASK_TYPE_NEWBIE].RemoveAll();
}

// Keeps each row in ascending order of task id with no id twice. A known id is overwritten in
// place. Adding 5 to a row of 3 and 7 stops at 7 and inserts at index 1, giving 3, 5, 7.
void CGameTaskManager::SetTaskItem(DWORD dwRow, const tagGameTaskItem& TaskItem) {
    if (dwRow >= TASK_ROW_COUNT) {
        AssertCode(false, kSource, __LINE__);
        return;
    }
    CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&>& Row = m_TaskItems[dwRow];
    for (int i = 0; i < Row.GetCount(); i++) {
        if (Row[i].dwTaskID == TaskItem.dwTaskID) {
            Row[i] = TaskItem;
            return;
        }
        if (Row[i].dwTaskID > TaskItem.dwTaskID) {
            Row.InsertAt(i, TaskItem);
            return;
        }
    }
    Row.Add(TaskItem);
}

WORD CGameTaskManager::SearchTaskItem(DWORD dwRow, DWORD dwTaskID) {
    if (dwRow >= TASK_ROW_COUNT) {
        AssertCode(false, kSource, __LINE__);
        return 0xFFFF;
    }
    CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&>& Row = m_TaskItems[dwRow];
    // The search stops before index 0xFFFF, so a real index is never mistaken for "not found".
    for (int i = 0; i < Row.GetCount() && i < 0xFFFF; i++)
        if (Row[i].dwTaskID == dwTaskID) return (WORD)i;
    return 0xFFFF;
}

tagGameTaskItem* CGameTaskManager::GetTaskItem(DWORD dwRow, WORD wIndex) {
    if (dwRow >= TASK_ROW_COUNT) {
        AssertCode(false, kSource, __LINE__);
        return nullptr;
    }
    CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&>& Row = m_TaskItems[dwRow];
    if (wIndex >= Row.GetCount()) return nullptr;
    // Points into the row itself. A later SetTaskItem or ResetUserTasks can move or remove the
    // record, so the pointer should not be kept.
    return &Row[wIndex];
}

int CGameTaskManager::GetTaskCount(DWORD dwRow) const {
    return dwRow < TASK_ROW_COUNT ? m_TaskItems[dwRow].GetCount() : 0;
}
