// Resource identifiers of HallRes.dll besides the pictures of the lobby's
// resource table (drawn and listed by make_hallres_art.py).
#pragma once

#define IDI_HALL_MAIN     128   // the program icon, six images
#define IDI_HALL_MESSAGE  205   // the new-message icon, two images
#define IDI_HALL_TRAY     206   // the tray icon
#define IDC_HALL_HAND     1042  // the lobby's hand cursor
#define IDB_HALL_LOGON_LINK 1301  // the logon dialog's page buttons along its bottom bar, five frames
