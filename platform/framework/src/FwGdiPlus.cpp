// The lazy GDI+ starter: one start per process, on first use, never undone.
#include "framework/FwGdiPlus.h"
#include <objidl.h>
#include <gdiplus.h>
#include <string.h>
#include <algorithm>
#include <vector>

namespace {
SRWLOCK g_lock = SRWLOCK_INIT;
volatile LONG g_started = 0;
}

bool AfxEnsureGdiPlus() {
    if (InterlockedCompareExchange(&g_started, 0, 0) != 0) return true;
    AcquireSRWLockExclusive(&g_lock);
    if (g_started == 0) {
        // GDI+ keeps its own hook thread; the token is never used again since
        // shutting down at exit could run after other modules' GDI+ objects.
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok)
            InterlockedExchange(&g_started, 1);
    }
    bool ok = g_started != 0;
    ReleaseSRWLockExclusive(&g_lock);
    return ok;
}

Gdiplus::Font* AfxNewGdiPlusFont(Gdiplus::Graphics& graphics, const LOGFONTW& lf, int nStyle) {
    const Gdiplus::REAL size = (Gdiplus::REAL)(lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight == 0 ? 12 : lf.lfHeight));
    wchar_t szFace[LF_FACESIZE] = L"宋体";
    if (lf.lfFaceName[0] != 0) wcsncpy(szFace, lf.lfFaceName, LF_FACESIZE - 1);
    Gdiplus::Font* pFont = new Gdiplus::Font(szFace, size, nStyle, Gdiplus::UnitPixel);
    if (pFont->GetLastStatus() == Gdiplus::Ok) return pFont;
    delete pFont;
    // The face the font mapper really uses for the name.
    LOGFONTW styled = lf;
    wcsncpy(styled.lfFaceName, szFace, LF_FACESIZE - 1);
    styled.lfWeight = (nStyle & Gdiplus::FontStyleBold) ? FW_BOLD : FW_NORMAL;
    HFONT hFont = ::CreateFontIndirectW(&styled);
    if (hFont != nullptr) {
        HDC hDC = graphics.GetHDC();
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        // The family of the font the mapper chose (a substitute's real name).
        wchar_t szReal[LF_FACESIZE] = {};
        UINT cbMetrics = ::GetOutlineTextMetricsW(hDC, 0, nullptr);
        if (cbMetrics >= sizeof(OUTLINETEXTMETRICW)) {
            std::vector<BYTE> metrics(cbMetrics);
            OUTLINETEXTMETRICW* pMetrics = reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data());
            if (::GetOutlineTextMetricsW(hDC, cbMetrics, pMetrics) != 0) {
                const size_t offset = (size_t)(UINT_PTR)pMetrics->otmpFamilyName;
                if (offset > 0 && offset + sizeof(wchar_t) <= cbMetrics)
                    wcsncpy(szReal, reinterpret_cast<const wchar_t*>(metrics.data() + offset),
                            std::min<size_t>(LF_FACESIZE - 1, (cbMetrics - offset) / sizeof(wchar_t)));
            }
        }
        ::SelectObject(hDC, hOld);
        graphics.ReleaseHDC(hDC);
        ::DeleteObject(hFont);
        if (szReal[0] != 0) {
            pFont = new Gdiplus::Font(szReal, size, nStyle, Gdiplus::UnitPixel);
            if (pFont->GetLastStatus() == Gdiplus::Ok) return pFont;
            delete pFont;
        }
    }
    pFont = new Gdiplus::Font(Gdiplus::FontFamily::GenericSansSerif(), size, nStyle, Gdiplus::UnitPixel);
    if (pFont->GetLastStatus() == Gdiplus::Ok) return pFont;
    delete pFont;
    return nullptr;
}
