// A game program that only carries the version information of the room's
// kind (1.0.0.0, or 1.2.0.0 for a kind of another version).
#include <windows.h>
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }
