// Skinned splitters. The bar bitmaps live in the attribute object below
// (defined with the other attributes in SkinResourceManager.cpp); the window
// class joins it here.
#pragma once
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinSplitter {
public:
    static CSkinSplitterAttribute* GetSkinAttribute() { return &m_SkinAttribute; }

    static CSkinSplitterAttribute m_SkinAttribute;
};
