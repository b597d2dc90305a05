// The banker queue of the ox view: the waiting players' names and scores in
// the order of arrival, drawn in the table's top-right corner.
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "controls/SkinImage.h"

struct tagApplyUser {
    CString strUserName;
    LONGLONG llUserScore;
};

// The array keeps plain pointers: its slots are moved as bytes and never
// destroyed, so each entry is owned and deleted here.
typedef CArrayTemplate<tagApplyUser*, tagApplyUser* const&> CApplyUserArray;

class CApplyUserList {
public:
    // Lines drawn, their first y and spacing, and the two columns' centres
    // left of the view's right edge.
    enum { DRAWN_COUNT = 4, LINE_TOP = 36, LINE_HEIGHT = 17, NAME_RIGHT = 140, SCORE_RIGHT = 58, BACK_TOP = 5 };
    static const COLORREF NAME_COLOR = RGB(0xCC, 0xCC, 0xCC);
    static const COLORREF SCORE_COLOR = 0x01FEFF;

    CApplyUserList();
    ~CApplyUserList();
    CApplyUserList(const CApplyUserList&) = delete;
    CApplyUserList& operator=(const CApplyUserList&) = delete;

    void InsertApplyUser(const wchar_t* pszUserName, LONGLONG llUserScore);
    // The first entry of that name, case aside; none: nothing.
    void UpdateApplyUser(const wchar_t* pszUserName, LONGLONG llUserScore);
    void DeleteApplyUser(const wchar_t* pszUserName);
    void ClearApplyUser();

    int GetApplyCount() const { return m_ApplyUsers.GetCount(); }
    const tagApplyUser* GetApplyUser(int nIndex) const;

    // "APPLY_LIST_BACK" at the top right of a view nWidth wide, then the
    // first four entries.
    void DrawApplyList(CDC* pDC, int nWidth);

protected:
    int FindApplyUser(const wchar_t* pszUserName) const;

    CApplyUserArray m_ApplyUsers;
    CPngImage m_ImageBack;
};
