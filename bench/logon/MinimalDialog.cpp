// The smallest program of ours that shows one dialog: the yardstick of the
// lobby's start-up time.
#include <windows.h>

namespace {
INT_PTR CALLBACK DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
    if (uMsg == WM_INITDIALOG) return TRUE;
    if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    // An in-memory template: one dialog with one button, titled "MinimalDialog".
    alignas(4) WORD Template[64] = {};
    DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(Template);
    pTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER;
    pTemplate->cdit = 0;
    pTemplate->cx = 200;
    pTemplate->cy = 100;
    WORD* p = reinterpret_cast<WORD*>(pTemplate + 1);
    *p++ = 0;  // no menu
    *p++ = 0;  // the dialog class
    const wchar_t kTitle[] = L"MinimalDialog";
    for (const wchar_t* c = kTitle; *c != 0; c++) *p++ = *c;
    *p++ = 0;
    return (int)DialogBoxIndirectW(hInstance, pTemplate, nullptr, DialogProc);
}
