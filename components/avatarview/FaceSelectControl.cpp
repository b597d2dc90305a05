// The face picker: a region dialog with the grid, OK and Cancel; it tells
// the caller's window of every choice by a posted message.
#include "components/avatarview/AvatarViewImpl.h"
#include "components/avatarview/res/resource.h"
#include <algorithm>

// Runs the face picker as a modeless dialog that is created on first use and afterwards hidden,
// not destroyed, by OK and Cancel. ShowFaceSelect stores the caller's window, message and current
// face, then places the window; a grid hit, OK and Cancel all report through Notify. m_cbResult is
// the face that Cancel reports, so it has to be set before the window can be used. Painting goes
// through a memory bitmap.
BEGIN_MESSAGE_MAP(CFaceSelectControl, CRgnDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_FACE_LIST_HIT, OnFaceListHit)
END_MESSAGE_MAP()

CFaceSelectControl::CFaceSelectControl()
    : CRgnDialog(IDD_FACE_SELECT), m_cbResult(CFaceListView::NO_FACE), m_wNotifyMessage(0), m_pNotifyWnd(nullptr) {
    HINSTANCE hModule = GetAvatarModule();
    if (hModule != nullptr) m_ImageBack.LoadImageW(hModule, L"FACE_VIEW_BACK");
}

CFaceSelectControl::~CFaceSelectControl() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void* CFaceSelectControl::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IFaceSelectControl, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IFaceSelectControl, Guid, dwQueryVer);
    return nullptr;
}

void CFaceSelectControl::RefreshFaceList() {
    // The cast to BYTE comes after the cap at AVATAR_FACE_COUNT, so a larger count from the avatar
    // view is cut to that limit.
    m_FaceListView.SetItemCount((BYTE)std::min<int>(AVATAR_FACE_COUNT, GetAvatarView()->GetFaceCount()));
}

bool CFaceSelectControl::ShowFaceSelect(tagFaceSelectInfo FaceSelectInfo) {
    // A call while the picker is showing only closes it: the stored face goes to the earlier
    // notify window and the new FaceSelectInfo is ignored.
    if (m_hWnd != nullptr && ::IsWindowVisible(m_hWnd)) {
        OnCancel();
        return true;
    }
    m_FaceListView.SetFaceInfo(FaceSelectInfo.cbCustomFace, FaceSelectInfo.dwUserID);
    RefreshFaceList();
    m_pNotifyWnd = FaceSelectInfo.pNotifyWnd;
    m_wNotifyMessage = FaceSelectInfo.wNotifyMessage;
    // With an own picture there is no built-in face to go back to, so Cancel then reports NO_FACE.
    m_cbResult = FaceSelectInfo.cbCustomFace != 0 ? (BYTE)CFaceListView::NO_FACE : FaceSelectInfo.cbCurrentFace;

    if (m_hWnd == nullptr) Create(IDD_FACE_SELECT, FaceSelectInfo.pNotifyWnd);
    if (m_hWnd == nullptr) return true;
    RefreshFaceList();

    POINT pt = FaceSelectInfo.ptPosition;
    // Turns the client position into screen coordinates: with the client origin at (200, 100),
    // (10, 20) becomes (210, 120). Without a notify window the point is used as it is.
    if (m_pNotifyWnd->GetSafeHwnd() != nullptr) ::ClientToScreen(m_pNotifyWnd->GetSafeHwnd(), &pt);
    PostMessage(WM_ACTIVATE, 0, 0);
    const int cx = m_ImageBack.IsNull() ? 296 : m_ImageBack.GetWidth();
    const int cy = m_ImageBack.IsNull() ? 145 : m_ImageBack.GetHeight();
    ::SetWindowPos(m_hWnd, HWND_TOP, pt.x, pt.y, cx, cy, SWP_SHOWWINDOW);
    if (m_FaceListView.GetSafeHwnd() != nullptr) m_FaceListView.SetFocus();
    return true;
}

BOOL CFaceSelectControl::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"头像选择");
    if (m_btClose.GetSafeHwnd() != nullptr) m_btClose.ShowWindow(SW_HIDE);

    struct {
        CSkinButton* pButton;
        UINT nID;
        int x;
        const wchar_t* pszText;
        COLORREF crText;
    } buttons[] = {{&m_btOK, IDOK, 78, L"确定", RGB(0, 49, 105)}, {&m_btCancel, IDCANCEL, 158, L"取消", RGB(154, 49, 53)}};
    for (auto& b : buttons) {
        // A button missing from the dialog template is skipped, as the calls below need its
        // window.
        if (!b.pButton->SubclassDlgItem(b.nID, this)) continue;
        b.pButton->SetDefaultButton(false, false, false, true);
        ::SetWindowPos(b.pButton->m_hWnd, nullptr, b.x, 118, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        b.pButton->SetWindowText(b.pszText);
        b.pButton->SetTextColor(b.crText, RGB(255, 255, 255));
    }
    m_FaceListView.CreateGrid(this, 100);
    return TRUE;
}

void CFaceSelectControl::Notify(BYTE cbFace) {
    HWND hNotify = m_pNotifyWnd->GetSafeHwnd();
    // Posted, not sent, so the receiver handles the choice after the picker's own handler has gone
    // on.
    if (hNotify != nullptr && ::IsWindow(hNotify)) ::PostMessageW(hNotify, m_wNotifyMessage, cbFace, cbFace);
}

void CFaceSelectControl::OnOK() {
    m_cbResult = m_FaceListView.GetSelectIndex();
    Notify(m_cbResult);
    ShowWindow(SW_HIDE);
}

void CFaceSelectControl::OnCancel() {
    Notify(m_cbResult);
    ShowWindow(SW_HIDE);
}

LRESULT CFaceSelectControl::OnFaceListHit(WPARAM wParam, LPARAM) {
    // Leaves m_cbResult alone: after hits on faces 5 and 7, Cancel still posts the face from
    // before the picker opened.
    Notify((BYTE)wParam);
    return 0;
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CFaceSelectControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CFaceSelectControl::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC BufferDC;
    BufferDC.CreateCompatibleDC(&dc);
    CBitmap Buffer;
    Buffer.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = BufferDC.SelectObject(&Buffer);
    BufferDC.FillSolidRect(&rcClient, RGB(189, 204, 219));
    if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&BufferDC, 0, 0);
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &BufferDC, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before both are destroyed at the end of the scope.
    BufferDC.SelectObject(pOld);
}
