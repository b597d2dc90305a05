// The records of the baccarat history chart without its window: the road and
// bead lists, the statistics over the bead plate and where each icon of the
// bead plate and the road goes.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>
#include <string>

#pragma pack(push, 1)
// One recorded game.
struct tagClientGameRecord {
    DWORD dwUserResult;  // 0 none or no change, 1 won, 2 lost
    BYTE cbPlayerCount;  // player total
    BYTE cbBankerCount;  // banker total
    BYTE cbKingWinner;   // 0, 4, 5 or 6
    BYTE cbPlayerTwoPair;
    BYTE cbBankerTwoPair;
    BYTE cbPad[3];
};
#pragma pack(pop)
static_assert(sizeof(tagClientGameRecord) == 12 && offsetof(tagClientGameRecord, cbPlayerCount) == 4 &&
                  offsetof(tagClientGameRecord, cbBankerTwoPair) == 8,
              "client game record layout");

#define MAX_ROAD_RECORD 100
#define MAX_BEAD_RECORD 80
#define ROAD_ROWS 6
#define ROAD_COLUMNS 29

// Kinds of an entry on the road: 3 player win, 1 banker win, 2 tie.
#define ROAD_BANKER 1
#define ROAD_TIE 2
#define ROAD_PLAYER 3

struct tagChartStatistics {
    int nPlayerWins, nTies, nBankerWins;
    int nPlayerPairs, nBankerPairs, nPlayerKings, nBankerKings;
    float fPlayerShare, fTieShare, fBankerShare;  // percent
};

// A cell of the road or the bead plate: the kind and the icon's place.
struct tagChartCell {
    BYTE cbKind;
    int nRow, nColumn;
    int nX, nY;
};

class CChartRecords {
public:
    CChartRecords() : m_nRoadCount(0), m_nBeadCount(0) {}

    // The game at the end of both lists; a list that is full starts again.
    void SetGameHistory(const tagClientGameRecord& Record);
    int GetRoadCount() const { return m_nRoadCount; }
    int GetBeadCount() const { return m_nBeadCount; }

    static BYTE GetRoadKind(const tagClientGameRecord& Record);
    tagChartStatistics GetStatistics() const;
    // "%.2f%%" of a share.
    static std::wstring FormatShare(float fShare);

    // Bead i (below the bead count): its icon's top left at
    // (9 + 31 column, 187 + 31 row), column i / 6, row i % 6.
    tagChartCell GetBeadCell(int nIndex) const;
    const tagClientGameRecord& GetBead(int nIndex) const { return m_Bead[nIndex]; }
    // The road as one paint lays it out: the cells in entry order; returns
    // their number. A road that runs past its last column empties the road
    // list (bRestarted) and ends the layout there.
    int LayoutRoad(tagChartCell Cells[MAX_ROAD_RECORD], bool& bRestarted);

private:
    tagClientGameRecord m_Road[MAX_ROAD_RECORD];
    tagClientGameRecord m_Bead[MAX_ROAD_RECORD];
    int m_nRoadCount, m_nBeadCount;
};
