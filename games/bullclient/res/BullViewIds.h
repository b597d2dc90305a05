// Resource ids of the ox game view (BullView.rc and the widgets' cursors).
#pragma once

// The chip cursors over a betting area (BullWidgets.rc).
#define IDC_CURSOR_100 168
#define IDC_CURSOR_1000 167
#define IDC_CURSOR_10000 166
#define IDC_CURSOR_100000 165
#define IDC_CURSOR_1000000 187
#define IDC_CURSOR_5000000 189
