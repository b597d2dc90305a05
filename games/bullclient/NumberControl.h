// The picture numbers of the ox view: the bets of an area (CBetNumber) and
// the results with their multiples (CScoreNumber), drawn from digit sheets
// in small frames. Their pictures are PNG resources of the program, loaded
// by the first instance of each class.
#pragma once
#include "framework/framework.h"
#include "controls/SkinImage.h"

// Anchor, alignment (0 left, 1 centre, 2 right) and the covered rectangle.
class CNumberBase {
public:
    CNumberBase() : m_nXPos(0), m_nYPos(0), m_cbAlign(0) { m_rcNumber.SetRectEmpty(); }
    void SetNumberPos(int nXPos, int nYPos, BYTE cbAlign);
    // Where the number was last laid out (empty when it draws nothing).
    const CRect& GetNumberRect() const { return m_rcNumber; }

protected:
    int m_nXPos, m_nYPos;
    BYTE m_cbAlign;
    CRect m_rcNumber;
};

// Own bets (style 0, "ME_bet_Frame1..3" with "BET_NUM") or all players'
// bets (style 1, "all_bet_Frame1..3" with "ALL_BET_NUM").
class CBetNumber : public CNumberBase {
public:
    enum { STYLE_OWN = 0, STYLE_ALL = 1 };
    explicit CBetNumber(BYTE cbStyle = STYLE_OWN);

    void SetStyle(BYTE cbStyle);
    void SetNumber(LONGLONG llNumber);
    void Clear() { SetNumber(0); }
    LONGLONG GetNumber() const { return m_llNumber; }
    // The whole width for the current digits.
    int GetNumberWidth();
    void Draw(CDC* pDC);

protected:
    void Layout();
    CPngImage* Frame(int n) { return &s_Frames[m_cbStyle][n]; }

    BYTE m_cbStyle;
    LONGLONG m_llNumber;
    BYTE m_cbDigits[20];
    int m_nDigits;

    static bool s_bLoaded;
    static CPngImage s_Frames[2][3];
    static CPngImage s_Digits[2];
};

// Results: "WIN_FRAME1..3" and "WIN_NUM" for 0 and up, "LOSE_FRAME1..3" and
// "LOSE_NUM" below 0; "XX" the multiplication marks. Framed (style 1, as
// constructed) or plain (style 0, no frames).
class CScoreNumber : public CNumberBase {
public:
    enum { STYLE_PLAIN = 0, STYLE_FRAMED = 1 };
    CScoreNumber();

    void SetStyle(BYTE cbStyle);
    // A value of 0 draws a single 0 only when shown.
    void SetShowZero(bool bShow);
    // A multiple of 1 or -1 is kept as 0: no mark.
    void SetNumber(LONGLONG llNumber, LONGLONG llMultiple);
    void Clear();
    LONGLONG GetNumber() const { return m_llNumber; }
    LONGLONG GetMultiple() const { return m_llMultiple; }
    int GetNumberWidth();
    void Draw(CDC* pDC);

protected:
    void Layout();
    int Side() const { return m_llNumber < 0 ? 1 : 0; }

    BYTE m_cbStyle;
    BYTE m_cbShowZero;
    LONGLONG m_llNumber;
    LONGLONG m_llMultiple;
    BYTE m_cbDigits[20];
    int m_nDigits;
    BYTE m_cbMultipleDigits[20];
    int m_nMultipleDigits;

    static bool s_bLoaded;
    // [0] win, [1] lose.
    static CPngImage s_Frames[2][3];
    static CPngImage s_Numbers[2];
    static CPngImage s_Mark;
};
