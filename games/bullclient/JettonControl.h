// One betting area's pile of chips on the ox view: the amount it stands for
// and a picture per chip, placed by the area's coordinate file.
#pragma once
#include "framework/framework.h"
#include "controls/SkinImage.h"
#include <string>
#include <vector>

// One chip picture of a pile: its chip index and its centre relative to the
// pile's origin.
struct tagJettonInfo {
    WORD wJettonIndex;
    WORD wReserved;
    int nXPos;
    int nYPos;
};
static_assert(sizeof(tagJettonInfo) == 12, "chip record");

// Told the area to repaint when a pile's pictures moved or changed.
struct IJettonRepaintSink {
    virtual void OnJettonRepaint(const RECT& rcDirty) = 0;
};

class CJettonControl {
public:
    CJettonControl();
    virtual ~CJettonControl();
    CJettonControl(const CJettonControl&) = delete;
    CJettonControl& operator=(const CJettonControl&) = delete;

    // Coordinate file 0 to 3 (areas 1 to 4).
    void SetFileIndex(BYTE cbFile) { m_cbFile = cbFile; }
    BYTE GetFileIndex() const { return m_cbFile; }
    void SetOrigin(int x, int y) { m_ptOrigin.x = x, m_ptOrigin.y = y; }
    void SetSpreadMode(BYTE cbSpread) { m_cbSpread = cbSpread; }
    void SetRepaintSink(IJettonRepaintSink* pSink) { m_pSink = pSink; }
    // 255 draws opaque, anything else blends with that alpha.
    void SetAlpha(BYTE cbAlpha);
    BYTE GetAlpha() const { return m_cbAlpha; }

    // A bet at (x, y): positive amounts add their chips there, negative ones
    // rebuild the pile from the new amount.
    void AddJetton(int x, int y, LONGLONG llScore);
    // The pile rebuilt from an amount, every chip at its own point of the
    // coordinate file.
    void SetJettonScore(LONGLONG llScore);
    void ClearJetton();
    LONGLONG GetJettonScore() const { return m_llScore; }

    void DrawJetton(CDC* pDC);

    const std::vector<tagJettonInfo>& GetJettons() const { return m_Jettons; }
    // The union of the drawn chip pictures (empty when none).
    const RECT& GetCoverRect() const { return m_rcCover; }
    // One point of this pile's coordinate file (a random one where a key is
    // missing), as the view reads it for a bet.
    POINT ReadPoint(int nPoint) const;
    std::wstring GetPointFile() const;
    // The chip sheet's cell.
    static int GetCellWidth();
    static int GetCellHeight();

protected:
    void AppendChips(LONGLONG llScore, bool bOwnPoints, int x, int y);
    void RefreshCover();

    WCHAR m_szProgramFolder[MAX_PATH];
    BYTE m_cbFile = 0;
    BYTE m_cbAlpha = 255;
    BYTE m_cbSpread = 1;
    LONGLONG m_llScore = 0;
    POINT m_ptOrigin = {0, 0};
    std::vector<tagJettonInfo> m_Jettons;
    RECT m_rcCover = {0, 0, 0, 0};
    IJettonRepaintSink* m_pSink = nullptr;

    static CPngImage s_ImageJetton;
    static int s_nInstances;
};
