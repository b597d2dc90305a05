// The lobby's pictures in their windows: the about box shows its whole
// picture, the option dialog's close button is one frame of its strip, and
// no colour key shows in a glass dialog's composition.
#include "hall/frame/DlgAbout.h"
#include "hall/frame/DlgSystemOption.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "CardHallTestUtil.h"
#include "doubles/LobbyDoubles.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using lobbytest::ClickControl;
using lobbytest::ModalScript;

namespace {

// The dialogs run without an owner: what is checked is their own look.
class LobbyArt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, GetHallResInstance()); }
    lobbytest::ScriptedHints m_Hints;
};

// One frame of a five-frame bitmap strip of the lobby's resource table.
CSize StripFrameSize(UINT uIndex) {
    HBITMAP hBitmap = (HBITMAP)::LoadImageW(GetHallResInstance(), MAKEINTRESOURCEW(GetHallBitmapID(uIndex)),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    BITMAP bm = {};
    if (hBitmap != nullptr) ::GetObjectW(hBitmap, sizeof(bm), &bm);
    if (hBitmap != nullptr) ::DeleteObject(hBitmap);
    return CSize(bm.bmWidth / 5, bm.bmHeight);
}

int KeyPixels(const zqtest::Capture& Shot) {
    int nKey = 0;
    for (int y = 0; y < Shot.Height(); y++)
        for (int x = 0; x < Shot.Width(); x++)
            if (Shot.At(x, y) == RGB(255, 0, 255)) nKey++;
    return nKey;
}

TEST_F(LobbyArt, TheAboutBoxShowsItsWholePicture) {
    CDlgAbout Dlg(nullptr);
    ModalScript Script([&](HWND hDlg) {
        ASSERT_FALSE(Dlg.m_ImageBack.IsNull());
        CRect rc;
        ::GetClientRect(hDlg, &rc);
        EXPECT_EQ(CSize(Dlg.m_ImageBack.GetWidth(), Dlg.m_ImageBack.GetHeight()), rc.Size());
        ::UpdateWindow(hDlg);
        // The corners' insides and the right part, away from the texts and
        // the close button.
        zqtest::Capture Shot(hDlg);
        for (CPoint pt : {CPoint(rc.Width() - 12, 40), CPoint(rc.Width() - 8, rc.Height() / 2),
                          CPoint(rc.Width() - 12, rc.Height() - 12), CPoint(12, rc.Height() - 12)})
            EXPECT_EQ(zqtest::ColorText(Dlg.m_ImageBack->GetPixel(pt.x, pt.y)), zqtest::ColorText(Shot.At(pt.x, pt.y)))
                << pt.x << "," << pt.y;
        EXPECT_EQ(0, KeyPixels(Shot));
        ClickControl(hDlg, IDOK);
    }, true);
    EXPECT_EQ(IDOK, Dlg.DoModal());
    EXPECT_TRUE(Script.Ran());
}

TEST_F(LobbyArt, TheOptionDialogsCloseButtonIsOneFrameOfItsStrip) {
    CDlgSystemOption Dlg(nullptr);
    ModalScript Script([&](HWND hDlg) {
        CRect rcClient, rcClose;
        ::GetClientRect(hDlg, &rcClient);
        ::GetWindowRect(::GetDlgItem(hDlg, 1116), &rcClose);
        ::ScreenToClient(hDlg, reinterpret_cast<POINT*>(&rcClose.left));
        ::ScreenToClient(hDlg, reinterpret_cast<POINT*>(&rcClose.right));
        EXPECT_EQ(StripFrameSize(99), rcClose.Size());
        EXPECT_EQ(CPoint(rcClient.Width() - rcClose.Width() - 5, 27), rcClose.TopLeft());
        Dlg.Refresh();
        EXPECT_EQ(0, KeyPixels(zqtest::Capture(Dlg.m_hDIBSection)));
        ClickControl(hDlg, IDCANCEL);
    }, true);
    EXPECT_EQ(IDCANCEL, Dlg.DoModal());
    EXPECT_TRUE(Script.Ran());
}

}  // namespace
