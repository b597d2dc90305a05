// CColor: RGB and HLS forms of one colour, hexadecimal texts and web names.
#include "controls/Color.h"
#include <stdio.h>
#include <algorithm>

namespace {
// Gives one channel from its angle on the colour circle: rising from m1 to m2 up to 60 degrees, m2
// up to 180, falling back to m1 at 240, then m1. ToRGB passes the hue shifted by at most 120
// degrees, so one turn of correction is enough for hues from 0 to 360.
inline BYTE Channel(float m1, float m2, float h) {
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    float v;
    if (h < 60.0f)
        v = (m1 + (m2 - m1) * h / 60.0f) * 255.0f;
    else if (h < 180.0f)
        v = m2 * 255.0f;
    else if (h < 240.0f)
        v = (m1 + (m2 - m1) * (240.0f - h) / 60.0f) * 255.0f;
    else
        v = m1 * 255.0f;
    // The fraction is cut off, not rounded: m1 = 0, m2 = 1 and h = 30 give 127.5, stored as 127.
    return (BYTE)(int)v;
}
}

#define NC(r, g, b, name) { RGB(r, g, b), name }
// The position in this table is the index used by GetNameFromIndex and GetColorFromIndex, and the
// order also decides which of two names for one colour GetName returns. Inserting or moving an
// entry changes both.
const CColor::DNamedColor CColor::m_namedColor[140] = {
    NC(240, 248, 255, L"aliceblue"),
    NC(250, 235, 215, L"antiquewhite"),
    NC(0, 255, 255, L"aqua"),
    NC(127, 255, 212, L"aquamarine"),
    NC(240, 255, 255, L"azure"),
    NC(245, 245, 220, L"beige"),
    NC(255, 228, 196, L"bisque"),
    NC(0, 0, 0, L"black"),
    NC(255, 235, 205, L"blanchedalmond"),
    NC(0, 0, 255, L"blue"),
    NC(138, 43, 226, L"blueviolet"),
    NC(165, 42, 42, L"brown"),
    NC(222, 184, 135, L"burlywood"),
    NC(95, 158, 160, L"cadetblue"),
    NC(127, 255, 0, L"chartreuse"),
    NC(210, 105, 30, L"chocolate"),
    NC(255, 127, 80, L"coral"),
    NC(100, 149, 237, L"cornflower"),
    NC(255, 248, 220, L"cornsilk"),
    NC(220, 20, 60, L"crimson"),
    NC(0, 255, 255, L"cyan"),
    NC(0, 0, 139, L"darkblue"),
    NC(0, 139, 139, L"darkcyan"),
    NC(184, 134, 11, L"darkgoldenrod"),
    NC(169, 169, 169, L"darkgray"),
    NC(0, 100, 0, L"darkgreen"),
    NC(189, 183, 107, L"darkkhaki"),
    NC(139, 0, 139, L"darkmagenta"),
    NC(85, 107, 47, L"darkolivegreen"),
    NC(255, 140, 0, L"darkorange"),
    NC(153, 50, 204, L"darkorchid"),
    NC(139, 0, 0, L"darkred"),
    NC(233, 150, 122, L"darksalmon"),
    NC(143, 188, 143, L"darkseagreen"),
    NC(72, 61, 139, L"darkslateblue"),
    NC(47, 79, 79, L"darkslategray"),
    NC(0, 206, 209, L"darkturquoise"),
    NC(148, 0, 211, L"darkviolet"),
    NC(255, 20, 147, L"deeppink"),
    NC(0, 191, 255, L"deepskyblue"),
    NC(105, 105, 105, L"dimgray"),
    NC(30, 144, 255, L"dodgerblue"),
    NC(178, 34, 34, L"firebrick"),
    NC(255, 250, 240, L"floralwhite"),
    NC(34, 139, 34, L"forestgreen"),
    NC(255, 0, 255, L"fuchsia"),
    NC(220, 220, 220, L"gainsboro"),
    NC(248, 248, 255, L"ghostwhite"),
    NC(255, 215, 0, L"gold"),
    NC(218, 165, 32, L"goldenrod"),
    NC(128, 128, 128, L"gray"),
    NC(0, 128, 0, L"green"),
    NC(173, 255, 47, L"greenyellow"),
    NC(240, 255, 240, L"honeydew"),
    NC(255, 105, 180, L"hotpink"),
    NC(205, 92, 92, L"indianred"),
    NC(75, 0, 130, L"indigo"),
    NC(255, 255, 240, L"ivory"),
    NC(240, 230, 140, L"khaki"),
    NC(230, 230, 250, L"lavender"),
    NC(255, 240, 245, L"lavenderblush"),
    NC(124, 252, 0, L"lawngreen"),
    NC(255, 250, 205, L"lemonchiffon"),
    NC(173, 216, 230, L"lightblue"),
    NC(240, 128, 128, L"lightcoral"),
    NC(224, 255, 255, L"lightcyan"),
    NC(250, 250, 210, L"lightgoldenrodyellow"),
    NC(144, 238, 144, L"lightgreen"),
    NC(211, 211, 211, L"lightgrey"),
    NC(255, 182, 193, L"lightpink"),
    NC(255, 160, 122, L"lightsalmon"),
    NC(32, 178, 170, L"lightseagreen"),
    NC(135, 206, 250, L"lightskyblue"),
    NC(119, 136, 153, L"lightslategray"),
    NC(176, 196, 222, L"lightsteelblue"),
    NC(255, 255, 224, L"lightyellow"),
    NC(0, 255, 0, L"lime"),
    NC(50, 205, 50, L"limegreen"),
    NC(250, 240, 230, L"linen"),
    NC(255, 0, 255, L"magenta"),
    NC(128, 0, 0, L"maroon"),
    NC(102, 205, 170, L"mediumaquamarine"),
    NC(0, 0, 205, L"mediumblue"),
    NC(186, 85, 211, L"mediumorchid"),
    NC(147, 112, 219, L"mediumpurple"),
    NC(60, 179, 113, L"mediumseagreen"),
    NC(123, 104, 238, L"mediumslateblue"),
    NC(0, 250, 154, L"mediumspringgreen"),
    NC(72, 209, 204, L"mediumturquoise"),
    NC(199, 21, 133, L"mediumvioletred"),
    NC(25, 25, 112, L"midnightblue"),
    NC(245, 255, 250, L"mintcream"),
    NC(255, 228, 225, L"mistyrose"),
    NC(255, 228, 181, L"moccasin"),
    NC(255, 222, 173, L"navajowhite"),
    NC(0, 0, 128, L"navy"),
    NC(253, 245, 230, L"oldlace"),
    NC(128, 128, 0, L"olive"),
    NC(107, 142, 35, L"olivedrab"),
    NC(255, 165, 0, L"orange"),
    NC(255, 69, 0, L"orangered"),
    NC(218, 112, 214, L"orchid"),
    NC(238, 232, 170, L"palegoldenrod"),
    NC(152, 251, 152, L"palegreen"),
    NC(175, 238, 238, L"paleturquoise"),
    NC(219, 112, 147, L"palevioletred"),
    NC(255, 239, 213, L"papayawhip"),
    NC(255, 218, 185, L"peachpuff"),
    NC(205, 133, 63, L"peru"),
    NC(255, 192, 203, L"pink"),
    NC(221, 160, 221, L"plum"),
    NC(176, 224, 230, L"powderblue"),
    NC(128, 0, 128, L"purple"),
    NC(255, 0, 0, L"red"),
    NC(188, 143, 143, L"rosybrown"),
    NC(65, 105, 225, L"royalblue"),
    NC(139, 69, 19, L"saddlebrown"),
    NC(250, 128, 114, L"salmon"),
    NC(244, 164, 96, L"sandybrown"),
    NC(46, 139, 87, L"seagreen"),
    NC(255, 245, 238, L"seashell"),
    NC(160, 82, 45, L"sienna"),
    NC(192, 192, 192, L"silver"),
    NC(135, 206, 235, L"skyblue"),
    NC(106, 90, 205, L"slateblue"),
    NC(112, 128, 144, L"slategray"),
    NC(255, 250, 250, L"snow"),
    NC(0, 255, 127, L"springgreen"),
    NC(70, 130, 180, L"steelblue"),
    NC(210, 180, 140, L"tan"),
    NC(0, 128, 128, L"teal"),
    NC(216, 191, 216, L"thistle"),
    NC(255, 99, 71, L"tomato"),
    NC(64, 224, 208, L"turquoise"),
    NC(238, 130, 238, L"violet"),
    NC(245, 222, 179, L"wheat"),
    NC(255, 255, 255, L"white"),
    NC(245, 245, 245, L"whitesmoke"),
    NC(255, 255, 0, L"yellow"),
    NC(154, 205, 50, L"yellowgreen"),
};
#undef NC

// Only the RGB form is valid at first; hue, luminance and saturation are placeholders until ToHLS
// runs. At least one of the two flags must stay true, as each conversion reads the other form
// without checking it.
CColor::CColor(COLORREF cr)
    : m_colRGB(cr), m_fHue(0.0f), m_fSaturation(0.0f), m_fLuminance(0.0f), m_bIsRGB(true), m_bIsHLS(false) {}

// Not const, because reading the colour may first have to convert it from HLS.
CColor::operator COLORREF() {
    ToRGB();
    return m_colRGB;
}

void CColor::SetRGB(int red, int green, int blue) {
    // The top byte of the COLORREF is kept. Channel values are cut to eight bits, not limited: 256
    // becomes 0.
    m_colRGB = (m_colRGB & 0xFF000000) | RGB((BYTE)red, (BYTE)green, (BYTE)blue);
    m_bIsRGB = true;
    m_bIsHLS = false;
}

// ToRGB comes first so that green and blue are current when the colour was last set through HLS.
// The HLS form is then marked stale; SetGreen and SetBlue follow the same pattern.
void CColor::SetRed(int red) {
    ToRGB();
    // A COLORREF holds red in its lowest byte, green in the next and blue in the third, which
    // explains the masks and shifts of the three setters.
    m_colRGB = (m_colRGB & 0xFFFFFF00) | (BYTE)red;
    m_bIsHLS = false;
}

void CColor::SetGreen(int green) {
    ToRGB();
    m_colRGB = (m_colRGB & 0xFFFF00FF) | ((DWORD)(BYTE)green << 8);
    m_bIsHLS = false;
}

void CColor::SetBlue(int blue) {
    ToRGB();
    m_colRGB = (m_colRGB & 0xFF00FFFF) | ((DWORD)(BYTE)blue << 16);
    m_bIsHLS = false;
}

int CColor::GetRed() {
    ToRGB();
    return GetRValue(m_colRGB);
}

int CColor::GetGreen() {
    ToRGB();
    return GetGValue(m_colRGB);
}

int CColor::GetBlue() {
    ToRGB();
    return GetBValue(m_colRGB);
}

// Nothing is limited here. The conversions work with hue in degrees from 0 to 360 and with
// luminance and saturation from 0 to 1.
void CColor::SetHLS(float hue, float luminance, float saturation) {
    m_fHue = hue;
    m_fLuminance = luminance;
    m_fSaturation = saturation;
    m_bIsHLS = true;
    m_bIsRGB = false;
}

// ToHLS must run before the new value is stored: run later, it would overwrite the hue, and left
// out, the other two values could be stale. The same holds for the two setters below.
void CColor::SetHue(float hue) {
    ToHLS();
    m_fHue = hue;
    m_bIsRGB = false;
}

void CColor::SetSaturation(float saturation) {
    ToHLS();
    m_fSaturation = saturation;
    m_bIsRGB = false;
}

void CColor::SetLuminance(float luminance) {
    ToHLS();
    m_fLuminance = luminance;
    m_bIsRGB = false;
}

float CColor::GetHue() {
    ToHLS();
    return m_fHue;
}

float CColor::GetSaturation() {
    ToHLS();
    return m_fSaturation;
}

float CColor::GetLuminance() {
    ToHLS();
    return m_fLuminance;
}

void CColor::ToHLS() {
    if (m_bIsHLS) return;
    const float r = (float)GetRValue(m_colRGB);
    const float g = (float)GetGValue(m_colRGB);
    const float b = (float)GetBValue(m_colRGB);
    const float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    // 510 is twice 255, so the mean of the strongest and weakest channel comes out between 0 and
    // 1.
    m_fLuminance = (mx + mn) / 510.0f;
    // A grey has no hue, and d would be zero in the divisions below.
    if (mx == mn) {
        m_fSaturation = 0.0f;
        m_fHue = 0.0f;
    } else {
        const float d = mx - mn;
        // The divisor is the largest spread possible at this luminance, which keeps saturation
        // between 0 and 1 for dark and light colours alike.
        if (m_fLuminance <= 0.5f)
            m_fSaturation = d / (mx + mn);
        else
            m_fSaturation = d / (510.0f - mx - mn);
        // Each value is the channel's distance below the maximum as a share of the spread: 0 for
        // the strongest channel, 1 for the weakest.
        const float cb = (mx - b) / d;
        const float cg = (mx - g) / d;
        const float cr = (mx - r) / d;
        // With ties the later test wins.
        if (r == mx) m_fHue = (cb + 6.0f - cg) * 60.0f;
        if (g == mx) m_fHue = (cr + 2.0f - cb) * 60.0f;
        if (b == mx) m_fHue = (cg + 4.0f - cr) * 60.0f;
        // The red case yields 300 to 420 degrees. For (255, 128, 0) cb is 1 and cg about 0.498,
        // giving 390.1 and then 30.1. Pure red gives exactly 360 and stays there.
        if (m_fHue > 360.0f) m_fHue -= 360.0f;
    }
    m_bIsHLS = true;
}

void CColor::ToRGB() {
    if (m_bIsRGB) return;
    BYTE red, green, blue;
    // Without saturation the three channels are equal and the hue has no influence.
    if (m_fSaturation == 0.0f) {
        red = green = blue = (BYTE)(int)(m_fLuminance * 255.0f);
    } else {
        float m2;
        if (m_fLuminance <= 0.5f)
            m2 = m_fLuminance * (1.0f + m_fSaturation);
        else
            m2 = m_fLuminance + m_fSaturation - m_fLuminance * m_fSaturation;
        // m1 and m2 are the weakest and strongest channel as fractions, with the luminance as
        // their mean. Luminance 0.5 and saturation 1 give m2 = 1 and m1 = 0.
        const float m1 = 2.0f * m_fLuminance - m2;
        // Red, green and blue lie a third of the circle apart, so one curve serves all three. Hue
        // 120 puts green at 120 degrees, on the full level, and red at 240 and blue at 0, both on
        // m1.
        red = Channel(m1, m2, m_fHue + 120.0f);
        green = Channel(m1, m2, m_fHue);
        blue = Channel(m1, m2, m_fHue - 120.0f);
    }
    m_colRGB = (m_colRGB & 0xFF000000) | RGB(red, green, blue);
    m_bIsRGB = true;
}

BOOL CColor::SetString(const wchar_t* pszText) {
    unsigned int r = 0, g = 0, b = 0;
    // Each field takes at most two digits and text after the sixth is ignored. "fff" fails because
    // nothing is left for blue, and a leading "#" fails too, so the "#" form from GetName cannot
    // be read back directly.
    if (pszText != nullptr && swscanf(pszText, L"%2x%2x%2x", &r, &g, &b) == 3) {
        SetRGB((int)r, (int)g, (int)b);
        return TRUE;
    }
    m_colRGB &= 0xFF000000;
    return FALSE;
}

CString CColor::GetString() {
    ToRGB();
    CString str;
    str.Format(L"%02X%02X%02X", GetRValue(m_colRGB), GetGValue(m_colRGB), GetBValue(m_colRGB));
    return str;
}

CString CColor::GetName() {
    ToRGB();
    // Searching from the end lets the later of two equal colours win: (0, 255, 255) is "cyan", not
    // "aqua", and (255, 0, 255) is "magenta", not "fuchsia".
    for (int i = (int)CountArray(m_namedColor) - 1; i >= 0; --i) {
        // The whole value is compared, so a colour with a non-zero top byte matches no entry and
        // gets the "#" form.
        if (m_namedColor[i].color == m_colRGB) return CString(m_namedColor[i].name);
    }
    CString str(L"#");
    str += GetString();
    return str;
}

int CColor::GetNumNames() { return (int)CountArray(m_namedColor); }

// Outside 0 to 139: an empty name and black.
CString CColor::GetNameFromIndex(int nIndex) {
    if (nIndex < 0 || nIndex >= GetNumNames()) return CString();
    return CString(m_namedColor[nIndex].name);
}

// Black is also a regular entry of the table, so the result alone does not reveal a bad index.
CColor CColor::GetColorFromIndex(int nIndex) {
    if (nIndex < 0 || nIndex >= GetNumNames()) return CColor(0);
    return CColor(m_namedColor[nIndex].color);
}

// Text that cannot be read gives black, the same as "000000"; use SetString where the difference
// matters.
CColor CColor::FromString(const wchar_t* pszText) {
    CColor color(0);
    color.SetString(pszText);
    return color;
}
