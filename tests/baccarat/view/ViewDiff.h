// What one change to a drawing did: the smallest rectangle holding every
// pixel that differs between two pictures (anything with At(x, y)), looked
// for inside rcIn; empty when none differs.
#pragma once
#include "framework/framework.h"
#include <algorithm>
#include <climits>

template <class Picture>
CRect DiffBoxIn(Picture& a, Picture& b, const CRect& rcIn) {
    CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = rcIn.top; y < rcIn.bottom; y++)
        for (int x = rcIn.left; x < rcIn.right; x++)
            if (a.At(x, y) != b.At(x, y)) {
                rc.left = std::min<LONG>(rc.left, x), rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1), rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    return rc.left == INT_MAX ? CRect(0, 0, 0, 0) : rc;
}
