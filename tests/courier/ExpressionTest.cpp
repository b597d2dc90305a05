// The emoticon table and the picker popup: codes, grid hit test, painting
// with present and missing pictures, and the message to the owner.
#include <gtest/gtest.h>
#include "CourierTestUtil.h"
#include "components/courier/Expression.h"
#include <string>
#include <vector>

namespace {

TEST(ExpressionTable, CodesFromOneWithTwoDigitsAtLeast) {
    struct Case {
        WORD index;
        const wchar_t* code;
    } cases[] = {{0, L"/:01"}, {8, L"/:09"}, {9, L"/:10"}, {98, L"/:99"}, {99, L"/:100"}, {120, L"/:121"}};
    for (const Case& c : cases) {
        CExpressionItem* pItem = CExpression::GetExpressItem(c.index);
        ASSERT_NE(nullptr, pItem) << c.index;
        EXPECT_STREQ(c.code, pItem->m_szChatString) << c.index;
        EXPECT_EQ(wcslen(c.code), pItem->m_wChatLength) << c.index;
        EXPECT_STREQ(L"", pItem->m_szDescribe) << c.index;
    }
    EXPECT_EQ(nullptr, CExpression::GetExpressItem(121));
    EXPECT_EQ(nullptr, CExpression::GetExpressItem(0xFFFF));
}

TEST(ExpressionTable, ItemTextsAreCutToElevenCharacters) {
    CExpressionItem item;
    item.InitExpressItem(L"abcdefghijklmnop", L"/:0123456789xyz");
    EXPECT_STREQ(L"abcdefghijk", item.m_szDescribe);
    EXPECT_STREQ(L"/:012345678", item.m_szChatString);
    EXPECT_EQ(11, item.m_wChatLength);
    item.InitExpressItem(nullptr, L"/:05");
    EXPECT_STREQ(L"", item.m_szDescribe);
    EXPECT_EQ(4, item.m_wChatLength);
}

// The owner records every WM_HIT_EXPRESSION.
LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HIT_EXPRESSION) {
        zqtest::Record(L"hit %d %d", (int)wParam, (int)lParam);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

// A scratch folder made current, with the pictures of items 0 and 2 and
// without the one of item 1.
class ExpressionPicker : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.reset(new couriertest::ScopedScratchFolder(L"expression_picker"));
        std::wstring faces = folder_->Folder() + L"Face\\";
        CreateDirectoryW(faces.c_str(), nullptr);
        for (const wchar_t* name : {L"0.gif", L"2.gif", L"120.gif"}) {
            ASSERT_TRUE(CopyFileW((zqtest::BinDir() + L"Face\\" + name).c_str(), (faces + name).c_str(), FALSE))
                << "the emoticons are drawn into build/bin/Face";
        }
        owner_ = couriertest::MakeWindow(L"ExpressionOwner", OwnerProc, nullptr);
        ASSERT_NE(nullptr, owner_);
        zqtest::TakeLog();
    }
    void TearDown() override {
        if (picker_.GetSafeHwnd() != nullptr) picker_.DestroyWindow();
        if (owner_ != nullptr) DestroyWindow(owner_);
        folder_.reset();
    }
    // Creates the popup at the screen's corner with its fixed size.
    HWND Open() {
        EXPECT_TRUE(picker_.CreateExpression(CWnd::FromHandle(owner_)));
        HWND hWnd = picker_.GetSafeHwnd();
        CSize size;
        EXPECT_TRUE(picker_.GetFixSize(size));
        SetWindowPos(hWnd, HWND_TOP, 0, 0, size.cx, size.cy, SWP_SHOWWINDOW);
        zqtest::DrainMessages();
        return hWnd;
    }
    static void Mouse(HWND hWnd, UINT message, int x, int y) {
        SendMessageW(hWnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    }

    std::unique_ptr<couriertest::ScopedScratchFolder> folder_;
    HWND owner_ = nullptr;
    CExpression picker_;
};

TEST_F(ExpressionPicker, FixedSizeIsThreeHundredSquare) {
    CSize size;
    EXPECT_TRUE(picker_.GetFixSize(size));
    EXPECT_EQ(300, size.cx);
    EXPECT_EQ(300, size.cy);
}

TEST_F(ExpressionPicker, ClickSendsTheHoveredItemAndCloses) {
    struct Case {
        int x, y;
        const wchar_t* expected;
    } cases[] = {
        {299, 299, L"hit 120 120"}, {0, 0, L"hit 0 0"}, {30, 5, L"hit 1 1"},
        {5, 30, L"hit 11 11"}, {297, 1, L"hit 10 10"}, {1, 297, L"hit 110 110"},
    };
    for (const Case& c : cases) {
        HWND hWnd = Open();
        ASSERT_TRUE(IsWindow(hWnd));
        Mouse(hWnd, WM_MOUSEMOVE, c.x, c.y);
        Mouse(hWnd, WM_LBUTTONDOWN, c.x, c.y);
        EXPECT_EQ(std::vector<std::wstring>{c.expected}, zqtest::TakeLog()) << c.x << "," << c.y;
        EXPECT_FALSE(IsWindow(hWnd)) << "the popup closes after a choice";
    }
}

TEST_F(ExpressionPicker, ClickBeforeAnyHoverDoesNothing) {
    HWND hWnd = Open();
    Mouse(hWnd, WM_LBUTTONDOWN, 40, 40);
    EXPECT_TRUE(zqtest::TakeLog().empty());
    EXPECT_TRUE(IsWindow(hWnd));
}

TEST_F(ExpressionPicker, LosingTheFocusClosesWithoutMessage) {
    HWND hWnd = Open();
    Mouse(hWnd, WM_MOUSEMOVE, 100, 100);
    // Another test program may hold the foreground, and then this thread has
    // no focus to move: hand the picker the focus loss the system would send.
    if (GetFocus() == hWnd)
        SetFocus(owner_);
    else
        SendMessage(hWnd, WM_KILLFOCUS, (WPARAM)owner_, 0);
    zqtest::DrainMessages();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_TRUE(zqtest::TakeLog().empty());
}

TEST_F(ExpressionPicker, PaintsPicturesFrameAndHotCell) {
    HWND hWnd = Open();
    Mouse(hWnd, WM_MOUSEMOVE, 27 * 5 + 10, 27 * 3 + 10);  // item 38
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    zqtest::Capture shot(hWnd);
    zqtest::SaveClientShot(hWnd, L"expression_picker");
    const COLORREF white = RGB(255, 255, 255);

    EXPECT_EQ(0x974B00u, shot.At(0, 0)) << "outer frame";
    EXPECT_EQ(0x974B00u, shot.At(299, 150)) << "outer frame";
    // Item 0 and 2 have pictures: their centres are drawn, their key colour
    // (the top-left pixel) is not.
    EXPECT_NE(white, shot.At(3 + 12, 3 + 12)) << "picture of item 0";
    EXPECT_EQ(white, shot.At(3, 3)) << "the key colour stays transparent";
    EXPECT_NE(white, shot.At(2 * 27 + 15, 15)) << "picture of item 2";
    EXPECT_NE(white, shot.At(10 * 27 + 15, 10 * 27 + 15)) << "picture of item 120";
    // Item 1 has no picture: a white cell, and later cells still draw.
    for (int y = 2; y < 27; y += 4)
        for (int x = 29; x < 54; x += 4) EXPECT_EQ(white, shot.At(x, y)) << "missing picture at " << x << "," << y;
    // The hovered cell (column 5, row 3) has the hot frame.
    EXPECT_EQ(0xD0391Cu, shot.At(5 * 27 + 1, 3 * 27 + 10));
    EXPECT_EQ(0xD0391Cu, shot.At(5 * 27 + 10, 3 * 27 + 1));
    EXPECT_EQ(white, shot.At(4 * 27 + 1, 3 * 27 + 10)) << "its neighbour is plain";

    // Moving on redraws the old cell plain.
    Mouse(hWnd, WM_MOUSEMOVE, 27 * 6 + 10, 27 * 3 + 10);
    zqtest::Capture moved(hWnd);
    EXPECT_EQ(white, moved.At(5 * 27 + 1, 3 * 27 + 10));
    EXPECT_EQ(0xD0391Cu, moved.At(6 * 27 + 1, 3 * 27 + 10));
}

}  // namespace
