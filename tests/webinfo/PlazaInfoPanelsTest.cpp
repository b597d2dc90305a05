// The champion panel drawn with fixture winner lists, and the notice box's
// notices and rotation in a rich edit; screenshots under build/screenshots.
#include "hall/frame/PlazaInfoPanels.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <richedit.h>
#include <string>
#include <vector>

using namespace zqtest;

namespace {

// Both surfaces are filled with this colour before the plaza picture goes on, so pixels outside
// the picture still compare equal.
const COLORREF kBack = RGB(40, 60, 110);

// Records DrawUserFace and paints a red square where the face goes.
class CRecordingAvatarView : public IAvatarView {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    BYTE GetFaceCount() override { return 1; }
    int GetFaceWidth() override { return 48; }
    int GetFaceHeight() override { return 48; }
    void DrawUserFace(CDC* pDC, int x, int y, BYTE cbFace, DWORD dwUserID, BYTE cbVersion, bool bOffLine,
                      bool bFramed) override {
        // The log line holds position, face, user, version, offline and framed in that order:
        // "face 758,121 3 1001 2 0 0" is face 3 of user 1001 with version 2 at (758, 121), neither
        // offline nor framed.
        Record(L"face %d,%d %u %lu %u %d %d", x, y, (unsigned)cbFace, (unsigned long)dwUserID, (unsigned)cbVersion,
               (int)bOffLine, (int)bFramed);
        // The square has the size GetFaceWidth and GetFaceHeight report. Drawn at x 758 it ends at
        // 806, left of the header rectangle that starts at 848, so the face alone cannot make the
        // header check pass.
        pDC->FillSolidRect(x, y, 48, 48, RGB(220, 0, 0));
    }
};

// Whether anything but the ground lies in the rectangle.
bool Drawn(const Surface& Canvas, const Surface& Ground, const CRect& rc) {
    // The right and bottom edges are exclusive, and the scan ends at the first pixel that differs.
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (Canvas.At(x, y) != Ground.At(x, y)) return true;
    return false;
}

// The plaza's background from HallRes, the ground the panel is drawn on.
bool PaintPlazaGround(Surface& Canvas) {
    // The module and the picture are static, loaded once and kept for later calls. Without the DLL
    // the picture stays null and the function returns false, which ends the test at its ASSERT.
    static HMODULE s_hHallRes = LoadLibraryW((BinDir() + L"HallRes.dll").c_str());
    static CImage s_Back;
    if (s_Back.IsNull() && s_hHallRes != nullptr) s_Back.LoadFromPngResource(s_hHallRes, L"LOBBY_PLAZA_PLAZA_BACK");
    return !s_Back.IsNull() && s_Back.BitBlt(Canvas.hdc(), 0, 0);
}

std::wstring WinnerFixture(int nCells) {
    std::wstring Text = L"3#1001#2#雀神张三丰#12#本周冠军#36#880000#";
    static const wchar_t* const kNames[] = {L"李四", L"王五五五五五五五五五", L"赵六"};
    // Cells come in threes, a place, a name and a number: i = 3, 4, 5 gives "2", the long name and
    // "500". With 31 cells the last one, i = 30, is "11" alone at the start of an eleventh row.
    for (int i = 0; i < nCells; i++)
        Text += (i % 3 == 1 ? std::wstring(kNames[(i / 3) % 3]) : std::to_wstring(i % 3 == 0 ? i / 3 + 1 : 100 * i)) +
                L"#";
    return Text;
}

}  // namespace

TEST(PlazaInfoPanels, ChampionPanel) {
    const CRect kHeader(848, 121, 1012, 175);
    const CRect kFirstRow(752, 205, 1010, 220);   // row 0 of the table
    // Rows are 20 pixels apart, so row 9 starts at 205 + 9 * 20 = 385.
    const CRect kTenthRow(752, 385, 1010, 400);   // row 9
    // pszName labels failures and names the screenshot. In the third case "x" is not a number, so
    // no face is drawn, yet the header and the single row a, b, c are.
    struct Case {
        const wchar_t* pszName;
        std::wstring Text;
        std::vector<std::wstring> Calls;
        bool bHeader, bFirstRow, bTenthRow;
    } const kCases[] = {
        {L"ChampionPanel", WinnerFixture(31), {L"face 758,121 3 1001 2 0 0"}, true, true, true},
        {L"ChampionPanelHeaderOnly", L"3#1001#2#名#", {L"face 758,121 3 1001 2 0 0"}, true, false, false},
        {L"ChampionPanelNoAvatar", L"x#1001#2#名#1#标题#2#3#a#b#c#", {}, true, true, false},
        {L"ChampionPanelEmpty", L"", {}, false, false, false},
    };
    CRecordingAvatarView AvatarView;
    for (const Case& c : kCases) {
        Surface Canvas(1024, 420, kBack), Ground(1024, 420, kBack);
        ASSERT_TRUE(PaintPlazaGround(Canvas));
        ASSERT_TRUE(PaintPlazaGround(Ground));
        CDC dc;
        // The CDC only borrows the surface's device context. Without the Detach after drawing, its
        // destructor would delete a context that Canvas still uses.
        dc.Attach(Canvas.hdc());
        TakeLog();
        CChampionPanel::Draw(&dc, c.Text.c_str(), &AvatarView);
        dc.Detach();
        EXPECT_EQ(c.Calls, TakeLog()) << c.pszName;
        EXPECT_EQ(c.bHeader, Drawn(Canvas, Ground, kHeader)) << c.pszName;
        EXPECT_EQ(c.bFirstRow, Drawn(Canvas, Ground, kFirstRow)) << c.pszName;
        EXPECT_EQ(c.bTenthRow, Drawn(Canvas, Ground, kTenthRow)) << c.pszName;
        // Nothing outside the panel; the 31st cell (row 10) is not drawn.
        EXPECT_FALSE(Drawn(Canvas, Ground, CRect(0, 0, 740, 420))) << c.pszName;
        EXPECT_FALSE(Drawn(Canvas, Ground, CRect(740, 405, 1024, 420))) << c.pszName;
        EXPECT_FALSE(Drawn(Canvas, Ground, CRect(740, 0, 1024, 84))) << c.pszName;
        SaveBitmapShot(Canvas.bitmap(), c.pszName);
    }
}

TEST(PlazaInfoPanels, NoticeBox) {
    CWnd Parent;
    ASSERT_TRUE(Parent.CreateEx(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 80), nullptr, 0));
    CRichEditCtrl Edit;
    ASSERT_TRUE(Edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(10, 10, 690, 70), &Parent,
                            IDC_PLAZA_NOTICE_BOX));
    Edit.SetWindowText(L"before");
    // The steps run in order on one box, so each starts from the notices and index the one before
    // left. The period returned belongs to the notice that comes next, not the one shown: showing
    // "abcdef" (1 minute) returns 120000, the 2 minutes of "wxyz".
    struct Step {
        const wchar_t* pszRebuild;   // null: the rotation timer fires
        DWORD dwDelay;               // the rotation timer's next period, 0: none
        const wchar_t* pszShown;
        int nIndex;
    } const kSteps[] = {
        {L"0:5,x", 0, L"before", 0},
        {L"6:1,abcdef4:2,wxyz", 120000, L"    abcdef", 0},
        {nullptr, 0, L"    wxyz", 1},
        {nullptr, 0, L"    wxyz", 1},   // the last notice stays
        {L"3:1,a#b", 0, L"    a\rb", 0},
        {L"1:1,a1:2,b8:3,系统公告", 120000, L"    a", 0},
        {nullptr, 180000, L"    b", 1},
        {nullptr, 0, L"    系统公告", 2},
    };
    CNoticeBox Box;
    for (const Step& s : kSteps) {
        DWORD dwDelay = s.pszRebuild != nullptr ? Box.Rebuild(s.pszRebuild, &Edit) : Box.Rotate(&Edit);
        CString strText;
        Edit.GetWindowText(strText);
        strText.Replace(L"\r\n", L"\r");
        std::wstring Label = s.pszRebuild != nullptr ? s.pszRebuild : L"(timer)";
        EXPECT_EQ(s.dwDelay, dwDelay) << testing::PrintToString(Label);
        EXPECT_STREQ(s.pszShown, strText) << testing::PrintToString(Label);
        EXPECT_EQ(s.nIndex, Box.GetShownIndex()) << testing::PrintToString(Label);
    }
    // The notice is black.
    Edit.SetSel(0, -1);
    CHARFORMAT2 Format = {};
    Format.cbSize = sizeof(Format);
    Edit.GetSelectionCharFormat(Format);
    // The mask bit says the whole selection has one colour. With CFE_AUTOCOLOR set, crTextColor
    // would be ignored, so both are checked before the colour itself.
    EXPECT_NE(0u, Format.dwMask & CFM_COLOR);
    EXPECT_EQ(0u, Format.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(RGB(0, 0, 0), Format.crTextColor);
    // Dropping the selection keeps its highlight out of the screenshot, and pumping messages lets
    // the control repaint first.
    Edit.SetSel(0, 0);
    Pump(100);
    SaveClientShot(Parent.GetSafeHwnd(), L"NoticeBox");
    Edit.DestroyWindow();
    Parent.DestroyWindow();
}
