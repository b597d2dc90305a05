// Plain message boxes standing in for the hint box.
#include "hall/frame/PendingInformation.h"

namespace {
PFN_INFORMATION_ANSWER g_pfnAnswer = nullptr;
}

PFN_INFORMATION_ANSWER SetInformationAnswerHook(PFN_INFORMATION_ANSWER pfnAnswer) {
    PFN_INFORMATION_ANSWER pfnOld = g_pfnAnswer;
    g_pfnAnswer = pfnAnswer;
    return pfnOld;
}

int ShowInformationEx(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption) {
    if (pszText == nullptr) pszText = L"";
    if (pszCaption == nullptr) pszCaption = L"提示消息";
    if (g_pfnAnswer != nullptr) return g_pfnAnswer(pszText, nSeconds, uType, pszCaption);
    // Only the button set and the default button count; the box has no owner.
    return ::MessageBoxW(nullptr, pszText, pszCaption, (uType & (MB_TYPEMASK | MB_DEFMASK | MB_ICONMASK)) | MB_TASKMODAL);
}

int ShowInformation(const wchar_t* pszText, UINT nSeconds, UINT uType) {
    return ShowInformationEx(pszText, nSeconds, uType, L"提示消息");
}
