// The popup menu hook: CMenu::TrackPopupMenu hands its arguments to the hook
// instead of tracking, returns the hook's answer, and the previous hook comes
// back when another is installed.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"

namespace {

// Stands in for the menu loop: it logs its arguments, then posts the second item's id to the owner
// as if the user had picked it.
BOOL CALLBACK RecordTrack(HMENU hMenu, UINT nFlags, int x, int y, HWND hOwner, LPCRECT lpRect) {
    zqtest::Record(L"track %d items flags=%u at %d,%d owner=%p rect=%s", GetMenuItemCount(hMenu), nFlags, x, y,
                   (void*)hOwner, lpRect != nullptr ? L"yes" : L"no");
    PostMessageW(hOwner, WM_COMMAND, GetMenuItemID(hMenu, 1), 0);
    // Neither TRUE nor FALSE, so the test can tell that this very value is passed back.
    return 7;
}
BOOL CALLBACK OtherTrack(HMENU, UINT, int, int, HWND, LPCRECT) { return FALSE; }

TEST(MenuHook, TrackPopupMenuGoesToTheHook) {
    CWnd Owner;
    ASSERT_TRUE(Owner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CMenu Menu;
    ASSERT_TRUE(Menu.CreatePopupMenu());
    Menu.AppendMenuW(MF_STRING, 31, L"一");
    Menu.AppendMenuW(MF_STRING, 32, L"二");
    zqtest::TakeLog();

    // Returns the hook installed before, here none.
    EXPECT_EQ(nullptr, AfxSetTrackPopupMenuHook(RecordTrack));
    CRect rcExclude(1, 2, 3, 4);
    EXPECT_EQ(7, Menu.TrackPopupMenu(TPM_RIGHTBUTTON, 40, 50, &Owner, &rcExclude));
    // Without an exclude rectangle the hook must receive null, logged as rect=no.
    EXPECT_EQ(7, Menu.TrackPopupMenu(TPM_LEFTALIGN, 5, 6, &Owner));
    wchar_t szFirst[128], szSecond[128];
    _snwprintf(szFirst, 127, L"track 2 items flags=%u at 40,50 owner=%p rect=yes", (UINT)TPM_RIGHTBUTTON,
               (void*)Owner.m_hWnd);
    _snwprintf(szSecond, 127, L"track 2 items flags=%u at 5,6 owner=%p rect=no", (UINT)TPM_LEFTALIGN,
               (void*)Owner.m_hWnd);
    // _snwprintf writes no terminator when the text is cut, so the last element is set by hand.
    szFirst[127] = szSecond[127] = 0;
    EXPECT_EQ((std::vector<std::wstring>{szFirst, szSecond}), zqtest::TakeLog());
    // The answer reaches the owner as the menu's command would.
    MSG msg;
    // The command was posted, not sent, so it is still waiting in the queue.
    ASSERT_TRUE(PeekMessageW(&msg, Owner.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(32u, (UINT)msg.wParam);

    EXPECT_EQ(RecordTrack, AfxSetTrackPopupMenuHook(OtherTrack));
    EXPECT_FALSE(Menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &Owner));
    // Leaves no hook behind for later tests.
    EXPECT_EQ(OtherTrack, AfxSetTrackPopupMenuHook(nullptr));
    // OtherTrack logs nothing, so an empty log shows that RecordTrack was really replaced.
    EXPECT_TRUE(zqtest::TakeLog().empty());
    zqtest::DrainMessages(Owner.m_hWnd);
    Owner.DestroyWindow();
}

}  // namespace
