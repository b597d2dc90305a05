// The hint message box: layout from the measured text, the answer buttons of
// the type bits, the countdown and the result rules.
#include "components/courier/HintMsgBox.h"
#include "components/courier/res/resource.h"
#include "controls/SkinResourceManager.h"
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <gdiplus.h>
#include <stdio.h>
#include <algorithm>
#include <vector>

namespace {
const wchar_t* const DEFAULT_CAPTION = L"提示消息";
// A row of n buttons is n * 61 + (n - 1) * 15 wide, because BUTTON_STEP leaves a gap of 76 - 61 =
// 15 between neighbours; OnInitDialog centres the row with these sizes.
const int BUTTON_WIDTH = 61;
const int BUTTON_HEIGHT = 22;
const int BUTTON_STEP = 76;
const COLORREF KEY_COLOR = RGB(255, 0, 255);
const COLORREF TEXT_COLOR = 0xFFFEFF;
const COLORREF CAPTION_COLOR = 0x3D352C;
const COLORREF RIM_COLOR = RGB(24, 30, 42);

struct tagBoxButton {
    const wchar_t* pszText;
    int nValue;
};

// The button sets of the type bits 0-3; values above 5 take the first.
const tagBoxButton BUTTON_SETS[6][3] = {
    {{L"确定(&O)", IDOK}},
    {{L"确定(&O)", IDOK}, {L"取消(&C)", IDCANCEL}},
    {{L"中止(&A)", IDABORT}, {L"重试(&R)", IDRETRY}, {L"忽略(&I)", IDIGNORE}},
    {{L"是(&Y)", IDYES}, {L"否(&N)", IDNO}, {L"取消(&C)", IDCANCEL}},
    {{L"是(&Y)", IDYES}, {L"否(&N)", IDNO}},
    {{L"重试(&R)", IDRETRY}, {L"取消(&C)", IDCANCEL}},
};
// Must match the filled entries of BUTTON_SETS row by row. Unfilled entries have a null text and
// the value 0, and the last button, which answers for Escape, is found as count - 1.
const BYTE BUTTON_COUNTS[6] = {1, 2, 3, 3, 2, 2};

UINT ButtonSet(UINT uType) {
    UINT uSet = uType & 0x0F;
    return uSet > 5 ? 0 : uSet;
}

// Measuring, the button texts and DrawView all take this font, so the computed layout fits what is
// drawn. The handle is shared or a stock object and is not deleted by its users here.
HFONT BoxFont() {
    HFONT hFont = CSkinResourceManager::GetDefaultFont();
    return hFont != nullptr ? hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

// A COLORREF holds red in its lowest byte, so 0x3D352C becomes red 44, green 53, blue 61. Alpha is
// fixed at 255.
Gdiplus::Color ColorOf(COLORREF cr) { return Gdiplus::Color(255, GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

// A GDI+ font of the logical font with the weight of the style (null when
// none can be made).
Gdiplus::Font* NewFont(const LOGFONTW& lf, int nStyle) { return CGlassDialogBase::CreateGlassFont(lf, nStyle); }
}  // namespace

BEGIN_MESSAGE_MAP(CHintMsgBox, CGlassDialogEx)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CHintMsgBox::CHintMsgBox(CWnd* pParentWnd)
    : CGlassDialogEx(IDD_HINT_MSG_BOX, pParentWnd),
      m_uType(MB_OK),
      m_nElapse(0),
      m_nBtCount(1),
      m_nStringLeft(0),
      m_nStringTop(0),
      m_nStringRight(0),
      m_nStringBottom(0) {}

CHintMsgBox::~CHintMsgBox() {}

int CHintMsgBox::ShowMessageBox(const wchar_t* pszString, UINT uType, UINT nElapse) {
    return ShowMessageBox(DEFAULT_CAPTION, pszString, uType, nElapse);
}

// Stores all that the dialog handlers read, then blocks in DoModal until OnCommand ends the
// dialog. The button count must be set before DoModal, since OnInitDialog creates and places that
// many buttons. Null strings become empty ones.
int CHintMsgBox::ShowMessageBox(const wchar_t* pszCaption, const wchar_t* pszString, UINT uType, UINT nElapse) {
    m_strCaption = pszCaption != nullptr ? pszCaption : L"";
    m_strString = pszString != nullptr ? pszString : L"";
    m_uType = uType;
    m_nElapse = nElapse;
    m_nBtCount = GetBoxButtonCount();
    return (int)DoModal();
}

BYTE CHintMsgBox::GetBoxButtonCount() { return BUTTON_COUNTS[ButtonSet(m_uType)]; }

// The index must be below m_nBtCount; it is not checked here, so callers clamp it first.
int CHintMsgBox::ButtonValue(int nIndex) { return BUTTON_SETS[ButtonSet(m_uType)][nIndex].nValue; }

void CHintMsgBox::CreateBoxButton() {
    HINSTANCE hResource = AfxFindResourceHandle(MAKEINTRESOURCEW(IDB_HINT_BUTTON), RT_BITMAP);
    const UINT uSet = ButtonSet(m_uType);
    const CRect rcButton(0, 0, BUTTON_WIDTH, BUTTON_HEIGHT);
    for (int i = 0; i < m_nBtCount; i++) {
        const tagBoxButton& Button = BUTTON_SETS[uSet][i];
        // The control ID is the answer value itself. The buttons start hidden and are shown by
        // OnInitDialog once they have their places.
        m_btButton[i].Create(Button.pszText, WS_CHILD | WS_TABSTOP, rcButton, this, (UINT)Button.nValue);
        ::SendMessageW(m_btButton[i].m_hWnd, WM_SETFONT, (WPARAM)BoxFont(), FALSE);
        m_btButton[i].SetButtonImage(IDB_HINT_BUTTON, hResource, false, true, KEY_COLOR);
    }
    // Shares IDCANCEL with a possible cancel button, which is why OnCommand tells the answer
    // buttons apart by window handle and not by ID.
    m_btClose.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), this, IDCANCEL);
    m_btClose.SetButtonImage(IDB_HINT_CLOSE, AfxFindResourceHandle(MAKEINTRESOURCEW(IDB_HINT_CLOSE), RT_BITMAP),
                             false, false, KEY_COLOR);
}

BOOL CHintMsgBox::OnInitDialog() {
    CGlassDialogEx::OnInitDialog();
    // Fully opaque from the start.
    SetGradualChange(255, 255, 20, 0, FALSE, TRUE);

    // The text's size in at most 600 x 600, wrapped as an edit control does.
    CRect rcText(0, 0, 600, 600);
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOldFont = ::SelectObject(hDC, BoxFont());
    ::DrawTextW(hDC, m_strString, m_strString.GetLength(), &rcText,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_EDITCONTROL);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hWnd, hDC);
    const int w = rcText.Width(), h = rcText.Height();

    // The frame leaves 152 pixels beside the text (112 of them on its left) and never gets smaller
    // than 362 x 163. A text of 100 x 14 gives 362 x 163, and one of 300 x 100 gives 452 x 233.
    const int nContentHeight = std::max(102, h + 72);
    const int nWidth = std::max(362, w + 152);
    const int nHeight = nContentHeight + 61;
    m_nStringTop = 85;
    m_nStringBottom = h + 85;
    // In a box held at the minimum width the spare room is split to centre the text: for w = 100
    // it is 362 - 252 = 110, so the text starts at 112 + 55 = 167.
    m_nStringLeft = nWidth > w + 152 ? 112 + (nWidth - (w + 152)) / 2 : 112;
    m_nStringRight = m_nStringLeft + w;

    SetBkgndImage(L"HINT_FRAME_L", L"HINT_FRAME_M", L"HINT_FRAME_R", L"PNG",
                  AfxFindResourceHandle(L"HINT_FRAME_L", L"PNG"), nWidth, nHeight);
    CreateBoxButton();
    // The buttons join the composition like the template's children.
    HookControlUpdate(m_hWnd);

    ::SetWindowPos(m_hWnd, nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the window title is cut to 127 characters; DrawView paints the whole m_strCaption.
    SetWindowText(m_strCaption.Left(127));

    // Centres the row without the gap after its last button. Two buttons in a width of 362 start
    // at 15 + (362 - 152 - 15) / 2 = 112 and at 188, and the row ends at 249.
    const int nButtonsLeft = 15 + (nWidth - BUTTON_STEP * m_nBtCount - 15) / 2;
    for (int i = 0; i < m_nBtCount; i++) {
        ::SetWindowPos(m_btButton[i].m_hWnd, nullptr, nButtonsLeft + BUTTON_STEP * i, nContentHeight + 34, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    // Default button: bits 8-11 of the type, the first one when out of range.
    UINT uDefault = (m_uType >> 8) & 0x0F;
    if (uDefault >= m_nBtCount) uDefault = 0;
    // Enter then goes to this button. OnCommand repeats the same choice and fallback for a bare
    // IDOK, so the two places must stay in step.
    SetDefID((UINT)ButtonValue((int)uDefault));
    m_btButton[uDefault].SetFocus();

    CRect rcClient, rcClose;
    GetClientRect(&rcClient);
    // The size is read back from the window, not assumed to be the 20 x 20 of its creation. These
    // are screen coordinates, of which only the width is used.
    m_btClose.GetWindowRect(&rcClose);
    ::SetWindowPos(m_btClose.m_hWnd, nullptr, rcClient.Width() - rcClose.Width() - 5, 28, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Has to follow the resizing, since the centred position depends on the final size.
    CenterWindow(m_pParentWnd);
    if (m_nElapse > 0) SetTimer(IDT_COUNTDOWN, 1000);
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first tab
    // stop.
    return FALSE;
}

BOOL CHintMsgBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return CGlassDialogEx::OnCommand(wParam, lParam);
    const int nID = LOWORD(wParam);
    // A click on an answer button (also Enter on the default one) is that
    // button's answer, whatever button is the default.
    for (int i = 0; i < m_nBtCount; i++) {
        if (lParam != 0 && (HWND)lParam == m_btButton[i].m_hWnd) {
            EndDialog(ButtonValue(i));
            return TRUE;
        }
    }
    // Reached when no answer button sent the command. Type 0x104 (yes and no, second button as
    // default) gives 1 here and ends with IDNO, though the box has no OK button.
    if (nID == IDOK) {
        UINT uDefault = (m_uType >> 8) & 0x0F;
        EndDialog(ButtonValue(uDefault < m_nBtCount ? (int)uDefault : 0));
    } else if (nID == IDCANCEL) {
        // Escape, the close button and the countdown: the last button.
        EndDialog(ButtonValue(m_nBtCount - 1));
    } else {
        EndDialog(nID);
    }
    return TRUE;
}

// m_nElapse is both the seconds left and the switch for drawing them. Starting from 3, the box
// shows (3), (2), (1), then no number, and the fourth tick closes it. The closing arrives in
// OnCommand as IDCANCEL and so gives the last button's value.
void CHintMsgBox::OnTimer(UINT_PTR nIDEvent) {
    // Timers with other IDs are left to the default handling.
    if (nIDEvent != IDT_COUNTDOWN) {
        Default();
        return;
    }
    if (m_nElapse > 0) {
        m_nElapse--;
        Refresh();
        return;
    }
    // Stopped first, so that no further tick can post a second WM_CLOSE while the first one waits.
    KillTimer(IDT_COUNTDOWN);
    PostMessage(WM_CLOSE);
}

void CHintMsgBox::DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    // The base class paints first; otherwise its frame would cover the line.
    CGlassDialogEx::DrawBkgnd(graphics, nWidth, nHeight);
    // The pieces are as tall as the tallest box: the bottom edge is drawn here.
    Gdiplus::Pen pen(ColorOf(RIM_COLOR), 1);
    graphics.DrawLine(&pen, 0, nHeight - 1, nWidth - 1, nHeight - 1);
}

void CHintMsgBox::DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) {
    LOGFONTW lf = {};
    ::GetObjectW(BoxFont(), sizeof(lf), &lf);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);

    Gdiplus::Font* pTextFont = NewFont(lf, Gdiplus::FontStyleRegular);
    Gdiplus::SolidBrush textBrush(ColorOf(TEXT_COLOR));
    // The size was measured with GDI but GDI+ draws the text, and its lines can come out wider.
    // The rectangle is therefore 40 pixels wider than measured, 10 on the left and 30 on the
    // right, so that lines don't wrap at other places.
    Gdiplus::RectF rcText((Gdiplus::REAL)(m_nStringLeft - 10), (Gdiplus::REAL)m_nStringTop,
                          (Gdiplus::REAL)(m_nStringRight + 30 - (m_nStringLeft - 10)),
                          (Gdiplus::REAL)(m_nStringBottom - m_nStringTop));
    if (pTextFont != nullptr)
        graphics.DrawString(m_strString, m_strString.GetLength(), pTextFont, rcText, &format, &textBrush);

    LOGFONTW lfCaption = {};
    lfCaption.lfHeight = 14;
    lfCaption.lfWeight = FW_BOLD;
    lfCaption.lfCharSet = GB2312_CHARSET;
    wcscpy(lfCaption.lfFaceName, L"宋体");
    Gdiplus::Font* pCaptionFont = NewFont(lfCaption, Gdiplus::FontStyleBold);
    Gdiplus::SolidBrush captionBrush(ColorOf(CAPTION_COLOR));
    Gdiplus::RectF rcCaption(87, 35, (Gdiplus::REAL)(nWidth - 87), 14);
    if (pCaptionFont != nullptr)
        graphics.DrawString(m_strCaption, m_strCaption.GetLength(), pCaptionFont, rcCaption, &format, &captionBrush);

    if (m_nElapse > 0 && pCaptionFont != nullptr) {
        Gdiplus::RectF rcBound;
        // The caption's drawn width places the countdown directly behind it, whatever the
        // caption's length.
        graphics.MeasureString(m_strCaption, m_strCaption.GetLength(), pCaptionFont, Gdiplus::PointF(87, 35),
                               &format, &rcBound);
        wchar_t szElapse[32];
        _snwprintf(szElapse, 31, L"(%ld)", (long)m_nElapse);
        // _snwprintf writes no terminator when the output fills the given count.
        szElapse[31] = 0;
        Gdiplus::Font* pElapseFont = NewFont(lfCaption, Gdiplus::FontStyleRegular);
        if (pElapseFont != nullptr)
            graphics.DrawString(szElapse, -1, pElapseFont, Gdiplus::PointF(87 + rcBound.Width, 36), &format,
                                &captionBrush);
        delete pElapseFont;
    }
    // The fonts are made anew for each painting and belong to this method; deleting a null one
    // does nothing.
    delete pCaptionFont;
    delete pTextFont;
}

COURIER_API int ShowInformation(const wchar_t* pszString, UINT nElapse, UINT uType) {
    return ShowInformationEx(pszString, nElapse, uType, DEFAULT_CAPTION);
}

namespace {
PFN_INFORMATION_ANSWER g_pfnInformationAnswer = nullptr;
}

// Returns the former hook so that a caller can put it back; null brings the real box back.
COURIER_API PFN_INFORMATION_ANSWER SetInformationAnswerHook(PFN_INFORMATION_ANSWER pfnAnswer) {
    PFN_INFORMATION_ANSWER pfnOld = g_pfnInformationAnswer;
    g_pfnInformationAnswer = pfnAnswer;
    return pfnOld;
}

COURIER_API int ShowInformationEx(const wchar_t* pszString, UINT nElapse, UINT uType, const wchar_t* pszCaption) {
    // With a hook set no window is created and its return value is the answer. It gets no null
    // strings.
    if (g_pfnInformationAnswer != nullptr)
        return g_pfnInformationAnswer(pszString != nullptr ? pszString : L"", nElapse, uType,
                                      pszCaption != nullptr ? pszCaption : DEFAULT_CAPTION);
    CHintMsgBox Box(nullptr);
    // Type and seconds change places between the two functions. Both are UINT, so the compiler
    // would not notice a mix-up.
    return Box.ShowMessageBox(pszCaption, pszString, uType, nElapse);
}
