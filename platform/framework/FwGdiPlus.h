// The lazy GDI+ starter shared by every module of the process.
#pragma once
#include "framework/FwDefs.h"

// Starts GDI+ on the first call (never from DllMain: call it before the first
// GDI+ object is made) and reports whether it runs. Thread-safe; later calls
// only read the result. GDI+ stays up until the process ends.
FW_API bool AfxEnsureGdiPlus();
