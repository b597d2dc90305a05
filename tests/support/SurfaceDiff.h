// Compares two surfaces of one size pixel by pixel: a drawing under test
// against a reference drawn the expected way.
#pragma once
#include "support/TestSupport.h"
#include <stdio.h>
#include <string>

namespace zqtest {

// "" when every pixel of the colour channels is equal, else where the first
// difference lies and the two colours.
inline std::string FirstDifference(const Surface& Actual, const Surface& Expected) {
    if (Actual.width() != Expected.width() || Actual.height() != Expected.height()) return "sizes differ";
    for (int y = 0; y < Actual.height(); ++y)
        for (int x = 0; x < Actual.width(); ++x) {
            COLORREF a = Actual.At(x, y), e = Expected.At(x, y);
            if (a != e) {
                char text[96];
                snprintf(text, sizeof(text), "(%d, %d): %s drawn, %s expected", x, y, ColorText(a).c_str(),
                         ColorText(e).c_str());
                return text;
            }
        }
    return "";
}

}  // namespace zqtest
