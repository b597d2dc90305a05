// TableCore.dll: the game-client framework.
#include "ModuleVersion.h"

ZQ_MODULE_VERSION(TABLECORE, 1)
