// Resource ids of Controls.dll (bitmaps, PNG strips, cursor).
#pragma once

// Numbers the pictures and the cursor for both the resource script and the code that loads them,
// so a changed value has to reach both in the same build.
#define IDB_SCROLL_H_LEFT       201
#define IDB_SCROLL_H_RIGHT      202
#define IDB_SCROLL_H_TRACK      203
#define IDB_SCROLL_H_THUMB      204
#define IDB_SCROLL_V_UP         206
#define IDB_SCROLL_V_DOWN       207
#define IDB_SCROLL_V_TRACK      208
// The vertical thumb has two ids, this one and IDB_SCROLL_V_THUMB (1046) outside the scroll block;
// they are separate resources, not aliases.
#define IDB_SCROLL_V_THUMB_ALT  209

#define IDC_HAND_CURSOR         1010

#define IDB_COMBO_BUTTON        1027
#define IDB_MENU_CHECK          1028
#define IDB_TITLE_RIGHT         1029
#define IDB_TITLE_MID           1030
#define IDB_TITLE_LEFT          1031
#define IDB_BT_RESTORE          1032
#define IDB_BT_MIN              1033
#define IDB_BT_MAX              1034
#define IDB_BT_CLOSE            1035
#define IDB_SPLITTER_VERT       1036
#define IDB_SPLITTER_HORZ       1037
#define IDB_BOTTOM_LEFT         1038
#define IDB_FRAME_BOTTOM        1039
#define IDB_BOTTOM_RIGHT        1040
#define IDB_FRAME_LEFT          1041
#define IDB_FRAME_RIGHT         1042
#define IDB_HEADER              1043
#define IDB_FRAME_CENTER        1044
#define IDB_BUTTON_STRIP        1045
#define IDB_SCROLL_V_THUMB      1046
