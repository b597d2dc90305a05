// Pixel checks of a picture button as its window shows it.
#pragma once
#include "controls/SkinDialog.h"
#include "support/TestSupport.h"
#include <functional>
#include <string>
#include <vector>

namespace zqtest {

// Faults of a colour-keyed button at rc of a window's capture, drawn from
// the first frame of a strip: a pixel of the frame shows as drawn, and a key
// pixel shows the window's ground there, Ground(x, y) in client coordinates
// (the picture the window draws under its children). At most a few faults
// are listed.
inline std::vector<std::string> KeyedButtonFaults(const Capture& Shot, const RECT& rc, HBITMAP hStrip,
                                                  std::function<COLORREF(int, int)> Ground,
                                                  COLORREF crKey = RGB(255, 0, 255)) {
    std::vector<std::string> Faults;
    Capture Strip(hStrip);
    if (Strip.Width() == 0) return {"no strip"};
    for (int y = rc.top; y < rc.bottom && Faults.size() < 5; y++) {
        for (int x = rc.left; x < rc.right && Faults.size() < 5; x++) {
            const COLORREF crDrawn = Strip.At(x - rc.left, y - rc.top);
            const COLORREF crWant = crDrawn == crKey ? Ground(x, y) : crDrawn;
            if (crDrawn == CLR_INVALID || Shot.At(x, y) == crWant) continue;
            Faults.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") " + ColorText(Shot.At(x, y)) +
                             (crDrawn == crKey ? " over the ground " : " for the picture's ") + ColorText(crWant));
        }
    }
    return Faults;
}

// The region dialogs' close strip (the skin's), a bitmap to delete; null when
// the skin has none.
inline HBITMAP LoadCloseStrip() {
    tagImageLoadInfo Info;
    if (!CSkinWndObject::m_SkinAttribute.m_ImageButtonClose.GetLoadInfo(Info) || Info.uResourceID == 0) return nullptr;
    return ::LoadBitmapW(Info.hResourceDLL, MAKEINTRESOURCEW(Info.uResourceID));
}

}  // namespace zqtest
