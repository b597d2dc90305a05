// Figures of a big room (5,000 users, 1,000 tables of 4 chairs, the game
// server's "big" scenario), in milliseconds:
//  - from the logon reply (1/100) to the service state (1/102);
//  - the longest single UI message while the users arrive;
//  - the longest sort of the user list by each of its columns (one header
//    click each, twice: both directions);
//  - the longest page step (scroll and paint) of the table view from the top
//    to the bottom.
// Goal: no UI message longer than 16 ms. The longest arrival message is named
// (message and window class) to show where the time goes.
#include "hall/frame/GlobalUnits.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomViewItem.h"
#include "servers/LocalRoom.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <commctrl.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace {

// Reads the frequency on every call, so it needs no set-up; only differences between two calls
// mean anything.
double NowMs() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return (double)t.QuadPart * 1000.0 / (double)f.QuadPart;
}

int AnswerBox(const wchar_t*, UINT, UINT, const wchar_t*) { return IDOK; }

// The longest dispatch's message and window class.
UINT g_uLongestMessage = 0;
// Both are written by PumpTimed whenever a dispatch beats the caller's longest time, so they
// belong to the latest call that set a record.
wchar_t g_szLongestClass[64] = L"";

// Dispatches messages until the condition holds or the time runs out; the
// longest single dispatch in milliseconds.
template <class Pred> double PumpTimed(Pred Done, DWORD dwMs, double& dLongest) {
    // Returns the whole time spent. dLongest goes in and out: a dispatch must beat the value
    // passed in, so the caller sets it to 0 to begin a new figure.
    double dStart = NowMs();
    while (!Done() && NowMs() - dStart < dwMs) {
        MSG Msg;
        if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            // With an empty queue it sleeps until a message comes, at most 10 ms, so that the
            // condition and the time limit are looked at again. This idle time is not part of any
            // dispatch.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        double t0 = NowMs();
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
        double d = NowMs() - t0;
        if (d > dLongest) {
            dLongest = d;
            g_uLongestMessage = Msg.message;
            // Cleared first, because a message without a window has no class and would otherwise
            // show the class of the record before it.
            g_szLongestClass[0] = 0;
            if (Msg.hwnd != nullptr) GetClassNameW(Msg.hwnd, g_szLongestClass, 64);
        }
    }
    return NowMs() - dStart;
}

}  // namespace

int wmain() {
    AfxInitRichEdit2();
    INITCOMMONCONTROLSEX Controls = {sizeof(Controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    // The list view class must be registered before the user list is created below.
    InitCommonControlsEx(&Controls);
    g_GlobalUnits.SetProgramFolder(zqtest::BinDir().c_str());
    if (!g_GlobalUnits.m_HallResourceModule.LoadComponent()) {
        printf("HallRes did not load\n");
        return 1;
    }
    g_GlobalUnits.m_HallResourceModule.m_pInterface->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
    g_GlobalUnits.m_AvatarViewModule.LoadComponent();
    SetLobbyInformationHook(AnswerBox);
    g_GlobalUnits.m_LogonUser.dwUserID = 10001;
    wcscpy(g_GlobalUnits.m_LogonUser.szPasswordToken, L"E1DB6F0379E148A24BE84916D1457BD0");

    {
        // The protocol core alone (no page): the same arrivals, one by one.
        RoomProtocolFeedReset();
        // Four bytes of head, then the body, hence the offsets written as 4 + n. The 1000 is
        // stored low byte first: 232 and 3, as 3 * 256 + 232 = 1000.
        BYTE cbConfig[4 + 16] = {3, 0, 100, 0};
        cbConfig[4 + 2] = GAME_GENRE_GOLD;
        cbConfig[4 + 4] = 1000 & 0xFF, cbConfig[4 + 5] = 1000 >> 8, cbConfig[4 + 6] = 4;
        RoomProtocolFeed(cbConfig, sizeof(cbConfig), false);
        double t0 = NowMs(), dLongestCore = 0;
        for (DWORD i = 0; i < 5000; i++) {
            // Made anew for each user, so every field not filled in below is zero.
            BYTE cbCome[4 + 96] = {2, 0, 6, 0};
            DWORD dwUserID = 1 + i;
            memcpy(cbCome + 4 + 4, &dwUserID, 4);
            WORD wTable = (WORD)(i / 4), wChair = (WORD)(i % 4);
            // Every third user has no seat, marked by 0xFFFF in both fields, and gets the free
            // state below. User i = 6 is such a one, while i = 7 sits at table 1, chair 3.
            if (i % 3 == 0) wTable = 0xFFFF, wChair = 0xFFFF;
            memcpy(cbCome + 4 + 24, &wTable, 2);
            memcpy(cbCome + 4 + 26, &wChair, 2);
            cbCome[4 + 28] = wTable == 0xFFFF ? USER_FREE : USER_SEATED;
            // 7919 shares no factor with 5000, so each score from 0 to 4999 comes up exactly once,
            // in scattered order: 0, 2919, 838 and so on.
            INT64 lScore = (INT64)((i * 7919) % 5000);
            memcpy(cbCome + 4 + 40, &lScore, 8);
            // Only the feed is inside the single time; building the packet counts in the total
            // alone.
            double t1 = NowMs();
            RoomProtocolFeed(cbCome, sizeof(cbCome), false);
            double d = NowMs() - t1;
            if (d > dLongestCore) dLongestCore = d;
        }
        printf("protocol core alone, 5000 arrivals: %.0f ms, longest %.2f ms\n", NowMs() - t0, dLongestCore);
        RoomProtocolFeedReset();
    }

    {
        // The user list alone: 5000 rows of ten columns, inserted in one UI message.
        HWND hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        HWND hList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 0, 0,
                                     300, 300, hParent, (HMENU)1056, nullptr, nullptr);
        CUserListView Alone;
        // The plain control is made first and then taken over by the class, so the list runs
        // without a room page around it. The set-up calls that follow need the window.
        Alone.SubclassWindow(hList);
        Alone.InitUserListView();
        tagColumnItem Columns[10];
        // Ten different column kinds: 3 for the first, 12 to 20 for the others.
        for (int i = 0; i < 10; i++) Columns[i] = {50, (WORD)(i == 0 ? 3 : 11 + i), L"c"};
        Alone.SetColumnDescribe(Columns, 10);
        // Owns the items. The list is given bare pointers, so they are deleted only after its
        // window is gone.
        std::vector<CUserItem*> Items;
        double t0 = NowMs(), dLongestInsert = 0;
        for (DWORD i = 0; i < 5000; i++) {
            CUserItem* p = new CUserItem();
            p->m_UserData.dwUserID = i + 1;
            wcscpy(p->m_UserData.szNickName, L"玩家");
            Items.push_back(p);
            double t1 = NowMs();
            Alone.InsertUserItem(p);
            double d = NowMs() - t1;
            if (d > dLongestInsert) dLongestInsert = d;
        }
        double dRest = 0;
        // The condition never holds, so this pumps for the full 200 ms to let the queued paints
        // run. The total printed next includes that time, the longest insert does not.
        PumpTimed([] { return false; }, 200, dRest);
        printf("user list alone, 5000 rows: %.0f ms, longest %.2f ms\n", NowMs() - t0, dLongestInsert);
        Alone.DestroyWindow();
        DestroyWindow(hParent);
        for (CUserItem* p : Items) delete p;
    }

    zqtest::CScriptedServer Server;
    if (!Server.Start("{\"timeout\": 120, \"kinds\": [10], \"big\": true}", L"RoomBench", "gameserver.py")) {
        printf("the game server did not start\n");
        return 1;
    }
    CListServer* pListServer = zqtest::InsertLocalRoom(GetLobbyServerList(), 1, Server.GetPort(), L"大房间");

    CWnd Frame;
    Frame.CreateEx(0, AfxRegisterWndClass(0), L"CardHall", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                   CRect(0, 0, 1000, 700), nullptr, 0);
    CRoomViewItem* pRoom = new CRoomViewItem();
    pRoom->CreatePage(&Frame);
    pRoom->MoveWindow(0, 0, 1000, 700);
    pRoom->ShowWindow(SW_SHOW);
    // Connecting is tried only if the page was set up with the server entry.
    if (!pRoom->InitRoomViewItem(pListServer) || !pRoom->ConnectGameServer()) {
        printf("the room did not connect\n");
        return 1;
    }
    double dLongest = 0;
    // Also ends if the status has already moved past the logon, since it is compared by order.
    // That needs the RS_ values to keep their sequence.
    PumpTimed([&] { return pRoom->GetStatus() >= RS_LOGON_OK; }, 30000, dLongest);
    double dLogonOK = NowMs();
    // Back to 0, so messages from connecting and logging on are left out of the arrival figure,
    // and the first dispatch from here on replaces the recorded message and class.
    dLongest = 0;
    // A closed room ends the wait early instead of using up the 120 s; the check after it tells
    // the two endings apart.
    PumpTimed([&] { return pRoom->GetStatus() == RS_SERVICE || pRoom->GetStatus() == RS_CLOSED; }, 120000, dLongest);
    double dService = NowMs() - dLogonOK;
    if (pRoom->GetStatus() != RS_SERVICE) {
        printf("the room did not reach its service state (status %d)\n", (int)pRoom->GetStatus());
        return 1;
    }
    double dArrival = dLongest;
    // Copied now, because the next PumpTimed starts from 0 and overwrites both globals with its
    // first measurable dispatch.
    UINT uArrivalMessage = g_uLongestMessage;
    std::wstring ArrivalClass = g_szLongestClass;
    // What is still queued (the last paints) goes before the next figure.
    double dRest = 0;
    PumpTimed([] { return false; }, 500, dRest);
    printf("users %lu, tables %u\n", (unsigned long)pRoom->GetUserManager().GetOnlineCount(),
           (unsigned)pRoom->GetTableFrame().GetTableCount());
    printf("logon reply to service: %.0f ms\n", dService);
    printf("longest UI message while the users arrive: %.1f ms (message 0x%04X to %ls)\n", dArrival,
           uArrivalMessage, ArrivalClass.c_str());

    CUserListView& Users = pRoom->GetUserListView();
    double dSortLongest = 0;
    for (int nColumn = 0; nColumn < Users.GetColumnCount(); nColumn++) {
        // The second click on the same header sorts the other way.
        for (int nRound = 0; nRound < 2; nRound++) {
            double t0 = NowMs();
            // The notification a list view sends when a header is clicked, put together by hand:
            // iItem is -1 as no row is meant, and iSubItem names the column. It goes straight to
            // the page, so no mouse input is needed.
            NMLISTVIEW Click = {};
            Click.hdr.hwndFrom = Users.GetSafeHwnd();
            Click.hdr.idFrom = IDC_ROOM_USER_LIST;
            Click.hdr.code = LVN_COLUMNCLICK;
            Click.iItem = -1;
            Click.iSubItem = nColumn;
            pRoom->SendMessage(WM_NOTIFY, IDC_ROOM_USER_LIST, (LPARAM)&Click);
            // Paints at once, so the time holds the redrawing as well as the sort; otherwise the
            // paint would wait in the queue and be missed.
            Users.UpdateWindow();
            double d = NowMs() - t0;
            printf("  sort by column %d (kind %u): %.1f ms\n", nColumn, (unsigned)Users.GetDataDescribe(nColumn), d);
            if (d > dSortLongest) dSortLongest = d;
        }
    }
    printf("longest user list sort: %.1f ms\n", dSortLongest);

    CTableFrame& Tables = pRoom->GetTableFrame();
    double dScrollLongest = 0;
    int nSteps = 0;
    // Goes to the top and paints before the clock starts, so the first step measures one page
    // only.
    Tables.SendMessage(WM_VSCROLL, SB_TOP, 0);
    Tables.UpdateWindow();
    for (int i = 0; i < 2000; i++) {
        int nBefore = Tables.GetGrid().nScrollPos;
        double t0 = NowMs();
        Tables.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        Tables.UpdateWindow();
        double d = NowMs() - t0;
        // An unchanged position means the bottom was reached. That last try is left out of both
        // figures: positions 0, 600, 1200, 1200 give two steps. The 2000 is only a stop for a view
        // that never settles.
        if (Tables.GetGrid().nScrollPos == nBefore) break;
        nSteps++;
        if (d > dScrollLongest) dScrollLongest = d;
    }
    printf("table view top to bottom: %d page steps, longest %.1f ms\n", nSteps, dScrollLongest);
    // The page is closed and deleted while its parent frame still exists; the frame goes last.
    pRoom->CloseRoomViewItem();
    delete pRoom;
    Frame.DestroyWindow();
    return 0;
}
