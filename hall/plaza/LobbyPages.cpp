// CardHall's page factory, in place before the main frame is made.
#include "hall/plaza/PlazaPage.h"

namespace {
struct CLobbyPagesInstaller {
    CLobbyViewItemFactory Factory;
    CLobbyPagesInstaller() { SetViewItemFactory(&Factory); }
    ~CLobbyPagesInstaller() {
        if (GetViewItemFactory() == &Factory) SetViewItemFactory(nullptr);
    }
} g_LobbyPagesInstaller;
}  // namespace
