// Courier.dll: the local message channel, the assertion log, file versions
// and the other client services.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "components/courier/CourierExport.h"
#include "components/courier/IPCControls.h"

// Appends "【 date time 】source,line" to "ErrorLog.txt" in the current folder
// when condition is false; never fails the caller.
COURIER_API void AssertCode(bool condition, const wchar_t* sourceName, UINT line);

// The file version of a file's fixed version information packed into one
// DWORD, one byte a part (2.2.2.0 gives 0x02020200); false without one.
COURIER_API bool GetModuleVersion(const wchar_t* fileName, DWORD* version);

// Courier's module version, 1.
COURIER_API int QueryVersion_VER_COURIER();

