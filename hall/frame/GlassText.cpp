// Glass dialog text.
#include "hall/frame/GlassText.h"
#include "controls/GlassDialog.h"
#include <algorithm>
using std::max;
using std::min;
#include <memory>
#include <gdiplus.h>

// Draws crText-coloured text from the top left of rcText at full opacity. Without a font, nothing
// is drawn.
void DrawGlassText(Gdiplus::Graphics& graphics, const wchar_t* pszText, const RECT& rcText, COLORREF crText,
                   int nHeight, int nFontStyle, bool bEllipsis) {
    // An empty rectangle must stop here, because GDI+ takes a zero width or height as no limit and
    // would draw the text unbounded.
    if (pszText == nullptr || pszText[0] == 0 || rcText.right <= rcText.left || rcText.bottom <= rcText.top) return;
    LOGFONTW lf = {};
    // A negative height asks for the character height, not the cell height with its internal
    // leading; 12 becomes -12.
    lf.lfHeight = -nHeight;
    lf.lfWeight = (nFontStyle & Gdiplus::FontStyleBold) ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = (nFontStyle & Gdiplus::FontStyleUnderline) ? TRUE : FALSE;
    lf.lfCharSet = GB2312_CHARSET;
    lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
    // The font belongs to this call, so unique_ptr deletes it on return.
    std::unique_ptr<Gdiplus::Font> pFont(CGlassDialogBase::CreateGlassFont(lf, nFontStyle));
    if (!pFont) return;
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(crText), GetGValue(crText), GetBValue(crText)));
    Gdiplus::StringFormat format;
    if (bEllipsis) format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    Gdiplus::RectF rc((Gdiplus::REAL)rcText.left, (Gdiplus::REAL)rcText.top, (Gdiplus::REAL)(rcText.right - rcText.left),
                      (Gdiplus::REAL)(rcText.bottom - rcText.top));
    graphics.DrawString(pszText, -1, pFont.get(), rc, &format, &brush);
}
