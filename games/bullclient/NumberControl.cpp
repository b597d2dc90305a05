/*
 * Lays out and paints numbers from picture strips: bets in one class, signed results with an
 * optional multiple in the other. A setter splits its value into digits, then Layout turns anchor,
 * alignment and width into m_rcNumber, and Draw lays out again before it paints. Digits are
 * painted from the highest index down, so index 0 holds the rightmost one. The pictures are static
 * and shared by the instances of a class; the first constructor loads them, so the module's
 * resources must be reachable by then.
 */
#include "NumberControl.h"
#include "BullHelpers.h"

namespace {

// The sign cell and the ten digits of a result sheet.
const int SCORE_CELLS = 11;
// The bet sheets have no sign cell, so digit d is column d here, against column d + 1 in a result
// sheet.
const int BET_CELLS = 10;

void LoadOnce(CPngImage& Image, const wchar_t* pszName) {
    if (Image.IsNull()) Image.LoadImageW(AfxGetInstanceHandle(), pszName);
}

}  // namespace

// Only stores the anchor: m_rcNumber keeps its old place until the next setter or Draw lays the
// number out.
void CNumberBase::SetNumberPos(int nXPos, int nYPos, BYTE cbAlign) {
    m_nXPos = nXPos;
    m_nYPos = nYPos;
    m_cbAlign = cbAlign;
}

// ---------------------------------------------------------------------------
// CBetNumber

bool CBetNumber::s_bLoaded = false;
CPngImage CBetNumber::s_Frames[2][3];
CPngImage CBetNumber::s_Digits[2];

// The style indexes the static picture arrays, so it is folded to 0 or 1; a byte other than
// STYLE_ALL counts as own bets.
CBetNumber::CBetNumber(BYTE cbStyle) : m_cbStyle(cbStyle == STYLE_ALL ? 1 : 0), m_llNumber(0), m_nDigits(0) {
    if (!s_bLoaded) {
        s_bLoaded = true;
        static const wchar_t* const Names[2][3] = {{L"ME_bet_Frame1", L"ME_bet_Frame2", L"ME_bet_Frame3"},
                                                   {L"all_bet_Frame1", L"all_bet_Frame2", L"all_bet_Frame3"}};
        for (int s = 0; s < 2; s++)
            for (int n = 0; n < 3; n++) LoadOnce(s_Frames[s][n], Names[s][n]);
        LoadOnce(s_Digits[0], L"BET_NUM");
        LoadOnce(s_Digits[1], L"ALL_BET_NUM");
    }
}

void CBetNumber::SetStyle(BYTE cbStyle) {
    m_cbStyle = cbStyle == STYLE_ALL ? 1 : 0;
    Layout();
}

void CBetNumber::SetNumber(LONGLONG llNumber) {
    m_llNumber = llNumber;
    m_nDigits = GetNumberDigits(llNumber, m_cbDigits);
    Layout();
}

int CBetNumber::GetNumberWidth() {
    return GetBetNumberWidth(m_nDigits, Frame(0)->GetWidth(), Frame(1)->GetWidth(), Frame(2)->GetWidth());
}

// No digits means an empty rectangle, which Draw matches by painting nothing. Otherwise the height
// is that of the middle frame piece, the one repeated under each digit.
void CBetNumber::Layout() {
    if (m_nDigits == 0) {
        m_rcNumber.SetRectEmpty();
        return;
    }
    const int nWidth = GetNumberWidth();
    const int nLeft = GetNumberLeft(m_nXPos, nWidth, m_cbAlign);
    m_rcNumber.SetRect(nLeft, m_nYPos, nLeft + nWidth, m_nYPos + Frame(1)->GetHeight());
}

void CBetNumber::Draw(CDC* pDC) {
    if (m_nDigits == 0) return;
    Layout();
    CPngImage& Digits = s_Digits[m_cbStyle];
    const int nCell = Digits.GetWidth() / BET_CELLS, nCellHeight = Digits.GetHeight();
    const int nFrame2 = Frame(1)->GetWidth();
    const int nDigitY = m_nYPos + (m_cbStyle == STYLE_OWN ? 6 : 8);
    int x = m_rcNumber.left;
    Frame(0)->DrawImage(pDC, x, m_nYPos);
    x += Frame(0)->GetWidth();
    // Each digit gets its own middle piece, painted first because the digit lies on it. With cells
    // 12 px wide, a 7 is cut from source x 84.
    for (int i = m_nDigits - 1; i >= 0; i--) {
        Frame(1)->DrawImage(pDC, x, m_nYPos);
        Digits.DrawImage(pDC, x, nDigitY, nCell, nCellHeight, m_cbDigits[i] * nCell, 0);
        x += nFrame2;
    }
    Frame(2)->DrawImage(pDC, x, m_nYPos);
}

// ---------------------------------------------------------------------------
// CScoreNumber

bool CScoreNumber::s_bLoaded = false;
CPngImage CScoreNumber::s_Frames[2][3];
CPngImage CScoreNumber::s_Numbers[2];
CPngImage CScoreNumber::s_Mark;

CScoreNumber::CScoreNumber()
    : m_cbStyle(STYLE_FRAMED), m_cbShowZero(0), m_llNumber(0), m_llMultiple(0), m_nDigits(0), m_nMultipleDigits(0) {
    if (!s_bLoaded) {
        s_bLoaded = true;
        static const wchar_t* const Names[2][3] = {{L"WIN_FRAME1", L"WIN_FRAME2", L"WIN_FRAME3"},
                                                   {L"LOSE_FRAME1", L"LOSE_FRAME2", L"LOSE_FRAME3"}};
        for (int s = 0; s < 2; s++)
            for (int n = 0; n < 3; n++) LoadOnce(s_Frames[s][n], Names[s][n]);
        LoadOnce(s_Numbers[0], L"WIN_NUM");
        LoadOnce(s_Numbers[1], L"LOSE_NUM");
        LoadOnce(s_Mark, L"XX");
    }
}

void CScoreNumber::SetStyle(BYTE cbStyle) {
    m_cbStyle = cbStyle == STYLE_FRAMED ? 1 : 0;
    Layout();
}

void CScoreNumber::SetShowZero(bool bShow) {
    m_cbShowZero = bShow ? 1 : 0;
    Layout();
}

void CScoreNumber::Clear() {
    m_llNumber = 0;
    m_llMultiple = 0;
    m_nDigits = 0;
    m_nMultipleDigits = 0;
    Layout();
}

void CScoreNumber::SetNumber(LONGLONG llNumber, LONGLONG llMultiple) {
    Clear();
    // Side() reads the sign from m_llNumber, so the value must be stored before Layout picks the
    // win or lose pictures.
    m_llNumber = llNumber;
    m_llMultiple = (llMultiple == 1 || llMultiple == -1) ? 0 : llMultiple;
    m_nDigits = GetNumberDigits(m_llNumber, m_cbDigits);
    m_nMultipleDigits = GetNumberDigits(m_llMultiple, m_cbMultipleDigits);
    Layout();
}

int CScoreNumber::GetNumberWidth() {
    CPngImage* pFrames = s_Frames[Side()];
    if (m_cbStyle == STYLE_FRAMED)
        return GetFramedScoreWidth(m_nDigits, pFrames[0].GetWidth(), pFrames[1].GetWidth(), pFrames[2].GetWidth());
    return GetPlainScoreWidth(m_nDigits, m_nMultipleDigits, s_Numbers[Side()].GetWidth() / SCORE_CELLS,
                              s_Mark.GetWidth(), pFrames[1].GetWidth());
}

void CScoreNumber::Layout() {
    if (m_nDigits == 0 && !m_cbShowZero) {
        m_rcNumber.SetRectEmpty();
        return;
    }
    const int nWidth = GetNumberWidth();
    const int nLeft = GetNumberLeft(m_nXPos, nWidth, m_cbAlign);
    int nHeight = s_Frames[Side()][1].GetHeight();
    // Digits start 11 px below the anchor. With digits 30 px high their bottom is at 41, so a
    // frame of 36 px is extended to 41 and the rectangle covers both.
    const int nCellBottom = 11 + s_Numbers[Side()].GetHeight();
    if (m_cbStyle == STYLE_PLAIN || nHeight < nCellBottom) nHeight = nCellBottom;
    // The lone 0 is painted 31 px down, so its rectangle has to reach 31 px plus a digit's height.
    if (m_nDigits == 0) nHeight = 31 + s_Numbers[0].GetHeight();
    m_rcNumber.SetRect(nLeft, m_nYPos, nLeft + nWidth, m_nYPos + nHeight);
}

void CScoreNumber::Draw(CDC* pDC) {
    Layout();
    CPngImage& Number = s_Numbers[Side()];
    CPngImage* pFrames = s_Frames[Side()];
    const int nCell = Number.GetWidth() / SCORE_CELLS, nCellHeight = Number.GetHeight();
    const int nLeft = GetNumberLeft(m_nXPos, GetNumberWidth(), m_cbAlign), y = m_nYPos;
    if (m_nDigits == 0) {
        if (m_cbShowZero) Number.DrawImage(pDC, nLeft + 38, y + 31, nCell, nCellHeight, 1 * nCell, 0);
        return;
    }
    const bool bFramed = m_cbStyle == STYLE_FRAMED;
    const int nFrame2 = pFrames[1].GetWidth();
    const int nStep = bFramed ? nFrame2 : nFrame2 - 2;
    int x = nLeft;
    if (bFramed) {
        pFrames[0].DrawImage(pDC, x, y);
        x += pFrames[0].GetWidth();
        for (int i = 0; i < m_nDigits; i++) pFrames[1].DrawImage(pDC, x + i * nFrame2, y);
        // A third of a middle piece widens the frame before the right end. With pieces of 30 px
        // and three digits it starts 90 px after the left piece, and without a multiple the end
        // follows at 100.
        pFrames[1].DrawImage(pDC, x + m_nDigits * nFrame2, y, nFrame2 / 3, pFrames[1].GetHeight(), 0, 0);
    } else {
        Number.DrawImage(pDC, x, y + 11, nCell, nCellHeight, 0, 0);
        x += nCell - 2;
    }
    for (int i = m_nDigits - 1; i >= 0; i--, x += nStep)
        Number.DrawImage(pDC, x, y + 11, nCell, nCellHeight, (m_cbDigits[i] + 1) * nCell, 0);
    if (m_nMultipleDigits > 0) {
        const int nMark = s_Mark.GetWidth() / 2;
        // The mark picture holds two halves: the left one for a negative multiple, the right one
        // for a positive one.
        s_Mark.DrawImage(pDC, x + 5, y + 14, nMark, s_Mark.GetHeight(), m_llMultiple < 0 ? 0 : nMark, 0);
        x += nMark;
        for (int i = m_nMultipleDigits - 1; i >= 0; i--, x += nStep)
            Number.DrawImage(pDC, x, y + 11, nCell, nCellHeight, (m_cbMultipleDigits[i] + 1) * nCell, 0);
    }
    if (bFramed) pFrames[2].DrawImage(pDC, x + nFrame2 / 3, y);
}
