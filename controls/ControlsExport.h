// Export macros of Controls.dll: CONTROLS_CLASS for classes, CONTROLS_API for
// functions, CONTROLS_C_API for plain undecorated C exports.
#pragma once

#ifdef CONTROLS_BUILD
#define CONTROLS_CLASS __declspec(dllexport)
#define CONTROLS_API __declspec(dllexport)
#define CONTROLS_C_API extern "C" __declspec(dllexport)
#else
#define CONTROLS_CLASS __declspec(dllimport)
#define CONTROLS_API __declspec(dllimport)
#define CONTROLS_C_API extern "C" __declspec(dllimport)
#endif
