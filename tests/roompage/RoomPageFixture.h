// What the room page tests share: the process set-up the lobby's start-up
// does for a room page, and the lobby's server list holding the TileClient
// kind and one server on the local game server's port.
#pragma once
#include <commctrl.h>
#include <memory>
#include <string>
#include <wchar.h>

#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomProtocol.h"
#include "hall/room/TableFrame.h"
#include "hall/room/UserManager.h"
#include "servers/LocalRoom.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace roompage {

// Rich edits, common controls, the program folder, HallRes and avatars.
inline void SetUpRoomProcess() {
    AfxInitRichEdit2();
    INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&Controls);
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str()));
    if (g_GlobalUnits.m_HallResourceModule.m_pInterface == nullptr) {
        ASSERT_TRUE(g_GlobalUnits.m_HallResourceModule.LoadComponent());
    }
    g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
    if (g_GlobalUnits.m_AvatarViewModule.m_pInterface == nullptr) g_GlobalUnits.m_AvatarViewModule.LoadComponent();
}

// The application and the process set-up; false when it failed.
inline bool StartLobbyForRooms() {
    static CWinApp s_App(L"RoomPageTest");
    SetUpRoomProcess();
    return !::testing::Test::HasFatalFailure();
}

// player1 logged on, and the main frame the page is a child of.
inline void BeginRoomTest(CWnd& Frame) {
    memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    g_GlobalUnits.m_LogonUser.dwUserID = 10001;
    wcscpy(g_GlobalUnits.m_LogonUser.szPasswordToken, L"E10ADC3949BA59ABBE56E057F20F883E");
    Frame.CreateEx(0, AfxRegisterWndClass(0), L"CardHall", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                   CRect(0, 0, 1000, 700), nullptr, 0);
    zqtest::TakeLog();
}

// Makes the page in the frame at the size, binds the server and connects;
// true once the room is in service.
template <class TRoom>
bool OpenRoomPage(TRoom& Room, CWnd& Frame, CListServer* pListServer, int cx, int cy, DWORD dwSettle = 300) {
    if (!Room.CreatePage(&Frame)) return false;
    Room.MoveWindow(0, 0, cx, cy);
    Room.ShowWindow(SW_SHOW);
    if (!Room.InitRoomViewItem(pListServer) || !Room.ConnectGameServer()) return false;
    if (!zqtest::PumpUntil([&] { return Room.GetStatus() == RS_SERVICE; }, 15000)) return false;
    zqtest::Pump(dwSettle);
    return true;
}

// Closes and deletes the page, the frame and the free user items.
template <class TRoom> void EndRoomTest(std::unique_ptr<TRoom>& pRoom, CWnd& Frame) {
    if (pRoom) {
        if (pRoom->GetSafeHwnd() != nullptr) pRoom->CloseRoomViewItem();
        pRoom.reset();
    }
    if (Frame.GetSafeHwnd() != nullptr) Frame.DestroyWindow();
    zqtest::DrainMessages();
    CUserManager::DestroyFreeItems();
}

// A left click in the middle of a chair of the table grid.
inline void ClickChair(CTableFrame& Frame, WORD wTable, WORD wChair) {
    Frame.EnsureVisibleTable(wTable);
    RECT rcCell = GetTableCellRect(Frame.GetGrid(), wTable);
    WORD n = GetChairsToDraw(0, Frame.GetChairCount());
    const RECT& rc = Frame.GetTableResource()->m_rcChair[n - 1][wChair];
    LPARAM lPoint = MAKELPARAM(rcCell.left + (rc.left + rc.right) / 2, rcCell.top + (rc.top + rc.bottom) / 2);
    Frame.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    Frame.SendMessage(WM_LBUTTONUP, 0, lPoint);
}

// A wide text as UTF-8, as the game's and the server's logs write it.
inline std::string Utf8(const std::wstring& Text) {
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), (int)Text.size(), nullptr, 0, nullptr, nullptr);
    std::string Out(nBytes, 0);
    if (nBytes > 0) WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), (int)Text.size(), &Out[0], nBytes, nullptr, nullptr);
    return Out;
}

}  // namespace roompage
