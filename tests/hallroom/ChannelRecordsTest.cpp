// The records shared by the room, the game framework and the servers: their
// sizes and the offsets of their fields as they travel.
#include "ChannelMessage.h"
#include "RoomCommand.h"
#include "ServerList.h"
#include "UserData.h"
#include <gtest/gtest.h>

namespace {

// One row of the layout table. The AT and SIZE macros fill it with a printable name, the value the
// compiler computed and the number the record has to keep, and the loop at the end of the test
// compares the two.
struct LayoutCase {
    // Made from the macro arguments, such as "tagUserData.wTableID" or plain "tagUserScore". It is
    // streamed into the failure text because the two numbers alone would not tell which row
    // failed.
    const char* pszField;
    // The macros fill these by position. Both are size_t, so swapping them would still compile and
    // only turn the failure text round, with the wrong number shown as expected.
    size_t nActual, nExpected;
};

// A macro because offsetof needs the field's name itself, which no function can take.
// AT(tagUserData, wChairID, 282) becomes {"tagUserData" "." "wChairID", offsetof(tagUserData,
// wChairID), 282}, and the neighbouring literals join into one name.
#define AT(type, field, expected) {#type "." #field, offsetof(type, field), expected}
// Covers what offsets cannot show: a field added at the end, or changed padding there. The last
// offset listed for tagUserData is 472 while its size is 480, so only the size row watches the end
// of that record.
#define SIZE(type, expected) {#type, sizeof(type), expected}

TEST(ChannelRecords, SizesAndOffsets) {
    // The expected numbers are literals on purpose, since values derived from the types would move
    // along with them. A field without a row is checked only through the rows after it: widening
    // wChairID at 282 to four bytes would push cbUserStatus off 284. Some rows belong together:
    // tagPlayerScore's 72 is the offset 8 of UserScore plus the 64 listed for tagUserScore.
    const LayoutCase Cases[] = {
        SIZE(tagUserData, 480),
        AT(tagUserData, dwUserID, 4), AT(tagUserData, szNickName, 12), AT(tagUserData, szCommunity, 76),
        AT(tagUserData, szSignature, 140), AT(tagUserData, cbMemberOrder, 204), AT(tagUserData, cbMasterOrder, 205),
        AT(tagUserData, dwUserRight, 208), AT(tagUserData, dwMasterRight, 212), AT(tagUserData, lBankScore, 216),
        AT(tagUserData, lGold, 224), AT(tagUserData, lScore, 232), AT(tagUserData, lLevelScore, 240),
        AT(tagUserData, dwCharm, 248), AT(tagUserData, dwCharmCoupon, 252), AT(tagUserData, dwWinCount, 256),
        AT(tagUserData, dwLostCount, 260), AT(tagUserData, dwDrawCount, 264), AT(tagUserData, dwFleeCount, 268),
        AT(tagUserData, dwExperience, 272), AT(tagUserData, dwMedal, 276), AT(tagUserData, wTableID, 280),
        AT(tagUserData, wChairID, 282), AT(tagUserData, cbUserStatus, 284), AT(tagUserData, cbCustomFaceVer, 285),
        AT(tagUserData, cbPropertyInfo, 286), AT(tagUserData, dwMatchValue1, 368), AT(tagUserData, dwMatchValue2, 372),
        AT(tagUserData, dwMatchScore, 376), AT(tagUserData, wRankOrder, 380), AT(tagUserData, wMatchQueue, 382),
        AT(tagUserData, cbSignedUp, 384), AT(tagUserData, szDisplayName, 386), AT(tagUserData, lHiddenScore, 456),
        AT(tagUserData, lHiddenLevelScore, 464), AT(tagUserData, dwHiddenCharm, 472),
        SIZE(tagUserScore, 64), AT(tagUserScore, lBankScore, 8), AT(tagUserScore, lScore, 16),
        AT(tagUserScore, lLevelScore, 24), AT(tagUserScore, dwCharm, 32), AT(tagUserScore, dwMedal, 40),
        AT(tagUserScore, dwWinCount, 44), AT(tagUserScore, dwExperience, 60),
        SIZE(tagRelayPacket, 2050), SIZE(tagTableConfig, 348), AT(tagTableConfig, wKindID, 8),
        AT(tagTableConfig, wGameGenre, 12), AT(tagTableConfig, szKindName, 16), AT(tagTableConfig, szServerName, 80),
        AT(tagTableConfig, wVideoValue1, 112), AT(tagTableConfig, dwVideoValue2, 116),
        AT(tagTableConfig, dwLobbyVersion, 120), AT(tagTableConfig, dwUserStationID, 124),
        AT(tagTableConfig, dwLobbyStationID, 128), AT(tagTableConfig, szClientKey, 132),
        AT(tagTableConfig, dwServerFlags, 200), AT(tagTableConfig, cbOptionBlock, 204),
        AT(tagTableConfig, cbOptionByte, 332), AT(tagTableConfig, wMatchPlayers, 334),
        AT(tagTableConfig, dwMatchType, 336), AT(tagTableConfig, wMatchGames, 340),
        AT(tagTableConfig, dwMatchMinGold, 344),
        SIZE(tagPlayerEnterHead, 112), AT(tagPlayerEnterHead, dwUserID, 4), AT(tagPlayerEnterHead, cbGender, 12),
        AT(tagPlayerEnterHead, dwUserRight, 16), AT(tagPlayerEnterHead, dwMatchValue2, 28),
        AT(tagPlayerEnterHead, cbOwnTable, 32), AT(tagPlayerEnterHead, wUserCount, 34),
        AT(tagPlayerEnterHead, wRankOrder, 36), AT(tagPlayerEnterHead, wTableID, 38),
        AT(tagPlayerEnterHead, wChairID, 40), AT(tagPlayerEnterHead, cbUserStatus, 42),
        AT(tagPlayerEnterHead, lGold, 48), AT(tagPlayerEnterHead, lScore, 56), AT(tagPlayerEnterHead, dwCharm, 64),
        AT(tagPlayerEnterHead, lLevelScore, 72), AT(tagPlayerEnterHead, dwWinCount, 80),
        AT(tagPlayerEnterHead, dwFleeCount, 92), AT(tagPlayerEnterHead, dwExperience, 96),
        AT(tagPlayerEnterHead, dwMedal, 104),
        SIZE(tagPlayerStatus, 16), AT(tagPlayerStatus, cbUserStatus, 4), AT(tagPlayerStatus, dwMatchValue1, 8),
        SIZE(tagPlayerScore, 72), AT(tagPlayerScore, UserScore, 8),
        SIZE(tagPlayerOrder, 8), AT(tagPlayerOrder, wUserCount, 4), AT(tagPlayerOrder, wRankOrder, 6),
        SIZE(tagMatchQueue, 12), AT(tagMatchQueue, dwUserID, 4), AT(tagMatchQueue, wQueuePos, 8),
        SIZE(tagTakeSeat, 4),
        SIZE(tagRoomLogonRequest, 96), AT(tagRoomLogonRequest, szClientKey, 12),
        AT(tagRoomLogonRequest, wMachineItemSize, 80), AT(tagRoomLogonRequest, cbMachineID, 84),
        SIZE(tagGameTypeInfo, 68), SIZE(tagGameKindInfo, 144), AT(tagGameKindInfo, szProcessName, 80),
        SIZE(tagGameServerInfo, 164), AT(tagGameServerInfo, szServerAddr, 26), AT(tagGameServerInfo, wOnLineCount, 92),
        AT(tagGameServerInfo, dwServerFlags, 96), AT(tagGameServerInfo, szMatchText, 132),
        SIZE(tagListTitleInfo, 136),
    };
    // EXPECT, not ASSERT, so one run lists every row that moved. A widened field usually shows as
    // a run of failures, and the first offset reported in a record lies closest to the change.
    for (const LayoutCase& c : Cases) EXPECT_EQ(c.nExpected, c.nActual) << c.pszField;
}

}  // namespace
