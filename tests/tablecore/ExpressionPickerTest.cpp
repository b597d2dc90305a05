// The side panel's expression button: the picker at its grid size with its
// lower right corner at the button's upper right corner, wherever the panel
// lies on the screen.
#include "GameFrameControl.h"
#include <gtest/gtest.h>
#include "GlobalOption.h"
#include "components/courier/HintMsgBox.h"
#include "support/TestSupport.h"
#include "ExpressionPicker.h"
#include "UserListKernel.h"
#include "res/resource.h"

using namespace zqtest;

namespace {

class CNoShopPanel : public CGameFrameControl {
public:
    explicit CNoShopPanel(IGameFrameControlSite* pSite) : CGameFrameControl(pSite) {}

protected:
    IShopManager* LoadShopManager() override { return nullptr; }
    void FreeShopManager() override {}
};

class CQuietSite : public IGameFrameControlSite {
public:
    void SetMenuID(UINT, UINT) override {}
};

int AnswerOk(const wchar_t*, UINT, UINT, const wchar_t*) { return IDOK; }

}  // namespace

TEST(SidePanelExpression, PickerAboveTheButton) {
    SetInformationAnswerHook(AnswerOk);
    LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
    CWnd Frame;
    ASSERT_TRUE(Frame.CreateEx(0, pszClass, L"SidePanelExpression", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                               CRect(0, 0, 240, 698), nullptr, 0));
    CQuietSite Site;
    ListTestKernel Kernel;
    CNoShopPanel* pPanel = new CNoShopPanel(&Site);
    pPanel->SetClientKernel(&Kernel);
    ASSERT_TRUE(pPanel->CreateControl(&Frame));
    pPanel->SetWindowPos(nullptr, 0, 0, 240, 698, SWP_NOZORDER | SWP_SHOWWINDOW);
    DrainMessages();
    CSize Grid;
    CExpression().GetFixSize(Grid);
    // where a centred frame puts the panel, and further up and left
    const POINT Places[] = {{784 + 100, 30 + 20}, {400, 5}};
    for (const POINT& pt : Places) {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        Frame.SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // read at once: the picker closes when it loses the focus
        pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BT_EXPRESSION, BN_CLICKED),
                            (LPARAM)pPanel->GetDlgItem(IDC_BT_EXPRESSION)->GetSafeHwnd());
        HWND hPicker = FindExpressionPicker(Frame.GetSafeHwnd());
        ASSERT_NE(nullptr, hPicker);
        EXPECT_TRUE(::IsWindowVisible(hPicker));
        CRect rcButton, rcPicker;
        pPanel->GetDlgItem(IDC_BT_EXPRESSION)->GetWindowRect(&rcButton);
        ::GetWindowRect(hPicker, &rcPicker);
        EXPECT_EQ(Grid, rcPicker.Size());
        EXPECT_EQ(rcButton.right, rcPicker.right);
        EXPECT_EQ(rcButton.top, rcPicker.bottom);
    }
    pPanel->Release();
    Frame.DestroyWindow();
    SetInformationAnswerHook(nullptr);
}
