// The mahjong view's pictures and its paint pass.
#include <stdio.h>
#include "games/tileclient/GameClientView.h"
#include "components/courier/Courier.h"

// Loads the view's pictures on first use and paints the table from back to front, so what is drawn
// later covers what came before. DrawGameView goes through numbered steps and hands the players,
// the banker's marks, the dice, the moving tile and the operation list to the helpers below it.
// Positions come from the layout's points, and frames and flags from the fields that the setters
// and timers change. Animated pictures are strips or grids cut into equal frames, with the frame
// number choosing the source offset.
#define SOURCE_NAME L"GameClientView"
#define REPORT() AssertCode(false, SOURCE_NAME, __LINE__)

namespace {
// A COLORREF holds blue, green and red from the high byte down, so this is a dark blue: red 0x10,
// green 0x47, blue 0x7E.
const COLORREF NAME_OUTLINE = 0x7E4710;
const COLORREF DICE_KEY = RGB(255, 0, 255);
// The animation code keeps its own copy of this number for measuring the dice; both must match the
// strips.
const int DICE_FRAMES = 21;
const int OPERATE_COLUMNS = 10, OPERATE_ROWS = 7;

CSize BitmapSize(CBitmap& Bitmap) {
    BITMAP Info = {};
    if (Bitmap.GetSafeHandle() == nullptr || Bitmap.GetBitmap(&Info) == 0) return CSize(0, 0);
    return CSize(Info.bmWidth, Info.bmHeight);
}

// Outlined text in a rectangle.
void DrawOutlined(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame, CRect rc, UINT uFormat) {
    CSkinButton::DrawTextString(pDC, pszText, crText, crFrame, &rc, uFormat);
}
}  // namespace

void CGameClientView::LoadViewImages() {
    if (m_bImagesLoaded) return;
    // Set before loading, so a missing picture is reported once and not tried again on later
    // repaints or GetDieSize calls.
    m_bImagesLoaded = true;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    const struct {
        CPngImage* pImage;
        const wchar_t* pszName;
    } Pngs[] = {
        {&m_ImageWind, L"DRAW_WIND"},          {&m_ImageUserInfoX, L"USER_INFO_X"},
        {&m_ImageUserInfoY, L"USER_INFO_Y"},   {&m_ImageEndFill, L"END_VIEW_FILL"},
        {&m_ImageActionBack, L"ACTION_BACK"},  {&m_ImageUserReady, L"USER_READY"},
        {&m_ImageUserFlag, L"USER_FLAG"},      {&m_ImageWaitTip, L"WAIT_TIP"},
        {&m_ImageOutCardTip, L"OUT_CARD_TIP"}, {&m_ImageListenH, L"LISTEN_FLAG_H"},
        {&m_ImageListenV, L"LISTEN_FLAG_V"},   {&m_ImageTrustee, L"FLAG_TRUSTEE"},
        {&m_ImageOffline, L"FLAG_OFFLINE"},    {&m_ImageControlTop, L"CONTROL_TOP"},
        {&m_ImageControlMid, L"CONTROL_MID"},  {&m_ImageControlBottom, L"CONTROL_BOTTOM"},
        {&m_ImageActionExplain, L"ACTION_EXPLAIN"}, {&m_ImageControlHover, L"CONTROL_HOVER"},
        {&m_ImageDrawnGame, L"HUANG_ZHUANG"},  {&m_ImageActionOperate, L"ACTION_OPERATE"},
        {&m_ImageMagicBack, L"MAGIC_HINT_BACK"},
    };
    for (const auto& Png : Pngs)
        if (!Png.pImage->LoadImageW(hInstance, Png.pszName)) REPORT();
    m_BitmapDiceA.LoadBitmap(IDB_VIEW_DICE_A);
    m_BitmapDiceB.LoadBitmap(IDB_VIEW_DICE_B);
    m_BitmapBack.LoadBitmap(IDB_VIEW_BACK);
    m_sizeDiceA = BitmapSize(m_BitmapDiceA);
    m_sizeDiceB = BitmapSize(m_BitmapDiceB);
    m_sizeBack = BitmapSize(m_BitmapBack);
    if (m_sizeDiceA.cx == 0 || m_sizeDiceB.cx == 0 || m_sizeBack.cx == 0) REPORT();
    m_ListenTip.LoadImages(hInstance);
}

void CGameClientView::DrawCentred(CDC* pDC, CPngImage& Image, int x, int y) {
    if (Image.IsNull()) return;
    Image.DrawImage(pDC, x - Image.GetWidth() / 2, y - Image.GetHeight() / 2);
}

void CGameClientView::DrawGameView(CDC* pDC, int nWidth, int nHeight) {
    LoadViewImages();
    const int W = nWidth, H = nHeight;

    // 1. The table.
    if (m_BitmapBack.GetSafeHandle() != nullptr) {
        // The bitmap is centred, so a view narrower than it gets a negative left edge and loses
        // equal strips on both sides: a width of 1200 in a view of 1000 starts at -100.
        CDC BackDC;
        BackDC.CreateCompatibleDC(pDC);
        CBitmap* pOld = BackDC.SelectObject(&m_BitmapBack);
        ::BitBlt(pDC->GetSafeHdc(), (W - m_sizeBack.cx) / 2, (H - m_sizeBack.cy) / 2, m_sizeBack.cx, m_sizeBack.cy,
                 BackDC.GetSafeHdc(), 0, 0, SRCCOPY);
        // The bitmap must leave the DC before BackDC is destroyed at the end of this block; it is
        // a member and is selected again on the next paint.
        BackDC.SelectObject(pOld);
    } else {
        pDC->FillSolidRect(0, 0, W, H, RGB(18, 76, 70));
    }
    // Stays selected for the whole pass, helpers included, and is put back at the end because pDC
    // belongs to the caller.
    CFont* pOldFont = pDC->SelectObject(&m_BoldFont);
    pDC->SetBkMode(TRANSPARENT);

    // 2. The match line.
    if (GetGameGenre() == GAME_GENRE_MATCH) {
        WORD wUserCount = 0, wOrder = 0;
        GetScoreOrder(wUserCount, wOrder);
        wchar_t szLine[128];
        _snwprintf(szLine, 127, L"第 %d 轮 / 第 %d 局  你当前排名：%d / %d", (int)GetMatchTurnCount(),
                   (int)GetMatchGameCount(), (int)wOrder, (int)wUserCount);
        // _snwprintf writes no terminator when the text fills the limit, so the last element is
        // set by hand.
        szLine[127] = 0;
        DrawOutlined(pDC, szLine, RGB(255, 255, 255), NAME_OUTLINE, CRect(742, 8, 1022, 26),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }

    // 3. The round wind.
    if (m_cbRoundWind < 4 && !m_ImageWind.IsNull()) {
        // The picture has one row per wind: if it is 120 high, wind 2 is read from y = 60.
        // ROUND_WIND_NONE is 4 and fails the test above.
        const int nRow = m_ImageWind.GetHeight() / 4;
        m_ImageWind.DrawImage(pDC, 10, 25, m_ImageWind.GetWidth(), nRow, 0, m_cbRoundWind * nRow);
    }

    // 4. Tiles.
    m_HandCardControl[2].Draw(pDC);
    if (m_WildIndicatorCard.GetHandCount() > 0 || m_WildIndicatorCard.HasCurrent())
        m_ImageMagicBack.DrawImage(pDC, 120, 5);
    m_WildIndicatorCard.Draw(pDC);
    m_WildCardControl.Draw(pDC);
    for (CDiscardCard& Discard : m_DiscardCard) Discard.Draw(pDC);
    m_HandCardControl[0].Draw(pDC);
    m_HandCardControl[1].Draw(pDC);
    m_HandCardControl[3].Draw(pDC);
    // The local player's wall, chair 2, comes last so that it lies over the other walls wherever
    // they overlap.
    const int WallOrder[4] = {0, 1, 3, 2};
    for (int i : WallOrder) m_HeapCard[i].Draw(pDC);

    // 5. Tips.
    if (m_bOutCardTip) DrawCentred(pDC, m_ImageOutCardTip, W / 2, H - 190);
    if (m_bWaitTip) DrawCentred(pDC, m_ImageWaitTip, W / 2, H - 190);

    // 6. Listen marks.
    for (int i = 0; i < VIEW_CHAIRS; i++)
        if (m_cbListenMark[i])
            DrawCentred(pDC, (i & 1) ? m_ImageListenV : m_ImageListenH, m_ptListenMark[i].x, m_ptListenMark[i].y);

    // 7. The last discard.
    if (m_wLastDiscardChair < VIEW_CHAIRS && m_cbLastDiscardTile != 0 && !m_ImageActionBack.IsNull()) {
        // The last discard shares its anchor with the action hint of the same chair, so a running
        // hint is painted over it.
        const CPoint& c = m_ptActionHint[m_wLastDiscardChair];
        const int x = c.x - m_ImageActionBack.GetWidth() / 2, y = c.y - m_ImageActionBack.GetHeight() / 2;
        m_ImageActionBack.DrawImage(pDC, x, y);
        g_CardResource.m_UserBottom.DrawTile(pDC, m_cbLastDiscardTile, x + 18, y + 18, false);
    }

    // 8. The action hint.
    if (m_bActionHint && m_wActionHintChair < VIEW_CHAIRS && !m_ImageActionOperate.IsNull()) {
        // Columns are animation frames and rows are the kinds of action chosen by SetActionHint: a
        // pung in frame 3 is read from (3 * fw, 1 * fh).
        const int fw = m_ImageActionOperate.GetWidth() / OPERATE_COLUMNS;
        const int fh = m_ImageActionOperate.GetHeight() / OPERATE_ROWS;
        const CPoint& c = m_ptActionHint[m_wActionHintChair];
        m_ImageActionOperate.DrawImage(pDC, c.x - fw / 2, c.y - fh / 2, fw, fh, m_nActionHintFrame * fw,
                                       m_nActionHintRow * fh);
    }

    // 9-10. Players and the banker's marks.
    DrawUsers(pDC, W, H);
    DrawBankerMarks(pDC);

    // 11-13. Dice, the moving tile, the operation list.
    DrawDice(pDC);
    DrawMovingTile(pDC);
    DrawOperationList(pDC);

    // 14. Check boxes.
    m_CheckAutoWin.Draw(pDC, W, H);
    m_CheckSelfDraw.Draw(pDC, W, H);

    // 15. The score panel over a dimmed table.
    if (m_bScoreShown) {
        const int fw = m_ImageEndFill.GetWidth(), fh = m_ImageEndFill.GetHeight();
        // A picture without size would leave x or y unchanged, and the loops below would never
        // end.
        if (fw > 0 && fh > 0)
            for (int y = 0; y < H; y += fh)
                for (int x = 0; x < W; x += fw) m_ImageEndFill.DrawImage(pDC, x, y);
        m_ScoreControl.Draw(pDC, m_ptScoreCentre.x, m_ptScoreCentre.y);
    }

    // 16. The drawn game.
    if (m_bDrawnGame && !m_ImageDrawnGame.IsNull()) {
        const int fw = m_ImageDrawnGame.GetWidth() / 10, fh = m_ImageDrawnGame.GetHeight();
        m_ImageDrawnGame.DrawImage(pDC, m_ptDrawnGame.x - fw / 2, m_ptDrawnGame.y - fh / 2, fw, fh,
                                   m_nDrawnGameFrame * fw, 0);
    }
    m_ListenTip.Draw(pDC);
    pDC->SelectObject(pOldFont);
}

void CGameClientView::DrawUsers(CDC* pDC, int, int) {
    const bool bMatchGold = GetGameGenre() == GAME_GENRE_MATCH && GetMatchType() == 3;
    const enTimerDirection Directions[4] = {TimerDirection_Up, TimerDirection_Right, TimerDirection_Down,
                                            TimerDirection_Left};
    for (WORD i = 0; i < VIEW_CHAIRS; i++) {
        tagUserData* pUser = GetUserInfo(i);
        // The local chair 2 gets no panel. The others get one even when nobody sits there, since
        // the test for an empty chair comes later.
        if (i != 2) {
            CPngImage& Panel = i == 0 ? m_ImageUserInfoY : m_ImageUserInfoX;
            const int nOffset = i == 0 ? 10 : 17;
            const int nHalf = Panel.GetWidth() / 2;
            // The panel picture has two halves: the right one marks an occupied chair that has the
            // clock, the left one serves otherwise.
            const bool bClock = pUser != nullptr && m_wClockViewChair == i;
            if (!Panel.IsNull())
                Panel.DrawImage(pDC, m_ptAvatar[i].x - nOffset, m_ptAvatar[i].y - nOffset, nHalf, Panel.GetHeight(),
                                bClock ? nHalf : 0, 0);
        }
        if (pUser == nullptr) continue;

        const WORD wTimer = GetUserTimer(i);
        const CPoint& n = m_ptNameColumn[i];
        const UINT uAlign = (i & 1) ? DT_CENTER : DT_LEFT;
        const UINT uFormat = uAlign | DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER | DT_NOPREFIX;
        DrawOutlined(pDC, pUser->szNickName, wTimer != 0 ? 0xFAFAFA : 0xDCDCDC, NAME_OUTLINE,
                     CRect(n.x, n.y, n.x + 65, n.y + 13), uFormat);
        wchar_t szScore[32];
        _snwprintf(szScore, 31, L"%I64d", (long long)pUser->lScore);
        szScore[31] = 0;
        DrawOutlined(pDC, szScore, 0x00FFFF, NAME_OUTLINE, CRect(n.x, n.y + 15, n.x + 65, n.y + 28), uFormat);
        DrawLevel(pDC, n.x, n.y + 32, pUser);

        if (wTimer != 0) {
            // The clock is placed by the chair being drawn, but its direction comes from
            // m_wClockViewChair, and it has none when that is VIEW_CHAIR_NONE.
            const enTimerDirection Direction =
                m_wClockViewChair < VIEW_CHAIRS ? Directions[m_wClockViewChair] : TimerDirection_None;
            DrawUserTimer(pDC, m_ptClock[i].x, m_ptClock[i].y, wTimer, Direction, 99);
        }
        if (pUser->cbUserStatus == USER_READY) DrawCentred(pDC, m_ImageUserReady, m_ptReadyMark[i].x, m_ptReadyMark[i].y);
        const bool bOffline = pUser->cbUserStatus == USER_OFFLINE;
        DrawUserFace(pDC, pUser, m_ptAvatar[i].x, m_ptAvatar[i].y, bOffline, false);

        const CPoint& c = m_ptCharm[i];
        DrawOutlined(pDC, bMatchGold ? L"金币" : L"魅力值", RGB(255, 255, 255), NAME_OUTLINE,
                     CRect(c.x, c.y, c.x + 60, c.y + 13), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        wchar_t szCharm[32];
        _snwprintf(szCharm, 31, L"%lu", (unsigned long)pUser->dwCharm);
        szCharm[31] = 0;
        const CPoint v = i == 2 ? CPoint(c.x + 40, c.y) : CPoint(c.x, c.y + 13);
        DrawOutlined(pDC, szCharm, 0x0066FF, NAME_OUTLINE, CRect(v.x, v.y, v.x + 80, v.y + 13),
                     DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);

        const CPoint& f = m_ptUserFlag[i];
        if (IsUserTrusteeship(i) && !m_ImageTrustee.IsNull()) m_ImageTrustee.DrawImage(pDC, f.x, f.y);
        if (bOffline && !m_ImageOffline.IsNull()) {
            // Both marks can be due at once, so the offline one is shifted away from the trustee
            // one: mainly upwards for the side chairs 1 and 3, mainly to the left for 0 and 2.
            const CPoint o = (i & 1) ? CPoint(f.x - 3, f.y - 30) : CPoint(f.x - 30, f.y - 3);
            m_ImageOffline.DrawImage(pDC, o.x, o.y);
        }
    }
}

void CGameClientView::DrawBankerMarks(CDC* pDC) {
    if (m_wBankerUser >= VIEW_CHAIRS || m_ImageUserFlag.IsNull()) return;
    const int fw = m_ImageUserFlag.GetWidth() / 5, fh = m_ImageUserFlag.GetHeight();
    for (int k = 0; k < 4; k++) {
        // Walks backwards from the banker; the + 4 keeps the remainder from going negative. With
        // banker 1, chair 1 gets frame 4, chair 0 frame 1, chair 3 frame 2 and chair 2 frame 3.
        const int nChair = (m_wBankerUser + 4 - k) % 4;
        const int nFrame = nChair == m_wBankerUser ? 4 : k;
        m_ImageUserFlag.DrawImage(pDC, m_ptBankerMark[nChair].x, m_ptBankerMark[nChair].y, fw, fh, nFrame * fw, 0);
    }
}

// The strip must be chosen by the same test with which OnDiceMoveTimer assigns the values;
// otherwise the faces would show swapped values. Strip A's size sets the repainted rectangles for
// both dice, so the two strips need frames of equal size.
void CGameClientView::DrawDice(CDC* pDC) {
    if (!m_bDiceShown) return;
    for (int k = 0; k < 2; k++) {
        // The first moving die carries die 1 (strip A) when the coin said so.
        const bool bStripA = (k == 0) == (m_bDieOneFirst != 0);
        CBitmap& Strip = bStripA ? m_BitmapDiceA : m_BitmapDiceB;
        const CSize& Size = bStripA ? m_sizeDiceA : m_sizeDiceB;
        if (Strip.GetSafeHandle() == nullptr) continue;
        const int fw = Size.cx / DICE_FRAMES;
        const CRect rc = DiceRect(k);
        AlphaDrawImage(pDC, rc.left, rc.top, fw, Size.cy, (HBITMAP)Strip.GetSafeHandle(), m_Dice[k].nFrame * fw, 0,
                       DICE_KEY);
    }
}

void CGameClientView::DrawMovingTile(CDC* pDC) {
    if (!m_bMoving) return;
    const tagMoveAnimation& Move = m_MoveAnimation;
    const int x = m_ptMoveCurrent.x, y = m_ptMoveCurrent.y;
    CCardResource& Res = g_CardResource;
    if (Move.cbTile != 0) {
        // Indexed by view chair; the fifth entry, for VIEW_WILD_POSITION, uses the same tiles as
        // chair 0.
        CCardListImage* Strips[5] = {&Res.m_TableTop, &Res.m_TableRight, &Res.m_TableBottom, &Res.m_TableLeft,
                                     &Res.m_TableTop};
        if (Move.wViewChair <= VIEW_WILD_POSITION) Strips[Move.wViewChair]->DrawTile(pDC, Move.cbTile, x, y, true);
        return;
    }
    const bool bVertical = Move.wViewChair == 1 || Move.wViewChair == 3;
    if (Move.cbCount == 1) {
        (bVertical ? Res.m_ImageSingleV : Res.m_ImageSingleH).DrawImage(pDC, x, y);
    } else if (Move.cbCount == 4) {
        // A four-tile deal is the double picture drawn twice: one below the other for the side
        // chairs, side by side otherwise.
        CPngImage& Double = bVertical ? Res.m_ImageDoubleV : Res.m_ImageDoubleH;
        Double.DrawImage(pDC, x, y);
        if (bVertical) Double.DrawImage(pDC, x, y + 22);
        else Double.DrawImage(pDC, x + Double.GetWidth(), y);
    }
}

void CGameClientView::DrawOperationList(CDC* pDC) {
    if (!m_bOperationShown) return;
    const int x = m_ptOperation.x;
    int y = m_ptOperation.y;
    m_ImageControlTop.DrawImage(pDC, x, y);
    y += m_ImageControlTop.GetHeight();
    for (int i = 0; i < m_nOperationCount; i++) m_ImageControlMid.DrawImage(pDC, x, y + i * m_ImageControlMid.GetHeight());
    m_ImageControlBottom.DrawImage(pDC, x, y + m_nOperationCount * m_ImageControlMid.GetHeight());

    CCardListImage& Strip = g_CardResource.m_TableBottom;
    // Rows advance by the hover picture's height, falling back to the middle band's when the hover
    // picture has no height.
    const int nRowHeight = m_ImageControlHover.GetHeight() > 0 ? m_ImageControlHover.GetHeight()
                                                               : m_ImageControlMid.GetHeight();
    const int ew = m_ImageActionExplain.GetWidth() / 3, eh = m_ImageActionExplain.GetHeight();
    int nRow = y;
    for (int i = 0; i < m_nOperationCount; i++, nRow += nRowHeight) {
        const tagOperationItem& Item = m_OperationItems[i];
        BYTE cbTiles[4] = {};
        int nCount = 0, nExplain = 0;
        // cbTile is the claimed tile, and the code says whether it is the lowest, middle or
        // highest of the run. For tile 0x15, low gives 0x15 to 0x17, mid gives 0x14 to 0x16, and
        // the remaining case gives 0x13 to 0x15.
        if (Item.cbCode & ACT_MASK_CHOW) {
            const BYTE cbFirst = Item.cbCode == ACT_CHOW_LOW ? Item.cbTile
                               : Item.cbCode == ACT_CHOW_MID ? (BYTE)(Item.cbTile - 1)
                                                             : (BYTE)(Item.cbTile - 2);
            for (int k = 0; k < 3; k++) cbTiles[k] = (BYTE)(cbFirst + k);
            nCount = 3;
        } else if (Item.cbCode == ACT_PUNG) {
            nCount = 3;
            nExplain = 1;
        } else {
            // A code that is neither a chow nor a pung is shown as four equal tiles.
            nCount = 4;
            nExplain = 2;
        }
        if (!(Item.cbCode & ACT_MASK_CHOW))
            for (int k = 0; k < nCount; k++) cbTiles[k] = Item.cbTile;
        const int ty = nRow + (nRowHeight - Strip.GetHeight()) / 2;
        for (int k = 0; k < nCount; k++) Strip.DrawTile(pDC, cbTiles[k], x + 10 + k * Strip.GetWidth(), ty, false);
        if (ew > 0) m_ImageActionExplain.DrawImage(pDC, x + 134, nRow + 5, ew, eh, nExplain * ew, 0);
        // Drawn after the row's tiles and so above them. OPERATION_NONE is 255, far beyond the
        // MAX_OPERATION_ITEMS rows, so it matches no row.
        if (i == m_cbOperationHover) m_ImageControlHover.DrawImage(pDC, x + 5, nRow - 5);
    }
}
