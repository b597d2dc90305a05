// The lobby's message boxes until Courier's hint box joins the build: the two
// plain functions with their final signatures, shown as platform message
// boxes. Tests answer them through the answer hook instead.
#pragma once
#include <windows.h>

int ShowInformation(const wchar_t* pszText, UINT nSeconds, UINT uType);
int ShowInformationEx(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption);

// Answers the boxes instead of showing them (null shows them again); returns
// the previous hook.
typedef int (*PFN_INFORMATION_ANSWER)(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption);
PFN_INFORMATION_ANSWER SetInformationAnswerHook(PFN_INFORMATION_ANSWER pfnAnswer);
