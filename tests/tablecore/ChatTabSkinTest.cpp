// The chat look of the tab control, on pictures of TableCore's own module:
// loading, the size it gives the control, its metrics, and drawing nothing
// at alpha 0, the pictures plainly at 255 and blended between.
#include "ChatTabSkin.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// Tab strip 320 x 40 (five frames of 64), ends and middle 48 x 16,
// background 432 x 367.
tagChatTabAttr Attr(const wchar_t* pszBackground = L"DIPLOMA_BACK") {
    return tagChatTabAttr{GetTableCoreInstance(), 0, L"BROADCAST_MSG_BACK", L"DIPLOMA_TYPE", L"DIPLOMA_TYPE",
                          L"DIPLOMA_TYPE", pszBackground};
}

class ChatTabSkin : public testing::Test {
protected:
    void SetUp() override {
        LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
        ASSERT_TRUE(m_Parent.CreateEx(0, pszClass, L"ChatTabSkinTest", WS_POPUP | WS_VISIBLE, 30, 30, 500, 500,
                                      nullptr, nullptr));
        m_Tabs.SetShowButtonClose(false);
        m_Tabs.SetShowButtonMenu(false);
        m_Tabs.SetShowButtonsScroll(false);
        m_Tabs.SetDoubleBuffering(false);
        m_Tabs.InstallStyle(&m_Skin);
        ASSERT_TRUE(m_Tabs.Create(&m_Parent, WS_CHILD | WS_VISIBLE, CRect(7, 9, 107, 59), 901));
    }
    void TearDown() override {
        m_Tabs.DestroyWindow();
        m_Parent.DestroyWindow();
    }
    CWnd m_Parent;
    TabCtrl m_Tabs;
    CChatTabSkin m_Skin;
};

}  // namespace

// A picture that fails leaves the skin unloaded; the five pictures size the
// control (position kept) and give its metrics.
TEST_F(ChatTabSkin, LoadsAndSizesTheControl) {
    EXPECT_FALSE(m_Skin.SetSkinAttribute(Attr(L"NO_SUCH_PICTURE"), &m_Tabs));
    EXPECT_FALSE(m_Skin.IsLoaded());
    ASSERT_TRUE(m_Skin.SetSkinAttribute(Attr(), &m_Tabs));
    EXPECT_EQ(432, m_Skin.GetWidth());
    EXPECT_EQ(40 + 367 + 16, m_Skin.GetHeight());
    CRect rcWindow;
    m_Tabs.GetWindowRect(&rcWindow);
    m_Parent.ScreenToClient(&rcWindow);
    EXPECT_EQ(CRect(7, 9, 7 + 432, 9 + 423), rcWindow);

    m_Tabs.Add(nullptr, L"聊天");
    m_Tabs.Add(nullptr, L"公告");
    m_Tabs.Update();
    // Strip margins 48 (the left end), spacing 48 on each side, tabs 64 wide.
    EXPECT_EQ(CRect(0, 0, 432, 40), m_Tabs.GetCtrlArea());
    EXPECT_EQ(CRect(48, 0, 384, 40), m_Tabs.GetTabsArea());
    EXPECT_EQ(CRect(96, 0, 160, 40), m_Tabs.GetItem(0)->rect);
    EXPECT_EQ(CRect(256, 0, 320, 40), m_Tabs.GetItem(1)->rect);
    EXPECT_EQ(CRect(48, 40, 384, 423), m_Tabs.GetWndsArea());
}

// Alpha 0 draws nothing, 255 the tab frame as it is, 128 a blend.
TEST_F(ChatTabSkin, AlphaOfTheDrawing) {
    ASSERT_TRUE(m_Skin.SetSkinAttribute(Attr(), &m_Tabs));
    tagTabItem* pSel = m_Tabs.Add(nullptr, L"");
    m_Tabs.Add(nullptr, L"");
    m_Tabs.Update();
    const COLORREF crGround = RGB(12, 200, 34);
    const CPoint ptTab(pSel->rect.left + 20, pSel->rect.top + 20);
    auto Draw = [&](BYTE cbAlpha, Surface& Target) {
        m_Skin.SetAlpha(cbAlpha);
        Target.Fill(crGround);
        CDC* pDC = CDC::FromHandle(Target.hdc());
        m_Skin.DrawCtrlAreaBack(&m_Tabs, pDC, m_Tabs.GetCtrlArea());
        for (int i = 0; i < m_Tabs.GetCount(); i++) m_Skin.DrawTab(&m_Tabs, pDC, m_Tabs.GetItem(i));
        GdiFlush();
    };
    Surface None(432, 423), Plain(432, 423), Blend(432, 423);
    Draw(0, None);
    EXPECT_EQ(432 * 423, CountColour(Capture(None.bitmap()), crGround));
    Draw(255, Plain);
    Draw(128, Blend);

    // The selected tab shows frame 2 of the strip over the pane background
    // (drawn from the middle piece's height down), unblended at 255.
    Surface Expected(432, 423);
    CPngImage Strip, Back;
    ASSERT_TRUE(Strip.LoadImageW(GetTableCoreInstance(), L"BROADCAST_MSG_BACK"));
    ASSERT_TRUE(Back.LoadImageW(GetTableCoreInstance(), L"DIPLOMA_BACK"));
    Expected.Fill(crGround);
    Back.DrawImage(CDC::FromHandle(Expected.hdc()), 0, 16);
    Strip.DrawImage(CDC::FromHandle(Expected.hdc()), pSel->rect.left, 0, 64, 40, 2 * 64, 0, 64, 40);
    GdiFlush();
    const COLORREF crFrame = Expected.At(ptTab.x, ptTab.y);
    EXPECT_EQ(ColorText(crFrame), ColorText(Plain.At(ptTab.x, ptTab.y)));
    const COLORREF crBlend = Blend.At(ptTab.x, ptTab.y);
    EXPECT_NE(ColorText(crFrame), ColorText(crBlend));
    EXPECT_NE(ColorText(crGround), ColorText(crBlend));
    // The pane background from the middle piece's height down.
    EXPECT_NE(ColorText(crGround), ColorText(Plain.At(200, 200)));
    EXPECT_EQ(ColorText(crGround), ColorText(None.At(200, 200)));
}
