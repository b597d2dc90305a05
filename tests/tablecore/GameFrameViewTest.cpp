// CGameFrameView: a test game's view in a window. Users, clocks and the
// scroll message painted through the back buffer (pixels read back from the
// window), the overlays' timers driven by hand (moving presents, the scroll
// message, the match line), the drawing operations compared with the
// pictures placed by hand, the match texts, and a screenshot of an empty
// game view with its users.
#include "GameFrameView.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "DlgPrizeTip.h"
#include "TableCoreExport.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/HintMsgBox.h"
#include "support/TestSupport.h"

using namespace zqtest;

namespace {

// Stands for "nothing drawn here". The tests expect this colour where the view shows its bare
// back, and they fill their own surfaces with it, so blended picture edges come out the same in
// both and can be compared exactly.
const COLORREF VIEW_BACK = RGB(0, 0, 150);
const int VIEW_CX = 780, VIEW_CY = 560;

// The frame and the process-wide values as a test sets them.
class CTestSite : public IGameFrameViewSite {
public:
    // The values are set by the tests directly, some before a view gets its site and some in the
    // middle of a test. The defaults describe a gold room, so a test of match behaviour has to
    // change the genre first.
    WORD m_wGenre = GAME_GENRE_GOLD;
    DWORD m_dwServerOption = 0;
    DWORD m_dwMeUserID = 0;
    DWORD m_dwMatchType = 0;
    WORD m_wPlayersToStart = 0;
    WORD m_wGamesPerStage = 0;
    // False plays a sign-up that did not go out; the view must then leave the continue button
    // enabled for another try.
    bool m_bSendResult = true;

    WORD GetGameGenre() override { return m_wGenre; }
    DWORD GetServerOption() override { return m_dwServerOption; }
    DWORD GetMeUserID() override { return m_dwMeUserID; }
    DWORD GetMatchType() override { return m_dwMatchType; }
    WORD GetPlayersToStart() override { return m_wPlayersToStart; }
    WORD GetGamesPerStage() override { return m_wGamesPerStage; }
    void ClearMatchQuit() override { Record(L"ClearMatchQuit"); }
    // The call is logged before the result is chosen, so a refused sign-up also leaves its entry.
    bool SendMatchLine() override {
        Record(L"SendMatchLine");
        return m_bSendResult;
    }
};

// A game's view: per chair with a user a face (a plain square without an
// avatar view), the name, the ready mark, the clock and the trusteeship mark.
class CTestView : public CGameFrameView {
public:
    explicit CTestView(bool bDoubleBuffer = true, UINT uColorCount = 24) : CGameFrameView(bDoubleBuffer, uColorCount) {}

    // Counts the calls of DrawGameView. It tells a repaint by the game from a mere copy of the
    // back buffer, which gives the same pixels.
    int m_nPaints = 0;
    // With this off a repaint leaves the bare back, so whatever is still visible afterwards was
    // not painted again. The call is counted all the same.
    bool m_bDrawUsers = true;

    void ResetGameView() override { Record(L"ResetGameView"); }
    // The seats stay the same for all sizes. In a 400 x 300 view just chair 3, at (90, 240), has
    // its whole face square inside.
    void RectifyGameView(int nWidth, int nHeight) override {
        Record(L"RectifyGameView %d %d", nWidth, nHeight);
        const POINT Seats[4] = {{366, 440}, {640, 240}, {366, 40}, {90, 240}};
        for (int i = 0; i < 4; i++) {
            // Everything hangs on the face's corner. For chair 0 at (366, 440) the name goes to
            // (366, 512), the clock's centre to (456, 464) and the ready mark's centre to (390,
            // 416), over the middle of the 48 pixel wide face.
            m_ptFace[i] = Seats[i];
            m_ptName[i] = {Seats[i].x, Seats[i].y + 72};
            m_ptTimer[i] = {Seats[i].x + 90, Seats[i].y + 24};
            m_ptReady[i] = {Seats[i].x + 24, Seats[i].y - 24};
        }
    }
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override {
        m_nPaints++;
        if (!m_bDrawUsers) return;
        for (WORD i = 0; i < 4; i++) {
            const tagUserData* pUser = GetUserInfo(i);
            if (pUser == nullptr) continue;
            // Without an avatar view each chair gets its own flat colour, RGB(200, 0, 60) for
            // chair 0 up to RGB(200, 120, 60) for chair 3, so one pixel tells a test whose face it
            // sees.
            if (m_pIAvatarView != nullptr)
                DrawUserFace(pDC, pUser, m_ptFace[i].x, m_ptFace[i].y, pUser->cbUserStatus == USER_OFFLINE, true);
            else
                pDC->FillSolidRect(m_ptFace[i].x, m_ptFace[i].y, m_nXFace, m_nYFace, RGB(200, 40 * i, 60));
            pDC->SetTextColor(RGB(255, 255, 255));
            pDC->TextOut(m_ptName[i].x, m_ptName[i].y, CString(pUser->szNickName));
            if (pUser->cbUserStatus == USER_READY) DrawUserReady(pDC, m_ptReady[i].x, m_ptReady[i].y);
            DrawUserTimer(pDC, m_ptTimer[i].x, m_ptTimer[i].y, GetUserTimer(i), TimerDirection_None, 99);
            // DrawUserTrusteeship looks up the chair's mark itself, so no condition is needed
            // here. The mark starts 50 pixels down, and the tests probe it at 60, below the
            // coloured square.
            DrawUserTrusteeship(i, pDC, m_ptFace[i].x + 2, m_ptFace[i].y + 50);
        }
    }
};

// The view as a child of a plain window, shown, painted once.
class GameFrameViewTest : public ::testing::Test {
protected:
    // Emptying the log first keeps entries of an earlier test out of this one. The site is handed
    // over before Create, so the view already has it for whatever it asks while its window is
    // created, sized and first painted.
    void SetUp() override {
        TakeLog();
        // GRAY_BRUSH is RGB(128, 128, 128), a colour the view does not draw in these tests.
        // Finding it inside the view would mean that something was left unpainted.
        LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
        // A popup without border or caption has a client area as large as itself. It is 10 pixels
        // larger than the view each way, which leaves 5 pixels of frame on each side.
        ASSERT_TRUE(m_Frame.CreateEx(0, pszClass, L"GameFrameViewTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(0, 0, VIEW_CX + 10, VIEW_CY + 10), nullptr, 0));
        m_View.SetViewSite(&m_Site);
        ASSERT_TRUE(m_View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  CRect(5, 5, 5 + VIEW_CX, 5 + VIEW_CY), &m_Frame, 10));
        Paint();
    }
    void TearDown() override {
        // The hook is not a member of the fixture and would outlast it, so a later test would get
        // this one's answers to its boxes.
        SetInformationAnswerHook(nullptr);
        m_View.DestroyWindow();
        m_Frame.DestroyWindow();
    }
    // UpdateWindow sends the paint message at once, but only if some part of the view is invalid.
    // That is why a test can call this after a change and conclude from an unchanged paint count
    // that nothing was invalidated.
    void Paint() {
        m_View.UpdateWindow();
        DrainMessages();
    }
    tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, BYTE cbStatus) {
        // The structure is zeroed first because wcsncpy writes no terminator when the name has 31
        // characters or more. The 32nd character then ends the string, so the array must have room
        // for it.
        tagUserData User = {};
        User.dwUserID = dwUserID;
        User.cbFaceID = (BYTE)(dwUserID % 10);
        wcsncpy(User.szNickName, pszName, 31);
        User.cbUserStatus = cbStatus;
        User.dwExperience = 40 * dwUserID;
        return User;
    }
    // Pixels of the view inside rc with exactly that colour.
    int Count(COLORREF cr, const RECT& rc) {
        // Each call reads the window anew, so Paint has to come first. The match is exact: blended
        // edge pixels do not count.
        Capture Pixels(m_View.GetSafeHwnd());
        return CountColour(Pixels, cr, rc);
    }

    // Members are destroyed in reverse order, so the view goes before the frame and before the
    // site it points to. Keep the site declared first.
    CTestSite m_Site;
    CWnd m_Frame;
    CTestView m_View;
};

TEST_F(GameFrameViewTest, AnswersItsInterfaceAndRefusesChairsBeyondTheTable) {
    // The view is both a window and an interface, so the address of its interface part can differ
    // from that of the object. The casts name the part that QueryInterface must return.
    EXPECT_EQ(static_cast<IGameFrameView*>(&m_View), m_View.QueryInterface(IID_IGameFrameView, VER_IGameFrameView));
    EXPECT_EQ(static_cast<IZQUnknown*>(static_cast<IGameFrameView*>(&m_View)),
              m_View.QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
    // The right interface with another version is refused, just like an interface the view does
    // not have.
    EXPECT_EQ(nullptr, m_View.QueryInterface(IID_IGameFrameView, ZQ_INTERFACE_VERSION(1, 2)));
    EXPECT_EQ(nullptr, m_View.QueryInterface(IID_IAvatarView, VER_IAvatarView));
    EXPECT_TRUE(m_View.IsValid());

    tagUserData User = MakeUser(7, L"玩家", USER_SEATED);
    // Chairs run from 0 to 99. For 100 the setters answer false and the getters give null, 0 or
    // false.
    EXPECT_TRUE(m_View.SetUserInfo(99, &User));
    // The view keeps the caller's pointer and not a copy, so the user data has to live for as long
    // as the view may draw it.
    EXPECT_EQ(&User, m_View.GetUserInfo(99));
    EXPECT_FALSE(m_View.SetUserInfo(100, &User));
    EXPECT_EQ(nullptr, m_View.GetUserInfo(100));
    EXPECT_FALSE(m_View.SetUserTimer(100, 5));
    EXPECT_EQ(0, m_View.GetUserTimer(100));
    EXPECT_FALSE(m_View.SetUserTrusteeship(100, true));
    EXPECT_FALSE(m_View.IsUserTrusteeship(100));
    EXPECT_EQ(48, CGameFrameView::m_nXFace);
    EXPECT_EQ(21, CGameFrameView::m_nYTimer);
}

TEST(GameFrameViewCommandLine, ReadsTheVideoGameNumber) {
    // The result is a flag and not the number: 7 gives 1 and 0 gives 0. The switch must begin its
    // word, so "x/VideoGame:1" does not count, and a missing switch or an empty line gives 0.
    const struct {
        const wchar_t* pszCommandLine;
        BYTE cbFlag;
    } Cases[] = {
        {L"TileClient.exe /RoomToken:abc /ServerType:2 /VideoGame:1 /MatchType:0", 1},
        {L"TileClient.exe /VideoGame:7", 1},
        {L"TileClient.exe /VideoGame:0 /KindID:3", 0},
        {L"TileClient.exe /videogame:1", 0},     // names are case-sensitive
        {L"TileClient.exe /VideoGame: 1", 0},    // the number is in the same word
        {L"TileClient.exe x/VideoGame:1", 0},
        {L"TileClient.exe", 0},
        {L"", 0},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Case.cbFlag, CGameFrameView::ReadVideoGameFlag(Case.pszCommandLine)) << Case.pszCommandLine;
}

TEST_F(GameFrameViewTest, PaintsUsersAndClocksThroughTheBackBuffer) {
    std::vector<std::wstring> Calls = TakeLog();
    EXPECT_EQ(0, Count(RGB(128, 128, 128), RECT{0, 0, VIEW_CX, VIEW_CY})) << "the class brush is gone";
    EXPECT_EQ(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(2, 2));

    // One user is ready and the other is playing, so the ready mark has to appear at chair 0 and
    // stay away from chair 1.
    tagUserData Users[2] = {MakeUser(11, L"东家", USER_READY), MakeUser(12, L"南家", USER_PLAYING)};
    m_View.SetUserInfo(0, &Users[0]);
    m_View.SetUserInfo(1, &Users[1]);
    m_View.SetUserTimer(1, 15);
    m_View.SetUserTrusteeship(1, true);
    Paint();

    Capture Pixels(m_View.GetSafeHwnd());
    for (int i = 0; i < 2; i++) {
        const POINT pt = m_View.m_ptFace[i];
        EXPECT_EQ(RGB(200, 40 * i, 60), Pixels.At(pt.x + 24, pt.y + 24)) << "face of chair " << i;
    }
    EXPECT_EQ(VIEW_BACK, Pixels.At(m_View.m_ptFace[2].x + 24, m_View.m_ptFace[2].y + 24)) << "an empty chair";
    // The clock of chair 1: its back and two digits; chair 0 runs none.
    const POINT ptClock = m_View.m_ptTimer[1];
    EXPECT_NE(VIEW_BACK, Pixels.At(ptClock.x, ptClock.y - 20));
    EXPECT_EQ(VIEW_BACK, Pixels.At(m_View.m_ptTimer[0].x, m_View.m_ptTimer[0].y - 20));
    {
        // Exactly what DrawUserTimer draws there.
        Surface Wanted(VIEW_CX, VIEW_CY, VIEW_BACK);
        // The clock is drawn by the same function on a plain surface and compared with the window.
        // This shows that the way through the back buffer changes nothing; the clock's layout has
        // its own test.
        m_View.DrawUserTimer(CDC::FromHandle(Wanted.hdc()), ptClock.x, ptClock.y, 15, TimerDirection_None, 99);
        int nDiffer = 0, nClock = 0;
        for (int y = ptClock.y - 28; y < ptClock.y + 28; y++)
            for (int x = ptClock.x - 28; x < ptClock.x + 28; x++) {
                if (Wanted.At(x, y) != VIEW_BACK) nClock++;
                if (Wanted.At(x, y) != Pixels.At(x, y)) nDiffer++;
            }
        // Guards the comparison below, which two empty squares would pass too. Of the 56 x 56 =
        // 3136 pixels looked at, more than 1000 must belong to the clock.
        EXPECT_GT(nClock, 1000);
        EXPECT_EQ(0, nDiffer);
    }
    // Ready mark at chair 0 only, trusteeship mark at chair 1 only.
    EXPECT_NE(VIEW_BACK, Pixels.At(m_View.m_ptReady[0].x, m_View.m_ptReady[0].y));
    EXPECT_EQ(VIEW_BACK, Pixels.At(m_View.m_ptReady[1].x, m_View.m_ptReady[1].y));
    EXPECT_NE(VIEW_BACK, Pixels.At(m_View.m_ptFace[1].x + 24, m_View.m_ptFace[1].y + 60));
    EXPECT_EQ(VIEW_BACK, Pixels.At(m_View.m_ptFace[0].x + 24, m_View.m_ptFace[0].y + 60));

    // A clock change without repaint-on-clock leaves the picture; with it, the
    // clock goes.
    int nPaints = m_View.m_nPaints;
    m_View.SetTimerUpdataView(false);
    m_View.SetUserTimer(1, 0);
    Paint();
    EXPECT_EQ(nPaints, m_View.m_nPaints);
    m_View.SetTimerUpdataView(true);
    // The clock is set again because the call made while repainting was off invalidated nothing,
    // and turning the switch on does not make up for it. Exactly one more paint follows.
    m_View.SetUserTimer(1, 0);
    Paint();
    EXPECT_EQ(nPaints + 1, m_View.m_nPaints);
    EXPECT_EQ(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(ptClock.x, ptClock.y - 20));

    // The same trusteeship mark again is no change and paints nothing.
    nPaints = m_View.m_nPaints;
    m_View.SetUserTrusteeship(1, true);
    Paint();
    EXPECT_EQ(nPaints, m_View.m_nPaints);

    // Uncovering the view copies the back buffer without asking the game.
    m_View.InvalidateRect(nullptr, FALSE);
    Paint();
    EXPECT_EQ(nPaints, m_View.m_nPaints);
    EXPECT_EQ(RGB(200, 40, 60), Capture(m_View.GetSafeHwnd()).At(m_View.m_ptFace[1].x + 24, m_View.m_ptFace[1].y + 24));

    // ResetData: users, clocks and marks gone, the game told, all repainted.
    TakeLog();
    m_View.ResetData();
    Paint();
    EXPECT_EQ(std::vector<std::wstring>{L"ResetGameView"}, TakeLog());
    EXPECT_EQ(nullptr, m_View.GetUserInfo(0));
    EXPECT_FALSE(m_View.IsUserTrusteeship(1));
    EXPECT_EQ(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(m_View.m_ptFace[1].x + 24, m_View.m_ptFace[1].y + 24));
}

TEST_F(GameFrameViewTest, RepaintsOnlyTheDirtyRectangle) {
    tagUserData User = MakeUser(11, L"东家", USER_SEATED);
    m_View.SetUserInfo(0, &User);
    Paint();
    // From here a repaint would erase the face, which makes the repainted part visible as bare
    // back.
    m_View.m_bDrawUsers = false;
    // Only the rectangle given is painted again: the face stays outside it.
    const POINT pt = m_View.m_ptFace[0];
    // 24 x 48 covers the left half of the face. The probe at x + 10 lies inside and turns to bare
    // back, the one at x + 40 lies outside and keeps its colour.
    m_View.UpdateGameView(pt.x, pt.y, 24, 48);
    Paint();
    Capture Pixels(m_View.GetSafeHwnd());
    EXPECT_EQ(VIEW_BACK, Pixels.At(pt.x + 10, pt.y + 24));
    EXPECT_EQ(RGB(200, 0, 60), Pixels.At(pt.x + 40, pt.y + 24));
}

TEST_F(GameFrameViewTest, PaintsDirectlyWithoutTheBackBuffer) {
    // The second view takes the same place in the frame, so the fixture's view is hidden to keep
    // it from covering the pixels read below.
    m_View.ShowWindow(SW_HIDE);
    CTestView Direct(false);
    Direct.SetViewSite(&m_Site);
    ASSERT_TRUE(Direct.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 5, 405, 305), &m_Frame, 11));
    tagUserData User = MakeUser(3, L"西家", USER_SEATED);
    Direct.SetUserInfo(3, &User);
    Direct.UpdateWindow();
    DrainMessages();
    Capture Pixels(Direct.GetSafeHwnd());
    EXPECT_EQ(VIEW_BACK, Pixels.At(1, 1));
    EXPECT_EQ(RGB(200, 120, 60), Pixels.At(Direct.m_ptFace[3].x + 24, Direct.m_ptFace[3].y + 24));
    // Direct is a local object, so its window is destroyed here while the object still exists and
    // its parent is still there.
    Direct.DestroyWindow();
}

// The pictures as TableCore carries them, to place by hand.
struct Pictures {
    CPngImage TimeBack, Timer, Arrow, Ready, Trusteeship, Rate, RateNumber;
    Pictures() {
        // The pictures come from TableCore's own module, so the expected images are built from the
        // same resources the view uses. The names have to match the resources letter for letter,
        // RATE_MUMBER1 included.
        HINSTANCE hTableCore = GetTableCoreInstance();
        TimeBack.LoadImageW(hTableCore, L"TIME_BACK");
        Timer.LoadImageW(hTableCore, L"USER_TIMER");
        Arrow.LoadImageW(hTableCore, L"ARROW");
        Ready.LoadImageW(hTableCore, L"READY");
        Trusteeship.LoadImageW(hTableCore, L"USER_TRUSTEESHIP");
        Rate.LoadImageW(hTableCore, L"RATE");
        RateNumber.LoadImageW(hTableCore, L"RATE_MUMBER1");
    }
};

// The pixels of two surfaces that differ.
int Differences(const Surface& a, const Surface& b) {
    // The loops run over the size of the first surface, so the second must be at least as large.
    // The result is a count, which shows in a failed test how far the pictures are apart.
    int n = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            if (a.Raw(x, y) != b.Raw(x, y)) n++;
    return n;
}

TEST_F(GameFrameViewTest, DrawsTheClockAtItsPlaces) {
    Pictures Art;
    ASSERT_FALSE(Art.TimeBack.IsNull());
    // The strip holds the ten digits side by side, so one is 150 / 10 = 15 pixels wide. The places
    // worked out below rest on that.
    ASSERT_EQ(150, Art.Timer.GetWidth());
    const int bw = Art.TimeBack.GetWidth(), bh = Art.TimeBack.GetHeight();
    const int w = Art.Timer.GetWidth() / 10, h = Art.Timer.GetHeight();
    const int fw = Art.Arrow.GetWidth() / 4, fh = Art.Arrow.GetHeight();
    const int x = 120, y = 100;
    struct Digit {
        int nDigit, nX;
    };
    struct Arrow {
        int nFrame, nX, nY;
    };
    // With w = 15 and x = 120 a single digit starts at 5 + 120 - 15 = 110. Of two digits the units
    // start at 115 and the tens at 105, so they overlap by 5 pixels. No clock appears for 0
    // seconds or above the maximum, and its arrow is left out too. The arrow strip holds right,
    // down, left and up, in that order; an unknown direction takes frame 0 at the centre itself.
    const struct {
        WORD wSeconds, wMax;
        enTimerDirection Direction;
        std::vector<Digit> Digits;  // empty with no back either
        std::vector<Arrow> Arrows;
    } Cases[] = {
        {7, 10, TimerDirection_None, {{7, (w - 5) / 2 + x - w}}, {}},
        {12, 10, TimerDirection_None, {}, {}},
        {0, 10, TimerDirection_Left, {}, {}},
        {12, 99, TimerDirection_Left, {{2, (w - 5) + x - w}, {1, (w - 5) + x - w + 5 - w}},
         {{2, x - bw / 2 - fw, y + bh / 2 - fh}}},
        {30, 99, TimerDirection_Right, {{0, (w - 5) + x - w}, {3, (w - 5) + x - 2 * w + 5}},
         {{0, x + bw / 2, y + bh / 2 - fh}}},
        {5, 99, TimerDirection_Down, {{5, (w - 5) / 2 + x - w}}, {{1, x - fw / 2, y + bh / 2}}},
        {5, 99, TimerDirection_Up, {{5, (w - 5) / 2 + x - w}}, {{3, x - fw / 2 - 3, y - bh / 2 - fh}}},
        {5, 99, (enTimerDirection)9, {{5, (w - 5) / 2 + x - w}}, {{0, x, y}}},
    };
    for (const auto& Case : Cases) {
        Surface Drawn(260, 220, VIEW_BACK), Wanted(260, 220, VIEW_BACK);
        m_View.DrawUserTimer(CDC::FromHandle(Drawn.hdc()), x, y, Case.wSeconds, Case.Direction, Case.wMax);
        CDC* pWanted = CDC::FromHandle(Wanted.hdc());
        // The back goes first because the digits lie on it. The lists name the units before the
        // tens, so the tens are painted over the columns both share; the order matters for an
        // exact match.
        if (!Case.Digits.empty()) Art.TimeBack.DrawImage(pWanted, x - bw / 2, y - bh / 2);
        for (const Digit& d : Case.Digits) Art.Timer.DrawImage(pWanted, d.nX, y - h / 2 + 8, w, h, d.nDigit * w, 0);
        for (const Arrow& a : Case.Arrows) Art.Arrow.DrawImage(pWanted, a.nX, a.nY, fw, fh, a.nFrame * fw, 0);
        EXPECT_EQ(0, Differences(Drawn, Wanted)) << "seconds " << Case.wSeconds << " direction " << Case.Direction;
    }
}

TEST_F(GameFrameViewTest, DrawsReadyTrusteeshipAndRateMarksAtTheirPlaces) {
    Pictures Art;
    // Ready: centred on its point.
    {
        Surface Drawn(200, 100, VIEW_BACK), Wanted(200, 100, VIEW_BACK);
        m_View.DrawUserReady(CDC::FromHandle(Drawn.hdc()), 100, 50);
        Art.Ready.DrawImage(CDC::FromHandle(Wanted.hdc()), 100 - Art.Ready.GetWidth() / 2,
                            50 - Art.Ready.GetHeight() / 2);
        EXPECT_EQ(0, Differences(Drawn, Wanted));
    }
    // Trusteeship: from its point, only for a chair whose mark is set.
    for (bool bMark : {false, true}) {
        // Chair 4 has no seat in the test's layout, but it is a valid chair of the view and
        // carries no mark from elsewhere.
        m_View.SetUserTrusteeship(4, bMark);
        Surface Drawn(200, 100, VIEW_BACK), Wanted(200, 100, VIEW_BACK);
        m_View.DrawUserTrusteeship(4, CDC::FromHandle(Drawn.hdc()), 30, 40);
        if (bMark) Art.Trusteeship.DrawImage(CDC::FromHandle(Wanted.hdc()), 30, 40);
        EXPECT_EQ(0, Differences(Drawn, Wanted)) << bMark;
    }
    // Rate: its pictures exist in match rooms only.
    {
        Surface Drawn(300, 100, VIEW_BACK), Blank(300, 100, VIEW_BACK);
        // This view gets no window: DrawRate needs only the device context it is given. The site
        // still says gold here.
        CTestView GoldRoom;
        GoldRoom.SetViewSite(&m_Site);
        GoldRoom.DrawRate(CDC::FromHandle(Drawn.hdc()), 100, 50, 12, 5);
        EXPECT_EQ(0, Differences(Drawn, Blank));
    }
    m_Site.m_wGenre = GAME_GENRE_MATCH;
    // A new view is made after the genre has changed, because the fixture's view was given its
    // site while the room was still a gold one.
    CTestView MatchRoom;
    MatchRoom.SetViewSite(&m_Site);
    const int w = Art.RateNumber.GetWidth() / 10, dh = Art.RateNumber.GetHeight();
    // Two digits on the left move the rate picture right by w, a single one by w / 2. The left
    // number ends 10 pixels before the picture and the right one starts 10 pixels after it. For
    // 12:5 the digits 1 and 2 start at 90 - w and 90, and the picture at 100 + w.
    const struct {
        WORD wLeft, wRight;
        std::vector<std::pair<int, int>> Digits;  // digit, x; all at y + 1 - dh / 2
        int nRateX;
    } Cases[] = {
        {12, 5, {{1, 100 + w - 10 - 2 * w}, {2, 100 + w - 10 - w}, {5, 100 + w + Art.Rate.GetWidth() + 10}},
         100 + w},
        {3, 40, {{3, 100 + w / 2 - 10 - w}, {4, 100 + w / 2 + Art.Rate.GetWidth() + 10},
                 {0, 100 + w / 2 + Art.Rate.GetWidth() + 10 + w}}, 100 + w / 2},
    };
    for (const auto& Case : Cases) {
        Surface Drawn(300, 100, VIEW_BACK), Wanted(300, 100, VIEW_BACK);
        MatchRoom.DrawRate(CDC::FromHandle(Drawn.hdc()), 100, 50, Case.wLeft, Case.wRight);
        CDC* pWanted = CDC::FromHandle(Wanted.hdc());
        const int y = 50 + 1 - dh / 2;
        Art.Rate.DrawImage(pWanted, Case.nRateX, y);
        for (const auto& d : Case.Digits) Art.RateNumber.DrawImage(pWanted, d.second, y, w, dh, d.first * w, 0);
        EXPECT_EQ(0, Differences(Drawn, Wanted)) << Case.wLeft << ":" << Case.wRight;
    }
}

TEST_F(GameFrameViewTest, ScrollMessageRisesStaysAndGoes) {
    const CString strMessage = L"系统消息：本桌将在五分钟后维护，请各位玩家做好准备。";
    m_View.SetScrollMessage(strMessage);
    m_View.KillTimer(CGameFrameView::IDT_SCROLL_MESSAGE);  // the test ticks by hand

    // The box's text height as drawn 10 pixels inside it.
    CFont Font;
    // The measured height is right only with the font the view uses for the message, so a change
    // of the font there has to be repeated here.
    Font.CreateFont(-17, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    // Declared after the font, so the surface goes first and the font is not deleted while it is
    // still selected.
    Surface Measure(10, 10);
    SelectObject(Measure.hdc(), Font.GetSafeHandle());
    // The box runs from 214 to 565. With 10 pixels left free on each side the text has 555 - 224 =
    // 331 pixels to wrap in. DT_CALCRECT draws nothing and just sets the height.
    CRect rcText(224, 0, 555, 0);
    DrawTextW(Measure.hdc(), strMessage, -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    const int th = rcText.Height();
    ASSERT_GT(th, 17) << "two lines at least";
    // The box is at least 87 pixels high. A text of 40 pixels, for example, gives 47 / 2 - 6 = 17,
    // so the box starts with its bottom at 417 and its top at 330, and needs 330 - 160 = 170 ticks
    // to get to its resting place. A text higher than the box makes the offset negative.
    const int nOffset = (87 - th) / 2 - 6;
    EXPECT_EQ(nOffset, m_View.GetScrollTextOffset());
    EXPECT_EQ(CRect(214, 400 + nOffset - std::max(th, 87), 565, 400 + nOffset), m_View.GetScrollRect());

    int nTicks = 0;
    // The message moves one pixel a tick until its top is at 160. The limit of 1000 ends the loop
    // if that place is not reached.
    while (m_View.GetScrollRect().top > 160 && nTicks < 1000) {
        int nTop = m_View.GetScrollRect().top;
        // SendMessage runs the timer's handler before it returns, so the new place can be read
        // right after it.
        m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_SCROLL_MESSAGE);
        ASSERT_EQ(nTop - 1, m_View.GetScrollRect().top);
        nTicks++;
    }
    EXPECT_EQ(400 + nOffset - std::max(th, 87) - 160, nTicks);
    Paint();
    // Kept as a copy, because the same area is searched for leftover white after the message has
    // gone.
    const CRect rcBox = m_View.GetScrollRect();
    EXPECT_GT(Count(RGB(255, 255, 255), rcBox), 50) << "white text";
    EXPECT_GT(Count(RGB(0, 0, 0), rcBox), 50) << "its black outline";
    // No users are set in this test, so white below the box could come only from the message.
    EXPECT_EQ(0, Count(RGB(255, 255, 255), CRect(0, rcBox.bottom + 20, VIEW_CX, VIEW_CY)));

    // 200 ticks at the top keep it; the next one clears it.
    for (int i = 0; i < 200; i++) m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_SCROLL_MESSAGE);
    EXPECT_EQ(strMessage, m_View.GetScrollMessage());
    EXPECT_EQ(160, m_View.GetScrollRect().top);
    m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_SCROLL_MESSAGE);
    EXPECT_TRUE(m_View.GetScrollMessage().IsEmpty());
    Paint();
    EXPECT_EQ(0, Count(RGB(255, 255, 255), rcBox));
}

TEST_F(GameFrameViewTest, ScrollMessageInMatchRoomsTakesItsPicturesHeight) {
    // The genre is set before the new view gets its site. The fixture's view would not do, since
    // it was set up for a gold room.
    m_Site.m_wGenre = GAME_GENRE_MATCH;
    CTestView MatchView;
    MatchView.SetViewSite(&m_Site);
    ASSERT_TRUE(MatchView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 5, 5 + VIEW_CX, 5 + VIEW_CY),
                                 &m_Frame, 11));
    MatchView.SetScrollMessage(L"一行");
    MatchView.KillTimer(CGameFrameView::IDT_SCROLL_MESSAGE);
    CPngImage Back;
    Back.LoadImageW(GetTableCoreInstance(), L"Scroll_Msg_back");
    const CRect rc = MatchView.GetScrollRect();
    // Here the box is as high as the picture behind it, while its bottom still follows the rule of
    // the gold room, 400 plus the text's offset.
    EXPECT_EQ(Back.GetHeight(), rc.Height());
    EXPECT_EQ(400 + MatchView.GetScrollTextOffset(), rc.bottom);
    MatchView.DestroyWindow();
}

TEST_F(GameFrameViewTest, PresentsMoveFromSeatToSeat) {
    // Place, size and speed of each chair's present control. Moves run between the centres: 100 +
    // 50 / 2 = 125 for chair 0 and 425 for chair 1. Chair 2 shares the place of chair 1, which
    // gives the case without a move.
    m_View.SetPresentControlInfo(0, 100, 100, 50, 50, 30);
    m_View.SetPresentControlInfo(1, 400, 100, 50, 50, 30);
    m_View.SetPresentControlInfo(2, 400, 100, 50, 50, 30);
    // Same centre: no move, the effect starts at once.
    m_View.ShowPresent(1, 2, 3);
    EXPECT_EQ(0, m_View.GetMovePresentCount());

    m_View.ShowPresent(0, 1, 4);
    m_View.KillTimer(CGameFrameView::IDT_MOVE_PRESENT);
    ASSERT_EQ(1, m_View.GetMovePresentCount());
    // A reference into the view's own list, so the ticks sent below show up in it without fetching
    // it again.
    const tagMovePresent& Present = m_View.GetMovePresent(0);
    EXPECT_EQ(10, Present.wMoveCount);  // 300 pixels at 30 a step
    EXPECT_EQ(125, Present.nXStart);
    EXPECT_EQ(425, Present.nXEnd);
    EXPECT_EQ(4, Present.cbPresentIndex);

    // A second present while one moves is dropped.
    m_View.ShowPresent(1, 0, 2);
    EXPECT_EQ(1, m_View.GetMovePresentCount());
    // An entry past the count can be read and is zero, which shows that the dropped present left
    // nothing behind.
    EXPECT_EQ(0, m_View.GetMovePresent(1).wMoveCount);

    CPngImage Gift;
    Gift.LoadImageW(GetTableCoreInstance(), L"MOVE_GIFT5");
    ASSERT_FALSE(Gift.IsNull());
    for (int nStep = 1; nStep <= 4; nStep++) m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_MOVE_PRESENT);
    // Each tick sets the place from the step number: after 4 of 10 steps it is 125 + 120 = 245.
    // Both centres have the same height, so y stays at 125.
    EXPECT_EQ(125 + 300 * 4 / 10, Present.nXPos);
    EXPECT_EQ(125, Present.nYPos);
    Paint();
    Capture Pixels(m_View.GetSafeHwnd());
    EXPECT_NE(VIEW_BACK, Pixels.At(Present.nXPos, Present.nYPos + 10)) << "the gift at its place";
    EXPECT_EQ(VIEW_BACK, Pixels.At(125, 135)) << "not left behind";

    for (int nStep = 5; nStep <= 10; nStep++) m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_MOVE_PRESENT);
    EXPECT_EQ(0, m_View.GetMovePresentCount());
    // The tenth step is the arrival. It takes the present off the list and clears its entry, which
    // makes room for the next one.
    EXPECT_EQ(0, m_View.GetMovePresent(0).wMoveCount);
    Paint();
    EXPECT_EQ(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(425, 135));

    // A speed of 0 still arrives, in one step.
    m_View.SetPresentControlInfo(1, 400, 100, 50, 50, 0);
    m_View.ShowPresent(0, 1, 0);
    m_View.KillTimer(CGameFrameView::IDT_MOVE_PRESENT);
    // Chair 0 still has a speed of 30, so the count comes from the receiving chair. Its 0 is
    // treated like 1, and the 300 pixels take 300 steps of one pixel each.
    EXPECT_EQ(300, m_View.GetMovePresent(0).wMoveCount);
    m_View.SetPresentControlInfo(1, 400, 100, 50, 50, 1000);
    m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_MOVE_PRESENT);
    // A new speed given during the move does not finish it: the next tick is simply step 1.
    EXPECT_EQ(1, m_View.GetMovePresent(0).wMoveIndex);
}

// Stands in for the message box, so no modal window holds up the test. This one logs caption and
// text while AnswerNo logs a bare "box", which keeps the two apart in the expected log.
int AnswerYes(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    return IDYES;
}
int AnswerNo(const wchar_t*, UINT, UINT, const wchar_t*) {
    Record(L"box");
    return IDNO;
}

TEST_F(GameFrameViewTest, MatchLineButtonsTimersAndLeaving) {
    m_Site.m_wGenre = GAME_GENRE_MATCH;
    m_Site.m_wPlayersToStart = 5;
    m_View.SetMatchContinueLine(true);
    // Both timers are stopped so that the strip and the dots move only by the ticks sent below and
    // the counts come out exact.
    m_View.KillTimer(CGameFrameView::IDT_MATCH_LINE_STATUS);
    m_View.KillTimer(CGameFrameView::IDT_MATCH_LINE_DOTS);
    ASSERT_TRUE(m_View.IsMatchLineShown());

    // The buttons in one row inside the picture centred in the view.
    CPngImage Back;
    Back.LoadImageW(GetTableCoreInstance(), L"MATCH_LINE_BACK");
    const int L = (VIEW_CX - Back.GetWidth()) / 2, T = (VIEW_CY - Back.GetHeight()) / 2;
    CRect rcQuit, rcContinue;
    m_View.GetQuitButton().GetWindowRect(&rcQuit);
    m_View.GetContinueButton().GetWindowRect(&rcContinue);
    // GetWindowRect answers in screen coordinates, while the expected places are relative to the
    // view.
    m_View.ScreenToClient(&rcQuit);
    m_View.ScreenToClient(&rcContinue);
    // What the two buttons and 10 spare pixels leave of the width is split into three equal gaps.
    // For a picture 300 wide that is (300 - 160 - 10) / 3 = 43: quit at L + 48, continue at L +
    // 171, with 43 pixels between them.
    const int w = rcQuit.Width(), g = (Back.GetWidth() - 2 * w - 10) / 3;
    EXPECT_EQ(80, w);
    EXPECT_EQ(CPoint(L + g + 5, T + 127), rcQuit.TopLeft());
    EXPECT_EQ(CPoint(L + 2 * g + w + 5, T + 127), rcContinue.TopLeft());
    EXPECT_TRUE(m_View.GetQuitButton().IsWindowVisible());
    EXPECT_TRUE(m_View.GetContinueButton().IsWindowEnabled());
    Paint();
    EXPECT_NE(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(L + 20, T + 20)) << "the panel";

    // Status strip 2 pixels a tick, wrapping at its width; dots 0 1 2 3 2 1 0 1.
    for (int i = 0; i < 21; i++) m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_MATCH_LINE_STATUS);
    // 21 ticks make 42 pixels, and the strip starts over at 40, so 2 remains.
    EXPECT_EQ(42 % 40, m_View.GetMatchLineOffset());
    std::vector<int> Dots;
    for (int i = 0; i < 7; i++) {
        m_View.SendMessage(WM_TIMER, CGameFrameView::IDT_MATCH_LINE_DOTS);
        Dots.push_back(m_View.GetMatchLineDots());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 1, 0, 1}), Dots);

    // Continue: the frame signs up; then quit is the only way.
    TakeLog();
    m_Site.m_bSendResult = false;
    // A command with just the button's number carries notification code 0, which is BN_CLICKED, so
    // the view acts as on a click. The sign-up fails this time and the button has to stay usable.
    m_View.SendMessage(WM_COMMAND, CGameFrameView::IDC_MATCH_CONTINUE);
    EXPECT_TRUE(m_View.GetContinueButton().IsWindowEnabled());
    m_Site.m_bSendResult = true;
    m_View.SendMessage(WM_COMMAND, CGameFrameView::IDC_MATCH_CONTINUE);
    EXPECT_FALSE(m_View.GetContinueButton().IsWindowEnabled());
    EXPECT_TRUE(m_View.GetQuitButton().IsWindowEnabled());
    // Both tries reached the frame; the failed one did not block the second.
    EXPECT_EQ((std::vector<std::wstring>{L"SendMatchLine", L"SendMatchLine"}), TakeLog());

    // Quit: "no" keeps the line; "yes" clears the mark and hides the buttons.
    SetInformationAnswerHook(AnswerNo);
    m_View.SendMessage(WM_COMMAND, CGameFrameView::IDC_MATCH_QUIT);
    EXPECT_TRUE(m_View.GetQuitButton().IsWindowVisible());
    SetInformationAnswerHook(AnswerYes);
    m_View.SendMessage(WM_COMMAND, CGameFrameView::IDC_MATCH_QUIT);
    EXPECT_FALSE(m_View.GetQuitButton().IsWindowVisible());
    EXPECT_FALSE(m_View.GetContinueButton().IsWindowEnabled());
    // The order counts: the mark is cleared after the question, and the answer "no" leads to no
    // call at all.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"box",
                  L"box 温馨提示 | 您确定要退出比赛么？“是”为退出比赛，“否”为继续比赛。",
                  L"ClearMatchQuit"}),
              TakeLog());

    // The line goes once enough players have signed up.
    m_View.SetMatchContinueLine(true);
    // Five players start the match. With 4 signed up the line stays, and the fifth closes it and
    // hides its buttons.
    m_View.SetMatchLineUserCount(4);
    EXPECT_TRUE(m_View.IsMatchLineShown());
    m_View.SetMatchLineUserCount(5);
    EXPECT_FALSE(m_View.IsMatchLineShown());
    EXPECT_FALSE(m_View.GetContinueButton().IsWindowVisible());
    Paint();
    EXPECT_EQ(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(L + 20, T + 20));
}

TEST_F(GameFrameViewTest, MatchButtonsDoNothingOutsideMatchRooms) {
    m_View.SetMatchContinueLine(true);
    TakeLog();
    // Should a question come up against expectation, it would be answered and logged, and the test
    // would fail instead of waiting at a box.
    SetInformationAnswerHook(AnswerYes);
    // The commands are sent straight to the view, so the handlers themselves have to check the
    // room, whether or not the buttons can be clicked.
    m_View.SendMessage(WM_COMMAND, CGameFrameView::IDC_MATCH_CONTINUE);
    m_View.SendMessage(WM_COMMAND, CGameFrameView::IDC_MATCH_QUIT);
    EXPECT_TRUE(TakeLog().empty());
    Paint();
    EXPECT_EQ(VIEW_BACK, Capture(m_View.GetSafeHwnd()).At(VIEW_CX / 2, VIEW_CY / 2 - 40)) << "no line drawn";
}

TEST_F(GameFrameViewTest, MatchTexts) {
    // The rows build on each other and must keep their order, because the last one expects the
    // text left by the row before it. With type 4 and scoring out, the limit is twice the base:
    // 300 gives 600. Without scoring out, type 4 reads like type 2. Type 1 names the number of
    // games even with the flag set.
    const struct {
        WORD wGenre;
        DWORD dwMatchType;
        bool bScoreOut;
        LONG lBase;
        WORD wGames;
        const wchar_t* pszGameType;
        const wchar_t* pszPromotion;
    } Cases[] = {
        {GAME_GENRE_MATCH, 4, true, 300, 6, L"打立出局", L"分数低于 600 将被淘汰"},
        {GAME_GENRE_MATCH, 4, false, 300, 6, L"6局积分制", L"每6局轮换"},
        {GAME_GENRE_MATCH, 1, true, 300, 8, L"8局积分制", L"8局积分最高者获胜"},
        {GAME_GENRE_MATCH, 2, false, 10, 3, L"3局积分制", L"每3局轮换"},
        // Outside match rooms the promotion text of the last call stays.
        {GAME_GENRE_GOLD, 4, true, 300, 6, L"普通房间", L"每3局轮换"},
    };
    for (const auto& Case : Cases) {
        m_Site.m_wGenre = Case.wGenre;
        m_Site.m_dwMatchType = Case.dwMatchType;
        m_Site.m_wGamesPerStage = Case.wGames;
        m_View.SetMatchInfo(2, 3, Case.bScoreOut, Case.lBase);
        EXPECT_STREQ(Case.pszGameType, m_View.GetMatchGameType());
        EXPECT_STREQ(Case.pszPromotion, m_View.GetMatchPromotionType());
        EXPECT_STREQ(L"积分×基数", m_View.GetMatchScoreType());
    }
    // The last row was a gold room, yet its values were taken over: the base is 300 again after
    // the 10 of the row before, and the type is 4. Only the promotion text is left alone there.
    EXPECT_EQ(300, m_View.GetMatchBaseMultiple());
    EXPECT_EQ(2, m_View.GetMatchTurnCount());
    EXPECT_EQ(3, m_View.GetMatchGameCount());
    EXPECT_EQ(4u, m_View.GetMatchType());
}

// A side panel that records the user menu message.
class CRecordingPanel : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Looks at the message before the window's own handling and passes it on in any case, so
        // the panel otherwise behaves as a plain window.
        if (message == WM_SHOW_USER_MENU) Record(L"menu %u %u", (unsigned)wParam, (unsigned)lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(GameFrameViewTest, UserMenuGoesToTheSidePanel) {
    CRecordingPanel Panel;
    ASSERT_TRUE(Panel.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    m_View.SetGameFrameControl(&Panel);
    tagUserData User = MakeUser(4321, L"北家", USER_SEATED);
    m_View.SetUserInfo(2, &User);
    // Only the menu calls below may appear in the log. The single entry expected carries the
    // user's number in both parameters.
    TakeLog();
    m_View.ShowUserInfoMenu(2);
    m_View.ShowUserInfoMenu(3);    // no user
    m_View.ShowUserInfoMenu(100);  // beyond the table
    EXPECT_EQ(std::vector<std::wstring>{L"menu 4321 4321"}, TakeLog());
    Panel.DestroyWindow();
}

TEST_F(GameFrameViewTest, PrizeTipStandsOverTheOwnSeat) {
    tagUserData Users[2] = {MakeUser(21, L"东家", USER_SEATED), MakeUser(22, L"南家", USER_SEATED)};
    m_View.SetUserInfo(0, &Users[0]);
    m_View.SetUserInfo(1, &Users[1]);
    // The view finds the own seat by this number: 22 sits on chair 1 with its face at (640, 240),
    // so the tip belongs at (599, 200).
    m_Site.m_dwMeUserID = 22;
    m_View.ShowPrizeMsg(L"恭喜获得 100 金币");
    CDlgPrizeTip* pTip = CGameFrameView::GetPrizeTip();
    ASSERT_NE(nullptr, pTip);
    EXPECT_EQ(m_View.m_ptFace[1].x - 41, pTip->GetWindowRectInFrame().left);
    EXPECT_EQ(m_View.m_ptFace[1].y - 40, pTip->GetWindowRectInFrame().top);
    EXPECT_EQ(CString(L"恭喜获得 100 金币"), pTip->GetMessage());
    // GetPrizeTip is static, so the tip is not tied to this fixture's view. It is destroyed here
    // to keep it out of later tests.
    pTip->DestroyWindow();
}

TEST_F(GameFrameViewTest, ScreenshotOfAnEmptyGameViewWithUsers) {
    IAvatarView* pAvatarView = static_cast<IAvatarView*>(CreateAvatarView(IID_IAvatarView, VER_IAvatarView));
    ASSERT_NE(nullptr, pAvatarView);
    // With an avatar view set, DrawGameView leaves the flat squares and calls DrawUserFace, with
    // the offline flag set for chair 3.
    EXPECT_TRUE(m_View.SetUserFaceRes(pAvatarView));
    tagUserData Users[4] = {MakeUser(31, L"我自己", USER_READY), MakeUser(32, L"南风", USER_PLAYING),
                            MakeUser(33, L"西北", USER_READY), MakeUser(34, L"東方不败", USER_OFFLINE)};
    for (WORD i = 0; i < 4; i++) m_View.SetUserInfo(i, &Users[i]);
    m_View.SetUserTimer(1, 18);
    m_View.SetUserTrusteeship(3, true);
    Paint();
    // Only that a name came back for the saved picture is checked; its contents are not compared
    // with anything.
    EXPECT_NE(L"", SaveClientShot(m_View.GetSafeHwnd(), L"tablecore_game_view"));
    // The view lives on until TearDown, so it has to let go of the avatar view before that is
    // released.
    m_View.SetUserFaceRes(nullptr);
    pAvatarView->Release();
}

TEST_F(GameFrameViewTest, SizesBelowOneOrBeyondTheScreenAreIgnored) {
    TakeLog();
    m_View.SetWindowPos(nullptr, 0, 0, 0, 300, SWP_NOMOVE | SWP_NOZORDER);
    // One pixel more than the screen's width is the first width refused. Neither this nor the
    // width of 0 may reach RectifyGameView, so just the third size is logged.
    m_View.SetWindowPos(nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN) + 1, 300, SWP_NOMOVE | SWP_NOZORDER);
    m_View.SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(std::vector<std::wstring>{L"RectifyGameView 600 400"}, TakeLog());
}

TEST_F(GameFrameViewTest, ScoreOrderIsKeptAndNotRepaintedAtFirst) {
    Paint();
    int nPaints = m_View.m_nPaints;
    // The two values are stored without invalidating the view; they show up with the next repaint
    // that something else causes.
    m_View.SetScoreOrder(30, 4);
    Paint();
    EXPECT_EQ(nPaints, m_View.m_nPaints);
    WORD wCount = 0, wOrder = 0;
    m_View.GetScoreOrder(wCount, wOrder);
    EXPECT_EQ(30, wCount);
    EXPECT_EQ(4, wOrder);
}

TEST_F(GameFrameViewTest, ViewImagesTileOrStretch) {
    // A 10 x 10 picture: red left half, green right half.
    Surface Source(10, 10, RGB(255, 0, 0));
    for (int y = 0; y < 10; y++)
        for (int x = 5; x < 10; x++) Source.Set(x, y, RGB(0, 255, 0));
    // The surface keeps its own bitmap, and a bitmap can be selected into only one device context
    // at a time, so the image gets a copy.
    HBITMAP hCopy = (HBITMAP)CopyImage(Source.bitmap(), IMAGE_BITMAP, 0, 0, 0);
    CSkinImage Image;
    ASSERT_TRUE(Image.Attach(hCopy));
    // Tiled, x = 12 falls on column 2 of the second tile and is red, x = 17 on column 7 and is
    // green. Stretched to 780, x = 400 comes from column 400 * 10 / 780 = 5, which is green.
    // Centred, the picture covers x from 385 to 394 and leaves (12, 3) bare.
    const struct {
        enImageMode Mode;
        POINT pt;
        COLORREF cr;
    } Cases[] = {
        {ImageMode_Spread, {12, 3}, RGB(255, 0, 0)},   // second tile, left half
        {ImageMode_Spread, {17, 13}, RGB(0, 255, 0)},
        {ImageMode_Stretch, {12, 3}, RGB(255, 0, 0)},  // stretched over 780: red up to 390
        {ImageMode_Stretch, {400, 300}, RGB(0, 255, 0)},
        {ImageMode_Centre, {12, 3}, VIEW_BACK},
    };
    for (const auto& Case : Cases) {
        Surface Drawn(VIEW_CX, VIEW_CY, VIEW_BACK);
        m_View.DrawViewImage(CDC::FromHandle(Drawn.hdc()), Image, Case.Mode);
        EXPECT_EQ(Case.cr, Drawn.At(Case.pt.x, Case.pt.y)) << Case.Mode << " " << Case.pt.x;
    }
}

// A shop that records the present menu calls.
class CRecordingShop : public IShopManager {
public:
    // The answer of OpenPresentMenu, set by the test to play a menu that opened or was declined.
    bool m_bOpen = false;
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    int GetShopHeight() override { return 0; }
    const void* GetPropertyRecord(WORD) override { return nullptr; }
    const void* GetPresentRecord(WORD) override { return nullptr; }
    bool SetShopInteraction(IZQUnknown*) override { return true; }
    bool SetMessageProxy(IZQUnknown*) override { return true; }
    void SetClientKind(BYTE) override {}
    void SetHostWindow(CWnd*) override {}
    void MoveShopWindow(int, int, int, int) override {}
    void ShowBugle() override {}
    void Reserved() override {}
    // Reads the user without a check, so the view must not come here for an empty chair.
    void SetPresentTarget(tagUserData* pUserData) override { Record(L"target %u", (unsigned)pUserData->dwUserID); }
    bool OpenPresentMenu(DWORD dwUserID, CVideoServiceControl* pVideoControl) override {
        Record(L"menu %u %s", (unsigned)dwUserID, pVideoControl != nullptr ? L"video" : L"plain");
        return m_bOpen;
    }
};

TEST_F(GameFrameViewTest, PresentMenuGoesToTheShop) {
    CRecordingShop Shop;
    tagUserData User = MakeUser(77, L"北家", USER_SEATED);
    m_View.SetUserInfo(2, &User);
    m_View.ShowPresentMenu(2);  // no shop yet
    m_View.SetShopManager(&Shop);
    TakeLog();
    // An empty chair must not reach the shop at all, since no entry for it is expected below.
    m_View.ShowPresentMenu(3);  // no user
    m_View.ShowPresentMenu(2);
    Shop.m_bOpen = true;
    // Both calls with a user name the target first and then open the menu; the menu's answer adds
    // no further call.
    m_View.ShowPresentMenu(2);
    // Declined without the video component: nothing more.
    EXPECT_EQ((std::vector<std::wstring>{L"target 77", L"menu 77 plain", L"target 77", L"menu 77 plain"}), TakeLog());
}

// A painter on threads: fills its frames with one colour.
class CFillDraw : public CThreadDraw {
public:
    explicit CFillDraw(CWnd* pWnd) : CThreadDraw(pWnd) {}
    // The threads call DrawThreadFrame, which belongs to this class. They have to end here,
    // because by the time the base class is destroyed this part of the object is gone.
    ~CFillDraw() override { EndThread(); }
    // Runs on the painter's thread, so it leaves just numbers behind for the test to check. The
    // width is written before the count goes up, so a counted frame has its width in place.
    void DrawThreadFrame(CDC* pDC, int nWidth, int nHeight) override {
        pDC->FillSolidRect(0, 0, nWidth, nHeight, RGB(10, 200, 30));
        m_nWidth = nWidth;
        m_nFrames++;
    }
    // Volatile because one thread writes these fields while the test's waiting loop reads them
    // again and again.
    volatile LONG m_nFrames = 0;
    volatile int m_nWidth = 0;
};

class CThreadDrawnView : public CTestView {
public:
    // Gives the test access to the view's painter. It is called before Create, so the view has its
    // painter when its window comes up.
    void UseThreadDraw(CThreadDraw* pThreadDraw) { m_pThreadDraw = pThreadDraw; }
};

TEST_F(GameFrameViewTest, ThreadDrawPaintsInsteadOfThePaintMessage) {
    m_View.ShowWindow(SW_HIDE);
    CThreadDrawnView View;
    // Declared after the view, so it is destroyed first and its threads end while the view still
    // exists.
    CFillDraw Draw(&View);
    View.UseThreadDraw(&Draw);
    View.SetViewSite(&m_Site);
    ASSERT_TRUE(View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 5, 405, 305), &m_Frame, 12));
    // Waiting for the width of 400 leaves out frames made for another size. Messages are handled
    // meanwhile, so the window goes on working while the threads draw.
    EXPECT_TRUE(PumpUntil([&] { return Draw.m_nFrames > 2 && Draw.m_nWidth == 400; }, 10000));
    // Forces a paint message. With a painter set it must not reach DrawGameView, so the count
    // stays at 0.
    View.InvalidateRect(nullptr, FALSE);
    View.UpdateWindow();
    DrainMessages();
    EXPECT_EQ(0, View.m_nPaints) << "the game's drawing is the painter's";
    // The frames reach the window from another thread at no fixed moment, so the pixel is polled
    // instead of read once.
    EXPECT_TRUE(PumpUntil([&] { return Capture(View.GetSafeHwnd()).At(200, 150) == RGB(10, 200, 30); }, 10000));
    View.DestroyWindow();  // ends the painter's threads
    LONG nFrames = Draw.m_nFrames;
    // Gives a thread that might still run the time to draw another frame, which the unchanged
    // count then rules out.
    Pump(100);
    EXPECT_EQ(nFrames, Draw.m_nFrames);
}

}  // namespace
