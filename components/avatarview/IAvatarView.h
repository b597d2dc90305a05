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
