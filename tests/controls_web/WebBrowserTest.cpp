// The web page host: its status and the control's size after recorded event
// sequences, lazy creation, a control that cannot be made, the placeholder's
// pixels, dragging by the page, and the wrapper's automation calls.
#include <gtest/gtest.h>
#include "controls/ZQWebBrowser.h"
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include <functional>
#include <memory>

using zqtest::FakeControl;
using zqtest::FakeControlClass;
using zqtest::Record;
using zqtest::TakeLog;
typedef std::vector<std::wstring> Lines;

namespace {

// The colour expected wherever the host paints no picture. The picture's colour is clearly
// different, so one pixel tells which of the two was drawn there.
const COLORREF kBack = RGB(206, 216, 225);
const COLORREF kPicture = RGB(200, 30, 40);

// The parent records the move request of a drag instead of entering the
// move loop.
class CParentWnd : public CWnd {
public:
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) {
        // The low four bits of a system command are used by Windows itself and must be masked off.
        // The drag sends F012, and F012 & FFF0 gives F010, which is SC_MOVE.
        if ((nID & 0xFFF0) == SC_MOVE) {
            Record(L"syscommand %04X %ld", nID, (long)lParam);
            return;
        }
        CWnd::OnSysCommand(nID, lParam);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

// A placeholder picture of one colour, as a PNG file.
std::wstring PicturePng(int cx, int cy) {
    DWORD* pBits = nullptr;
    HBITMAP hBmp = zqtest::CreateDib32(cx, cy, &pBits);
    // The top byte of a 32-bit pixel is its alpha, and FF makes the picture fully opaque.
    for (int i = 0; i < cx * cy; i++) pBits[i] = zqtest::PixelOf(kPicture) | 0xFF000000;
    std::wstring path = zqtest::SaveBitmapShot(hBmp, L"web_placeholder_fixture");
    DeleteObject(hBmp);
    return path;
}

// Gives each test a visible parent with a 200 x 120 host in it, but no control yet. A test calls
// Register before its first Navigate, since that is when the host makes its control.
class WebHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        // OLE and control containment must both be set up before a window can host an ActiveX
        // control.
        AfxEnableControlContainer();
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"网页", WS_POPUP | WS_VISIBLE, 40, 40, 260, 180, nullptr, nullptr));
        m_pHost.reset(new CZQWebBrowser);
        ASSERT_TRUE(m_pHost->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &m_top, 1));
        // Taking the log also empties it, so a test sees only the lines of its own actions.
        TakeLog();
    }
    void TearDown() override {
        // The host goes first because it closes its control. The fake class is dropped only after
        // the windows are gone, and then no control may be left alive.
        m_pHost.reset();
        m_top.DestroyWindow();
        m_pClass.reset();
        AfxUnlockTempMaps();
        EXPECT_EQ(0, FakeControl::Alive());
        TakeLog();
    }
    // Kept out of SetUp so that a test can choose a class that refuses creation, or do without one
    // as the drag test does.
    void Register(FakeControlClass::Mode mode = FakeControlClass::kCreates) {
        m_pClass.reset(new FakeControlClass(CWebBrowser::GetClsid(), mode));
        ASSERT_TRUE(m_pClass->Registered());
    }
    // Needs a control that has been made. The host hides a page by giving its control no size, so
    // the size tells whether the page is shown.
    CSize ControlSize() {
        CRect rc;
        ::GetWindowRect(m_pHost->GetWebBrowser()->GetSafeHwnd(), &rc);
        return rc.Size();
    }
    COLORREF Pixel(int x, int y) {
        // Paints the host and its children at once, so the capture shows the present state and not
        // what an earlier paint left behind.
        m_pHost->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        zqtest::Capture cap(m_pHost->GetSafeHwnd());
        return cap.At(x, y);
    }
    std::unique_ptr<FakeControlClass> m_pClass;
    CParentWnd m_top;
    std::unique_ptr<CZQWebBrowser> m_pHost;
};

TEST_F(WebHost, StatusAndControlSizeFollowTheEvents) {
    Register();
    // n: navigate, b: BeforeNavigate2, c: DocumentComplete, e: NavigateError,
    // s: resize the host to w x h.
    struct Step {
        char op;
        int w, h;
        // The status and the control size (cx, cy) expected after the step. Status is 0 after
        // Navigate, 1 after an error and 2 after completion. The fields w and h matter to 's'
        // steps only.
        BYTE status;
        int cx, cy;
    };
    struct Case {
        const wchar_t* name;
        std::vector<Step> steps;
    };
    // In the sticky error case, 'e' sets status 1 and size 0 x 0, and neither the following 'c'
    // nor the resize changes that. Only the next 'n' sets status 0, after which 'c' gives status 2
    // and the new 190 x 110. The frames case shows that size and status move apart: a 'b' without
    // an 'n' takes the size away but leaves status 2.
    const Case cases[] = {
        { L"a page loads", { { 'n', 0, 0, 0, 0, 0 }, { 'b', 0, 0, 0, 0, 0 }, { 'c', 0, 0, 2, 200, 120 } } },
        { L"an error is sticky until the next navigation",
          { { 'n', 0, 0, 0, 0, 0 }, { 'b', 0, 0, 0, 0, 0 }, { 'e', 0, 0, 1, 0, 0 }, { 'c', 0, 0, 1, 0, 0 },
            { 's', 190, 110, 1, 0, 0 }, { 'n', 0, 0, 0, 0, 0 }, { 'c', 0, 0, 2, 190, 110 } } },
        { L"an error after completion shrinks the control",
          { { 'n', 0, 0, 0, 0, 0 }, { 'c', 0, 0, 2, 200, 120 }, { 'e', 0, 0, 1, 0, 0 } } },
        { L"frames shrink it at each navigation and show it again at completion",
          { { 'n', 0, 0, 0, 0, 0 }, { 'c', 0, 0, 2, 200, 120 }, { 'b', 0, 0, 2, 0, 0 }, { 'c', 0, 0, 2, 200, 120 } } },
        // Navigating keeps a shown page until the control reports the new one.
        { L"a second navigation",
          { { 'n', 0, 0, 0, 0, 0 }, { 'c', 0, 0, 2, 200, 120 }, { 'n', 0, 0, 0, 200, 120 }, { 'b', 0, 0, 0, 0, 0 },
            { 'c', 0, 0, 2, 200, 120 } } },
        { L"resizing while a page loads keeps it at no size",
          { { 'n', 0, 0, 0, 0, 0 }, { 's', 150, 90, 0, 0, 0 }, { 'c', 0, 0, 2, 150, 90 }, { 's', 180, 100, 2, 180, 100 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host each time: its control is made at no size.
        m_pHost.reset(new CZQWebBrowser);
        ASSERT_TRUE(m_pHost->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &m_top, 1));
        int i = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(i++);
            // Every case starts with 'n', which makes this host's control. The pointer fetched
            // before that first step therefore does not belong to this host, and the 'n' branch
            // does not use it.
            FakeControl* pFake = FakeControl::Last();
            switch (s.op) {
            case 'n': m_pHost->Navigate(L"http://web.example/page"); break;
            // The handlers leave the Cancel flag alone.
            case 'b': EXPECT_FALSE(pFake->FireBeforeNavigate2(L"http://web.example/page")); break;
            case 'c': pFake->FireDocumentComplete(L"http://web.example/page"); break;
            case 'e': EXPECT_FALSE(pFake->FireNavigateError(L"http://web.example/page", 404)); break;
            // SWP_NOMOVE makes the two zeros count for nothing, so only the size changes.
            case 's': m_pHost->SetWindowPos(nullptr, 0, 0, s.w, s.h, SWP_NOZORDER | SWP_NOMOVE); break;
            }
            EXPECT_EQ(s.status, m_pHost->GetBrowserStatus());
            EXPECT_EQ(CSize(s.cx, s.cy), ControlSize());
        }
    }
    TakeLog();
}

TEST_F(WebHost, ControlIsMadeOnTheFirstNavigationOnly) {
    Register();
    EXPECT_EQ(nullptr, m_pHost->GetWebBrowser()->GetSafeHwnd());
    m_pHost->Navigate(L"http://web.example/a");
    Lines log = TakeLog();
    ASSERT_FALSE(log.empty());
    // Only the first and last lines are checked, because hosting the control may log other calls
    // between its creation and the navigation.
    EXPECT_EQ(L"create", log.front());
    EXPECT_EQ(L"invoke 104 call 'http://web.example/a' missing missing missing missing", log.back());
    HWND hCtrl = m_pHost->GetWebBrowser()->GetSafeHwnd();
    ASSERT_NE(nullptr, hCtrl);
    EXPECT_EQ(IDC_ZQ_WEB_BROWSER, ::GetDlgCtrlID(hCtrl));
    EXPECT_EQ(m_pHost->GetSafeHwnd(), ::GetParent(hCtrl));
    // The control exists but stays without a size until a page completes, so the placeholder
    // remains visible.
    EXPECT_EQ(CSize(0, 0), ControlSize());

    // The long form passes the address only; the control is kept.
    VARIANT flags;
    VariantInit(&flags);
    V_VT(&flags) = VT_I4;
    // If the flags were passed on, the log would show the value 4. The four arguments are logged
    // as missing instead.
    V_I4(&flags) = 4;
    m_pHost->Navigate(L"http://web.example/b", &flags, &flags, &flags, &flags);
    // A single line with no "create" in it, together with the unchanged window handle below, shows
    // that the second navigation uses the same control.
    EXPECT_EQ(Lines{ L"invoke 104 call 'http://web.example/b' missing missing missing missing" }, TakeLog());
    EXPECT_EQ(hCtrl, m_pHost->GetWebBrowser()->GetSafeHwnd());

    // The host's end closes the control.
    m_pHost.reset();
    EXPECT_EQ(0, FakeControl::Alive());
    EXPECT_FALSE(::IsWindow(hCtrl));
}

TEST_F(WebHost, ControlThatCannotBeMadeLeavesThePlaceholder) {
    Register(FakeControlClass::kFailsCreation);
    std::wstring png = PicturePng(20, 10);
    ASSERT_FALSE(png.empty());
    m_pHost->SetBackgroundImage(png.c_str());
    // Two rounds show that a refused creation leaves nothing behind that would stop or change the
    // next attempt.
    for (int i = 0; i < 2; i++) {
        m_pHost->Navigate(L"http://web.example/");
        // Each navigation tries again; nothing else is called.
        EXPECT_EQ(Lines{ L"create refused" }, TakeLog());
        EXPECT_EQ(nullptr, m_pHost->GetWebBrowser()->GetSafeHwnd());
        // The status moves to navigating even though no control could be made, because Navigate
        // itself sets it and not an event.
        EXPECT_EQ(BROWSER_STATUS_NAVIGATING, m_pHost->GetBrowserStatus());
        EXPECT_EQ(nullptr, ::GetWindow(m_pHost->GetSafeHwnd(), GW_CHILD));
    }
    // The point (100, 60) is the middle of the 200 x 120 host and lies inside the 20 x 10 picture,
    // while (5, 5) lies well outside it.
    EXPECT_EQ(zqtest::ColorText(kPicture), zqtest::ColorText(Pixel(100, 60)));
    EXPECT_EQ(zqtest::ColorText(kBack), zqtest::ColorText(Pixel(5, 5)));
    // The wrapper without a control answers nothing.
    EXPECT_STREQ(L"", m_pHost->GetWebBrowser()->get_LocationURL());
    EXPECT_FALSE(m_pHost->GetWebBrowser()->get_Busy());
    TakeLog();
}

TEST_F(WebHost, PlaceholderIsCentredOnTheFlatBackground) {
    Register();
    std::wstring png = PicturePng(20, 10);
    ASSERT_FALSE(png.empty());
    struct Case {
        const wchar_t* name;
        std::wstring file;
        CSize size;
        COLORREF centre;
    };
    // The order matters. The missing file comes after a good one, so a picture kept from before
    // would show at the centre. The third case then proves that a picture can be set again after
    // the failure.
    const Case cases[] = {
        { L"a picture", png, CSize(20, 10), kPicture },
        { L"a missing file", zqtest::ScratchDir(L"web_missing") + L"none.png", CSize(0, 0), kBack },
        { L"the picture again", png, CSize(20, 10), kPicture },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pHost->SetBackgroundImage(c.file.c_str());
        EXPECT_EQ(c.size, m_pHost->GetBacksSize());
        EXPECT_EQ(zqtest::ColorText(c.centre), zqtest::ColorText(Pixel(100, 60)));
        // The picture starts at x = 90, so 89 is the last column of plain background to its left.
        // The next check takes the host's bottom right pixel.
        EXPECT_EQ(zqtest::ColorText(kBack), zqtest::ColorText(Pixel(89, 60)));
        EXPECT_EQ(zqtest::ColorText(kBack), zqtest::ColorText(Pixel(199, 119)));
    }
    // The picture's edges: (200 - 20) / 2 = 90, (120 - 10) / 2 = 55.
    EXPECT_EQ(zqtest::ColorText(kPicture), zqtest::ColorText(Pixel(90, 55)));
    // The last pixel inside is 90 + 20 - 1 = 109 across and 55 + 10 - 1 = 64 down. One step
    // further each way, at (110, 65), is background again.
    EXPECT_EQ(zqtest::ColorText(kPicture), zqtest::ColorText(Pixel(109, 64)));
    EXPECT_EQ(zqtest::ColorText(kBack), zqtest::ColorText(Pixel(110, 65)));

    // While loading the placeholder shows; the completed page covers it.
    m_pHost->Navigate(L"http://web.example/");
    EXPECT_EQ(zqtest::ColorText(kPicture), zqtest::ColorText(Pixel(100, 60)));
    FakeControl::Last()->FireDocumentComplete(L"http://web.example/");
    // Completion gives the control the host's full size, so the centre now shows the fake
    // control's black and not the picture.
    EXPECT_EQ(zqtest::ColorText(RGB(0, 0, 0)), zqtest::ColorText(Pixel(100, 60)));
    zqtest::SaveClientShot(m_pHost->GetSafeHwnd(), L"web_host_complete");
    TakeLog();
}

// No class is registered here, since dragging works on the host window alone and needs no control.
TEST_F(WebHost, DraggingByThePageMovesTheParent) {
    for (bool drag : { false, true }) {
        SCOPED_TRACE(drag);
        m_pHost->SetDrag(drag);
        m_pHost->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
        m_pHost->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
        // With dragging on, one button press sends the parent a single move command, and
        // CParentWnd records it without entering the move loop. With dragging off, nothing is
        // sent.
        EXPECT_EQ(drag ? Lines{ L"syscommand F012 0" } : Lines{}, TakeLog());
    }
}

TEST_F(WebHost, WrapperCallsTheControlByDispatchId) {
    Register();
    CWebBrowser& b = *m_pHost->GetWebBrowser();
    // The wrapper needs a live control behind it, and the first navigation makes one. The lines
    // this logs are dropped so that each case below finds only its own call.
    m_pHost->Navigate(L"about:blank");
    TakeLog();
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    // The log writes this value as &3 where the wrapper passes the variant by reference and as
    // plain 3 where it passes it by value, as PutProperty does.
    V_I4(&v) = 3;
    struct Case {
        std::function<std::wstring()> call;   // the result as text
        const wchar_t* log;
        const wchar_t* result;
    };
    auto num = [](long n) { return std::to_wstring(n); };
    auto yes = [](BOOL f) { return std::wstring(f ? L"TRUE" : L"FALSE"); };
    // The wrapper hands over a reference with the pointer, so it is released here. Afterwards the
    // pointer is only compared with null and never used.
    auto disp = [](IDispatch* p) {
        if (p != nullptr) p->Release();
        return std::wstring(p != nullptr ? L"dispatch" : L"null");
    };
    // The fake control answers a read with the dispatch id itself, such as 206 or "text205", so a
    // wrong id shows in the log and in the result. ClientToWindow turns 10 and 20 into 11 and 22,
    // which proves that the values written by the control come back through the pointers.
    const Case cases[] = {
        { [&] { b.GoBack(); return L""; }, L"invoke 100 call", L"" },
        { [&] { b.GoForward(); return L""; }, L"invoke 101 call", L"" },
        { [&] { b.GoHome(); return L""; }, L"invoke 102 call", L"" },
        { [&] { b.GoSearch(); return L""; }, L"invoke 103 call", L"" },
        { [&] { b.Refresh(); return L""; }, L"invoke -550 call", L"" },
        { [&] { b.Refresh2(&v); return L""; }, L"invoke 105 call &3", L"" },
        { [&] { b.Stop(); return L""; }, L"invoke 106 call", L"" },
        { [&] { return disp(b.get_Application()); }, L"invoke 200 get", L"dispatch" },
        { [&] { return disp(b.get_Document()); }, L"invoke 203 get", L"dispatch" },
        { [&] { return yes(b.get_TopLevelContainer()); }, L"invoke 204 get", L"TRUE" },
        { [&] { return std::wstring(b.get_Type()); }, L"invoke 205 get", L"text205" },
        { [&] { return num(b.get_Left()); }, L"invoke 206 get", L"206" },
        { [&] { b.put_Left(12); return L""; }, L"invoke 206 put 12", L"" },
        { [&] { b.put_Height(34); return L""; }, L"invoke 209 put 34", L"" },
        { [&] { return std::wstring(b.get_LocationName()); }, L"invoke 210 get", L"text210" },
        { [&] { return std::wstring(b.get_LocationURL()); }, L"invoke 211 get", L"text211" },
        { [&] { return yes(b.get_Busy()); }, L"invoke 212 get", L"TRUE" },
        { [&] { b.Quit(); return L""; }, L"invoke 300 call", L"" },
        { [&] { long cx = 10, cy = 20; b.ClientToWindow(&cx, &cy); return num(cx) + L"," + num(cy); },
          L"invoke 301 call &10 &20", L"11,22" },
        { [&] { b.PutProperty(L"key", v); return L""; }, L"invoke 302 call 'key' 3", L"" },
        { [&] { VARIANT r = b.GetProperty(L"key"); return num(V_I4(&r)); }, L"invoke 303 call 'key'", L"303" },
        { [&] { return std::wstring(b.get_Name()); }, L"invoke 0 get", L"text0" },
        { [&] { return num(b.get_HWND()); }, L"invoke -515 get", L"-515" },
        { [&] { return std::wstring(b.get_FullName()); }, L"invoke 400 get", L"text400" },
        { [&] { b.put_Visible(TRUE); return L""; }, L"invoke 402 put true", L"" },
        { [&] { b.put_StatusText(L"就绪"); return L""; }, L"invoke 404 put '就绪'", L"" },
        { [&] { return num(b.get_ToolBar()); }, L"invoke 405 get", L"405" },
        { [&] { b.put_FullScreen(FALSE); return L""; }, L"invoke 407 put false", L"" },
        { [&] { b.Navigate2(&v, nullptr, nullptr, nullptr, nullptr); return L""; },
          L"invoke 500 call &3 missing missing missing missing", L"" },
        { [&] { return num(b.QueryStatusWB(22)); }, L"invoke 501 call 22", L"501" },
        { [&] { b.ExecWB(17, 2, &v, nullptr); return L""; }, L"invoke 502 call 17 2 &3 missing", L"" },
        { [&] { b.ShowBrowserBar(&v, nullptr, nullptr); return L""; }, L"invoke 503 call &3 missing missing", L"" },
        { [&] { return num(b.get_ReadyState()); }, L"invoke -525 get", L"-525" },
        { [&] { return yes(b.get_Silent()); }, L"invoke 551 get", L"TRUE" },
        { [&] { b.put_RegisterAsDropTarget(FALSE); return L""; }, L"invoke 553 put false", L"" },
        { [&] { b.put_Resizable(TRUE); return L""; }, L"invoke 556 put true", L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // The call has to run before the log is taken. Comparing with a list of one line also
        // rules out any extra call.
        EXPECT_EQ(c.result, c.call());
        EXPECT_EQ(Lines{ c.log }, TakeLog());
    }
}

// Covers both Create overloads, called directly on wrappers with the host only as their parent,
// and the making of a wrapper through its runtime class.
TEST_F(WebHost, WrapperCreateFormsMakeTheBrowserControl) {
    Register();
    CWebBrowser first, second;
    EXPECT_TRUE(first.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 30), m_pHost.get(), 5));
    EXPECT_TRUE(second.Create(nullptr, WS_CHILD, CRect(0, 0, 30, 30), m_pHost.get(), 6));
    EXPECT_EQ(2, FakeControl::Alive());
    EXPECT_TRUE(RUNTIME_CLASS(CWebBrowser)->CreateObject() != nullptr);
    // Looks the class up by its name, which works only while the class stays declared for dynamic
    // creation.
    CObject* pMade = CRuntimeClass::CreateObject("CWebBrowser");
    ASSERT_NE(nullptr, pMade);
    EXPECT_TRUE(pMade->IsKindOf(RUNTIME_CLASS(CWnd)));
    // This wrapper never had a control or a window, so it is simply deleted.
    delete pMade;
    // The controls are closed one by one here, so the count below reaches 0 while the host is
    // still alive.
    first.DestroyWindow();
    second.DestroyWindow();
    EXPECT_EQ(0, FakeControl::Alive());
    TakeLog();
}

}  // namespace
