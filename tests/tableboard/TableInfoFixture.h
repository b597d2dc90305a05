// The tables of the "TableGameInfo.ini" fixture: chairs below, at and above
// their limits, special and game rules, values that are no numbers. Shared
// by the plug-in's tests and its fuzz driver.
#pragma once

inline constexpr char kTableInfo[] =
    "[ServerID7_TableID1]\r\nPlayerCount=0\r\n"
    "[ServerID7_TableID2]\r\nPlayerCount=1\r\n"
    "[ServerID7_TableID3]\r\nPlayerCount=9\r\n"
    "[ServerID7_TableID4]\r\nPlayerCount=3\r\nSpecialRule=1\r\n"
    "[ServerID7_TableID5]\r\nPlayerCount=2\r\nSpecialRule=1\r\nGameRule=2\r\n"
    "[ServerID7_TableID6]\r\nPlayerCount=2\r\nSpecialRule=1\r\nGameRule=1\r\n"
    "[ServerID7_TableID7]\r\nPlayerCount=4\r\nGameRule=2\r\n"
    "[ServerID7_TableID8]\r\nPlayerCount=abc\r\nSpecialRule=-1\r\nGameRule=2x\r\n"
    "[ServerID7_TableID9]\r\nPlayerCount=65538\r\nSpecialRule=257\r\n"
    "[ServerID8_TableID1]\r\nPlayerCount=4\r\nSpecialRule=3\r\n";
