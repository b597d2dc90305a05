// BaseLib.dll: text hashing and scrambling, the record queue, the ini file,
// the worker-thread base and locks.
#pragma once
#include "shared/baselib/BaseLibExport.h"
#include "shared/baselib/ZQEncrypt.h"
#include "shared/baselib/DataStorage.h"
#include "shared/baselib/IniFile.h"
#include "shared/baselib/ServiceThread.h"
#include "shared/baselib/WebReply.h"
