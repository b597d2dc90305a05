// WireLink.dll: the TCP client socket component. Programs load it at run time
// (CLIENT_SOCKET_MODULE_NAME, CLIENT_SOCKET_CREATE_NAME) or link it.
#pragma once
#include "IClientSocket.h"

#ifdef WIRELINK_BUILD
#define WIRELINK_API extern "C" __declspec(dllexport)
#else
#define WIRELINK_API extern "C" __declspec(dllimport)
#endif

// The factory: IClientSocket or IZQUnknown at version 0x01010100, or null.
WIRELINK_API void* CreateClientSocket(const GUID& Guid, DWORD dwInterfaceVer);
// WireLink's module version export (1) is declared in ModuleVersion.h.
