// Helpers shared by the owner-drawn buttons.
#include "controls/ButtonAide.h"
#include "framework/FwGdi.h"

void MakeOwnerDrawn(HWND hWnd) {
    const DWORD dwStyle = (DWORD)::GetWindowLongW(hWnd, GWL_STYLE);
    ::SendMessageW(hWnd, BM_SETSTYLE, (dwStyle & 0xF0) | BS_OWNERDRAW, TRUE);
}

void TrackLeave(HWND hWnd) {
    // The request ends once the leave message has been posted, so it has to be made again after
    // each new entry.
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hWnd;
    tme.dwHoverTime = HOVER_DEFAULT;
    ::TrackMouseEvent(&tme);
}

namespace {

// Skips background erasing, which would flicker, and paints now instead of waiting for the message
// queue to run empty.
void Repaint(HWND hWnd) {
    ::InvalidateRect(hWnd, nullptr, FALSE);
    ::UpdateWindow(hWnd);
}

}  // namespace

void DrawSystemFace(HDC hDC, const RECT& rcClient, bool bPressed) {
    ::FillRect(hDC, &rcClient, ::GetSysColorBrush(COLOR_BTNFACE));
    // Swapping the two colours for the pressed state makes the border look sunken.
    const COLORREF crLight = ::GetSysColor(COLOR_BTNHIGHLIGHT), crDark = ::GetSysColor(COLOR_WINDOWFRAME);
    CDC dc;
    dc.Attach(hDC);
    if (bPressed)
        dc.Draw3dRect(&rcClient, crDark, crLight);
    else
        dc.Draw3dRect(&rcClient, crLight, crDark);
    // Without this the CDC destructor would delete the caller's device context.
    dc.Detach();
}

// Restarts at 80 even when a fade-out is under way; the ticks then give 160, 240 and 255.
void BeginHoverFade(HWND hWnd, int& nAlpha, bool& bFading) {
    nAlpha = 80;
    bFading = true;
    ::KillTimer(hWnd, IDT_HOVER_FADE_OUT);
    ::SetTimer(hWnd, IDT_HOVER_FADE_IN, HOVER_FADE_TICK, nullptr);
    Repaint(hWnd);
}

// nAlpha is left alone, so fading out continues from the level reached. From 255 it takes six
// ticks: 205, 155, 105, 55, 5, 0.
void EndHoverFade(HWND hWnd, bool& bFading) {
    bFading = true;
    ::KillTimer(hWnd, IDT_HOVER_FADE_IN);
    ::SetTimer(hWnd, IDT_HOVER_FADE_OUT, HOVER_FADE_TICK, nullptr);
    Repaint(hWnd);
}

bool StepHoverFade(HWND hWnd, UINT_PTR nIDEvent, int& nAlpha, bool& bFading) {
    if (nIDEvent == IDT_HOVER_FADE_IN) {
        nAlpha += 80;
        if (nAlpha >= 255) {
            nAlpha = 255;
            bFading = false;
            ::KillTimer(hWnd, IDT_HOVER_FADE_IN);
        }
    } else if (nIDEvent == IDT_HOVER_FADE_OUT) {
        nAlpha -= 50;
        if (nAlpha <= 0) {
            nAlpha = 0;
            bFading = false;
            ::KillTimer(hWnd, IDT_HOVER_FADE_OUT);
        }
    } else {
        return false;
    }
    Repaint(hWnd);
    return true;
}
