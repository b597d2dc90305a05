// TableCore's resources: dialog templates, their controls, bitmaps.
#pragma once

// The phrase voice popup and its page buttons.
#define IDD_PHRASE_VOICE 3020
#define IDC_PHRASE_PAGE_UP 3005
#define IDC_PHRASE_PAGE_DOWN 3007

// The broadcast window, the prize tip and the prize diploma.
#define IDD_BROADCAST_MSG 8124
#define IDD_PRIZE_TIP 8125
#define IDD_PRIZE_DIPLOMA 136
#define IDC_DIPLOMA_SAVE 1116
#define IDC_DIPLOMA_CLOSE 1117

// The diploma's button strips (five frames, magenta key).
#define IDB_DIPLOMA_SAVE 8109
#define IDB_DIPLOMA_CLOSE 8110

// The game view's match-line buttons (five frames, magenta key).
#define IDB_MATCH_CONTINUE 8112
#define IDB_MATCH_QUIT 8118

// The side panel and its chat row's button strips (five frames, magenta key).
#define IDD_GAME_FRAME_CONTROL 8011
#define IDC_CHAT_OUTPUT 1004
#define IDC_CHAT_INPUT 8000
#define IDC_CHAT_TARGET 1068
#define IDC_USER_LIST 1056
#define IDC_BT_1048 1048
#define IDC_BT_COLOR 1049
#define IDC_BT_CLEAN 1050
#define IDC_BT_SEND 1046
#define IDC_BT_EXPRESSION 1047
#define IDC_BT_BUGLE 1061
#define IDC_BT_PHRASE 8005
#define IDB_BT_EXPRESSION 147
#define IDB_BT_COLOR 150
#define IDB_BT_CLEAN 151
#define IDB_BT_SEND 8054
#define IDB_BT_BUGLE 8078
#define IDB_BT_PHRASE 8108
// The game frame: its template, the splitter, the side panel's template and
// the title-bar bitmaps (four frames, magenta key).
#define IDD_GAME_FRAME 1090
#define IDC_FRAME_SPLITTER 1039
#define IDB_FRAME_CLOSE 8100
#define IDB_FRAME_HELP 8101
#define IDB_FRAME_MIN 8117
