/*
 * Shows a wait window that is built from a dialog template in memory and kept between uses. The
 * first request creates it, and later ones replace the text, owner and code, centre it and show it
 * again. A timer moves an offset along the effect strip, and each repaint composes strip, frame,
 * logo and text from that offset. Cancelling does not hide the window: a message is posted to the
 * stored owner, which is expected to call the hide method. Pictures come from the global resource
 * table, and painting goes on without those that are missing.
 */
#include "hall/frame/DlgStatus.h"
#include "hall/frame/GlobalUnits.h"
#include <objidl.h>
#include <gdiplus.h>
#include <algorithm>
#include <vector>

namespace {

// Pixel size of the window when the lobby's pictures are missing.
const int STATUS_WIDTH = 320;
const int STATUS_HEIGHT = 90;

// Entries of the lobby's resource table.
const UINT RES_STATUS_CANCEL = 78;
// These four entries are read as pointers to resource names, while the cancel button's entry is
// read as a numeric identifier. TablePictureName and OnInitDialog tell the two apart by the limit
// 0x10000.
const UINT RES_STATUS_EFFECT = 79;
const UINT RES_STATUS_BACK = 80;
const UINT RES_STATUS_FRAME = 81;
const UINT RES_STATUS_LOGO = 82;

// The face while the lobby's background picture is missing.
const COLORREF STATUS_FACE = RGB(38, 100, 184);

// The dialog's template: a borderless pop-up with the cancel button (the
// glass composition covers the whole window).
class CStatusTemplate {
public:
    // Writes the template as the run of 16-bit words that Windows expects: header, menu, class,
    // title, then the item. cdit must match the number of items appended, and positions are in
    // dialog units, not pixels.
    CStatusTemplate() {
        DLGTEMPLATE Dialog = {};
        Dialog.style = WS_POPUP | WS_CLIPCHILDREN;
        Dialog.dwExtendedStyle = WS_EX_TOOLWINDOW;
        Dialog.cdit = 1;
        Dialog.cx = 213;
        Dialog.cy = 60;
        Append(&Dialog, sizeof(Dialog));
        Word(0);  // menu
        Word(0);  // class
        Word(0);  // title
        // An item must start on a 32-bit boundary. The header takes 9 words and the three zeros
        // make 12, so nothing is added now, but a title of another length could need the padding.
        Align();
        DLGITEMTEMPLATE Item = {};
        Item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        Item.x = 170;
        Item.y = 40;
        Item.cx = 36;
        Item.cy = 14;
        Item.id = IDC_STATUS_CANCEL;
        Append(&Item, sizeof(Item));
        // 0xFFFF announces that a predefined class number follows instead of a class name.
        Word(0xFFFF);
        Word(0x0080);  // button
        for (const wchar_t* p = L"取消"; *p; p++) Word(*p);
        Word(0);
        Word(0);  // no creation data
    }
    // Points into the vector, so it holds as long as nothing more is appended; just the
    // constructor appends.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_Words.data()); }

private:
    // Copies whole words; the last byte of an odd size would be dropped.
    void Append(const void* p, size_t cb) {
        const WORD* pw = static_cast<const WORD*>(p);
        for (size_t i = 0; i < cb / 2; i++) m_Words.push_back(pw[i]);
    }
    void Word(WORD w) { m_Words.push_back(w); }
    void Align() {
        if (m_Words.size() % 2) m_Words.push_back(0);
    }
    std::vector<WORD> m_Words;
};

// The resource name of a picture of the lobby's resource table, null when
// the table has none; its module in *phInstance.
const wchar_t* TablePictureName(UINT uIndex, HINSTANCE* phInstance) {
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    if (pResource == nullptr) return nullptr;
    DWORD_PTR dwEntry = g_GlobalUnits.m_HallResourceTable.uResource[uIndex];
    // Values below 0x10000 are numeric identifiers or empty entries, not addresses, and must not
    // be read as a string. *phInstance is left unchanged on this path.
    if (dwEntry < 0x10000) return nullptr;
    *phInstance = pResource->GetResInstance();
    return reinterpret_cast<const wchar_t*>(dwEntry);
}

bool LoadTablePicture(CPngImage& Image, UINT uIndex) {
    HINSTANCE hInstance = nullptr;
    const wchar_t* pszName = TablePictureName(uIndex, &hInstance);
    return pszName != nullptr && Image.LoadImageW(hInstance, pszName);
}

// A device context borrowed from a GDI+ graphics for GDI drawing.
class CGraphicsDC : public CDC {
public:
    // Holds the graphics busy for GDI+ until the destructor releases the context, so draw through
    // this object in the meantime.
    explicit CGraphicsDC(Gdiplus::Graphics& graphics) : m_Graphics(graphics) { m_hDC = graphics.GetHDC(); }
    ~CGraphicsDC() override {
        if (m_hDC != nullptr) m_Graphics.ReleaseHDC(m_hDC);
        // Cleared so that the CDC destructor finds no handle to delete: the context belongs to the
        // graphics.
        m_hDC = nullptr;
    }

private:
    Gdiplus::Graphics& m_Graphics;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgStatus, CGlassDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_STATUS_CANCEL, OnStatusCancel)
END_MESSAGE_MAP()

CDlgStatus::CDlgStatus()
    : CGlassDialog(IDD_STATUS),
      m_nAnimationOffset(0),
      m_pOwnerWnd(nullptr),
      m_hOwnerWnd(nullptr),
      m_nCode(0),
      m_bPicturesLoaded(false) {}

CDlgStatus::~CDlgStatus() {
    // The window goes before the pictures the composition reads.
    m_bStopMotion = TRUE;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    // Joined in the destructor's body because the members, among them the pictures, are destroyed
    // right after it.
    JoinMotionThread();
}

// Returns false only when the window cannot be created. A call while the window is showing takes
// it over for the new owner, and the previous owner is not told.
bool CDlgStatus::ShowStatusMessage(const wchar_t* pszText, CWnd* pOwner, CWnd* pParent, int nCode) {
    m_nCode = nCode;
    if (GetSafeHwnd() == nullptr) {
        static CStatusTemplate Template;
        if (!CreateIndirect(Template.Get(), pParent)) return false;
    }
    // Setting a timer with the same identifier replaces the running one, so repeated calls do not
    // add timers.
    SetTimer(IDT_STATUS_EFFECT, 50, nullptr);
    m_pOwnerWnd = pOwner;
    m_hOwnerWnd = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    m_strMessage = pszText != nullptr ? pszText : L"";
    Refresh();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcCenter;
    // A hidden or missing parent is no useful place to centre on, so the work area of the primary
    // screen is used.
    if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr && pParent->IsWindowVisible())
        pParent->GetWindowRect(&rcCenter);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcCenter, 0);
    // For a parent from x = 100 to 900 and a window 320 wide this gives 100 + (800 - 320) / 2 =
    // 340.
    int nX = rcCenter.left + (rcCenter.Width() - rcWindow.Width()) / 2;
    int nY = rcCenter.top + (rcCenter.Height() - rcWindow.Height()) / 2;
    SetWindowPos(&wndTopMost, nX, nY, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // Shown by ShowWindow: the glass dialog fades in on WM_SHOWWINDOW.
    ShowWindow(SW_SHOW);
    // Topmost was set just to lift the window above the others; this takes the state away again so
    // it does not stay there.
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    BringWindowToTop();
    SetForegroundWindow();
    return true;
}

// A null owner hides the window whoever asked for it. The window is hidden, not destroyed, and the
// next ShowStatusMessage uses it again.
bool CDlgStatus::HideStatusMessage(CWnd* pOwner) {
    if (pOwner != nullptr && pOwner != m_pOwnerWnd) return false;
    if (GetSafeHwnd() != nullptr) {
        KillTimer(IDT_STATUS_EFFECT);
        ShowWindow(SW_HIDE);
    }
    return true;
}

BOOL CDlgStatus::OnInitDialog() {
    HINSTANCE hInstance = nullptr;
    const wchar_t* pszBack = TablePictureName(RES_STATUS_BACK, &hInstance);
    if (pszBack != nullptr) SetBkgndImage(pszBack, L"PNG", hInstance);
    // Subclassed first, so the glass hook sees the button's own painting.
    m_btCancel.SubclassDlgItem(IDC_STATUS_CANCEL, this);
    CGlassDialog::OnInitDialog();
    m_nAnimationOffset = 0;
    SetWindowText(L"Korvel");
    ModifyStyle(0, WS_SYSMENU);
    LoadPictures();
    int nWidth = m_nImageWidth, nHeight = m_nImageHeight;
    // Without a usable background the size in dialog units from the template is replaced by the
    // fixed pixel size.
    if (m_pImageBkgnd == nullptr || nWidth <= 0 || nHeight <= 0) {
        nWidth = STATUS_WIDTH;
        nHeight = STATUS_HEIGHT;
        SetWindowPos(nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    IHallResource* pResource = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    DWORD_PTR dwCancel = g_GlobalUnits.m_HallResourceTable.uResource[RES_STATUS_CANCEL];
    // Here the entry must be a numeric identifier, the opposite of the test in TablePictureName.
    if (pResource != nullptr && dwCancel != 0 && dwCancel < 0x10000)
        m_btCancel.SetButtonImage((UINT)dwCancel, pResource->GetResInstance(), false, true, RGB(255, 0, 255));
    CRect rcButton;
    m_btCancel.GetWindowRect(&rcButton);
    m_btCancel.SetWindowPos(nullptr, nWidth - rcButton.Width() - 10, nHeight - rcButton.Height() - 8, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Replaces the default closing, so Escape also just notifies the owner.
void CDlgStatus::OnCancel() { OnStatusCancel(); }

void CDlgStatus::OnStatusCancel() {
    // The window is tested by the stored handle, without calling through the owner pointer, as the
    // owner may have gone since. The message is posted, so the owner handles it after this handler
    // has returned.
    if (m_pOwnerWnd != nullptr && m_hOwnerWnd != nullptr && ::IsWindow(m_hOwnerWnd))
        ::PostMessageW(m_hOwnerWnd, WM_STATUS_CANCEL, (WPARAM)m_nCode, (LPARAM)m_nCode);
}

void CDlgStatus::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_STATUS_EFFECT) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int nStrip = m_ImageEffect.IsNull() ? 0 : m_ImageEffect.GetWidth();
    m_nAnimationOffset += 4;
    // Starts over before the visible part runs past the strip's end. With a strip of 640 and a
    // client width of 320 the offset climbs to 312, and 316 becomes 0. A missing strip gives 0
    // every time.
    if (nStrip - rcClient.Width() - m_nAnimationOffset - 4 <= 0) m_nAnimationOffset = 0;
    Refresh();
}

void CDlgStatus::LoadPictures() {
    if (m_bPicturesLoaded) return;
    // Set before loading, so a picture that fails is not tried again at every repaint.
    m_bPicturesLoaded = true;
    LoadTablePicture(m_ImageEffect, RES_STATUS_EFFECT);
    LoadTablePicture(m_ImageFrame, RES_STATUS_FRAME);
    LoadTablePicture(m_ImageLogo, RES_STATUS_LOGO);
}

void CDlgStatus::DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    if (m_pImageBkgnd != nullptr && m_nImageWidth > 0 && m_nImageHeight > 0) {
        CGlassDialog::DrawBkgnd(graphics, nWidth, nHeight);
        return;
    }
    Gdiplus::SolidBrush Face(
        Gdiplus::Color(255, GetRValue(STATUS_FACE), GetGValue(STATUS_FACE), GetBValue(STATUS_FACE)));
    graphics.FillRectangle(&Face, 0, 0, nWidth, nHeight);
}

void CDlgStatus::DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    CGraphicsDC dc(graphics);
    if (dc.GetSafeHdc() != nullptr) DrawStatus(&dc, nWidth, nHeight);
}

void CDlgStatus::DrawStatus(CDC* pDC, int nWidth, int nHeight) {
    LoadPictures();
    if (!m_ImageEffect.IsNull()) {
        int nStrip = m_ImageEffect.GetWidth();
        // No taller than the strip: a source beyond the picture draws nothing.
        int nBand = nWidth - 4, nBandHeight = std::min(nHeight - 15, m_ImageEffect.GetHeight());
        // What is left of the strip right of the offset, cut to the band. A strip of 200 in a
        // window 320 wide has a band of 316: 200 pixels are drawn first, then 116 from the strip's
        // start.
        int nDrawn = nStrip - m_nAnimationOffset;
        if (nDrawn > nBand) nDrawn = nBand;
        if (nDrawn > 0) m_ImageEffect.DrawImage(pDC, 2, 13, nDrawn, nBandHeight, m_nAnimationOffset, 0);
        if (nDrawn < nBand && nDrawn >= 0)
            m_ImageEffect.DrawImage(pDC, 2 + nDrawn, 13, nBand - nDrawn, nBandHeight, 0, 0);
    }
    // Drawn after the strip so that the frame lies over its edges.
    if (!m_ImageFrame.IsNull()) m_ImageFrame.DrawImage(pDC, 0, 0);
    if (!m_ImageLogo.IsNull()) m_ImageLogo.DrawImage(pDC, 5, -1);
    CFont Font;
    Font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    CFont* pOldFont = pDC->SelectObject(&Font);
    // GDI+ text: it keeps the layered window's alpha.
    DrawTextW(pDC, 85, 30, m_strMessage, RGB(255, 255, 255), RGB(30, 45, 40), Gdiplus::FontStyleRegular,
              Gdiplus::StringAlignmentNear);
    // The font must be out of the context before Font is destroyed at the end of this method.
    pDC->SelectObject(pOldFont);
}
