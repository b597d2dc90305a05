// CardHall's account and bank services run the service dialogs.
#include "hall/plaza/DlgService.h"
#include "hall/frame/ViewItem.h"

namespace {
class CServiceDialogs : public CLobbyServices {
public:
    void RunAccountService(UINT uPage) override { RunServiceDialog(uPage); }
    void RunBankService(UINT uPage) override { RunServiceDialog(uPage); }
};

// Kept for the life of the process.
struct CServiceDialogsInstaller {
    CServiceDialogsInstaller() { SetLobbyServices(&m_Services); }
    CServiceDialogs m_Services;
} g_ServiceDialogsInstaller;
}  // namespace
