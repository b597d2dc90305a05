// Skinned menus. The menu look lives in the attribute object below (defined
// with the other attributes in SkinResourceManager.cpp, after the menu font).
// CSkinMenu builds owner-drawn popup menus whose items point at small item
// objects; the objects are pooled per kind and reused by later menus.
#pragma once
#include "framework/FwCtrl.h"
#include "ArrayTemplate.h"
#include "controls/SkinResourceManager.h"

enum enMenuItemType {
    MenuItemType_Image = 0,
    MenuItemType_String = 1,
    MenuItemType_ImageString = 2,
    MenuItemType_Separator = 3,
};

class CONTROLS_CLASS CSkinMenuItem {
public:
    explicit CSkinMenuItem(enMenuItemType eType) : m_MenuItemType(eType) {}
    virtual ~CSkinMenuItem() {}

    enMenuItemType m_MenuItemType;
};

class CONTROLS_CLASS CSkinMenuImage : public CSkinMenuItem {
public:
    CSkinMenuImage() : CSkinMenuItem(MenuItemType_Image), m_hBitmap(nullptr) {}
    HBITMAP m_hBitmap;   // not owned
};

class CONTROLS_CLASS CSkinMenuString : public CSkinMenuItem {
public:
    CSkinMenuString() : CSkinMenuItem(MenuItemType_String) {}
    CString m_strString;
};

class CONTROLS_CLASS CSkinMenuImageString : public CSkinMenuItem {
public:
    CSkinMenuImageString() : CSkinMenuItem(MenuItemType_ImageString), m_hBitmap(nullptr) {}
    HBITMAP m_hBitmap;   // not owned
    CString m_strString;
};

class CONTROLS_CLASS CSkinMenuSeparator : public CSkinMenuItem {
public:
    CSkinMenuSeparator() : CSkinMenuItem(MenuItemType_Separator) {}
};

typedef CArrayTemplate<CSkinMenuItem*, CSkinMenuItem* const&> CSkinMenuItemArray;

// The pools of free item objects, one per kind; they own what they hold.
class CONTROLS_CLASS CSkinMenuManager {
public:
    CSkinMenuManager();
    virtual ~CSkinMenuManager();

    // The pool of a kind, or null for an unknown kind.
    CSkinMenuItemArray* PoolOf(enMenuItemType eType);

    CSkinMenuItemArray m_MenuImageArray;
    CSkinMenuItemArray m_MenuImageStringArray;
    CSkinMenuItemArray m_MenuStringArray;
    CSkinMenuItemArray m_MenuSeparatorArray;
};

class CONTROLS_CLASS CSkinMenuKernel : public CMenu {
public:
    CSkinMenuKernel();
    ~CSkinMenuKernel() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    static CSkinMenuAttribute m_SkinAttribute;
};


class CONTROLS_CLASS CSkinMenu {
public:
    CSkinMenu();
    virtual ~CSkinMenu();
    CSkinMenu(const CSkinMenu&) = delete;
    CSkinMenu& operator=(const CSkinMenu&) = delete;

    bool CreateMenu();
    bool DestroyMenu();

    // MF_SEPARATOR in the flags is refused: separators have their own calls.
    bool AppendMenuW(UINT uMenuID, const wchar_t* pszString, UINT nMenuFlags = 0);
    bool AppendMenuW(UINT uMenuID, HBITMAP hBitmap, UINT nMenuFlags = 0);
    bool AppendMenuW(UINT uMenuID, HBITMAP hBitmap, const wchar_t* pszString, UINT nMenuFlags = 0);
    bool AppendSeparator();
    bool InsertMenuW(UINT uMenuID, const wchar_t* pszString, UINT nPosition, UINT nMenuFlags = 0);
    bool InsertMenuW(UINT uMenuID, HBITMAP hBitmap, UINT nPosition, UINT nMenuFlags = 0);
    bool InsertMenuW(UINT uMenuID, HBITMAP hBitmap, const wchar_t* pszString, UINT nPosition, UINT nMenuFlags = 0);
    bool InsertSeparator(UINT nPosition);
    // Not supported: always false.
    bool ModifyMenuW(UINT uMenuID, const wchar_t* pszString, UINT nPosition, UINT nMenuFlags = 0);
    bool ModifyMenuW(UINT uMenuID, HBITMAP hBitmap, UINT nPosition, UINT nMenuFlags = 0);
    bool ModifyMenuW(UINT uMenuID, HBITMAP hBitmap, const wchar_t* pszString, UINT nPosition, UINT nMenuFlags = 0);
    // The item object stays with the menu until DestroyMenu.
    bool RemoveMenu(UINT nPosition, UINT nFlags);
    bool SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    // 1 when the item was checked (grayed or disabled) before, or is missing.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Shown only for a visible owner; true in every case.
    bool TrackPopupMenu(CWnd* pParentWnd);
    bool TrackPopupMenu(int x, int y, CWnd* pParentWnd);

    HMENU GetSafeHMenu() const { return m_SkinMenuKernel.GetSafeHmenu(); }
    operator HMENU() const { return GetSafeHMenu(); }
    CSkinMenuKernel* GetKernel() { return &m_SkinMenuKernel; }
    int GetItemObjectCount() const { return m_MenuItemActive.GetCount(); }

    static CSkinMenuManager m_MenuManager;

private:
    CSkinMenuItem* AcitveMenuItem(enMenuItemType eType);
    bool FreeMenuItem(CSkinMenuItem* pMenuItem);
    bool AddItem(bool bInsert, UINT nPosition, UINT uMenuID, UINT nMenuFlags, CSkinMenuItem* pItem);
    CSkinMenuItem* MakeItem(HBITMAP hBitmap, const wchar_t* pszString, enMenuItemType eType);

    CSkinMenuItemArray m_MenuItemActive;
    CSkinMenuKernel m_SkinMenuKernel;
};
