// Resource ids of GdiArt.dll.
#pragma once
#define IDB_ART 101
