// What the room page tests set up as the lobby's start-up does: the
// application, rich edits and common controls, the program folder with
// HallRes's pictures and AvatarView; and the TileClient kind (10) in a
// server list, once.
#pragma once
#include <wchar.h>

#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/ServerItemView.h"
#include "support/TestSupport.h"
#include <commctrl.h>

namespace roompage {

// False when HallRes does not load.
inline bool StartLobbyForRooms() {
    static CWinApp s_App(L"RoomPageTest");
    AfxInitRichEdit2();
    INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&Controls);
    if (!g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str())) return false;
    if (g_GlobalUnits.m_HallResourceModule.m_pInterface == nullptr &&
        !g_GlobalUnits.m_HallResourceModule.LoadComponent())
        return false;
    g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
    if (g_GlobalUnits.m_AvatarViewModule.m_pInterface == nullptr) g_GlobalUnits.m_AvatarViewModule.LoadComponent();
    return true;
}

inline void InsertTileKind(CServerListData& List) {
    List.SetVersionInfoCheck(nullptr);
    if (List.SearchGameKind(10) != nullptr) return;
    List.InsertDefaultTitle();
    tagGameTypeInfo Type = {};
    Type.wTypeID = 1;
    List.InsertGameType(&Type, 1);
    tagGameKindInfo Kind = {};
    Kind.wTypeID = 1;
    Kind.wKindID = 10;
    wcscpy(Kind.szKindName, L"四人麻将");
    wcscpy(Kind.szProcessName, L"TileClient.exe");
    List.InsertGameKind(&Kind, 1);
}

}  // namespace roompage
