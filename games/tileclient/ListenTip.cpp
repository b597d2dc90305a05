/*
 * Paints a strip that names the tiles a discard would leave the hand waiting on, with the number
 * of copies left under each. The owner loads the pictures, sets the tip line and view width, then
 * hands over a record and an x; Draw lays the strip out from those stored values at each paint.
 * The width follows the record's wait count, so a new record, picture set, x or view size is
 * followed by ClampPosition. Hiding also wipes the record, so it has to be set again for the next
 * showing.
 */
#include "games/tileclient/ListenTip.h"
#include "components/courier/Courier.h"
#include "controls/SkinButton.h"
#include "games/tileclient/GameLogic.h"

#define ASSERT_TIP(cond) AssertCode((cond), L"ListenTip", __LINE__)

namespace {
// Inside one middle cell: the tile's face and the count below it.
const RECT kFaceRect = {4, 6, 36, 40};
const RECT kCountRect = {0, 42, 40, 58};
const COLORREF kFaceText = RGB(32, 48, 72);
const COLORREF kCountText = RGB(255, 236, 120);
const COLORREF kCountFrame = RGB(110, 60, 10);
}  // namespace

CListenTip::CListenTip() : m_cbVisible(0), m_ListenChoice(), m_nXPos(0), m_nYPos(0), m_nViewWidth(0) {
    m_FaceFont.CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

bool CListenTip::LoadImages(HINSTANCE hInstance) {
    bool bLoaded = true;
    CPngImage* Images[] = {&m_ImageLeft, &m_ImageMid, &m_ImageRight};
    const wchar_t* Names[] = {L"LISTEN_INFO_L", L"LISTEN_INFO_M", L"LISTEN_INFO_R"};
    // A failed picture does not stop the loop: the others still load, and Draw paints nothing
    // until all three are there. Destroying the old picture first lets the set be loaded again.
    for (int i = 0; i < 3; i++) {
        if (!Images[i]->IsNull()) Images[i]->DestroyImage();
        if (!Images[i]->LoadImageW(hInstance, Names[i])) bLoaded = false;
    }
    // New pictures may have other widths, which moves the edges of a tip already on show.
    ClampPosition();
    return bLoaded;
}

void CListenTip::HideTip() {
    m_cbVisible = 0;
    memset(&m_ListenChoice, 0, sizeof(m_ListenChoice));
}

void CListenTip::SetListenInfo(const tagListenChoice& ListenChoice) {
    m_ListenChoice = ListenChoice;
    // The cells index the record's arrays.
    ASSERT_TIP(m_ListenChoice.cbWaitCount <= MAX_LISTEN_WAIT);
    // Draw loops up to this count over arrays of four, so the stored copy is cut to 4 whatever the
    // assertion does.
    if (m_ListenChoice.cbWaitCount > MAX_LISTEN_WAIT) m_ListenChoice.cbWaitCount = MAX_LISTEN_WAIT;
    ClampPosition();
}

void CListenTip::ShowTipAt(int nXPos) {
    m_nXPos = nXPos;
    // Must be set before the clamp, which does nothing for a hidden tip.
    m_cbVisible = 1;
    ClampPosition();
}

void CListenTip::SetViewSize(int nYPos, int nViewWidth) {
    if (nYPos == m_nYPos && nViewWidth == m_nViewWidth) return;
    m_nYPos = nYPos;
    m_nViewWidth = nViewWidth;
    ClampPosition();
}

int CListenTip::GetHalfWidth() {
    return (m_ImageMid.GetWidth() * m_ListenChoice.cbWaitCount + m_ImageRight.GetWidth() + m_ImageLeft.GetWidth()) / 2;
}

void CListenTip::ClampPosition() {
    if (!m_cbVisible) return;
    const int nHalf = GetHalfWidth();
    // The clamped x replaces the stored one, so a wider view later does not bring the old x back.
    // With half width 60 and view width 300, x 280 becomes 235. The left test runs last and so
    // wins in a view too narrow for both gaps: at width 100 x becomes 35, then 65.
    if (m_nXPos + nHalf + EDGE_GAP > m_nViewWidth) m_nXPos = m_nViewWidth - nHalf - EDGE_GAP;
    if (m_nXPos - nHalf - EDGE_GAP < 0) m_nXPos = nHalf + EDGE_GAP;
}

CRect CListenTip::GetTipRect() {
    const int nWidth = m_ImageLeft.GetWidth() + m_ImageMid.GetWidth() * m_ListenChoice.cbWaitCount + m_ImageRight.GetWidth();
    // The half width is rounded down, so an odd pixel falls on the right: 161 wide at x 200 spans
    // 120 to 281.
    const int nLeft = m_nXPos - GetHalfWidth();
    return CRect(nLeft, m_nYPos - m_ImageLeft.GetHeight(), nLeft + nWidth, m_nYPos);
}

CString CListenTip::TileName(BYTE cbTile) {
    static const wchar_t* const kValues[] = {L"一", L"二", L"三", L"四", L"五", L"六", L"七", L"八", L"九"};
    static const wchar_t* const kSuits[] = {L"万", L"条", L"筒"};
    static const wchar_t* const kHonours[] = {L"东", L"南", L"西", L"北", L"中", L"发", L"白",
                                              L"春", L"夏", L"秋", L"冬", L"梅", L"兰", L"竹", L"菊"};
    CString strName;
    if (!CGameLogic::IsTileValid(cbTile)) return strName;
    // The high four bits pick the suit and the low four a value counted from 1: 0x13 gives "三条",
    // 0x31 "东" and 0x38 "春". A value of 0 would index before the tables, hence the validity test
    // first.
    const BYTE cbGroup = cbTile >> 4, cbValue = cbTile & 0x0F;
    if (cbGroup < 3)
        strName.Format(L"%s%s", kValues[cbValue - 1], kSuits[cbGroup]);
    else
        strName = kHonours[cbValue - 1];
    return strName;
}

void CListenTip::Draw(CDC* pDC) {
    if (!m_cbVisible || pDC == nullptr) return;
    ASSERT_TIP(!m_ImageLeft.IsNull() && !m_ImageMid.IsNull() && !m_ImageRight.IsNull());
    if (m_ImageLeft.IsNull() || m_ImageMid.IsNull() || m_ImageRight.IsNull()) return;
    const CRect rcTip = GetTipRect();
    int nXPos = rcTip.left;
    m_ImageLeft.DrawImage(pDC, nXPos, rcTip.top);
    nXPos += m_ImageLeft.GetWidth();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    for (BYTE i = 0; i < m_ListenChoice.cbWaitCount; i++) {
        m_ImageMid.DrawImage(pDC, nXPos, rcTip.top);
        CRect rcFace(kFaceRect);
        rcFace.OffsetRect(nXPos, rcTip.top);
        const CString strName = TileName(m_ListenChoice.cbWaitTiles[i]);
        const COLORREF crOld = pDC->SetTextColor(kFaceText);
        CFont* pOldFont = pDC->SelectObject(&m_FaceFont);
        pDC->DrawText(strName, &rcFace, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The member font and colour are taken out again before the count is drawn, so neither
        // stays selected in the caller's DC.
        pDC->SelectObject(pOldFont);
        pDC->SetTextColor(crOld);
        CRect rcCount(kCountRect);
        rcCount.OffsetRect(nXPos, rcTip.top);
        CString strCount;
        strCount.Format(L"%d张", (int)m_ListenChoice.cbRemainCount[i]);
        CSkinButton::DrawTextString(pDC, strCount, kCountText, kCountFrame, &rcCount,
                                    DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        nXPos += m_ImageMid.GetWidth();
    }
    pDC->SetBkMode(nOldMode);
    m_ImageRight.DrawImage(pDC, nXPos, rcTip.top);
}
