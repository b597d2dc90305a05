// The history chart's records, statistics and icon places.
#include "games/baccarat/HistoryChart.h"
#include <stdio.h>
#include <string.h>

void CChartRecords::SetGameHistory(const tagClientGameRecord& Record) {
    m_Road[m_nRoadCount++] = Record;
    m_Bead[m_nBeadCount++] = Record;
    if (m_nRoadCount == MAX_ROAD_RECORD) m_nRoadCount = 0;
    if (m_nBeadCount == MAX_BEAD_RECORD) m_nBeadCount = 0;
}

BYTE CChartRecords::GetRoadKind(const tagClientGameRecord& Record) {
    if (Record.cbPlayerCount > Record.cbBankerCount) return ROAD_PLAYER;
    return Record.cbPlayerCount == Record.cbBankerCount ? ROAD_TIE : ROAD_BANKER;
}

tagChartStatistics CChartRecords::GetStatistics() const {
    tagChartStatistics s = {};
    for (int i = 0; i < m_nBeadCount; i++) {
        const tagClientGameRecord& r = m_Bead[i];
        switch (GetRoadKind(r)) {
        case ROAD_PLAYER: s.nPlayerWins++; break;
        case ROAD_TIE: s.nTies++; break;
        default: s.nBankerWins++; break;
        }
        if (r.cbPlayerTwoPair) s.nPlayerPairs++;
        if (r.cbBankerTwoPair) s.nBankerPairs++;
        if (r.cbKingWinner == 4) s.nPlayerKings++;
        if (r.cbKingWinner == 5) s.nBankerKings++;
    }
    int nTotal = s.nPlayerWins + s.nTies + s.nBankerWins;
    if (nTotal == 0) nTotal = 1;
    const float fPart = 1.0f / (float)nTotal;
    s.fPlayerShare = (float)s.nPlayerWins * 100.0f * fPart;
    s.fTieShare = (float)s.nTies * 100.0f * fPart;
    s.fBankerShare = (float)s.nBankerWins * 100.0f * fPart;
    return s;
}

std::wstring CChartRecords::FormatShare(float fShare) {
    wchar_t sz[32];
    _snwprintf(sz, 31, L"%.2f%%", (double)fShare);
    sz[31] = 0;
    return sz;
}

tagChartCell CChartRecords::GetBeadCell(int nIndex) const {
    tagChartCell c = {};
    if (nIndex < 0 || nIndex >= m_nBeadCount) return c;
    c.cbKind = GetRoadKind(m_Bead[nIndex]);
    c.nColumn = nIndex / ROAD_ROWS, c.nRow = nIndex % ROAD_ROWS;
    c.nX = 9 + 31 * c.nColumn, c.nY = 187 + 31 * c.nRow;
    return c;
}

int CChartRecords::LayoutRoad(tagChartCell Cells[MAX_ROAD_RECORD], bool& bRestarted) {
    bool bTaken[ROAD_ROWS][ROAD_COLUMNS];
    memset(bTaken, 0, sizeof(bTaken));
    bRestarted = false;
    int c = 0, r = 0, n = 0;
    BYTE k = 0;
    for (int i = 0; i < m_nRoadCount; i++) {
        const BYTE cbKind = GetRoadKind(m_Road[i]);
        if (k == 0 || (cbKind != k && cbKind != ROAD_TIE)) {
            r = 0;
            if (k != 0) {
                for (int col = 0; col < ROAD_COLUMNS; col++)
                    if (!bTaken[0][col]) {
                        c = col;
                        break;
                    }
            }
            k = cbKind;
        } else if (r < ROAD_ROWS - 1 && !bTaken[r + 1][c]) {
            r++;
        } else {
            c++;
        }
        if (c >= ROAD_COLUMNS) {
            m_nRoadCount = 0;
            bRestarted = true;
            break;
        }
        bTaken[r][c] = true;
        Cells[n].cbKind = cbKind;
        Cells[n].nRow = r, Cells[n].nColumn = c;
        Cells[n].nX = 16 * c + 10, Cells[n].nY = 16 * r + 75;
        n++;
    }
    return n;
}
