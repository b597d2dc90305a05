// Export macros of Downloader.dll: DOWNLOADER_CLASS for classes.
#pragma once

#ifdef DOWNLOADER_BUILD
#define DOWNLOADER_CLASS __declspec(dllexport)
#else
#define DOWNLOADER_CLASS __declspec(dllimport)
#endif
