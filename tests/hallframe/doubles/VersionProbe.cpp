// A program that only carries version information (7.2.0.1) for the game
// version test.
#include <windows.h>
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }
