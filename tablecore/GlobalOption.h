// CGlobalOption: the game framework's process-wide options, one instance in
// TableCore (g_GlobalOption). The kernel fills it from the table
// configuration, the user lists from the command line, the application from
// its profile section "GlobalOption"; it also forms the platform's page
// addresses.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "GlobalModule.h"   // TABLECORE_CLASS

class CWinApp;
struct IClientKernel;

// Resource ids of the platform pages.
#define PAGE_RESOURCE_AD 2005
#define PAGE_RESOURCE_SPREAD 1004
#define PAGE_RESOURCE_SERVICE 1005
#define PAGE_RESOURCE_HELP 1101

// The shell call pages open with (ShellExecuteW's form).
typedef HINSTANCE(WINAPI* PFN_PAGE_SHELL)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

class TABLECORE_CLASS CGlobalOption {
public:
    CGlobalOption();

    // Reads "ShowInOutMessage", "ChatTX" and "MsgNormal" (the current values
    // as defaults), then loads the skin resources and, when they loaded, the
    // program folder.
    void LoadOptions(CWinApp* pApp);
    // Writes the three profile values back.
    void SaveOptions(CWinApp* pApp);
    // The page of a resource on the page host with the kernel's table
    // information; without a kernel the previous address unchanged. An
    // address is whole or empty: one that does not fit is not cut.
    const wchar_t* GetPageAddress(UINT uResourceID, IClientKernel* pIClientKernel);
    // The party page of a party on the page host with the kernel's table
    // information; empty without a kernel.
    const wchar_t* GetPartyAddress(WORD wPartyID, IClientKernel* pIClientKernel);
    // Opens an address with the shell's "open" verb; false for an empty
    // address or when the shell fails.
    static bool OpenPage(const wchar_t* pszAddress);
    // The shell call OpenPage uses (ShellExecuteW unless replaced, as tests
    // do); returns the previous one. Null restores the shell's.
    static PFN_PAGE_SHELL SetShellFunction(PFN_PAGE_SHELL pfnShell);
    // The platform's page host, "http://127.0.0.1" unless set (at most 127
    // characters, no trailing slash).
    static void SetPageHost(const wchar_t* pszHost);
    static const wchar_t* GetPageHost();

    WCHAR m_szClientUID[256];     // the own user id scrambled for web addresses
    WCHAR m_szPageAddress[1024];   // the page address builder's result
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
