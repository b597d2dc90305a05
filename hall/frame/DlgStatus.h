// The lobby's wait window: a small modeless glass dialog with the logo, one
// line of text over an animated strip and a cancel button. Cancel tells the
// owner (WM_STATUS_CANCEL with the code); the owner stops waiting and hides
// it.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"

#define WM_STATUS_CANCEL (WM_USER + 888)
#define IDD_STATUS 136
#define IDC_STATUS_CANCEL 1116
#define IDT_STATUS_EFFECT 1

class CDlgStatus : public CGlassDialog {
public:
    CDlgStatus();
    ~CDlgStatus() override;

    bool ShowStatusMessage(const wchar_t* pszText, CWnd* pOwner, CWnd* pParent, int nCode);
    // False when an owner is given that is not the current one.
    bool HideStatusMessage(CWnd* pOwner);

    CWnd* GetStatusOwner() const { return m_pOwnerWnd; }
    const CString& GetStatusText() const { return m_strMessage; }
    int GetAnimationOffset() const { return m_nAnimationOffset; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void OnStatusCancel();
    void OnTimer(UINT_PTR nIDEvent);
    // A solid face while the lobby's background picture is missing.
    void DrawBkgnd(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;
    // Loads the pictures of the lobby's resource table on first use.
    void LoadPictures();
    void DrawStatus(CDC* pDC, int nWidth, int nHeight);
    DECLARE_MESSAGE_MAP()

    int m_nAnimationOffset;
    CWnd* m_pOwnerWnd;
    HWND m_hOwnerWnd;  // the owner's window when it was stored
    int m_nCode;
    CString m_strMessage;
    CPngImage m_ImageEffect;
    CPngImage m_ImageFrame;
    CPngImage m_ImageLogo;
    bool m_bPicturesLoaded;
    CSkinButton m_btCancel;
};
