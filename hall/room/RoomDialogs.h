// The dialogs a room page makes on first use and owns: the four manager
// dialogs, the table search and the find-user dialog.
#pragma once
#include "hall/room/DlgFindUser.h"
#include "hall/room/DlgManager.h"
#include "hall/room/DlgSearchTable.h"

struct tagRoomDialogs {
    CDlgSendWarning Warning;
    CDlgUserRight UserRight;
    CDlgSystemMessage SystemMessage;
    CDlgRoomManager RoomManager;
    CDlgSearchTable SearchTable;
    CDlgFindUser FindUser;
    // Each set-up of a dialog is done once.
    bool bWarningReady = false;
    bool bUserRightReady = false;
    bool bSystemMessageReady = false;
    bool bRoomManagerReady = false;
    bool bSearchTableReady = false;
    bool bFindUserReady = false;
};
