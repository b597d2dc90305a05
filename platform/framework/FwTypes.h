// CPoint, CSize, CRect: the Win32 geometry records with their usual helpers.
#pragma once
#include "framework/FwDefs.h"

// Adds constructors, operators and geometry helpers to the Win32 SIZE, POINT and RECT records. The
// classes add no data members and no virtual functions, so they keep the layout of their base
// records and can be handed straight to Win32 calls. Sizes and points convert into each other, and
// both can shift a point or a rectangle. A rectangle's right and bottom edges lie just outside it,
// and its sides are stored as given, so an inverted one stays inverted until NormalizeRect is
// called.
class CSize : public tagSIZE {
public:
    CSize() { cx = cy = 0; }
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(SIZE s) { cx = s.cx; cy = s.cy; }
    CSize(POINT p) { cx = p.x; cy = p.y; }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    void SetSize(int x, int y) { cx = x; cy = y; }
};

class CPoint : public tagPOINT {
public:
    CPoint() { x = y = 0; }
    CPoint(int ix, int iy) { x = ix; y = iy; }
    CPoint(POINT p) { x = p.x; y = p.y; }
    CPoint(SIZE s) { x = s.cx; y = s.cy; }
    // Unpacks mouse message coordinates, x in the low word and y in the high word. The short casts
    // keep the sign, which matters on monitors left of or above the primary one: 0x000AFFFB gives
    // (-5, 10), where a plain LOWORD would give 65531.
    explicit CPoint(LPARAM l) { x = (short)LOWORD(l); y = (short)HIWORD(l); }
    void SetPoint(int ix, int iy) { x = ix; y = iy; }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    void operator+=(SIZE s) { x += s.cx; y += s.cy; }
    void operator-=(SIZE s) { x -= s.cx; y -= s.cy; }
    void operator+=(POINT p) { x += p.x; y += p.y; }
    void operator-=(POINT p) { x -= p.x; y -= p.y; }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-(POINT p) const { return CPoint(x - p.x, y - p.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) { ::CopyRect(this, &r); }
    CRect(const RECT* r) { ::CopyRect(this, r); }
    CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
    CRect(POINT tl, POINT br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }

    // Negative when the sides are inverted: left 10 and right 4 give -6.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views left and top as a CPoint in place, which relies on the two records having the same
    // layout. Writing through the reference changes the rectangle's size, since right and bottom
    // stay put.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the half towards zero: left 3 and right 8 give 5.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    // Stricter than IsRectEmpty, which needs just a width or height of zero or less: (5, 5, 5, 9)
    // is empty but not null.
    bool IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // The left and top edges count as inside, right and bottom do not: (0, 0, 10, 10) holds (9, 9)
    // but not (10, 10). An inverted rectangle contains no point.
    bool PtInRect(POINT p) const { return ::PtInRect(this, p) != FALSE; }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT r) { ::CopyRect(this, r); }
    bool EqualRect(LPCRECT r) const { return ::EqualRect(this, r) != FALSE; }
    // Moves both opposite sides, so the width grows by 2 * x and the height by 2 * y.
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
    void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }
    // The far edges must move first, while left and top still hold their old values. With left 10,
    // right 30 and x 50, right becomes 70 and then left 50, keeping the width of 20.
    void MoveToXY(int x, int y) { right += x - left; bottom += y - top; left = x; top = y; }
    void MoveToX(int x) { right += x - left; left = x; }
    void MoveToY(int y) { bottom += y - top; top = y; }
    void NormalizeRect() {
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    bool IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b) != FALSE; }
    bool UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b) != FALSE; }
    // Cuts b away only where the rest is still a rectangle. From (0, 0, 10, 10), taking (6, 0, 20,
    // 10) leaves (0, 0, 6, 10), but taking (6, 6, 20, 20) changes nothing.
    bool SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b) != FALSE; }

    void operator=(const RECT& r) { ::CopyRect(this, &r); }
    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != FALSE; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    // Without an overlap this rectangle becomes all zero; rectangles that merely share an edge do
    // not overlap.
    void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
    void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }
    CRect operator&(const RECT& r) const { CRect o; ::IntersectRect(&o, this, &r); return o; }
    // Gives the bounding box, which may cover area in neither operand: (0, 0, 2, 2) and (8, 8, 10,
    // 10) give (0, 0, 10, 10). An empty operand is ignored.
    CRect operator|(const RECT& r) const { CRect o; ::UnionRect(&o, this, &r); return o; }
};
