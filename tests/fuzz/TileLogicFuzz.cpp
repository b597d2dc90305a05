// The mahjong client's rules on tiles as server messages bring them: tile
// lists turned into counts, tiles taken and removed, melds, kongs, the
// wildcard, the win and listen tests and fan sets. Counts and results sit at
// the end of guarded pages; invalid tiles must be refused and change nothing;
// on a hand a deal can give (few wildcards, so the exhaustive search stays
// cheap) the pruned verdicts must equal the exhaustive search's; the waiting
// tiles must be CanWin's verdicts on every tile. Each input gets new rules
// (the wildcard as after construction).
// Declared melds a deal cannot give must answer no win and no wait.
// An input is: wildcard index, meld count, the tile won on, an operation
// byte, four meld records and the tiles.
#include "FuzzHarness.h"
#include "FuzzFolder.h"
#include "FuzzPages.h"
#include "games/tileclient/GameLogic.h"
#include <string.h>
#include <algorithm>
#include <memory>
#include <string>

namespace {

using zqfuzz::Bytes;

const size_t kMeldBytes = sizeof(tagMeld);
const size_t kHeadBytes = 4 + 4 * kMeldBytes;
// The exhaustive search's cost grows fast with wildcards.
// Longer than any tile list of a message.
const size_t kMaxTiles = 40;
const int kMaxWildsWin = 2, kMaxWildsListen = 1;

bool RefValid(BYTE t) {
    BYTE v = t & 0x0F, g = t >> 4;
    return g <= 2 ? v >= 1 && v <= 9 : g == 3 && v >= 1;
}
int RefIndex(BYTE t) { return (t >> 4) * 9 + (t & 0x0F) - 1; }

struct Message {
    BYTE Wild = 0, MeldCount = 0, Tile = 0, Op = 0;
    tagMeld Melds[4] = {};
    Bytes Tiles;
};

Message Parse(const Bytes& Data) {
    Message m;
    Bytes Head(Data.begin(), Data.begin() + std::min(Data.size(), kHeadBytes));
    Head.resize(kHeadBytes, 0);
    m.Wild = Head[0], m.MeldCount = Head[1], m.Tile = Head[2], m.Op = Head[3];
    memcpy(m.Melds, &Head[4], 4 * kMeldBytes);
    if (Data.size() > kHeadBytes) m.Tiles.assign(Data.begin() + kHeadBytes, Data.end());
    if (m.Tiles.size() > kMaxTiles) m.Tiles.resize(kMaxTiles);
    return m;
}

Bytes Build(BYTE cbWild, std::initializer_list<std::pair<BYTE, BYTE>> Melds, BYTE cbTile,
            std::initializer_list<BYTE> Tiles) {
    Bytes Data = {cbWild, (BYTE)Melds.size(), cbTile, 0};
    tagMeld Records[4] = {};
    int k = 0;
    for (auto& m : Melds) {
        Records[k].MeldKind = m.first, Records[k].CentreTile = m.second, Records[k].Exposed = 1;
        CGameLogic::MeldTiles(m.first, m.second, Records[k].Tiles);
        k++;
    }
    const BYTE* p = reinterpret_cast<const BYTE*>(Records);
    Data.insert(Data.end(), p, p + sizeof(Records));
    Data.insert(Data.end(), Tiles.begin(), Tiles.end());
    return Data;
}

// A declared meld as a deal gives it: a known kind, a centre that leaves the
// meld inside its suit, and its tiles.
bool MeldValid(const tagMeld& m) {
    if (!RefValid(m.CentreTile) || RefIndex(m.CentreTile) >= MAX_HAND_INDEX) return false;
    const BYTE v = m.CentreTile & 0x0F;
    const bool bSuit = (m.CentreTile >> 4) <= 2;
    BYTE Tiles[4] = {};
    switch (m.MeldKind) {
    case ACT_CHOW_LOW: if (!bSuit || v > 7) return false; break;
    case ACT_CHOW_MID: if (!bSuit || v < 2 || v > 8) return false; break;
    case ACT_CHOW_HIGH: if (!bSuit || v < 3) return false; break;
    case ACT_PUNG: case ACT_KONG: break;
    default: return false;
    }
    BYTE n = CGameLogic::MeldTiles(m.MeldKind, m.CentreTile, Tiles);
    return memcmp(Tiles, m.Tiles, n) == 0;
}

class TileLogicDriver : public zqfuzz::Driver {
public:
    TileLogicDriver() : m_Counts(MAX_INDEX), m_Tiles(256), m_Melds(4), m_Four(4) {}

    // Refused tiles write assertion lines: the run's own folder takes them.
    bool Start() override { return m_Folder.Enter(L"Tiles"); }

    std::vector<Bytes> Seeds() override {
        return {
            Build(33, {}, 0x35, {0x01, 0x01, 0x02, 0x03, 0x04, 0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0x35, 0x35}),
            Build(NO_WILD_INDEX, {{ACT_PUNG, 0x11}}, 0x09, {0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x09}),
            Build(4, {{ACT_CHOW_MID, 0x13}, {ACT_KONG, 0x09}}, 0x21, {0x05, 0x21, 0x22, 0x23, 0x37, 0x37, 0x37}),
            Build(27, {}, 0x01, {0x31, 0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}),
            Build(0, {{ACT_CHOW_LOW, 0x02}, {ACT_CHOW_HIGH, 0x29}, {ACT_PUNG, 0x35}}, 0x37, {0x01, 0x37, 0x15, 0x16}),
            Build(NO_WILD_INDEX, {}, 0x07, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04, 0x05, 0x05, 0x06, 0x06, 0x07}),
            Build(10, {{ACT_PUNG, 0x37}, {ACT_PUNG, 0x36}, {ACT_PUNG, 0x35}, {ACT_KONG, 0x31}}, 0x12, {0x12}),
            Build(33, {}, 0x38, {0x00, 0x0A, 0x2A, 0x41, 0x50, 0xFF, 0x37, 0x01, 0x38, 0x3F}),
            // Chows whose lowest tile has a value above 9, on a hand that wins.
            Build(NO_WILD_INDEX, {{ACT_CHOW_LOW, 0x0A}}, 0x35, {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x31, 0x35}),
            Build(NO_WILD_INDEX, {{ACT_CHOW_LOW, 0x0F}, {ACT_CHOW_HIGH, 0x2C}}, 0x35, {0x11, 0x12, 0x13, 0x31, 0x31, 0x31, 0x35}),
            // A straight of one suit, two of its chows declared, 7-8-9 in the hand.
            Build(NO_WILD_INDEX, {{ACT_CHOW_LOW, 0x01}, {ACT_CHOW_MID, 0x05}}, 0x35,
                  {0x07, 0x08, 0x09, 0x21, 0x21, 0x21, 0x35}),
        };
    }
    std::vector<DWORD> Bounds() override {
        return {4, 5, 13, 14, 33, 34, MAX_INDEX, 0x09, 0x0A, 0x0F, 0x29, 0x2A, 0x31, 0x37, 0x3F};
    }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        Message m = Parse(Data);
        const BYTE cbCount = (BYTE)m.Tiles.size();
        m_pLogic.reset(new CGameLogic());
        CGameLogic& Logic = *m_pLogic;

        // The wildcard: a refused index leaves the one before.
        const BYTE cbBefore = Logic.GetWildIndex();
        const bool bWildGood = m.Wild < MAX_HAND_INDEX || m.Wild == NO_WILD_INDEX;
        if (Logic.SetWildIndex(m.Wild) != bWildGood) zqfuzz::Fail("wildcard index %u taken as %d", m.Wild, !bWildGood);
        if (Logic.GetWildIndex() != (bWildGood ? m.Wild : cbBefore)) zqfuzz::Fail("wildcard index changed to %u", Logic.GetWildIndex());
        const BYTE cbWild = Logic.GetWildIndex();

        // Counts of the tiles: only valid ones counted.
        BYTE* pcbTiles = m_Tiles.Place(cbCount, 0);
        if (cbCount) memcpy(pcbTiles, m.Tiles.data(), cbCount);
        BYTE* pcbCounts = m_Counts.Place(MAX_INDEX, 0xCC);
        BYTE cbExpected[MAX_INDEX] = {};
        BYTE cbValid = 0;
        for (BYTE t : m.Tiles)
            if (RefValid(t)) cbExpected[RefIndex(t)]++, cbValid++;
        if (CGameLogic::TilesToCounts(pcbTiles, cbCount, pcbCounts) != cbValid || memcmp(pcbCounts, cbExpected, MAX_INDEX) != 0)
            zqfuzz::Fail("tiles counted wrongly");
        BYTE cbOriginal[MAX_INDEX];
        memcpy(cbOriginal, pcbCounts, MAX_INDEX);

        for (BYTE t : m.Tiles) {
            const bool bValid = RefValid(t);
            if (CGameLogic::IsTileValid(t) != bValid) zqfuzz::Fail("tile %02x valid %d", t, !bValid);
            if (Logic.IsWildTile(t) != (bValid && cbWild < MAX_HAND_INDEX && RefIndex(t) == cbWild))
                zqfuzz::Fail("tile %02x wild or not wrongly", t);
            const BYTE cbPrevious = CGameLogic::PreviousTile(t);
            if (bValid && RefIndex(t) < MAX_HAND_INDEX &&
                (!RefValid(cbPrevious) || RefIndex(cbPrevious) >= MAX_HAND_INDEX || (cbPrevious >> 4) != (t >> 4)))
                zqfuzz::Fail("tile before %02x is %02x", t, cbPrevious);
        }

        // Taking one tile, then all: all or nothing.
        BYTE cbWork[MAX_INDEX];
        memcpy(cbWork, pcbCounts, MAX_INDEX);
        const bool bTakeOne = RefValid(m.Tile) && cbWork[RefIndex(m.Tile)] > 0;
        if (CGameLogic::TakeTile(pcbCounts, m.Tile) != bTakeOne) zqfuzz::Fail("tile %02x taken %d", m.Tile, !bTakeOne);
        if (bTakeOne) cbWork[RefIndex(m.Tile)]--;
        if (memcmp(cbWork, pcbCounts, MAX_INDEX) != 0) zqfuzz::Fail("taking a tile changed other counts");
        {
            BYTE cbLeft[MAX_INDEX];
            memcpy(cbLeft, pcbCounts, MAX_INDEX);
            bool bAll = true;
            for (BYTE t : m.Tiles) {
                if (!RefValid(t) || cbLeft[RefIndex(t)] == 0) {
                    bAll = false;
                    break;
                }
                cbLeft[RefIndex(t)]--;
            }
            BYTE cbTry[MAX_INDEX];
            memcpy(cbTry, pcbCounts, MAX_INDEX);
            BYTE* pcbTry = m_Counts.Place(MAX_INDEX, 0);
            memcpy(pcbTry, cbTry, MAX_INDEX);
            if (CGameLogic::TakeTiles(pcbTry, pcbTiles, cbCount) != bAll) zqfuzz::Fail("tiles taken %d", !bAll);
            if (memcmp(pcbTry, bAll ? cbLeft : cbTry, MAX_INDEX) != 0) zqfuzz::Fail("taking tiles left other counts");
        }
        pcbCounts = m_Counts.Place(MAX_INDEX, 0);
        memcpy(pcbCounts, cbOriginal, MAX_INDEX);

        // Removing the melds' tiles from the list.
        {
            const BYTE cbListCount = (BYTE)std::min<size_t>(cbCount, 20);
            Bytes List(m.Tiles.begin(), m.Tiles.begin() + cbListCount);
            const BYTE cbRemoveCount = (BYTE)(m.Op % 16);
            Bytes Remove;
            for (BYTE r = 0; r < cbRemoveCount; r++) Remove.push_back(m.Melds[r / 4].Tiles[r % 4]);
            Bytes Expected = List;
            bool bGood = cbListCount <= MAX_COUNT && cbRemoveCount <= cbListCount;
            for (size_t r = 0; bGood && r < Remove.size(); r++) {
                auto it = std::find(Expected.begin(), Expected.end(), Remove[r]);
                if (it == Expected.end()) bGood = false;
                else Expected.erase(it);
            }
            BYTE* pcbList = m_Tiles.Place(cbListCount, 0);
            if (cbListCount) memcpy(pcbList, List.data(), cbListCount);
            BYTE* pcbRemove = m_Four.Place(cbRemoveCount, 0);
            if (cbRemoveCount) memcpy(pcbRemove, Remove.data(), cbRemoveCount);
            if (CGameLogic::RemoveTiles(pcbList, cbListCount, pcbRemove, cbRemoveCount) != bGood)
                zqfuzz::Fail("removal of %u from %u answered %d", cbRemoveCount, cbListCount, !bGood);
            const Bytes& Left = bGood ? Expected : List;
            if (memcmp(pcbList, Left.data(), Left.size()) != 0) zqfuzz::Fail("the removal left other tiles");
        }

        // Melds: at most four tiles, none for an unknown kind.
        for (int k = 0; k < 4; k++) {
            BYTE* pcbMeld = m_Four.Place(4, 0xEE);
            BYTE cbKind = m.Melds[k].MeldKind;
            BYTE n = CGameLogic::MeldTiles(cbKind, m.Melds[k].CentreTile, pcbMeld);
            BYTE cbWant = cbKind == ACT_KONG ? 4 : (cbKind == ACT_PUNG || cbKind == ACT_CHOW_LOW || cbKind == ACT_CHOW_MID || cbKind == ACT_CHOW_HIGH) ? 3 : 0;
            if (n != cbWant) zqfuzz::Fail("meld kind %02x gave %u tiles", cbKind, n);
        }

        // The declared melds: exactly the count given (up to four records).
        const BYTE cbMeldCount = m.MeldCount;
        tagMeld* pMelds = m_Melds.Place(std::min<BYTE>(cbMeldCount, 4), 0);
        memcpy(pMelds, m.Melds, std::min<BYTE>(cbMeldCount, 4) * kMeldBytes);

        tagKongChoice Choice;
        memset(&Choice, 0xAB, sizeof(Choice));
        BYTE cbKong = Logic.FindKongs(pcbCounts, pMelds, cbMeldCount, Choice);
        {
            tagKongChoice Expected = {};
            if (cbMeldCount <= 4) {
                for (int i = 0; i < MAX_INDEX && Expected.Count < 4; i++)
                    if (i != cbWild && pcbCounts[i] == 4) Expected.Tiles[Expected.Count++] = CGameLogic::IndexToTile((BYTE)i);
                for (int k = 0; k < cbMeldCount && Expected.Count < 4; k++)
                    if (m.Melds[k].MeldKind == ACT_PUNG && RefValid(m.Melds[k].CentreTile) &&
                        pcbCounts[RefIndex(m.Melds[k].CentreTile)] == 1)
                        Expected.Tiles[Expected.Count++] = m.Melds[k].CentreTile;
            }
            if (memcmp(&Choice, &Expected, sizeof(Choice)) != 0 || cbKong != (Expected.Count ? ACT_KONG : 0))
                zqfuzz::Fail("kongs found: %u, expected %u", Choice.Count, Expected.Count);
        }

        // The verdicts; arguments out of range give none.
        CFanMask Fans;
        BYTE cbWin = Logic.CanWin(pcbCounts, pMelds, cbMeldCount, m.Tile);
        BYTE cbTested = Logic.TestWin(pcbCounts, pMelds, cbMeldCount, m.Tile, Fans);
        BYTE cbListen = Logic.TestListen(pcbCounts, pMelds, cbMeldCount);
        if ((cbWin != 0) != (cbTested != 0) || (cbTested == 0) != Fans.IsEmpty()) zqfuzz::Fail("CanWin %u, TestWin %u", cbWin, cbTested);
        if ((cbMeldCount > 4 || !RefValid(m.Tile)) && (cbWin || cbTested || (cbMeldCount > 4 && cbListen)))
            zqfuzz::Fail("a win with arguments out of range");
        bool bMeldsGood = cbMeldCount <= 4;
        for (int k = 0; k < std::min<int>(cbMeldCount, 4); k++) bMeldsGood = bMeldsGood && MeldValid(m.Melds[k]);
        if (!bMeldsGood && (cbWin || cbTested || cbListen)) zqfuzz::Fail("a win or wait with a declared meld a deal cannot give");
        for (int k = 0; k < 4; k++)
            if (CGameLogic::IsMeldValid(m.Melds[k]) != MeldValid(m.Melds[k]))
                zqfuzz::Fail("meld %02x:%02x taken %d", m.Melds[k].MeldKind, m.Melds[k].CentreTile, !MeldValid(m.Melds[k]));

        // The waiting tiles read off the splits are CanWin's verdicts tile by tile.
        if (cbMeldCount <= 4) {
            UINT64 Waits = Logic.WaitMask(pcbCounts, pMelds, cbMeldCount);
            for (BYTE i = 0; i < MAX_HAND_INDEX; i++) {
                bool bWins = Logic.CanWin(pcbCounts, pMelds, cbMeldCount, CGameLogic::IndexToTile(i)) != 0;
                if (bWins != (((Waits >> i) & 1) != 0)) zqfuzz::Fail("tile index %u: CanWin %d, waiting %d", i, bWins, !bWins);
            }
        }

        // A hand a deal can give: the exhaustive search's verdicts.
        int nWilds = 0;
        const bool bHand = IsDealtHand(pcbCounts, m, nWilds);
        if (bHand && nWilds <= kMaxWildsWin && RefValid(m.Tile) && RefIndex(m.Tile) < MAX_HAND_INDEX) {
            CFanMask Searched;
            BYTE cbSearch = Logic.SearchWin(pcbCounts, pMelds, cbMeldCount, m.Tile, Searched);
            if (cbSearch != cbWin || cbSearch != cbTested || !(Searched == Fans))
                zqfuzz::Fail("win verdicts: search %u, CanWin %u, TestWin %u", cbSearch, cbWin, cbTested);
        }
        if (bHand && nWilds <= kMaxWildsListen && (m.Op & 0x80)) {
            BYTE cbSearch = Logic.SearchListen(pcbCounts, pMelds, cbMeldCount);
            if (cbSearch != cbListen) zqfuzz::Fail("listen verdicts: search %u, TestListen %u", cbSearch, cbListen);
        }

        // A fan set: up to three words, more refused and leaving it alone.
        {
            DWORD dwWords[5];
            for (int i = 0; i < 5; i++) dwWords[i] = m.Melds[0].Tiles[0] * 0x01010101u ^ (DWORD)i * 0x10000001u;
            const int nCount = (int)(m.Op % 6) - 1;
            CFanMask Before = Fans, Mask = Fans;
            DWORD* pdwWords = reinterpret_cast<DWORD*>(m_Tiles.Place(sizeof(DWORD) * std::max(nCount, 0), 0));
            memcpy(pdwWords, dwWords, sizeof(DWORD) * std::max(nCount, 0));
            const bool bGood = nCount >= 0 && nCount < 4;
            if (Mask.Load(pdwWords, nCount) != bGood) zqfuzz::Fail("a fan set of %d words taken %d", nCount, !bGood);
            for (int i = 0; i < 3; i++) {
                DWORD dwExpected = bGood ? (i < nCount ? dwWords[i] : 0) : Before.GetWord(i);
                if (Mask.GetWord(i) != dwExpected) zqfuzz::Fail("fan word %d is %08lx", i, Mask.GetWord(i));
            }
        }
        return cbValid == cbCount && bWildGood && cbMeldCount <= 4 ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    // No flowers, at most four of a kind with the melds and the tile, the
    // number of tiles a turn holds, melds a deal can give.
    bool IsDealtHand(const BYTE* pcbCounts, const Message& m, int& nWilds) const {
        if (m.MeldCount > 4) return false;
        int nAll[MAX_INDEX] = {}, nSum = 0;
        for (int i = 0; i < MAX_INDEX; i++) nAll[i] = pcbCounts[i], nSum += pcbCounts[i];
        for (int k = 0; k < m.MeldCount; k++) {
            if (!MeldValid(m.Melds[k])) return false;
            BYTE n = m.Melds[k].MeldKind == ACT_KONG ? 4 : 3;
            for (BYTE j = 0; j < n; j++) nAll[RefIndex(m.Melds[k].Tiles[j])]++;
        }
        if (RefValid(m.Tile) && RefIndex(m.Tile) < MAX_HAND_INDEX) nAll[RefIndex(m.Tile)]++;
        for (int i = 0; i < MAX_INDEX; i++)
            if (nAll[i] > 4 || (i >= MAX_HAND_INDEX && nAll[i] > 0)) return false;
        if (nSum + 3 * m.MeldCount != 13) return false;
        const BYTE cbWild = m_pLogic->GetWildIndex();
        nWilds = cbWild < MAX_HAND_INDEX ? pcbCounts[cbWild] : 0;
        return true;
    }

    zqfuzz::RunFolder m_Folder;
    std::unique_ptr<CGameLogic> m_pLogic;
    zqfuzz::GuardedBuffer<BYTE> m_Counts, m_Tiles;
    zqfuzz::GuardedBuffer<tagMeld> m_Melds;
    zqfuzz::GuardedBuffer<BYTE> m_Four;
};

}  // namespace

ZQ_FUZZ_DRIVER(TileLogicDriver)
