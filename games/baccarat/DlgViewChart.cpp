// The history chart window: statistics, bead plate and road, composed on the
// layered glass window at every refresh.
#include "games/baccarat/DlgViewChart.h"
#include <stdio.h>
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <gdiplus.h>
#include "games/baccarat/res/BaccaratViewIds.h"

namespace {

// These colours mark the side each figure belongs to in the statistics.
const COLORREF PLAYER_COLOR = RGB(0, 0, 255);
const COLORREF TIE_COLOR = RGB(0, 255, 0);
const COLORREF BANKER_COLOR = RGB(255, 0, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgViewChart, CGlassDialog)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgViewChart::CDlgViewChart()
    : CGlassDialog(IDD_DLG_VIEW_CHART, L"GAME_END", L"PNG", nullptr, nullptr),
      m_bImagesLoaded(false),
      m_pImageBack(nullptr),
      m_pImagePair(nullptr) {
    // LoadImages fills entries 1 to 3 only, so entry 0 stays null and a cell of kind 0 draws
    // nothing.
    for (int i = 0; i < 4; i++) m_pImageBead[i] = m_pImageRoad[i] = nullptr;
}

CDlgViewChart::~CDlgViewChart() {
    // The window goes first, while the images and records that its painting uses still exist.
    if (m_hWnd != nullptr) DestroyWindow();
    DeleteImage(m_pImageBack);
    DeleteImage(m_pImagePair);
    for (int i = 0; i < 4; i++) {
        DeleteImage(m_pImageBead[i]);
        DeleteImage(m_pImageRoad[i]);
    }
}

void CDlgViewChart::DoDataExchange(CDataExchange* pDX) {
    CGlassDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btClose);
}

BOOL CDlgViewChart::OnInitDialog() {
    CGlassDialog::OnInitDialog();
    m_btClose.SetButtonImage(IDB_CHART_CLOSE, AfxGetInstanceHandle(), false, false, RGB(255, 0, 255));
    // The size is set in pixels here, because the chart is laid out in fixed pixel positions and
    // not in dialog units.
    SetWindowPos(nullptr, 0, 0, CHART_WIDTH, CHART_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    m_btClose.SetWindowPos(nullptr, 464, 2, 16, 16, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The game is recorded even while the window is hidden; only the repaint is skipped, and a later
// paint draws from the full records.
void CDlgViewChart::SetGameHistory(const tagClientGameRecord& ClientGameRecord) {
    m_Records.SetGameHistory(ClientGameRecord);
    if (m_hWnd != nullptr && IsWindowVisible()) Refresh();
}

void CDlgViewChart::OnLButtonDown(UINT nFlags, CPoint Point) {
    CGlassDialog::OnLButtonDown(nFlags, Point);
    // Windows takes this as a press on the title bar and starts its move loop, so the chart can be
    // dragged by its client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(Point.x, Point.y));
}

// Runs at the first paint and does its work once. The chart owns the images until its destructor
// deletes them.
void CDlgViewChart::LoadImages() {
    if (m_bImagesLoaded) return;
    // Set before the loads, so a picture that fails is not tried again at each paint. DrawChart
    // therefore tests the pointers before it draws.
    m_bImagesLoaded = true;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    m_pImageBack = LoadImageW(L"CHART_BACK", L"PNG", hInstance);
    m_pImageBead[ROAD_PLAYER] = LoadImageW(L"CHART_XIAN", L"PNG", hInstance);
    m_pImageBead[ROAD_BANKER] = LoadImageW(L"CHART_ZHUANG", L"PNG", hInstance);
    m_pImageBead[ROAD_TIE] = LoadImageW(L"CHART_PING", L"PNG", hInstance);
    m_pImageRoad[ROAD_PLAYER] = LoadImageW(L"CHART_XIAN_EX", L"PNG", hInstance);
    m_pImageRoad[ROAD_BANKER] = LoadImageW(L"CHART_ZHUANG_EX", L"PNG", hInstance);
    m_pImageRoad[ROAD_TIE] = LoadImageW(L"CHART_PING_EX", L"PNG", hInstance);
    m_pImagePair = LoadImageW(L"TWO_PAIR_FLAG", L"PNG", hInstance);
}

// The window size is ignored because all chart positions are fixed.
void CDlgViewChart::DrawView(Gdiplus::Graphics& graphics, int, int) { DrawChart(graphics); }

// Draws one line centred on nXPos with its top at nYPos. The font is made and deleted within the
// call, and without a font the text is left out.
void CDlgViewChart::DrawString(Gdiplus::Graphics& graphics, const wchar_t* pszText, int nXPos, int nYPos,
                               COLORREF crText) {
    LOGFONTW lf = {};
    // A negative height asks for the character height, here 14 pixels, and not the cell height.
    lf.lfHeight = -14;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    wcscpy(lf.lfFaceName, L"宋体");
    Gdiplus::Font* pFont = CreateGlassFont(lf, 0);
    if (pFont == nullptr) return;
    // GDI+ takes alpha, red, green and blue, while a COLORREF holds its parts in another order, so
    // they are passed one by one.
    Gdiplus::SolidBrush Brush(Gdiplus::Color(255, GetRValue(crText), GetGValue(crText), GetBValue(crText)));
    Gdiplus::StringFormat Format;
    Format.SetAlignment(Gdiplus::StringAlignmentCenter);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    graphics.DrawString(pszText, -1, pFont, Gdiplus::PointF((Gdiplus::REAL)nXPos, (Gdiplus::REAL)nYPos), &Format,
                        &Brush);
    delete pFont;
}

// Paints from back to front: background, statistics, bead plate, road. Later parts cover earlier
// ones, so the order matters.
void CDlgViewChart::DrawChart(Gdiplus::Graphics& graphics) {
    LoadImages();
    // Passing the pixel size keeps GDI+ from scaling the picture by its stored resolution.
    if (m_pImageBack != nullptr) graphics.DrawImage(m_pImageBack, 0, 0, m_pImageBack->GetWidth(), m_pImageBack->GetHeight());

    // The statistics of the bead plate.
    const tagChartStatistics Stat = m_Records.GetStatistics();
    // A line shows either a count or a share: a non-null pShare selects the share, and nValue is
    // then ignored. The pointers lead into Stat, which must outlive the loop.
    struct tagLine {
        int nValue;
        const float* pShare;
        int nXPos, nYPos;
        COLORREF crText;
    };
    // The upper row at y = 19 gives wins and share for each result; the lower row at y = 51 gives
    // pairs and kings for player and banker.
    const tagLine Lines[] = {
        {Stat.nPlayerWins, nullptr, 63, 19, PLAYER_COLOR},    {0, &Stat.fPlayerShare, 108, 19, PLAYER_COLOR},
        {Stat.nTies, nullptr, 215, 19, TIE_COLOR},            {0, &Stat.fTieShare, 260, 19, TIE_COLOR},
        {Stat.nBankerWins, nullptr, 362, 19, BANKER_COLOR},   {0, &Stat.fBankerShare, 407, 19, BANKER_COLOR},
        {Stat.nPlayerPairs, nullptr, 85, 51, PLAYER_COLOR},   {Stat.nBankerPairs, nullptr, 210, 51, BANKER_COLOR},
        {Stat.nPlayerKings, nullptr, 322, 51, PLAYER_COLOR},  {Stat.nBankerKings, nullptr, 435, 51, BANKER_COLOR},
    };
    for (const tagLine& Line : Lines) {
        wchar_t szText[32];
        if (Line.pShare != nullptr) {
            wcsncpy(szText, CChartRecords::FormatShare(*Line.pShare).c_str(), 31);
            // Neither wcsncpy nor _snwprintf ends the text when it fills the space, so the last
            // place is set by hand.
            szText[31] = 0;
        } else {
            _snwprintf(szText, 31, L"%d", Line.nValue);
            szText[31] = 0;
        }
        DrawString(graphics, szText, Line.nXPos, Line.nYPos, Line.crText);
    }

    // The bead plate.
    const int nPairHalf = m_pImagePair != nullptr ? (int)m_pImagePair->GetWidth() / 2 : 0;
    // The pair picture holds two marks side by side, the banker's in the left half and the
    // player's in the right. With no picture both sizes are 0.
    const int nPairHeight = m_pImagePair != nullptr ? (int)m_pImagePair->GetHeight() : 0;
    for (int i = 0; i < m_Records.GetBeadCount(); i++) {
        const tagChartCell Cell = m_Records.GetBeadCell(i);
        // The mask keeps the index within the four entries whatever the kind is.
        Gdiplus::Image* pImage = m_pImageBead[Cell.cbKind & 3];
        if (pImage != nullptr) graphics.DrawImage(pImage, Cell.nX, Cell.nY, pImage->GetWidth(), pImage->GetHeight());
        if (m_pImagePair == nullptr) continue;
        const tagClientGameRecord& Record = m_Records.GetBead(i);
        // The banker's mark sits 2 pixels in from the cell's top left corner.
        if (Record.cbBankerTwoPair != 0)
            graphics.DrawImage(m_pImagePair, Gdiplus::Rect(Cell.nX + 2, Cell.nY + 2, nPairHalf, nPairHeight), 0, 0,
                               nPairHalf, nPairHeight, Gdiplus::UnitPixel);
        // The player's mark ends 28 pixels into the cell both ways: a half 10 wide and 12 high
        // starts at +18, +16. Both marks can appear on one bead.
        if (Record.cbPlayerTwoPair != 0)
            graphics.DrawImage(m_pImagePair,
                               Gdiplus::Rect(Cell.nX + 28 - nPairHalf, Cell.nY + 28 - nPairHeight, nPairHalf,
                                             nPairHeight),
                               nPairHalf, 0, nPairHalf, nPairHeight, Gdiplus::UnitPixel);
    }

    // The road; one that runs full starts again with the next paint.
    tagChartCell Cells[MAX_ROAD_RECORD];
    bool bRestarted = false;
    // The layout fills at most the array's MAX_ROAD_RECORD cells and reports through bRestarted
    // whether the road began anew.
    const int nCells = m_Records.LayoutRoad(Cells, bRestarted);
    for (int i = 0; i < nCells; i++) {
        Gdiplus::Image* pImage = m_pImageRoad[Cells[i].cbKind & 3];
        if (pImage != nullptr)
            graphics.DrawImage(pImage, Cells[i].nX, Cells[i].nY, pImage->GetWidth(), pImage->GetHeight());
    }
    // The chart can also be drawn without a window, and then there is nothing to invalidate.
    if (bRestarted && m_hWnd != nullptr) Invalidate(FALSE);
}
