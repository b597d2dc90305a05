// What the owner-drawn buttons share (owner-draw style, leave notices, the
// system face, and the hover fade of the fading buttons). The first three
// serve the games' own picture buttons too; the fade is Controls' alone.
#pragma once
#include "framework/FwDefs.h"
#include "controls/ControlsExport.h"

// Owner-draw type with the other style bits kept.
CONTROLS_API void MakeOwnerDrawn(HWND hWnd);
// Asks for one WM_MOUSELEAVE.
CONTROLS_API void TrackLeave(HWND hWnd);
// The system face and 3-D border of a button without a usable image.
CONTROLS_API void DrawSystemFace(HDC hDC, const RECT& rcClient, bool bPressed);

// The hover fade: entering starts at alpha 80 and timer 2 adds 80 a tick up
// to 255; leaving runs timer 1, taking 50 a tick down to 0. Ticks are 50 ms;
// each step repaints the button at once.
enum { IDT_HOVER_FADE_OUT = 1, IDT_HOVER_FADE_IN = 2, HOVER_FADE_TICK = 50 };
void BeginHoverFade(HWND hWnd, int& nAlpha, bool& bFading);
void EndHoverFade(HWND hWnd, bool& bFading);
// One tick of timer 1 or 2; false for other timers.
bool StepHoverFade(HWND hWnd, UINT_PTR nIDEvent, int& nAlpha, bool& bFading);
