/*
 * Draws the mahjong table's tiles: the walls, the discards and the players' hands with their
 * melds. The controls take their pictures and sizes from the shared g_CardResource, so its images
 * must be loaded before a hand is laid out. Setters on a hand store state and end in RecalcLayout,
 * whose sizes and corner are then used by painting and by hit testing. The wall derives what shows
 * from two taken counts and a byte per position, while the discards keep an offset for each tile.
 * Hovering and clicking send messages to the main window.
 */
#include "games/tileclient/CardControl.h"
#include "components/courier/Courier.h"
#include "games/tileclient/GameLogic.h"
#include <string.h>

#define SOURCE_NAME L"CardControl"
// A macro and not a function, so that __LINE__ gives the line of the failed check.
#define REPORT() AssertCode(false, SOURCE_NAME, __LINE__)

CCardResource g_CardResource;

namespace {
// Wall geometry: vertical walls step 22 px per stack, the lower tile of a
// stack lies 10 px below the upper one.
const int WALL_V_STEP = 22;
const int WALL_LOWER = 10;
// Face-up wall tiles.
const int WALL_H_FACE_CX = 29, WALL_H_FACE_CY = 41;
const int WALL_V_FACE_CX = 37, WALL_V_FACE_CY = 33;
// Tiles of the left and right players step 24 px (the hand's backs 25 px).
const int SIDE_STEP = 24;
const int SIDE_SIDEWAYS_STEP = 32;
const int BACK_STEP = 25;
const int CURRENT_GAP = 8;

void DrawPng(CDC* pDC, CPngImage& Image, int x, int y) {
    if (!Image.IsNull()) Image.DrawImage(pDC, x, y);
}
}  // namespace

// ---- CCardListImage ----

CCardListImage::CCardListImage() : m_nWidth(0), m_nHeight(0) {}

CCardListImage::~CCardListImage() {}

// Can be called again, since the old pictures are dropped first. Only the face sheet decides the
// result; the shadow is optional. If the faces fail to load, both sizes become 0 and CanDraw
// refuses the strip.
bool CCardListImage::LoadImages(HINSTANCE hModule, LPCWSTR pszFaces, LPCWSTR pszShadow) {
    m_ImageFaces.DestroyImage();
    m_ImageShadow.DestroyImage();
    bool bFaces = m_ImageFaces.LoadImageW(hModule, pszFaces);
    if (pszShadow != nullptr) m_ImageShadow.LoadImageW(hModule, pszShadow);
    m_nWidth = bFaces ? m_ImageFaces.GetWidth() / TILE_FACE_COUNT : 0;
    m_nHeight = bFaces ? m_ImageFaces.GetHeight() : 0;
    return bFaces;
}

// Maps a tile byte to its column: the high nibble is the group, the low one the value. 0 is column
// 0, 0x15 gives 5 + 9 = 14, 0x29 gives 27, and 0x31 gives 1 + 27 = 28, right after the third
// group. Returns -1 for a byte without a face.
int CCardListImage::FaceIndex(BYTE cbTile) {
    if (cbTile == 0) return 0;
    // Codes without a face (above 0x3F, a suit value outside 1-9, 0x30).
    if (!CGameLogic::IsTileValid(cbTile)) return -1;
    BYTE cbGroup = cbTile >> 4, cbValue = cbTile & 0x0F;
    return cbGroup < 3 ? cbValue + cbGroup * 9 : cbValue + 27;
}

bool CCardListImage::CanDraw(BYTE cbTile, int& nFace) {
    if (m_ImageFaces.IsNull() || m_nWidth <= 0 || m_nHeight <= 0) {
        REPORT();
        return false;
    }
    nFace = FaceIndex(cbTile);
    return nFace >= 0;
}

void CCardListImage::DrawTile(CDC* pDC, BYTE cbTile, int x, int y, bool bShadow) {
    int nFace = 0;
    if (!CanDraw(cbTile, nFace)) return;
    if (bShadow && !m_ImageShadow.IsNull()) m_ImageShadow.DrawImage(pDC, x, y);
    m_ImageFaces.DrawImage(pDC, x, y, m_nWidth, m_nHeight, nFace * m_nWidth, 0);
}

void CCardListImage::DrawShadow(CDC* pDC, int x, int y) {
    if (!m_ImageShadow.IsNull()) m_ImageShadow.DrawImage(pDC, x, y);
}

// Stretches one face to cx by cy. The shadow is stretched from its whole picture to 3 px more each
// way, so it can show past the right and bottom edges.
void CCardListImage::DrawTileScaled(CDC* pDC, BYTE cbTile, int x, int y, int cx, int cy, bool bShadow) {
    int nFace = 0;
    if (!CanDraw(cbTile, nFace)) return;
    if (bShadow && !m_ImageShadow.IsNull())
        m_ImageShadow.DrawImage(pDC, x, y, cx + 3, cy + 3, 0, 0, m_ImageShadow.GetWidth(), m_ImageShadow.GetHeight());
    m_ImageFaces.DrawImage(pDC, x, y, cx, cy, nFace * m_nWidth, 0, m_nWidth, m_nHeight);
}

// ---- CCardResource ----

CCardResource::CCardResource() : m_cbWildTile(0) {}

CCardResource::~CCardResource() {}

bool CCardResource::LoadImages() {
    HINSTANCE hModule = ::GetModuleHandleW(nullptr);
    struct PngEntry {
        CPngImage* pImage;
        LPCWSTR pszName;
    };
    // The H and B entries of a pair load the same resource into separate images; CHeapCard::Draw
    // takes H for the top wall and B for the bottom one.
    const PngEntry Pngs[] = {
        {&m_ImageWildMark, L"MAGIC_BACK"},
        {&m_ImageUserTop, L"CARD_USER_TOP"},
        {&m_ImageUserLeft, L"CARD_USER_LEFT"},
        {&m_ImageUserRight, L"CARD_USER_RIGHT"},
        {&m_ShadowUserTop, L"USER_TOP_SHADOW"},
        {&m_ShadowUserLeft, L"USER_LEFT_SHADOW"},
        {&m_ShadowUserRight, L"USER_RIGHT_SHADOW"},
        {&m_ShadowSingleV, L"HEAP_SINGLE_V_SHADOW"},
        {&m_ShadowSingleH, L"HEAP_SINGLE_HB_SHADOW"},
        {&m_ShadowSingleB, L"HEAP_SINGLE_HB_SHADOW"},
        {&m_ShadowDoubleV, L"HEAP_DOUBLE_V_SHADOW"},
        {&m_ShadowDoubleH, L"HEAP_DOUBLE_HB_SHADOW"},
        {&m_ShadowDoubleB, L"HEAP_DOUBLE_HB_SHADOW"},
        {&m_ImageSingleV, L"CARD_HEAP_SINGLE_V"},
        {&m_ImageSingleH, L"CARD_HEAP_SINGLE_HB"},
        {&m_ImageSingleB, L"CARD_HEAP_SINGLE_HB"},
        {&m_ImageDoubleV, L"CARD_HEAP_DOUBLE_V"},
        {&m_ImageDoubleH, L"CARD_HEAP_DOUBLE_HB"},
        {&m_ImageDoubleB, L"CARD_HEAP_DOUBLE_HB"},
        {&m_ImageArrows, L"DIRECTION_OPERATE"},
        {&m_ImageWildFlag, L"BAIDA_FLAG"},
        {&m_ImageDigits, L"CARD_NUM"},
    };
    for (const PngEntry& Entry : Pngs) {
        Entry.pImage->DestroyImage();
        Entry.pImage->LoadImageW(hModule, Entry.pszName);
    }
    m_UserBottom.LoadImages(hModule, L"CARD_USER_BOTTOM", L"USER_BOTTOM_SHADOW");
    m_UserBottomGrayed.LoadImages(hModule, L"CARD_USER_BOTTOM_GRAYED", L"USER_BOTTOM_SHADOW");
    m_TableTop.LoadImages(hModule, L"CARD_TABLE_TOP", L"TABLE_TOP_SHADOW");
    m_TableLeft.LoadImages(hModule, L"CARD_TABLE_LEFT", L"TABLE_LEFT_SHADOW");
    m_TableRight.LoadImages(hModule, L"CARD_TABLE_RIGHT", L"TABLE_RIGHT_SHADOW");
    m_TableBottom.LoadImages(hModule, L"CARD_TABLE_BOTTOM", L"TABLE_BOTTOM_SHADOW");
    m_UserTableBottom.LoadImages(hModule, L"CARD_USER_TABLE_BOTTOM", L"USER_TABLE_BOTTOM_SHADOW");
    m_UserTableLeft.LoadImages(hModule, L"CARD_USER_TABLE_LEFT", L"USER_TABLE_LEFT_SHADOW");
    m_UserTableRight.LoadImages(hModule, L"CARD_USER_TABLE_RIGHT", L"USER_TABLE_RIGHT_SHADOW");
    return true;
}

// Centres a number on (x, y) from a sheet of 11 cells: the sign in cell 0, digit d in cell d + 1.
// The sign cell is painted for each value, negative or not. With frames of 10 px, 13 starts at x -
// 15 with the sign, then 1 at x - 5 and 3 at x + 5.
void DrawNumber(CDC* pDC, CPngImage& Digits, int nNumber, int x, int y) {
    if (Digits.IsNull()) {
        REPORT();
        return;
    }
    // Negating as unsigned also works for the smallest int, whose positive value does not fit an
    // int.
    unsigned int uValue = nNumber < 0 ? 0u - (unsigned int)nNumber : (unsigned int)nNumber;
    int nFrame = Digits.GetWidth() / 11, nHeight = Digits.GetHeight();
    int nDigits = 0;
    for (unsigned int v = uValue; nDigits == 0 || v != 0; v /= 10) nDigits++;
    int nLeft = x - (nDigits + 1) * nFrame / 2, yTop = y - nHeight / 2;
    // Digits from the last one leftwards, then the sign in front.
    int xDigit = nLeft + nDigits * nFrame;
    unsigned int v = uValue;
    for (int i = 0; i < nDigits; i++, v /= 10, xDigit -= nFrame)
        Digits.DrawImage(pDC, xDigit, yTop, nFrame, nHeight, (int)(v % 10 + 1) * nFrame, 0);
    Digits.DrawImage(pDC, nLeft, yTop, nFrame, nHeight, 0, 0);
}

// ---- CHeapCard ----

CHeapCard::CHeapCard()
    : m_nX(0), m_nY(0), m_nDirection(3), m_wPositionCount(WALL_POSITIONS), m_wTakenEnd(0), m_wTakenStart(0) {
    memset(m_cbPositions, 0, sizeof(m_cbPositions));
}

CHeapCard::~CHeapCard() {}

void CHeapCard::SetDirection(int nDirection) {
    if (nDirection < 0 || nDirection > 3) {
        REPORT();
        return;
    }
    m_nDirection = nDirection;
}

void CHeapCard::SetAnchor(int x, int y) {
    m_nX = x;
    m_nY = y;
}

void CHeapCard::ResetWall() {
    memset(m_cbPositions, 0, sizeof(m_cbPositions));
    m_wTakenEnd = 0;
    m_wTakenStart = 0;
}

// The two counts may not overlap, so their sum is limited to the wall's positions. The WORDs are
// added as int, so the sum cannot wrap before the test. A rejected call leaves the old counts.
bool CHeapCard::SetTakenCounts(WORD wFromEnd, WORD wFromStart) {
    if (wFromEnd + wFromStart > m_wPositionCount) {
        REPORT();
        return false;
    }
    m_wTakenEnd = wFromEnd;
    m_wTakenStart = wFromStart;
    return true;
}

// Puts a tile byte on a position, where 0 means face down and WALL_GONE removed. The taken counts
// stay as they are, and a face-up tile is shown even inside the taken part.
bool CHeapCard::SetFaceUp(WORD wPosition, BYTE cbTile) {
    if (wPosition >= WALL_POSITIONS) {
        REPORT();
        return false;
    }
    m_cbPositions[wPosition] = cbTile;
    return true;
}

// Removes wCount positions from wPosition downwards: 5 and 3 clear 5, 4 and 3. The count may be at
// most wPosition + 1, or the index would fall below 0.
bool CHeapCard::MarkGone(WORD wPosition, WORD wCount) {
    if (wPosition >= WALL_POSITIONS || wCount > wPosition + 1) {
        REPORT();
        return false;
    }
    for (WORD i = 0; i < wCount; i++) m_cbPositions[wPosition - i] = WALL_GONE;
    return true;
}

namespace {
// The position of the c-th tile taken from the end: stack by stack from
// stack 17 down, upper tile first (34, 35, 32, 33, ...).
int EndPosition(int c) {
    // With 36 positions, c = 1 gives n = 35, which is odd, so 34; c = 2 gives 34, which is even,
    // so 35. Swapping the pair is what puts the upper tile first.
    int n = WALL_POSITIONS - c;
    return (n & 1) ? n - 1 : n + 1;
}
// Its inverse.
int EndRank(int nPosition) { return (nPosition & 1) ? 37 - nPosition : 35 - nPosition; }
bool IsFaceUp(BYTE cbPosition) { return cbPosition != 0 && cbPosition != WALL_GONE; }
}  // namespace

// Taken tiles are a run from position 0 upwards and a run in end order. With 2 taken from the
// start and 1 from the end, positions 0, 1 and 34 are taken.
bool CHeapCard::IsTaken(WORD wPosition) const {
    if (wPosition >= WALL_POSITIONS) return false;
    return wPosition < m_wTakenStart || EndRank(wPosition) <= m_wTakenEnd;
}

WORD CHeapCard::NextEnd(WORD wEnd) const {
    // Face-up tiles stay in the wall and are passed over.
    do {
        // Steps at least once, then on while the tile just reached is face up. If 34 is face up, a
        // count of 0 becomes 2 and the tile really taken is 35. Passed tiles thus count as taken
        // although Draw still shows them.
        wEnd++;
    } while (wEnd + m_wTakenStart < m_wPositionCount && IsFaceUp(m_cbPositions[EndPosition(wEnd)]));
    return wEnd;
}

// Takes one tile from either end and returns false when the wall is used up. The sum of both
// counts guards each step, so the two ends cannot cross here.
bool CHeapCard::TakeFromWall(bool bFromStart) {
    if (m_wTakenEnd + m_wTakenStart >= m_wPositionCount) return false;
    if (bFromStart) {
        do {
            m_wTakenStart++;
        } while (m_wTakenEnd + m_wTakenStart < m_wPositionCount && IsFaceUp(m_cbPositions[m_wTakenStart - 1]));
    } else {
        m_wTakenEnd = NextEnd(m_wTakenEnd);
    }
    return true;
}

// Looks ahead with the same search as NextEnd but changes nothing, so it names the tile that the
// next take from the end will reach. Both must keep the same loop. A used-up wall gives position
// 0.
WORD CHeapCard::GetNextEndPosition() const {
    if (m_wTakenEnd + m_wTakenStart >= m_wPositionCount) return 0;
    WORD wEnd = m_wTakenEnd + 1;
    while (wEnd + m_wTakenStart < m_wPositionCount && IsFaceUp(m_cbPositions[EndPosition(wEnd)])) wEnd++;
    return (WORD)EndPosition(wEnd);
}

// On the top and right walls the anchor is the corner of stack 17, and stack 0 lies farthest from
// it. On the bottom wall it is the upper right end of the row, on the left wall the lower end of
// the column.
CPoint CHeapCard::StackPoint(int nStack) const {
    CCardResource& Res = g_CardResource;
    int nStackWidth = Res.m_ImageDoubleH.GetWidth();
    switch (m_nDirection) {
    case TILE_DIR_TOP: return CPoint(m_nX + (WALL_STACKS - 1 - nStack) * nStackWidth, m_nY);
    case TILE_DIR_RIGHT: return CPoint(m_nX, m_nY + (WALL_STACKS - 1 - nStack) * WALL_V_STEP);
    case TILE_DIR_BOTTOM: return CPoint(m_nX - WALL_STACKS * nStackWidth + nStack * nStackWidth, m_nY);
    default: {
        // Chosen so that the picture of stack 17 ends at m_nY: its top is yFirst + 17 * 22, which
        // comes to m_nY less the height of the double picture.
        int yFirst = m_nY - WALL_STACKS * WALL_V_STEP - Res.m_ImageDoubleV.GetHeight() + WALL_V_STEP;
        return CPoint(m_nX, yFirst + nStack * WALL_V_STEP);
    }
    }
}

// An index past the end is reported and then clamped, so callers still get a point on the wall.
// Even positions are upper tiles, odd ones lower: 35 is the lower tile of stack 17.
CPoint CHeapCard::GetPositionPoint(WORD wPosition) const {
    if (wPosition >= WALL_POSITIONS) {
        REPORT();
        wPosition = WALL_POSITIONS - 1;
    }
    CPoint pt = StackPoint(wPosition / 2);
    if (wPosition & 1) pt.y += WALL_LOWER;
    return pt;
}

CPoint CHeapCard::GetTakePoint(bool bFromStart) const {
    if (!bFromStart) return GetPositionPoint(GetNextEndPosition());
    WORD wStart = m_wTakenStart;
    while (wStart + 1 + m_wTakenEnd < m_wPositionCount && IsFaceUp(m_cbPositions[wStart])) wStart++;
    return GetPositionPoint(wStart < WALL_POSITIONS ? wStart : WALL_POSITIONS - 1);
}

void CHeapCard::Draw(CDC* pDC) {
    CCardResource& Res = g_CardResource;
    bool bVertical = (m_nDirection & 1) != 0;
    CPngImage& Single = bVertical ? Res.m_ImageSingleV : (m_nDirection == 0 ? Res.m_ImageSingleH : Res.m_ImageSingleB);
    CPngImage& Double = bVertical ? Res.m_ImageDoubleV : (m_nDirection == 0 ? Res.m_ImageDoubleH : Res.m_ImageDoubleB);
    CPngImage& SingleShadow =
        bVertical ? Res.m_ShadowSingleV : (m_nDirection == 0 ? Res.m_ShadowSingleH : Res.m_ShadowSingleB);
    CPngImage& DoubleShadow =
        bVertical ? Res.m_ShadowDoubleV : (m_nDirection == 0 ? Res.m_ShadowDoubleH : Res.m_ShadowDoubleB);
    CCardListImage& Faces =
        m_nDirection == 0 ? Res.m_TableTop : (m_nDirection == 2 ? Res.m_TableBottom : Res.m_TableLeft);
    int nFaceCx = bVertical ? WALL_V_FACE_CX : WALL_H_FACE_CX;
    int nFaceCy = bVertical ? WALL_V_FACE_CY : WALL_H_FACE_CY;
    // Screen order: stacks 17 to 0 on the top and right walls, 0 to 17 on the others.
    for (int i = 0; i < WALL_STACKS; i++) {
        int nStack = (m_nDirection == 0 || m_nDirection == 1) ? WALL_STACKS - 1 - i : i;
        WORD wUpper = (WORD)(nStack * 2), wLower = (WORD)(nStack * 2 + 1);
        BYTE cbUpper = m_cbPositions[wUpper], cbLower = m_cbPositions[wLower];
        bool bUpperTaken = IsTaken(wUpper), bLowerTaken = IsTaken(wLower);
        // A tile shows while it is in the untaken part and not gone, or face up.
        bool bUpper = bUpperTaken ? IsFaceUp(cbUpper) : cbUpper != WALL_GONE;
        bool bLower = bLowerTaken ? IsFaceUp(cbLower) : cbLower != WALL_GONE;
        if (!bUpper && !bLower) continue;
        CPoint pt = StackPoint(nStack);
        if (bUpper && bLower)
            DrawPng(pDC, DoubleShadow, pt.x, pt.y);
        else
            DrawPng(pDC, SingleShadow, pt.x, bLower ? pt.y + WALL_LOWER : pt.y);
        if (!bUpperTaken && !bLowerTaken && cbUpper == 0 && cbLower == 0) {
            DrawPng(pDC, Double, pt.x, pt.y);
            continue;
        }
        // Two face-up tiles left standing in the taken part share one double picture, with both
        // faces over it; otherwise each tile that shows gets its own single picture.
        bool bBothUp = bUpperTaken && bLowerTaken && bUpper && bLower;
        if (bBothUp) DrawPng(pDC, Double, pt.x, pt.y);
        // The lower tile is painted first, because the upper one starts 10 px higher and overlaps
        // it.
        if (bLower) {
            if (!bBothUp) DrawPng(pDC, Single, pt.x, pt.y + WALL_LOWER);
            if (IsFaceUp(cbLower)) Faces.DrawTileScaled(pDC, cbLower, pt.x, pt.y + WALL_LOWER, nFaceCx, nFaceCy, false);
        }
        if (bUpper) {
            if (!bBothUp) DrawPng(pDC, Single, pt.x, pt.y);
            if (IsFaceUp(cbUpper)) Faces.DrawTileScaled(pDC, cbUpper, pt.x, pt.y, nFaceCx, nFaceCy, false);
        }
    }
}

// ---- CDiscardCard ----

CDiscardCard::CDiscardCard() : m_cbRowPlaces(10), m_cbRowCount(0), m_nX(0), m_nY(0), m_nDirection(3) {}

CDiscardCard::~CDiscardCard() {}

// Call before tiles are added: the offsets stored in m_Items are not computed again for the new
// direction.
void CDiscardCard::SetOrientation(int nDirection) {
    if (nDirection < 0 || nDirection > 3) {
        REPORT();
        return;
    }
    m_nDirection = nDirection;
    m_cbRowPlaces = (BYTE)RowSize();
}

void CDiscardCard::SetAnchor(int x, int y) {
    m_nX = x;
    m_nY = y;
}

CCardListImage& CDiscardCard::Strip() const {
    switch (m_nDirection) {
    case TILE_DIR_TOP: return g_CardResource.m_TableTop;
    case TILE_DIR_RIGHT: return g_CardResource.m_TableRight;
    case TILE_DIR_BOTTOM: return g_CardResource.m_TableBottom;
    default: return g_CardResource.m_TableLeft;
    }
}

// Offset of place k, counted from 1, in the row with nPlaces places. Each row is two places
// shorter than the one before, so h is the row's number from 0 and also its inset in tiles. With a
// row size of 10, nPlaces 8 gives h = 1; at the bottom, k = 1 then lies one tile width in and 32
// px up.
CPoint CDiscardCard::PlaceOffset(int nPlaces, int k) const {
    int h = (RowSize() - nPlaces) / 2;
    CCardListImage& Faces = Strip();
    switch (m_nDirection) {
    case TILE_DIR_TOP: return CPoint(-(k + h) * Faces.GetWidth(), h * 32);
    case TILE_DIR_RIGHT: return CPoint(-h * Faces.GetWidth(), (1 - k - h) * 24 - Faces.GetHeight());
    case TILE_DIR_BOTTOM: return CPoint((k + h - 1) * Faces.GetWidth(), -h * 32);
    default: return CPoint(h * Faces.GetWidth(), (k + h) * 24 - 24);
    }
}

// Replays the tiles through AppendDiscard, so the row state ends as if they had come one by one. A
// null list just empties the heap.
void CDiscardCard::SetDiscards(const BYTE* pTiles, int nCount) {
    m_Items.RemoveAll();
    m_cbRowPlaces = (BYTE)RowSize();
    m_cbRowCount = 0;
    if (pTiles == nullptr) return;
    for (int i = 0; i < nCount; i++) AppendDiscard(pTiles[i]);
}

void CDiscardCard::AppendDiscard(BYTE cbTile) {
    int nPlaces = m_cbRowPlaces, k = m_cbRowCount + 1;
    if (k > nPlaces) {
        // Rows hold 10, 8, 6, 4 and 2 places when the row size is 10, so 30 tiles fit; from the
        // 31st on only the last item's tile byte changes and the count stays.
        if (nPlaces <= 2) {
            // The last row is full: its last place is reused.
            if (m_Items.GetCount() > 0) m_Items[m_Items.GetCount() - 1].nTile = cbTile;
            return;
        }
        nPlaces -= 2;
        k = 1;
    }
    m_cbRowPlaces = (BYTE)nPlaces;
    m_cbRowCount = (BYTE)k;
    CPoint pt = PlaceOffset(nPlaces, k);
    tagDiscardItem Item = {cbTile, pt.x, pt.y, 0};
    m_Items.Add(Item);
}

bool CDiscardCard::RemoveDiscards(int nCount) {
    if (nCount < 0 || nCount > m_Items.GetCount()) {
        REPORT();
        return false;
    }
    m_Items.RemoveAt(m_Items.GetCount() - nCount, nCount);
    int nLeft = nCount;
    // Steps back a row while more tiles go than the row holds; the earlier rows are full. With 10
    // and 2 tiles, removing 5 takes 2, returns to the row of 10 and leaves 7 there. Removing
    // exactly a row's tiles keeps that row with a count of 0, so the next tile starts it again.
    while (nLeft > m_cbRowCount && m_cbRowPlaces < RowSize()) {
        nLeft -= m_cbRowCount;
        m_cbRowPlaces += 2;
        m_cbRowCount = m_cbRowPlaces;
    }
    m_cbRowCount = nLeft > m_cbRowCount ? 0 : (BYTE)(m_cbRowCount - nLeft);
    return true;
}

void CDiscardCard::SetMark(int nIndex) {
    for (int i = 0; i < m_Items.GetCount(); i++) m_Items[i].nMark = (i == nIndex) ? 1 : 0;
}

// Index of the first tile with the byte 0x11, or else of the last tile; -1 when there are none.
int CDiscardCard::FindDiscard() const {
    for (int i = 0; i < m_Items.GetCount(); i++)
        if (m_Items[i].nTile == 0x11) return i;
    return m_Items.GetCount() - 1;
}

// Repeats the row step of AppendDiscard without storing it, and adds the anchor to get a screen
// point. A change to one must go into the other, or the point would miss the place where the tile
// lands.
CPoint CDiscardCard::GetNextDiscardPoint() const {
    int nPlaces = m_cbRowPlaces, k = m_cbRowCount + 1;
    if (k > nPlaces) {
        if (nPlaces <= 2 && m_Items.GetCount() > 0) {
            const tagDiscardItem& Last = m_Items[m_Items.GetCount() - 1];
            return CPoint(m_nX + Last.x, m_nY + Last.y);
        }
        nPlaces -= 2;
        k = 1;
    }
    CPoint pt = PlaceOffset(nPlaces, k);
    return CPoint(m_nX + pt.x, m_nY + pt.y);
}

void CDiscardCard::Draw(CDC* pDC) {
    CCardListImage& Faces = Strip();
    int nCount = m_Items.GetCount();
    auto DrawItem = [&](int i) {
        const tagDiscardItem& Item = m_Items[i];
        Faces.DrawTile(pDC, (BYTE)Item.nTile, m_nX + Item.x, m_nY + Item.y, true);
    };
    // Rows are runs of items with one y (top and bottom) or one x (left and right).
    auto RowEnd = [&](int nFirst) {
        int nEnd = nFirst + 1;
        bool bVertical = (m_nDirection & 1) != 0;
        while (nEnd < nCount && (bVertical ? m_Items[nEnd].x == m_Items[nFirst].x : m_Items[nEnd].y == m_Items[nFirst].y))
            nEnd++;
        return nEnd;
    };
    // Each case paints from left to right and from top to bottom, so where tiles overlap the right
    // or lower one lies over the other. On top, the places run leftwards, which is why each row is
    // walked from its last item; at the bottom, later rows lie higher and are painted first.
    switch (m_nDirection) {
    case TILE_DIR_TOP:
        for (int nFirst = 0; nFirst < nCount;) {
            int nEnd = RowEnd(nFirst);
            for (int i = nEnd - 1; i >= nFirst; i--) DrawItem(i);
            nFirst = nEnd;
        }
        break;
    case TILE_DIR_RIGHT:
        for (int i = nCount - 1; i >= 0; i--) DrawItem(i);
        break;
    case TILE_DIR_BOTTOM: {
        int nEnd = nCount;
        while (nEnd > 0) {
            int nFirst = nEnd - 1;
            while (nFirst > 0 && m_Items[nFirst - 1].y == m_Items[nEnd - 1].y) nFirst--;
            for (int i = nFirst; i < nEnd; i++) DrawItem(i);
            nEnd = nFirst;
        }
        break;
    }
    default:
        for (int i = 0; i < nCount; i++) DrawItem(i);
        break;
    }
}

// ---- CCardControl ----

CCardControl::CCardControl()
    : m_bResponsive(0), m_bShowFaces(0), m_bUnused(0), m_bUserTable(0), m_bTableMode(0), m_bCompact(0),
      m_bHasCurrent(0), m_bSidewaysClaim(0), m_bViewFlag(0), m_nDirection(2), m_nX(0), m_nY(0), m_nXMode(1),
      m_nYMode(1), m_nMeldGap(10), m_nReserved(0), m_wHandCount(0), m_wHovered(HAND_NONE), m_cbMeldCount(0),
      m_nWidth(0), m_nHeight(0), m_nLeft(0), m_nTop(0), m_bDrawShadow(true) {
    memset(&m_Current, 0, sizeof(m_Current));
    memset(m_Hand, 0, sizeof(m_Hand));
    memset(m_Melds, 0, sizeof(m_Melds));
}

CCardControl::~CCardControl() {}

void CCardControl::SetDirection(int nDirection) {
    if (nDirection < 0 || nDirection > 3) {
        REPORT();
        return;
    }
    m_nDirection = nDirection;
    RecalcLayout();
}

void CCardControl::SetAnchor(int x, int y, int nXMode, int nYMode) {
    if (nXMode < 0 || nXMode > 2 || nYMode < 0 || nYMode > 2) {
        REPORT();
        return;
    }
    m_nX = x;
    m_nY = y;
    m_nXMode = nXMode;
    m_nYMode = nYMode;
    RecalcLayout();
}

bool CCardControl::SetHandTiles(const BYTE* pTiles, int nCount, BYTE cbCurrent) {
    if (nCount < 0 || nCount > MAX_COUNT || (nCount > 0 && pTiles == nullptr)) {
        REPORT();
        return false;
    }
    memset(m_Hand, 0, sizeof(m_Hand));
    memset(&m_Current, 0, sizeof(m_Current));
    int nHand = nCount < HAND_MAX ? nCount : HAND_MAX;
    // Without a given current tile, the last tile of a full set is split off as the current one. A
    // meld counts as three, so with one meld that happens at MAX_COUNT - 3 tiles. The melds must
    // therefore be set before the hand.
    if (cbCurrent == 0 && nCount > 0 && nCount + 3 * m_cbMeldCount == MAX_COUNT) {
        cbCurrent = pTiles[nCount - 1];
        nHand = nCount - 1;
    }
    for (int i = 0; i < nHand; i++) m_Hand[i].cbTile = pTiles[i];
    m_wHandCount = (WORD)nHand;
    m_Current.cbTile = cbCurrent;
    m_bHasCurrent = cbCurrent != 0;
    // The indexes have new tiles behind them now, so an old hover must not survive.
    m_wHovered = HAND_NONE;
    RecalcLayout();
    return true;
}

bool CCardControl::SetHandCount(int nCount, bool bHasCurrent) {
    if (nCount < 0 || nCount > HAND_MAX) {
        REPORT();
        return false;
    }
    memset(m_Hand, 0, sizeof(m_Hand));
    memset(&m_Current, 0, sizeof(m_Current));
    m_wHandCount = (WORD)nCount;
    m_bHasCurrent = bHasCurrent;
    m_wHovered = HAND_NONE;
    RecalcLayout();
    return true;
}

bool CCardControl::AppendTiles(const BYTE* pTiles, int nCount) {
    int nHeld = m_wHandCount + (m_bHasCurrent ? 1 : 0);
    // The limits are tested before a tile is stored, so a refused call changes nothing. If there
    // already is a current tile, the new ones must fit in the hand's slots, because the overflow
    // branch below would overwrite it.
    if (nCount < 0 || (nCount > 0 && pTiles == nullptr) || nHeld + nCount > MAX_COUNT ||
        (m_bHasCurrent && m_wHandCount + nCount > HAND_MAX)) {
        REPORT();
        return false;
    }
    for (int i = 0; i < nCount; i++) {
        if (m_wHandCount < HAND_MAX) {
            m_Hand[m_wHandCount].cbRaised = 0;
            m_Hand[m_wHandCount].cbGreyed = 0;
            m_Hand[m_wHandCount].cbTile = pTiles[i];
            m_wHandCount++;
        } else {
            m_Current.cbRaised = 0;
            m_Current.cbGreyed = 0;
            m_Current.cbTile = pTiles[i];
            m_bHasCurrent = 1;
        }
    }
    RecalcLayout();
    return true;
}

// Counts one more tile without giving it a byte. It becomes the current tile if asked and free,
// else it joins the hand, and only with a full hand does it fall back to the current place; with
// both taken it fails.
bool CCardControl::AppendTile(bool bAsCurrent) {
    if (bAsCurrent && !m_bHasCurrent) {
        m_bHasCurrent = 1;
    } else if (m_wHandCount < HAND_MAX) {
        m_wHandCount++;
    } else if (!m_bHasCurrent) {
        m_bHasCurrent = 1;
    } else {
        REPORT();
        return false;
    }
    RecalcLayout();
    return true;
}

void CCardControl::SetHasCurrent(bool bOn) {
    m_bHasCurrent = bOn;
    // Otherwise OnClick would send the byte of a tile that is no longer held.
    if (!bOn && m_wHovered == HAND_CURRENT) m_wHovered = HAND_NONE;
    RecalcLayout();
}

void CCardControl::SetTableMode(bool bOn) {
    m_bTableMode = bOn;
    RecalcLayout();
}

void CCardControl::SetUserTable(bool bOn) {
    m_bUserTable = bOn;
    RecalcLayout();
}

void CCardControl::SetSidewaysClaim(bool bOn) {
    m_bSidewaysClaim = bOn;
    RecalcLayout();
}

void CCardControl::SetCompact(bool bOn) {
    m_bCompact = bOn;
    RecalcLayout();
}

void CCardControl::SetShowFaces(bool bOn) {
    m_bShowFaces = bOn;
    RecalcLayout();
}

void CCardControl::SetMeldGap(int nGap) {
    m_nMeldGap = nGap;
    RecalcLayout();
}

namespace {
// Gives the flag to the listed tiles (each the first item still without it)
// or, without a list, to every item and the current tile.
template <class Field>
void MarkTiles(tagHandTile* pHand, int nCount, tagHandTile& Current, const BYTE* pTiles, int nTiles, bool bOn,
               Field Flag) {
    BYTE cbOn = bOn ? 1 : 0;
    if (pTiles == nullptr || nTiles <= 0) {
        for (int i = 0; i < nCount; i++) Flag(pHand[i]) = cbOn;
        Flag(Current) = cbOn;
        return;
    }
    for (int t = 0; t < nTiles; t++) {
        bool bTaken = false;
        for (int i = 0; i < nCount && !bTaken; i++) {
            // Tiles that already have the flag are passed over, so a list of 0x11, 0x11 sets two
            // separate tiles. Only when the hand has no match left is the current tile tried.
            if (pHand[i].cbTile == pTiles[t] && Flag(pHand[i]) != cbOn) {
                Flag(pHand[i]) = cbOn;
                bTaken = true;
            }
        }
        if (!bTaken && Current.cbTile == pTiles[t]) Flag(Current) = cbOn;
    }
}
}  // namespace

void CCardControl::SetGreyed(const BYTE* pTiles, int nCount, bool bOn) {
    MarkTiles(m_Hand, m_wHandCount, m_Current, pTiles, nCount, bOn, [](tagHandTile& t) -> BYTE& { return t.cbGreyed; });
    RecalcLayout();
}

void CCardControl::SetRaised(const BYTE* pTiles, int nCount, bool bOn) {
    MarkTiles(m_Hand, m_wHandCount, m_Current, pTiles, nCount, bOn, [](tagHandTile& t) -> BYTE& { return t.cbRaised; });
    RecalcLayout();
}

bool CCardControl::SetMeld(int nIndex, const BYTE* pTiles, int nCount, WORD wKind, DWORD dwExposed, BYTE cbProvider) {
    // An index equal to the count adds a meld, a lower one replaces it, and a higher one is
    // refused so that the melds stay without gaps.
    if (nIndex < 0 || nIndex >= 4 || nIndex > m_cbMeldCount || pTiles == nullptr || nCount < 1 || nCount > 4 ||
        cbProvider > TILE_DIR_NONE) {
        REPORT();
        return false;
    }
    tagMeldItem& Meld = m_Melds[nIndex];
    memset(&Meld, 0, sizeof(Meld));
    Meld.wKind = wKind;
    Meld.cbCount = (BYTE)nCount;
    Meld.cbProvider = cbProvider;
    Meld.dwExposed = dwExposed;
    memcpy(Meld.cbTiles, pTiles, (size_t)nCount);
    if (nIndex == m_cbMeldCount) m_cbMeldCount++;
    RecalcLayout();
    return true;
}

bool CCardControl::AddMeld(const BYTE* pTiles, int nCount, WORD wKind, DWORD dwExposed, BYTE cbProvider) {
    if (m_cbMeldCount >= 4) {
        REPORT();
        return false;
    }
    return SetMeld(m_cbMeldCount, pTiles, nCount, wKind, dwExposed, cbProvider);
}

bool CCardControl::ClearMelds() {
    if (m_cbMeldCount == 0) return false;
    m_cbMeldCount = 0;
    memset(m_Melds, 0, sizeof(m_Melds));
    RecalcLayout();
    return true;
}

BYTE CCardControl::GetHandTile(int nIndex) const {
    if (nIndex < 0 || nIndex >= HAND_MAX) {
        REPORT();
        return 0;
    }
    return m_bShowFaces ? m_Hand[nIndex].cbTile : 0;
}

BYTE CCardControl::GetCurrentTile() const {
    if (!m_bHasCurrent) {
        REPORT();
        return 0;
    }
    return m_bShowFaces ? m_Current.cbTile : 0;
}

BYTE CCardControl::GetMeldTile(int nMeld, int nPosition) const {
    if (nMeld < 0 || nMeld >= m_cbMeldCount || nPosition < 0 || nPosition >= 4) {
        REPORT();
        return 0;
    }
    const tagMeldItem& Meld = m_Melds[nMeld];
    // Of a kong whose dwExposed is not 1, the first three tiles come back as 0 and only the fourth
    // as itself.
    if ((Meld.wKind & ACT_KONG) != 0 && Meld.dwExposed != 1 && nPosition < 3) return 0;
    return Meld.cbTiles[nPosition];
}

bool CCardControl::IsRaised(int nIndex) const {
    if (nIndex == HAND_CURRENT) return m_Current.cbRaised != 0;
    return nIndex >= 0 && nIndex < HAND_MAX && m_Hand[nIndex].cbRaised != 0;
}

bool CCardControl::IsGreyed(int nIndex) const {
    if (nIndex == HAND_CURRENT) return m_Current.cbGreyed != 0;
    return nIndex >= 0 && nIndex < HAND_MAX && m_Hand[nIndex].cbGreyed != 0;
}

CCardListImage& CCardControl::TableStrip() const {
    CCardResource& Res = g_CardResource;
    switch (m_nDirection) {
    case TILE_DIR_TOP: return Res.m_TableTop;
    case TILE_DIR_RIGHT: return Res.m_TableRight;
    case TILE_DIR_BOTTOM: return m_bUserTable ? Res.m_UserTableBottom : Res.m_TableBottom;
    default: return Res.m_TableLeft;
    }
}

CCardListImage* CCardControl::SideStrip(const tagMeldItem& Meld) const {
    if (!m_bSidewaysClaim || Meld.cbProvider >= TILE_DIR_NONE) return nullptr;
    // Only a neighbour's tile lies sideways. Direction 2 and provider 3 differ by 1, which is odd;
    // provider 0 sits opposite, and the difference of -2 is even, so no strip is chosen.
    if (((Meld.cbProvider - m_nDirection) & 1) == 0) return nullptr;
    CCardResource& Res = g_CardResource;
    if (m_nDirection & 1) return &Res.m_TableTop;
    bool bUser = m_nDirection == TILE_DIR_BOTTOM && m_bUserTable;
    if (Meld.cbProvider == TILE_DIR_LEFT) return bUser ? &Res.m_UserTableRight : &Res.m_TableRight;
    return bUser ? &Res.m_UserTableLeft : &Res.m_TableLeft;
}

CSize CCardControl::MeldSize(const tagMeldItem& Meld) const {
    CCardListImage& Faces = TableStrip();
    CCardListImage* pSide = SideStrip(Meld);
    int fw = Faces.GetWidth(), fh = Faces.GetHeight();
    switch (m_nDirection) {
    case TILE_DIR_TOP:
    case TILE_DIR_BOTTOM: {
        int cx = m_nMeldGap + (pSide ? 2 * fw + pSide->GetWidth() : 3 * fw);
        // The extra height is the rise of a fourth tile; 8 and 12 must match the values that
        // DrawMeldTop and DrawMeldBottom pass on.
        return CSize(cx, fh + (m_nDirection == TILE_DIR_TOP ? 8 : 12));
    }
    default: {
        // Three tiles at steps of 24 px reach fh + 48, and 8 px remain as a gap.
        int cy = fh + 56;
        // With the sideways tile on top the steps are 32 and 24, so the last tile ends at fh + 56
        // and the same 8 px make fh + 64.
        if (pSide != nullptr)
            cy = Meld.cbProvider == TILE_DIR_TOP ? fh + 64 : fh + g_CardResource.m_TableTop.GetHeight() + 32;
        return CSize(fw, cy);
    }
    }
}

// Works out the sizes of the melds, the concealed hand and the shown hand, picks the hand that the
// table mode asks for, and places the whole by anchor and modes. The Draw methods and hit testing
// use these members, so a change of state or pictures has to be followed by a call.
void CCardControl::RecalcLayout() {
    CCardResource& Res = g_CardResource;
    int n = m_wHandCount;
    bool bCurrent = m_bHasCurrent != 0;
    bool bVertical = (m_nDirection & 1) != 0;
    // Melds.
    m_MeldsSize = CSize(0, 0);
    for (int i = 0; i < m_cbMeldCount; i++) {
        CSize s = MeldSize(m_Melds[i]);
        if (bVertical) {
            m_MeldsSize.cy += s.cy;
            if (s.cx > m_MeldsSize.cx) m_MeldsSize.cx = s.cx;
        } else {
            m_MeldsSize.cx += s.cx;
            if (s.cy > m_MeldsSize.cy) m_MeldsSize.cy = s.cy;
        }
    }
    // Concealed hand.
    m_ConcealedSize = CSize(0, 0);
    if (n > 0 || bCurrent) {
        switch (m_nDirection) {
        case TILE_DIR_TOP: {
            int bw = Res.m_ImageUserTop.GetWidth();
            m_ConcealedSize = CSize(n * bw + (bCurrent ? bw + CURRENT_GAP : 0) + 8, Res.m_ImageUserTop.GetHeight() + 10);
            break;
        }
        case TILE_DIR_BOTTOM: {
            int fw = Res.m_UserBottom.GetWidth();
            m_ConcealedSize = CSize(n * fw + (bCurrent ? fw + CURRENT_GAP : 0) + 8, Res.m_UserBottom.GetHeight() + 5);
            break;
        }
        default: {
            CPngImage& Back = m_nDirection == TILE_DIR_RIGHT ? Res.m_ImageUserRight : Res.m_ImageUserLeft;
            int bh = Back.GetHeight();
            // Backs overlap at a step of 25 px, so only one counts with its full height: 13 backs
            // take bh + 300.
            m_ConcealedSize = CSize(Back.GetWidth() + 10,
                                    (n > 0 ? bh + BACK_STEP * (n - 1) : 0) + (bCurrent ? bh + CURRENT_GAP : 0) + 8);
            break;
        }
        }
    }
    // Shown hand.
    m_ShownSize = CSize(0, 0);
    if (n > 0 || bCurrent) {
        CCardListImage& Faces = TableStrip();
        int fw = Faces.GetWidth(), fh = Faces.GetHeight();
        if (!bVertical) {
            int cx = m_bCompact ? fw + 8 : n * fw + (bCurrent ? fw + 10 : 0) + 8;
            m_ShownSize = CSize(cx, fh + (m_nDirection == TILE_DIR_TOP ? 10 : 0));
        } else {
            // Must agree with DrawShownStrip. The last of n tiles ends at 24 * (n - 1) + fh; a gap
            // of 15 and the current tile add fh + 15, which makes 24 * n + 2 * fh - 9. The closing
            // 8 px are a margin.
            int cy = m_bCompact ? fh + 8 : SIDE_STEP * n + (bCurrent ? 2 * fh - 9 : fh - SIDE_STEP) + 8;
            m_ShownSize = CSize(fw + 10, cy);
        }
    }
    CSize Hand = m_bTableMode ? m_ShownSize : m_ConcealedSize;
    if (bVertical) {
        m_nWidth = Hand.cx > m_MeldsSize.cx ? Hand.cx : m_MeldsSize.cx;
        m_nHeight = Hand.cy + m_MeldsSize.cy;
    } else {
        m_nWidth = Hand.cx + m_MeldsSize.cx;
        m_nHeight = Hand.cy > m_MeldsSize.cy ? Hand.cy : m_MeldsSize.cy;
    }
    // The share of a size that is measured off at the anchor: for 200 px, mode 0 gives 0, mode 1
    // gives 100 and mode 2 gives 200.
    auto Part = [](int nSize, int nMode) { return nMode == 0 ? 0 : (nMode == 1 ? nSize / 2 : nSize); };
    switch (m_nDirection) {
    case TILE_DIR_TOP:
        // Mirrored for the player on top: mode 0 puts the right edge on the anchor and mode 2 the
        // left edge. The right player's height is mirrored in the same way.
        m_nLeft = m_nX + Part(m_nWidth, m_nXMode) - m_nWidth;
        m_nTop = m_nY - Part(m_nHeight, m_nYMode);
        break;
    case TILE_DIR_RIGHT:
        m_nLeft = m_nX - Part(m_nWidth, m_nXMode);
        m_nTop = m_nY + Part(m_nHeight, m_nYMode) - m_nHeight;
        break;
    case TILE_DIR_BOTTOM: {
        // The current tile's share is left out of the alignment, so the hand does not jump when
        // that tile comes or goes. With 40 px tiles a concealed hand grows by 48, and those 48 are
        // taken off again before centring.
        int nCurrent = 0;
        if (bCurrent) nCurrent = m_bTableMode ? TableStrip().GetWidth() + 10 : Res.m_UserBottom.GetWidth() + CURRENT_GAP;
        if (m_bTableMode && m_bCompact) nCurrent = 0;
        m_nLeft = m_nX - Part(m_nWidth - nCurrent, m_nXMode);
        m_nTop = m_nY - Part(m_nHeight, m_nYMode);
        break;
    }
    default:
        m_nLeft = m_nX - Part(m_nWidth, m_nXMode);
        m_nTop = m_nY - Part(m_nHeight, m_nYMode);
        break;
    }
}

int CCardControl::HandLeft() const { return m_nLeft + m_MeldsSize.cx; }

// Box of one concealed tile for the bottom player, at the same place where DrawConcealedBottom
// paints it. The 5 px added to the height cover both the raised and the lowered place.
CRect CCardControl::GetTileRect(int nIndex) const {
    int fw = g_CardResource.m_UserBottom.GetWidth(), fh = g_CardResource.m_UserBottom.GetHeight();
    int nTop = m_nTop + m_nHeight - m_ConcealedSize.cy;
    int x = HandLeft() + (nIndex == HAND_CURRENT ? m_wHandCount * fw + CURRENT_GAP : nIndex * fw);
    return CRect(x, nTop, x + fw, nTop + fh + 5);
}

WORD CCardControl::HitTest(POINT pt) const {
    if (m_bTableMode || m_nDirection != TILE_DIR_BOTTOM) return HAND_NONE;
    int fw = g_CardResource.m_UserBottom.GetWidth();
    if (fw <= 0) return HAND_NONE;
    int nTop = m_nTop + m_nHeight - m_ConcealedSize.cy;
    int dx = pt.x - HandLeft(), dy = pt.y - nTop;
    // The last 8 px of the width are a margin without a tile. The first rows are left out because
    // a tile that is not raised starts 5 px down.
    if (dx < 0 || dx > m_ConcealedSize.cx - 8 || dy <= 4 || dy > m_ConcealedSize.cy) return HAND_NONE;
    int nIndex = dx / fw;
    if (nIndex < m_wHandCount) return m_Hand[nIndex].cbGreyed ? HAND_NONE : (WORD)nIndex;
    // The gap belongs to no tile: with 13 tiles of 40 px, dx 525 gives index 13, past the hand,
    // but the current tile starts at 528.
    int nCurrentLeft = m_wHandCount * fw + CURRENT_GAP;
    if (m_bHasCurrent && dx >= nCurrentLeft && dx < nCurrentLeft + fw && !m_Current.cbGreyed) return HAND_CURRENT;
    return HAND_NONE;
}

// Moves the raised state from the old tile to the one under the pointer and returns true when
// rcInvalid has to be repainted. Works only for a responsive concealed hand; HitTest limits it
// further to the bottom player.
bool CCardControl::OnMouseMove(POINT pt, CRect& rcInvalid) {
    rcInvalid.SetRectEmpty();
    if (!m_bResponsive || m_bTableMode) return false;
    WORD wHit = HitTest(pt);
    if (wHit == m_wHovered) return false;
    if (m_wHovered != HAND_NONE) rcInvalid = GetTileRect(m_wHovered);
    if (wHit != HAND_NONE) rcInvalid |= GetTileRect(wHit);
    rcInvalid.InflateRect(40, 10);
    tagHandTile* pOld = m_wHovered == HAND_CURRENT ? &m_Current : (m_wHovered < HAND_MAX ? &m_Hand[m_wHovered] : nullptr);
    tagHandTile* pNew = wHit == HAND_CURRENT ? &m_Current : (wHit < HAND_MAX ? &m_Hand[wHit] : nullptr);
    if (pOld != nullptr) pOld->cbRaised = 0;
    if (pNew != nullptr) pNew->cbRaised = 1;
    // Stored before the message goes out: SendMessage returns only after the window has handled
    // it, so a handler that asks this control finds the new state.
    m_wHovered = wHit;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->SendMessage(WM_HAND_TILE_HOVER, pNew != nullptr ? pNew->cbTile : 0, 0);
    return true;
}

// Acts on the tile stored by the last OnMouseMove, so it takes no point. A tile byte of 0 has
// nothing to send. True means that the main window was sent the tile.
bool CCardControl::OnClick() {
    if (m_wHovered == HAND_NONE) return false;
    BYTE cbTile = m_wHovered == HAND_CURRENT ? m_Current.cbTile : m_Hand[m_wHovered].cbTile;
    if (cbTile == 0) return false;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr) return false;
    pMainWnd->SendMessage(WM_HAND_TILE_CLICK, cbTile, 0);
    return true;
}

void CCardControl::Draw(CDC* pDC, bool bShadow) {
    m_bDrawShadow = bShadow;
    switch (m_nDirection) {
    case TILE_DIR_TOP: DrawTop(pDC); break;
    case TILE_DIR_RIGHT: DrawRight(pDC); break;
    case TILE_DIR_BOTTOM: DrawBottom(pDC); break;
    default: DrawLeft(pDC); break;
    }
}

// Directions: 2 and 3 draw the melds in order and then the hand; 0 and 1
// the hand and then the melds from the last to the first.
void CCardControl::DrawBottom(CDC* pDC) {
    // The parts differ in height and stand on a common bottom line, so each top is worked out from
    // nBottom.
    int x = m_nLeft, nBottom = m_nTop + m_nHeight;
    for (int i = 0; i < m_cbMeldCount; i++) {
        CSize s = MeldSize(m_Melds[i]);
        DrawMeldBottom(pDC, i, x, nBottom - s.cy);
        x += s.cx;
    }
    if (m_bTableMode)
        DrawShownBottom(pDC, x, nBottom - m_ShownSize.cy);
    else
        DrawConcealedBottom(pDC, x, nBottom - m_ConcealedSize.cy);
}

void CCardControl::DrawLeft(CDC* pDC) {
    int y = m_nTop;
    for (int i = 0; i < m_cbMeldCount; i++) {
        DrawMeldLeft(pDC, i, m_nLeft, y);
        y += MeldSize(m_Melds[i]).cy;
    }
    if (m_bTableMode)
        DrawShownLeft(pDC, m_nLeft, y);
    else
        DrawConcealedLeft(pDC, m_nLeft, y);
}

void CCardControl::DrawTop(CDC* pDC) {
    CSize Hand = m_bTableMode ? m_ShownSize : m_ConcealedSize;
    if (m_bTableMode)
        DrawShownTop(pDC, m_nLeft, m_nTop);
    else
        DrawConcealedTop(pDC, m_nLeft, m_nTop);
    int x = m_nLeft + Hand.cx;
    for (int i = m_cbMeldCount - 1; i >= 0; i--) {
        DrawMeldTop(pDC, i, x, m_nTop);
        x += MeldSize(m_Melds[i]).cx;
    }
}

void CCardControl::DrawRight(CDC* pDC) {
    CSize Hand = m_bTableMode ? m_ShownSize : m_ConcealedSize;
    int nRight = m_nLeft + m_nWidth;
    if (m_bTableMode)
        DrawShownRight(pDC, nRight - Hand.cx, m_nTop);
    else
        DrawConcealedRight(pDC, nRight - Hand.cx, m_nTop);
    int y = m_nTop + Hand.cy;
    for (int i = m_cbMeldCount - 1; i >= 0; i--) {
        CSize s = MeldSize(m_Melds[i]);
        DrawMeldRight(pDC, i, nRight - s.cx, y);
        y += s.cy;
    }
}

// Puts the arrow of the providing direction on the meld. There is none while sideways claims are
// on, if no direction is given or if the player's own direction is the provider. The sheet has
// four frames in direction order.
void CCardControl::DrawArrow(CDC* pDC, const tagMeldItem& Meld, int xCentre, int yCentre) {
    if (m_bSidewaysClaim || Meld.cbProvider >= TILE_DIR_NONE || Meld.cbProvider == m_nDirection) return;
    CPngImage& Arrows = g_CardResource.m_ImageArrows;
    if (Arrows.IsNull()) return;
    int nFrame = Arrows.GetWidth() / 4, nHeight = Arrows.GetHeight();
    Arrows.DrawImage(pDC, xCentre - nFrame / 2, yCentre - nHeight / 2, nFrame, nHeight, Meld.cbProvider * nFrame, 0);
}

void CCardControl::DrawHorizontalMeld(CDC* pDC, int nMeld, int x, int y, int nKongRise) {
    const tagMeldItem& Meld = m_Melds[nMeld];
    CCardListImage& Faces = TableStrip();
    CCardListImage* pSide = SideStrip(Meld);
    int fw = Faces.GetWidth(), fh = Faces.GetHeight();
    // The row is lowered by the rise, so the fourth tile, painted nKongRise higher, starts exactly
    // at y and stays inside MeldSize.
    int ySlot = y + nKongRise;
    // The sideways tile: the first from the left player, the last from the right.
    int nSideways = pSide == nullptr ? -1 : (Meld.cbProvider == TILE_DIR_LEFT ? 0 : 2);
    int xTile = x, xMiddle = x;
    for (int i = 0; i < 3 && i < Meld.cbCount; i++) {
        if (i == nSideways) {
            pSide->DrawTile(pDC, GetMeldTile(nMeld, i), xTile, ySlot + fh - pSide->GetHeight(), m_bDrawShadow);
            xTile += pSide->GetWidth();
        } else {
            if (i == 1) xMiddle = xTile;
            Faces.DrawTile(pDC, GetMeldTile(nMeld, i), xTile, ySlot, m_bDrawShadow);
            xTile += fw;
        }
    }
    // Lies over the middle tile. xMiddle is set there because only the first or the last tile can
    // lie sideways.
    if (Meld.cbCount == 4) Faces.DrawTile(pDC, GetMeldTile(nMeld, 3), xMiddle, ySlot - nKongRise, m_bDrawShadow);
    DrawArrow(pDC, Meld, (x + xTile) / 2, ySlot + fh / 2);
}

void CCardControl::DrawVerticalMeld(CDC* pDC, int nMeld, int x, int y) {
    const tagMeldItem& Meld = m_Melds[nMeld];
    CCardListImage& Faces = TableStrip();
    CCardListImage* pSide = SideStrip(Meld);
    int fw = Faces.GetWidth(), fh = Faces.GetHeight();
    // The sideways tile: the first from the top player, the last from the bottom.
    int nSideways = pSide == nullptr ? -1 : (Meld.cbProvider == TILE_DIR_TOP ? 0 : 2);
    int yTile = y, yMiddle = y;
    for (int i = 0; i < 3 && i < Meld.cbCount; i++) {
        if (i == nSideways) {
            pSide->DrawTile(pDC, GetMeldTile(nMeld, i), x + (fw - pSide->GetWidth()) / 2, yTile, m_bDrawShadow);
            yTile += SIDE_SIDEWAYS_STEP;
        } else {
            if (i == 1) yMiddle = yTile;
            Faces.DrawTile(pDC, GetMeldTile(nMeld, i), x, yTile, m_bDrawShadow);
            yTile += SIDE_STEP;
        }
    }
    if (Meld.cbCount == 4) Faces.DrawTile(pDC, GetMeldTile(nMeld, 3), x, yMiddle - 12, m_bDrawShadow);
    // yTile has already moved past the last tile, so one step is taken back: with three upright
    // tiles the centre is y + 24 + fh / 2.
    DrawArrow(pDC, Meld, x + fw / 2, (y + yTile - SIDE_STEP + fh) / 2);
}

void CCardControl::DrawMeldLeft(CDC* pDC, int nMeld, int x, int y) { DrawVerticalMeld(pDC, nMeld, x, y); }

void CCardControl::DrawMeldRight(CDC* pDC, int nMeld, int x, int y) { DrawVerticalMeld(pDC, nMeld, x, y); }

void CCardControl::DrawMeldBottom(CDC* pDC, int nMeld, int x, int y) { DrawHorizontalMeld(pDC, nMeld, x, y, 12); }

void CCardControl::DrawMeldTop(CDC* pDC, int nMeld, int x, int y) { DrawHorizontalMeld(pDC, nMeld, x, y, 8); }

// A shown hand: on the right and on top the current tile comes first and the
// hand follows from its last tile; elsewhere the hand and then the current tile.
void CCardControl::DrawShownStrip(CDC* pDC, int x, int y, bool bVertical, bool bCurrentFirst) {
    CCardListImage& Faces = TableStrip();
    int nStep = bVertical ? SIDE_STEP : Faces.GetWidth();
    // These gaps are counted in RecalcLayout as well, so both must change together.
    int nCurrentGap = bVertical ? 15 : 10;
    int nCurrentSpan = (bVertical ? Faces.GetHeight() : Faces.GetWidth()) + nCurrentGap;
    int n = m_wHandCount;
    auto At = [&](int nOffset, BYTE cbTile) {
        Faces.DrawTile(pDC, cbTile, bVertical ? x : x + nOffset, bVertical ? y + nOffset : y, m_bDrawShadow);
    };
    // Compact hands show one tile, the current one or else the last of the hand, with the count of
    // tiles over it when there is more than one.
    if (m_bCompact) {
        BYTE cbTile = m_bHasCurrent ? m_Current.cbTile : (n > 0 ? m_Hand[n - 1].cbTile : 0);
        At(0, cbTile);
        int nCount = n + (m_bHasCurrent ? 1 : 0);
        if (nCount > 1)
            DrawNumber(pDC, g_CardResource.m_ImageDigits, nCount, x + Faces.GetWidth() / 2, y + Faces.GetHeight() / 2);
        return;
    }
    if (bCurrentFirst) {
        int nOffset = 0;
        if (m_bHasCurrent) {
            At(0, m_Current.cbTile);
            nOffset = nCurrentSpan;
        }
        for (int j = 0; j < n; j++) At(nOffset + j * nStep, m_Hand[n - 1 - j].cbTile);
    } else {
        for (int i = 0; i < n; i++) At(i * nStep, m_Hand[i].cbTile);
        if (m_bHasCurrent) {
            int nLast = n > 0 ? (n - 1) * nStep + (bVertical ? Faces.GetHeight() : Faces.GetWidth()) + nCurrentGap : 0;
            At(nLast, m_Current.cbTile);
        }
    }
}

void CCardControl::DrawShownLeft(CDC* pDC, int x, int y) { DrawShownStrip(pDC, x, y, true, false); }

void CCardControl::DrawShownRight(CDC* pDC, int x, int y) { DrawShownStrip(pDC, x, y, true, m_bDrawShadow); }

void CCardControl::DrawShownBottom(CDC* pDC, int x, int y) { DrawShownStrip(pDC, x, y, false, false); }

void CCardControl::DrawShownTop(CDC* pDC, int x, int y) { DrawShownStrip(pDC, x, y, false, m_bDrawShadow); }

// Only backs are painted, as the tile bytes are not read. The current tile stands at the left end,
// then the hand follows after the gap.
void CCardControl::DrawConcealedTop(CDC* pDC, int x, int y) {
    CCardResource& Res = g_CardResource;
    int bw = Res.m_ImageUserTop.GetWidth();
    int xTile = x;
    if (m_bHasCurrent) {
        if (m_bDrawShadow) DrawPng(pDC, Res.m_ShadowUserTop, xTile, y);
        DrawPng(pDC, Res.m_ImageUserTop, xTile, y);
        xTile += bw + CURRENT_GAP;
    }
    for (int i = 0; i < m_wHandCount; i++, xTile += bw) {
        if (m_bDrawShadow) DrawPng(pDC, Res.m_ShadowUserTop, xTile, y);
        DrawPng(pDC, Res.m_ImageUserTop, xTile, y);
    }
}

void CCardControl::DrawConcealedRight(CDC* pDC, int x, int y) {
    CCardResource& Res = g_CardResource;
    int yTile = y;
    if (m_bHasCurrent) {
        if (m_bDrawShadow) DrawPng(pDC, Res.m_ShadowUserRight, x, yTile);
        DrawPng(pDC, Res.m_ImageUserRight, x, yTile);
        yTile += BACK_STEP + CURRENT_GAP;
    }
    for (int i = 0; i < m_wHandCount; i++, yTile += BACK_STEP) {
        if (m_bDrawShadow) DrawPng(pDC, Res.m_ShadowUserRight, x, yTile);
        DrawPng(pDC, Res.m_ImageUserRight, x, yTile);
    }
}

void CCardControl::DrawConcealedLeft(CDC* pDC, int x, int y) {
    CCardResource& Res = g_CardResource;
    // Right-aligned in the hand's column.
    int xTile = x + m_ConcealedSize.cx - 10 - Res.m_ImageUserLeft.GetWidth();
    int yTile = y;
    for (int i = 0; i < m_wHandCount; i++, yTile += BACK_STEP) {
        if (m_bDrawShadow) DrawPng(pDC, Res.m_ShadowUserLeft, xTile, yTile);
        DrawPng(pDC, Res.m_ImageUserLeft, xTile, yTile);
    }
    if (m_bHasCurrent) {
        yTile += CURRENT_GAP;
        if (m_bDrawShadow) DrawPng(pDC, Res.m_ShadowUserLeft, xTile, yTile);
        DrawPng(pDC, Res.m_ImageUserLeft, xTile, yTile);
    }
}

void CCardControl::DrawConcealedBottom(CDC* pDC, int x, int y) {
    CCardResource& Res = g_CardResource;
    int fw = Res.m_UserBottom.GetWidth();
    BYTE cbWild = Res.m_cbWildTile;
    auto DrawOne = [&](const tagHandTile& Tile, int xTile) {
        CCardListImage& Faces = Tile.cbGreyed ? Res.m_UserBottomGrayed : Res.m_UserBottom;
        // With faces hidden the byte becomes 0, which also keeps the wildcard mark from giving a
        // tile away.
        BYTE cbTile = m_bShowFaces ? Tile.cbTile : 0;
        // The shadow lies 5 px down, 3 px to the right under a raised tile;
        // a tile that is not raised is drawn 5 px lower.
        if (m_bDrawShadow) Faces.DrawShadow(pDC, Tile.cbRaised ? xTile + 3 : xTile, y + 5);
        int yTile = Tile.cbRaised ? y : y + 5;
        Faces.DrawTile(pDC, cbTile, xTile, yTile, false);
        if (cbWild != 0 && cbTile == cbWild) DrawPng(pDC, Res.m_ImageWildMark, xTile, yTile);
    };
    for (int i = 0; i < m_wHandCount; i++) DrawOne(m_Hand[i], x + i * fw);
    // The same offset as in GetTileRect and HitTest; if one changes, hover and painting no longer
    // meet.
    if (m_bHasCurrent) DrawOne(m_Current, x + m_wHandCount * fw + CURRENT_GAP);
}
