// IMouseEvent: receiver of the mouse messages that skin buttons and
// hyperlinks forward (control id, and the message's wParam and lParam).
#pragma once
#include "ZQUnknown.h"

// {4BBF8F62-A706-45C2-9765-B847AA07E78E}
static const GUID IID_IMouseEvent = {0x4BBF8F62, 0xA706, 0x45C2, {0x97, 0x65, 0xB8, 0x47, 0xAA, 0x07, 0xE7, 0x8E}};
#define VER_IMouseEvent ZQ_INTERFACE_VERSION(1, 1)

struct IMouseEvent : public IZQUnknown {
    virtual bool OnMouseLeaveNotify(UINT uControlID, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool OnMouseMoveNotify(UINT uControlID, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool OnLButtonUpNotify(UINT uControlID, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool OnLButtonDownNotify(UINT uControlID, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool OnRButtonUpNotify(UINT uControlID, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool OnRButtonDownNotify(UINT uControlID, WPARAM wParam, LPARAM lParam) = 0;
};

// Passes a mouse message to the matching slot; false for other messages.
inline bool ForwardMouseEvent(IMouseEvent* pMouseEvent, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (pMouseEvent == nullptr) return false;
    const UINT uID = (UINT)::GetWindowLongW(hWnd, GWL_ID);
    switch (message) {
    case WM_MOUSEMOVE: pMouseEvent->OnMouseMoveNotify(uID, wParam, lParam); return true;
    case WM_LBUTTONDOWN: pMouseEvent->OnLButtonDownNotify(uID, wParam, lParam); return true;
    case WM_LBUTTONUP: pMouseEvent->OnLButtonUpNotify(uID, wParam, lParam); return true;
    case WM_RBUTTONDOWN: pMouseEvent->OnRButtonDownNotify(uID, wParam, lParam); return true;
    case WM_RBUTTONUP: pMouseEvent->OnRButtonUpNotify(uID, wParam, lParam); return true;
    case WM_MOUSELEAVE: pMouseEvent->OnMouseLeaveNotify(uID, wParam, lParam); return true;
    }
    return false;
}
