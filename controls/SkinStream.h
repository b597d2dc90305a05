// Inside Controls only: a custom resource copied into a memory stream that
// frees its memory when released, positioned at its start.
#pragma once
#include <windows.h>
#include <objidl.h>

// Null when the resource is missing or empty, or no stream can be made.
IStream* CreateResourceStream(HINSTANCE hInstance, const wchar_t* pszName, const wchar_t* pszType);
