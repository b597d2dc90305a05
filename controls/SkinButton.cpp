// Skin buttons: frame choice, drawing, hover and flash, focus groups, check
// and radio groups, and the fading transparent button.
#include "controls/SkinButton.h"
#include "controls/ButtonAide.h"
#include "controls/PaintHooker.h"
#include "controls/SkinStream.h"
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <gdiplus.h>
#include <algorithm>

namespace {

// Implements owner-drawn buttons that show one frame of a horizontal image strip according to
// their state: five equal frames in the first three classes, three in the last. Setup makes the
// window owner-drawn, the mouse handlers record hovering and invalidate, and the next draw request
// picks the frame from the item state and the stored members. Erase requests are answered with an
// immediate repaint. Check and radio buttons keep their own checked flag and report changes to the
// parent as clicks. The fading button is hooked for painting, so its image is drawn over the
// parent's pixels.
const COLORREF KEY_COLOR = RGB(255, 0, 255);
const COLORREF STRETCH_BORDER = RGB(0x57, 0x72, 0x83);
const UINT CAPTION_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;  // 0x8025
// The eight neighbours of a point. Text drawn at each in the frame colour, and then once in the
// middle, gets a one-pixel outline.
const int OUTLINE_OFFSETS[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};

// A DC object over the handle of a draw item; leaves the handle alone.
class CItemDC : public CDC {
public:
    explicit CItemDC(HDC hDC) { m_hDC = hDC; }
    // The handle belongs to the sender of the draw item. Clearing it before the base destructor
    // runs leaves nothing there to release.
    ~CItemDC() override { m_hDC = nullptr; }
};

void SetDefaultFont(HWND hWnd) {
    ::SendMessageW(hWnd, WM_SETFONT, (WPARAM)CSkinResourceManager::GetDefaultFont(), TRUE);
}

// Gives the window a copy of the region: the system owns what SetWindowRgn
// receives, so the button keeps and frees its own.
bool SetWindowRegionCopy(HWND hWnd, const CRgn& Region) {
    if (hWnd == nullptr || Region.GetSafeHandle() == nullptr) return false;
    HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
    if (hCopy == nullptr) return false;
    ::CombineRgn(hCopy, (HRGN)Region.GetSafeHandle(), nullptr, RGN_COPY);
    // When the call fails the system has not taken the copy, so it is still ours to delete.
    if (::SetWindowRgn(hWnd, hCopy, TRUE) == 0) {
        ::DeleteObject(hCopy);
        return false;
    }
    return true;
}

CString ButtonText(HWND hWnd) {
    CString strText;
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength <= 0) return strText;
    // One character more than the length, for the terminating null.
    wchar_t* pszBuffer = strText.GetBuffer(nLength + 1);
    const int nGot = ::GetWindowTextW(hWnd, pszBuffer, nLength + 1);
    // The reported length can be larger than the text really copied, so the string is cut to the
    // count returned. A failed read gives 0 and an empty string.
    strText.ReleaseBuffer(nGot > 0 ? nGot : 0);
    return strText;
}

}  // namespace

// ---------------------------------------------------------------------------
// CSkinButton

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSkinButton::CSkinButton()
    : m_wFlashPeriod(0), m_uHoverNotice(0), m_bFlashPhase(false), m_bFramedText(false), m_bKeepOwnSize(true),
      m_bHovering(false), m_hIcon(nullptr), m_crTextColor(m_SkinAttribute.m_crTextColor),
      m_crFrameColor(RGB(255, 255, 255)), m_crTransparent(KEY_COLOR), m_crGroupSelectText(0),
      m_crGroupNormalText(0), m_bGrouped(false), m_hSelectedButton(nullptr), m_pMouseEvent(nullptr) {}

CSkinButton::~CSkinButton() {}

// Runs from PreSubclassWindow and from OnCreate, so attached and newly created windows end with
// the same style and font. DrawItem depends on the owner-drawn style, because Windows asks for
// drawing only for such buttons.
void CSkinButton::SetupControl() {
    MakeOwnerDrawn(m_hWnd);
    SetDefaultFont(m_hWnd);
}

void CSkinButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetupControl();
}

int CSkinButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    SetupControl();
    return 0;
}

// The button's own strip wins once it has load info; until then the strip in m_SkinAttribute is
// used, which the buttons of this class share.
CSkinImageEX* CSkinButton::CurrentStrip() {
    return m_ImageButton.IsSetLoadInfo() ? &m_ImageButton : &m_SkinAttribute.m_ImageButton;
}

bool CSkinButton::ApplyStripRegion() {
    CImageHandleEX Strip(CurrentStrip());
    if (!Strip.IsResourceValid()) return false;
    m_ButtonRgn.DeleteObject();
    // If this fails the window keeps the clipping it already had, because the system holds a
    // separate copy of that region.
    if (!Strip->CreateImageRegion(m_ButtonRgn, m_crTransparent)) return false;
    SetWindowRegionCopy(m_hWnd, m_ButtonRgn);
    return true;
}

// With bKeepOwnSize the window size stays and DrawItem stretches the frame to it; without it the
// window takes the size of one frame. The image, size and repaint take effect before the region
// step, so they remain even when that step returns false.
bool CSkinButton::SetButtonImage(UINT uResourceID, HINSTANCE hResourceDLL, bool bKeepOwnSize, bool bRegion,
                                 COLORREF crTransparent) {
    if (uResourceID == 0) return false;
    m_bKeepOwnSize = bKeepOwnSize;
    m_ImageButton.SetLoadInfo(uResourceID, hResourceDLL, false);
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    if (bRegion) {
        m_crTransparent = crTransparent;
        CImageHandleEX Strip(&m_ImageButton);
        m_ButtonRgn.DeleteObject();
        if (!Strip.IsResourceValid() || !m_ImageButton.CreateImageRegion(m_ButtonRgn, crTransparent)) return false;
        SetWindowRegionCopy(m_hWnd, m_ButtonRgn);
    }
    m_bHovering = false;
    return true;
}

// Takes no region: one applied earlier goes on clipping the window.
bool CSkinButton::SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize) {
    if (pszFileName == nullptr) return false;
    m_bKeepOwnSize = bKeepOwnSize;
    m_ImageButton.SetLoadInfo(pszFileName, false);
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    m_bHovering = false;
    return true;
}

// bDefaultImage also decides the sizing: true returns to the shared strip, stretched to the
// window, while false keeps the current strip and fits the window to one frame. The own image is
// dropped first, so that CurrentStrip already yields the shared one when the region is built.
bool CSkinButton::SetDefaultButton(bool bClearIcon, bool bDefaultColor, bool bDefaultImage, bool bDefaultImageRgn) {
    if (bDefaultImage) m_ImageButton.RemoveLoadInfo();
    m_bKeepOwnSize = bDefaultImage;
    if (!m_bKeepOwnSize) FixButtonSize();
    if (bClearIcon) m_hIcon = nullptr;
    if (bDefaultColor) {
        m_bFramedText = false;
        m_crTextColor = m_SkinAttribute.m_crTextColor;
        m_crFrameColor = RGB(255, 255, 255);
    }
    // Without a window the choices above are only stored, and they show at the first paint.
    if (m_hWnd == nullptr) return true;
    if (bDefaultImageRgn)
        ApplyStripRegion();
    else
        Invalidate(FALSE);
    return true;
}

bool CSkinButton::FixButtonSize() {
    CSkinImageEX* pStrip = CurrentStrip();
    CImageHandleEX Strip(pStrip);
    // One fifth of the strip is one frame: a strip of 400 by 24 pixels gives a window of 80 by 24.
    if (!Strip.IsResourceValid() || m_hWnd == nullptr) return false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, pStrip->GetWidth() / 5, pStrip->GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool CSkinButton::SetTextColor(COLORREF crTextColor, COLORREF crFrameColor, bool bFramedText) {
    m_crTextColor = crTextColor;
    m_crFrameColor = crFrameColor;
    m_bFramedText = bFramedText;
    if (m_hWnd != nullptr) Invalidate(FALSE);
    return true;
}

bool CSkinButton::SetButtonIcon(HICON hIcon) {
    m_hIcon = hIcon;
    if (m_hWnd != nullptr) Invalidate(FALSE);
    return true;
}

bool CSkinButton::GetButtonLoadInfo(tagImageLoadInfo& LoadInfo) {
    if (m_ImageButton.IsSetLoadInfo()) return m_ImageButton.GetLoadInfo(LoadInfo);
    return m_SkinAttribute.m_ImageButton.GetLoadInfo(LoadInfo);
}

// wPeriod is the time in milliseconds between two phase changes, and 0 stops the flashing. A full
// cycle takes two periods: 500 gives half a second lit and half a second normal.
bool CSkinButton::SetBtFlash(WORD wPeriod) {
    // Starting from the unlit phase also means that stopping the flash does not leave the button
    // lit.
    m_bFlashPhase = false;
    m_wFlashPeriod = wPeriod;
    if (m_hWnd != nullptr) {
        if (wPeriod != 0)
            SetTimer(IDT_FLASH, wPeriod);
        else
            KillTimer(IDT_FLASH);
        Invalidate(FALSE);
    }
    return true;
}

void CSkinButton::SetGroupButton(bool bGrouped, COLORREF crSelectText, COLORREF crNormalText) {
    m_bGrouped = bGrouped;
    m_crGroupSelectText = crSelectText;
    m_crGroupNormalText = crNormalText;
}

// Fills this button's list and no other. SetMeFocusButton walks the list of the clicked button, so
// each member needs the others added to its own. The pointers are used again at each click, so a
// listed button must outlive those that list it.
void CSkinButton::AddGroupButton(CWnd* pButton) {
    if (pButton == nullptr) return;
    m_GroupButtons.Add(pButton);
    m_bGrouped = true;
}

// Changes this button alone; the rest of the group is not told.
void CSkinButton::SetFocusGroupButton(HWND hSelected) {
    m_hSelectedButton = hSelected;
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Writes this window into each listed button as the selected one and repaints them all, so the
// former choice loses its selected frame.
void CSkinButton::SetMeFocusButton() {
    if (!m_bGrouped) return;
    for (int i = 0; i < m_GroupButtons.GetCount(); ++i) {
        // The list holds plain CWnd pointers, and a window that is not a CSkinButton has no
        // selection to update.
        CSkinButton* pMember = dynamic_cast<CSkinButton*>(m_GroupButtons[i]);
        if (pMember == nullptr) continue;
        pMember->m_hSelectedButton = m_hWnd;
        if (pMember->m_hWnd != nullptr) pMember->Invalidate(FALSE);
    }
    // Set here as well, because a button need not be in its own list.
    m_hSelectedButton = m_hWnd;
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Draws the text nine times: eight shifted passes in the frame colour, then the real text over
// them. The order matters, since a later frame pass would cover parts of the text.
void CSkinButton::DrawTextString(CDC* pDC, const wchar_t* pszString, COLORREF crText, COLORREF crFrame,
                                 RECT* pRect, UINT uFormat) {
    HDC hDC = pDC->GetSafeHdc();
    if (hDC == nullptr || pszString == nullptr || pRect == nullptr) return;
    const COLORREF crOld = ::SetTextColor(hDC, crFrame);
    for (const auto& d : OUTLINE_OFFSETS) {
        // A fresh copy for each pass keeps the shifts from adding up and leaves the caller's
        // rectangle as it was.
        RECT rc = *pRect;
        ::OffsetRect(&rc, d[0], d[1]);
        ::DrawTextW(hDC, pszString, -1, &rc, uFormat);
    }
    ::SetTextColor(hDC, crText);
    ::DrawTextW(hDC, pszString, -1, pRect, uFormat);
    ::SetTextColor(hDC, crOld);
}

void CSkinButton::DrawTextString(CDC* pDC, const wchar_t* pszString, COLORREF crText, COLORREF crFrame, int nXPos,
                                 int nYPos) {
    HDC hDC = pDC->GetSafeHdc();
    if (hDC == nullptr || pszString == nullptr) return;
    const int nLength = (int)wcslen(pszString);
    const COLORREF crOld = ::SetTextColor(hDC, crFrame);
    for (const auto& d : OUTLINE_OFFSETS) ::TextOutW(hDC, nXPos + d[0], nYPos + d[1], pszString, nLength);
    ::SetTextColor(hDC, crText);
    ::TextOutW(hDC, nXPos, nYPos, pszString, nLength);
    ::SetTextColor(hDC, crOld);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    CItemDC dc(hDC);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const UINT uState = lpDrawItemStruct->itemState;
    const bool bPressed = (uState & ODS_SELECTED) != 0;
    const bool bDisabled = (uState & ODS_DISABLED) != 0;
    CString strText = ButtonText(m_hWnd);
    CRect rcText(rcClient);

    CSkinImageEX* pStrip = CurrentStrip();
    CImageHandleEX Strip(pStrip);
    if (Strip.IsResourceValid()) {
        const int w = pStrip->GetWidth() / 5;
        const int h = pStrip->GetHeight();
        int nFrame = 0;
        // The first match wins: group selection, then pressed, then hover or flash, then disabled.
        // A selected member therefore keeps frame 2 while it is pressed, and a flashing button
        // alternates between frames 0 and 3.
        if (m_bGrouped && m_hSelectedButton == m_hWnd)
            nFrame = 2;
        else if (bPressed)
            nFrame = 1;
        else if (m_bHovering || m_bFlashPhase)
            nFrame = 3;
        else if (bDisabled)
            nFrame = 4;
        if (m_bKeepOwnSize) {
            // Leaves out two columns on each side of the frame, so that its edges are not
            // stretched. With a 400-pixel strip w is 80, and frame 3 is read from x = 3 * 80 + 2 =
            // 242 over 76 columns.
            pStrip->StretchBlt(hDC, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(),
                               nFrame * w + 2, 0, w - 4, h, SRCCOPY);
            // Draws a plain one-pixel border in place of the edge columns left out above.
            dc.Draw3dRect(&rcClient, STRETCH_BORDER, STRETCH_BORDER);
        } else {
            pStrip->AlphaDrawImage(&dc, 0, 0, rcClient.Width(), rcClient.Height(), nFrame * w, 0, m_crTransparent);
        }
        // The caption is centred vertically, so lowering the top by 2 moves it down by 1: at a
        // height of 20 the centre goes from 10 to 11.
        if (bPressed) rcText.top += 2;
    } else {
        DrawSystemFace(hDC, rcClient, bPressed);
        if (bPressed) rcText.top += 2;
    }

    if (m_hIcon != nullptr) {
        ::DrawIconEx(hDC, rcText.left + 6, rcText.top + (rcText.Height() - 16) / 2 + 1, m_hIcon, 16, 16, 0, nullptr,
                     DI_NORMAL);
        // The icon starts 6 pixels in and is 16 wide, so the caption area begins right after it,
        // at 6 + 16 = 22.
        rcText.left += 22;
    }
    rcText.top += 1;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // Outlined text keeps its two colours in each state; the grey and the group colours below
    // apply to plain text.
    if (m_bFramedText) {
        DrawTextString(&dc, strText, m_crTextColor, m_crFrameColor, &rcText, CAPTION_FORMAT);
    } else {
        COLORREF crText = m_crTextColor;
        // Disabled is tested before the group, so a disabled member is grey even when it is the
        // selected one.
        if (bDisabled)
            crText = ::GetSysColor(COLOR_GRAYTEXT);
        else if (m_bGrouped)
            crText = (m_hSelectedButton == m_hWnd) ? m_crGroupSelectText : m_crGroupNormalText;
        const COLORREF crOld = ::SetTextColor(hDC, crText);
        ::DrawTextW(hDC, strText, strText.GetLength(), &rcText, CAPTION_FORMAT);
        ::SetTextColor(hDC, crOld);
    }
    ::SetBkMode(hDC, nOldMode);
}

LRESULT CSkinButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The selection is taken before the base class handles the press, so the paint of the pressed
    // state already sees it. Without a group the call does nothing.
    if (message == WM_LBUTTONDOWN) SetMeFocusButton();
    ForwardMouseEvent(m_pMouseEvent, m_hWnd, message, wParam, lParam);
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point) {
    // Move messages repeat while the pointer is inside; the flag limits this work to the first
    // one. Windows sends one leave message per request, so tracking is asked for again on each
    // entry.
    if (!m_bHovering) {
        m_bHovering = true;
        Invalidate(FALSE);
        TrackLeave(m_hWnd);
        // The button stays lit while hovered.
        if (m_wFlashPeriod != 0) KillTimer(IDT_FLASH);
        // The parent gets 1 on entry and 0 on leave. The message is posted, so it is handled after
        // this one has finished.
        if (m_uHoverNotice != 0) ::PostMessageW(::GetParent(m_hWnd), m_uHoverNotice, 1, 1);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CSkinButton::OnMouseLeave() {
    // Starts the timer that the hover stopped. SetBtFlash also resets the phase, so the button
    // leaves the hover unlit.
    if (m_wFlashPeriod != 0) SetBtFlash(m_wFlashPeriod);
    m_bHovering = false;
    Invalidate(FALSE);
    if (m_uHoverNotice != 0) ::PostMessageW(::GetParent(m_hWnd), m_uHoverNotice, 0, 0);
}

BOOL CSkinButton::OnEraseBkgnd(CDC* pDC) {
    // FALSE matters: an invalidation that asked for erasing would make UpdateWindow send another
    // erase message and come back here.
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

void CSkinButton::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_FLASH) {
        m_bFlashPhase = !m_bFlashPhase;
        Invalidate(FALSE);
        return;
    }
    CButton::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------
// CRgnButton

BEGIN_MESSAGE_MAP(CRgnButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CRgnButton::CRgnButton()
    : m_bHovering(false), m_crTransparent(KEY_COLOR), m_crTextColor(CSkinButton::m_SkinAttribute.m_crTextColor),
      m_pMouseEvent(nullptr) {}

CRgnButton::~CRgnButton() {}

// Clearing the background brush changes the window class and not just this window, so other
// windows of the same class in the process lose the brush too.
void CRgnButton::SetupControl() {
    MakeOwnerDrawn(m_hWnd);
    ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, 0);
    SetDefaultFont(m_hWnd);
}

void CRgnButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetupControl();
}

int CRgnButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    SetupControl();
    return 0;
}

bool CRgnButton::LoadRgnImage(HINSTANCE hResourceDLL, UINT uResourceID, COLORREF crTransparent) {
    m_ImageButton.SetLoadInfo(uResourceID, hResourceDLL, false);
    return CreateControlRgn(crTransparent);
}

bool CRgnButton::LoadRgnImage(const wchar_t* pszFileName, COLORREF crTransparent) {
    if (pszFileName == nullptr) return false;
    m_ImageButton.SetLoadInfo(pszFileName, false);
    return CreateControlRgn(crTransparent);
}

// The shape is taken from frame 0 and serves all five frames. The region is built in a local
// object and stored at the end, so a failure leaves the former region, key colour and window size
// in place.
bool CRgnButton::CreateControlRgn(COLORREF crTransparent) {
    CImageHandleEX Image(&m_ImageButton);
    if (!Image.IsResourceValid()) return false;
    const int w = m_ImageButton.GetWidth() / 5;
    const int h = m_ImageButton.GetHeight();
    CRgn Region;
    if (!m_ImageButton.CreateImageRegion(Region, 0, 0, w, h, crTransparent) || Region.GetSafeHandle() == nullptr)
        return false;
    m_crTransparent = crTransparent;
    SetWindowRegionCopy(m_hWnd, Region);
    // Before the window exists only the key colour and the member region are kept; shape and size
    // are not applied later by this method.
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    m_ButtonRgn.DeleteObject();
    // Hands the region handle over to the member, so the local object has nothing left to free
    // when it goes out of scope.
    m_ButtonRgn.Attach(Region.Detach());
    return true;
}

void CRgnButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    CItemDC dc(hDC);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const UINT uState = lpDrawItemStruct->itemState;
    const bool bDisabled = (uState & ODS_DISABLED) != 0;

    CImageHandleEX Image(&m_ImageButton);
    if (Image.IsResourceValid()) {
        const int w = m_ImageButton.GetWidth() / 5;
        int nFrame = 0;
        // Unlike in CSkinButton, disabled comes first here, and frame 2 stands for keyboard focus
        // instead of a group selection.
        if (bDisabled)
            nFrame = 4;
        else if (uState & ODS_SELECTED)
            nFrame = 1;
        else if (m_bHovering)
            nFrame = 3;
        else if (uState & ODS_FOCUS)
            nFrame = 2;
        // Drawn at frame size without stretching, which fits because CreateControlRgn gave the
        // window that size.
        m_ImageButton.AlphaDrawImage(&dc, 0, 0, w, m_ImageButton.GetHeight(), nFrame * w, 0, m_crTransparent);
    } else {
        DrawSystemFace(hDC, rcClient, (uState & ODS_SELECTED) != 0);
    }

    CString strText = ButtonText(m_hWnd);
    CRect rcText(rcClient);
    rcText.top += 1;
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF crOld = ::SetTextColor(hDC, bDisabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_crTextColor);
    ::DrawTextW(hDC, strText, strText.GetLength(), &rcText, CAPTION_FORMAT);
    ::SetTextColor(hDC, crOld);
    ::SetBkMode(hDC, nOldMode);
}

LRESULT CRgnButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ForwardMouseEvent(m_pMouseEvent, m_hWnd, message, wParam, lParam);
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CRgnButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering) {
        m_bHovering = true;
        Invalidate(FALSE);
        TrackLeave(m_hWnd);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CRgnButton::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(FALSE);
}

BOOL CRgnButton::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

void CRgnButton::OnSetFocus(CWnd* pOldWnd) { CButton::OnSetFocus(pOldWnd); }

// ---------------------------------------------------------------------------
// CCheckButton

BEGIN_MESSAGE_MAP(CCheckButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CCheckButton::CCheckButton()
    : m_bChecked(false), m_bRadio(false), m_bFramedText(false), m_bHovering(false), m_nGap(3), m_crTextColor(0),
      m_crFrameColor(RGB(255, 255, 255)), m_crBackColor(KEY_COLOR), m_nTextWidth(0), m_pMouseEvent(nullptr) {}

CCheckButton::~CCheckButton() {}

void CCheckButton::SetupControl() {
    MakeOwnerDrawn(m_hWnd);
    SetDefaultFont(m_hWnd);
}

void CCheckButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetupControl();
}

int CCheckButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    SetupControl();
    return 0;
}

// Needs an existing window; without one nothing is stored. The previous group list is dropped on
// each call, so the ids must be passed again each time.
void CCheckButton::SetCheckButton(bool bRadio, const wchar_t* pszText, COLORREF crBackColor, COLORREF crTextColor,
                                  int nGap, UINT* pGroupIDs, UINT uIDCount, bool bLoadImage) {
    if (m_hWnd == nullptr) return;
    m_RadioGroup.RemoveAll();
    if (bLoadImage) {
        m_ImageButton.DestroyImage();
        m_ImageButton.LoadImageW(GetSkinModule(), bRadio ? L"BT_RADIO" : L"BT_CHECK");
    }
    const wchar_t* pszCaption = pszText != nullptr ? pszText : L"";
    HDC hDC = ::GetDC(m_hWnd);
    SIZE szText = {0, 0};
    if (hDC != nullptr) {
        // Measured in the font that DrawItem selects, so that the width computed here fits the
        // text drawn there.
        HGDIOBJ hOld = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
        ::GetTextExtentPoint32W(hDC, pszCaption, (int)wcslen(pszCaption), &szText);
        if (hOld != nullptr) ::SelectObject(hDC, hOld);
        ::ReleaseDC(m_hWnd, hDC);
    }
    m_nTextWidth = szText.cx + nGap;
    // Uses the image and m_nTextWidth, so both must be set by now. Example: a strip 80 wide has
    // frames of 16, and a text of 50 with a gap of 3 gives a window 16 + 53 = 69 wide.
    FixButtonSize();
    m_nGap = nGap;
    m_crTextColor = crTextColor;
    m_bRadio = bRadio;
    m_crBackColor = crBackColor;
    ::SetWindowTextW(m_hWnd, pszCaption);
    // For a check box the ids are ignored.
    if (bRadio && pGroupIDs != nullptr) {
        for (UINT i = 0; i < uIDCount; ++i) m_RadioGroup.Add(pGroupIDs[i]);
    }
    Invalidate(FALSE);
}

bool CCheckButton::LoadRadioButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName) {
    m_ImageButton.DestroyImage();
    return m_ImageButton.LoadImageW(hInstance, pszResourceName);
}

bool CCheckButton::LoadRadioButtonImage(const wchar_t* pszFileName) {
    m_ImageButton.DestroyImage();
    return m_ImageButton.LoadImageW(pszFileName);
}

bool CCheckButton::FixButtonSize() {
    if (m_ImageButton.IsNull() || m_hWnd == nullptr) return false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_ImageButton.GetWidth() / 5 + m_nTextWidth, m_ImageButton.GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool CCheckButton::SetTextColor(COLORREF crTextColor, COLORREF crFrameColor, bool bFramedText) {
    m_crTextColor = crTextColor;
    m_crFrameColor = crFrameColor;
    m_bFramedText = bFramedText;
    if (m_hWnd != nullptr) Invalidate(FALSE);
    return true;
}

// Notification code 0 is BN_CLICKED, so the parent sees an ordinary click. The message is sent,
// not posted: the parent's handler has finished when this returns.
void CCheckButton::NotifyParent() {
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr)
        ::SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), 0), (LPARAM)m_hWnd);
}

// Clears the other radio buttons whose ids are in this button's list. As the list belongs to this
// button, each member needs the group's ids in its own.
void CCheckButton::UncheckGroup() {
    HWND hParent = ::GetParent(m_hWnd);
    for (int i = 0; i < m_RadioGroup.GetCount(); ++i) {
        HWND hMember = ::GetDlgItem(hParent, (int)m_RadioGroup[i]);
        // The list may contain this button's own id, which must be skipped or the new choice would
        // be cleared again.
        if (hMember == nullptr || hMember == m_hWnd) continue;
        CCheckButton* pMember = dynamic_cast<CCheckButton*>(CWnd::FromHandlePermanent(hMember));
        if (pMember == nullptr || !pMember->m_bRadio) continue;
        ::SendMessageW(hMember, BM_SETCHECK, BST_UNCHECKED, 0);
        // Written directly instead of through SetToChecked, so the parent gets no click from a
        // button that was merely switched off.
        pMember->m_bChecked = false;
        ::InvalidateRect(hMember, nullptr, FALSE);
    }
}

// A change made by code notifies the parent just as a click does, even when the state stays the
// same. A parent that calls this from its click handler is therefore entered again before the
// first call returns.
void CCheckButton::SetToChecked(bool bChecked) {
    m_bChecked = bChecked;
    // Without a window the state is stored and nobody is told.
    if (m_hWnd == nullptr) return;
    if (!m_bRadio) {
        ::SendMessageW(m_hWnd, BM_SETCHECK, bChecked ? BST_CHECKED : BST_UNCHECKED, 0);
        Invalidate(FALSE);
    } else if (bChecked) {
        ::SendMessageW(m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup();
        Invalidate(FALSE);
    }
    NotifyParent();
}

// A check box flips. A radio button can be switched on here but not off: that happens through
// UncheckGroup of another member. The parent is told even when a checked radio button is clicked
// again.
void CCheckButton::ChangeStatusCheck() {
    if (m_hWnd == nullptr) return;
    if (!m_bRadio) {
        m_bChecked = !m_bChecked;
        ::SendMessageW(m_hWnd, BM_SETCHECK, m_bChecked ? BST_CHECKED : BST_UNCHECKED, 0);
        Invalidate(FALSE);
    } else if (!m_bChecked) {
        m_bChecked = true;
        ::SendMessageW(m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup();
        Invalidate(FALSE);
    }
    NotifyParent();
}

// Draws into a memory bitmap and copies it over in one step, so the background fill does not show
// on screen before the image and text.
void CCheckButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hItemDC = lpDrawItemStruct->hDC;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (rcClient.IsRectEmpty()) return;
    HDC hDC = ::CreateCompatibleDC(hItemDC);
    HBITMAP hBuffer = ::CreateCompatibleBitmap(hItemDC, rcClient.Width(), rcClient.Height());
    // Either call may have succeeded alone, so each object is tested before it is freed.
    if (hDC == nullptr || hBuffer == nullptr) {
        if (hBuffer != nullptr) ::DeleteObject(hBuffer);
        if (hDC != nullptr) ::DeleteDC(hDC);
        return;
    }
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBuffer);
    HGDIOBJ hOldFont = ::SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
    ::SetBkMode(hDC, TRANSPARENT);
    CItemDC dc(hDC);
    const UINT uState = lpDrawItemStruct->itemState;
    const bool bDisabled = (uState & ODS_DISABLED) != 0;

    CRect rcText(rcClient);
    rcText.top += 1;
    if (!m_ImageButton.IsNull()) {
        dc.FillSolidRect(&rcClient, m_crBackColor);
        const int w = m_ImageButton.GetWidth() / 5;
        int nFrame = 0;
        // Checked outranks hover and focus, so a checked button looks the same with the pointer
        // over it.
        if (bDisabled)
            nFrame = 4;
        else if (m_bChecked)
            nFrame = 1;
        else if (m_bHovering)
            nFrame = 3;
        else if (uState & ODS_FOCUS)
            nFrame = 2;
        // The height is cut to the smaller of window and strip, so a low window does not make the
        // image shrink.
        m_ImageButton.DrawImage(&dc, 0, 0, w, std::min((int)rcClient.Height(), m_ImageButton.GetHeight()), nFrame * w,
                                0);
        // Same sum as in the sizing: in the example of a 16-pixel frame and a gap of 3 the text
        // starts at 19 and has 50 pixels left.
        rcText.left += w + m_nGap;
    }

    CString strText = ButtonText(m_hWnd);
    // Outlined text is centred in the space after the image, while plain text starts at its left
    // edge.
    if (m_bFramedText) {
        CSkinButton::DrawTextString(&dc, strText, m_crTextColor, m_crFrameColor, &rcText, CAPTION_FORMAT);
    } else {
        ::SetTextColor(hDC, bDisabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_crTextColor);
        ::DrawTextW(hDC, strText, strText.GetLength(), &rcText, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    ::BitBlt(hItemDC, 0, 0, rcClient.Width(), rcClient.Height(), hDC, 0, 0, SRCCOPY);
    // Font and bitmap are taken out of the memory DC before the bitmap and the DC are deleted; the
    // font is shared and is not deleted here.
    if (hOldFont != nullptr) ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBuffer);
    ::DeleteDC(hDC);
}

LRESULT CCheckButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ForwardMouseEvent(m_pMouseEvent, m_hWnd, message, wParam, lParam);
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CCheckButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering) {
        m_bHovering = true;
        Invalidate(FALSE);
        TrackLeave(m_hWnd);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CCheckButton::OnMouseLeave() {
    m_bHovering = false;
    Invalidate(FALSE);
}

BOOL CCheckButton::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// The state has changed and the parent has been told before the base class handles the release.
void CCheckButton::OnLButtonUp(UINT nFlags, CPoint point) {
    ChangeStatusCheck();
    CButton::OnLButtonUp(nFlags, point);
}

void CCheckButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // For a check box the two calls cancel each other, and the release that follows makes the
    // change that stays. The parent is still notified by each call.
    ChangeStatusCheck();
    ChangeStatusCheck();
    CButton::OnLButtonDblClk(nFlags, point);
}

// ---------------------------------------------------------------------------
// CTransButton

BEGIN_MESSAGE_MAP(CTransButton, CButton)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CTransButton::CTransButton()
    : m_bKeepOwnSize(true), m_bHovering(false), m_bFading(false), m_nAlpha(0), m_pImage(nullptr) {}

CTransButton::~CTransButton() {
    // The button owns its image; deleting a null pointer is fine when none was set.
    delete m_pImage;
    m_pImage = nullptr;
}

void CTransButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    MakeOwnerDrawn(m_hWnd);
    // Hooked painting goes through a buffer that starts with the pixels of the nearest buffered
    // hooked ancestor, and those show through the transparent parts of the image.
    CPaintHooker::Hook(m_hWnd);
}

int CTransButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    MakeOwnerDrawn(m_hWnd);
    CPaintHooker::Hook(m_hWnd);
    return 0;
}

bool CTransButton::HasUsableImage() const {
    return m_pImage != nullptr && m_pImage->GetLastStatus() == Gdiplus::Ok;
}

bool CTransButton::SetButtonImage(HINSTANCE hInstance, const wchar_t* pszResourceName, bool bKeepOwnSize) {
    // GDI+ has to be running before an Image object is built.
    if (pszResourceName == nullptr || !AfxEnsureGdiPlus()) return false;
    IStream* pStream = CreateResourceStream(hInstance, pszResourceName, L"PNG");
    if (pStream == nullptr) return false;
    Gdiplus::Image* pImage = new Gdiplus::Image(pStream);
    // A GDI+ constructor reports a failed load through the status, so a non-null pointer alone
    // does not prove that there is a picture.
    if (pImage != nullptr && pImage->GetLastStatus() != Gdiplus::Ok) {
        delete pImage;
        pImage = nullptr;
    }
    pStream->Release();  // the image keeps its own reference
    if (pImage == nullptr) return false;
    // The old image is deleted once the new one has loaded, so a failed call leaves the button as
    // it was.
    delete m_pImage;
    m_pImage = pImage;
    m_bKeepOwnSize = bKeepOwnSize;
    // Image and flag are both stored by now, and FixButtonSize reads both.
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    m_bHovering = false;
    return true;
}

bool CTransButton::SetButtonImage(const wchar_t* pszFileName, bool bKeepOwnSize) {
    if (pszFileName == nullptr || !AfxEnsureGdiPlus()) return false;
    // Here the old image is given up before the new file is opened.
    delete m_pImage;
    m_pImage = new Gdiplus::Image(pszFileName);
    m_bKeepOwnSize = bKeepOwnSize;
    if (!m_bKeepOwnSize) FixButtonSize();
    if (m_hWnd != nullptr) Invalidate(FALSE);
    m_bHovering = false;
    return true;
}

bool CTransButton::FixButtonSize() {
    if (!HasUsableImage() || m_hWnd == nullptr) return false;
    // Keeping the own size counts as success with nothing to do. Otherwise the window takes one of
    // three frames: an image 240 wide gives 80.
    if (m_bKeepOwnSize) return true;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, (int)m_pImage->GetWidth() / 3, (int)m_pImage->GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Paints in layers: frame 0 as the base, then, while hovered or fading, frame 2 when pressed or
// frame 1 at the current fade strength.
void CTransButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const bool bPressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (!HasUsableImage()) {
        DrawSystemFace(hDC, rcClient, bPressed);
        return;
    }
    Gdiplus::Graphics graphics(hDC);
    const int w = (int)m_pImage->GetWidth() / 3;
    const int h = (int)m_pImage->GetHeight();
    const Gdiplus::Rect rcDest(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height());
    // The pressed base is drawn at its own size, 2 pixels lower and with its last two rows cut
    // off, so it ends at the frame's height. The unpressed base is stretched to the client area.
    if (bPressed)
        graphics.DrawImage(m_pImage, Gdiplus::Rect(0, 2, w, h - 2), 0, 0, w, h - 2, Gdiplus::UnitPixel);
    else
        graphics.DrawImage(m_pImage, rcDest, 0, 0, w, h, Gdiplus::UnitPixel);
    // Either flag is enough to go on, so the hover layer is also drawn when the pointer has left
    // but a fade is still running.
    if (!m_bHovering && !m_bFading) return;
    if (bPressed) {
        graphics.DrawImage(m_pImage, rcDest, 2 * w, 0, w, h, Gdiplus::UnitPixel);
    } else if (m_nAlpha >= 255) {
        graphics.DrawImage(m_pImage, rcDest, w, 0, w, h, Gdiplus::UnitPixel);
    } else {
        // The factor is about 1/255 and turns m_nAlpha into the range 0 to 1 for the alpha entry
        // of the diagonal: 51 gives 0.2, a hover frame at one fifth strength. The colours pass
        // unchanged.
        Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                        {0, 1, 0, 0, 0},
                                        {0, 0, 1, 0, 0},
                                        {0, 0, 0, (Gdiplus::REAL)(m_nAlpha * 0.003921569), 0},
                                        {0, 0, 0, 0, 1}}};
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
        graphics.DrawImage(m_pImage, rcDest, w, 0, w, h, Gdiplus::UnitPixel, &attributes);
    }
}

void CTransButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bHovering) {
        m_bHovering = true;
        TrackLeave(m_hWnd);
        // The fade keeps its progress in m_nAlpha and m_bFading, which are handed to the fade
        // helpers here and in the leave and timer handlers and read by DrawItem.
        BeginHoverFade(m_hWnd, m_nAlpha, m_bFading);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CTransButton::OnMouseLeave() {
    m_bHovering = false;
    EndHoverFade(m_hWnd, m_bFading);
}

void CTransButton::OnTimer(UINT_PTR nIDEvent) {
    // A timer that the fade does not take is passed on to the base class.
    if (!StepHoverFade(m_hWnd, nIDEvent, m_nAlpha, m_bFading)) CButton::OnTimer(nIDEvent);
}

BOOL CTransButton::OnEraseBkgnd(CDC* pDC) {
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

void CTransButton::OnLButtonDown(UINT nFlags, CPoint point) {
    // The base class goes first, so the pressed state is set by the time UpdateWindow paints, and
    // the change shows before this handler returns.
    CButton::OnLButtonDown(nFlags, point);
    Invalidate(FALSE);
    UpdateWindow();
}

void CTransButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // Same order for the release. The base class may notify the parent of the click inside this
    // call, so the repaint comes after the parent's handler.
    CButton::OnLButtonUp(nFlags, point);
    Invalidate(FALSE);
    UpdateWindow();
}
