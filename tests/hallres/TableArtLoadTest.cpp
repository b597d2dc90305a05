// The games' table art of the program folder (make_table_art.py's output)
// read by the room's table resource: pictures, colours and the places of
// each layout the room draws.
#include "hall/room/TableResource.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string RectText(const RECT& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

TEST(TableArtLoad, EveryGameFolderLoadsWithItsPlaces) {
    HMODULE hHallRes = LoadLibraryW((zqtest::TestDir() + L"HallRes.dll").c_str());
    ASSERT_NE(nullptr, hHallRes);
    const std::wstring Program = zqtest::TestDir() + L"..\\bin\\";
    // folder, chairs of the server, layout the room draws, its chairs as the
    // ini gives them (a layout without a section falls back to layout 0)
    struct Case {
        const wchar_t* pszFolder;
        WORD wChairs;
        int nLayout;
        std::vector<std::string> Chairs;
        POINT ptReady0;
    } kCases[] = {
        {L"TileClient", 4, 3, {"85,4,135,54", "164,71,214,121", "85,138,135,188", "6,71,56,121"}, {62, 20}},
        {L"BullClient", 100, 0, {"85,136,135,186", "0,0,0,0"}, {62, 150}},
        {L"Baccarat", 100, 0, {"85,136,135,186", "0,0,0,0"}, {62, 150}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pszFolder, c.pszFolder + wcslen(c.pszFolder)));
        CTableResource Res;
        Res.SetResourcePlaces(Program.c_str(), hHallRes);
        tagGameServerInfo Server = {};
        Server.wServerType = 2;
        ASSERT_TRUE(Res.LoadTableResource(c.pszFolder, c.wChairs, &Server));
        EXPECT_EQ(220, Res.m_wTableWidth);
        EXPECT_EQ(196, Res.m_wTableHeight);
        EXPECT_EQ(RGB(0x1E, 0x2D, 0x4B), Res.m_crAccounts);
        EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), Res.m_crTableID);
        for (size_t i = 0; i < c.Chairs.size(); i++) EXPECT_EQ(c.Chairs[i], RectText(Res.m_rcChair[c.nLayout][i])) << i;
        EXPECT_EQ(c.ptReady0.x, Res.m_ptReady[c.nLayout][0].x);
        EXPECT_EQ(c.ptReady0.y, Res.m_ptReady[c.nLayout][0].y);
        EXPECT_FALSE(IsRectEmpty(&Res.m_rcTableID));
        // the kind's own marks and face back, not HallRes's stand-ins
        EXPECT_FALSE(Res.m_ImageFaceBack.IsNull());
        EXPECT_FALSE(Res.m_ImageReady.IsNull());
        EXPECT_FALSE(Res.m_ImageLock.IsNull());
        EXPECT_EQ(20, Res.m_ImageReady.GetWidth());
        EXPECT_EQ(48, Res.m_ImageFaceBack.GetWidth());
        // the focus frame: two frames as wide as a face and its margin
        EXPECT_EQ(112, Res.m_ImageFocus.GetWidth());
        EXPECT_EQ(56, Res.m_ImageFocus.GetHeight());
        Res.DestroyTableResource();
    }
    FreeLibrary(hHallRes);
}

}  // namespace
