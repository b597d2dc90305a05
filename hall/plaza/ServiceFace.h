// The avatar page (page 6 of the account dialog): a built-in face chosen in
// the face picker and sent to the logon server; uploaded faces are managed
// on the web site, which the page links to.
#pragma once
#include "hall/plaza/DlgService.h"
#include "components/avatarview/IAvatarView.h"

// The picker's notice to the page, wParam the face index.
#define WM_FACE_SELECTED (WM_USER + 490)
// The selected face of a player who shows an uploaded picture.
#define SERVICE_CUSTOM_FACE 255

class CServiceModifyFace : public CServiceItem {
public:
    CServiceModifyFace();
    ~CServiceModifyFace() override;
    const wchar_t* GetServiceItemName() override { return L"修改头像"; }
    bool OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) override;
    void OnServiceIdle() override { EnableButtons(true); }
    BYTE GetSelectedFace() const { return m_cbSelectedFace; }

protected:
    void EnableButtons(bool bEnable);
    void Submit();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint Point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnFaceSelected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CRect m_rcMoreFaces, m_rcFace, m_rcWebLink;
    BYTE m_cbSelectedFace;
    CBrush m_brEdit;
    CComponentLoader<IFaceSelectControl> m_FaceSelectModule;
    CSkinButton m_btOK, m_btCancel;
};
