// The tiles of the mahjong table: face strips and the global image set, the
// walls, the discard areas and the players' hands with their melds. Plain
// objects drawn by the game view into its back buffer; the local hand reports
// the hovered and the clicked tile to the main window.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "framework/framework.h"
#include "controls/SkinImage.h"
#include "include/ArrayTemplate.h"

// Faces of a strip: the back, 27 suit tiles, 7 honours, 8 flowers.
#define TILE_FACE_COUNT 43

// Directions on the screen.
#define TILE_DIR_TOP 0
#define TILE_DIR_RIGHT 1
#define TILE_DIR_BOTTOM 2
#define TILE_DIR_LEFT 3
#define TILE_DIR_NONE 4

// Wall positions: 18 stacks of two.
#define WALL_POSITIONS 36
#define WALL_STACKS 18
#define WALL_GONE 255

// Hand indices.
#define HAND_MAX 13
#define HAND_CURRENT 13
#define HAND_NONE 0xFFFF

// Sent to the main window: the clicked tile, the hovered tile (0 when none).
#define WM_HAND_TILE_CLICK (WM_USER + 101)
#define WM_HAND_TILE_HOVER (WM_USER + 105)

class CCardListImage {
public:
    CCardListImage();
    virtual ~CCardListImage();

    bool LoadImages(HINSTANCE hModule, LPCWSTR pszFaces, LPCWSTR pszShadow);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The face of a tile code (0 the back), or -1 for a code that has none.
    static int FaceIndex(BYTE cbTile);
    void DrawTile(CDC* pDC, BYTE cbTile, int x, int y, bool bShadow);
    void DrawTileScaled(CDC* pDC, BYTE cbTile, int x, int y, int cx, int cy, bool bShadow);
    void DrawShadow(CDC* pDC, int x, int y);

protected:
    bool CanDraw(BYTE cbTile, int& nFace);

    int m_nWidth;
    int m_nHeight;
    CPngImage m_ImageFaces;
    CPngImage m_ImageShadow;
};

class CCardResource {
public:
    CCardResource();
    virtual ~CCardResource();
    bool LoadImages();

    BYTE m_cbWildTile;
    CPngImage m_ImageWildMark;
    CPngImage m_ImageUserTop, m_ImageUserLeft, m_ImageUserRight;
    CCardListImage m_UserBottom, m_UserBottomGrayed;
    CCardListImage m_TableTop, m_TableLeft, m_TableRight, m_TableBottom;
    CCardListImage m_UserTableBottom, m_UserTableLeft, m_UserTableRight;
    CPngImage m_ShadowUserTop, m_ShadowUserLeft, m_ShadowUserRight;
    CPngImage m_ShadowSingleV, m_ShadowSingleH, m_ShadowSingleB;
    CPngImage m_ShadowDoubleV, m_ShadowDoubleH, m_ShadowDoubleB;
    CPngImage m_ImageSingleV, m_ImageSingleH, m_ImageSingleB;
    CPngImage m_ImageDoubleV, m_ImageDoubleH, m_ImageDoubleB;
    CPngImage m_ImageArrows;
    CPngImage m_ImageWildFlag;
    CPngImage m_ImageDigits;
};

extern CCardResource g_CardResource;

// n with the eleven-frame digit strip, centred on x and vertically on y.
void DrawNumber(CDC* pDC, CPngImage& Digits, int nNumber, int x, int y);

class CHeapCard {
public:
    CHeapCard();
    virtual ~CHeapCard();

    void SetDirection(int nDirection);
    void SetAnchor(int x, int y);
    void ResetWall();
    bool SetTakenCounts(WORD wFromEnd, WORD wFromStart);
    bool SetFaceUp(WORD wPosition, BYTE cbTile);
    bool MarkGone(WORD wPosition, WORD wCount);
    bool TakeFromWall(bool bFromStart);
    WORD GetNextEndPosition() const;
    CPoint GetPositionPoint(WORD wPosition) const;
    CPoint GetTakePoint(bool bFromStart) const;
    void Draw(CDC* pDC);

    WORD GetTakenFromEnd() const { return m_wTakenEnd; }
    WORD GetTakenFromStart() const { return m_wTakenStart; }
    BYTE GetPosition(WORD wPosition) const { return wPosition < WALL_POSITIONS ? m_cbPositions[wPosition] : 0; }
    // Whether a position lies in a part already taken from either end.
    bool IsTaken(WORD wPosition) const;

protected:
    CPoint StackPoint(int nStack) const;
    WORD NextEnd(WORD wEnd) const;

    int m_nX;
    int m_nY;
    int m_nDirection;
    WORD m_wPositionCount;
    WORD m_wTakenEnd;
    WORD m_wTakenStart;
    BYTE m_cbPositions[WALL_POSITIONS];
};

struct tagDiscardItem {
    int nTile;
    int x;
    int y;
    int nMark;
};

class CDiscardCard {
public:
    CDiscardCard();
    virtual ~CDiscardCard();

    void SetOrientation(int nDirection);
    void SetAnchor(int x, int y);
    void SetDiscards(const BYTE* pTiles, int nCount);
    void AppendDiscard(BYTE cbTile);
    bool RemoveDiscards(int nCount);
    void SetMark(int nIndex);
    int FindDiscard() const;
    CPoint GetNextDiscardPoint() const;
    void Draw(CDC* pDC);

    int GetCount() const { return m_Items.GetCount(); }
    const tagDiscardItem& GetItem(int nIndex) const { return m_Items[nIndex]; }

protected:
    int RowSize() const { return (m_nDirection & 1) ? 10 : 12; }
    // Where a tile at place k of a row of nPlaces lies, from the anchor.
    CPoint PlaceOffset(int nPlaces, int k) const;
    CCardListImage& Strip() const;

    BYTE m_cbRowPlaces;
    BYTE m_cbRowCount;
    CArrayTemplate<tagDiscardItem, const tagDiscardItem&> m_Items;
    int m_nX;
    int m_nY;
    int m_nDirection;
};

struct tagHandTile {
    BYTE cbRaised;
    BYTE cbGreyed;
    BYTE cbTile;
};

struct tagMeldItem {
    WORD wKind;
    BYTE cbCount;
    BYTE cbProvider;
    DWORD dwExposed;
    BYTE cbTiles[4];
};

class CCardControl {
public:
    CCardControl();
    virtual ~CCardControl();

    void SetDirection(int nDirection);
    int GetDirection() const { return m_nDirection; }
    void SetAnchor(int x, int y, int nXMode, int nYMode);
    bool SetHandTiles(const BYTE* pTiles, int nCount, BYTE cbCurrent);
    bool SetHandCount(int nCount, bool bHasCurrent);
    bool AppendTiles(const BYTE* pTiles, int nCount);
    bool AppendTile(bool bAsCurrent);
    void SetHasCurrent(bool bOn);
    void SetTableMode(bool bOn);
    void SetUserTable(bool bOn);
    void SetSidewaysClaim(bool bOn);
    void SetCompact(bool bOn);
    void SetShowFaces(bool bOn);
    void SetResponsive(bool bOn) { m_bResponsive = bOn; }
    void SetViewFlag(bool bOn) { m_bViewFlag = bOn; }
    void SetMeldGap(int nGap);
    void SetGreyed(const BYTE* pTiles, int nCount, bool bOn);
    void SetRaised(const BYTE* pTiles, int nCount, bool bOn);
    bool AddMeld(const BYTE* pTiles, int nCount, WORD wKind, DWORD dwExposed, BYTE cbProvider);
    bool SetMeld(int nIndex, const BYTE* pTiles, int nCount, WORD wKind, DWORD dwExposed, BYTE cbProvider);
    bool ClearMelds();

    BYTE GetHandTile(int nIndex) const;
    BYTE GetCurrentTile() const;
    BYTE GetMeldTile(int nMeld, int nPosition) const;
    int GetHandCount() const { return m_wHandCount; }
    bool HasCurrent() const { return m_bHasCurrent; }
    int GetMeldCount() const { return m_cbMeldCount; }
    bool IsRaised(int nIndex) const;
    bool IsGreyed(int nIndex) const;
    WORD GetHovered() const { return m_wHovered; }
    CRect GetControlRect() const { return CRect(m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop + m_nHeight); }
    // The screen rectangle of hand tile nIndex (HAND_CURRENT for the current tile).
    CRect GetTileRect(int nIndex) const;

    WORD HitTest(POINT pt) const;
    bool OnMouseMove(POINT pt, CRect& rcInvalid);
    bool OnClick();
    void Draw(CDC* pDC, bool bShadow = true);

protected:
    virtual void DrawLeft(CDC* pDC);
    virtual void DrawBottom(CDC* pDC);
    virtual void DrawRight(CDC* pDC);
    virtual void DrawTop(CDC* pDC);
    virtual void DrawMeldLeft(CDC* pDC, int nMeld, int x, int y);
    virtual void DrawMeldBottom(CDC* pDC, int nMeld, int x, int y);
    virtual void DrawMeldRight(CDC* pDC, int nMeld, int x, int y);
    virtual void DrawMeldTop(CDC* pDC, int nMeld, int x, int y);
    virtual void DrawShownLeft(CDC* pDC, int x, int y);
    virtual void DrawShownBottom(CDC* pDC, int x, int y);
    virtual void DrawShownRight(CDC* pDC, int x, int y);
    virtual void DrawShownTop(CDC* pDC, int x, int y);
    virtual void DrawConcealedLeft(CDC* pDC, int x, int y);
    virtual void DrawConcealedBottom(CDC* pDC, int x, int y);
    virtual void DrawConcealedRight(CDC* pDC, int x, int y);
    virtual void DrawConcealedTop(CDC* pDC, int x, int y);

    void RecalcLayout();
    CCardListImage& TableStrip() const;
    // The side strip of a sideways tile of a meld, or null when it stands.
    CCardListImage* SideStrip(const tagMeldItem& Meld) const;
    CSize MeldSize(const tagMeldItem& Meld) const;
    int HandLeft() const;
    void DrawArrow(CDC* pDC, const tagMeldItem& Meld, int xCentre, int yCentre);
    void DrawShownStrip(CDC* pDC, int x, int y, bool bVertical, bool bCurrentFirst);
    void DrawVerticalMeld(CDC* pDC, int nMeld, int x, int y);
    void DrawHorizontalMeld(CDC* pDC, int nMeld, int x, int y, int nKongRise);

public:
    BYTE m_bResponsive;
    BYTE m_bShowFaces;
    BYTE m_bUnused;
    BYTE m_bUserTable;
    BYTE m_bTableMode;
    BYTE m_bCompact;
    BYTE m_bHasCurrent;
    BYTE m_bSidewaysClaim;
    BYTE m_bViewFlag;

protected:
    int m_nDirection;
    int m_nX, m_nY;
    int m_nXMode, m_nYMode;
    int m_nMeldGap;
    int m_nReserved;
    WORD m_wHandCount;
    WORD m_wHovered;
    tagHandTile m_Current;
    tagHandTile m_Hand[HAND_MAX];
    BYTE m_cbMeldCount;
    tagMeldItem m_Melds[4];
    CSize m_MeldsSize, m_ShownSize, m_ConcealedSize;
    int m_nWidth, m_nHeight, m_nLeft, m_nTop;
    bool m_bDrawShadow;
};
