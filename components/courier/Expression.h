// The emoticon picker and the table of the 121 emoticons that chat texts
// refer to by code ("/:01" to "/:121").
#pragma once
#include "framework/framework.h"
#include "components/courier/CourierExport.h"

// Sent (synchronously) to the picker's owner with both parameters the chosen
// item index.
#define WM_HIT_EXPRESSION (WM_USER + 100)

#pragma pack(push, 2)
class COURIER_CLASS CExpressionItem {
public:
    // Copies both texts, each cut to 11 characters, and sets the code length.
    void InitExpressItem(const wchar_t* pszDescribe, const wchar_t* pszChatString);

    WORD m_wChatLength;
    WCHAR m_szChatString[12];
    WCHAR m_szDescribe[12];
};
#pragma pack(pop)
static_assert(sizeof(CExpressionItem) == 50, "CExpressionItem is 50 bytes");

class COURIER_CLASS CExpression : public CDialog {
public:
    CExpression();
    ~CExpression() override;

    // Creates the popup as a child of the owner's window tree and brings it
    // to the top; the popup destroys itself after a choice or when it loses
    // the focus.
    bool CreateExpression(CWnd* pParentWnd);
    // The popup's fixed size: 300 x 300.
    bool GetFixSize(CSize& Size);
    // The item, or null above 120.
    static CExpressionItem* GetExpressItem(WORD wIndex);

    static const WORD m_wMaxRow;   // columns
    static const WORD m_wMaxLine;  // rows
    static CExpressionItem m_ExpreesionItem[121];

protected:
    WORD HitItemTest(CPoint MousePoint);
    void DrawItem(CDC* pDC, int nXPos, int nYPos, bool bHot);
    static void InitExpressItem();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pOwnerWnd;
    WORD m_wSelectIndex;
    WCHAR m_szPath[MAX_PATH];
};
