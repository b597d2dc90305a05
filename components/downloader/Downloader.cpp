// Downloader.dll: HTTP downloads.
#include "ModuleVersion.h"

ZQ_MODULE_VERSION(DOWNLOADER, 1)
