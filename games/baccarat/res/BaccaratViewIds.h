// Resource ids of the baccarat view: its button bitmaps, chip cursors and
// dialog templates (the PNG pictures go by name).
#pragma once

// Chip buttons.
#define IDB_JETTON_100 156
#define IDB_JETTON_1000 152
#define IDB_JETTON_10000 153
#define IDB_JETTON_100000 157
#define IDB_JETTON_1000000 227
#define IDB_JETTON_5000000 228
// Banker queue buttons; the leave button shows 180 while the player holds the bank.
#define IDB_APPLY_BANKER 179
#define IDB_CANCEL_BANKER 212
#define IDB_CANCEL_BANKER_ME 180
// History strip, chart and bank buttons.
#define IDB_SCORE_MOVE_L 190
#define IDB_SCORE_MOVE_R 191
#define IDB_VIEW_CHART 217
#define IDB_BANK_DRAW 237
#define IDB_BANK_STORAGE 234
// The chart's close button and the queue window's background.
#define IDB_CHART_CLOSE 220
#define IDB_APPLY_LIST_BACK 193

// Chip cursors.
#define IDC_CURSOR_100 168
#define IDC_CURSOR_1000 167
#define IDC_CURSOR_10000 166
#define IDC_CURSOR_100000 165
#define IDC_CURSOR_1000000 187
#define IDC_CURSOR_5000000 188

// Dialog templates and their controls.
#define IDD_DLG_RECORD 176
#define IDD_DLG_APPLY_LIST 177
#define IDD_DLG_VIEW_CHART 218
#define IDC_APPLY_LIST 1056
#define IDC_RECORD_LIST 1057
