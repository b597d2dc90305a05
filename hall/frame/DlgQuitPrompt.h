// The "温馨提示" quit prompt: quit, log off, or stay.
#pragma once
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"

// Declares the quit prompt as a glass dialog that overrides initialisation, command handling and
// view drawing, and leaves its four skinned buttons public for code outside the class.
#define IDD_QUIT_PROMPT 416

class CDlgQuitPrompt : public CGlassDialog {
public:
    explicit CDlgQuitPrompt(CWnd* pParent = nullptr);
    ~CDlgQuitPrompt() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;

public:
    CSkinButton m_btLogoff;
    CSkinButton m_btQuit;
    CSkinButton m_btStay;
    CSkinButton m_btClose;
};
