// Resource identifiers of Courier.dll.
#pragma once

#define IDD_EXPRESSION      148   // the emoticon picker: an empty popup
#define IDD_HINT_MSG_BOX    9000  // the hint message box: an empty popup

#define IDB_HINT_BUTTON     3004  // answer button strip, five frames of 61 x 22
#define IDB_HINT_CLOSE      3012  // close button strip, five frames of 20 x 20
