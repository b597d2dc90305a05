// Placeholder bodies until the window and GDI sources grow.
#include "framework/FwWnd.h"
#include "framework/FwGdi.h"
CWnd::CWnd() : m_hWnd(nullptr) {}
CWnd::~CWnd() {}
CDC::CDC() : m_hDC(nullptr) {}
CDC::~CDC() {}
