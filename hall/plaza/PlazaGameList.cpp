// The plaza's game list, kind items and security tip.
#include "hall/plaza/PlazaGameList.h"
#include "hall/plaza/PlazaPage.h"
#include "hall/frame/SystemOption.h"

// Keeps the windows and items shown beside the logon tied to one plaza window. Showing a kind or
// loading the kinds attaches on demand, while the calls that only update the list do nothing until
// its window exists, so they may come early. Kind items get this object as their sink: a selection
// that reaches OnKindItemSelected goes to the list view first and then to the plaza page. The
// static selected item and the kind items point at shared data, so the selection is dropped before
// the items, and the items before the server list is emptied.
CPlazaGameList::CPlazaGameList() : m_pPlaza(nullptr) {}

CPlazaGameList::~CPlazaGameList() { Detach(); }

// Attaching again to the same window with a living list changes nothing. In each other case
// everything is torn down and built anew, which also covers a list window that was destroyed with
// its parent. False means no usable plaza window or a list that could not be created.
bool CPlazaGameList::Attach(CWnd* pPlaza) {
    if (pPlaza == nullptr || pPlaza->GetSafeHwnd() == nullptr) return false;
    if (m_pPlaza == pPlaza && m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) return true;
    Detach();
    m_pPlaza = pPlaza;
    m_pItemView.reset(new CGameItemView);
    m_pItemView->SetServerList(&GetLobbyServerList());
    return m_pItemView->CreateItemView(pPlaza, 167, 77, 570, 443);
}

void CPlazaGameList::Detach() {
    // The selected item is a static pointer to one of m_KindItems, so it is reset before clear()
    // frees the items; painting would otherwise follow a dangling pointer.
    if (CGameKindItem::GetSelectedItem() != nullptr) CGameKindItem::SetSelectedItem(nullptr);
    m_KindItems.clear();
    m_pSecurityTip.reset();
    DestroyTaskDialog();
    m_pTaskDialog.reset();
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) m_pItemView->DestroyWindow();
    m_pItemView.reset();
    m_pPlaza = nullptr;
}

bool CPlazaGameList::EnsureAttached() {
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) return true;
    // The cast gives null when another factory is installed, and the factory's page is null until
    // CreatePlazaPage ran; both end in false, so the caller drops its request.
    CLobbyViewItemFactory* pFactory = dynamic_cast<CLobbyViewItemFactory*>(GetViewItemFactory());
    CPlazaPageHolder* pHolder = pFactory != nullptr ? pFactory->GetPlazaPage() : nullptr;
    return pHolder != nullptr && Attach(pHolder->GetPlazaViewItemObject());
}

void CPlazaGameList::ClearServerItems() {
    // The kind items point into the list that is about to be emptied.
    CGameKindItem::SetSelectedItem(nullptr);
    m_KindItems.clear();
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) m_pItemView->ClearServerItems();
}

void CPlazaGameList::ShowGameKind(CListKind* pListKind) {
    // The kind of a server packet's first server, whatever was shown.
    if (pListKind == nullptr || !EnsureAttached()) return;
    m_pItemView->ShowGameKind(pListKind);
}

void CPlazaGameList::LoadGameKindItems(CServerListData& ServerList) {
    if (!EnsureAttached()) return;
    CGameKindItem* pEnterItem = nullptr;
    for (int i = 0; i < ServerList.GetKindCount(); i++) {
        CListKind* pKind = ServerList.GetKindItem(i);
        // Kinds with a parent get no item of their own in the column.
        if (pKind->m_GameKind.wParentKindID != 0) continue;
        CGameKindItem* pItem = nullptr;
        // An item already made for this kind ID is kept, so loading the list a second time adds
        // only the kinds that are new.
        for (const auto& pKept : m_KindItems)
            if (pKept->GetGameKind() != nullptr && pKept->GetGameKind()->m_GameKind.wKindID == pKind->m_GameKind.wKindID)
                pItem = pKept.get();
        if (pItem == nullptr) {
            std::unique_ptr<CGameKindItem> pNew(new CGameKindItem);
            pNew->SetKindItemSink(this);
            pNew->SetGameKind(pKind);
            pItem = pNew.get();
            m_KindItems.push_back(std::move(pNew));
        }
        // The kind chosen last time, when it is installed.
        if (pKind->m_GameKind.wKindID == g_SystemOption.m_wEnterGameKind && pKind->m_bInstall) pEnterItem = pItem;
    }
    if (pEnterItem != nullptr) {
        pEnterItem->SetItemState(4);
        CGameKindItem::SetSelectedItem(pEnterItem);
        // Called directly so that the header, list and title follow the restored kind by the same
        // path as a selection through the sink.
        OnKindItemSelected(pEnterItem);
    } else if (GetPlazaPage() != nullptr && GetPlazaPage()->GetSafeHwnd() != nullptr) {
        // The remembered kind is not in the list or not installed. It is zeroed before the layout
        // because LayoutControls reads it to choose between game list and web page.
        g_SystemOption.m_wEnterGameKind = 0;
        CRect rcClient;
        GetPlazaPage()->GetClientRect(&rcClient);
        GetPlazaPage()->LayoutControls(rcClient.Width(), rcClient.Height());
    }
}

void CPlazaGameList::ShowServerItems(bool bShow) {
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) m_pItemView->ShowServerItems(bShow);
}

void CPlazaGameList::SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) {
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr)
        m_pItemView->SetServerItemState(wKindID, wServerID, bEntered, bSigned);
}

void CPlazaGameList::RefreshServerItems() {
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) m_pItemView->RefreshServerItems();
}

void CPlazaGameList::DrawKindItems(CDC* pDC) {
    if (m_KindItems.empty()) return;
    CSize Frame;
    m_KindItems.front()->GetItemSize(Frame);
    for (size_t i = 0; i < m_KindItems.size() && i < 13; i++) {
        // Items get their place only here, all spaced by the first item's height: with a height of
        // 36, the third one (i = 2) lies at 33 + 2 * 39 = 111.
        m_KindItems[i]->SetItemPos(19, 33 + (int)i * (Frame.cy + 3));
        m_KindItems[i]->DrawKindItem(pDC);
    }
}

void CPlazaGameList::OnKindMouse(UINT uMessage, UINT nFlags, CPoint point) {
    // A click may select another item: walk by index.
    for (size_t i = 0; i < m_KindItems.size(); i++) {
        if (uMessage == WM_MOUSEMOVE) m_KindItems[i]->OnMouseMove(nFlags, point.x, point.y);
        else if (uMessage == WM_LBUTTONDOWN) m_KindItems[i]->OnLButtonDown(nFlags, point.x, point.y);
    }
}

// Only the windows end here; both objects stay, and the next show creates their windows again.
void CPlazaGameList::CloseLogonWindows() {
    if (m_pSecurityTip != nullptr && m_pSecurityTip->GetSafeHwnd() != nullptr) m_pSecurityTip->DestroyWindow();
    DestroyTaskDialog();
}

void CPlazaGameList::ShowTaskDialog(CWnd* pPlaza) {
    if (pPlaza == nullptr || pPlaza->GetSafeHwnd() == nullptr) return;
    if (m_pTaskDialog == nullptr) m_pTaskDialog.reset(new CDlgGameTask);
    // The object may outlive its window, so the window is checked at each show. If it cannot be
    // created, the task store keeps its former notify window.
    if (m_pTaskDialog->GetSafeHwnd() == nullptr && !m_pTaskDialog->Create(IDD_GAME_TASK, pPlaza)) return;
    CGameTaskManager* pManager = CGameTaskManager::GetInstance();
    if (pManager != nullptr) pManager->SetNotifyWindow(m_pTaskDialog.get());
    m_pTaskDialog->ShowWindow(SW_SHOW);
    m_pTaskDialog->CenterWindow(pPlaza);
}

void CPlazaGameList::DestroyTaskDialog() {
    if (m_pTaskDialog != nullptr && m_pTaskDialog->GetSafeHwnd() != nullptr) m_pTaskDialog->DestroyWindow();
}

void CPlazaGameList::ShowSecurityTip(const wchar_t* pszLastAddress, const wchar_t* pszThisAddress) {
    if (m_pSecurityTip == nullptr) m_pSecurityTip.reset(new CDlgSecurityTip);
    if (m_pSecurityTip->GetSafeHwnd() == nullptr &&
        !m_pSecurityTip->Create(IDD_SECURITY_TIP, CWnd::GetDesktopWindow()))
        return;
    m_pSecurityTip->SetLogonAddress(pszLastAddress, pszThisAddress);
    // Shown without activation, so the tip does not take the keyboard from the lobby window.
    m_pSecurityTip->ShowWindow(SW_SHOWNOACTIVATE);
}

void CPlazaGameList::InvalidateKindItem(int nLeft, int nTop, int nRight, int nBottom) {
    if (m_pPlaza == nullptr || m_pPlaza->GetSafeHwnd() == nullptr) return;
    CRect rcItem(nLeft, nTop, nRight, nBottom);
    m_pPlaza->InvalidateRect(&rcItem, TRUE);
}

void CPlazaGameList::OnKindItemSelected(CGameKindItem* pKindItem) {
    // The header strip shows the new kind's title.
    if (m_pPlaza != nullptr && m_pPlaza->GetSafeHwnd() != nullptr) {
        CRect rcHeader(167, 5, 737, 76);
        m_pPlaza->InvalidateRect(&rcHeader, TRUE);
    }
    if (pKindItem != nullptr && pKindItem->GetGameKind() != nullptr && m_pItemView != nullptr &&
        m_pItemView->GetSafeHwnd() != nullptr)
        m_pItemView->ShowGameKind(pKindItem->GetGameKind());
    if (GetPlazaPage() != nullptr) GetPlazaPage()->OnKindItemSelected(pKindItem);
}

