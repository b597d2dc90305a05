/*
 * Shows ready-made phrases in a popup, passes a clicked phrase's index to the sink and plays
 * phrase recordings. CreateControl must come first: it reads the phrases and sets m_bLoaded, which
 * the show, text and play calls test. The window is made on the first ShowControl, where
 * OnInitDialog runs SetupWindow and clears m_bLoaded if that fails. Paging moves m_nFirstIndex,
 * and painting, hit testing and tooltips add the row number to it to find a phrase. Calls to the
 * frame dialog and the clock go through replaceable function pointers, shared by the whole process
 * like the time of the last accepted click.
 */
#include "PhraseVoice.h"
#include "GameFrameDlg.h"
#include <stdio.h>
#include <wchar.h>
#include <algorithm>
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "res/resource.h"
#include "shared/baselib/IniFile.h"

namespace {

// Marks the transparent pixels of the background, cut out of the window's region, and of the page
// button images.
const COLORREF KEY_COLOR = RGB(255, 0, 255);
const wchar_t SPEED_TEXT[] = L"您的聊天速度太快了，请休息一会！";
const wchar_t SETUP_FAILED_TEXT[] = L"抱歉，短语语音控件初始化失败！";

// The frame dialog's own calls; tests put theirs in their place.
CWnd* FrameWindow(CGameFrameDlg* pFrameDlg) { return pFrameDlg; }
// These wrappers turn member calls into plain functions that fit the pointer table. They use
// pFrameDlg unchecked, so the callers test it first.
void FrameSystemString(CGameFrameDlg* pFrameDlg, const wchar_t* pszString) {
    pFrameDlg->InsertSystemString(pszString);
}
CAudioPlayer* FrameAudioPlayer(CGameFrameDlg* pFrameDlg, const wchar_t* pszName) {
    return pFrameDlg->GetaudioPlayer(pszName);
}
tagPhraseFrameCalls g_FrameCalls = {FrameWindow, FrameSystemString, FrameAudioPlayer};
PFN_PHRASE_CLOCK g_pfnClock = nullptr;
// Zero means no click has been accepted yet, so the first one passes. Written only in
// OnLButtonDown.
time_t g_tmLastClick = 0;  // across every popup of the process

time_t Now() { return g_pfnClock != nullptr ? g_pfnClock() : time(nullptr); }

typedef BOOL(WINAPI* PFN_SET_LAYERED)(HWND, COLORREF, BYTE, DWORD);

}  // namespace

// Replaces all three calls at once; keep the returned set to put it back. A null entry is allowed,
// as each use tests its pointer first.
tagPhraseFrameCalls SetPhraseFrameCalls(const tagPhraseFrameCalls& Calls) {
    tagPhraseFrameCalls Old = g_FrameCalls;
    g_FrameCalls = Calls;
    return Old;
}

PFN_PHRASE_CLOCK SetPhraseVoiceClock(PFN_PHRASE_CLOCK pfnClock) {
    PFN_PHRASE_CLOCK pfnOld = g_pfnClock;
    g_pfnClock = pfnClock;
    return pfnOld;
}

// "C:\Games\Table.exe" becomes "C:\GAMES\TABLE", so the phrases lie in a folder named after the
// program. The capitals let the case-sensitive wcsstr find the extension however it is written.
void GetPhraseProgramPath(wchar_t* pszPath, int nMaxCount) {
    if (pszPath == nullptr || nMaxCount <= 0) return;
    WCHAR szModule[MAX_PATH] = L"";
    DWORD dwLength = GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    // A return of MAX_PATH means the path was cut. Taking it as empty also keeps the terminator
    // written next inside the array.
    if (dwLength >= MAX_PATH) dwLength = 0;
    szModule[dwLength] = 0;
    CharUpperW(szModule);
    if (WCHAR* pszExe = wcsstr(szModule, L".EXE")) *pszExe = 0;
    lstrcpynW(pszPath, szModule, nMaxCount);
}

extern "C" TABLECORE_API void* CreatePhraseVoice(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CPhraseVoice>(Guid, dwInterfaceVer);
}

// A button sends BN_KILLFOCUS only with the BS_NOTIFY style, so the page buttons need it for
// OnButtonKillFocus to run.
BEGIN_MESSAGE_MAP(CPhraseVoice, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_BN_CLICKED(IDC_PHRASE_PAGE_UP, OnPageUp)
    ON_BN_CLICKED(IDC_PHRASE_PAGE_DOWN, OnPageDown)
    ON_BN_KILLFOCUS(IDC_PHRASE_PAGE_UP, OnButtonKillFocus)
    ON_BN_KILLFOCUS(IDC_PHRASE_PAGE_DOWN, OnButtonKillFocus)
END_MESSAGE_MAP()

CPhraseVoice::CPhraseVoice()
    : m_bLoaded(false),
      m_pFrameDlg(nullptr),
      m_pSink(nullptr),
      m_Param(),
      m_nXPos(0),
      m_nYPos(0),
      m_nFirstIndex(0),
      m_nHoverRow(-1) {}

// The window goes first, because painting reads the phrase items freed after it.
CPhraseVoice::~CPhraseVoice() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    FreeItems();
}

// The array holds plain pointers that this object owns, so each item is deleted before the array
// is emptied.
void CPhraseVoice::FreeItems() {
    for (int i = 0; i < m_PhraseItems.GetCount(); i++) delete m_PhraseItems[i];
    m_PhraseItems.RemoveAll();
}

void* CPhraseVoice::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IPhraseVoice, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IPhraseVoice, Guid, dwQueryVer);
    return nullptr;
}

CWnd* CPhraseVoice::FrameWindow() {
    if (m_pFrameDlg == nullptr || g_FrameCalls.pfnFrameWindow == nullptr) return nullptr;
    return g_FrameCalls.pfnFrameWindow(m_pFrameDlg);
}

// While the control is loaded another call is ignored, new layout included. A null pParam leaves
// the zeroed layout, and SetupWindow later refuses it for its missing line image.
void CPhraseVoice::CreateControl(const tagPhraseVoiceParam* pParam, CGameFrameDlg* pFrameDlg) {
    if (m_bLoaded) return;
    if (pParam != nullptr) m_Param = *pParam;
    m_pFrameDlg = pFrameDlg;

    WCHAR szProgram[MAX_PATH] = L"";
    GetPhraseProgramPath(szProgram, MAX_PATH);
    WCHAR szFileName[MAX_PATH] = L"";
    // _snwprintf writes no terminator when the text fills its limit. The zeroed buffer and the
    // limit of MAX_PATH - 1 leave the last character as one.
    _snwprintf(szFileName, MAX_PATH - 1, L"%s\\Phrase\\PhraseVoice.ini", szProgram);
    CIniFile IniFile;
    IniFile.SetIniFilePathFull(szFileName);
    // a count written as a negative number reads as none
    int nCount = (int)IniFile.ReadInt(L"PhraseInfo", L"Count", 0);
    for (int i = 0; i < nCount; i++) {
        tagPhraseItem* pItem = new (std::nothrow) tagPhraseItem;
        if (pItem == nullptr) break;
        // The zeros also end the two voice paths below, which are written with a limit one short
        // of their size.
        memset(pItem, 0, sizeof(*pItem));
        WCHAR szSection[32] = L"";
        // Sections count from zero: with Count=3 they are Phrase0, Phrase1 and Phrase2.
        _snwprintf(szSection, 31, L"Phrase%ld", (long)i);
        IniFile.ReadString(szSection, L"Phrase", pItem->szPhrase, 256, L"");
        WCHAR szName[MAX_PATH] = L"";
        IniFile.ReadString(szSection, L"SoundGirl", szName, MAX_PATH, L"");
        _snwprintf(pItem->szGirlVoice, MAX_PATH - 1, L"%s\\Phrase\\%s", szProgram, szName);
        IniFile.ReadString(szSection, L"SoundBoy", szName, MAX_PATH, L"");
        _snwprintf(pItem->szBoyVoice, MAX_PATH - 1, L"%s\\Phrase\\%s", szProgram, szName);
        m_PhraseItems.Add(pItem);
    }
    m_DirectSound.InitDirectSound(FrameWindow());
    // Set even when the file gave no phrases: the control then works with an empty list.
    m_bLoaded = true;
}

// Before the window exists the position is only stored; SetupWindow applies it through
// PlaceWindow.
void CPhraseVoice::SetControlPos(int nXPos, int nYPos) {
    if (nXPos == m_nXPos && nYPos == m_nYPos) return;
    m_nXPos = nXPos;
    m_nYPos = nYPos;
    if (GetSafeHwnd() != nullptr) PlaceWindow();
}

void CPhraseVoice::MoveControl(int nXPos, int nYPos) { SetControlPos(nXPos, nYPos); }

void CPhraseVoice::PlaceWindow() {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // m_nYPos is the bottom edge: at 500 with a window 180 high, the top goes to 320. The window
    // must have its final size before this runs.
    SetWindowPos(nullptr, m_nXPos, m_nYPos - rcWindow.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPhraseVoice::ShowControl() {
    if (!m_bLoaded) return;
    if (GetSafeHwnd() == nullptr) {
        TableCoreResourceScope Scope;
        Create(IDD_PHRASE_VOICE, FrameWindow());
    }
    if (GetSafeHwnd() == nullptr) return;
    // Create has run OnInitDialog by now, which clears m_bLoaded when the setup fails. The
    // half-made window is removed here, after Create has returned, and not from inside its own
    // initialisation.
    if (!m_bLoaded) {
        DestroyWindow();
        return;
    }
    UpdateButtons();
    ShowWindow(SW_SHOW);
    // The popup closes by losing the focus, so it has to own it first.
    SetFocus();
}

// The returned pointer belongs to the phrase item and is valid only as long as that item. The copy
// is cut to nMaxCount - 1 characters; for a bad index the buffer stays untouched.
const wchar_t* CPhraseVoice::GetPhraseText(int nIndex, wchar_t* pszBuffer, int nMaxCount) {
    if (!m_bLoaded || nIndex < 0 || nIndex >= m_PhraseItems.GetCount()) return nullptr;
    const wchar_t* pszText = m_PhraseItems[nIndex]->szPhrase;
    if (pszBuffer != nullptr && nMaxCount > 0) lstrcpynW(pszBuffer, pszText, nMaxCount);
    return pszText;
}

// The chair only serves to turn away 0xFFFF; the voice depends on index and gender alone.
void CPhraseVoice::PlayPhraseVoice(WORD wChairID, int nIndex, BYTE cbGender) {
    if (!m_bLoaded || wChairID == 0xFFFF) return;
    // the index comes from the server
    bool bKnown = nIndex >= 0 && nIndex < m_PhraseItems.GetCount();
    AssertCode(bKnown, L"PhraseVoice", __LINE__);
    if (!bKnown) return;
    const tagPhraseItem* pItem = m_PhraseItems[nIndex];
    const wchar_t* pszPath = cbGender == 1 ? pItem->szGirlVoice : pItem->szBoyVoice;
    if (m_pFrameDlg == nullptr || g_FrameCalls.pfnGetAudioPlayer == nullptr) return;
    if (CAudioPlayer* pPlayer = g_FrameCalls.pfnGetAudioPlayer(m_pFrameDlg, pszPath)) pPlayer->Play(pszPath, false);
}

BOOL CPhraseVoice::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_bLoaded) return TRUE;
    bool bDone = false;
    // An exception counts as a failed setup, so it does not escape through the window creation
    // that called this.
    try {
        bDone = SetupWindow();
    } catch (...) {
        bDone = false;
    }
    if (!bDone) {
        ShowInformation(SETUP_FAILED_TEXT, 0, 15);
        m_bLoaded = false;
    }
    return TRUE;
}

bool CPhraseVoice::SetupWindow() {
    HINSTANCE hProgram = AfxGetInstanceHandle();
    m_ImageBack.SetLoadInfo(m_Param.uBackImageID, hProgram, true);
    if (m_ImageBack.IsNull()) return false;
    if (m_Param.pszLineImage == nullptr || !m_ImageLine.LoadImageW(hProgram, m_Param.pszLineImage)) return false;
    if (!m_btPageUp.SubclassDlgItem(IDC_PHRASE_PAGE_UP, this) ||
        !m_btPageDown.SubclassDlgItem(IDC_PHRASE_PAGE_DOWN, this))
        return false;
    if (!m_btPageUp.SetButtonImage(m_Param.uPageUpImageID, hProgram, false, true, KEY_COLOR) ||
        !m_btPageDown.SetButtonImage(m_Param.uPageDownImageID, hProgram, false, true, KEY_COLOR))
        return false;
    // Later code divides by the row height and takes a remainder by the row count, so neither may
    // be zero.
    if (m_Param.nRowCount <= 0 || RowHeight() <= 0) return false;

    // the window: the background without its magenta
    const int cx = m_ImageBack.GetWidth(), cy = m_ImageBack.GetHeight();
    CRgn WindowRgn;
    // After SetWindowRgn the system owns the region. Detach keeps the CRgn destructor from
    // deleting it.
    if (m_ImageBack.CreateImageRegion(WindowRgn, KEY_COLOR)) SetWindowRgn((HRGN)WindowRgn.Detach(), FALSE);
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcButton;
    m_btPageUp.GetWindowRect(&rcButton);
    // The buttons sit 5 pixels above the bottom and 5 to each side of the middle. In a 200 x 180
    // client area with 60 x 20 buttons, y is 155 and x is 35 and 105. The window is sized above
    // because this needs the final client area.
    const int nButtonY = rcClient.Height() - rcButton.Height() - 5;
    m_btPageUp.SetWindowPos(nullptr, rcClient.Width() / 2 - rcButton.Width() - 5, nButtonY, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btPageDown.SetWindowPos(nullptr, rcClient.Width() / 2 + 5, nButtonY, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (m_Param.nTransparency != 0) {
        HMODULE hUser = GetModuleHandleW(L"user32.dll");
        PFN_SET_LAYERED pfnSetLayered =
            hUser != nullptr ? (PFN_SET_LAYERED)(void*)GetProcAddress(hUser, "SetLayeredWindowAttributes") : nullptr;
        if (pfnSetLayered != nullptr) {
            ModifyStyleEx(0, WS_EX_LAYERED);
            // Turns percent transparent into opacity: 20 gives 80 * 255 / 100 = 204. The
            // percentage must stay within 0 to 100 to fit the byte, and the layered style must
            // already be set.
            pfnSetLayered(m_hWnd, 0, (BYTE)((100 - m_Param.nTransparency) * 255 / 100), LWA_ALPHA);
        }
    }

    m_ToolTip.Create(this);
    const int nSlots = std::min(m_Param.nRowCount, GetPhraseCount());
    // Tools belong to row slots, not to phrases, and ChangePage swaps their texts. Ids start at 1
    // because a tool with a rectangle needs a nonzero id.
    for (int k = 1; k <= nSlots; k++) {
        CRect rcTool(m_Param.nMargin + 2, m_Param.nTop + (k - 1) * RowHeight(),
                     m_ImageLine.GetWidth() - m_Param.nMargin - 2, m_Param.nTop + k * RowHeight());
        m_ToolTip.AddTool(this, m_PhraseItems[k - 1]->szPhrase, &rcTool, k);
    }
    UpdateButtons();
    PlaceWindow();
    return true;
}

int CPhraseVoice::RowHeight() { return m_ImageLine.IsNull() ? 0 : m_ImageLine.GetHeight(); }

void CPhraseVoice::UpdateButtons() {
    if (m_btPageUp.GetSafeHwnd() == nullptr) return;
    m_btPageUp.EnableWindow(m_nFirstIndex > 0);
    // With 25 phrases and 10 rows the down button is on at first index 0 and 10 and off at 20, as
    // 20 + 10 is not below 25.
    m_btPageDown.EnableWindow(m_nFirstIndex + m_Param.nRowCount < GetPhraseCount());
}

void CPhraseVoice::ChangePage(int nFirst) {
    // Turns the -1 that OnPageDown forms for an empty list into 0.
    if (nFirst < 0) nFirst = 0;
    if (nFirst == m_nFirstIndex) return;
    m_nFirstIndex = nFirst;
    UpdateButtons();
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        const int nSlots = std::min(m_Param.nRowCount, GetPhraseCount());
        for (int k = 1; k <= nSlots; k++) {
            int nIndex = m_nFirstIndex + k - 1;
            // Slots past the last phrase get an empty tip: with 25 phrases and first index 20,
            // slot 6 would be phrase 25.
            m_ToolTip.UpdateTipText(nIndex < GetPhraseCount() ? m_PhraseItems[nIndex]->szPhrase : L"", this, k);
        }
    }
    Invalidate(FALSE);
    // Takes the focus back from the clicked page button, so that clicking elsewhere hides the
    // popup through OnKillFocus.
    SetFocus();
}

void CPhraseVoice::OnPageDown() {
    ChangePage(std::min(m_nFirstIndex + m_Param.nRowCount, GetPhraseCount() - 1));
}

void CPhraseVoice::OnPageUp() { ChangePage(std::max(m_nFirstIndex - m_Param.nRowCount, 0)); }

int CPhraseVoice::RowFromPoint(CPoint point) {
    if (!m_bLoaded || RowHeight() <= 0) return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (point.x < m_Param.nMargin || point.x > rcClient.Width() - m_Param.nMargin) return -1;
    if (point.y < m_Param.nTop || point.y > rcClient.Height() - m_Param.nBottom) return -1;
    // With nTop 30 and rows 24 high, y = 80 gives 50 / 24 = 2, the third row. The result counts
    // from the top of the page; callers add m_nFirstIndex.
    int nRow = (point.y - m_Param.nTop) / RowHeight();
    // the last pixel line of the rows belongs to no row of this page
    if (nRow >= m_Param.nRowCount) return -1;
    if (m_nFirstIndex + nRow >= GetPhraseCount()) return -1;
    return nRow;
}

// Everything is drawn into a bitmap in memory and copied in one step, so repaints on hovering do
// not flicker.
void CPhraseVoice::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(&dc);
    CBitmap BufferImage;
    BufferImage.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOldImage = BufferDC.SelectObject(&BufferImage);

    if (!m_ImageBack.IsNull()) m_ImageBack.BitBlt(BufferDC.GetSafeHdc(), 0, 0);
    const int nRowHeight = RowHeight();
    if (m_bLoaded && nRowHeight > 0 && m_Param.nRowCount > 0) {
        if (m_nHoverRow >= 0)
            m_ImageLine.DrawImage(&BufferDC, 8, m_Param.nTop + nRowHeight * (m_nHoverRow % m_Param.nRowCount));
        HFONT hFont = CSkinResourceManager::GetDefaultFont();
        if (hFont == nullptr) hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        HGDIOBJ hOldFont = ::SelectObject(BufferDC.GetSafeHdc(), hFont);
        BufferDC.SetBkMode(TRANSPARENT);
        BufferDC.SetTextColor(m_Param.crText);
        for (int k = 0; k < m_Param.nRowCount && m_nFirstIndex + k < GetPhraseCount(); k++) {
            CRect rcText(m_Param.nMargin + 5, m_Param.nTop + k * nRowHeight, m_ImageLine.GetWidth() + 10,
                         m_Param.nTop + (k + 1) * nRowHeight);
            ::DrawTextW(BufferDC.GetSafeHdc(), m_PhraseItems[m_nFirstIndex + k]->szPhrase, -1, &rcText,
                        DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        ::SelectObject(BufferDC.GetSafeHdc(), hOldFont);
    }
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &BufferDC, 0, 0, SRCCOPY);
    // The bitmap must leave the device context before its destructor runs, since a selected bitmap
    // cannot be deleted.
    BufferDC.SelectObject(pOldImage);
}

BOOL CPhraseVoice::OnEraseBkgnd(CDC*) {
    // FALSE asks for a repaint without another erase, so this does not call itself forth again.
    // TRUE tells Windows the background is done.
    Invalidate(FALSE);
    return TRUE;
}

void CPhraseVoice::OnMouseMove(UINT nFlags, CPoint point) {
    CDialog::OnMouseMove(nFlags, point);
    int nRow = RowFromPoint(point);
    // Repaints only when the pointer changes rows, not on every move.
    if (nRow == m_nHoverRow) return;
    m_nHoverRow = nRow;
    CRect rcRows;
    GetClientRect(&rcRows);
    rcRows.bottom -= m_Param.nBottom;
    InvalidateRect(&rcRows, FALSE);
}

void CPhraseVoice::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    const time_t tmNow = Now();
    // The pause includes its last second: after a click at 100, one at 110 is refused and one at
    // 111 passes. A refused click does not restart the pause, and a clock set back lets the click
    // through.
    if (g_tmLastClick != 0 && tmNow >= g_tmLastClick && tmNow - g_tmLastClick <= MIN_CLICK_PAUSE) {
        if (m_pFrameDlg != nullptr && g_FrameCalls.pfnInsertSystemString != nullptr)
            g_FrameCalls.pfnInsertSystemString(m_pFrameDlg, SPEED_TEXT);
        ShowWindow(SW_HIDE);
        return;
    }
    g_tmLastClick = tmNow;
    int nRow = RowFromPoint(point);
    if (nRow < 0) return;
    // The sink gets the index in the whole list: row 2 on a page starting at 10 is phrase 12.
    if (m_pSink != nullptr) m_pSink->OnPhraseSelected(m_nFirstIndex + nRow);
    ShowWindow(SW_HIDE);
}

void CPhraseVoice::HideOnFocusLoss(HWND hFocus) {
    if (GetSafeHwnd() == nullptr) return;
    // Focus moving to a page button stays inside the popup and keeps it open. A null handle, with
    // no window focused in this thread, hides it.
    if (hFocus == m_hWnd || (hFocus != nullptr && ::IsChild(m_hWnd, hFocus))) return;
    ShowWindow(SW_HIDE);
}

void CPhraseVoice::OnKillFocus(CWnd* pNewWnd) {
    CDialog::OnKillFocus(pNewWnd);
    HideOnFocusLoss(pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr);
}

// BN_KILLFOCUS does not say where the focus went, so the current owner is asked for.
void CPhraseVoice::OnButtonKillFocus() { HideOnFocusLoss(::GetFocus()); }

BOOL CPhraseVoice::PreTranslateMessage(MSG* pMsg) {
    // The tooltip sees mouse messages only when they are relayed to it; the message then takes its
    // normal way through CDialog.
    if (m_ToolTip.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_ToolTip.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}
