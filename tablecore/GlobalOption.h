// CGlobalOption: the game framework's process-wide options, one instance in
// TableCore (g_GlobalOption). The kernel fills it from the table
// configuration, the user lists from the command line.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "GlobalModule.h"   // TABLECORE_CLASS

class TABLECORE_CLASS CGlobalOption {
public:
    CGlobalOption();

    WCHAR m_szClientUID[256];     // the own user id scrambled for web addresses
    WCHAR m_szPageAddress[512];   // the page address builder's result
    WORD m_wGameGenre;            // 2 gold, 4 match
    BYTE m_cbHideUserInfo;        // the user lists hide user details
    WORD m_wKindID;
    WORD m_wServerID;
    WCHAR m_szProgramFolder[260];
    DWORD m_dwServerOption;
    DWORD m_dwUserID;
    WORD m_wPlayersToStart;
    DWORD m_dwMatchType;
    WORD m_wStageGames;
    DWORD m_dwMinGold;
    BYTE m_cbShowInOutMessage;
    BYTE m_cbMatchQuit;           // 1 until the match line's quit button
    COLORREF m_crChatColor;
    DWORD m_dwMsgNormal;
};

extern TABLECORE_CLASS CGlobalOption g_GlobalOption;
