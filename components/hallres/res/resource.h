// Resource identifiers of HallRes.dll besides the pictures of the lobby's
// resource table (drawn and listed by make_hallres_art.py).
#pragma once

#define IDI_HALL_MAIN     128   // the program icon, six images
#define IDI_HALL_MESSAGE  205   // the new-message icon, two images
#define IDI_HALL_TRAY     206   // the tray icon
#define IDC_HALL_HAND     1042  // the lobby's hand cursor
#define IDB_HALL_LOGON_LINK 1301  // the logon dialog's page buttons along its bottom bar, five frames
#define IDB_HALL_LOGON_OK 1302        // the logon dialog's log-on button (1), five frames
#define IDB_HALL_LOGON_REGISTER 1303  // its register button (1012), five frames
#define IDB_HALL_LOGON_RECORD 1304    // its buttons 1009 and 1017 at the right of the boxes, five frames
