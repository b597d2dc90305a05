// Shop.dll: stand-in for the platform's shop library (its version export).
#include "ModuleVersion.h"

ZQ_MODULE_VERSION(SHOP, 1)
