// Placeholder bodies until the window and GDI sources grow.
#include "framework/FwWnd.h"
CWnd::CWnd() : m_hWnd(nullptr) {}
CWnd::~CWnd() {}
