// Skinned hyperlinks. The family's colours live in the attribute object below
// (defined with the other attributes in SkinResourceManager.cpp); the window
// class joins it here.
#pragma once
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinHyperLink {
public:
    static CSkinHyperLinkAttribute* GetSkinAttribute() { return &m_SkinAttribute; }

    static CSkinHyperLinkAttribute m_SkinAttribute;
};
