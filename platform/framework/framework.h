// The framework layer: the application, window, dialog, GDI and string classes
// every deliverable is written against.
#pragma once
#include "framework/FwDefs.h"
#include "framework/FwTypes.h"
#include "framework/FwString.h"
#include "framework/FwModule.h"
#include "framework/FwObject.h"
#include "framework/FwColl.h"
#include "framework/FwGdi.h"
#include "framework/FwMsgMap.h"
#include "framework/FwWnd.h"
#include "framework/FwApp.h"
#include "framework/FwDialog.h"
#include "framework/FwCtrl.h"
#include "framework/FwFile.h"
#include "framework/FwGdiPlus.h"
#include "framework/FwImage.h"
// ActiveX control hosting, the rich edit's OLE plumbing and the file dialog.
#include "framework/FwOle.h"
#include "framework/FwRichOle.h"
#include "framework/FwFileDlg.h"
