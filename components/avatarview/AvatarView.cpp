// AvatarView.dll: library start and stop, the module version and the
// factories of the avatar view and the face picker.
#include "framework/FwModule.h"
#include "components/avatarview/AvatarViewImpl.h"
#include "ModuleVersion.h"

namespace {
// MFC's record of this library, filled in at attach and cleared at detach.
AFX_EXTENSION_MODULE g_AvatarViewModule = {FALSE, nullptr, nullptr};
}

ZQ_MODULE_VERSION(AVATARVIEW, 1)

HINSTANCE GetAvatarModule() { return ::GetModuleHandleW(L"AvatarView.dll"); }

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Returning FALSE makes the load of the library fail.
        if (!AfxInitExtensionModule(g_AvatarViewModule, hInstance)) return FALSE;
        // Puts the library into MFC's resource search chain. The object is not leaked:
        // AfxTermExtensionModule deletes it at detach.
        new CDynLinkLibrary(g_AvatarViewModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_AvatarViewModule);
    }
    return TRUE;
}

// ZQCreateComponent gets the interface id and version and supplies the returned pointer.
AVATARVIEW_API void* CreateAvatarView(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CAvatarView>(Guid, dwInterfaceVer);
}

AVATARVIEW_API void* CreateFaceSelectControl(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CFaceSelectControl>(Guid, dwInterfaceVer);
}
