// The rich edit chat views: text and link runs read back character by
// character, pictures, the context menu through its hook, RTF files, the
// word-break procedure, links opened through the open hook only with an
// allowed prefix, and scrolling kept in step with the edit's own scroll bar.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "controls/SkinRichEdit.h"
#include "controls/SkinResourceManager.h"
#include "controls/PaintHooker.h"
#include "framework/FwFileDlg.h"
#include "support/TestSupport.h"
#include "support/transart/TransArt.h"
#include "framework/FwImage.h"
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using zqtest::Record;
using zqtest::TakeLog;
// Holds both the runs read from an edit and the log handed back by TakeLog. Comparing whole
// vectors checks the number and the order of the entries along with their text.
typedef std::vector<std::wstring> Lines;

namespace {

// A COLORREF keeps red in its lowest byte, so in the run keys RED prints as 0000C8, GREEN as
// 009600 and BLUE as DC0000.
const COLORREF RED = RGB(200, 0, 0), GREEN = RGB(0, 150, 0), BLUE = RGB(0, 0, 220);

// The function-local static runs the load at the first call only, so each fixture and test may
// call this freely.
void LoadSkinOnce() {
    static bool bLoaded = CSkinResourceManager::LoadSkinResource();
    (void)bLoaded;
}

// The runs of equal link effect and colour, as "text|link COLOUR 'chars'".
Lines Runs(CRichEditCore& edit) {
    CHARRANGE crOld = {0, 0};
    edit.GetSel(crOld);
    Lines runs;
    std::wstring current, key;
    // Counts character positions in UTF-16 (code page 1200), with a paragraph end as one. That is
    // the unit EM_GETTEXTRANGE and SetSel use; a count with CR LF as two would run past the text.
    GETTEXTLENGTHEX gtl = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    long n = (long)edit.SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&gtl, 0);
    for (long cp = 0; cp < n; cp++) {
        // One character and the terminator that EM_GETTEXTRANGE writes after it.
        wchar_t ch[2] = {0, 0};
        TEXTRANGEW tr = {{cp, cp + 1}, ch};
        edit.SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&tr);
        // A paragraph end is shown as '/', so an expected run such as "看看/" stays on one line.
        if (ch[0] == L'\r') ch[0] = L'/';
        edit.SetSel(cp, cp + 1);
        CHARFORMAT2 cf = {};
        edit.GetSelectionCharFormat(cf);
        wchar_t szKey[40];
        swprintf(szKey, 40, L"%ls %06X", (cf.dwEffects & CFE_LINK) ? L"link" : L"text", (unsigned)cf.crTextColor);
        // A new key closes the run collected so far. At the first character the key is still
        // empty, and the second test keeps an empty run from being pushed.
        if (key != szKey && !key.empty()) {
            runs.push_back(key + L" '" + current + L"'");
            current.clear();
        }
        key = szKey;
        // An embedded picture takes one character position and is written as '#', whatever
        // character the control gives for it.
        current += (edit.GetSelectionType() & SEL_OBJECT) ? L'#' : ch[0];
    }
    // No change of key follows the last run, so it is closed here. An empty edit never set a key
    // and gives an empty list.
    if (!key.empty()) runs.push_back(key + L" '" + current + L"'");
    edit.SetSel(crOld);
    return runs;
}

std::wstring RunOf(bool bLink, COLORREF cr, const wchar_t* pszText) {
    wchar_t szKey[40];
    swprintf(szKey, 40, L"%ls %06X", bLink ? L"link" : L"text", (unsigned)cr);
    return std::wstring(szKey) + L" '" + pszText + L"'";
}

// Asks the control itself how far its text is scrolled, in pixels. The tests compare this with
// GetScrollPosition and with the bar's position, so that a drift between the three shows up.
long ScrollPosOf(CWnd& edit) {
    POINT pt = {0, 0};
    edit.SendMessage(EM_GETSCROLLPOS, 0, (LPARAM)&pt);
    return pt.y;
}

// The caller owns the bitmap; the tests attach it to a CBitmap or CImage, which deletes it. Rows
// of 32-bit pixels have no padding, so the bits can be filled as one run of cx * cy.
HBITMAP MakePicture(int cx, int cy, COLORREF cr) {
    DWORD* pBits = nullptr;
    HBITMAP h = zqtest::CreateDib32(cx, cy, &pBits);
    for (int i = 0; i < cx * cy; i++) pBits[i] = zqtest::PixelOf(cr);
    return h;
}

// Answers -1 when the edit has no OLE interface, which keeps that apart from an edit without
// pictures. GetIRichEditOle hands out a counted reference, hence the Release.
int ObjectCount(CRichEditCore& edit) {
    IRichEditOle* pOle = edit.GetIRichEditOle();
    if (pOle == nullptr) return -1;
    int n = pOle->GetObjectCount();
    pOle->Release();
    return n;
}

enum Kind { Skin, Trans };
// Most expectations are written against CRichEditCore and looped over both kinds; what differs
// stands under a test of the kind.
const Kind kKinds[] = {Skin, Trans};
const wchar_t* KindName(Kind k) { return k == Skin ? L"CSkinRichEdit" : L"CTransRichEdit"; }

// The panel of a game's side column that the edits stand on.
class CPanelWnd : public CWnd {
public:
    // Kept as a member because ArrivingLinesLeaveNoStalePixels compares pixels on the screen with
    // this picture after painting.
    CPngImage m_Panel;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        zqtest::PaintTransPanel(&dc, rc, m_Panel);
    }
    // Reports the erase as done, which leaves the ground to OnPaint alone; that handler is given
    // the whole client rectangle.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPanelWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The transparent bar's pictures (tests/support/transart).
tagScrollBarAttr TransBarPictures() {
    // The names are resources of the running test program, so the null module handle is the right
    // one here.
    return {::GetModuleHandleW(nullptr), TRUE, L"TRANS_SCROLL_V_THUMB", L"TRANS_SCROLL_V_TRACK", L"TRANS_SCROLL_V_UP",
            L"TRANS_SCROLL_V_DOWN"};
}

// A hidden parent (the panel) with one edit of either kind in it.
struct EditFixture {
    // Declared before the edit and therefore destroyed after it: the edit object goes while its
    // parent object still exists.
    CPanelWnd parent;
    std::unique_ptr<CRichEditCore> edit;
    // The edit stands at 10,10 in a 400 by 300 panel, with cx and cy as its own size. Tests that
    // read pixels pass bVisible, since a hidden window is not painted; the others need only the
    // control's state.
    explicit EditFixture(Kind kind, int cx = 240, int cy = 120, bool bVisible = false) {
        LoadSkinOnce();
        // Pictures go into the edit as OLE objects, so OLE is set up before an edit is made.
        AfxOleInit();
        parent.CreateEx(0, nullptr, L"聊天", WS_POPUP | WS_CLIPCHILDREN | (bVisible ? WS_VISIBLE : 0), 0, 0, 400,
                        300, nullptr, nullptr);
        // The transparent bar takes its ground from the hooked panel.
        CPaintHooker::Hook(parent.m_hWnd);
        // Read-only stops typing by the user, while the tests still insert and delete through the
        // class. Both kinds get the same style, so differences seen later come from the classes.
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY;
        if (kind == Skin) {
            CSkinRichEdit* p = new CSkinRichEdit;
            // The fixture takes ownership before Create. The typed pointer is kept because Create
            // and, for the other kind, SetSkinAttribute are called on the derived class.
            edit.reset(p);
            p->Create(dwStyle, CRect(10, 10, 10 + cx, 10 + cy), &parent, 7);
        } else {
            CTransRichEdit* p = new CTransRichEdit;
            edit.reset(p);
            tagScrollBarAttr attr = TransBarPictures();
            // The bar's pictures are handed over before Create, the order ComponentAnswers keeps
            // too.
            p->SetSkinAttribute(attr);
            p->Create(dwStyle, CRect(10, 10, 10 + cx, 10 + cy), &parent, 7);
        }
    }
    ~EditFixture() {
        // A test may have destroyed the edit already, as SetUpOfBothKinds does; the handle is null
        // then. Otherwise the child goes first, while the parent window and a bar standing in it
        // still exist.
        if (edit->GetSafeHwnd() != nullptr) edit->DestroyWindow();
        parent.DestroyWindow();
    }
    CRichEditCore& e() { return *edit; }
};

// ---- the set-up of both kinds ----

TEST(RichEdit, SetUpOfBothKinds) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind);
        CRichEditCore& e = f.e();
        ASSERT_NE(nullptr, e.GetSafeHwnd());
        // Without ENM_LINK a rich edit sends no EN_LINK to its parent, and clicks on links would
        // go unnoticed.
        EXPECT_TRUE(e.GetEventMask() & ENM_LINK);
        // Addresses are found by InsertString, not by the control.
        EXPECT_FALSE(e.SendMessage(EM_GETAUTOURLDETECT, 0, 0));
        // Keeps the selection drawn while another window has the focus.
        EXPECT_TRUE(e.GetOptions() & ECO_NOHIDESEL);
        EXPECT_EQ((DWORD)RICHEDIT_MENU_ALL, e.GetMenuRightHit());
        EXPECT_TRUE(e.IsAutoScroll());
        EXPECT_EQ(0, ObjectCount(e));   // the OLE interface is there, no objects yet
        // The control's own bars must be off, as the CScrollBarCore checked below takes their
        // place.
        EXPECT_EQ(0L, e.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
        EXPECT_TRUE(e.GetStyle() & WS_CLIPSIBLINGS);

        CScrollBarCore* pBar = e.GetScrollBar();
        ASSERT_NE(nullptr, pBar);
        ASSERT_NE(nullptr, pBar->GetSafeHwnd());
        EXPECT_EQ(100, ::GetDlgCtrlID(*pBar));
        // The edit has several base classes, so the cast picks the CWnd part, whose address is the
        // one to compare with the sink.
        EXPECT_EQ(static_cast<CWnd*>(&e), pBar->GetScrollSink());
        // The style bit is read and not IsWindowVisible, which would answer false for everything
        // inside the fixture's hidden parent.
        EXPECT_TRUE(pBar->GetStyle() & WS_VISIBLE);
        CRect rcEdit, rcBar;
        e.GetWindowRect(&rcEdit);
        pBar->GetWindowRect(&rcBar);
        EXPECT_GT(rcBar.Width(), 0);
        EXPECT_EQ(rcEdit.Height(), rcBar.Height());
        if (kind == Skin) {
            // Beside the edit, in the parent.
            EXPECT_EQ(f.parent.m_hWnd, ::GetParent(*pBar));
            EXPECT_EQ(rcEdit.right, rcBar.left);
            EXPECT_TRUE(e.GetStyle() & WS_CLIPCHILDREN);
        } else {
            // Inside the edit at its right edge; the edit is transparent.
            EXPECT_EQ(e.m_hWnd, ::GetParent(*pBar));
            EXPECT_EQ(rcEdit.right, rcBar.right);
            EXPECT_TRUE(e.GetExStyle() & WS_EX_TRANSPARENT);
            // Drawn through the paint hook engine.
            EXPECT_EQ((LONG_PTR)&CPaintHooker::WndProc, ::GetWindowLongPtrW(e.m_hWnd, GWLP_WNDPROC));
            CTransRichEdit& trans = static_cast<CTransRichEdit&>(e);
            trans.SetAlpha(100);
            EXPECT_EQ(100, trans.GetTransScrollBar().GetAlpha());
            // Hiding a parent leaves WS_VISIBLE set in its children, so the cleared bit shows that
            // the edit hides its bar itself.
            e.ShowWindow(SW_HIDE);
            EXPECT_FALSE(pBar->GetStyle() & WS_VISIBLE);
            e.ShowWindow(SW_SHOW);
            EXPECT_TRUE(pBar->GetStyle() & WS_VISIBLE);
        }

        // The owner passes the whole area, the bar included.
        int nBar = rcBar.Width();
        // The area is 200 wide from x 20, with 5 left free at its left side. The edit therefore
        // starts at 25 and ends at 220 less the bar's width; vertically it runs from 30 to 30 + 90
        // = 120. With the skin bar added, the right end is 220 again, which is 20 + 200.
        e.RectifyPos(20, 30, 200, 90, 5);
        CRect rc;
        e.GetWindowRect(&rc);
        f.parent.ScreenToClient(&rc);
        EXPECT_EQ(CRect(25, 30, 25 + 200 - 5 - nBar, 120), rc);
        if (kind == Skin) {
            pBar->GetWindowRect(&rcBar);
            f.parent.ScreenToClient(&rcBar);
            EXPECT_EQ(CRect(rc.right, 30, rc.right + nBar, 120), rcBar);
        }
        // The bar goes with the edit.
        HWND hBar = pBar->m_hWnd;
        e.DestroyWindow();
        EXPECT_FALSE(::IsWindow(hBar));
    }
}

// Covers an edit that the system created and the class only attaches to: the same set-up has to
// happen without Create being called.
TEST(RichEdit, SetUpOnSubclassing) {
    LoadSkinOnce();
    // Loads the library that registers RICHEDIT_CLASSW. The window is made by CreateWindowExW
    // directly, so the window class has to be registered by then.
    AfxInitRichEdit2();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    // Created with WS_VSCROLL on purpose, so that the checks below can see the style being taken
    // away.
    HWND hEdit = ::CreateWindowExW(0, RICHEDIT_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 10, 10,
                                   150, 80, parent.m_hWnd, (HMENU)9, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    CSkinRichEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hEdit));
    EXPECT_TRUE(edit.GetEventMask() & ENM_LINK);
    EXPECT_TRUE(edit.GetOptions() & ECO_NOHIDESEL);
    EXPECT_EQ(0L, edit.GetStyle() & WS_VSCROLL);
    EXPECT_EQ((DWORD)(WS_CLIPSIBLINGS | WS_CLIPCHILDREN), edit.GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    ASSERT_NE(nullptr, edit.GetSkinScrollBar().GetSafeHwnd());
    EXPECT_EQ(parent.m_hWnd, ::GetParent(edit.GetSkinScrollBar()));
    CRect rcBar;
    edit.GetSkinScrollBar().GetWindowRect(&rcBar);
    parent.ScreenToClient(&rcBar);
    // The edit covers x 10 to 160 and y 10 to 90. The bar begins at 160, so a subclassed edit
    // keeps its width and the bar is added beside it.
    EXPECT_EQ(CRect(160, 10, 160 + rcBar.Width(), 90), rcBar);
    EXPECT_GT(rcBar.Width(), 0);
    // Lines written through the interface scroll with the skin bar.
    IEditControl* pEdit = static_cast<IEditControl*>(edit.QueryInterface(IID_IEditControl, VER_IEditControl));
    ASSERT_NE(nullptr, pEdit);
    // Twenty lines are far taller than the 80 pixels of the edit. There must be a range to scroll,
    // and the control's own bar must still be off once the text has outgrown the window.
    for (int i = 0; i < 20; i++) pEdit->InsertString(L"一行\r", RED, false, 0, nullptr);
    EXPECT_GT(edit.GetScrollMaximum(), 0);
    EXPECT_EQ(0L, edit.GetStyle() & WS_VSCROLL);
    // The window is destroyed while the C++ object is still whole; the object itself goes only at
    // the end of the test.
    edit.DestroyWindow();
    parent.DestroyWindow();
}

// Checks the interface side of both kinds: which pointers QueryInterface gives, which ids and
// versions it refuses, and that Release ends the control.
TEST(RichEdit, ComponentAnswers) {
    LoadSkinOnce();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        CRichEditCore* p = nullptr;
        if (kind == Skin) {
            // Held by a plain pointer, as Release is what gives the control up at the end of the
            // loop; an owning pointer would delete it a second time.
            CSkinRichEdit* pSkin = new CSkinRichEdit;
            ASSERT_TRUE(pSkin->Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 100, 50), &parent, 3));
            p = pSkin;
        } else {
            CTransRichEdit* pTrans = new CTransRichEdit;
            tagScrollBarAttr attr = TransBarPictures();
            pTrans->SetSkinAttribute(attr);
            ASSERT_TRUE(pTrans->Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 100, 50), &parent, 3));
            p = pTrans;
        }
        IEditControl* pEdit = static_cast<IEditControl*>(p);
        EXPECT_EQ(pEdit, p->QueryInterface(IID_IEditControl, VER_IEditControl));
        // Both answers must be the address of the same IEditControl part. In a class with several
        // bases another part would have another address, and calls through it would go astray.
        EXPECT_EQ(static_cast<IZQUnknown*>(pEdit), p->QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
        // A known id with a version other than the control's own is refused with null, and so is a
        // foreign id in the next line.
        EXPECT_EQ(nullptr, p->QueryInterface(IID_IEditControl, ZQ_INTERFACE_VERSION(1, 2)));
        EXPECT_EQ(nullptr, p->QueryInterface(IID_IDispatch, VER_IEditControl));
        EXPECT_TRUE(pEdit->IsValid());
        // Saved beforehand, because p must not be used after Release.
        HWND hWnd = p->m_hWnd;
        EXPECT_TRUE(pEdit->Release());
        EXPECT_FALSE(::IsWindow(hWnd));
    }
    parent.DestroyWindow();
}

// ---- text and links ----

TEST(RichEdit, AddressRunsOfInsertString) {
    EditFixture f(Skin, 380, 200);
    CRichEditCore& e = f.e();
    struct Case {
        const wchar_t* text;
        Lines runs;
    };
    const Case cases[] = {
        {L"你好 http://www.a.com/x?y=1 再见",
         {RunOf(false, RED, L"你好 "), RunOf(true, RED, L"http://www.a.com/x?y=1"), RunOf(false, RED, L" 再见")}},
        {L"http://a.b http://c.d", {RunOf(true, RED, L"http://a.b"), RunOf(false, RED, L" "), RunOf(true, RED, L"http://c.d")}},
        {L"look http:// here", {RunOf(false, RED, L"look http:// here")}},
        {L"see HTTP://A.B now", {RunOf(false, RED, L"see HTTP://A.B now")}},
        {L"xhttp://q-r", {RunOf(false, RED, L"x"), RunOf(true, RED, L"http://q"), RunOf(false, RED, L"-r")}},
        {L"http://%41#&+=:9", {RunOf(true, RED, L"http://%41#&+=:9")}},
        {L"", {}},
    };
    // The mask names the colour only, which leaves it to InsertString to decide what becomes a
    // link. A rich edit tells the format structures apart by cbSize, so it has to be filled in.
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from an empty edit, or the runs of the case before would be read as
        // well.
        e.CleanScreen();
        EXPECT_TRUE(e.InsertString(c.text, cf));
        EXPECT_EQ(c.runs, Runs(e));
    }
    // Null text inserts nothing.
    e.CleanScreen();
    EXPECT_TRUE(e.InsertString(nullptr, cf));
    EXPECT_EQ(0, e.GetTextLength());

    // A format that asks for a link makes every run a link.
    cf.dwMask |= CFM_LINK;
    cf.dwEffects = CFE_LINK;
    e.CleanScreen();
    EXPECT_TRUE(e.InsertString(L"看 http://a.b 吧", cf));
    EXPECT_EQ(Lines{RunOf(true, RED, L"看 http://a.b 吧")}, Runs(e));
}

// Mixes the ways of inserting in one line of text, since the risk lies in the format of one
// insertion leaking into the next.
TEST(RichEdit, ColouredTextAndHyperLinks) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 380, 200);
        CRichEditCore& e = f.e();
        EXPECT_TRUE(e.InsertString(L"甲", BLUE, false, 0, nullptr));
        EXPECT_TRUE(e.InsertString(L"乙", GREEN, true, 0, nullptr));
        // Text after a link does not take the link over.
        EXPECT_TRUE(e.InsertString(L"丙", RED, false, 0, nullptr));
        EXPECT_TRUE(e.InsertHyperLink(L"丁", BLUE));
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = GREEN;
        EXPECT_TRUE(e.InsertString(L"戊", cf));
        EXPECT_EQ((Lines{RunOf(false, BLUE, L"甲"), RunOf(true, GREEN, L"乙"), RunOf(false, RED, L"丙"),
                         RunOf(true, BLUE, L"丁"), RunOf(false, GREEN, L"戊")}),
                  Runs(e));
        // One position for each of the five characters: a link adds no hidden text.
        EXPECT_EQ(5, e.GetTextLength());
        // A link without a colour of its own keeps the colour before it.
        EXPECT_TRUE(e.InsertHyperLink(L"己"));
        // The sixth run must be green, the colour of 戊 before it, and not the blue of the earlier
        // link 丁.
        Lines runs = Runs(e);
        // Stops the test here on a wrong count, because runs[5] would otherwise read past the end.
        ASSERT_EQ(6u, runs.size());
        EXPECT_EQ(RunOf(true, GREEN, L"己"), runs[5]);
        e.CleanScreen();
        EXPECT_EQ(0, e.GetTextLength());
    }
}

TEST(RichEdit, SelectionKeptWhileLinesArrive) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind);
        CRichEditCore& e = f.e();
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = BLUE;
        e.InsertString(L"第一行\r", RED, false, 0, nullptr);
        // Selects positions 1 and 2 of "第一行", which is "一行", the text expected again after the
        // lines have arrived.
        e.SetSel(1, 3);
        // Adds sixty lines through both forms of InsertString, with detected addresses and with
        // the link argument on and off by turns, so that each path has to keep the selection.
        for (int i = 0; i < 30; i++) {
            e.InsertString(L"新的一行 http://127.0.0.1/a\r", cf);
            e.InsertString(L"又一行\r", GREEN, i % 2 == 0, 0, nullptr);
        }
        // Scrolling is asked for by a posted message; the selection is checked only after that has
        // been handled too.
        zqtest::DrainMessages();
        long nStart = -1, nEnd = -1;
        e.GetSel(nStart, nEnd);
        EXPECT_EQ(1, nStart);
        EXPECT_EQ(3, nEnd);
        EXPECT_STREQ(L"一行", e.GetSelText());

        // Without a selection the caret follows the text and the posted
        // request brings the text to the bottom, the bar with it.
        e.SetSel(0, 0);
        e.SendMessage(WM_VSCROLL, SB_TOP, 0);
        e.InsertString(L"最后\r", cf);
        zqtest::DrainMessages();
        e.GetSel(nStart, nEnd);
        GETTEXTLENGTHEX gtl = {GTL_NUMCHARS | GTL_PRECISE, 1200};
        // This count has the same unit as the selection, a paragraph end being one position, so
        // the caret must equal it exactly.
        EXPECT_EQ(e.SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&gtl, 0), nEnd);
        EXPECT_GT(e.GetScrollMaximum(), 0);
        // The remembered position, the control's real offset and the bar must all stand at the
        // end; any one of them alone could lag behind.
        EXPECT_EQ(e.GetScrollMaximum(), e.GetScrollPosition());
        EXPECT_EQ(e.GetScrollMaximum(), ScrollPosOf(e));
        EXPECT_EQ(e.GetScrollMaximum(), e.GetScrollBar()->GetScrollPos());

        // Lines arriving leave the focus where the user has it; the bar
        // takes it to the edit.
        CEdit input;
        ASSERT_TRUE(input.Create(WS_CHILD | WS_VISIBLE, CRect(0, 200, 100, 220), &f.parent, 8));
        input.SetFocus();
        // Without the focus in the other field to begin with, the check after the insertion would
        // prove nothing.
        ASSERT_EQ(input.m_hWnd, ::GetFocus());
        e.InsertString(L"来了\r", cf);
        zqtest::DrainMessages();
        EXPECT_EQ(input.m_hWnd, ::GetFocus());
        e.GetScrollBar()->ScrollUp();
        EXPECT_EQ(e.m_hWnd, ::GetFocus());
    }
}

// ---- pictures ----

TEST(RichEdit, PicturesInserted) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 300, 150);
        CRichEditCore& e = f.e();
        EXPECT_FALSE(e.InsertImage((CBitmap*)nullptr));
        // A CBitmap with no bitmap attached is refused like a null pointer.
        CBitmap empty;
        EXPECT_FALSE(e.InsertImage(&empty));

        e.InsertString(L"看图", RED, false, 0, nullptr);
        CBitmap picture;
        // Attach passes the bitmap on to the CBitmap, which deletes it at the end of the round.
        picture.Attach(MakePicture(16, 12, RGB(250, 0, 0)));
        EXPECT_TRUE(e.InsertImage(&picture));
        EXPECT_NE(nullptr, picture.GetSafeHandle());   // the caller keeps its own
        EXPECT_EQ(1, ObjectCount(e));
        // Two characters of text and one position for the picture.
        EXPECT_EQ(3, e.GetTextLength());

        // Auto scroll off: the user's selection comes back.
        e.SetAutoScroll(false);
        EXPECT_FALSE(e.IsAutoScroll());
        e.SetSel(0, 1);
        EXPECT_TRUE(e.InsertImage(&picture));
        long nStart = -1, nEnd = -1;
        e.GetSel(nStart, nEnd);
        EXPECT_EQ(0, nStart);
        EXPECT_EQ(1, nEnd);
        EXPECT_EQ(2, ObjectCount(e));

        // The animated picture class is not there: a file becomes a static
        // picture; a file that does not decode inserts nothing.
        std::wstring dir = zqtest::ScratchDir(kind == Skin ? L"richedit_pic_skin" : L"richedit_pic_trans");
        std::wstring bmp = dir + L"face.bmp";
        {
            // The CImage owns the attached bitmap and goes at the end of this block, before the
            // file is handed to the edit.
            CImage image;
            image.Attach(MakePicture(20, 20, RGB(0, 0, 250)));
            ASSERT_TRUE(SUCCEEDED(image.Save(bmp.c_str())));
        }
        e.InsertImage(CString(bmp.c_str()));
        EXPECT_EQ(3, ObjectCount(e));
        // A missing file and an empty name add neither an object nor a character: the count stays
        // at 3, and the length is two characters and three pictures, 5.
        e.InsertImage(CString((dir + L"missing.gif").c_str()));
        e.InsertImage(CString(L""));
        EXPECT_EQ(3, ObjectCount(e));
        EXPECT_EQ(5, e.GetTextLength());
    }
}

// The chat line heads as the lobby ships them are keyed by their top-left
// pixel: as still pictures the key shows the edit's background, not green.
TEST(RichEdit, StillPictureKeyTakesTheBackground) {
    const COLORREF kBack = RGB(232, 238, 244);
    const COLORREF kKey = RGB(0, 255, 1);
    EditFixture f(Skin, 240, 100, true);
    CRichEditCore& e = f.e();
    e.SetBackgroundColor(FALSE, kBack);
    EXPECT_EQ(kBack, e.GetBackColor());
    // Asked a second time because a rich edit has no message that only reads the background:
    // EM_SETBKGNDCOLOR gives the old colour while setting a new one. A getter built on it has to
    // put the colour back.
    EXPECT_EQ(kBack, e.GetBackColor()) << "asking leaves it unchanged";
    const std::wstring Head = zqtest::BinDir() + L"ChatTips\\MEMBER_HEAD.gif";
    CImage Art;
    ASSERT_TRUE(SUCCEEDED(Art.Load(Head.c_str())));
    // Makes sure the art really has the key colour in its corner. With other art, finding no key
    // pixels below would say nothing.
    ASSERT_EQ(kKey, Art.GetPixel(0, 0));
    e.InsertImage(CString(Head.c_str()));
    EXPECT_EQ(1, ObjectCount(e));
    // The predicate is never true, so the pump runs to its limit and the messages waiting for the
    // edit, its painting among them, get their turn.
    zqtest::PumpUntil([] { return false; }, 100);
    zqtest::Capture shown(e.m_hWnd);
    // No key pixel may be left, and the next check looks for a colour of the picture itself, since
    // an edit that drew nothing would pass this one as well.
    EXPECT_EQ(0, zqtest::CountColour(shown, kKey));
    EXPECT_GT(zqtest::CountColour(shown, Art.GetPixel(8, 4)), 0) << "the picture itself";
}

// ---- the context menu and its commands ----

struct MenuAnswer {
    static UINT s_nChoice;
    static POINT s_ptShown;
    static UINT CALLBACK Hook(HWND, HMENU hMenu, POINT ptScreen) {
        s_ptShown = ptScreen;
        for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
            wchar_t sz[64] = L"";
            ::GetMenuStringW(hMenu, i, sz, 64, MF_BYPOSITION);
            UINT nState = ::GetMenuState(hMenu, i, MF_BYPOSITION);
            if (nState & MF_SEPARATOR)
                Record(L"----");
            else
                Record(L"%u %ls%ls", ::GetMenuItemID(hMenu, i), sz, (nState & MF_GRAYED) ? L" (grayed)" : L"");
        }
        // Becomes the chosen command; 0 means the menu was closed without a choice.
        return s_nChoice;
    }
};
UINT MenuAnswer::s_nChoice = 0;
POINT MenuAnswer::s_ptShown = {0, 0};

TEST(RichEdit, ContextMenuFromFlags) {
    EditFixture f(Skin);
    CRichEditCore& e = f.e();
    RICHEDIT_MENU_HOOK pfnOld = CRichEditCore::SetMenuHook(MenuAnswer::Hook);
    e.InsertString(L"一二三四", RED, false, 0, nullptr);
    struct Case {
        DWORD flags;
        bool selection;
        Lines items;
    };
    // The low bits of the flags match the low bits of the command ids: 1025 is 0x401 and needs bit
    // 0x01, 1032 is 0x408 and needs 0x08, 1040 is 0x410 and needs 0x10. So 0x403 gives copy,
    // select all and the separator, and 0x418 gives clear screen, the separator and save. Copy and
    // delete are grayed while nothing is selected.
    const Case cases[] = {
        {0x41F, false,
         {L"1025 复制(&C) \tCtrl+C (grayed)", L"1026 全选(&A) \tCtrl+A", L"1028 删除(&D) (grayed)", L"1032 清除屏幕",
          L"----", L"1040 保存信息..."}},
        {0x41F, true,
         {L"1025 复制(&C) \tCtrl+C", L"1026 全选(&A) \tCtrl+A", L"1028 删除(&D)", L"1032 清除屏幕", L"----",
          L"1040 保存信息..."}},
        {0x403, true, {L"1025 复制(&C) \tCtrl+C", L"1026 全选(&A) \tCtrl+A", L"----"}},
        {0x418, false, {L"1032 清除屏幕", L"----", L"1040 保存信息..."}},
        {0x400, false, {L"----"}},
        {0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        e.SetMenuRightHit(c.flags);
        // Either the two characters at 1 and 2 or just the caret at the start.
        e.SetSel(c.selection ? 1 : 0, c.selection ? 3 : 0);
        // Empties the log, so that the next TakeLog holds only the items of this menu.
        TakeLog();
        e.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(c.items, TakeLog());
    }

    // The chosen command comes back to the edit; the menu stands at the click.
    e.SetMenuRightHit(0x41F);
    // Nothing is selected beforehand, so the full selection found below can only come from the
    // chosen command.
    e.SetSel(0, 0);
    MenuAnswer::s_nChoice = IDM_RICHEDIT_SELECTALL;
    e.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 7));
    TakeLog();
    CPoint ptClick(12, 7);
    // The hook is given screen coordinates while the click was sent in client coordinates.
    e.ClientToScreen(&ptClick);
    EXPECT_EQ(ptClick.x, MenuAnswer::s_ptShown.x);
    EXPECT_EQ(ptClick.y, MenuAnswer::s_ptShown.y);
    EXPECT_STREQ(L"一二三四", e.GetSelText());
    // The answer is static and would otherwise be given to the next menu shown through this hook.
    MenuAnswer::s_nChoice = 0;
    EXPECT_EQ(MenuAnswer::Hook, CRichEditCore::SetMenuHook(pfnOld));
}

// The data handle stays with the clipboard, so the text is copied out under the lock before
// closing. A clipboard that cannot be opened gives a text of its own, which tells it apart from
// one without Unicode text.
std::wstring ClipboardText() {
    std::wstring s;
    if (!::OpenClipboard(nullptr)) return L"(no clipboard)";
    HANDLE h = ::GetClipboardData(CF_UNICODETEXT);
    if (h != nullptr) {
        const wchar_t* p = (const wchar_t*)::GlobalLock(h);
        if (p != nullptr) s = p;
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return s;
}

// Null plays a cancelled dialog. Only the pointer is kept, so the string behind it has to live
// until the command has run.
const wchar_t* g_pszSaveAnswer = nullptr;
BOOL CALLBACK AnswerSave(OPENFILENAMEW* pOfn, BOOL bOpen) {
    // A dialog filter is a list of strings parted by null characters, so %ls logs just its first
    // part, the description.
    Record(L"%ls ext %ls filter %ls", bOpen ? L"open" : L"save", pOfn->lpstrDefExt, pOfn->lpstrFilter);
    if (g_pszSaveAnswer == nullptr) return FALSE;
    lstrcpynW(pOfn->lpstrFile, g_pszSaveAnswer, pOfn->nMaxFile);
    return TRUE;
}
// Logs the message and answers OK at once, so that no box waits for a user during the run.
int CALLBACK AnswerMessageBox(HWND, LPCTSTR lpszText, LPCTSTR, UINT) {
    Record(L"box %ls", lpszText);
    return IDOK;
}

TEST(RichEdit, Commands) {
    EditFixture f(Skin);
    CRichEditCore& e = f.e();
    e.InsertString(L"复制这些字", RED, false, 0, nullptr);

    e.SetSel(2, 4);
    // Empties the clipboard first: text left by another program must not be taken for the copied
    // one.
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_COPY, 0);
    EXPECT_EQ(L"这些", ClipboardText());
    // Takes out the two selected characters although the edit was created read-only. The command
    // has to keep working in that state.
    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_CLEAR, 0);
    EXPECT_EQ(Lines{RunOf(false, RED, L"复制字")}, Runs(e));
    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_SELECTALL, 0);
    EXPECT_STREQ(L"复制字", e.GetSelText());

    // Save: the dialog through its hook; an unwritable place is told.
    std::wstring dir = zqtest::ScratchDir(L"richedit_commands");
    std::wstring file = dir + L"记录.RTF";
    // Folders that do not exist, so the file cannot be created and the save has to fail.
    std::wstring bad = dir + L"no\\such\\folder\\x.rtf";
    AFX_FILEDIALOG_HOOK pfnOldDialog = AfxSetFileDialogHook(AnswerSave);
    AFX_MESSAGEBOX_HOOK pfnOldBox = AfxSetMessageBoxHook(AnswerMessageBox);
    TakeLog();
    const std::wstring dialog = L"save ext RTF filter 文本文件(*.RTF)";
    g_pszSaveAnswer = file.c_str();
    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_SAVE, 0);
    // Only the dialog is logged: a save that works shows no message box. The failing one below
    // logs the dialog and then the box.
    EXPECT_EQ(Lines{dialog}, TakeLog());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(file.c_str()));
    g_pszSaveAnswer = bad.c_str();
    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_SAVE, 0);
    EXPECT_EQ((Lines{dialog, L"box 目标路径不可写，信息保存失败！"}), TakeLog());
    g_pszSaveAnswer = nullptr;   // cancelled
    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_SAVE, 0);
    // After a cancelled dialog neither a message box nor a second dialog may follow.
    EXPECT_EQ(Lines{dialog}, TakeLog());
    // Both hooks apply to the whole program, so the former ones are put back for the tests that
    // come later.
    AfxSetFileDialogHook(pfnOldDialog);
    AfxSetMessageBoxHook(pfnOldBox);

    e.SendMessage(WM_COMMAND, IDM_RICHEDIT_CLEARALL, 0);
    EXPECT_EQ(0, e.GetTextLength());
}

// ---- RTF files ----

TEST(RichEdit, SaveAndLoadRtf) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 380, 200);
        CRichEditCore& e = f.e();
        std::wstring dir = zqtest::ScratchDir(kind == Skin ? L"richedit_rtf_skin" : L"richedit_rtf_trans");
        std::wstring file = dir + L"聊天.rtf";

        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = BLUE;
        e.InsertString(L"张三：", RED, false, 0, nullptr);
        e.InsertString(L"去 http://127.0.0.1/room 看看\r", cf);
        e.InsertHyperLink(L"链接", GREEN);
        CBitmap picture;
        picture.Attach(MakePicture(10, 10, RGB(250, 0, 0)));
        EXPECT_TRUE(e.InsertImage(&picture));
        e.InsertString(L"完", RED, false, 0, nullptr);
        Lines before = Runs(e);
        // The red name, then the blue line as text, address and text, the green link with the
        // picture, and the red end: six runs, with the link at index 4.
        ASSERT_EQ(6u, before.size());
        EXPECT_EQ(RunOf(true, GREEN, L"链接#"), before[4]);   // the picture follows the link's format

        EXPECT_FALSE(e.SaveMessage(nullptr));
        EXPECT_FALSE(e.SaveMessage((dir + L"no\\such\\x.rtf").c_str()));
        ASSERT_TRUE(e.SaveMessage(file.c_str()));

        EditFixture g(kind, 380, 200);
        CRichEditCore& again = g.e();
        // Old text in the second edit shows two things: a load that fails leaves it alone, and one
        // that works replaces it.
        again.InsertString(L"旧的", GREEN, false, 0, nullptr);
        EXPECT_FALSE(again.LoadMessage(nullptr));
        EXPECT_FALSE(again.LoadMessage((dir + L"missing.rtf").c_str()));
        EXPECT_EQ(Lines{RunOf(false, GREEN, L"旧的")}, Runs(again));
        ASSERT_TRUE(again.LoadMessage(file.c_str()));
        Lines after = Runs(again);
        // Text and colours come back, the text after a picture included. The
        // links and the picture only where the platform's RTF keeps them
        // (Wine's writes neither).
        int nObjects = ObjectCount(again);
        // What is left when RTF drops the links and the picture. The three blue runs then have the
        // same key and join into one, and the '#' is gone.
        const Lines textAndColours = {RunOf(false, RED, L"张三："), RunOf(false, BLUE, L"去 http://127.0.0.1/room 看看/"),
                                      RunOf(false, GREEN, L"链接"), RunOf(false, RED, L"完")};
        // Two results are accepted, everything or just text and colours. With the second, the
        // picture has to be gone entirely, not half restored.
        if (after != before) {
            EXPECT_EQ(textAndColours, after);
            EXPECT_EQ(0, nObjects);
        }
        std::wcout << KindName(kind) << L": links and pictures " << (after == before ? L"kept" : L"lost")
                   << L" by RTF" << std::endl;
        // Saved again, the file is replaced, not added to.
        e.CleanScreen();
        // One character after a much longer message: anything left over from the first save would
        // turn up as further runs on loading.
        e.InsertString(L"新", RED, false, 0, nullptr);
        ASSERT_TRUE(e.SaveMessage(file.c_str()));
        ASSERT_TRUE(again.LoadMessage(file.c_str()));
        EXPECT_EQ(Lines{RunOf(false, RED, L"新")}, Runs(again));
    }
}

// ---- word breaks and address characters ----

TEST(RichEdit, WordBreakProcedure) {
    // Positions: a 0, b 1, space 2, c 3, d 4, line feed 5, e 6, f 7, and 8 is the end.
    wchar_t text[] = L"ab cd\nef";
    const int n = 8;
    struct Case {
        int current, code, result;
    };
    // WB_RIGHT from 0 passes "ab" and the space and answers 3; from 3 it goes to the end, 8,
    // without stopping at the line feed. A position of 9 gives 8 as well, and -1 gives 0 to the
    // left. Of the positions asked, only the line feed at 5 counts as a delimiter, not the space
    // at 2. The codes 3 and 99 answer 0.
    const Case cases[] = {
        {2, WB_LEFT, 3},  {1, WB_LEFT, 0},       {0, WB_LEFT, 0},        {8, WB_LEFT, 0},
        {-1, WB_LEFT, 0}, {0, WB_RIGHT, 3},      {2, WB_RIGHT, 3},       {3, WB_RIGHT, 8},
        {9, WB_RIGHT, 8}, {5, WB_ISDELIMITER, 1}, {2, WB_ISDELIMITER, 0}, {8, WB_ISDELIMITER, 0},
        {2, 3, 0},        {2, 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " code " << c.code);
        EXPECT_EQ(c.result, CSkinRichEdit::EditWordBreakProc(text, c.current, n, c.code));
    }
    // Null text of length 0 must be answered without reading it.
    EXPECT_EQ(0, CSkinRichEdit::EditWordBreakProc(nullptr, 0, 0, WB_RIGHT));

}

TEST(RichEdit, AddressCharacters) {
    const std::wstring yes = L"#%&+./0123456789:=?AZaz";
    const std::wstring no = L" -_~!@$*(),;<>[]\"'\r\n\t中";
    for (wchar_t ch : yes) EXPECT_TRUE(CRichEditCore::EfficacyUrlChar(ch)) << (int)ch;
    for (wchar_t ch : no) EXPECT_FALSE(CRichEditCore::EfficacyUrlChar(ch)) << (int)ch;
    EXPECT_TRUE(CRichEditCore::EfficacyUrlString(L"anything"));
}

// ---- links ----

void CALLBACK RecordOpen(HWND, const wchar_t* pszLink) { Record(L"open %ls", pszLink); }

TEST(RichEdit, AllowedLinkPrefixes) {
    // Expects the default list. The prefixes are shared by all edits, so a test that changes them
    // has to put this value back.
    EXPECT_EQ(CString(L"http://127.0.0.1/"), CRichEditCore::GetLinkPrefixes());
    struct Case {
        const wchar_t *prefixes, *link;
        bool allowed;
    };
    const Case cases[] = {
        {L"http://127.0.0.1/", L"http://127.0.0.1/room?id=3", true},
        {L"http://127.0.0.1/", L"http://evil.example/?u=http://127.0.0.1/", false},
        {L"http://127.0.0.1/", L"HTTP://127.0.0.1/", false},
        {L"http://127.0.0.1/", L"", false},
        {L"http://a.com/; http://b.com/ ;", L"http://b.com/x", true},
        {L"http://a.com/;;http://b.com/", L"http://a.com/", true},
        {L"http://a.com/", L"http://a.co", false},
        {L"", L"http://127.0.0.1/", false},
        {L" ; ", L"http://127.0.0.1/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefixes << " " << c.link);
        CRichEditCore::SetLinkPrefixes(c.prefixes);
        EXPECT_EQ(c.allowed, CRichEditCore::IsAllowedLink(c.link));
    }
    EXPECT_FALSE(CRichEditCore::IsAllowedLink(nullptr));
    CRichEditCore::SetLinkPrefixes(L"http://127.0.0.1/");
}

TEST(RichEdit, ClickedLinksOpenThroughTheHook) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 380, 120);
        CRichEditCore& e = f.e();
        RICHEDIT_OPEN_HOOK pfnOld = CRichEditCore::SetOpenHook(RecordOpen);
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = BLUE;
        e.InsertString(L"进 http://127.0.0.1/room?id=3 来\r", cf);
        e.InsertString(L"别 http://evil.example/?u=http://127.0.0.1/ 去\r", cf);
        e.SendMessage(WM_VSCROLL, SB_TOP, 0);
        zqtest::DrainMessages();
        TakeLog();

        // PosFromChar gives the top left corner of the character, and the few pixels added put the
        // click inside it. Button down and up are both sent, as in a real click.
        auto click = [&](int cp) {
            CPoint pt = e.PosFromChar(cp);
            LPARAM lParam = MAKELPARAM(pt.x + 2, pt.y + 4);
            e.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
            e.SendMessage(WM_LBUTTONUP, 0, lParam);
        };
        click(8);    // inside the first address
        EXPECT_EQ(Lines{L"open http://127.0.0.1/room?id=3"}, TakeLog());
        click(0);    // plain text
        EXPECT_EQ(Lines{}, TakeLog());
        long nSecond = e.LineIndex(1);
        click(nSecond + 6);   // the allowed prefix only in its middle
        EXPECT_EQ(Lines{}, TakeLog());

        // The prefixes are a setting.
        CRichEditCore::SetLinkPrefixes(L"http://a.com/;http://evil.example/");
        // The same click is allowed now, and the address that opened before is refused below: a
        // new list replaces the old one and is not added to it.
        click(nSecond + 6);
        EXPECT_EQ(Lines{L"open http://evil.example/?u=http://127.0.0.1/"}, TakeLog());
        click(8);
        EXPECT_EQ(Lines{}, TakeLog());
        // Restored within the loop, because the second kind starts from the default prefixes as
        // well.
        CRichEditCore::SetLinkPrefixes(L"http://127.0.0.1/");
        EXPECT_EQ(RecordOpen, CRichEditCore::SetOpenHook(pfnOld));
    }
}

// ---- scrolling with the edit's own bar ----

TEST(RichEdit, ScrollingInStepWithTheBar) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 240, 100);
        CRichEditCore& e = f.e();
        for (int i = 0; i < 40; i++) e.InsertString(L"一行又一行的聊天内容\r", RED, false, 0, nullptr);
        zqtest::DrainMessages();
        CRect rc;
        e.GetClientRect(&rc);
        const int h = rc.Height();
        const int nMax = e.GetScrollMaximum();
        // The steps below use whole pages up to 2 * h and later the positions 150 and 155. A range
        // this long keeps them clear of the end, except where the end is meant.
        ASSERT_GT(nMax, 3 * h);
        int nMin = -1, nBarMax = -1;
        e.GetScrollBar()->GetScrollRange(&nMin, &nBarMax);
        EXPECT_EQ(0, nMin);
        EXPECT_EQ(nMax, nBarMax);
        EXPECT_EQ(0L, e.GetStyle() & WS_VSCROLL);

        // Calls PreTranslateMessage directly, since a key sent with SendMessage would not pass
        // through it. TRUE means the edit has used the key itself.
        auto key = [&](WPARAM vk) {
            MSG msg = {e.m_hWnd, WM_KEYDOWN, vk, 0};
            return e.PreTranslateMessage(&msg);
        };
        struct Step {
            WPARAM vk;
            int pos;
        };
        // Each step starts where the one before ended, and a page is the client height h. Home,
        // page down and space give 0, h and 2 * h; End and page up give nMax and nMax - h. The
        // second page down at the end stays at nMax and the page up at the top stays at 0.
        const Step steps[] = {
            {VK_HOME, 0},         {VK_NEXT, h},          {VK_SPACE, 2 * h}, {VK_PRIOR, h},
            {VK_END, nMax},       {VK_PRIOR, nMax - h},  {VK_NEXT, nMax},   {VK_NEXT, nMax},
            {VK_HOME, 0},         {VK_PRIOR, 0},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "key " << s.vk);
            EXPECT_TRUE(key(s.vk));
            EXPECT_EQ(s.pos, e.GetScrollPosition());
            EXPECT_EQ(s.pos, ScrollPosOf(e));
            EXPECT_EQ(s.pos, e.GetScrollBar()->GetScrollPos());
        }
        // Lines: the control's own line, the bar with it.
        EXPECT_TRUE(key(VK_DOWN));
        // The height of a line is the control's affair, so the test asks only for some movement
        // down, for agreement of the three positions, and for the way back to 0.
        int nLine = e.GetScrollPosition();
        EXPECT_GT(nLine, 0);
        EXPECT_EQ(nLine, ScrollPosOf(e));
        EXPECT_EQ(nLine, e.GetScrollBar()->GetScrollPos());
        EXPECT_TRUE(key(VK_UP));
        EXPECT_EQ(0, e.GetScrollPosition());
        // Other keys go on.
        EXPECT_FALSE(key('A'));

        // The wheel.
        e.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(20, 20));
        int nWheel = e.GetScrollPosition();
        EXPECT_GT(nWheel, 0);
        EXPECT_EQ(nWheel, ScrollPosOf(e));
        EXPECT_EQ(nWheel, e.GetScrollBar()->GetScrollPos());
        e.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)120), MAKELPARAM(20, 20));
        EXPECT_EQ(0, e.GetScrollPosition());

        // The bar's own movements scroll the text.
        e.GetScrollBar()->ScrollDown();
        EXPECT_GT(ScrollPosOf(e), 0);
        EXPECT_EQ(ScrollPosOf(e), e.GetScrollBar()->GetScrollPos());
        // As from a dragged thumb: the position travels in the high word and the bar's handle in
        // lParam.
        e.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 150), (LPARAM)e.GetScrollBar()->m_hWnd);
        EXPECT_EQ(150, ScrollPosOf(e));
        EXPECT_EQ(150, e.GetScrollPosition());
        EXPECT_EQ(150, e.GetScrollBar()->GetScrollPos());
        // However little the drag, bar and text stay together.
        e.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 155), (LPARAM)e.GetScrollBar()->m_hWnd);
        // After a drag of only 5 pixels no exact position is demanded, just that text, bar and
        // remembered position are the same.
        EXPECT_EQ(ScrollPosOf(e), e.GetScrollBar()->GetScrollPos());
        EXPECT_EQ(ScrollPosOf(e), e.GetScrollPosition());

        // Resizing keeps the range right.
        e.RectifyPos(10, 10, 240, 200, 0);
        zqtest::DrainMessages();
        EXPECT_LT(e.GetScrollMaximum(), nMax);
        e.GetScrollBar()->GetScrollRange(&nMin, &nBarMax);
        EXPECT_EQ(e.GetScrollMaximum(), nBarMax);
        // Cleared, nothing to scroll.
        e.CleanScreen();
        EXPECT_EQ(0, e.GetScrollMaximum());
        EXPECT_EQ(0, e.GetScrollPosition());
    }
}

// Measuring the range draws nothing on the way: what the edit shows after
// lines arrive while the user reads further up is what a full repaint shows.
// The skin edit's bar stays at its right edge when the edit only moves.
TEST(RichEdit, SkinBarFollowsAMove) {
    EditFixture f(Skin, 240, 100, true);
    CSkinRichEdit& e = static_cast<CSkinRichEdit&>(f.e());
    // Only the position changes, from 10,10 to 30,50. The bar is a window of the parent, so
    // Windows does not carry it along; the edit has to move it.
    e.MoveWindow(30, 50, 240, 100);
    CRect rcEdit, rcBar;
    e.GetWindowRect(&rcEdit);
    e.GetSkinScrollBar().GetWindowRect(&rcBar);
    EXPECT_EQ(rcEdit.right, rcBar.left);
    EXPECT_EQ(rcEdit.top, rcBar.top);
    EXPECT_EQ(rcEdit.bottom, rcBar.bottom);
}

// A line into the visible part of a shown edit is drawn by the next paint,
// without anybody redrawing the edit.
TEST(RichEdit, ArrivingLineIsDrawn) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 240, 100, true);
        CRichEditCore& e = f.e();
        // Lets the first painting finish, so that green pixels found later come from a paint after
        // the insertion.
        zqtest::PumpUntil([] { return false; }, 100);
        e.InsertString(L"新来的一行\r", GREEN, false, 0, nullptr);
        zqtest::PumpUntil([] { return false; }, 100);
        zqtest::Capture shown(e.m_hWnd);
        EXPECT_GT(zqtest::CountColour(shown, GREEN), 0);
    }
}

TEST(RichEdit, ArrivingLinesLeaveNoStalePixels) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        EditFixture f(kind, 240, 100, true);
        CRichEditCore& e = f.e();
        // Lines in alternating colours make a row left at an old place differ from the right one.
        for (int i = 0; i < 30; i++)
            e.InsertString(i % 2 ? L"红红红红红红红红\r" : L"蓝蓝蓝蓝蓝蓝蓝蓝\r", i % 2 ? RED : BLUE, false, 0, nullptr);
        e.SetSel(5, 8);   // the user reads the top
        e.SendMessage(WM_VSCROLL, SB_TOP, 0);
        // One page below the top, so the view touches neither end. The two position checks below
        // confirm that the arriving line did not move it to the bottom.
        e.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        zqtest::PumpUntil([] { return false; }, 100);
        e.InsertString(L"新来的一行\r", GREEN, false, 0, nullptr);
        zqtest::PumpUntil([] { return false; }, 100);
        // Taken before the full repaint; a capture after it would hide any stale pixels.
        zqtest::Capture shown(e.m_hWnd);
        e.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        zqtest::Capture repainted(e.m_hWnd);
        int nDiffer = 0, nColoured = 0;
        for (int y = 0; y < shown.Height(); y++)
            for (int x = 0; x < shown.Width(); x++) {
                if (shown.At(x, y) != repainted.At(x, y)) nDiffer++;
                // Counts text pixels, because two blank captures would also be equal.
                if (repainted.At(x, y) == RED || repainted.At(x, y) == BLUE) nColoured++;
            }
        EXPECT_EQ(0, nDiffer);
        EXPECT_GT(nColoured, 0);
        EXPECT_GT(ScrollPosOf(e), 0);
        EXPECT_LT(ScrollPosOf(e), e.GetScrollMaximum());
        zqtest::SaveClientShot(f.parent.m_hWnd, kind == Skin ? L"richedit_skin" : L"richedit_trans");
        if (kind == Trans) {
            // The bar's own pictures over the panel: the up arrow's first
            // frame, the panel in its transparent corner.
            CPngImage Up;
            ASSERT_TRUE(Up.LoadImageW(::GetModuleHandleW(nullptr), L"TRANS_SCROLL_V_UP"));
            CRect rcBar;
            e.GetScrollBar()->GetWindowRect(&rcBar);
            f.parent.ScreenToClient(&rcBar);
            EXPECT_EQ(Up.GetWidth(), rcBar.Width());
            zqtest::Capture Whole(f.parent.m_hWnd);
            // The corner of the arrow must be transparent for the next check: the panel's pixel
            // can show there only if the bar lets its ground through.
            ASSERT_EQ(0, zqtest::PixelOfArt(Up, 0, 0).nAlpha);
            EXPECT_EQ(zqtest::ColorText(zqtest::PixelOfArt(f.parent.m_Panel, rcBar.left, rcBar.top).cr),
                      zqtest::ColorText(Whole.At(rcBar.left, rcBar.top)));
            // An opaque point of the arrow, whose colour must reach the screen unmixed.
            const zqtest::ArtPixel Body = zqtest::PixelOfArt(Up, 3, 7);
            ASSERT_EQ(255, Body.nAlpha);
            EXPECT_EQ(zqtest::ColorText(Body.cr), zqtest::ColorText(Whole.At(rcBar.left + 3, rcBar.top + 7)));
            // Beside the edit, the panel.
            EXPECT_EQ(zqtest::ColorText(zqtest::PixelOfArt(f.parent.m_Panel, 300, 200).cr),
                      zqtest::ColorText(Whole.At(300, 200)));
        }
    }
}

}  // namespace

// gtest prints rectangles by their values.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
