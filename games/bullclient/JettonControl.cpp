// A betting area's chip pile: its records, places, cover and drawing.
#include "games/bullclient/JettonControl.h"
#include "games/bullclient/BullHelpers.h"
#include <stdlib.h>
#include <time.h>

// One chip sheet shared by all piles: a constructor loads it when it is absent, and the last
// destructor frees it.
CPngImage CJettonControl::s_ImageJetton;
int CJettonControl::s_nInstances = 0;

CJettonControl::CJettonControl() {
    m_szProgramFolder[0] = 0;
    DWORD n = GetModuleFileNameW(nullptr, m_szProgramFolder, MAX_PATH);
    // A result of MAX_PATH or more means the path was cut off, so the folder is left empty rather
    // than wrong.
    if (n == 0 || n >= MAX_PATH) n = 0;
    m_szProgramFolder[n] = 0;
    WCHAR* pSlash = wcsrchr(m_szProgramFolder, L'\\');
    // Keeps the trailing backslash: C:\Game\ox.exe becomes C:\Game\.
    if (pSlash != nullptr) pSlash[1] = 0;
    srand((unsigned)time(nullptr));
    ++s_nInstances;
    if (s_ImageJetton.IsNull()) s_ImageJetton.LoadImageW(AfxGetInstanceHandle(), L"TABLE_JETTON");
}

CJettonControl::~CJettonControl() {
    if (--s_nInstances == 0) s_ImageJetton.DestroyImage();
}

// The sheet is one row of JETTON_COUNT cells. Without a sheet both sizes are 0, which leaves the
// cover empty.
int CJettonControl::GetCellWidth() { return s_ImageJetton.IsNull() ? 0 : s_ImageJetton.GetWidth() / JETTON_COUNT; }
int CJettonControl::GetCellHeight() { return s_ImageJetton.IsNull() ? 0 : s_ImageJetton.GetHeight(); }

std::wstring CJettonControl::GetPointFile() const { return GetJettonPointFile(m_szProgramFolder, m_cbFile); }

POINT CJettonControl::ReadPoint(int nPoint) const {
    POINT pt;
    ReadJettonPoint(GetPointFile(), nPoint, pt);
    return pt;
}

void CJettonControl::SetAlpha(BYTE cbAlpha) {
    if (cbAlpha == m_cbAlpha) return;
    m_cbAlpha = cbAlpha;
    // The chips do not move, so the stored cover is the whole area to repaint.
    if (m_pSink != nullptr && !IsRectEmpty(&m_rcCover)) m_pSink->OnJettonRepaint(m_rcCover);
}

void CJettonControl::AppendChips(LONGLONG llScore, bool bOwnPoints, int x, int y) {
    // Only the newest chips are ever drawn, so only they are kept: a huge
    // amount never turns into millions of records.
    BYTE cbChips[MAX_DRAWN_JETTON];
    int nChips = SplitJettonScore(llScore, cbChips, MAX_DRAWN_JETTON, nullptr);
    // Built once here, as the loop reads a point from the same file for every chip.
    std::wstring strFile = bOwnPoints ? GetPointFile() : std::wstring();
    for (int i = 0; i < nChips; i++) {
        tagJettonInfo Info = {};
        Info.wJettonIndex = cbChips[i];
        if (bOwnPoints) {
            POINT pt;
            // Picks point 0 to 199 at random, so two chips may land on the same one.
            ReadJettonPoint(strFile, rand() % 200, pt);
            Info.nXPos = pt.x, Info.nYPos = pt.y;
        } else {
            Info.nXPos = x, Info.nYPos = y;
        }
        m_Jettons.push_back(Info);
    }
    // New chips are appended at the back, so trimming the front drops the oldest. m_llScore still
    // holds the full amount.
    if (m_Jettons.size() > MAX_DRAWN_JETTON)
        m_Jettons.erase(m_Jettons.begin(), m_Jettons.end() - MAX_DRAWN_JETTON);
}

void CJettonControl::RefreshCover() {
    RECT rcOld = m_rcCover, rcNew = {0, 0, 0, 0};
    const int cx = GetCellWidth(), cy = GetCellHeight();
    if (m_llScore > 0) {
        for (const tagJettonInfo& Info : m_Jettons) {
            // Offsets are chip centres: origin (100, 50), chip (10, 20) and a 30 by 20 cell give
            // 95, 60 to 125, 80. DrawJetton uses the same formula; if the two differ, repaints
            // miss part of the chips.
            RECT rc = {m_ptOrigin.x + Info.nXPos - cx / 2, m_ptOrigin.y + Info.nYPos - cy / 2, 0, 0};
            rc.right = rc.left + cx, rc.bottom = rc.top + cy;
            UnionRect(&rcNew, &rcNew, &rc);
        }
    }
    m_rcCover = rcNew;
    RECT rcDirty;
    // The old cover is included so that places the chips have left are repainted too.
    UnionRect(&rcDirty, &rcOld, &rcNew);
    if (m_pSink != nullptr && !IsRectEmpty(&rcDirty)) m_pSink->OnJettonRepaint(rcDirty);
}

// A negative amount cannot be matched to particular chips, so the pile is rebuilt: 500 with -200
// becomes a new pile for 300 at fresh points. Zero does nothing.
void CJettonControl::AddJetton(int x, int y, LONGLONG llScore) {
    if (llScore > 0) {
        m_llScore += llScore;
        AppendChips(llScore, false, x, y);
        RefreshCover();
    } else if (llScore < 0) {
        SetJettonScore(m_llScore + llScore);
    }
}

void CJettonControl::SetJettonScore(LONGLONG llScore) {
    // Set before RefreshCover, which computes a cover only for a positive score. At zero or below
    // the cover is empty and DrawJetton draws nothing.
    m_llScore = llScore;
    m_Jettons.clear();
    AppendChips(llScore, true, 0, 0);
    RefreshCover();
}

void CJettonControl::ClearJetton() {
    m_llScore = 0;
    m_Jettons.clear();
    // m_rcCover still holds the old cover here, which is how the removed chips get repainted.
    RefreshCover();
}

void CJettonControl::DrawJetton(CDC* pDC) {
    if (m_llScore <= 0 || s_ImageJetton.IsNull() || pDC == nullptr) return;
    const int cx = GetCellWidth(), cy = GetCellHeight();
    // AppendChips already trims the list, so this normally starts at 0. Drawing from old to new
    // puts the latest chips on top.
    size_t nFirst = m_Jettons.size() > MAX_DRAWN_JETTON ? m_Jettons.size() - MAX_DRAWN_JETTON : 0;
    for (size_t i = nFirst; i < m_Jettons.size(); i++) {
        const tagJettonInfo& Info = m_Jettons[i];
        int x = m_ptOrigin.x + Info.nXPos - cx / 2, y = m_ptOrigin.y + Info.nYPos - cy / 2;
        int xSrc = Info.wJettonIndex * cx;
        if (m_cbAlpha == 255)
            s_ImageJetton.DrawImage(pDC, x, y, cx, cy, xSrc, 0);
        else
            s_ImageJetton->AlphaBlend(pDC->GetSafeHdc(), x, y, cx, cy, xSrc, 0, cx, cy, m_cbAlpha);
    }
}
