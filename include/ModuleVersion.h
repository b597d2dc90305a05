// Module-version exports: every module library exports one function without
// arguments, QueryVersion_VER_ followed by the module's name, returning its
// module version number. VersionGuard binds them all through its imports.
#pragma once
#include "ZQUnknown.h"  // ZQ_MODULE_VERSION(NAME, VALUE) defines one

#ifdef __cplusplus
extern "C" {
#endif

int QueryVersion_VER_BASELIB();        // BaseLib.dll, 1
int QueryVersion_VER_AVATARVIEW();     // AvatarView.dll, 1
int QueryVersion_VER_COURIER();        // Courier.dll, 1
int QueryVersion_VER_CONTROLS();       // Controls.dll, 1
int QueryVersion_VER_TABLECORE();      // TableCore.dll, 1
int QueryVersion_VER_SHOP();           // Shop.dll, 1
int QueryVersion_VER_NETWORK();        // WireLink.dll, 1
int QueryVersion_VER_DOWNLOADER();     // Downloader.dll, 1
int QueryVersion_VER_HALLRES();        // HallRes.dll, 3
int QueryVersion_VER_VIDEO_SERVICE();  // VideoDesk.dll, 1

#ifdef __cplusplus
}
#endif
