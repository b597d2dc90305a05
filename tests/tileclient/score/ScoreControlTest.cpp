// The score panel: what it keeps and lays out for a table of game-end
// records, the records it refuses, the pixels at its places (names and flags,
// hand, score rows, the fans' two columns), its show and hide steps as a
// recorded sequence, and a picture of a full panel for a person.
#include <gtest/gtest.h>
#include "games/tileclient/ScoreControl.h"
#include "games/tileclient/GameLogic.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"
#include <string.h>
#include <string>
#include <vector>

namespace {

const COLORREF FELT = RGB(30, 96, 70);
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF NAME = 0xFEFEFE;
const COLORREF YELLOW = 0x00FFFF;
const int VIEW_CX = 800, VIEW_CY = 600;

class TileScore : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"TileScoreTest");
        static bool s_bLoaded = g_CardResource.LoadImages();
        (void)s_bLoaded;
    }
    void SetUp() override {
        zqtest::ScratchLogFolder(L"TileScore");
        g_CardResource.m_cbWildTile = 0;
    }
    int AssertLines() {
        int n = 0;
        for (const std::string& Line : zqtest::TakeAssertLines())
            if (Line.find("ScoreControl") != std::string::npos) n++;
        return n;
    }
};

// A record with four named players and the given hand; nobody won.
tagScoreInfo MakeInfo(std::vector<BYTE> Hand = {}) {
    tagScoreInfo Info;
    memset(&Info, 0, sizeof(Info));
    const wchar_t* Names[] = {L"东家老王", L"南风", L"西门庆余", L"北斗七星"};
    for (int i = 0; i < 4; i++) wcscpy(Info.szUserName[i], Names[i]);
    Info.cbCardCount = (BYTE)Hand.size();
    for (size_t i = 0; i < Hand.size(); i++) Info.cbCardData[i] = Hand[i];
    Info.wWinner = 0;
    Info.wProvideUser = SCORE_NO_CHAIR;
    Info.lGameScore[0] = 24;
    Info.lGameScore[1] = -8;
    Info.lGameScore[2] = -8;
    Info.lGameScore[3] = -8;
    return Info;
}

void AddMeld(tagScoreInfo& Info, std::vector<BYTE> Tiles, WORD wKind) {
    BYTE n = Info.cbWeaveCount++;
    Info.cbCardCountPerWeave[n] = (BYTE)Tiles.size();
    for (size_t i = 0; i < Tiles.size(); i++) Info.cbWeaveCard[n][i] = Tiles[i];
    Info.wWeaveKind[n] = wKind;
}

void Win(tagScoreInfo& Info, WORD wWinner, WORD wProvider) {
    Info.wWinner = wWinner;
    Info.wProvideUser = wProvider;
    Info.dwChiHuKind[wWinner] = 1;
}

const std::vector<BYTE> HAND14 = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x31};

// Draws the panel centred in a view-sized surface.
struct Shot {
    zqtest::Surface s{VIEW_CX, VIEW_CY, FELT};
    explicit Shot(CScoreControl& Score) {
        CDC dc;
        dc.Attach(s.hdc());
        Score.Draw(&dc, VIEW_CX / 2, VIEW_CY / 2);
        dc.Detach();
    }
    // Pixels of the colour; for white and yellow text, of its bright core
    // (the edges are smoothed into the ground).
    int Count(COLORREF cr, int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; y++)
            for (int x = l; x < r; x++)
                if (x >= 0 && y >= 0 && x < s.width() && y < s.height() && Matches(s.At(x, y), cr)) n++;
        return n;
    }
    static bool Matches(COLORREF px, COLORREF cr) {
        int r = GetRValue(px), g = GetGValue(px), b = GetBValue(px);
        if (cr == WHITE || cr == NAME) return r > 200 && g > 200 && b > 200;
        if (cr == YELLOW) return r > 200 && g > 200 && b < 120;
        return px == cr;
    }
};

struct Panel {
    int left, top, c;
};
Panel PlaceOf(const CScoreControl& Score) {
    int l = VIEW_CX / 2 - Score.GetWidth() / 2, t = VIEW_CY / 2 - Score.GetHeight() / 2;
    return {l, t, t + 40};
}

// Size, hand and melds for each kind of round end.
TEST_F(TileScore, RecordsGiveSizeHandAndMelds) {
    const int BASE = 40 + 330 + 30 + 5;
    struct Case {
        const char* what;
        tagScoreInfo info;
        int nHeight, nHand, nMelds;
        BYTE cbCurrent;
    };
    std::vector<Case> Cases;
    Cases.push_back({"nobody won", MakeInfo(), BASE, 0, 0, 0});
    {
        tagScoreInfo i = MakeInfo(HAND14);
        Win(i, 2, 2);
        Cases.push_back({"self-draw of 14", i, BASE, 13, 0, 0x31});
    }
    {
        tagScoreInfo i = MakeInfo(HAND14);
        Win(i, 1, 3);
        Cases.push_back({"discard by a loser", i, BASE + 20, 13, 0, 0x31});
    }
    {
        tagScoreInfo i = MakeInfo(HAND14);
        Win(i, 1, 3);
        i.dwChiHuKind[3] = 1;
        Cases.push_back({"provider also won", i, BASE, 13, 0, 0x31});
    }
    {
        tagScoreInfo i = MakeInfo({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05});
        AddMeld(i, {0x07, 0x07, 0x07, 0x07}, 0x10);
        Win(i, 0, 1);
        Cases.push_back({"kong and eleven", i, BASE + 20, 10, 1, 0x05});
    }
    {
        tagScoreInfo i = MakeInfo({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05});
        AddMeld(i, {0x07, 0x07, 0x07}, 0x08);
        Cases.push_back({"ten, no current", i, BASE, 10, 1, 0});
    }
    for (const Case& k : Cases) {
        CScoreControl Score;
        CFanMask Fans;
        Fans.Add(FAN_ZIMO);
        Score.SetScoreInfo(k.info, Fans);
        EXPECT_EQ(520, Score.GetWidth()) << k.what;
        EXPECT_EQ(k.nHeight, Score.GetHeight()) << k.what;
        const CCardControl& Hand = Score.GetHandControl();
        EXPECT_EQ(k.nHand, Hand.GetHandCount()) << k.what;
        EXPECT_EQ(k.cbCurrent != 0, Hand.HasCurrent()) << k.what;
        EXPECT_EQ(k.cbCurrent, Hand.GetCurrentTile()) << k.what;
        EXPECT_EQ(k.nMelds, Hand.GetMeldCount()) << k.what;
        for (int m = 0; m < k.nMelds; m++) EXPECT_EQ(k.info.cbWeaveCard[m][0], Hand.GetMeldTile(m, 0)) << k.what;
        EXPECT_TRUE(Score.GetFans() == Fans) << k.what;
        EXPECT_FALSE(Score.IsVisible()) << k.what;
        EXPECT_EQ(0, AssertLines()) << k.what;
    }
}

// Counts and chairs out of range are refused with a log line; the panel
// stays reset and draws nothing but its background.
TEST_F(TileScore, RefusesRecordsOutOfRange) {
    struct Case {
        const char* what;
        void (*Spoil)(tagScoreInfo&);
    } const Cases[] = {
        {"15 tiles", [](tagScoreInfo& i) { i.cbCardCount = 15; }},
        {"5 melds", [](tagScoreInfo& i) { i.cbCardCount = 0, i.cbWeaveCount = 5; }},
        {"meld of 2", [](tagScoreInfo& i) { i.cbCardCount = 11, i.cbWeaveCount = 1, i.cbCardCountPerWeave[0] = 2; }},
        {"tiles and melds over 14", [](tagScoreInfo& i) { i.cbWeaveCount = 1, i.cbCardCountPerWeave[0] = 3; }},
        {"provider chair 4", [](tagScoreInfo& i) { i.wProvideUser = 4; }},
        {"winner chair 9", [](tagScoreInfo& i) { i.wWinner = 9; }},
    };
    for (const Case& k : Cases) {
        CScoreControl Score;
        tagScoreInfo Info = MakeInfo(HAND14);
        Win(Info, 1, 1);
        k.Spoil(Info);
        CFanMask Fans;
        Fans.Add(FAN_QIDUI);
        Score.SetScoreInfo(Info, Fans);
        EXPECT_EQ(1, AssertLines()) << k.what;
        EXPECT_EQ(0, Score.GetScoreInfo().cbCardCount) << k.what;
        EXPECT_EQ(0, Score.GetHandControl().GetHandCount()) << k.what;
        EXPECT_TRUE(Score.GetFans().IsEmpty()) << k.what;
    }
    // Names without an end are cut at the last character.
    CScoreControl Score;
    tagScoreInfo Info = MakeInfo(HAND14);
    Win(Info, 0, 0);
    for (int c = 0; c < 4; c++) wmemset(Info.szUserName[c], L'名', SCORE_NAME_LEN);
    Score.SetScoreInfo(Info, CFanMask());
    EXPECT_EQ(SCORE_NAME_LEN - 1, (int)wcslen(Score.GetScoreInfo().szUserName[3]));
    Score.SetVisible(true);
    Shot Drawn(Score);
    EXPECT_EQ(0, AssertLines());
}

// The names line: the provider, the flag and the winner on a discard; the
// winner and the self-draw flag otherwise; nothing when nobody won.
TEST_F(TileScore, NamesAndFlagsAtTheirPlaces) {
    CPngImage ZiMo, FangPao;
    ASSERT_TRUE(ZiMo.LoadImageW(GetModuleHandleW(nullptr), L"FLAG_ZIMO"));
    ASSERT_TRUE(FangPao.LoadImageW(GetModuleHandleW(nullptr), L"FLAG_FANGPAO"));
    auto FlagPixel = [](CPngImage& Image) {
        zqtest::Surface s(Image.GetWidth(), Image.GetHeight(), FELT);
        CDC dc;
        dc.Attach(s.hdc());
        Image.DrawImage(&dc, 0, 0);
        dc.Detach();
        return s.At(4, 15);
    };
    const COLORREF crZiMo = FlagPixel(ZiMo), crFangPao = FlagPixel(FangPao);
    ASSERT_NE(crZiMo, crFangPao);
    const int W = FangPao.GetWidth();
    struct Case {
        const char* what;
        WORD wWinner, wProvider;
        bool bFirst, bSecond;
        int nFlagY;
        COLORREF crFlag;
    } const Cases[] = {
        {"self-draw", 2, 2, true, false, -7, crZiMo},
        {"discard", 1, 3, true, true, -5, crFangPao},
        {"nobody", 0, SCORE_NO_CHAIR, false, false, 0, 0},
    };
    for (const Case& k : Cases) {
        CScoreControl Score;
        tagScoreInfo Info = MakeInfo();
        if (k.wProvider != SCORE_NO_CHAIR) Win(Info, k.wWinner, k.wProvider);
        Score.SetScoreInfo(Info, CFanMask());
        Score.SetVisible(true);
        Shot S(Score);
        Panel P = PlaceOf(Score);
        EXPECT_EQ(k.bFirst, S.Count(NAME, P.left + 42, P.c, P.left + 142, P.c + 15) > 10) << k.what;
        int x2 = P.left + 162 + W + 30;
        EXPECT_EQ(k.bSecond, S.Count(NAME, x2, P.c, x2 + 100, P.c + 15) > 10) << k.what;
        // The flag's body just inside its left edge.
        if (k.bFirst) EXPECT_EQ(k.crFlag, S.s.At(P.left + 162 + 4, P.c + k.nFlagY + 15)) << k.what;
        for (COLORREF cr : {crZiMo, crFangPao})
            if (cr != k.crFlag) EXPECT_EQ(0, S.Count(cr, P.left + 150, P.c - 10, P.left + 240, P.c + 30)) << k.what;
    }
}

// The hand centred on cx - 15 under the names line, 13 tiles in a row and the
// 14th apart; without tiles nothing is drawn there.
TEST_F(TileScore, HandUnderTheNames) {
    CScoreControl Score;
    tagScoreInfo Info = MakeInfo(HAND14);
    Win(Info, 0, 0);
    Score.SetScoreInfo(Info, CFanMask());
    Score.SetVisible(true);
    Shot S(Score);
    Panel P = PlaceOf(Score);
    const CCardControl& Hand = Score.GetHandControl();
    CRect rc = Hand.GetControlRect();
    EXPECT_EQ(P.c + 15, rc.top);
    // Thirteen table tiles centred on the anchor, the drawn one 10 px apart.
    const int fw = g_CardResource.m_TableBottom.GetWidth();
    ASSERT_GT(fw, 0);
    EXPECT_EQ(13 * fw + 10 + fw + 8, rc.Width());
    EXPECT_NEAR(VIEW_CX / 2 - 15, rc.left + (13 * fw + 8) / 2, 1);
    CRect rcLast(rc.left, rc.top, rc.left + 13 * fw, rc.bottom);
    CRect rcCurrent(rcLast.right + 10, rc.top, rcLast.right + 10 + fw, rc.bottom);

    CScoreControl Empty;
    tagScoreInfo None = MakeInfo();
    Win(None, 0, 0);
    Empty.SetScoreInfo(None, CFanMask());
    Empty.SetVisible(true);
    Shot E(Empty);
    int nDiffer = 0, nGap = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++) {
            if (S.s.At(x, y) != E.s.At(x, y)) nDiffer++;
            if (x > rcLast.right + 1 && x < rcCurrent.left - 1 && S.s.At(x, y) != E.s.At(x, y)) nGap++;
        }
    EXPECT_GT(nDiffer, rc.Width() * rc.Height() / 2);
    EXPECT_EQ(0, nGap);
}

// Four score rows, one per chair, 26 px apart with their bottoms from top + 300.
TEST_F(TileScore, ScoreRowsPerChair) {
    CScoreControl Score;
    tagScoreInfo Info = MakeInfo();
    Info.lGameScore[2] = -1234567890123LL;
    Score.SetScoreInfo(Info, CFanMask());
    Score.SetVisible(true);
    Shot S(Score);
    Panel P = PlaceOf(Score);
    for (int i = 0; i < 4; i++) {
        int b = P.top + 300 + 26 * i;
        EXPECT_GT(S.Count(WHITE, P.left + 42, b - 14, P.left + 200, b), 10) << i;   // name
        EXPECT_GT(S.Count(WHITE, P.left + 260, b - 14, P.left + 297, b), 10) << i;  // score, right-aligned
        EXPECT_GT(S.Count(WHITE, P.left + 302, b - 14, P.left + 316, b), 10) << i;  // "分"
        EXPECT_EQ(0, S.Count(WHITE, P.left + 320, b - 14, P.left + 454, b)) << i;
        // Nothing between two rows.
        EXPECT_EQ(0, S.Count(WHITE, P.left + 42, b + 1, P.left + 454, b + 9)) << i;
    }
    // The over-long score stays inside its rectangle.
    EXPECT_EQ(0, S.Count(WHITE, P.left + 200, P.top + 352 - 14, P.left + 206, P.top + 352));
}

// The fans in table order, two to a row; then the flowers and the total.
TEST_F(TileScore, FansFillTwoColumns) {
    // Entry k: its text band, white or yellow in the name, value and unit.
    auto Entry = [](const Shot& S, const Panel& P, int k, COLORREF cr, int& nName, int& nValue, int& nUnit) {
        int x = P.left + (k % 2) * 245, y = P.top + (k / 2) * 18;
        nName = S.Count(cr, x + 49, y + 158, x + 174, y + 171);
        nValue = S.Count(YELLOW, x + 175, y + 158, x + 205, y + 171);
        nUnit = S.Count(cr, x + 210, y + 158, x + 230, y + 171);
    };
    struct Case {
        const char* what;
        BYTE cbFlower, cbTotal;
        int nWhite, nYellow;   // white entries, then yellow ones
    } const Cases[] = {
        {"five fans", 0, 0, 5, 0},
        {"flowers", 3, 0, 6, 0},
        {"flowers and total", 3, 45, 6, 1},
        {"total only", 0, 42, 5, 1},
    };
    for (const Case& k : Cases) {
        CScoreControl Score;
        tagScoreInfo Info = MakeInfo();
        Info.cbFlowerFan = k.cbFlower;
        Info.cbTotalFan = k.cbTotal;
        CFanMask Fans;
        // Given out of table order; listed in it.
        for (DWORD f : {FAN_DASIXI, FAN_QIDUI, FAN_ZIMO, FAN_TINGPAI, FAN_HUNYISE}) Fans.Add(f);
        Score.SetScoreInfo(Info, Fans);
        Score.SetVisible(true);
        Shot S(Score);
        Panel P = PlaceOf(Score);
        int n = 0, nName, nValue, nUnit;
        for (; n < k.nWhite; n++) {
            Entry(S, P, n, WHITE, nName, nValue, nUnit);
            EXPECT_GT(nName, 10) << k.what << " " << n;
            EXPECT_GT(nValue, 2) << k.what << " " << n;
            EXPECT_GT(nUnit, 10) << k.what << " " << n;
        }
        for (; n < k.nWhite + k.nYellow; n++) {
            Entry(S, P, n, YELLOW, nName, nValue, nUnit);
            EXPECT_GT(nName, 10) << k.what << " " << n;
            EXPECT_GT(nUnit, 10) << k.what << " " << n;
            Entry(S, P, n, WHITE, nName, nValue, nUnit);
            EXPECT_EQ(0, nName + nUnit) << k.what << " " << n;
        }
        Entry(S, P, n, WHITE, nName, nValue, nUnit);
        EXPECT_EQ(0, nName + nValue + nUnit) << k.what << " after " << n;
        Entry(S, P, n, YELLOW, nName, nValue, nUnit);
        EXPECT_EQ(0, nName + nValue + nUnit) << k.what << " after " << n;
    }
    // Table order: the first entry is the one-fan self-draw, whose value is
    // narrower than the 88 of the big four winds, listed fifth.
    CScoreControl Score;
    CFanMask Fans;
    for (DWORD f : {FAN_DASIXI, FAN_QIDUI, FAN_ZIMO, FAN_TINGPAI, FAN_HUNYISE}) Fans.Add(f);
    Score.SetScoreInfo(MakeInfo(), Fans);
    Score.SetVisible(true);
    Shot S(Score);
    Panel P = PlaceOf(Score);
    int nOne, nEightyEight, nName, nUnit;
    Entry(S, P, 0, WHITE, nName, nOne, nUnit);
    Entry(S, P, 4, WHITE, nName, nEightyEight, nUnit);
    EXPECT_LT(nOne, nEightyEight);
}

// Reset, fill, show and hide as the dialog drives them, each step drawn.
TEST_F(TileScore, ShowAndHideSequence) {
    CScoreControl Score;
    auto Step = [&](const wchar_t* pszStep) {
        Shot S(Score);
        int nPanel = S.Count(FELT, 0, 0, VIEW_CX, VIEW_CY);
        zqtest::Record(L"%s: %s", pszStep, nPanel == VIEW_CX * VIEW_CY ? L"blank" : L"panel");
    };
    zqtest::TakeLog();
    tagScoreInfo Info = MakeInfo(HAND14);
    Win(Info, 3, 3);
    Step(L"new");
    Score.SetScoreInfo(Info, CFanMask());
    Step(L"filled");
    Score.SetVisible(true);
    Step(L"shown");
    Score.ResetScore();
    Step(L"reset");
    EXPECT_EQ(0, Score.GetHandControl().GetHandCount());
    EXPECT_EQ(0, Score.GetHandControl().GetMeldCount());
    Score.SetScoreInfo(Info, CFanMask());
    Score.SetVisible(true);
    Step(L"shown again");
    Score.SetVisible(false);
    Step(L"hidden");
    std::vector<std::wstring> Expected = {L"new: blank",   L"filled: blank",      L"shown: panel",
                                          L"reset: blank", L"shown again: panel", L"hidden: blank"};
    EXPECT_EQ(Expected, zqtest::TakeLog());
}

// A full panel over the table for a person to look at.
TEST_F(TileScore, Screenshot) {
    CScoreControl Score;
    tagScoreInfo Info = MakeInfo({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05});
    AddMeld(Info, {0x07, 0x07, 0x07}, 0x08);
    Win(Info, 0, 2);
    Info.cbFlowerFan = 2;
    Info.cbTotalFan = 13;
    CFanMask Fans;
    for (DWORD f : {FAN_PINGHE, FAN_DUANYAO, FAN_YIBANGAO, FAN_QUEYIMEN, FAN_MENQIANQING}) Fans.Add(f);
    Score.SetScoreInfo(Info, Fans);
    Score.SetVisible(true);
    Shot S(Score);
    EXPECT_FALSE(zqtest::SaveBitmapShot(S.s.bitmap(), L"TileScore_panel").empty());
}

}  // namespace
