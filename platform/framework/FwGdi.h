// GDI wrappers: CDC and its window forms, CGdiObject and the pens, brushes,
// fonts, bitmaps and regions, each a thin veneer over its handle.
#pragma once
#include "framework/FwDefs.h"
#include "framework/FwTypes.h"
#include "framework/FwString.h"

class CWnd;

class FW_API CDC {
public:
    CDC();
    virtual ~CDC();
    HDC GetSafeHdc() const { return this == nullptr ? nullptr : m_hDC; }
    operator HDC() const { return GetSafeHdc(); }

    HDC m_hDC;
};
