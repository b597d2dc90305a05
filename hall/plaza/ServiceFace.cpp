/*
 * Lets the player choose one of the stock portraits and have the server store it. The picker from
 * a separately loaded component reports a choice by message; OnFaceSelected keeps it in
 * m_cbSelectedFace, which OnPaint draws and Submit sends. The shared logon user changes only when
 * OnServiceRead gets a success, so until then the choice is just a preview. The picture and link
 * areas are fixed rectangles that painting, clicking and the cursor share.
 */
#include "hall/plaza/ServiceFace.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "hall/frame/ViewItem.h"
#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"

BEGIN_MESSAGE_MAP(CServiceModifyFace, CServiceItem)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_FACE_SELECTED, OnFaceSelected)
END_MESSAGE_MAP()

CServiceModifyFace::CServiceModifyFace()
    : CServiceItem(IDD_SERVICE_FACE), m_rcMoreFaces(137, 106, 202, 121), m_rcFace(142, 48, 190, 96),
      m_rcWebLink(173, 141, 238, 156), m_cbSelectedFace(0),
      m_FaceSelectModule(L"AvatarView.dll", L"CreateFaceSelectControl", &IID_IFaceSelectControl,
                         VER_IFaceSelectControl) {
    m_brEdit.CreateSolidBrush(RGB(231, 234, 243));
}

CServiceModifyFace::~CServiceModifyFace() { m_FaceSelectModule.FreeComponent(); }

BOOL CServiceModifyFace::OnInitDialog() {
    CServiceItem::OnInitDialog();
    // Loaded once and kept until the destructor. The code below checks the interface for null each
    // time, so the page still opens without the picker.
    if (m_FaceSelectModule.m_pInterface == nullptr && !m_FaceSelectModule.LoadComponent())
        AssertCode(false, L"ServiceModifyFace", __LINE__);
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    // A custom portrait takes precedence over the stock one: any version other than 0 selects the
    // special value SERVICE_CUSTOM_FACE.
    m_cbSelectedFace = User.cbCustomFaceVer != 0 ? SERVICE_CUSTOM_FACE : User.cbFaceID;
    const UINT uButtonImage = (UINT)g_GlobalUnits.m_HallResourceTable.uResource[101];
    m_btOK.SubclassDlgItem(IDOK, this);
    m_btCancel.SubclassDlgItem(IDCANCEL, this);
    for (CSkinButton* pButton : {&m_btOK, &m_btCancel})
        pButton->SetButtonImage(uButtonImage, GetHallResInstance(), false, true, RGB(255, 0, 255));
    SendMessage(DM_SETDEFID, 0, 0);
    m_btOK.SetWindowPos(nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_btCancel.SetWindowPos(nullptr, 190, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CServiceModifyFace::OnPaint() {
    PaintBuffered(this, SERVICE_PAGE_COLOR, [&](CDC& dc, const CRect&) {
        // Without the component no portrait is drawn, but the texts and links still are.
        IFaceSelectControl* pPicker = m_FaceSelectModule.m_pInterface;
        IAvatarView* pView = pPicker != nullptr ? pPicker->GetAvatarView() : nullptr;
        if (pView != nullptr) {
            const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
            // A custom portrait is identified by user ID and version, with 0 as the face ID; a
            // stock one by the face ID alone, with the other two at 0.
            if (m_cbSelectedFace == SERVICE_CUSTOM_FACE)
                pView->DrawUserFace(&dc, m_rcFace.left, m_rcFace.top, 0, User.dwUserID, User.cbCustomFaceVer, false,
                                    true);
            else
                pView->DrawUserFace(&dc, m_rcFace.left, m_rcFace.top, m_cbSelectedFace, 0, 0, false, true);
        }
        CFont* pOldFont = dc.SelectObject(GetFont());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 154, 254));
        const UINT uFormat = DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        CRect rcMore = m_rcMoreFaces, rcWeb = m_rcWebLink;
        dc.DrawText(L"更多头像>>", -1, &rcMore, uFormat);
        dc.DrawText(L"官方网站>>", -1, &rcWeb, uFormat);
        dc.SetTextColor(RGB(255, 255, 255));
        // Placed relative to the link: the lines start at x 173 - 35 = 138 and y 141 - 13 = 128
        // and 141 + 1 = 142, so the second one runs on into the link text.
        dc.TextOut(m_rcWebLink.left - 35, m_rcWebLink.top - 13, L"自定义个性化头像");
        dc.TextOut(m_rcWebLink.left - 35, m_rcWebLink.top + 1, L"请登录");
        dc.SelectObject(pOldFont);
    });
}

void CServiceModifyFace::OnLButtonDown(UINT nFlags, CPoint Point) {
    CServiceItem::OnLButtonDown(nFlags, Point);
    // The portrait itself and the text below it both open the picker.
    if (m_rcMoreFaces.PtInRect(Point) || m_rcFace.PtInRect(Point)) {
        IFaceSelectControl* pPicker = m_FaceSelectModule.m_pInterface;
        if (pPicker == nullptr) return;
        const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
        tagFaceSelectInfo Info;
        // With the portrait at 142 to 190 and its top at 48, this gives 198, 43: 8 pixels right of
        // the picture and slightly above it, in client coordinates of the page.
        Info.ptPosition.x = m_rcFace.left + 56;
        Info.ptPosition.y = m_rcFace.top - 5;
        Info.cbCurrentFace = m_cbSelectedFace;
        Info.dwUserID = User.dwUserID;
        Info.cbCustomFace = User.cbCustomFaceVer;
        // The picker answers through this message to this window, which the message map leads to
        // OnFaceSelected.
        Info.wNotifyMessage = WM_FACE_SELECTED;
        Info.pNotifyWnd = this;
        pPicker->ShowFaceSelect(Info);
    } else if (m_rcWebLink.PtInRect(Point)) {
        CString strPage;
        strPage.Format(L"%s/Focus/ProfileEditUserface.aspx", g_GlobalUnits.GetSettings().szWebHost);
        GetLobbyServices()->OpenAddress(strPage);
    }
}

BOOL CServiceModifyFace::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // WM_SETCURSOR carries no position, so the current one is fetched and converted to client
    // coordinates, which the rectangles use.
    CPoint Point;
    ::GetCursorPos(&Point);
    ScreenToClient(&Point);
    if (m_rcMoreFaces.PtInRect(Point) || m_rcFace.PtInRect(Point) || m_rcWebLink.PtInRect(Point)) {
        IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
        HCURSOR hCursor = pRes != nullptr ? pRes->GetHallCursor() : nullptr;
        ::SetCursor(hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CServiceItem::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CServiceModifyFace::OnFaceSelected(WPARAM wParam, LPARAM lParam) {
    m_cbSelectedFace = (BYTE)wParam;
    // Only the portrait's 48 by 48 pixels need a repaint. The logon user is left alone here, so
    // closing the page without confirming changes nothing.
    InvalidateRect(&m_rcFace, FALSE);
    return 0;
}

void CServiceModifyFace::EnableButtons(bool bEnable) {
    // The window check allows calls made before OnInitDialog has subclassed the buttons.
    for (CSkinButton* pButton : {&m_btOK, &m_btCancel})
        if (pButton->GetSafeHwnd() != nullptr) pButton->EnableWindow(bEnable);
}

BOOL CServiceModifyFace::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        Submit();
        return TRUE;
    }
    return CServiceItem::OnCommand(wParam, lParam);
}

void CServiceModifyFace::Submit() {
    const tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    // Only a stock portrait can be sent from here. A custom one can be selected only by being in
    // use already, so it counts as no change, like the current stock face.
    if (m_cbSelectedFace == SERVICE_CUSTOM_FACE || m_cbSelectedFace == User.cbFaceID) {
        ShowInformation(L"头像未做任何修改", 0, MB_ICONINFORMATION);
        return;
    }
    tagModifyFace Request;
    memset(&Request, 0, sizeof(Request));
    Request.cbFaceID = m_cbSelectedFace;
    Request.dwUserID = User.dwUserID;
    // The buttons are locked only if the request went out; the face result unlocks them.
    if (SendData(LOGON_MAIN_SERVICE, SERVICE_SUB_MODIFY_FACE, &Request, sizeof(Request))) EnableButtons(false);
}

bool CServiceModifyFace::OnServiceRead(const tagCommandHead& Command, const void* pData, WORD wDataSize) {
    if (Command.wSubCmdID != SERVICE_SUB_FACE_RESULT) return true;
    // Comes before the decoding and the success check, so the user can try again after a refusal.
    EnableButtons(true);
    tagFaceResultText Result;
    if (!DecodeFaceResult(pData, wDataSize, Result, L"ServiceModifyFace")) return false;
    if (!Result.bSuccess) return true;
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    if (m_cbSelectedFace != SERVICE_CUSTOM_FACE && m_cbSelectedFace != User.cbFaceID) {
        // Both fields have to change together: with a custom version left in place, OnInitDialog
        // would go on choosing the custom portrait over the new one.
        User.cbFaceID = m_cbSelectedFace;
        User.cbCustomFaceVer = 0;
    }
    CWnd* pMainWnd = AfxGetMainWnd();
    // The main window is redrawn so that it can show the changed user data; the message box
    // follows, as it waits for the user.
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr) pMainWnd->Invalidate(FALSE);
    if (Result.szText[0] != 0) ShowInformation(Result.szText, 0, MB_ICONINFORMATION);
    GetLobbyServices()->PostTaskNotify(2, 3);
    return true;
}
