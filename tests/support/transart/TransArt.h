// The pictures of tests/support/transart as the tests read them back, and
// the blend of a picture's pixel over the ground it is drawn on.
#pragma once
#include "framework/framework.h"
#include "controls/SkinImage.h"
#include "support/TestSupport.h"
#include <algorithm>

namespace zqtest {

// A pixel of a picture of the test's resources, with its alpha (the image
// keeps its pixels premultiplied; the colour is given straight).
struct ArtPixel {
    COLORREF cr;
    int nAlpha;
};
inline ArtPixel PixelOfArt(CPngImage& Image, int x, int y) {
    const BYTE* p = static_cast<const BYTE*>(Image->GetPixelAddress(x, y));
    const int a = Image->GetBPP() == 32 ? p[3] : 255;
    auto straight = [a](int c) { return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a); };
    return {RGB(straight(p[2]), straight(p[1]), straight(p[0])), a};
}
// c over the ground at alpha a (0 to 255), channel by channel.
inline COLORREF Over(COLORREF c, COLORREF ground, int a) {
    auto mix = [a](int x, int g) { return (x * a + g * (255 - a) + 127) / 255; };
    return RGB(mix(GetRValue(c), GetRValue(ground)), mix(GetGValue(c), GetGValue(ground)),
               mix(GetBValue(c), GetBValue(ground)));
}
inline bool NearColour(COLORREF a, COLORREF b, int nTolerance = 3) {
    return Near(GetRValue(a), GetRValue(b), nTolerance) && Near(GetGValue(a), GetGValue(b), nTolerance) &&
           Near(GetBValue(a), GetBValue(b), nTolerance);
}

// Paints the panel TRANS_PANEL of the program's resources over a client
// area (loaded on first use), the skin's background colour beyond it.
inline void PaintTransPanel(CDC* pDC, const CRect& rcClient, CPngImage& Panel) {
    pDC->FillSolidRect(&rcClient, RGB(0xCE, 0xD8, 0xE1));
    if (Panel.IsNull()) Panel.LoadImageW(::GetModuleHandleW(nullptr), L"TRANS_PANEL");
    if (!Panel.IsNull()) Panel.DrawImage(pDC, 0, 0);
}

}  // namespace zqtest
