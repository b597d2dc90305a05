// Dialog templates and control ids of the glass, splitter and link tests.
#pragma once

#define IDD_GLASS          200   // a popup with two edits
#define IDC_GLASS_EDIT     2001
#define IDC_GLASS_ROUND    2002
