// CColor: one colour held as red, green and blue bytes and as hue, luminance
// and saturation, converted on demand; hexadecimal texts and web colour names.
#pragma once
#include "framework/FwString.h"
#include "controls/ControlsExport.h"

class CONTROLS_CLASS CColor {
public:
    struct DNamedColor {
        COLORREF color;
        const wchar_t* name;
    };

    CColor(COLORREF cr = 0);

    operator COLORREF();

    void SetRGB(int red, int green, int blue);
    void SetRed(int red);
    void SetGreen(int green);
    void SetBlue(int blue);
    int GetRed();
    int GetGreen();
    int GetBlue();

    void SetHLS(float hue, float luminance, float saturation);
    void SetHue(float hue);
    void SetSaturation(float saturation);
    void SetLuminance(float luminance);
    float GetHue();
    float GetSaturation();
    float GetLuminance();

    void ToRGB();
    void ToHLS();

    // Six hexadecimal digits, red then green then blue ("ff8000").
    BOOL SetString(const wchar_t* pszText);
    CString GetString();
    // The table's name of this colour, or "#" and the six digits.
    CString GetName();

    static int GetNumNames();
    static CString GetNameFromIndex(int nIndex);
    static CColor GetColorFromIndex(int nIndex);
    static CColor FromString(const wchar_t* pszText);

protected:
    COLORREF m_colRGB;
    float m_fHue;
    float m_fSaturation;
    float m_fLuminance;
    bool m_bIsRGB;
    bool m_bIsHLS;

    static const DNamedColor m_namedColor[140];
};
