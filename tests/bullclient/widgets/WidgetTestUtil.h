// Helpers of the ox widget tests: the table's ground, the test program's
// own pictures, and blocks of pixels compared with a picture drawn alone.
#pragma once
#include <gtest/gtest.h>
#include "SkinTestUtil.h"
#include "controls/SkinImage.h"
#include <string>

namespace bulltest {

// The felt under the widgets.
const COLORREF TABLE = RGB(30, 96, 60);

// The pictures are resources of the test program, as of the game.
inline HINSTANCE Program() { return ::GetModuleHandleW(nullptr); }

// A loaded picture of the program.
class Picture {
public:
    explicit Picture(const wchar_t* pszName) { m_Image.LoadImageW(Program(), pszName); }
    bool Loaded() { return !m_Image.IsNull(); }
    int Width() { return m_Image.GetWidth(); }
    int Height() { return m_Image.GetHeight(); }
    CPngImage& Image() { return m_Image;  }

private:
    CPngImage m_Image;
};

// How many pixels of the cx x cy block at (x, y) of a surface differ from
// the block (xSrc, ySrc) of a picture drawn alone on the same ground at the
// same place.
inline int BlockDiffers(skintest::Surface& Target, int x, int y, CPngImage& Image, int xSrc, int ySrc, int cx, int cy,
                        COLORREF crGround = TABLE) {
    skintest::Surface Alone(Target.width(), Target.height(), crGround);
    Image.DrawImage(Alone.dc(), x, y, cx, cy, xSrc, ySrc);
    int nDiffer = 0;
    for (int j = y; j < y + cy; j++)
        for (int i = x; i < x + cx; i++)
            if (Target.At(i, j) != Alone.At(i, j)) nDiffer++;
    return nDiffer;
}

// Pixels of the surface inside rc that are not the ground.
inline int Painted(skintest::Surface& Target, const RECT& rc, COLORREF crGround = TABLE) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (Target.At(x, y) != crGround) n++;
    return n;
}

inline RECT Whole(skintest::Surface& Target) { return RECT{0, 0, Target.width(), Target.height()}; }

// A framework window painted in the table's colour that records what its
// children send it.
class CTableWindow : public skintest::CRecordParent {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, TABLE);
            return 0;
        }
        if (message == WM_ERASEBKGND) return TRUE;
        return skintest::CRecordParent::WindowProc(message, wParam, lParam);
    }
};

}  // namespace bulltest
