// Skinned lists and headers. The header look lives in the attribute object
// below (defined with the other attributes in SkinResourceManager.cpp); the
// window classes join it here.
#pragma once
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinHeaderCtrl {
public:
    static CSkinListAttribute* GetSkinAttribute() { return &m_SkinAttribute; }

    static CSkinListAttribute m_SkinAttribute;
};
