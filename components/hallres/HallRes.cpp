// HallRes.dll: the lobby's images, cursor and icons.
#include "ModuleVersion.h"

ZQ_MODULE_VERSION(HALLRES, 3)
