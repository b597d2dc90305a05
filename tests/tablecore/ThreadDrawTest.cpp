// CThreadDraw: the draw and timer threads started and stopped, the frames
// drawn at the bitmap's size (grown, never shrunk) and shown in the window,
// the frame rate, the draw thread held and let go, a failed InitDraw, and a
// frame that never returns ended by force. Waits are on frames and ticks.
#include "ThreadDraw.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/AssertLines.h"
#include "support/TestSupport.h"

namespace {

const DWORD WAIT_MS = 10000;  // a bound for a hung thread, never a pace
// The colour DrawThreadFrame fills with and the first test looks for at 200,150, the middle of the
// 400 by 300 view.
const COLORREF FRAME_COLOR = RGB(20, 120, 200);

// The parent of the drawn window: counts the timer thread's ticks.
class TickWindow : public CWnd {
public:
    // Counted in WindowProc, which runs on the test's own thread as it pumps, so the count stands
    // still while that thread does not handle messages.
    volatile LONG Ticks = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A tick is told from other timer messages by id 1 and a zero lParam; the rest go on to
        // CWnd.
        if (message == WM_TIMER && wParam == 1 && lParam == 0) {
            Ticks++;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// One record per DrawThreadFrame call, with the size the base class passed in, which is the
// bitmap's and may be larger than the client range.
struct Frame {
    int Width, Height;
    UINT Speed;  // GetSpeed as the frame was drawn
};

// The overrides run on the draw thread and write down what happened; the test thread reads it
// through the locked getters. The flags m_bFailInit and m_bHang are set before BeginThread, so the
// new thread finds them in place.
class TestDraw : public CThreadDraw {
public:
    explicit TestDraw(CWnd* pWnd) : CThreadDraw(pWnd) {
        InitializeCriticalSection(&m_Lock);
        // Manual reset and not signalled; no code here sets it, so a wait on it without limit does
        // not return.
        m_hNeverSet = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~TestDraw() override {
        // Ends the thread before the event and the lock it uses are freed. It has to happen in
        // this destructor: once it is over, the object is a plain CThreadDraw and the overrides
        // are no longer reached. It also covers a test that left early through an ASSERT.
        EndThread();
        CloseHandle(m_hNeverSet);
        DeleteCriticalSection(&m_Lock);
    }
    // Calls the base first, so that the background mode read below is the one it left in the DC.
    // The result is the test's choice and not the base's.
    bool InitDraw(CDC* pDrawDC) override {
        CThreadDraw::InitDraw(pDrawDC);
        Add(L"init");
        // GetCurrentThread means the calling thread, so the priority has to be read here, on the
        // draw thread, and not in the test.
        m_nPriority = GetThreadPriority(GetCurrentThread());
        m_nBkMode = pDrawDC->GetBkMode();
        return !m_bFailInit;
    }
    bool UnInitDraw() override {
        Add(L"uninit");
        return CThreadDraw::UnInitDraw();
    }
    // The frame is recorded before the possible hang, so WaitFrames(1) succeeds even when the call
    // does not return.
    void DrawThreadFrame(CDC* pDrawDC, int nWidth, int nHeight) override {
        pDrawDC->FillSolidRect(0, 0, nWidth, nHeight, FRAME_COLOR);
        EnterCriticalSection(&m_Lock);
        m_Frames.push_back({nWidth, nHeight, GetSpeed()});
        LeaveCriticalSection(&m_Lock);
        // Waits with the lock already released. A thread ended by force inside the lock would
        // leave it held, and the next Calls() of the test would block.
        if (m_bHang) WaitForSingleObject(m_hNeverSet, INFINITE);
    }

    size_t FrameCount() {
        EnterCriticalSection(&m_Lock);
        size_t n = m_Frames.size();
        LeaveCriticalSection(&m_Lock);
        return n;
    }
    std::vector<Frame> Frames() {
        EnterCriticalSection(&m_Lock);
        // Copies under the lock, as the draw thread may push a frame and move the vector's storage
        // while the caller still walks its result.
        std::vector<Frame> frames = m_Frames;
        LeaveCriticalSection(&m_Lock);
        return frames;
    }
    std::vector<std::wstring> Calls() {
        EnterCriticalSection(&m_Lock);
        std::vector<std::wstring> calls = m_Calls;
        LeaveCriticalSection(&m_Lock);
        return calls;
    }
    // Pumps until n more frames than now are drawn.
    bool WaitFrames(size_t n) {
        // The target counts from the moment of the call: with 5 frames drawn and n = 2 it waits
        // for 7, so frames of an earlier run or size do not satisfy it.
        size_t target = FrameCount() + n;
        return zqtest::PumpUntil([&] { return FrameCount() >= target; }, WAIT_MS);
    }

    bool m_bFailInit = false;
    bool m_bHang = false;
    int m_nPriority = 0;
    int m_nBkMode = 0;

private:
    void Add(const wchar_t* call) {
        EnterCriticalSection(&m_Lock);
        m_Calls.push_back(call);
        LeaveCriticalSection(&m_Lock);
    }
    // Guards m_Frames and m_Calls. The priority and background mode are written without it; the
    // test reads them after a frame was seen, which comes later than InitDraw.
    CRITICAL_SECTION m_Lock;
    HANDLE m_hNeverSet;
    std::vector<Frame> m_Frames;
    std::vector<std::wstring> m_Calls;
};

class ThreadDrawTest : public testing::Test {
protected:
    void SetUp() override {
        // Taken before ScratchLogFolder is called, so that TearDown can set the process back to
        // the folder it started in.
        GetCurrentDirectoryW(MAX_PATH, m_szFolder);
        zqtest::ScratchLogFolder(L"ThreadDraw");
        ASSERT_TRUE(m_Parent.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_View.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, m_Parent.GetSafeHwnd(),
                                    nullptr));
    }
    void TearDown() override {
        m_View.DestroyWindow();
        m_Parent.DestroyWindow();
        SetCurrentDirectoryW(m_szFolder);
    }
    // Waits for n ticks beyond the present count. It must pump, since the ticks are posted
    // messages that reach m_Parent through this thread's queue.
    bool WaitTicks(LONG n) {
        LONG target = m_Parent.Ticks + n;
        return zqtest::PumpUntil([&] { return m_Parent.Ticks >= target; }, WAIT_MS);
    }
    TickWindow m_Parent;
    CWnd m_View;
    WCHAR m_szFolder[MAX_PATH] = L"";
};

TEST_F(ThreadDrawTest, StartsDrawsAndStops) {
    TestDraw draw(&m_View);
    draw.SetClientRange(400, 300);
    ASSERT_TRUE(draw.BeginThread());
    ASSERT_TRUE(draw.WaitFrames(3));
    ASSERT_TRUE(WaitTicks(3));
    EXPECT_EQ(THREAD_PRIORITY_IDLE, draw.m_nPriority);
    EXPECT_EQ(TRANSPARENT, draw.m_nBkMode);
    // Polled and not checked once: a frame is counted inside DrawThreadFrame, before the base
    // class has had the chance to show it.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return zqtest::Capture(m_View.GetSafeHwnd()).At(200, 150) == FRAME_COLOR; },
                                  WAIT_MS))
        << "the frame reaches the window";
    EXPECT_TRUE(draw.EndThread());
    std::vector<std::wstring> calls = draw.Calls();
    EXPECT_EQ((std::vector<std::wstring>{L"init", L"uninit"}), calls) << "the draw thread ended by itself";
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());

    // and start again
    ASSERT_TRUE(draw.BeginThread());
    // The recorded frames are kept from the first run, so this asks for two more than the old
    // total.
    EXPECT_TRUE(draw.WaitFrames(2));
    EXPECT_TRUE(draw.EndThread());
    EXPECT_EQ((std::vector<std::wstring>{L"init", L"uninit", L"init", L"uninit"}), draw.Calls());
}

// Width and height grow apart from each other: 200x100 followed by a range of 300x50 gives
// 300x100, the larger of each side.
TEST_F(ThreadDrawTest, BitmapGrowsNeverShrinks) {
    TestDraw draw(&m_View);
    ASSERT_TRUE(draw.BeginThread());
    struct {
        int Width, Height, BitmapWidth, BitmapHeight;
    } steps[] = {
        {200, 100, 200, 100},
        {300, 50, 300, 100},  // wider only
        {100, 80, 300, 100},  // smaller: the bitmap stays
        {320, 240, 320, 240},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.Width) + "x" + std::to_string(step.Height));
        draw.SetClientRange(step.Width, step.Height);
        // Two frames, because the first may have been under way with the old size when the range
        // changed; the second began after it.
        ASSERT_TRUE(draw.WaitFrames(2));
        Frame last = draw.Frames().back();
        EXPECT_EQ(step.BitmapWidth, last.Width);
        EXPECT_EQ(step.BitmapHeight, last.Height);
    }
    draw.EndThread();
}

TEST_F(ThreadDrawTest, SpeedIsTheLastFullSecondsFrames) {
    TestDraw draw(&m_View);
    draw.SetClientRange(50, 50);
    ASSERT_TRUE(draw.BeginThread());
    ASSERT_TRUE(zqtest::PumpUntil([&] { return draw.GetSpeed() > 0; }, WAIT_MS));
    // The rate is above 0 now, but no recorded frame need hold it yet; one more frame puts it into
    // the list.
    ASSERT_TRUE(draw.WaitFrames(1));
    draw.EndThread();
    EXPECT_EQ(0u, draw.GetSpeed()) << "UnInitDraw resets the rate";
    std::vector<Frame> frames = draw.Frames();
    // frame i + 1 sees the count measured after frame i: the frames before it
    size_t first = 0;
    while (first < frames.size() && frames[first].Speed == 0) first++;
    // Here first is the index of the earliest frame with a rate. If frames 0 to 59 hold 0, first
    // is 60, and frame 60 must hold 60: the number of frames drawn before it.
    ASSERT_LT(first, frames.size());
    EXPECT_GT(first, 0u) << "0 before the first second ends";
    EXPECT_EQ(first, frames[first].Speed);
}

TEST_F(ThreadDrawTest, SuspendHoldsTheDrawThread) {
    TestDraw draw(&m_View);
    draw.SetClientRange(50, 50);
    ASSERT_TRUE(draw.BeginThread());
    ASSERT_TRUE(draw.WaitFrames(2));
    draw.SuspendDrawThread();
    ASSERT_TRUE(WaitTicks(3));  // a frame under way ends
    size_t held = draw.FrameCount();
    ASSERT_TRUE(WaitTicks(10)) << "the timer thread goes on";
    // Suspending does not cut a frame short, so one more may be counted after held was read, but
    // no second one.
    EXPECT_LE(draw.FrameCount(), held + 1) << "at most the frame under way";
    draw.ResumeDrawThread();
    EXPECT_TRUE(draw.WaitFrames(2));
    // ended while held: it ends by itself, nothing forced
    draw.SuspendDrawThread();
    EXPECT_TRUE(draw.EndThread());
    EXPECT_EQ((std::vector<std::wstring>{L"init", L"uninit"}), draw.Calls());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(ThreadDrawTest, FailedInitDrawEndsTheDrawThreadOnly) {
    TestDraw draw(&m_View);
    draw.m_bFailInit = true;
    ASSERT_TRUE(draw.BeginThread());
    // Waits for both calls, since UnInitDraw runs even after InitDraw has returned false.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return draw.Calls().size() == 2; }, WAIT_MS));
    EXPECT_EQ((std::vector<std::wstring>{L"init", L"uninit"}), draw.Calls());
    EXPECT_TRUE(WaitTicks(3)) << "the timer thread keeps posting";
    EXPECT_TRUE(draw.EndThread());
    EXPECT_EQ(0u, draw.FrameCount());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
}

TEST_F(ThreadDrawTest, FrameThatNeverReturnsIsEndedByForce) {
    TestDraw draw(&m_View);
    draw.m_bHang = true;
    ASSERT_TRUE(draw.BeginThread());
    ASSERT_TRUE(draw.WaitFrames(1));
    // Success is expected here too, though the thread had to be ended from outside; the missing
    // "uninit" and the one assert line tell the two endings apart.
    EXPECT_TRUE(draw.EndThread());
    EXPECT_EQ((std::vector<std::wstring>{L"init"}), draw.Calls()) << "no clean-up on a forced end";
    std::vector<std::string> lines = zqtest::TakeAssertLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("ThreadDraw,103")) << lines[0];
}

}  // namespace
