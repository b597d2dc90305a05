// The lobby's user options: the global options of the application profile
// ("GlobalOption"), the account and password start-up took from the command
// line, and one option record per game kind (table rules, kept in the
// profile under the kind's name) and per game server (the table password,
// kept only while the lobby runs).
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"

class CListKind;
class CListServer;

struct tagKindOption {
    tagKindOption();
    virtual ~tagKindOption() {}
    WORD wKindID;
    CListKind* pListKind;
    INT lMaxScore;
    INT lLessScore;
    bool bLimitScore;
    WORD wFleeRate;
    bool bLimitFlee;
    WORD wWinRate;
    bool bLimitWin;
    // The kind's name, its profile section: a copy, since the server list
    // may be rebuilt (a new logon) while the record lives on to be saved.
    WCHAR szKindName[32];
};

struct tagServerOption {
    tagServerOption();
    virtual ~tagServerOption() {}
    WORD wServerID;
    CListServer* pListServer;
    bool bPassword;
    WCHAR szPassword[33];
};

class CSystemOption {
public:
    CSystemOption();
    virtual ~CSystemOption();

    void LoadOptions();
    void SaveOptions();
    // The record of a game kind, created and read from the kind's profile
    // section on first request; null when it cannot be made. A record found
    // again takes the item given.
    tagKindOption* GetKindOption(CListKind* pListKind);
    tagKindOption* GetKindOption(CListKind* pListKind, WORD wKindID, const wchar_t* pszKindName);
    // The record of a game server (by server id alone), created on first
    // request; null when it cannot be made. A record found again takes the
    // item given.
    tagServerOption* GetServerOption(CListServer* pListServer);
    tagServerOption* GetServerOption(CListServer* pListServer, WORD wServerID);
    // Writes or removes the start-with-Windows value "ZQTavLobby".
    void ApplyAutoRun();

private:
    void LoadKindOption(tagKindOption* pKindOption);
    void SaveKindOption(tagKindOption* pKindOption);

public:
    bool m_bExpandedList;
    int m_nAcountsRule;
    bool m_bCommandLineLogon;
    WCHAR m_szCommandLineAccounts[32];
    WCHAR m_szCommandLinePassword[64];
    bool m_bWndTopMost;
    bool m_bAutoRun;
    bool m_bHideToTaryIcon;
    bool m_bLimitDetest;
    bool m_bCheckSameIP;
    bool m_bSaveWisper;
    bool m_bShowInOutMessage;
    bool m_bOnlyFriendMessage;
    bool m_bHideDetestMessage;
    bool m_bAutoSit;
    WORD m_wEnterGameKind;
    int m_nInviteMode;
    int m_nChatTX;
    int m_nMsgNormal;
    int m_nServerListTX;
    COLORREF m_crServerListBK;
    CArrayTemplate<tagKindOption*, tagKindOption*> m_KindOptionArray;
    CArrayTemplate<tagServerOption*, tagServerOption*> m_ServerOptionArray;
};

extern CSystemOption g_SystemOption;
