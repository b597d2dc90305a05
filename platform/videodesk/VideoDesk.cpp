// VideoDesk.dll: stand-in for the platform's video service library (its version export).
#include "ModuleVersion.h"

ZQ_MODULE_VERSION(VIDEO_SERVICE, 1)
