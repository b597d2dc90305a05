// CGameLogic: tile codes and indices, count arrays, melds, the split of a hand
// into four melds and a pair with the help of the wildcard, the win test and
// the listen test of the mahjong client.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stddef.h>
#include "include/ArrayTemplate.h"
#include "games/tileclient/FanMask.h"

// Tile indices: 0-26 suits, 27-33 honours, 34-41 flowers.
#define MAX_INDEX 42
#define MAX_HAND_INDEX 34
// WildIndex when the round has no wildcard.
#define NO_WILD_INDEX 42
#define MAX_COUNT 14

// Action bits: meld kinds, offered and chosen operations, test results.
#define ACT_NULL 0x00
#define ACT_CHOW_LOW 0x01
#define ACT_CHOW_MID 0x02
#define ACT_CHOW_HIGH 0x04
#define ACT_PUNG 0x08
#define ACT_KONG 0x10
#define ACT_LISTEN 0x20
#define ACT_WIN 0x40
#define ACT_FLOWER 0x80
#define ACT_MASK_CHOW 0x07
#define ACT_MASK_PUNG 0x18

// One declared meld of a player, in the layout the game messages carry it
// (10 bytes, a padding byte before the chair).
struct tagMeld {
    BYTE MeldKind;
    BYTE CentreTile;
    BYTE Exposed;
    WORD ProviderChair;
    BYTE Tiles[4];
};
static_assert(sizeof(tagMeld) == 10 && offsetof(tagMeld, ProviderChair) == 4 && offsetof(tagMeld, Tiles) == 6,
              "meld record layout");

#pragma pack(push, 1)

// One way of splitting a winning hand: declared melds first, then the melds
// found in the hand.
struct tagHandSplit {
    BYTE PairTile;
    BYTE PairIsWild;
    BYTE MeldKind[4];
    BYTE CentreTile[4];
    BYTE Tiles[4][4];
};

struct tagKongChoice {
    BYTE Count;
    BYTE Tiles[4];
};
#pragma pack(pop)

typedef CArrayTemplate<tagHandSplit, const tagHandSplit&> CHandSplitArray;

class CGameLogic {
public:
    CGameLogic();
    virtual ~CGameLogic();

    // The wildcard's tile index (33 after construction, 42 for none). An index
    // outside 0-33 other than 42 is reported and refused (false).
    bool SetWildIndex(BYTE cbWildIndex);
    BYTE GetWildIndex() const { return WildIndex; }

    // Tile helpers.
    static bool IsTileValid(BYTE cbTile);
    static BYTE TileToIndex(BYTE cbTile);
    static BYTE IndexToTile(BYTE cbIndex);
    static BYTE PreviousTile(BYTE cbTile);
    bool IsWildTile(BYTE cbTile) const;
    static bool SortTiles(BYTE cbTiles[], BYTE cbCount);
    static void ShuffleTiles(const BYTE cbSource[], BYTE cbCount, BYTE cbTarget[]);

    // Conversions and removals. Invalid tiles are reported and never counted
    // or taken; TilesToCounts returns the number of tiles it counted.
    static BYTE TilesToCounts(const BYTE cbTiles[], BYTE cbCount, BYTE cbCounts[MAX_INDEX]);
    BYTE CountsToTiles(const BYTE cbCounts[MAX_INDEX], BYTE cbTiles[MAX_COUNT]) const;
    static bool RemoveTiles(BYTE cbTiles[], BYTE cbCount, const BYTE cbRemove[], BYTE cbRemoveCount);
    static bool TakeTile(BYTE cbCounts[MAX_INDEX], BYTE cbTile);
    static bool TakeTiles(BYTE cbCounts[MAX_INDEX], const BYTE cbTiles[], BYTE cbCount);
    static BYTE MeldTiles(BYTE cbKind, BYTE cbCentre, BYTE cbTiles[4]);
    // A declared meld as a deal gives it: a known kind, a centre that keeps
    // the meld inside one suit (no flowers), and its own tiles those of
    // MeldTiles. AreMeldsValid also refuses a count above 4; both report
    // what they refuse.
    static bool IsMeldValid(const tagMeld& meld);
    static bool AreMeldsValid(const tagMeld melds[], BYTE cbMeldCount);
    BYTE FindKongs(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                   tagKongChoice& choice) const;

    // Analysis. SplitHand, SearchWin and SearchListen are the exhaustive
    // search; TestWin answers its verdict through the pruned search and runs
    // the exhaustive one only on a winning hand, for the fans; CanWin gives
    // the same verdict without fans, and TestListen the listen verdict
    // through the one-pass waits below.
    bool SplitHand(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                   CHandSplitArray& splits) const;
    BYTE TestWin(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                 CFanMask& fans) const;
    BYTE TestListen(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const;
    BYTE CanWin(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile) const;
    bool CanSplit(const BYTE cbCounts[MAX_INDEX]) const;
    BYTE SearchWin(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                   CFanMask& fans) const;
    BYTE SearchListen(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const;

    // The tiles on which a hand of 3k+1 concealed tiles wins (CanWin's verdict
    // for every tile index 0-33), found in one pass over its splits: bit i of
    // WaitMask is the tile of index i; WaitingTiles lists the tiles in index
    // order and returns their number.
    UINT64 WaitMask(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const;
    BYTE WaitingTiles(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                      BYTE cbTiles[MAX_HAND_INDEX]) const;

private:
    struct tagCandidate {
        BYTE Kind;
        BYTE Centre;
        BYTE Index[3];
    };
    enum { MAX_CANDIDATES = 82 };

    bool HasWild() const { return WildIndex < MAX_HAND_INDEX; }
    int BuildCandidates(const BYTE cbCounts[MAX_INDEX], tagCandidate candidates[MAX_CANDIDATES]) const;
    bool CheckWinArguments(BYTE cbMeldCount, BYTE cbTile) const;
    // The one-pass waits: counts of a hand a deal can give (at most four of a
    // kind, no flowers, 3k+1 tiles up to 13); the split's waits; the special
    // hands' waits.
    bool FitsOnePass(const BYTE cbCounts[MAX_INDEX]) const;
    UINT64 SplitWaits(const BYTE cbCounts[MAX_INDEX]) const;
    UINT64 WaitsOf(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, bool bAny) const;
    UINT64 SpecialWaits(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const;
    BYTE ListenBy(const BYTE cbCounts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, bool bSearch) const;

    // Special hands on the full counts (the tile included); each sets its fan.
    bool IsSevenPairs(const BYTE full[MAX_INDEX], BYTE cbMeldCount) const;
    bool IsLinkedSevenPairs(const BYTE full[MAX_INDEX], BYTE cbMeldCount, BYTE cbTile) const;
    bool IsThirteenOrphans(const BYTE full[MAX_INDEX], BYTE cbMeldCount) const;
    bool IsKnitted(const BYTE full[MAX_INDEX], BYTE cbMeldCount, bool bAllHonours) const;
    // The indices of the thirteen orphans.
    static const BYTE kOrphans[13];
    // The knitted straight's patterns (values 1-4-7, 2-5-8, 3-6-9 as 0, 1, 2)
    // for the suits 0, 1, 2: each pattern in a different suit.
    static const BYTE kKnitOrders[6][3];
    bool IsKnittedStraight(const BYTE full[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, bool bSearch) const;
    bool IsThreeSuitDragons(const BYTE full[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount) const;
    bool SpecialHands(const BYTE full[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                      CFanMask* pFans, bool bSearch) const;

    // The counts with the declared melds' tiles added (invalid ones left out).
    static void CountWithMelds(const BYTE counts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount,
                               int total[MAX_INDEX]);

    // Fan checks.
    void SplitFans(const tagHandSplit& split, const BYTE full[MAX_INDEX], const tagMeld melds[],
                   BYTE cbMeldCount, BYTE cbTile, CFanMask& fans) const;
    void SplitListFans(const BYTE counts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                       CFanMask& fans) const;
    void WinFans(const BYTE counts[MAX_INDEX], const tagMeld melds[], BYTE cbMeldCount, BYTE cbTile,
                 CFanMask& fans) const;

    BYTE WildIndex;
};
