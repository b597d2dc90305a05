// IAvatarView: draws a user's 48 x 48 avatar (AvatarView.dll, CreateAvatarView).
#pragma once
#include "ZQUnknown.h"

class CDC;

// {49DB7ECE-0F19-408A-A026-87ECF1AB9578}
static const GUID IID_IAvatarView = {0x49DB7ECE, 0x0F19, 0x408A, {0xA0, 0x26, 0x87, 0xEC, 0xF1, 0xAB, 0x95, 0x78}};
#define VER_IAvatarView ZQ_INTERFACE_VERSION(1, 1)

struct IAvatarView : public IZQUnknown {
    virtual BYTE GetFaceCount() = 0;
    virtual int GetFaceWidth() = 0;
    virtual int GetFaceHeight() = 0;
    // The built-in face of the index, or the user's own picture when the
    // custom face version is not 0; grey overlay when offline.
    virtual void DrawUserFace(CDC* pDC, int nXPos, int nYPos, BYTE cbFaceIndex, DWORD dwUserID,
                              BYTE cbCustomFaceVer, bool bOffLine, bool bFramed) = 0;
};

class CWnd;

// What the face picker shows and whom it tells.
struct tagFaceSelectInfo {
    POINT ptPosition;      // top left corner, in the notify window's client coordinates
    BYTE cbCurrentFace;    // the user's face now
    DWORD dwUserID;
    BYTE cbCustomFace;     // non-zero: the user shows an own picture now
    WORD wNotifyMessage;   // posted with wParam = lParam = the face index
    CWnd* pNotifyWnd;      // receives it; the picker's parent too
};

// {52082AFF-0FBE-4B1B-B3B2-36277A3E38AD}
static const GUID IID_IFaceSelectControl = {0x52082AFF, 0x0FBE, 0x4B1B, {0xB3, 0xB2, 0x36, 0x27, 0x7A, 0x3E, 0x38, 0xAD}};
#define VER_IFaceSelectControl ZQ_INTERFACE_VERSION(1, 1)

// The face picker: a small window with the built-in faces in a scrolling grid.
struct IFaceSelectControl : public IZQUnknown {
    // The grid takes the avatar view's face count again.
    virtual void RefreshFaceList() = 0;
    // Shows the picker, or closes it (as cancel) when it is showing.
    virtual bool ShowFaceSelect(tagFaceSelectInfo FaceSelectInfo) = 0;
    // The avatar view the grid draws with, owned by the picker.
    virtual IAvatarView* GetAvatarView() = 0;
};

#ifdef AVATARVIEW_BUILD
#define AVATARVIEW_API extern "C" __declspec(dllexport)
#else
#define AVATARVIEW_API extern "C" __declspec(dllimport)
#endif

// The factories of AvatarView.dll: the interface of a new object, or null.
AVATARVIEW_API void* CreateAvatarView(const GUID& Guid, DWORD dwInterfaceVer);
AVATARVIEW_API void* CreateFaceSelectControl(const GUID& Guid, DWORD dwInterfaceVer);
