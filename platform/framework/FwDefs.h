// Common definitions of the framework layer: Windows headers, export macro, checks.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <windowsx.h>
#include <commctrl.h>
#include <tchar.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#if defined(FRAMEWORK_STATIC)
// Linked into the program itself (FrameworkStatic).
#define FW_API
#elif defined(FRAMEWORK_BUILD)
#define FW_API __declspec(dllexport)
#else
#define FW_API __declspec(dllimport)
#endif

#ifndef ASSERT
#define ASSERT(x) ((void)0)
#endif
#ifndef VERIFY
// Unlike ASSERT, which drops its argument unevaluated, VERIFY still runs it, so a call whose side
// effect matters belongs here.
#define VERIFY(x) ((void)(x))
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
#ifndef AFXAPI
#define AFXAPI
#endif
#define AFX_MANAGE_STATE(p) ((void)0)
#define AfxGetStaticModuleState() nullptr

#ifndef CountArray
#define CountArray(a) (sizeof(a) / sizeof((a)[0]))
#endif
#ifndef CountStringBuffer
// Size in bytes with the terminator: "abc" gives (3 + 1) * 2 = 8. It is not a character count.
#define CountStringBuffer(s) ((UINT)((wcslen(s) + 1) * sizeof(WCHAR)))
#endif
