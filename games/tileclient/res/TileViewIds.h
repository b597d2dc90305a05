// Resource ids of the mahjong view's bitmaps and cursor (TileView.rc).
#pragma once

#define IDB_VIEW_START 164
#define IDB_VIEW_WIN 166
#define IDB_VIEW_PASS 172
#define IDB_VIEW_LISTEN 179
#define IDB_VIEW_TRUSTEE_OFF 190
#define IDB_VIEW_TRUSTEE_ON 192
#define IDB_VIEW_PRESENT 195
#define IDB_VIEW_DICE_A 205
#define IDB_VIEW_SCORE_CLOSE 212
#define IDB_VIEW_BACK 215
#define IDB_VIEW_DICE_B 257
#define IDB_VIEW_VOICE_SECOND 258
#define IDB_VIEW_VOICE_FIRST 259
#define IDB_VIEW_PHRASE 260
#define IDC_VIEW_CURSOR 147
