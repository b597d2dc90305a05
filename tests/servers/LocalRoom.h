// The local game server's TileClient room in a lobby server list: the game
// type, the kind (10, "四人麻将", TileClient.exe) and one gold server of it
// on 127.0.0.1.
#pragma once
#include <wchar.h>

#include "hall/plaza/ServerItemView.h"

namespace zqtest {

// Adds what the list lacks of the type and the kind.
inline void InsertLocalKind(CServerListData& List) {
    List.SetVersionInfoCheck(nullptr);
    if (List.SearchGameKind(10) != nullptr) return;
    List.InsertDefaultTitle();
    tagGameTypeInfo Type = {};
    Type.wTypeID = 1;
    List.InsertGameType(&Type, 1);
    tagGameKindInfo Kind = {};
    Kind.wTypeID = 1;
    Kind.wKindID = 10;
    wcscpy(Kind.szKindName, L"四人麻将");
    wcscpy(Kind.szProcessName, L"TileClient.exe");
    List.InsertGameKind(&Kind, 1);
}

// The kind and the server; the server's item (one already listed keeps its
// record but takes the port).
inline CListServer* InsertLocalRoom(CServerListData& List, WORD wServerID, WORD wPort, const wchar_t* pszServerName) {
    InsertLocalKind(List);
    tagGameServerInfo Server = {};
    Server.wKindID = 10;
    Server.wServerID = wServerID;
    Server.wServerType = GAME_GENRE_GOLD;
    Server.wServerPort = wPort;
    wcscpy(Server.szServerAddr, L"127.0.0.1");
    lstrcpynW(Server.szServerName, pszServerName, 16);
    List.InsertGameServer(&Server, 1);
    CListServer* pListServer = List.SearchGameServer(10, wServerID);
    if (pListServer != nullptr) pListServer->m_GameServer.wServerPort = wPort;
    return pListServer;
}

}  // namespace zqtest
