// Glass dialog text.
#include "hall/frame/GlassText.h"
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

void DrawGlassText(Gdiplus::Graphics& graphics, const wchar_t* pszText, const RECT& rcText, COLORREF crText,
                   int nHeight, bool bBold) {
    if (pszText == nullptr || pszText[0] == 0) return;
    HFONT hFont = ::CreateFontW(-nHeight, 0, 0, 0, bBold ? FW_BOLD : FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                                L"宋体");
    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hFont != nullptr && hDC != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        {
            Gdiplus::Font font(hDC, hFont);
            Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(crText), GetGValue(crText), GetBValue(crText)));
            Gdiplus::RectF rc((Gdiplus::REAL)rcText.left, (Gdiplus::REAL)rcText.top,
                              (Gdiplus::REAL)(rcText.right - rcText.left), (Gdiplus::REAL)(rcText.bottom - rcText.top));
            if (font.IsAvailable()) graphics.DrawString(pszText, -1, &font, rc, nullptr, &brush);
        }
        ::SelectObject(hDC, hOld);
    }
    if (hDC != nullptr) ::DeleteDC(hDC);
    if (hFont != nullptr) ::DeleteObject(hFont);
}
