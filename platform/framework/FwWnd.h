// CWnd and the window classes: a thin veneer over an HWND with message maps.
#pragma once
#include "framework/FwDefs.h"
#include "framework/FwTypes.h"
#include "framework/FwString.h"

class CDC;

class FW_API CWnd {
public:
    CWnd();
    virtual ~CWnd();
    HWND GetSafeHwnd() const { return this == nullptr ? nullptr : m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    HWND m_hWnd;
};
