// Skinned edits. The look of the edit family lives in the attribute objects
// below (defined with the other attributes in SkinResourceManager.cpp); the
// window classes join them here.
#pragma once
#include "controls/SkinResourceManager.h"

class CONTROLS_CLASS CSkinEdit {
public:
    static CSkinEditAttribute* GetSkinAttribute() { return &m_SkinAttribute; }

    static CSkinEditAttribute m_SkinAttribute;
};

class CONTROLS_CLASS CSkinEditEX {
public:
    // The second edit attribute: never loaded by LoadSkinResource.
    static CSkinEditAttribute* GetSkinAttribute() { return &m_SkinAttributeEX; }

    static CSkinEditAttribute m_SkinAttributeEX;
};
