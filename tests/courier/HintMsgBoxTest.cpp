// The hint message box run modally and answered by scripted input: a thread
// timer finds the box once it shows, reads its layout and posts one key or
// click. The result rules of Enter, Escape, the close button and the answer
// buttons, the layout from the text size, and the countdown that closes the
// box by itself.
#include <gtest/gtest.h>
#include "CourierTestUtil.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// BUTTON0 to BUTTON2 must stay consecutive, since Act subtracts BUTTON0 to get the index of the
// button. NONE leaves the box alone, for the countdown.
enum Action { NONE, ENTER, ESCAPE, CLOSE, BUTTON0, BUTTON1, BUTTON2 };

// Text and rectangle are copies and can be checked after the box has closed; the handle is of use
// only while it is open.
struct ButtonSeen {
    HWND hWnd;
    std::wstring text;
    CRect rect;  // in the box's client coordinates
};

// Answers the next box of this thread. A box that stays open 20 seconds is
// cancelled (and the test fails on timedOut); one that ignores that too ends
// its loop through WM_QUIT.
class BoxScript {
public:
    // Must be built before the box is shown, because that call blocks until the box closes. The
    // timer belongs to the thread, so the box's own modal loop delivers its ticks. The callback
    // gets no pointer of its own and finds the script through s_pActive; when two scripts are
    // alive, the newer one takes over.
    explicit BoxScript(Action action, std::function<void()> onSeen = nullptr) : onSeen_(onSeen), action_(action) {
        s_pActive = this;
        start_ = GetTickCount();
        timer_ = SetTimer(nullptr, 0, 50, Tick);
    }
    // A WM_QUIT left in the queue would end the next box's loop at once, so it is taken out here.
    ~BoxScript() {
        KillTimer(nullptr, timer_);
        s_pActive = nullptr;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // These members are filled in Read and Tick while the box is open and are checked after it has
    // closed.
    bool seen = false, timedOut = false;
    std::wstring caption;
    CRect window;
    std::vector<ButtonSeen> buttons;
    CRect close;
    // Stays -1 when the dialog reports no default or one that is not among the answer buttons.
    int defaultIndex = -1;  // index of the dialog's default answer button

private:
    static BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam) {
        wchar_t cls[16] = {};
        GetClassNameW(hWnd, cls, 16);
        // The box is told from other windows of the thread by being visible, of the standard
        // dialog class and layered. FALSE ends the enumeration at the first match.
        if (IsWindowVisible(hWnd) && wcscmp(cls, L"#32770") == 0 && (GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)) {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        BoxScript* self = s_pActive;
        // KillTimer does not remove a WM_TIMER that is already queued, so a late tick can arrive
        // when no script is active.
        if (self == nullptr) return;
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindBox, (LPARAM)&box);
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it is 0x20, or 32 milliseconds.
        DWORD elapsed = GetTickCount() - self->start_;
        // The first tick that finds the box reads it, runs onSeen_ and then acts, so onSeen_ sees
        // the box open and unanswered. The flags seen and acted_ make each step happen once.
        if (box != nullptr && !self->seen) {
            self->Read(box);
            if (self->onSeen_) self->onSeen_();
        }
        if (box != nullptr && self->seen && !self->acted_) self->Act(box);
        // Also reached when no box ever shows; then there is nothing to cancel and the timeout is
        // just noted.
        if (elapsed > 20000 && !self->timedOut) {
            self->timedOut = true;
            if (box != nullptr) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        }
        if (elapsed > 30000) PostQuitMessage(0);
    }
    void Read(HWND box) {
        seen = true;
        wchar_t text[256] = {};
        GetWindowTextW(box, text, 256);
        caption = text;
        GetWindowRect(box, &window);
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            CRect rc;
            GetWindowRect(child, &rc);
            MapWindowPoints(nullptr, box, (LPPOINT)&rc, 2);
            // The children are told apart by size: 20 by 20 with IDCANCEL is the close button, 61
            // by 22 is an answer button. If the box changes these sizes, the script no longer
            // finds its targets.
            if (GetDlgCtrlID(child) == IDCANCEL && rc.Width() == 20 && rc.Height() == 20) {
                close = rc;
                closeWnd_ = child;
            } else if (IsWindowVisible(child) && rc.Width() == 61 && rc.Height() == 22) {
                GetWindowTextW(child, text, 256);
                buttons.push_back({child, text, rc});
            }
        }
        // The child windows come in z-order, which need not be their order on screen. Sorted by
        // left edge, index 0 is the leftmost button, as the expected texts assume.
        std::sort(buttons.begin(), buttons.end(),
                  [](const ButtonSeen& a, const ButtonSeen& b) { return a.rect.left < b.rect.left; });
        // The low word of the answer is the id of the default button, and it means something only
        // if the high word is DC_HASDEFID.
        DWORD def = (DWORD)SendMessageW(box, DM_GETDEFID, 0, 0);
        for (size_t i = 0; i < buttons.size(); i++)
            if (HIWORD(def) == DC_HASDEFID && GetDlgCtrlID(buttons[i].hWnd) == (int)LOWORD(def)) defaultIndex = (int)i;
    }
    void Act(HWND box) {
        acted_ = true;
        // A key goes to the control with the focus, as from a real keyboard. When the focus is
        // outside the box, for instance because another program is in front, the leftmost button
        // takes it.
        HWND target = GetFocus();
        if (!IsChild(box, target)) target = buttons.empty() ? box : buttons[0].hWnd;
        switch (action_) {
        // Keys and clicks are posted, not sent, so the timer callback returns first and the box
        // closes from its own message loop.
        case ENTER: PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1); break;
        case ESCAPE: PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 1); break;
        case CLOSE: PostMessageW(closeWnd_, BM_CLICK, 0, 0); break;
        case BUTTON0: case BUTTON1: case BUTTON2: {
            size_t i = (size_t)(action_ - BUTTON0);
            // An index past the last button posts nothing, and the box then runs into the 20
            // second limit.
            if (i < buttons.size()) PostMessageW(buttons[i].hWnd, BM_CLICK, 0, 0);
            break;
        }
        case NONE: break;
        }
    }

    static BoxScript* s_pActive;
    std::function<void()> onSeen_;
    Action action_;
    bool acted_ = false;
    DWORD start_ = 0;
    UINT_PTR timer_ = 0;
    HWND closeWnd_ = nullptr;
};
BoxScript* BoxScript::s_pActive = nullptr;

// A box that shows its layout and the seconds each composition drew.
class TestBox : public CHintMsgBox {
public:
    TestBox() : CHintMsgBox(nullptr) {}
    CRect TextRect() const { return CRect(m_nStringLeft, m_nStringTop, m_nStringRight, m_nStringBottom); }
    // A pixel of the composition (bottom-up rows), CLR_INVALID outside.
    COLORREF Composed(int x, int y) const {
        // Row 0 in memory is the bottom row, so y is turned round: in a composition 163 rows high,
        // y 162 reads row 0 and y 98 reads row 64.
        if (m_pDIBBits == nullptr || x < 0 || y < 0 || x >= m_nDIBWidth || y >= m_nDIBHeight) return CLR_INVALID;
        const DWORD* p = static_cast<const DWORD*>(m_pDIBBits);
        return zqtest::ColorOf(p[(size_t)(m_nDIBHeight - 1 - y) * m_nDIBWidth + x]);
    }
    std::vector<UINT> elapses;

protected:
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override {
        CHintMsgBox::DrawView(graphics, nWidth, nHeight);
        // The box may draw several times within one second. Noting only a changed value keeps the
        // list to one entry per step, whatever the number of redraws.
        if (elapses.empty() || elapses.back() != m_nElapse) elapses.push_back(m_nElapse);
    }
};

class HintMsgBoxTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the layout test also takes its font from these
    // resources.
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
};

TEST_F(HintMsgBoxTest, ResultsOfKeysAndButtons) {
    // In these cases Escape and the close button give the result of the last button: IDOK for a
    // lone OK, IDNO for yes and no, IDIGNORE for abort, retry and ignore. Enter gives the default
    // button's result. A default beyond the last button falls back to the first, and type 6 shows
    // a single OK.
    struct Case {
        UINT type;
        Action action;
        int expected;
        std::vector<std::wstring> texts;
    } cases[] = {
        {MB_OK, BUTTON0, IDOK, {L"确定(&O)"}},
        {MB_OK, ENTER, IDOK, {L"确定(&O)"}},
        {MB_OK, ESCAPE, IDOK, {L"确定(&O)"}},
        {MB_OK, CLOSE, IDOK, {L"确定(&O)"}},
        {MB_YESNO | MB_DEFBUTTON2, ENTER, IDNO, {L"是(&Y)", L"否(&N)"}},
        {MB_YESNO | MB_DEFBUTTON2, CLOSE, IDNO, {L"是(&Y)", L"否(&N)"}},
        {MB_YESNO | MB_DEFBUTTON2, BUTTON0, IDYES, {L"是(&Y)", L"否(&N)"}},
        {MB_YESNO | MB_DEFBUTTON2, ESCAPE, IDNO, {L"是(&Y)", L"否(&N)"}},
        {MB_YESNO | MB_DEFBUTTON4, ENTER, IDYES, {L"是(&Y)", L"否(&N)"}},
        // A click on OK is OK even when another button is the default.
        {MB_OKCANCEL | MB_DEFBUTTON2, BUTTON0, IDOK, {L"确定(&O)", L"取消(&C)"}},
        {MB_OKCANCEL | MB_DEFBUTTON2, ENTER, IDCANCEL, {L"确定(&O)", L"取消(&C)"}},
        {MB_OKCANCEL, BUTTON1, IDCANCEL, {L"确定(&O)", L"取消(&C)"}},
        {MB_ABORTRETRYIGNORE, ENTER, IDABORT, {L"中止(&A)", L"重试(&R)", L"忽略(&I)"}},
        {MB_ABORTRETRYIGNORE, BUTTON1, IDRETRY, {L"中止(&A)", L"重试(&R)", L"忽略(&I)"}},
        {MB_ABORTRETRYIGNORE, CLOSE, IDIGNORE, {L"中止(&A)", L"重试(&R)", L"忽略(&I)"}},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, ENTER, IDCANCEL, {L"是(&Y)", L"否(&N)", L"取消(&C)"}},
        {MB_YESNOCANCEL | MB_ICONQUESTION, BUTTON1, IDNO, {L"是(&Y)", L"否(&N)", L"取消(&C)"}},
        {MB_RETRYCANCEL | MB_ICONERROR, ESCAPE, IDCANCEL, {L"重试(&R)", L"取消(&C)"}},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, BUTTON0, IDRETRY, {L"重试(&R)", L"取消(&C)"}},
        {6, ENTER, IDOK, {L"确定(&O)"}},
    };
    for (const Case& c : cases) {
        BoxScript script(c.action);
        int result = ShowInformationEx(L"请选择", 0, c.type, L"温馨提示");
        EXPECT_FALSE(script.timedOut) << std::hex << c.type << " action " << c.action;
        EXPECT_EQ(c.expected, result) << std::hex << c.type << " action " << c.action;
        std::vector<std::wstring> texts;
        for (const ButtonSeen& b : script.buttons) texts.push_back(b.text);
        EXPECT_EQ(c.texts, texts) << std::hex << c.type;
        EXPECT_EQ(L"温馨提示", script.caption);
        // The default button sits in bits 8 to 11 of the type. MB_DEFBUTTON2 is 0x100 and gives
        // index 1; MB_DEFBUTTON4 is 0x300 and gives 3, which two buttons do not have, so 0 is
        // expected.
        const UINT def = (c.type >> 8) & 0xF;
        EXPECT_EQ(def < c.texts.size() ? (int)def : 0, script.defaultIndex) << "the default button";
    }
}

TEST_F(HintMsgBoxTest, ShowInformationCaption) {
    BoxScript script(ENTER);
    // No caption is passed, so the one the function supplies itself must appear.
    EXPECT_EQ(IDOK, ShowInformation(L"消息", 0, MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(L"提示消息", script.caption);
}

TEST_F(HintMsgBoxTest, LayoutFollowsTheTextSize) {
    struct Case {
        const wchar_t* text;
        UINT type;
    } cases[] = {
        {L"短消息", MB_OK},
        {L"这是一条很长很长的消息，它比最小的消息框宽得多，所以消息框要跟着它变宽。", MB_YESNOCANCEL},
        {L"第一行\n第二行\n第三行\n第四行\n第五行\n第六行", MB_OKCANCEL},
    };
    for (const Case& c : cases) {
        // Measures the text with the box's default font and a limit of 600 pixels. Font and flags
        // have to match those of the box, or all the numbers derived below are off.
        CRect measured(0, 0, 600, 600);
        HDC hDC = GetDC(nullptr);
        HGDIOBJ old = SelectObject(hDC, CSkinResourceManager::GetDefaultFont());
        DrawTextW(hDC, c.text, -1, &measured,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_EDITCONTROL);
        SelectObject(hDC, old);
        ReleaseDC(nullptr, hDC);
        const int w = measured.Width(), h = measured.Height();
        // Up to a text height of 30 the content keeps its least height of 102, and up to a text
        // width of 210 the box keeps its least width of 362.
        const int content = std::max(102, h + 72);
        const int width = std::max(362, w + 152);

        TestBox box;
        BoxScript script(ENTER);
        box.ShowMessageBox(c.text, c.type, 0);
        ASSERT_TRUE(script.seen) << c.text;
        EXPECT_EQ(CSize(width, content + 61), script.window.Size()) << c.text;
        // Spare width is split evenly around the text. A text 100 wide in a box of 362 leaves 110
        // spare and starts at 112 + 55 = 167; a text 300 wide gives a box of 452 and starts at
        // 112.
        const int left = width > w + 152 ? 112 + (width - w - 152) / 2 : 112;
        EXPECT_EQ(CRect(left, 85, left + w, h + 85), box.TextRect()) << c.text;
        const int n = (int)script.buttons.size();
        for (int i = 0; i < n; i++) {
            // Buttons are 61 wide with gaps of 15, hence the step of 76. One button in a width of
            // 362 starts at 15 + 271 / 2 = 150; three start at 74, 150 and 226.
            EXPECT_EQ(CPoint(15 + (width - 76 * n - 15) / 2 + 76 * i, content + 34), script.buttons[i].rect.TopLeft())
                << c.text << " button " << i;
        }
        EXPECT_EQ(CRect(width - 25, 28, width - 5, 48), script.close) << c.text;
    }
    // A short one-line text: the smallest box; its composition holds the
    // frame pieces, the close button and the bottom edge.
    TestBox box;
    int textPixels = 0, captionPixels = 0;
    std::vector<std::string> lowContrast;
    // The colours start as CLR_INVALID, so the checks below fail if the callback never ran.
    COLORREF badge = CLR_INVALID, edge = CLR_INVALID, closeCentre = CLR_INVALID, corner = CLR_INVALID;
    // The callback runs while the box is open and only collects values; they are checked once
    // ShowMessageBox has returned. Refresh comes first so that the pixels read belong to a current
    // composition.
    BoxScript script(ESCAPE, [&] {
        box.Refresh();
        zqtest::SaveBitmapShot(box.m_hDIBSection, L"hint_msg_box");
        badge = box.Composed(40, 98);
        edge = box.Composed(181, 162);
        // The close button starts at x 337 and y 28, so this is the pixel at 347, 32: the middle
        // column, near the top.
        closeCentre = box.Composed(362 - 25 + 10, 28 + 4);
        corner = box.Composed(1, 1);
        // Text pixels: light ones in the text rectangle, dark ones in the caption's.
        const CRect rcText = box.TextRect();
        for (int y = rcText.top; y < rcText.bottom; y++)
            for (int x = rcText.left - 10; x < rcText.right + 30; x++)
                if (GetRValue(box.Composed(x, y)) > 200) textPixels++;
        for (int y = 35; y < 49; y++)
            for (int x = 87; x < 200; x++)
                if (GetBValue(box.Composed(x, y)) < 90) captionPixels++;
        // The ground of the caption's line, right of the caption and left of
        // the close button, lets the dark caption colour read.
        for (int y = 35; y < 49; y++)
            for (int x = 240; x < 330; x += 3) {
                const double ratio = zqtest::ContrastRatio(RGB(0x2C, 0x35, 0x3D), box.Composed(x, y));
                // The colours are kept, not just counted, so that a failure can name the first
                // one.
                if (ratio < 4.5) lowContrast.push_back(zqtest::ColorText(box.Composed(x, y)));
            }
    });
    box.ShowMessageBox(L"好", MB_OK, 0);
    // The least sizes from above: 362 wide and 102 + 61 = 163 high.
    EXPECT_EQ(CSize(362, 163), script.window.Size());
    EXPECT_EQ(RGB(250, 204, 60), badge) << "the hint badge of the left piece: " << zqtest::ColorText(badge);
    EXPECT_EQ(RGB(24, 30, 42), edge) << "the bottom edge: " << zqtest::ColorText(edge);
    EXPECT_TRUE(GetRValue(closeCentre) > 120 && GetGValue(closeCentre) < 120) << "the red close button: "
                                                                             << zqtest::ColorText(closeCentre);
    EXPECT_NE(RGB(0, 0, 0), corner) << "the caption band";
    EXPECT_GT(textPixels, 5) << "the message text is drawn";
    EXPECT_GT(captionPixels, 5) << "the caption is drawn";
    EXPECT_TRUE(lowContrast.empty()) << "caption ground too close to the caption colour: " << lowContrast.size()
                                     << " pixels, first " << (lowContrast.empty() ? "" : lowContrast[0]);
}

TEST_F(HintMsgBoxTest, CountdownClosesTheBox) {
    TestBox box;
    BoxScript script(NONE);
    // Nobody answers this box, so the result is the one the close button gives for yes and no.
    EXPECT_EQ(IDNO, box.ShowMessageBox(L"标题", L"三秒后关闭", MB_YESNO, 3));
    EXPECT_FALSE(script.timedOut) << "the countdown ends the box";
    EXPECT_TRUE(script.seen);
    // Both ends count: 3 is drawn at the start and 0 before the box closes.
    EXPECT_EQ((std::vector<UINT>{3, 2, 1, 0}), box.elapses) << "the seconds drawn after the caption";

    // The object runs again; without seconds no countdown is drawn.
    BoxScript again(CLOSE);
    // The first script is still alive and its timer still ticks, but both timers now serve the
    // second one, which took over s_pActive.
    EXPECT_EQ(IDOK, box.ShowMessageBox(L"再来", MB_OK, 0));
    EXPECT_FALSE(again.timedOut);
}

}  // namespace
