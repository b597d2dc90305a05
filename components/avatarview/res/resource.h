// Resource identifiers of AvatarView.dll.
#pragma once

#define IDC_FACE_SELECT     1010  // cursor over the picker's grid while a face is selected
#define IDD_FACE_SELECT     2001  // the face picker: OK (1), Cancel (2), a help text
#define IDC_FACE_HELP       1000
