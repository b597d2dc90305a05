// Skinned menus. The menu look lives in the attribute object below (defined
// with the other attributes in SkinResourceManager.cpp, after the menu font);
// the menu classes join it here.
#pragma once
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinMenuKernel {
public:
    static CSkinMenuAttribute m_SkinAttribute;
};
