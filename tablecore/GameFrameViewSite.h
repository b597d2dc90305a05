// What the game view reads of the game frame and of the process-wide options:
// the frame dialog hands the view one IGameFrameViewSite. Without one the view
// runs as outside a match room, with genre 0 and no own user.
#pragma once
#include <winsock2.h>
#include <windows.h>

// Game genres of the table configuration.
#define GAME_GENRE_GOLD 2
#define GAME_GENRE_MATCH 4

// Server option: other players' names, faces and scores hidden.
#define SERVER_OPTION_HIDE_USER 0x400

// Side panel message: show the user menu of a user id (both parameters).
#define WM_SHOW_USER_MENU (WM_APP + 100)

struct IGameFrameViewSite {
    // Process-wide values of the table configuration.
    virtual WORD GetGameGenre() = 0;
    virtual DWORD GetServerOption() = 0;
    virtual DWORD GetMeUserID() = 0;
    virtual DWORD GetMatchType() = 0;
    virtual WORD GetPlayersToStart() = 0;
    virtual WORD GetGamesPerStage() = 0;
    // The match-quit mark goes off when the player leaves through the match line.
    virtual void ClearMatchQuit() = 0;
    // The frame's sign-up for the next match stage; true when it was sent.
    virtual bool SendMatchLine() = 0;

protected:
    ~IGameFrameViewSite() = default;
};
