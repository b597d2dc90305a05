// The status pop-up: who owns it, who may hide it, where it shows, and the
// cancel message that only a live owner gets.
#include "hall/frame/GlobalUnits.h"
#include "controls/SkinImage.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// A top-level window standing for a lobby window that waits for a server.
class COwnerWnd : public CWnd {
public:
    bool Make(bool bVisible, int x = 100, int y = 100) {
        return CreateEx(0, nullptr, L"owner", WS_OVERLAPPED | WS_CAPTION | (bVisible ? WS_VISIBLE : 0), x, y, 400,
                        300, nullptr, nullptr) != FALSE;
    }
};

struct CancelPost {
    HWND hWnd;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const CancelPost& o) const { return hWnd == o.hWnd && wParam == o.wParam && lParam == o.lParam; }
};

// The WM_STATUS_CANCEL messages waiting in this thread's queue, taken out.
std::vector<CancelPost> TakeCancelPosts() {
    std::vector<CancelPost> Posts;
    MSG msg;
    while (PeekMessageW(&msg, (HWND)-1, WM_STATUS_CANCEL, WM_STATUS_CANCEL, PM_REMOVE))
        Posts.push_back({msg.hwnd, msg.wParam, msg.lParam});
    while (PeekMessageW(&msg, nullptr, WM_STATUS_CANCEL, WM_STATUS_CANCEL, PM_REMOVE))
        Posts.push_back({msg.hwnd, msg.wParam, msg.lParam});
    return Posts;
}

void ClickCancel(CDlgStatus& Status) {
    Status.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATUS_CANCEL, BN_CLICKED),
                       (LPARAM)::GetDlgItem(Status.GetSafeHwnd(), IDC_STATUS_CANCEL));
}

CPoint Centre(const CRect& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

// A pixel of the glass dialog's composed buffer (bottom-up rows), as a
// colour; CLR_INVALID outside it.
COLORREF Composed(CDlgStatus& Status, int x, int y) {
    DIBSECTION Section = {};
    if (Status.m_hDIBSection == nullptr ||
        GetObjectW(Status.m_hDIBSection, sizeof(Section), &Section) != sizeof(Section))
        return CLR_INVALID;
    const BITMAP& bm = Section.dsBm;
    if (x < 0 || y < 0 || x >= bm.bmWidth || y >= bm.bmHeight) return CLR_INVALID;
    const DWORD* pBits = static_cast<const DWORD*>(bm.bmBits);
    return zqtest::ColorOf(pBits[(size_t)(bm.bmHeight - 1 - y) * bm.bmWidth + x]);
}

// GDI+ text is smoothed and drawn at alpha 254: the glyphs' cores are light
// grey to white, the outline lands a step off its colour.
bool Near(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= 3 && abs(GetGValue(a) - GetGValue(b)) <= 3 &&
           abs(GetBValue(a) - GetBValue(b)) <= 3;
}
bool Light(COLORREF cr) { return GetRValue(cr) >= 200 && GetGValue(cr) >= 200 && GetBValue(cr) >= 200; }

TEST(DlgStatus, OwnerRulesOfShowAndHide) {
    COwnerWnd First, Second;
    ASSERT_TRUE(First.Make(true));
    ASSERT_TRUE(Second.Make(true, 200, 150));
    CDlgStatus& Status = g_GlobalAgent.GetStatusDialog();
    EXPECT_EQ(1, g_GlobalAgent.ShowStatusMessage(L"正在连接服务器，请稍候...", &First, &First, 1));
    ASSERT_NE(nullptr, Status.GetSafeHwnd());
    EXPECT_TRUE(Status.IsWindowVisible());
    EXPECT_EQ(&First, Status.GetStatusOwner());
    EXPECT_STREQ(L"正在连接服务器，请稍候...", Status.GetStatusText());
    EXPECT_TRUE(Status.GetExStyle() & WS_EX_LAYERED);
    zqtest::DrainMessages();
    Status.Refresh();
    zqtest::SaveBitmapShot(Status.m_hDIBSection, L"LobbyStatusPopup");
    // The composition: the face, and the text white with its dark outline,
    // from x = 85 on the line at y = 30.
    {
        int nWhite = 0, nOutline = 0;
        for (int y = 26; y < 48; y++)
            for (int x = 80; x < 260; x++) {
                COLORREF cr = Composed(Status, x, y);
                if (Light(cr)) nWhite++;
                if (Near(cr, RGB(30, 45, 40))) nOutline++;
            }
        EXPECT_GT(nWhite, 20);
        EXPECT_GT(nOutline, 20);
        for (int y = 20; y < 50; y++)
            for (int x = 0; x < 82; x++) ASSERT_EQ(RGB(38, 100, 184), Composed(Status, x, y)) << x << "," << y;
    }

    // A second owner takes it over; the first may no longer hide it.
    EXPECT_EQ(1, g_GlobalAgent.ShowStatusMessage(L"正在进入房间...", &Second, &First, 2));
    EXPECT_EQ(&Second, Status.GetStatusOwner());
    EXPECT_FALSE(g_GlobalAgent.HideStatusMessage(&First));
    EXPECT_TRUE(Status.IsWindowVisible());
    EXPECT_TRUE(g_GlobalAgent.HideStatusMessage(&Second));
    EXPECT_FALSE(Status.IsWindowVisible());

    // A null owner hides it whoever owns it.
    g_GlobalAgent.ShowStatusMessage(L"请稍候", &First, &First, 3);
    EXPECT_TRUE(Status.IsWindowVisible());
    EXPECT_TRUE(g_GlobalAgent.HideStatusMessage(nullptr));
    EXPECT_FALSE(Status.IsWindowVisible());
    First.DestroyWindow();
    Second.DestroyWindow();
}

TEST(DlgStatus, CancelReachesOnlyALiveOwner) {
    COwnerWnd First, Second;
    ASSERT_TRUE(First.Make(true));
    ASSERT_TRUE(Second.Make(true));
    CDlgStatus& Status = g_GlobalAgent.GetStatusDialog();
    TakeCancelPosts();

    g_GlobalAgent.ShowStatusMessage(L"正在连接服务器，请稍候...", &First, &First, 41);
    ClickCancel(Status);
    // Cancel tells the owner and leaves the pop-up to it.
    EXPECT_TRUE(Status.IsWindowVisible());
    g_GlobalAgent.ShowStatusMessage(L"正在连接服务器，请稍候...", &Second, &First, 42);
    Status.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Escape
    std::vector<CancelPost> Expected = {{First.GetSafeHwnd(), 41, 41}, {Second.GetSafeHwnd(), 42, 42}};
    EXPECT_EQ(Expected, TakeCancelPosts());

    // The owner's window is gone: nothing is posted.
    Second.DestroyWindow();
    ClickCancel(Status);
    EXPECT_TRUE(TakeCancelPosts().empty());
    // No owner at all.
    g_GlobalAgent.ShowStatusMessage(L"请稍候", nullptr, nullptr, 43);
    ClickCancel(Status);
    EXPECT_TRUE(TakeCancelPosts().empty());
    g_GlobalAgent.HideStatusMessage(nullptr);
    First.DestroyWindow();
}

TEST(DlgStatus, CentredOnAVisibleParentElseOnTheDesktop) {
    COwnerWnd Visible, Hidden;
    ASSERT_TRUE(Visible.Make(true, 40, 60));
    ASSERT_TRUE(Hidden.Make(false, 300, 200));
    CDlgStatus& Status = g_GlobalAgent.GetStatusDialog();

    g_GlobalAgent.ShowStatusMessage(L"请稍候", &Visible, &Visible, 1);
    CRect rcStatus, rcParent;
    Status.GetWindowRect(&rcStatus);
    Visible.GetWindowRect(&rcParent);
    EXPECT_LE(abs(Centre(rcStatus).x - Centre(rcParent).x), 1);
    EXPECT_LE(abs(Centre(rcStatus).y - Centre(rcParent).y), 1);

    g_GlobalAgent.ShowStatusMessage(L"请稍候", &Hidden, &Hidden, 1);
    CRect rcWork;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    Status.GetWindowRect(&rcStatus);
    EXPECT_LE(abs(Centre(rcStatus).x - Centre(rcWork).x), 1);
    EXPECT_LE(abs(Centre(rcStatus).y - Centre(rcWork).y), 1);
    g_GlobalAgent.HideStatusMessage(nullptr);
    Visible.DestroyWindow();
    Hidden.DestroyWindow();
}

// With the lobby's pictures (HallRes): the window and its composition take
// the background's size, and the pictures replace the plain face.
TEST(DlgStatus, TakesTheSizeOfTheLobbyBackground) {
    HMODULE hHallRes = LoadLibraryW((zqtest::BinDir() + L"HallRes.dll").c_str());
    ASSERT_NE(nullptr, hHallRes);
    typedef void* (*PFN_CREATE)(const GUID&, DWORD);
    PFN_CREATE pfnCreate = reinterpret_cast<PFN_CREATE>(
        reinterpret_cast<void*>(GetProcAddress(hHallRes, "CreateHallResource")));
    ASSERT_NE(nullptr, pfnCreate);
    IHallResource* pResource = static_cast<IHallResource*>(pfnCreate(IID_IHallResource, VER_IHallResource));
    ASSERT_NE(nullptr, pResource);
    g_GlobalUnits.m_HallResourceModule.m_pInterface = pResource;
    ASSERT_TRUE(pResource->FillResourceTable(&g_GlobalUnits.m_HallResourceTable));
    {
        CPngImage Back;
        ASSERT_TRUE(Back.LoadImageW(pResource->GetResInstance(),
                                    reinterpret_cast<const wchar_t*>(g_GlobalUnits.m_HallResourceTable.uResource[80])));
        COwnerWnd Owner;
        ASSERT_TRUE(Owner.Make(true));
        CDlgStatus Status;
        ASSERT_TRUE(Status.ShowStatusMessage(L"请稍候", &Owner, &Owner, 1));
        CRect rcWindow;
        Status.GetWindowRect(&rcWindow);
        EXPECT_EQ(CSize(Back.GetWidth(), Back.GetHeight()), rcWindow.Size());
        Status.Refresh();
        EXPECT_NE(CLR_INVALID, Composed(Status, Back.GetWidth() - 1, Back.GetHeight() - 1));
        EXPECT_EQ(CLR_INVALID, Composed(Status, Back.GetWidth(), 0));
        int nFace = 0;
        for (int y = 0; y < rcWindow.Height(); y++)
            for (int x = 0; x < rcWindow.Width(); x++)
                if (Composed(Status, x, y) == RGB(38, 100, 184)) nFace++;
        EXPECT_LT(nFace, rcWindow.Width() * rcWindow.Height() / 2);
        // The strip from (2, 13) at the animation's offset, its beginning
        // drawn again right after it when it runs out; a tick moves it 4
        // pixels to the left.
        CPngImage Strip;
        ASSERT_TRUE(Strip.LoadImageW(pResource->GetResInstance(),
                                     reinterpret_cast<const wchar_t*>(g_GlobalUnits.m_HallResourceTable.uResource[79])));
        const int nStripRow = 10, nBand = rcWindow.Width() - 4;  // a row above the text and the button
        ASSERT_LT(nStripRow, Strip.GetHeight());
        EXPECT_EQ(0, Status.GetAnimationOffset());
        for (int nTick = 0; nTick < 2; nTick++) {
            SCOPED_TRACE(nTick);
            if (nTick == 1) {
                Status.SendMessage(WM_TIMER, 1, 0);
                Status.Refresh();
            }
            const int nOffset = Status.GetAnimationOffset();
            EXPECT_EQ(Strip.GetWidth() > rcWindow.Width() + 8 ? 4 * nTick : 0, nOffset);
            int nMatches = 0, nCount = 0;
            for (int x = 72; x < 2 + nBand; x++, nCount++)
                if (Near(Composed(Status, x, 13 + nStripRow),
                         Strip->GetPixel((x - 2 + nOffset) % Strip.GetWidth(), nStripRow)))
                    nMatches++;
            EXPECT_GT(nMatches, nCount * 9 / 10) << nCount;
        }
        // No colour key anywhere.
        int nKey = 0;
        for (int y = 0; y < rcWindow.Height(); y++)
            for (int x = 0; x < rcWindow.Width(); x++)
                if (Composed(Status, x, y) == RGB(255, 0, 255)) nKey++;
        EXPECT_EQ(0, nKey);
        zqtest::SaveBitmapShot(Status.m_hDIBSection, L"LobbyStatusPopupPictures");
        Status.DestroyWindow();
        Owner.DestroyWindow();
    }
    g_GlobalUnits.m_HallResourceModule.m_pInterface = nullptr;
    memset(&g_GlobalUnits.m_HallResourceTable, 0, sizeof(g_GlobalUnits.m_HallResourceTable));
    pResource->Release();
    FreeLibrary(hHallRes);
}

}  // namespace
