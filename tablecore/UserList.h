// The game's two user lists, one row per tagUserData (the row's item data):
// CTransUserList, transparent over the game view (the chat control's), and
// CUserListView, skinned and opaque (the side panel's). Columns follow the
// room's game genre; both carry their own skin scroll bars.
#pragma once
#include "UserListCore.h"
#include "controls/SkinListCtrl.h"
#include "controls/SkinScrollBar.h"

#define TRANS_LIST_VSCROLL_ID 200
#define TRANS_LIST_HSCROLL_ID 201
#define VIEW_LIST_VSCROLL_ID 100
#define VIEW_LIST_HSCROLL_ID 101
// RGB puts red in the lowest byte, so the three bytes read backwards in the packed value: E3, E9,
// EF become 0x00EFE9E3.
#define USER_LIST_BACK_COLOR RGB(0xE3, 0xE9, 0xEF)   // 0xEFE9E3
#define USER_LIST_TEXT_COLOR RGB(0x45, 0x7C, 0x1E)   // 0x1E7C45

// CTransUserList::SetSkinAttribute (72 bytes).
struct tagUserListAttr {
    DWORD crTextFrame;              // outline of the text; 0xFFFFFFFF none
    tagHeaderCtrlAttr HeaderAttr;
    tagScrollBarAttr VScrollAttr;
    tagScrollBarAttr HScrollAttr;
};
// The number pins the layout: 4 bytes of colour leave 68 for the header's attributes and the two
// bars'. A change of size here or in a nested struct stops the build until the number follows.
static_assert(sizeof(tagUserListAttr) == 72, "tagUserListAttr is 72 bytes");

// Rows, columns, sorting and scroll positions live in m_Core; this class gives it the list window,
// draws the rows and owns the two bars. CUserListView is built round the same core type, so a
// change to CUserListCore reaches both lists.
class TABLECORE_CLASS CTransUserList : public CTransListCtrl, public ITransHeaderCtrlSink {
public:
    CTransUserList();
    ~CTransUserList() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    bool InitUserListView();
    // The header's and the bars' pictures and the text outline; nothing is
    // drawn before it.
    void SetSkinAttribute(tagUserListAttr& Attr);
    bool InsertUserItem(tagUserData* pUserData);
    bool UpdateUserItem(tagUserData* pUserData);
    bool DeleteUserItem(tagUserData* pUserData);
    static void DrawTextString(CDC* pDC, const wchar_t* pszText, COLORREF crText, COLORREF crFrame, CRect rect,
                               UINT uFormat);

    CUserListCore& GetCore() { return m_Core; }
    CTransScrollBar& GetVertScrollBar() { return m_VScrollBar; }
    CTransScrollBar& GetHorzScrollBar() { return m_HScrollBar; }
    // The text lies in the core's one buffer and the next call, for whatever cell, overwrites it;
    // copy it before asking for another.
    const wchar_t* GetDisplayText(tagUserData* pUserData, WORD wColumn) { return m_Core.GetDisplayText(pUserData, wColumn); }
    int GetStatusStation(tagUserData* pUserData);
    int GetRightStation(tagUserData* pUserData);
    // The row count is one past the last row, the same index at which CUserListCore::Insert
    // appends a new user.
    int GetInsertStation() { return GetItemCount(); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void OnHeaderRButtonDown(CTransHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderRButtonUp(CTransHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderLButtonDown(CTransHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderLButtonUp(CTransHeaderCtrl*, UINT, CPoint) override;

    // One kernel pointer serves all lists of this class. CUserListView has a static of its own, so
    // setting one leaves the other unchanged.
    static IClientKernel* m_pIClientKernel;

protected:
    void SetUpBars();
    void PlaceBars();
    void FillUserListItem(int nRow, tagUserData* pUserData) { m_Core.FillRow(nRow, pUserData); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    // Declared ahead of the bars, so it is built before them and destroyed after them. The core
    // keeps plain pointers to the bars it was given, and these are gone when its destructor runs;
    // that destructor must not use them.
    CUserListCore m_Core;
    CTransScrollBar m_HScrollBar;
    CTransScrollBar m_VScrollBar;
    DWORD m_crTextFrame;
    bool m_bSkinSet;

    DECLARE_MESSAGE_MAP()
};

class TABLECORE_CLASS CUserListView : public CSkinListCtrl, public IHeaderCtrlSink {
public:
    CUserListView();
    ~CUserListView() override;

    bool InitUserListView();
    bool InsertUserItem(tagUserData* pUserData);
    bool UpdateUserItem(tagUserData* pUserData, bool bResort);
    bool DeleteUserItem(tagUserData* pUserData);

    CUserListCore& GetCore() { return m_Core; }
    CSkinScrollBar& GetVertScrollBar() { return m_VScrollBar; }
    CSkinScrollBar& GetHorzScrollBar() { return m_HScrollBar; }
    const wchar_t* GetDisplayText(tagUserData* pUserData, WORD wColumn) { return m_Core.GetDisplayText(pUserData, wColumn); }
    int GetStatusStation(tagUserData* pUserData);
    int GetRightStation(tagUserData* pUserData);
    int GetInsertStation() { return GetItemCount(); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void OnHeaderRButtonDown(CSkinHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderRButtonUp(CSkinHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderLButtonDown(CSkinHeaderCtrl*, UINT, CPoint) override {}
    void OnHeaderLButtonUp(CSkinHeaderCtrl*, UINT, CPoint) override;

    static IClientKernel* m_pIClientKernel;

protected:
    void PlaceBars();
    // Rewrites each column of the row from the record, status icon included; the row must already
    // exist.
    void FillUserListItem(int nRow, tagUserData* pUserData) { m_Core.FillRow(nRow, pUserData); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

    CUserListCore m_Core;
    CSkinScrollBar m_HScrollBar;
    CSkinScrollBar m_VScrollBar;

    DECLARE_MESSAGE_MAP()
};
