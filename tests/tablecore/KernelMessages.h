// Channel message bodies from the room to the game, built the way the room
// lays them out, for the kernel's tests and fuzz seeds.
#pragma once
#include <string.h>
#include <vector>

#include "ChannelMessage.h"
#include "DescribeItem.h"

namespace kernelmsg {

typedef std::vector<BYTE> Body;

template <class T> Body Of(const T& Record) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&Record);
    return Body(p, p + sizeof(T));
}

inline Body Config(DWORD dwUserID, WORD wTableID, WORD wChairID, WORD wChairCount, WORD wGenre = 2,
                   DWORD dwFlags = 0) {
    tagTableConfig Config;
    memset(&Config, 0, sizeof(Config));
    Config.dwUserID = dwUserID;
    Config.wTableID = wTableID;
    Config.wChairID = wChairID;
    Config.wKindID = 10;
    Config.wServerID = 3;
    Config.wGameGenre = wGenre;
    Config.wChairCount = wChairCount;
    wcscpy(Config.szKindName, L"麻将");
    wcscpy(Config.szServerName, L"测试房");
    Config.dwServerFlags = dwFlags;
    return Of(Config);
}

// The configuration with the station ids, the lobby version, the client key
// and the video values a room sends.
inline Body StationConfig(DWORD dwUserID, WORD wGenre = 2) {
    Body Data = Config(dwUserID, 2, 1, 4, wGenre);
    tagTableConfig* pConfig = reinterpret_cast<tagTableConfig*>(Data.data());
    pConfig->dwUserStationID = 71;
    pConfig->dwLobbyStationID = 72;
    pConfig->dwLobbyVersion = 10;
    pConfig->wVideoValue1 = 0x1234;
    pConfig->dwVideoValue2 = 0xBEEF;
    wcscpy(pConfig->szClientKey, L"KEY0123456789ABCDEF0123456789XYZ");
    return Data;
}

// A player record with the nick name and community text items the room
// appends (a null nick: no items).
inline Body Enter(DWORD dwUserID, WORD wTableID, WORD wChairID, BYTE cbStatus, BYTE cbOwnTable,
                  const wchar_t* pszNick, INT64 lScore = 0) {
    BYTE cbBuffer[2048];
    memset(cbBuffer, 0, sizeof(cbBuffer));
    tagPlayerEnterHead* pHead = reinterpret_cast<tagPlayerEnterHead*>(cbBuffer);
    pHead->cbFaceID = 7;
    pHead->dwUserID = dwUserID;
    pHead->cbOwnTable = cbOwnTable;
    pHead->wUserCount = 30;
    pHead->wRankOrder = 5;
    pHead->wTableID = wTableID;
    pHead->wChairID = wChairID;
    pHead->cbUserStatus = cbStatus;
    pHead->lGold = 1000;
    pHead->lScore = lScore;
    pHead->dwCharm = 9;
    CDescribeWriter Writer(cbBuffer + sizeof(tagPlayerEnterHead), sizeof(cbBuffer) - sizeof(tagPlayerEnterHead));
    if (pszNick != nullptr) {
        Writer.AddDescribe(pszNick, (WORD)((wcslen(pszNick) + 1) * sizeof(wchar_t)), DTP_USER_NICKNAME);
        Writer.AddDescribe(L"社区", 6, DTP_USER_COMMUNITY);
    }
    return Body(cbBuffer, cbBuffer + sizeof(tagPlayerEnterHead) + Writer.GetDataSize());
}

inline Body Status(DWORD dwUserID, BYTE cbStatus) {
    tagPlayerStatus Status = {};
    Status.dwUserID = dwUserID;
    Status.cbUserStatus = cbStatus;
    return Of(Status);
}

inline Body Relay(WORD wMainCmdID, WORD wSubCmdID, const Body& Data = Body()) {
    Body Packet;
    Packet.push_back((BYTE)wMainCmdID);
    Packet.push_back((BYTE)(wMainCmdID >> 8));
    Packet.push_back((BYTE)wSubCmdID);
    Packet.push_back((BYTE)(wSubCmdID >> 8));
    Packet.insert(Packet.end(), Data.begin(), Data.end());
    return Packet;
}

// A frame system message: flags, text bytes with the terminator, text.
inline Body SystemMessage(WORD wFlags, const wchar_t* pszText) {
    WORD wBytes = (WORD)((wcslen(pszText) + 1) * sizeof(wchar_t));
    Body Data = {(BYTE)wFlags, (BYTE)(wFlags >> 8), (BYTE)wBytes, (BYTE)(wBytes >> 8)};
    const BYTE* p = reinterpret_cast<const BYTE*>(pszText);
    Data.insert(Data.end(), p, p + wBytes);
    return Data;
}

}  // namespace kernelmsg
