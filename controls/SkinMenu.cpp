// Skinned popup menus: the item pools, the building calls, and the kernel's
// measuring and drawing of the owner-drawn items.
#include "controls/SkinMenu.h"

// Builds popup menus whose items are drawn here, using item objects that are recycled through
// pools shared by all CSkinMenu objects. Adding an entry takes an object of the right type from
// the pool or creates one, fills it, and hands its pointer to Windows as item data. Windows gives
// that pointer back when the kernel measures and draws the entry. The object stays on its menu's
// active list until DestroyMenu returns it to the pool. CreateMenu has to come before any entry is
// added.
CSkinMenuManager CSkinMenu::m_MenuManager;

namespace {
// A DC object over the handle of a draw item; leaves the handle alone.
class CItemDC : public CDC {
public:
    explicit CItemDC(HDC hDC) { m_hDC = hDC; }
    // Without this the CDC base destructor would delete the DC that Windows lent for drawing the
    // item.
    ~CItemDC() override { m_hDC = nullptr; }
};

// DT_NOPREFIX shows an ampersand as a character instead of underlining the next letter; DT_NOCLIP
// lets long text run past its rectangle.
const UINT TEXT_FORMAT = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;   // 0x924

// A null or unreadable bitmap counts as 0 by 0: CopyBitmap then draws nothing, and the item is
// measured without a picture.
SIZE BitmapSize(HBITMAP hBitmap) {
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObjectW(hBitmap, sizeof(bm), &bm) == 0) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Measures on the screen DC with the same font that DrawItem selects, so the reserved width
// matches the drawn text.
int TextWidth(const CString& strText) {
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, CSkinMenuAttribute::m_Font.GetSafeHandle());
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32W(hDC, strText, strText.GetLength(), &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return sz.cx;
}

// Copies the bitmap in its own size and without transparency. It must not be selected into another
// DC at that moment, or it cannot be selected here.
void CopyBitmap(HDC hDC, HBITMAP hBitmap, int x, int y) {
    SIZE sz = BitmapSize(hBitmap);
    if (sz.cx <= 0 || sz.cy <= 0) return;
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::BitBlt(hDC, x, y, sz.cx, sz.cy, hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
}
}  // namespace

// ---------------------------------------------------------------------------
// CSkinMenuManager

CSkinMenuManager::CSkinMenuManager() {}

// Deletes only the objects resting in the pools; those in use belong to their menu's active list.
// A menu gives its objects back when destroyed, so it has to go before this manager does.
CSkinMenuManager::~CSkinMenuManager() {
    CSkinMenuItemArray* pools[] = {&m_MenuImageArray, &m_MenuImageStringArray, &m_MenuStringArray,
                                   &m_MenuSeparatorArray};
    for (CSkinMenuItemArray* pPool : pools) {
        for (int i = 0; i < pPool->GetCount(); ++i) {
            // An exception from one item is swallowed so that the remaining ones are still
            // deleted.
            try {
                delete pPool->ElementAt(i);
            } catch (...) {
            }
        }
        pPool->RemoveAll();
    }
}

// Each type has its own pool, so an object taken from one always has the class that the static
// casts elsewhere expect. An unknown type gives null, which callers treat as a refusal.
CSkinMenuItemArray* CSkinMenuManager::PoolOf(enMenuItemType eType) {
    switch (eType) {
    case MenuItemType_Image: return &m_MenuImageArray;
    case MenuItemType_ImageString: return &m_MenuImageStringArray;
    case MenuItemType_String: return &m_MenuStringArray;
    case MenuItemType_Separator: return &m_MenuSeparatorArray;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// CSkinMenuKernel

CSkinMenuKernel::CSkinMenuKernel() {}
CSkinMenuKernel::~CSkinMenuKernel() { DestroyMenu(); }

// Sizes an entry with the same margins that DrawItem uses; change the offsets in both places
// together.
void CSkinMenuKernel::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    if (lpMIS == nullptr || lpMIS->CtlType != ODT_MENU) return;
    // This is the pointer that AddItem passed to Windows as item data.
    CSkinMenuItem* pItem = reinterpret_cast<CSkinMenuItem*>(lpMIS->itemData);
    if (pItem == nullptr) return;
    const int B = m_SkinAttribute.m_nBarWidth;
    switch (pItem->m_MenuItemType) {
    case MenuItemType_Image: {
        SIZE sz = BitmapSize(static_cast<CSkinMenuImage*>(pItem)->m_hBitmap);
        // Leaves 3 pixels above and below the picture. The 11 in the width is 8 before the picture
        // and 3 after it: with a bar of 20 and a picture 16 wide the width is 47, and the picture
        // covers 28 to 44.
        lpMIS->itemHeight = sz.cy + 6;
        lpMIS->itemWidth = B + sz.cx + 11;
        break;
    }
    case MenuItemType_String:
        lpMIS->itemHeight = m_SkinAttribute.m_nItemHeight;
        lpMIS->itemWidth = B + TextWidth(static_cast<CSkinMenuString*>(pItem)->m_strString) + 11;
        break;
    case MenuItemType_ImageString: {
        CSkinMenuImageString* p = static_cast<CSkinMenuImageString*>(pItem);
        SIZE sz = BitmapSize(p->m_hBitmap);
        lpMIS->itemHeight = sz.cy + 6;
        // A picture narrower than the bar sits inside it and adds no width. With a bar of 24 and
        // text 50 wide, a picture of 16 gives 85, and one of 32 gives 117. A picture exactly as
        // wide as the bar counts as not fitting.
        lpMIS->itemWidth = (sz.cx < B ? B + 11 : B + sz.cx + 11) + TextWidth(p->m_strString);
        break;
    }
    case MenuItemType_Separator:
        // One line pixel with one empty pixel above and below. The zero width leaves the menu's
        // width to the other entries.
        lpMIS->itemHeight = 3;
        lpMIS->itemWidth = 0;
        break;
    default:
        break;
    }
}

// Paints the entry completely each time, in layers: bar and background, highlight, check mark,
// then content. A later layer covers an earlier one, so the order matters.
void CSkinMenuKernel::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == nullptr || lpDIS->CtlType != ODT_MENU) return;
    CItemDC dc(lpDIS->hDC);
    CSkinMenuAttribute& a = m_SkinAttribute;
    const int B = a.m_nBarWidth;
    const CRect r(lpDIS->rcItem);
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool bDisabled = (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    CSkinMenuItem* pItem = reinterpret_cast<CSkinMenuItem*>(lpDIS->itemData);
    const bool bSeparator = pItem != nullptr && pItem->m_MenuItemType == MenuItemType_Separator;

    dc.FillSolidRect(0, r.top, B, r.Height(), a.m_crBarBack);
    dc.FillSolidRect(r.left + B, r.top, r.right - (r.left + B), r.Height(), a.m_crNormalBack);
    // Disabled entries and separators are never highlighted. The separator has to be tested here
    // because Windows knows it only as an ordinary owner-drawn entry.
    if (pItem != nullptr && bSelected && !bDisabled && !bSeparator) {
        CRect rcFrame = r;
        // The border lies one pixel inside the item and the fill two, so the fill leaves the
        // border visible.
        rcFrame.DeflateRect(1, 1);
        CBrush Border;
        Border.CreateSolidBrush(a.m_crSelectBorder);
        dc.FrameRect(&rcFrame, &Border);
        CRect rcFill = r;
        rcFill.DeflateRect(2, 2);
        dc.FillSolidRect(&rcFill, a.m_crSelectBack);
    }
    if (lpDIS->itemState & ODS_CHECKED) {
        CSkinImage& Check = a.m_ImageCheck;
        // The check picture holds two images side by side, the left one normal and the right one
        // for a highlighted entry. If it is 32 wide, a highlighted entry copies from x = 16.
        const int nHalf = Check.GetWidth() / 2;
        Check.BitBlt(dc.m_hDC, r.left + 1, r.top + 1, nHalf, Check.GetHeight(),
                     (bSelected && !bDisabled) ? nHalf : 0, 0);
    }
    // An entry without an item object still gets its background and check mark.
    if (pItem == nullptr) return;

    // Grey wins over the selection colour, in line with the missing highlight on disabled entries.
    const COLORREF crText = bDisabled ? ::GetSysColor(COLOR_GRAYTEXT)
                                      : (bSelected ? a.m_crSelectText : a.m_crNormalText);
    auto DrawString = [&](const CString& strText, int nLeft) {
        dc.SetBkMode(TRANSPARENT);
        // The previous font is selected back after drawing, because the DC belongs to Windows.
        CFont* pOld = dc.SelectObject(&CSkinMenuAttribute::m_Font);
        dc.SetTextColor(crText);
        CRect rcText(nLeft, r.top, r.right - 3, r.bottom);
        dc.DrawText(strText, &rcText, TEXT_FORMAT);
        dc.SelectObject(pOld);
    };
    switch (pItem->m_MenuItemType) {
    case MenuItemType_Image:
        CopyBitmap(dc.m_hDC, static_cast<CSkinMenuImage*>(pItem)->m_hBitmap, r.left + B + 8, r.top + 3);
        break;
    case MenuItemType_String:
        DrawString(static_cast<CSkinMenuString*>(pItem)->m_strString, r.left + B + 8);
        break;
    case MenuItemType_ImageString: {
        CSkinMenuImageString* p = static_cast<CSkinMenuImageString*>(pItem);
        SIZE sz = BitmapSize(p->m_hBitmap);
        // With a bar of 24, a picture 16 wide is centred at offset 4 and the text starts at 34. A
        // picture 32 wide goes behind the bar at 32, ends at 64, and the text starts at 69.
        const bool bFits = sz.cx < B;
        CopyBitmap(dc.m_hDC, p->m_hBitmap, bFits ? r.left + (B - sz.cx) / 2 : r.left + B + 8, r.top + 3);
        DrawString(p->m_strString, bFits ? r.left + B + 10 : r.left + B + sz.cx + 13);
        break;
    }
    case MenuItemType_Separator:
        // Starts at the text indent and stops 3 pixels before the right edge. With the measured
        // height of 3 this is a single row in the middle.
        dc.FillSolidRect(r.left + B + 8, r.top + 1, (r.right - 3) - (r.left + B + 8), r.Height() - 2, a.m_crSeparator);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// CSkinMenu

CSkinMenu::CSkinMenu() {}

CSkinMenu::~CSkinMenu() { DestroyMenu(); }

bool CSkinMenu::CreateMenu() { return m_SkinMenuKernel.CreatePopupMenu() != FALSE; }

bool CSkinMenu::DestroyMenu() {
    // The Windows menu goes first, so no live entry still points to an object that another menu
    // may take from the pool. A second call finds an empty list, and CreateMenu can be used again
    // afterwards.
    m_SkinMenuKernel.DestroyMenu();
    for (int i = 0; i < m_MenuItemActive.GetCount(); ++i) FreeMenuItem(m_MenuItemActive[i]);
    m_MenuItemActive.RemoveAll();
    return true;
}

// Returns an object that is already on the active list but may hold old content, so MakeItem has
// to fill it. Null means an unknown type or no memory.
CSkinMenuItem* CSkinMenu::AcitveMenuItem(enMenuItemType eType) {
    CSkinMenuItemArray* pPool = m_MenuManager.PoolOf(eType);
    if (pPool == nullptr) return nullptr;
    CSkinMenuItem* pItem = nullptr;
    if (!pPool->IsEmpty()) {
        // Taking the last element avoids moving the others.
        const int nLast = pPool->GetCount() - 1;
        pItem = pPool->ElementAt(nLast);
        pPool->RemoveAt(nLast);
    } else {
        try {
            switch (eType) {
            case MenuItemType_Image: pItem = new CSkinMenuImage; break;
            case MenuItemType_String: pItem = new CSkinMenuString; break;
            case MenuItemType_ImageString: pItem = new CSkinMenuImageString; break;
            case MenuItemType_Separator: pItem = new CSkinMenuSeparator; break;
            default: break;
            }
        } catch (...) {
            return nullptr;
        }
    }
    if (pItem == nullptr) return nullptr;
    try {
        m_MenuItemActive.Add(pItem);
    } catch (...) {
        // An object on neither list would be lost, so it goes to the pool, even if it was only
        // just created.
        pPool->Add(pItem);
        return nullptr;
    }
    return pItem;
}

// Does not take the object off the active list; DestroyMenu clears that list afterwards. Freeing
// an object that stays active would put it in the pool twice.
bool CSkinMenu::FreeMenuItem(CSkinMenuItem* pMenuItem) {
    if (pMenuItem == nullptr) return false;
    CSkinMenuItemArray* pPool = m_MenuManager.PoolOf(pMenuItem->m_MenuItemType);
    if (pPool == nullptr) return false;
    switch (pMenuItem->m_MenuItemType) {
    // Only the handle is forgotten. The bitmap is not deleted and stays with the caller.
    case MenuItemType_Image: static_cast<CSkinMenuImage*>(pMenuItem)->m_hBitmap = nullptr; break;
    case MenuItemType_String: static_cast<CSkinMenuString*>(pMenuItem)->m_strString.Empty(); break;
    case MenuItemType_ImageString: static_cast<CSkinMenuImageString*>(pMenuItem)->m_hBitmap = nullptr; break;
    default: break;
    }
    pPool->Add(pMenuItem);
    return true;
}

// Fills the fields its type has, so nothing from an earlier use shows. The bitmap is kept by
// handle and not copied, so it must exist for as long as the menu can be drawn. A null string
// becomes an empty one.
CSkinMenuItem* CSkinMenu::MakeItem(HBITMAP hBitmap, const wchar_t* pszString, enMenuItemType eType) {
    CSkinMenuItem* pItem = AcitveMenuItem(eType);
    if (pItem == nullptr) return nullptr;
    switch (eType) {
    case MenuItemType_Image: static_cast<CSkinMenuImage*>(pItem)->m_hBitmap = hBitmap; break;
    case MenuItemType_String: static_cast<CSkinMenuString*>(pItem)->m_strString = pszString ? pszString : L""; break;
    case MenuItemType_ImageString: {
        CSkinMenuImageString* p = static_cast<CSkinMenuImageString*>(pItem);
        p->m_hBitmap = hBitmap;
        p->m_strString = pszString ? pszString : L"";
        break;
    }
    default: break;
    }
    return pItem;
}

bool CSkinMenu::AddItem(bool bInsert, UINT nPosition, UINT uMenuID, UINT nMenuFlags, CSkinMenuItem* pItem) {
    // The append and insert calls pass the result of MakeItem straight on, so a failed allocation
    // ends here.
    if (pItem == nullptr) return false;
    // With MF_OWNERDRAW Windows stores the last argument as item data instead of reading it as
    // text, and asks the owner to measure and draw the entry.
    const UINT nFlags = nMenuFlags | MF_OWNERDRAW;
    if (bInsert)
        ::InsertMenuW(m_SkinMenuKernel.GetSafeHmenu(), nPosition, nFlags, uMenuID, (LPCWSTR)pItem);
    else
        ::AppendMenuW(m_SkinMenuKernel.GetSafeHmenu(), nFlags, uMenuID, (LPCWSTR)pItem);
    return true;
}

bool CSkinMenu::AppendMenuW(UINT uMenuID, const wchar_t* pszString, UINT nMenuFlags) {
    // Separators have their own call. The test comes before MakeItem, so a refused entry takes
    // nothing from the pool.
    if (nMenuFlags & MF_SEPARATOR) return false;
    return AddItem(false, 0, uMenuID, nMenuFlags, MakeItem(nullptr, pszString, MenuItemType_String));
}

bool CSkinMenu::AppendMenuW(UINT uMenuID, HBITMAP hBitmap, UINT nMenuFlags) {
    if (nMenuFlags & MF_SEPARATOR) return false;
    return AddItem(false, 0, uMenuID, nMenuFlags, MakeItem(hBitmap, nullptr, MenuItemType_Image));
}

bool CSkinMenu::AppendMenuW(UINT uMenuID, HBITMAP hBitmap, const wchar_t* pszString, UINT nMenuFlags) {
    if (nMenuFlags & MF_SEPARATOR) return false;
    return AddItem(false, 0, uMenuID, nMenuFlags, MakeItem(hBitmap, pszString, MenuItemType_ImageString));
}

bool CSkinMenu::AppendSeparator() {
    // No MF_SEPARATOR is passed; only the type in the item object makes this a separator.
    return AddItem(false, 0, 0, 0, MakeItem(nullptr, nullptr, MenuItemType_Separator));
}

bool CSkinMenu::InsertMenuW(UINT uMenuID, const wchar_t* pszString, UINT nPosition, UINT nMenuFlags) {
    if (nMenuFlags & MF_SEPARATOR) return false;
    // The flags decide how nPosition is read: as a zero-based position with MF_BYPOSITION,
    // otherwise as the command ID of the entry to insert before.
    return AddItem(true, nPosition, uMenuID, nMenuFlags, MakeItem(nullptr, pszString, MenuItemType_String));
}

bool CSkinMenu::InsertMenuW(UINT uMenuID, HBITMAP hBitmap, UINT nPosition, UINT nMenuFlags) {
    if (nMenuFlags & MF_SEPARATOR) return false;
    return AddItem(true, nPosition, uMenuID, nMenuFlags, MakeItem(hBitmap, nullptr, MenuItemType_Image));
}

bool CSkinMenu::InsertMenuW(UINT uMenuID, HBITMAP hBitmap, const wchar_t* pszString, UINT nPosition,
                            UINT nMenuFlags) {
    if (nMenuFlags & MF_SEPARATOR) return false;
    return AddItem(true, nPosition, uMenuID, nMenuFlags, MakeItem(hBitmap, pszString, MenuItemType_ImageString));
}

bool CSkinMenu::InsertSeparator(UINT nPosition) {
    return AddItem(true, nPosition, 0, 0, MakeItem(nullptr, nullptr, MenuItemType_Separator));
}

bool CSkinMenu::ModifyMenuW(UINT, const wchar_t*, UINT, UINT) { return false; }
bool CSkinMenu::ModifyMenuW(UINT, HBITMAP, UINT, UINT) { return false; }
bool CSkinMenu::ModifyMenuW(UINT, HBITMAP, const wchar_t*, UINT, UINT) { return false; }

bool CSkinMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    // Takes the entry out of the Windows menu only; its item object stays on the active list until
    // DestroyMenu.
    return ::RemoveMenu(m_SkinMenuKernel.GetSafeHmenu(), nPosition, nFlags) != FALSE;
}

bool CSkinMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    return ::SetMenuDefaultItem(m_SkinMenuKernel.GetSafeHmenu(), uItem, fByPos) != FALSE;
}

UINT CSkinMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    // Windows returns the earlier state, which is reduced to 0 or 1: unchecked gives 0 and
    // checked, which is 8, gives 1. The value -1 for an entry that does not exist also gives 1.
    return ::CheckMenuItem(m_SkinMenuKernel.GetSafeHmenu(), nIDCheckItem, nCheck) != 0 ? 1 : 0;
}

UINT CSkinMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // The earlier state is 0 for an enabled entry; greyed or disabled gives 1, and so does -1 for
    // an entry that is not there.
    return ::EnableMenuItem(m_SkinMenuKernel.GetSafeHmenu(), nIDEnableItem, nEnable) != 0 ? 1 : 0;
}

// Opens the menu at the mouse pointer, in screen coordinates.
bool CSkinMenu::TrackPopupMenu(CWnd* pParentWnd) {
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    return TrackPopupMenu(pt.x, pt.y, pParentWnd);
}

bool CSkinMenu::TrackPopupMenu(int x, int y, CWnd* pParentWnd) {
    // Without a visible parent no menu is shown, and the result is still true, so it does not tell
    // whether one appeared.
    if (pParentWnd == nullptr || !::IsWindowVisible(pParentWnd->GetSafeHwnd())) return true;
    // TPM_RIGHTBUTTON lets either mouse button choose an entry. The parent owns the menu while it
    // is open: it receives the measure and draw messages, and the choice as WM_COMMAND.
    m_SkinMenuKernel.TrackPopupMenu(TPM_RIGHTBUTTON, x, y, pParentWnd);
    return true;
}
