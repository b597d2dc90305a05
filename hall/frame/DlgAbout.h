// The lobby's about box.
#pragma once
#include "controls/SkinDialog.h"
#include "controls/SkinButton.h"
#include "controls/SkinHyperLink.h"
#include "controls/SkinImage.h"

// Declares the about box, which keeps its picture and control wrappers as members because they are
// needed for as long as the dialog's windows live.
#define IDD_ABOUT 393

class CDlgAbout : public CRgnDialog {
public:
    explicit CDlgAbout(CWnd* pParent = nullptr);
    ~CDlgAbout() override;

    // "Korvel游戏大厅 1.1.<version>.0".
    static CString FormatVersionText(DWORD dwLobbyVersion);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

public:
    // Stays null when no picture name is found; OnPaint then shows the plain fill.
    CPngImage m_ImageBack;
    CSkinButton m_btOK;
    CSkinHyperLink m_HyperLink;
};
