// Resource ids of the short message page dialog.
#pragma once
#define IDD_WEB_PAGE 392
