// Text on the lobby's glass dialogs: GDI+ text in a "宋体" font made through
// GDI, so the font substitutes of the system apply.
#pragma once
#include <windows.h>

namespace Gdiplus {
class Graphics;
}

void DrawGlassText(Gdiplus::Graphics& graphics, const wchar_t* pszText, const RECT& rcText, COLORREF crText,
                   int nHeight, bool bBold);
