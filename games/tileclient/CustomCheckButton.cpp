/*
 * Keeps the state of a check box that is painted into its owner view, and turns mouse events into
 * state changes. The flags for checked, enabled, pressed and hovered select one frame of the image
 * strip. Hover has to be recorded by OnMouseMove first, because the button-down and button-up
 * handlers receive no point and rely on that flag. A changed look is sent to the owner view for
 * repainting, and a changed check state is also sent to the main window.
 */
#include "games/tileclient/CustomCheckButton.h"
#include <algorithm>
#include "components/courier/Courier.h"
#include "controls/SkinButton.h"
#include "GameFrameView.h"

#define ASSERT_CHECK(cond) AssertCode((cond), L"CustomCheckButton", __LINE__)

// Starts hidden, enabled and unchecked. With no image loaded, ComputeSize gives a button 57 wide
// and 23 high.
CCustomCheckButton::CCustomCheckButton()
    : m_cbChecked(0), m_cbHovered(0), m_cbPressed(0), m_cbEnabled(1), m_cbVisible(0), m_nControlID(-1),
      m_pOwnerView(nullptr), m_crText(0), m_crFrame(0xFFFFFF), m_nXPos(0), m_nYPos(0), m_nFrameWidth(0),
      m_nFrameHeight(0), m_nButtonWidth(0), m_nButtonHeight(0) {
    m_szText[0] = 0;
    ComputeSize();
}

void CCustomCheckButton::SetOwnerView(CGameFrameView* pOwnerView) {
    ASSERT_CHECK(m_pOwnerView == nullptr);
    if (m_pOwnerView == nullptr) m_pOwnerView = pOwnerView;
}

// Must run after each change of the image, since hit testing, drawing and repainting use these
// cached sizes. A strip of 200 by 20 pixels gives frames 20 wide, a button width of 20 + 57 = 77
// and a height of 23, the minimum.
void CCustomCheckButton::ComputeSize() {
    m_nFrameWidth = m_ImageCheck.IsNull() ? 0 : m_ImageCheck.GetWidth() / FRAME_COUNT;
    m_nFrameHeight = m_ImageCheck.IsNull() ? 0 : m_ImageCheck.GetHeight();
    m_nButtonWidth = m_nFrameWidth + TEXT_SPACE;
    m_nButtonHeight = std::max<int>(m_nFrameHeight, MIN_HEIGHT);
}

bool CCustomCheckButton::LoadImage(LPCWSTR pszResource, HINSTANCE hInstance) {
    if (!m_ImageCheck.IsNull()) m_ImageCheck.DestroyImage();
    const bool bLoaded = m_ImageCheck.LoadImageW(hInstance, pszResource);
    // Runs whether or not the load succeeded, so the sizes of the destroyed image do not linger.
    ComputeSize();
    if (bLoaded && m_cbVisible) Repaint();
    return bLoaded;
}

void CCustomCheckButton::SetText(LPCWSTR pszText, COLORREF crText, COLORREF crFrame) {
    m_szText[0] = 0;
    if (pszText != nullptr) {
        wcsncpy(m_szText, pszText, TEXT_LENGTH);
        // wcsncpy writes no terminator when the source has 31 or more characters; this line ends
        // the text in the last of the 32 elements.
        m_szText[TEXT_LENGTH] = 0;
    }
    m_crText = crText;
    m_crFrame = crFrame;
    ComputeSize();
    if (m_cbVisible) Repaint();
}

void CCustomCheckButton::SetPosition(int nXPos, int nYPos) {
    if (m_cbVisible) Repaint();  // the place it leaves
    m_nXPos = nXPos;
    m_nYPos = nYPos;
    if (m_cbVisible) Repaint();
}

void CCustomCheckButton::Show(bool bVisible) {
    const BYTE cbVisible = bVisible ? 1 : 0;
    if (cbVisible == m_cbVisible) return;
    m_cbVisible = cbVisible;
    // Repaints without testing visibility, unlike the other setters, because hiding must also
    // redraw the area the button covered.
    Repaint();
}

void CCustomCheckButton::SetEnable(bool bEnable) {
    const BYTE cbEnabled = bEnable ? 1 : 0;
    if (cbEnabled == m_cbEnabled) return;
    m_cbEnabled = cbEnabled;
    if (m_cbVisible) Repaint();
}

// An unchanged state returns before the notification, so a handler may set the same state again
// without starting a loop. A real change is announced even while the button is hidden.
void CCustomCheckButton::SetCheck(bool bChecked) {
    const BYTE cbChecked = bChecked ? 1 : 0;
    if (cbChecked == m_cbChecked) return;
    m_cbChecked = cbChecked;
    if (m_cbVisible) Repaint();
    NotifyState();
}

CRect CCustomCheckButton::GetButtonRect() const {
    return CRect(m_nXPos, m_nYPos, m_nXPos + m_nButtonWidth, m_nYPos + m_nButtonHeight);
}

// Unchecked states use frames 0 to 4 and checked ones 5 to 9. Disabled wins over pressed, and
// pressed over hovered: a checked, hovered button gives 5 + 3 = 8, and the same button disabled
// gives 5 + 4 = 9.
int CCustomCheckButton::GetFrameIndex() const {
    int nFrame = m_cbChecked ? 5 : 0;
    if (!m_cbEnabled) nFrame += 4;
    else if (m_cbPressed) nFrame += 1;
    else if (m_cbHovered) nFrame += 3;
    return nFrame;
}

CRect CCustomCheckButton::GetTextRect(int nViewHeight) const {
    const int nCentre = m_nYPos + m_nFrameWidth / 2;
    const int nHalf = m_nButtonHeight / 2;
    return CRect(m_nXPos + m_nFrameWidth + 2, nCentre - nHalf, m_nXPos + m_nButtonWidth,
                 std::min(nCentre + nHalf, nViewHeight));
}

bool CCustomCheckButton::OnMouseMove(CPoint Point, CRect& rcUpdate) {
    if (!m_cbVisible || !m_cbEnabled) return false;
    const CRect rcButton = GetButtonRect();
    const BYTE cbHovered = rcButton.PtInRect(Point) ? 1 : 0;
    // Leaving the button cancels the press, so dragging off and releasing elsewhere does not
    // toggle it.
    if (!cbHovered) m_cbPressed = 0;
    // Only a change of hover is reported; rcUpdate is untouched otherwise. The repaint is left to
    // the caller.
    if (cbHovered == m_cbHovered) return false;
    m_cbHovered = cbHovered;
    rcUpdate = rcButton;
    return true;
}

bool CCustomCheckButton::OnLButtonDown() {
    if (!m_cbVisible || !m_cbEnabled || !m_cbHovered) return false;
    m_cbPressed = 1;
    Repaint();
    return true;
}

// Toggles only when the press began on this button and the pointer has not left it since. The new
// state is stored before NotifyState, so the receiver already reads it.
bool CCustomCheckButton::OnLButtonUp() {
    if (!m_cbVisible || !m_cbEnabled || !m_cbHovered || !m_cbPressed) return false;
    m_cbPressed = 0;
    m_cbChecked = m_cbChecked ? 0 : 1;
    Repaint();
    NotifyState();
    return true;
}

void CCustomCheckButton::Draw(CDC* pDC, int nViewWidth, int nViewHeight) {
    if (!m_cbVisible) return;
    ASSERT_CHECK(m_nFrameWidth > 0);
    if (m_nFrameWidth <= 0 || pDC == nullptr) return;
    // The source offset picks the frame: with frames 20 wide, frame 8 starts at x = 160 in the
    // strip.
    m_ImageCheck.DrawImage(pDC, m_nXPos, m_nYPos, m_nFrameWidth, m_nFrameHeight, GetFrameIndex() * m_nFrameWidth, 0);
    if (m_szText[0] == 0) return;
    CRect rcText = GetTextRect(nViewHeight);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CSkinButton::DrawTextString(pDC, m_szText, m_crText, m_crFrame, &rcText,
                                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SetBkMode(nOldMode);
}

void CCustomCheckButton::Repaint() {
    if (m_pOwnerView == nullptr || m_pOwnerView->GetSafeHwnd() == nullptr) return;
    m_pOwnerView->UpdateGameView(m_nXPos, m_nYPos, m_nButtonWidth, m_nButtonHeight);
}

void CCustomCheckButton::NotifyState() {
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == nullptr) return;
    // SendMessage returns only after the handler has run, so the handler can call back into this
    // button before the setter or mouse handler that started it has finished.
    pMainWnd->SendMessage(WM_CHECK_BUTTON_STATE, (WPARAM)m_nControlID, (LPARAM)m_cbChecked);
}
