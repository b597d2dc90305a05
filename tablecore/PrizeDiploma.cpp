/*
 * Shows a match result on a glass dialog and renders the same content into a picture for saving.
 * The setters copy texts and numbers into the object; DrawView and SaveDiploma both end in
 * DrawDiploma, so window and picture share one layout. The window must exist before a save,
 * because the picture takes its size from the client area. The object outlives its window: closing
 * destroys only the window, and data, fonts and marks stay for the next CreateNotice.
 */
#include "PrizeDiploma.h"
#include "GlassText.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"
#include "framework/FwImage.h"
#include "res/resource.h"
#include <shlobj.h>
#include <string>

namespace {

// The height of the button strip left out of the saved picture.
const int kButtonStrip = 52;

// A function-local static, so the string is constructed on first use, whichever caller comes
// first.
std::wstring& DesktopOverride() {
    static std::wstring Folder;
    return Folder;
}

// The override wins over the shell. An empty result means the shell lookup failed; GetSavePath
// hands it on as an empty path.
CString DesktopFolder() {
    if (!DesktopOverride().empty()) return CString(DesktopOverride().c_str());
    wchar_t szPath[MAX_PATH] = L"";
    if (!::SHGetSpecialFolderPathW(nullptr, szPath, CSIDL_DESKTOPDIRECTORY, FALSE)) return CString();
    return CString(szPath);
}

// nCount includes the terminator, so a size of 16 keeps at most 15 characters and cuts the rest. A
// null source gives an empty text.
void CopyText(wchar_t* pszDest, int nCount, const wchar_t* pszSource) {
    lstrcpynW(pszDest, pszSource != nullptr ? pszSource : L"", nCount);
}

}  // namespace

CPrizeDiploma::CPrizeDiploma()
    : CGlassDialog(IDD_PRIZE_DIPLOMA, L"DIPLOMA_BACK", L"PNG", GetTableCoreInstance()),
      m_pCenterWnd(nullptr),
      m_wRank(0),
      m_dwMedal(0),
      m_dwGold(0),
      m_dwExperience(0),
      m_wChampion(0) {
    // DrawDiploma looks at the first character of m_szPrizeText to choose its layout, so the texts
    // must be terminated from the start.
    m_szUserName[0] = m_szMatchName[0] = m_szPrizeText[0] = 0;
    ::GetLocalTime(&m_PrizeTime);
}

CPrizeDiploma::~CPrizeDiploma() {
    // The stop flag goes up before the join, and the join comes while the members still exist.
    // Destroying the window here lets its last messages still reach this class's overrides.
    m_bStopMotion = TRUE;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    JoinMotionThread();
}

CPrizeDiploma* CPrizeDiploma::GetProcessDiploma() {
    // Never deleted, so its destructor does not run at process exit.
    static CPrizeDiploma* s_pDiploma = new CPrizeDiploma;
    return s_pDiploma;
}

void CPrizeDiploma::SetDesktopFolder(const wchar_t* pszFolder) {
    DesktopOverride() = pszFolder != nullptr ? pszFolder : L"";
}

BOOL CPrizeDiploma::CreateNotice(CWnd* pParentWnd, CWnd* pCenterWnd) {
    // Stored before Create, because OnInitDialog runs inside Create and reads it.
    m_pCenterWnd = pCenterWnd;
    // Has to stay alive until Create has returned, as the dialog template is looked up during that
    // call.
    TableCoreResourceScope Scope;
    return Create(IDD_PRIZE_DIPLOMA, pParentWnd);
}

void CPrizeDiploma::SetMatchName(const wchar_t* pszMatchName) { CopyText(m_szMatchName, 16, pszMatchName); }

void CPrizeDiploma::SetPrizeInfo(const wchar_t* pszUserName, WORD wRank, DWORD dwMedal, DWORD dwGold,
                                 DWORD dwExperience, WORD wChampion, const wchar_t* pszPrizeText) {
    CopyText(m_szUserName, 32, pszUserName);
    m_wRank = wRank;
    m_dwMedal = dwMedal;
    m_dwGold = dwGold;
    m_dwExperience = dwExperience;
    m_wChampion = wChampion;
    // The size is 128, so a text of the full 127 characters fits with its terminator.
    CopyText(m_szPrizeText, PRIZE_TEXT_MAX + 1, pszPrizeText);
    ::GetLocalTime(&m_PrizeTime);
    // Without a window the values just wait for the first drawing.
    if (GetSafeHwnd() != nullptr) Refresh();
}

void CPrizeDiploma::MakeFonts() {
    // Called from OnInitDialog and from each drawing; the handle tests make the fonts once and
    // keep CreateFont off an object that already holds one.
    if (m_FontTitle.GetSafeHandle() == nullptr)
        m_FontTitle.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    if (m_FontText.GetSafeHandle() == nullptr)
        m_FontText.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

BOOL CPrizeDiploma::OnInitDialog() {
    m_btSave.SubclassDlgItem(IDC_DIPLOMA_SAVE, this);
    m_btClose.SubclassDlgItem(IDC_DIPLOMA_CLOSE, this);
    CGlassDialog::OnInitDialog();
    MakeFonts();
    // Still loaded when the window is created a second time.
    if (m_ImageType.IsNull()) m_ImageType.LoadImageW(GetTableCoreInstance(), L"DIPLOMA_TYPE");
    HINSTANCE hInstance = GetTableCoreInstance();
    m_btSave.SetButtonImage(IDB_DIPLOMA_SAVE, hInstance, false, true, RGB(255, 0, 255));
    m_btClose.SetButtonImage(IDB_DIPLOMA_CLOSE, hInstance, false, true, RGB(255, 0, 255));

    CRect rcClient, rcSave, rcClose;
    GetClientRect(&rcClient);
    m_btSave.GetWindowRect(&rcSave);
    m_btClose.GetWindowRect(&rcClose);
    // With a client height of 300 the buttons start at 262, while the saved picture ends at 248,
    // so they stay 14 pixels below its edge.
    const int nY = rcClient.Height() - 38;
    // The buttons stand on either side of the middle, 20 pixels apart: at width 400 an 80 pixel
    // wide save button covers 110 to 190 and the close button starts at 210.
    m_btSave.SetWindowPos(nullptr, rcClient.Width() / 2 - rcSave.Width() - 10, nY, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btClose.SetWindowPos(nullptr, rcClient.Width() / 2 + 10, nY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The centre window may have lost its handle since CreateNotice; the position is then left
    // alone. The pointer is not owned, so its object must still exist here.
    if (m_pCenterWnd != nullptr && m_pCenterWnd->GetSafeHwnd() != nullptr) CenterWindow(m_pCenterWnd);
    return TRUE;
}

BOOL CPrizeDiploma::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_DIPLOMA_SAVE: SaveDiploma(); return TRUE;
    case IDC_DIPLOMA_CLOSE: DestroyWindow(); return TRUE;
    default: return CGlassDialog::OnCommand(wParam, lParam);
    }
}

// The dialog is modeless, made by Create, so it is ended by DestroyWindow and not by EndDialog.
void CPrizeDiploma::OnCancel() { DestroyWindow(); }

void CPrizeDiploma::DrawView(Gdiplus::Graphics& graphics, int nWidth, int) { DrawDiploma(graphics, nWidth); }

void CPrizeDiploma::DrawDiploma(Gdiplus::Graphics& graphics, int nWidth) {
    MakeFonts();
    const COLORREF crText = RGB(5, 5, 5);
    CGlassTextDC dc(graphics, (HFONT)m_FontTitle.GetSafeHandle());
    wchar_t szText[512];
    // Rank 0 stands for no placing, and the sentence then leaves it out.
    if (m_wRank != 0)
        _snwprintf(szText, 511, L"    %s，恭喜您在“%s”比赛中获得了第 %d 名！奖品如下：", m_szUserName, m_szMatchName,
                   (int)m_wRank);
    else
        _snwprintf(szText, 511, L"    %s，恭喜您在“%s”比赛中获得奖品如下：", m_szUserName, m_szMatchName);
    // _snwprintf writes no terminator when the text fills the limit, so the last element is set by
    // hand.
    szText[511] = 0;
    DrawTextW(&dc, CRect(50, 67, nWidth - 50, 167), szText, crText, GLASS_TEXT_BOLD, GLASS_ALIGN_LEFT);

    dc.UseFont((HFONT)m_FontText.GetSafeHandle());
    // A free prize text replaces the whole list of medal, gold and experience.
    if (m_szPrizeText[0] != 0) {
        DrawTextW(&dc, CRect(55, 116, nWidth - 50, 200), m_szPrizeText, crText, GLASS_TEXT_REGULAR, GLASS_ALIGN_LEFT);
    } else {
        struct PrizeLine {
            DWORD dwValue;
            const wchar_t* pszLabel;
            const wchar_t* pszFormat;
            COLORREF crLine;
        } Lines[] = {
            {m_dwMedal, L"奖牌", L"    %ld", RGB(0x00, 0x66, 0x99)},
            {m_dwGold, L"金币", L"    %d", RGB(0xCC, 0x66, 0x00)},
            {m_dwExperience, L"经验", L"    %d", RGB(0x66, 0x99, 0x00)},
        };
        int nY = 127;
        for (int i = 0; i < 3; i++) {
            // A zero prize takes no line and does not advance nY. With medal 0, gold 5 and
            // experience 3, gold is drawn at 127 and experience at 147, with the marks at 16 and
            // 32 in the strip.
            if (Lines[i].dwValue == 0) continue;
            const int nX = 162;
            if (!m_ImageType.IsNull()) m_ImageType.DrawImage(&dc, nX - 16, nY - 3, 16, 16, i * 16, 0);
            DrawTextW(&dc, nX, nY, Lines[i].pszLabel, Lines[i].crLine, GLASS_TEXT_REGULAR, GLASS_ALIGN_LEFT);
            // The label is measured so that the value starts 4 pixels after it, whatever its width
            // in the current font.
            SIZE Label = {0, 0};
            ::GetTextExtentPoint32W(dc.m_hDC, Lines[i].pszLabel, lstrlenW(Lines[i].pszLabel), &Label);
            wchar_t szValue[32];
            _snwprintf(szValue, 31, Lines[i].pszFormat, Lines[i].dwValue);
            szValue[31] = 0;
            DrawTextW(&dc, nX + Label.cx + 4, nY, szValue, Lines[i].crLine, GLASS_TEXT_BOLD, GLASS_ALIGN_LEFT);
            nY += 20;
        }
    }
    if (m_wChampion != 0) {
        _snwprintf(szText, 511, L"您在本次赛事中曾荣获过 %d 次“冠军”，加油！", (int)m_wChampion);
        szText[511] = 0;
        DrawTextW(&dc, CRect(79, 199, nWidth, 214), szText, crText, GLASS_TEXT_REGULAR, GLASS_ALIGN_LEFT);
    }
    DrawTextW(&dc, CRect(0, 238, nWidth - 73, 253), L"Korvel赛事组委会", crText, GLASS_TEXT_BOLD, GLASS_ALIGN_RIGHT);
    _snwprintf(szText, 511, L"%d年%d月%d日 %d时%d分", (int)m_PrizeTime.wYear, (int)m_PrizeTime.wMonth,
               (int)m_PrizeTime.wDay, (int)m_PrizeTime.wHour, (int)m_PrizeTime.wMinute);
    szText[511] = 0;
    DrawTextW(&dc, CRect(0, 252, nWidth - 73, 267), szText, crText, GLASS_TEXT_REGULAR, GLASS_ALIGN_RIGHT);
}

CString CPrizeDiploma::SafeFileName(const wchar_t* pszText) {
    CString strName(pszText != nullptr ? pszText : L"");
    // Replacement is one for one, so the length holds during the loop. "A/B: 1. " becomes "A_B_ 1.
    // " here and "A_B_ 1" after the trimming; a text of dots alone ends up empty.
    for (int i = 0; i < strName.GetLength(); i++) {
        wchar_t ch = strName[i];
        if (ch < 0x20 || wcschr(L"\\/:*?\"<>|", ch) != nullptr) strName.SetAt(i, L'_');
    }
    // Both characters are tested in one loop, so a mixed tail such as ". ." goes completely.
    while (!strName.IsEmpty() && (strName[strName.GetLength() - 1] == L'.' || strName[strName.GetLength() - 1] == L' '))
        strName.Delete(strName.GetLength() - 1, 1);
    return strName;
}

CString CPrizeDiploma::GetSavePath() const {
    CString strFolder = DesktopFolder();
    if (strFolder.IsEmpty()) return CString();
    CString strPath;
    // The same stored time, match name and rank give the same path, so a repeated save aims at the
    // same file. The temporary from SafeFileName lives until the statement ends, which keeps its
    // pointer valid through Format.
    strPath.Format(L"%s\\%d年%d月%d日%d时%d分%d秒_%s第%d名.png", (const wchar_t*)strFolder,
                   (int)m_PrizeTime.wYear, (int)m_PrizeTime.wMonth, (int)m_PrizeTime.wDay, (int)m_PrizeTime.wHour,
                   (int)m_PrizeTime.wMinute, (int)m_PrizeTime.wSecond, (const wchar_t*)SafeFileName(m_szMatchName),
                   (int)m_wRank);
    return strPath;
}

bool CPrizeDiploma::SaveDiploma() {
    if (GetSafeHwnd() == nullptr) return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cx = rcClient.Width(), cy = rcClient.Height() - kButtonStrip;
    CImage Picture;
    const bool bMade = cx > 0 && cy > 0 && Picture.Create(cx, cy, 32);
    AssertCode(bMade, L"PrizeDiploma", 232);
    if (!bMade) return false;
    HDC hDC = Picture.GetDC();
    // White shows wherever the background image does not reach or is missing.
    RECT rcFill = {0, 0, cx, cy};
    ::FillRect(hDC, &rcFill, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    {
        // The inner block ends the Graphics object before ReleaseDC, since it must not outlive its
        // device context.
        Gdiplus::Graphics graphics(hDC);
        if (m_pImageBkgnd != nullptr) graphics.DrawImage(m_pImageBkgnd, 0, 0, m_nImageWidth, m_nImageHeight);
        DrawDiploma(graphics, cx);
    }
    // The bitmap has to leave the device context before Save works on it.
    Picture.ReleaseDC();

    CString strPath = GetSavePath();
    // Save picks the PNG encoder from the file extension.
    const bool bSaved = !strPath.IsEmpty() && SUCCEEDED(Picture.Save(strPath));
    if (!bSaved) {
        ShowInformationEx(L"保存失败，奖状没有保存到桌面上", 15, MB_ICONINFORMATION, m_szMatchName);
        return false;
    }
    ShowInformationEx(L"成功保存在桌面上", 15, MB_ICONINFORMATION, m_szMatchName);
    DestroyWindow();
    return true;
}
