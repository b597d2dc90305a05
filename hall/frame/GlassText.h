// Text on the lobby's glass dialogs: GDI+ text in a "宋体" font, through the
// glass dialog's font helper so the font substitutes of the system apply.
#pragma once
#include <windows.h>

namespace Gdiplus {
class Graphics;
}

// nFontStyle: Gdiplus::FontStyle bits; bEllipsis cuts a text too long for
// the rectangle with an ellipsis.
void DrawGlassText(Gdiplus::Graphics& graphics, const wchar_t* pszText, const RECT& rcText, COLORREF crText,
                   int nHeight, int nFontStyle, bool bEllipsis = false);
