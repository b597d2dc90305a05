// CDlgViewChart: the floating history chart of the baccarat view: the
// statistics of the recorded games, a bead plate of up to 80 games and a
// road of runs, on a layered glass dialog that the player drags about.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"
#include "games/baccarat/HistoryChart.h"

namespace Gdiplus {
class Image;
}

class CDlgViewChart : public CGlassDialog {
public:
    static const int CHART_WIDTH = 492;
    static const int CHART_HEIGHT = 391;

    CDlgViewChart();
    ~CDlgViewChart() override;

    // The game at the end of the road and bead lists; repaints when visible.
    void SetGameHistory(const tagClientGameRecord& ClientGameRecord);
    CChartRecords& GetRecords() { return m_Records; }
    // The chart as one paint draws it, for the layered window and for tests.
    void DrawChart(Gdiplus::Graphics& graphics);

    CSkinButton m_btClose;

protected:
    BOOL OnInitDialog() override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint Point);
    DECLARE_MESSAGE_MAP()

    void LoadImages();
    void DrawString(Gdiplus::Graphics& graphics, const wchar_t* pszText, int nXPos, int nYPos, COLORREF crText);

    CChartRecords m_Records;
    bool m_bImagesLoaded;
    Gdiplus::Image* m_pImageBack;
    Gdiplus::Image* m_pImageBead[4];  // by road kind 1-3
    Gdiplus::Image* m_pImageRoad[4];
    Gdiplus::Image* m_pImagePair;
};
