// The lazy GDI+ starter shared by every module of the process.
#pragma once
#include "framework/FwDefs.h"

// Starts GDI+ on the first call (never from DllMain: call it before the first
// GDI+ object is made) and reports whether it runs. Thread-safe; later calls
// only read the result. GDI+ stays up until the process ends.
FW_API bool AfxEnsureGdiPlus();

namespace Gdiplus {
class Graphics;
class Font;
}

// A GDI+ font of a logical font's face and height (pixels) with the style's
// weight: the face itself, else the face the font mapper substitutes for it
// (GDI+ knows only installed families), else the generic sans-serif family;
// null when none can be made. The caller deletes it.
FW_API Gdiplus::Font* AfxNewGdiPlusFont(Gdiplus::Graphics& graphics, const LOGFONTW& lf, int nStyle);
