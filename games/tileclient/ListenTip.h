// CListenTip: the tip above the local player's hand while the mouse rests on
// a tile: for that discard, the tiles the hand would then wait on and how
// many of each are still unseen. It is a left end, one middle cell per
// waiting tile and a right end ("LISTEN_INFO_L", "LISTEN_INFO_M",
// "LISTEN_INFO_R"), centred on the mouse's x and kept 5 pixels inside the
// view, its bottom on the view's tip line.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "framework/framework.h"
#include "controls/SkinImage.h"

#define MAX_LISTEN_WAIT 4

// One discard that keeps a waiting hand.
struct tagListenChoice {
    BYTE cbDiscardTile;
    BYTE cbWaitCount;                      // 1 to 4
    BYTE cbWaitTiles[MAX_LISTEN_WAIT];
    BYTE cbRemainCount[MAX_LISTEN_WAIT];   // copies not yet seen, 0 to 4
    BYTE cbReserved[4];
};
static_assert(sizeof(tagListenChoice) == 14, "tagListenChoice layout");

class CListenTip {
public:
    enum { EDGE_GAP = 5 };

    CListenTip();
    CListenTip(const CListenTip&) = delete;
    CListenTip& operator=(const CListenTip&) = delete;

    // The three pictures from the module's "PNG" resources.
    bool LoadImages(HINSTANCE hInstance);

    void HideTip();
    void SetListenInfo(const tagListenChoice& ListenChoice);
    void ShowTipAt(int nXPos);
    void SetViewSize(int nYPos, int nViewWidth);
    void Draw(CDC* pDC);

    bool IsVisible() const { return m_cbVisible != 0; }
    const tagListenChoice& GetListenInfo() const { return m_ListenChoice; }
    int GetXPos() const { return m_nXPos; }
    int GetYPos() const { return m_nYPos; }
    int GetViewWidth() const { return m_nViewWidth; }
    // The tip's place: centred on x, its bottom on the tip line.
    CRect GetTipRect();
    // A tile's name as the tip writes it ("三万", "东", "梅"), empty for no tile.
    static CString TileName(BYTE cbTile);

protected:
    int GetHalfWidth();
    void ClampPosition();

    BYTE m_cbVisible;
    tagListenChoice m_ListenChoice;
    int m_nXPos;
    int m_nYPos;
    int m_nViewWidth;
    CPngImage m_ImageLeft;
    CPngImage m_ImageMid;
    CPngImage m_ImageRight;
    CFont m_FaceFont;  // the tiles' names
};
