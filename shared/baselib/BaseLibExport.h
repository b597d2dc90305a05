// Export macros of BaseLib.dll.
#pragma once
#include <winsock2.h>
#include <windows.h>

#if defined(BASELIB_STATIC)
// Sources compiled into a program of their own (the updater).
#define BASELIB_CLASS
#define BASELIB_API extern "C"
#elif defined(BASELIB_BUILD)
#define BASELIB_CLASS __declspec(dllexport)
#define BASELIB_API extern "C" __declspec(dllexport)
#else
#define BASELIB_CLASS __declspec(dllimport)
#define BASELIB_API extern "C" __declspec(dllimport)
#endif

// BaseLib's module version export (1) is declared in ModuleVersion.h.
