// The hint message box: a glass dialog with a three-piece frame, a bold
// caption, the text, one to three answer buttons chosen by the platform's
// message-box type bits, a close button and an optional countdown.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"
#include "components/courier/CourierExport.h"

// A modal box without parent, caption "提示消息"; the chosen button's value.
COURIER_API int ShowInformation(const wchar_t* pszString, UINT nElapse, UINT uType);
COURIER_API int ShowInformationEx(const wchar_t* pszString, UINT nElapse, UINT uType, const wchar_t* pszCaption);

class COURIER_CLASS CHintMsgBox : public CGlassDialogEx {
public:
    enum { IDT_COUNTDOWN = 100, MAX_BUTTONS = 3 };

    explicit CHintMsgBox(CWnd* pParentWnd = nullptr);
    ~CHintMsgBox() override;

    // Runs the box modally (seconds 0: no countdown); its end value.
    int ShowMessageBox(const wchar_t* pszString, UINT uType = MB_OK, UINT nElapse = 0);
    int ShowMessageBox(const wchar_t* pszCaption, const wchar_t* pszString, UINT uType, UINT nElapse);

    int GetXBorder() { return 0; }
    int GetYBorder() { return 0; }

protected:
    BYTE GetBoxButtonCount();
    void CreateBoxButton();
    // The value of answer button i (the type's button set).
    int ButtonValue(int nIndex);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    UINT m_uType;
    CString m_strString;
    CString m_strCaption;
    UINT m_nElapse;
    BYTE m_nBtCount;
    int m_nStringLeft, m_nStringTop, m_nStringRight, m_nStringBottom;
    CSkinButton m_btButton[MAX_BUTTONS];
    CSkinButton m_btClose;
};
