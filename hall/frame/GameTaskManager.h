// The task store: the records of the task dialog's native pages in three
// rows indexed by task type, and the notices of finished tasks forwarded to
// the task dialog. The task conversation's records and their decoders live
// here too, so the pages and the fuzzing harness share them.
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include <stddef.h>

// Posted to the notify window: wParam task type, lParam task id.
#define WM_TASK_NOTIFY (WM_USER + 100)
// Posted to every open room when a daily task is accepted: wParam task id.
#define WM_ROOM_TASK_ACCEPTED (WM_USER + 500)

// Task types (the store's rows).
#define TASK_TYPE_DAILY 1
#define TASK_TYPE_NEWBIE 2
#define TASK_ROW_COUNT 3

// Task states.
#define TASK_STATUS_OFFERED 0
#define TASK_STATUS_RUNNING 1
#define TASK_STATUS_FINISHED 2
#define TASK_STATUS_DONE 3

// The task conversation on the logon server's port, without logon.
#define LOGON_MAIN_TASK 6
#define TASK_SUB_QUERY_LIST 101
#define TASK_SUB_LIST 102
#define TASK_SUB_QUERY_REWARD 103
#define TASK_SUB_REWARD_RESULT 104
#define TASK_SUB_ACCEPT 105
#define TASK_SUB_ACCEPT_RESULT 106
#define TASK_SUB_FINISH 107

#pragma pack(push, 1)
struct tagGameTaskItem {
    DWORD dwTaskID;
    DWORD dwRewardType;  // 1 gold, 2 medals, 3 experience
    DWORD dwRewardAmount;
    DWORD dwCount;
    DWORD dwStatus;
    DWORD dwTime;  // seconds since 1970
    WCHAR szName[16];
    WCHAR szDescription[64];
};

// One record of TASK_SUB_LIST.
struct tagTaskListItem {
    DWORD dwTaskType;
    DWORD dwTaskID;
    DWORD dwRewardType;
    DWORD dwRewardAmount;
    WORD wCount;
    BYTE cbReserved[2];
    DWORD dwStatus;
    WCHAR szName[16];
    WCHAR szDescription[64];
};

// The requests: query list (12 bytes), the others (8 bytes).
struct tagTaskQueryList {
    DWORD dwUserID;
    DWORD dwStationID;
    DWORD dwTaskType;
};
struct tagTaskRequest {
    DWORD dwUserID;
    DWORD dwTaskID;
};
#pragma pack(pop)
static_assert(sizeof(tagTaskListItem) == 184, "tagTaskListItem is 184 bytes");
static_assert(offsetof(tagTaskListItem, dwStatus) == 20, "status at +20");
static_assert(offsetof(tagTaskListItem, szName) == 24, "name at +24");
static_assert(offsetof(tagTaskListItem, szDescription) == 56, "description at +56");
static_assert(sizeof(tagTaskQueryList) == 12 && sizeof(tagTaskRequest) == 8, "request sizes");

#define TASK_REWARD_RESULT_FIXED 46
#define TASK_REWARD_RESULT_MAX 176
#define TASK_ACCEPT_RESULT_FIXED 10
#define TASK_ACCEPT_RESULT_MAX 268

// TASK_SUB_REWARD_RESULT as the page reads it.
struct tagTaskRewardResult {
    DWORD dwTaskType;
    DWORD dwTaskID;
    INT64 lBankDeposit;
    INT64 lGold;
    DWORD dwExperience;
    DWORD dwMedal;
    DWORD dwStatus;
    bool bSuccess;
    WCHAR szMessage[(TASK_REWARD_RESULT_MAX - TASK_REWARD_RESULT_FIXED) / 2 + 1];
};

// TASK_SUB_ACCEPT_RESULT as the page reads it.
struct tagTaskAcceptResult {
    DWORD dwTaskID;
    bool bAccepted;
    WCHAR szMessage[(TASK_ACCEPT_RESULT_MAX - TASK_ACCEPT_RESULT_FIXED) / 2 + 1];
};

// Decoders of the three replies: false (with an AssertCode line) for a body
// the page must drop. A reply's text is every whole character after the
// fixed part, terminated inside the result; a list must be whole records.
bool DecodeTaskList(const void* pData, WORD wDataSize, CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&>& Items,
                    CArrayTemplate<DWORD, DWORD>& TaskTypes, DWORD dwNow);
bool DecodeTaskRewardResult(const void* pData, WORD wDataSize, tagTaskRewardResult& Result);
bool DecodeTaskAcceptResult(const void* pData, WORD wDataSize, tagTaskAcceptResult& Result);

// The status column's text and the reward unit ("" when unknown).
const wchar_t* GetTaskStatusText(DWORD dwStatus);
const wchar_t* GetTaskRewardUnit(DWORD dwRewardType);

class CGameTaskManager {
public:
    virtual ~CGameTaskManager();

    // Made at the first call; lives until the process ends.
    static CGameTaskManager* GetInstance();

    void SetNotifyWindow(CWnd* pNotifyWnd) { m_pNotifyWnd = pNotifyWnd; }
    CWnd* GetNotifyWindow() const { return m_pNotifyWnd; }
    bool PostTaskNotify(WPARAM wTaskType, LPARAM lTaskID);
    // Empties rows 1 and 2.
    void ResetUserTasks();
    void SetTaskItem(DWORD dwRow, const tagGameTaskItem& TaskItem);
    WORD SearchTaskItem(DWORD dwRow, DWORD dwTaskID);
    tagGameTaskItem* GetTaskItem(DWORD dwRow, WORD wIndex);
    int GetTaskCount(DWORD dwRow) const;

protected:
    CGameTaskManager();

    CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&> m_TaskItems[TASK_ROW_COUNT];
    CWnd* m_pNotifyWnd;
};
