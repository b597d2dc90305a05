// CardHall's plaza shows the game list, the kind items and the security tip.
#include "hall/plaza/PlazaGameList.h"

namespace {
// Kept for the life of the process: its windows end with the plaza page.
struct CPlazaGameListInstaller {
    CPlazaGameListInstaller() { SetPlazaExtensions(new CPlazaGameList); }
} g_PlazaGameListInstaller;
}  // namespace
