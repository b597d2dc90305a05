// What the side panel needs of the game frame dialog: the frame passes the
// commands of the panel's popup menus on to it.
#pragma once
#include <winsock2.h>
#include <windows.h>

struct IGameFrameControlSite {
    // Command ids strictly between first and last go on to the side panel.
    virtual void SetMenuID(UINT uFirst, UINT uLast) = 0;

protected:
    ~IGameFrameControlSite() = default;
};
