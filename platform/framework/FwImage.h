// CImage: a bitmap (usually a DIB section) loaded and saved through GDI+.
#pragma once
#include "framework/FwGdi.h"
