// Read-only chat views on the platform's rich edit: CSkinRichEdit, with a
// skin scroll bar beside it in the parent, and CTransRichEdit, drawn over its
// parent's background with a PNG scroll bar inside it. Both write coloured
// text, automatic and explicit links and pictures (IEditControl), offer a
// context menu by flags, save and load RTF, open clicked links through the
// shell when they start with an allowed prefix, and keep their own scroll bar
// in step with the text.
#pragma once
#include "framework/FwCtrl.h"
#include "framework/FwImage.h"
#include "framework/FwRichOle.h"
#include "controls/ControlsExport.h"
#include "controls/IEditControl.h"
#include "controls/SkinScrollBar.h"
#include <string>

// Context menu items; the ids are also the commands the edits handle.
enum {
    IDM_RICHEDIT_COPY = 1025,
    IDM_RICHEDIT_SELECTALL = 1026,
    IDM_RICHEDIT_CLEAR = 1028,
    IDM_RICHEDIT_CLEARALL = 1032,
    IDM_RICHEDIT_SAVE = 1040,
};
// Menu flags: RICHEDIT_MENU_BASE plus the item bits; 0 is no menu.
#define RICHEDIT_MENU_BASE 0x400
#define RICHEDIT_MENU_ALL 0x41F

// Seams that stand in for the modal popup menu and the shell (tests):
// the menu hook returns the chosen command (0 for none); the open hook
// receives a link that passed the prefix check.
typedef UINT (CALLBACK* RICHEDIT_MENU_HOOK)(HWND hEdit, HMENU hMenu, POINT ptScreen);
typedef void (CALLBACK* RICHEDIT_OPEN_HOOK)(HWND hEdit, const wchar_t* pszLink);

// What both edits share; the derived classes own the scroll bar.
class CONTROLS_CLASS CRichEditCore : public CRichEditCtrl, public IEditControl {
public:
    CRichEditCore();
    ~CRichEditCore() override;

    // Words break only at spaces (EDITWORDBREAKPROCW).
    static int CALLBACK EditWordBreakProc(wchar_t* pszText, int nCurrent, int nCount, int nCode);
    static bool EfficacyUrlChar(wchar_t ch);
    static bool EfficacyUrlString(const wchar_t* pszString);

    // The allowed link prefixes of every rich edit, ";"-separated (the
    // programs fill them from their settings); "http://127.0.0.1/" at first.
    static void SetLinkPrefixes(const wchar_t* pszPrefixes);
    static CString GetLinkPrefixes();
    // TRUE when the link starts with one of the allowed prefixes.
    static bool IsAllowedLink(const wchar_t* pszLink);

    static RICHEDIT_MENU_HOOK SetMenuHook(RICHEDIT_MENU_HOOK pfnHook);
    static RICHEDIT_OPEN_HOOK SetOpenHook(RICHEDIT_OPEN_HOOK pfnHook);

    // IZQUnknown: Release destroys the window, then the object;
    // QueryInterface answers IEditControl and IZQUnknown.
    bool Release() override;
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IEditControl
    long GetTextLength() override;
    bool IsAutoScroll() override { return m_bAutoScroll; }
    void SetAutoScroll(bool bAutoScroll) override { m_bAutoScroll = bAutoScroll; }
    bool InsertImage(CBitmap* pBitmap) override;
    void InsertImage(const CString& strFileName) override;
    // The colour key of a still chat picture (its top-left pixel) painted in
    // the given background; 24-bit pictures only.
    static void KeyToBackground(CImage& image, COLORREF crBack);
    // The control's background colour.
    COLORREF GetBackColor();
    bool InsertString(const wchar_t* pszString, CHARFORMAT2W& CharFormat) override;
    bool InsertString(const wchar_t* pszString, COLORREF crTextColor, bool bLink, WORD wReserved,
                      const wchar_t* pszReserved) override;
    bool InsertHyperLink(const wchar_t* pszString, COLORREF crTextColor) override;
    bool InsertHyperLink(const wchar_t* pszString) override;
    void SetScrollBarBackColor(COLORREF crBackColor) override;
    void CleanScreen() override;
    bool LoadMessage(const wchar_t* pszFileName) override;
    bool SaveMessage(const wchar_t* pszFileName) override;
    void RectifyPos(int nXPos, int nYPos, int nWidth, int nHeight, int nLeftIndent) override;
    void SetMenuRightHit(DWORD dwMenuFlags) override { m_dwMenuFlags = dwMenuFlags; }

    DWORD GetMenuRightHit() const { return m_dwMenuFlags; }
    // Range and thumb of the scroll bar from the text's height.
    void RectifyScrollBarV();
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetScrollMaximum() const { return m_nScrollMax; }
    CScrollBarCore* GetScrollBar() const { return m_pScrollBar; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Every creation ends in this one: the set-up follows it.
    using CRichEditCtrl::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;

protected:
    void PreSubclassWindow() override;
    // After creation or at subclassing.
    virtual void OnSetUp();
    // Event mask, address detection, kept selection, OLE interface.
    void SetUpEdit();
    // The control's own scroll bars off.
    void HideOwnScrollBars();
    // After an insert: the bar, and a repaint where the edit needs one.
    virtual void AfterInsert();
    // Before a scroll message is handled.
    virtual void BeforeScroll() {}
    // The height of the text less the client height, at least 0.
    int MeasureScrollMaximum();
    // Inserts at the end with the format (the selection is moved there).
    void AppendRun(const wchar_t* pszText, int nLength, CHARFORMAT2W& cf);
    void MoveScrollBar(int nPos);
    // Position and bar from where the control's text stands.
    void SyncScrollPosition();
    // Shows the menu (or asks the hook); the command chosen, 0 for none.
    UINT TrackMenu(CMenu& menu, CPoint ptScreen);
    void OpenLink(const CString& strLink);
    // The whole contents as RTF; false when the control gave up.
    bool StreamOutRtf(std::string& rtf);
    bool StreamOutRange(int nFormat, std::string& rtf);

    afx_msg void OnDestroy();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnLink(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCopy();
    afx_msg void OnSelectAll();
    afx_msg void OnClear();
    afx_msg void OnClearAll();
    afx_msg void OnSave();

    DWORD m_dwMenuFlags;
    bool m_bAutoScroll;
    CString m_strFontName;
    IRichEditOle* m_pRichEditOle;
    int m_nLineStep;
    int m_nScrollPos;
    int m_nScrollMax;
    int m_nScrollWidth;
    CScrollBarCore* m_pScrollBar;   // the derived class's bar
    CRichEditOleCallback m_OleCallback;
    bool m_bCreating;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CSkinRichEdit : public CRichEditCore {
public:
    CSkinRichEdit();
    ~CSkinRichEdit() override;

    // IZQUnknown: over this class's own size.
    bool IsValid() override;

    CSkinScrollBar& GetSkinScrollBar() { return m_ScrollBar; }

protected:
    void OnSetUp() override;
    // At the edit's right edge in the parent, as high as the edit.
    void PlaceScrollBar();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The bar follows the edit when it moves without changing its size.
    afx_msg void OnMove(int x, int y);

    CSkinScrollBar m_ScrollBar;

    DECLARE_MESSAGE_MAP()
};

class CONTROLS_CLASS CTransRichEdit : public CRichEditCore {
public:
    CTransRichEdit();
    ~CTransRichEdit() override;

    // Creation also makes the scroll bar inside the edit (its pictures come
    // from SetSkinAttribute, called first).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    using CRichEditCore::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetSkinAttribute(tagScrollBarAttr& Attr) { m_ScrollBar.SetSkinAttribute(Attr); }
    void SetAlpha(int nAlpha) { m_ScrollBar.SetAlpha(nAlpha); }
    CTransScrollBar& GetTransScrollBar() { return m_ScrollBar; }

    // IZQUnknown: over this class's own size.
    bool IsValid() override;

protected:
    void OnSetUp() override;
    void AfterInsert() override;
    void BeforeScroll() override;
    void CreateScrollBar();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    CTransScrollBar m_ScrollBar;

    DECLARE_MESSAGE_MAP()
};
