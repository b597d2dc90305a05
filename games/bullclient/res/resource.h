// Resource ids of the ox view's widgets (BullWidgets.rc).
#pragma once
// The betting-area window.
#define IDD_JETTON_AREA 8124
