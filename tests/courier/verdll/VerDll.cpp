// A DLL whose only content of interest is its version resource.
#include <windows.h>
extern "C" __declspec(dllexport) int VerDllMarker() { return 1; }
