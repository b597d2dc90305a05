// PendingAvatarView.dll: 48 x 48 faces drawn as coloured tiles, standing in
// for AvatarView's component.
#include "framework/framework.h"
#include "components/avatarview/IAvatarView.h"

namespace {
class CPendingAvatarView : public IAvatarView {
public:
    virtual ~CPendingAvatarView() {}
    ZQ_DECLARE_RELEASE_ISVALID(CPendingAvatarView)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IAvatarView, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IAvatarView, Guid, dwQueryVer);
        // A null result tells CreateAvatarView that the interface or version asked for is not
        // offered.
        return nullptr;
    }
    // Matches the number of entries in kColours.
    BYTE GetFaceCount() override { return 8; }
    int GetFaceWidth() override { return 48; }
    int GetFaceHeight() override { return 48; }
    // The user id and custom face version are left unnamed because the tile depends only on face
    // index, offline state and frame.
    void DrawUserFace(CDC* pDC, int x, int y, BYTE cbFaceIndex, DWORD, BYTE, bool bOffLine, bool bFramed) override {
        HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : nullptr;
        if (hDC == nullptr) return;
        static const COLORREF kColours[8] = {RGB(38, 100, 184), RGB(214, 48, 40), RGB(40, 150, 60), RGB(240, 170, 20),
                                             RGB(120, 60, 160), RGB(20, 150, 160), RGB(200, 90, 40), RGB(90, 90, 90)};
        // Grey for offline users replaces the face's colour. The remainder keeps larger indexes
        // inside the table: 10 takes entry 2.
        COLORREF cr = bOffLine ? RGB(150, 150, 150) : kColours[cbFaceIndex % 8];
        HBRUSH hBrush = ::CreateSolidBrush(cr);
        // FillRect leaves out the right and bottom edges, so the tile covers x to x + 47.
        RECT rc = {x, y, x + 48, y + 48};
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        // A stock brush needs no DeleteObject, unlike the one created above.
        if (bFramed) ::FrameRect(hDC, &rc, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
};
}  // namespace

// C linkage keeps the exported name undecorated, so it can be found as "CreateAvatarView".
extern "C" __declspec(dllexport) void* CreateAvatarView(const GUID& Guid, DWORD dwInterfaceVer) {
    CPendingAvatarView* pView = new (std::nothrow) CPendingAvatarView();
    if (pView == nullptr) return nullptr;
    void* pInterface = pView->QueryInterface(Guid, dwInterfaceVer);
    // With no interface to return, nobody else could free the object.
    if (pInterface == nullptr) delete pView;
    return pInterface;
}
