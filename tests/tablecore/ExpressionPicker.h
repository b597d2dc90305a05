// The emoticon picker a chat button opened: Courier's popup dialog, owned by
// the button's top-level window.
#pragma once
#include <windows.h>

namespace zqtest {

struct tagPickerSearch {
    HWND hOwner, hFound;
};

inline BOOL CALLBACK MatchExpressionPicker(HWND hWnd, LPARAM lParam) {
    tagPickerSearch* p = reinterpret_cast<tagPickerSearch*>(lParam);
    wchar_t szClass[16] = L"";
    ::GetClassNameW(hWnd, szClass, 16);
    if (::GetWindow(hWnd, GW_OWNER) != p->hOwner || lstrcmpW(szClass, L"#32770") != 0) return TRUE;
    p->hFound = hWnd;
    return FALSE;
}

inline HWND FindExpressionPicker(HWND hTopLevel) {
    tagPickerSearch s = {hTopLevel, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), MatchExpressionPicker, reinterpret_cast<LPARAM>(&s));
    return s.hFound;
}

}  // namespace zqtest
