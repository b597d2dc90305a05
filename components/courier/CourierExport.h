// Export macros of Courier.dll: COURIER_CLASS for classes, COURIER_API for
// plain functions (undecorated, C linkage).
#pragma once

#ifdef COURIER_BUILD
#define COURIER_CLASS __declspec(dllexport)
#define COURIER_API extern "C" __declspec(dllexport)
#else
#define COURIER_CLASS __declspec(dllimport)
#define COURIER_API extern "C" __declspec(dllimport)
#endif
