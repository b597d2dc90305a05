// A game program that only carries the version information of the room's
// kind (1.0.0.0), so that the tab bar lets the player enter.
#include <windows.h>
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }
