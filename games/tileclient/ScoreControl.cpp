/*
 * Shows the result of a finished round as one panel centred on a given point: names, the hand,
 * four score rows and a two-column list of scoring items. Data enters through SetScoreInfo, which
 * clears the old result, checks the record, keeps a copy, passes tiles and melds to the card
 * control and works out the panel's size. Draw paints from that stored state, pictures first and
 * text and tiles over them. SetScoreInfo also hides the panel, so SetVisible(true) has to come
 * after it.
 */
#include "games/tileclient/ScoreControl.h"
#include "components/courier/Courier.h"
#include "games/tileclient/GameLogic.h"
#include <stdio.h>
#include <string.h>

#define REPORT() AssertCode(false, L"ScoreControl", __LINE__)

namespace {

const COLORREF NAME_COLOUR = 0xFEFEFE;
const COLORREF WHITE = RGB(255, 255, 255);
// A COLORREF holds blue, green, red from the high byte down, so this is full green and red:
// yellow, not cyan.
const COLORREF YELLOW = 0x00FFFF;
const COLORREF OUTLINE = 0;

// Offsets from the panel's top. Row i ends at 300 + 26 * i, so the four rows end at 300, 326, 352
// and 378, with 6 pixels between one row and the next.
const int ROW_BOTTOM = 300;   // the first score row's bottom, from the top
const int ROW_STEP = 26;
const int ROW_HEIGHT = 20;
const int FAN_TOP = 151;
const int FAN_BOTTOM = 177;
const int FAN_COLUMN = 245;
const int FAN_ROW = 18;

void Text(CDC* pDC, const wchar_t* psz, COLORREF cr, int l, int t, int r, int b, UINT uFormat) {
    CRect rc(l, t, r, b);
    CSkinButton::DrawTextString(pDC, psz, cr, OUTLINE, &rc, uFormat);
}

// One entry of the fan list: name, value and "番", then the next place.
struct FanCursor {
    // x and y are the origin of the next entry, not of its text; the caller starts them at the
    // panel's top left corner. nListed counts the entries drawn and decides the column.
    int x = 0, y = 0, nListed = 0;
    void Draw(CDC* pDC, const wchar_t* pszName, const wchar_t* pszValue, COLORREF crName, COLORREF crUnit) {
        const UINT uLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        Text(pDC, pszName, crName, x + 49, y + FAN_TOP, x + 174, y + FAN_BOTTOM, uLeft);
        Text(pDC, pszValue, YELLOW, x + 175, y + FAN_TOP, x + 205, y + FAN_BOTTOM,
             DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        Text(pDC, L"番", crUnit, x + 210, y + FAN_TOP, x + 230, y + FAN_BOTTOM, uLeft);
        // Entries fill left, right, then the next line: from (0, 0) the second goes to (245, 0)
        // and the third to (0, 18).
        if (nListed % 2 == 0) {
            x += FAN_COLUMN;
        } else {
            x -= FAN_COLUMN;
            y += FAN_ROW;
        }
        nListed++;
    }
};

}  // namespace

CScoreControl::CScoreControl() : m_bVisible(0), m_nWidth(0), m_nHeight(0) {
    memset(&m_ScoreInfo, 0, sizeof(m_ScoreInfo));
    m_CardControl.SetShowFaces(true);
    m_CardControl.SetTableMode(true);
    m_CardControl.SetDirection(TILE_DIR_BOTTOM);
    HINSTANCE hModule = ::GetModuleHandleW(nullptr);
    m_ImageZiMo.LoadImageW(hModule, L"FLAG_ZIMO");
    m_ImageHuPai.LoadImageW(hModule, L"FLAG_HUPAI");
    m_ImageFangPao.LoadImageW(hModule, L"FLAG_FANGPAO");
    m_ImageTop.LoadImageW(hModule, L"GAME_SCORE_TOP");
    m_ImageMid.LoadImageW(hModule, L"GAME_SCORE_MID");
    m_ImageBottom.LoadImageW(hModule, L"GAME_SCORE_BOTTOM");
    m_Font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

CScoreControl::~CScoreControl() {}

// Hides the panel and empties the record, the fans and the card control together, so no tiles of
// an earlier round remain. The width and height keep their last values until SetScoreInfo works
// them out again.
void CScoreControl::ResetScore() {
    m_bVisible = 0;
    memset(&m_ScoreInfo, 0, sizeof(m_ScoreInfo));
    m_Fans.Clear();
    m_CardControl.SetHandTiles(nullptr, 0, 0);
    m_CardControl.ClearMelds();
}

bool CScoreControl::IsValidInfo(const tagScoreInfo& Info) {
    if (Info.cbCardCount > MAX_COUNT || Info.cbWeaveCount > 4) return false;
    // A meld counts as three tiles even when it is a kong, whose fourth tile is made up by an
    // extra draw. With MAX_COUNT 14, two melds leave room for 8 tiles in hand; a ninth makes 15
    // and is refused.
    if (Info.cbCardCount + 3 * Info.cbWeaveCount > MAX_COUNT) return false;
    for (int i = 0; i < Info.cbWeaveCount; i++)
        if (Info.cbCardCountPerWeave[i] != 3 && Info.cbCardCountPerWeave[i] != 4) return false;
    // Without a provider nobody won, so wWinner is not looked at; Draw skips the names in that
    // case and does not read it either. Otherwise both chairs index four-element arrays and must
    // be below 4.
    if (Info.wProvideUser == SCORE_NO_CHAIR) return true;
    return Info.wProvideUser < SCORE_PLAYERS && Info.wWinner < SCORE_PLAYERS;
}

void CScoreControl::SetScoreInfo(const tagScoreInfo& Info, const CFanMask& Fans) {
    // Comes before the check, so that a refused record leaves an empty, hidden panel instead of
    // the previous result.
    ResetScore();
    if (!IsValidInfo(Info)) {
        REPORT();
        return;
    }
    m_ScoreInfo = Info;
    // The names are drawn as zero-terminated strings, so the last slot is forced to 0 and at most
    // 31 characters remain.
    for (int i = 0; i < SCORE_PLAYERS; i++) m_ScoreInfo.szUserName[i][SCORE_NAME_LEN - 1] = 0;
    m_Fans = Fans;
    for (int i = 0; i < m_ScoreInfo.cbWeaveCount; i++)
        m_CardControl.AddMeld(m_ScoreInfo.cbWeaveCard[i], m_ScoreInfo.cbCardCountPerWeave[i],
                              m_ScoreInfo.wWeaveKind[i], 1, 4);
    BYTE cbCount = m_ScoreInfo.cbCardCount;
    // A hand of 2, 5, 8, 11 or 14 tiles is complete, and its last tile is passed apart from the
    // rest: 14 tiles go as 13 plus one. Other counts, such as 13, go whole with 0 for the separate
    // tile.
    if (cbCount >= 2 && (cbCount - 2) % 3 == 0)
        m_CardControl.SetHandTiles(m_ScoreInfo.cbCardData, cbCount - 1, m_ScoreInfo.cbCardData[cbCount - 1]);
    else
        m_CardControl.SetHandTiles(m_ScoreInfo.cbCardData, cbCount, 0);

    m_nWidth = m_ImageTop.GetWidth();
    m_nHeight = m_ImageTop.GetHeight() + m_ImageMid.GetHeight() + m_ImageBottom.GetHeight() + 5;
    WORD wProvider = m_ScoreInfo.wProvideUser;
    // Adds 20 when the provider did not win himself, that is, when the win came from another
    // player's tile. The test for no chair must stay first, since 0xFFFF would index past
    // dwChiHuKind. As Draw centres by this height, the panel's top moves up by 10.
    if (wProvider != SCORE_NO_CHAIR && m_ScoreInfo.dwChiHuKind[wProvider] == 0) m_nHeight += 20;
}

void CScoreControl::Draw(CDC* pDC, int cx, int cy) {
    if (!m_bVisible) return;
    int nLeft = cx - m_nWidth / 2;
    int nTop = cy - m_nHeight / 2;
    m_ImageTop.DrawImage(pDC, nLeft, nTop);
    m_ImageMid.DrawImage(pDC, nLeft, nTop + m_ImageTop.GetHeight());
    m_ImageBottom.DrawImage(pDC, nLeft, nTop + m_ImageTop.GetHeight() + m_ImageMid.GetHeight());
    // The names and the hand are placed from the top of the middle picture, the scores and fans
    // from the panel's top.
    int c = nTop + m_ImageTop.GetHeight();

    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&m_Font);
    // With no winner wProvideUser is 0xFFFF, which DrawNames would use as an index into the names.
    if (m_ScoreInfo.wProvideUser != SCORE_NO_CHAIR) DrawNames(pDC, nLeft, c);
    if (m_ScoreInfo.cbCardCount != 0) {
        m_CardControl.SetDirection(TILE_DIR_BOTTOM);
        m_CardControl.SetAnchor(cx - 15, c + 15, 1, 0);
        m_CardControl.Draw(pDC, false);
    }
    DrawScores(pDC, nLeft, nTop);
    DrawFans(pDC, nLeft, nTop);
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
}

void CScoreControl::DrawNames(CDC* pDC, int nLeft, int c) {
    const UINT uFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    WORD wWinner = m_ScoreInfo.wWinner, wProvider = m_ScoreInfo.wProvideUser;
    // Two different chairs mean a win on another player's tile: the provider's name, the picture,
    // then the winner's name 30 pixels past the picture's right edge. Equal chairs mean the winner
    // drew the tile himself, so one name is enough.
    if (wWinner != wProvider) {
        Text(pDC, m_ScoreInfo.szUserName[wProvider], NAME_COLOUR, nLeft + 42, c, nLeft + 142, c + 18, uFormat);
        m_ImageFangPao.DrawImage(pDC, nLeft + 162, c - 5);
        int x = nLeft + 162 + m_ImageFangPao.GetWidth() + 30;
        Text(pDC, m_ScoreInfo.szUserName[wWinner], NAME_COLOUR, x, c, x + 100, c + 18, uFormat);
    } else {
        Text(pDC, m_ScoreInfo.szUserName[wWinner], NAME_COLOUR, nLeft + 42, c, nLeft + 142, c + 18, uFormat);
        m_ImageZiMo.DrawImage(pDC, nLeft + 162, c - 7);
    }
}

void CScoreControl::DrawScores(CDC* pDC, int nLeft, int nTop) {
    const UINT uFormat = DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS;
    for (int i = 0; i < SCORE_PLAYERS; i++) {
        int b = nTop + ROW_BOTTOM + i * ROW_STEP, t = b - ROW_HEIGHT;
        wchar_t szScore[32];
        // The plus flag writes a sign for gains too, and 0 shows as "+0". The longest 64-bit value
        // takes 20 characters, so 32 leave room for the terminator.
        _snwprintf(szScore, 32, L"%+I64d", m_ScoreInfo.lGameScore[i]);
        Text(pDC, m_ScoreInfo.szUserName[i], WHITE, nLeft + 42, t, nLeft + 217, b, DT_LEFT | uFormat);
        Text(pDC, szScore, WHITE, nLeft + 207, t, nLeft + 297, b, DT_RIGHT | uFormat);
        Text(pDC, L"分", WHITE, nLeft + 302, t, nLeft + 454, b, DT_LEFT | uFormat);
    }
}

void CScoreControl::DrawFans(CDC* pDC, int nLeft, int nTop) {
    FanCursor Cursor;
    Cursor.x = nLeft;
    Cursor.y = nTop;
    wchar_t szValue[16];
    const tagFanItem* pTable = CFanMask::GetFanTable();
    // The list follows the order of the fan table. The flower and total entries below go through
    // the same cursor, so they continue in the next free column, and a value of 0 takes no place.
    for (int i = 0; i < FAN_COUNT; i++) {
        if (!m_Fans.Has(pTable[i].Fan)) continue;
        _snwprintf(szValue, 16, L"%ld", (long)pTable[i].Value);
        Cursor.Draw(pDC, pTable[i].Name, szValue, WHITE, WHITE);
    }
    if (m_ScoreInfo.cbFlowerFan != 0) {
        _snwprintf(szValue, 16, L"%d", (int)m_ScoreInfo.cbFlowerFan);
        Cursor.Draw(pDC, L"花", szValue, WHITE, WHITE);
    }
    if (m_ScoreInfo.cbTotalFan != 0) {
        _snwprintf(szValue, 16, L"%d", (int)m_ScoreInfo.cbTotalFan);
        Cursor.Draw(pDC, L"总计", szValue, YELLOW, YELLOW);
    }
}
