// The plaza's game list, kind items and security tip.
#include "hall/plaza/PlazaGameList.h"
#include "hall/plaza/PlazaPage.h"

CPlazaGameList::CPlazaGameList() : m_pPlaza(nullptr) {}

CPlazaGameList::~CPlazaGameList() { Detach(); }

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
    if (CGameKindItem::GetSelectedItem() != nullptr) CGameKindItem::SetSelectedItem(nullptr);
    m_KindItems.clear();
    m_pSecurityTip.reset();
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) m_pItemView->DestroyWindow();
    m_pItemView.reset();
    m_pPlaza = nullptr;
}

bool CPlazaGameList::EnsureAttached() {
    if (m_pItemView != nullptr && m_pItemView->GetSafeHwnd() != nullptr) return true;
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
    if (pListKind == nullptr || !EnsureAttached()) return;
    CGameKindItem* pSelected = CGameKindItem::GetSelectedItem();
    CListKind* pShown = pSelected != nullptr ? pSelected->GetGameKind() : nullptr;
    if (pShown == nullptr) return;
    // A server of the shown kind or of one of its child kinds.
    if (pListKind == pShown || pListKind->m_GameKind.wParentKindID == pShown->m_GameKind.wKindID)
        m_pItemView->ShowGameKind(pShown);
}

void CPlazaGameList::LoadGameKindItems(CServerListData& ServerList) {
    CGameKindItem::SetSelectedItem(nullptr);
    m_KindItems.clear();
    if (!EnsureAttached()) return;
    for (int i = 0; i < ServerList.GetKindCount(); i++) {
        CListKind* pKind = ServerList.GetKindItem(i);
        if (pKind->m_GameKind.wParentKindID != 0) continue;
        std::unique_ptr<CGameKindItem> pItem(new CGameKindItem);
        pItem->SetKindItemSink(this);
        pItem->SetGameKind(pKind);
        pItem->SetItemState(1);
        m_KindItems.push_back(std::move(pItem));
    }
    if (m_KindItems.empty()) {
        m_pItemView->ClearServerItems();
        return;
    }
    // The first kind is chosen at the start.
    CGameKindItem* pFirst = m_KindItems.front().get();
    CGameKindItem::SetSelectedItem(pFirst);
    pFirst->SetItemState(4);
    m_pItemView->ShowGameKind(pFirst->GetGameKind());
}

void CPlazaGameList::ShowSecurityTip(const wchar_t* pszLastAddress, const wchar_t* pszThisAddress) {
    if (m_pSecurityTip == nullptr) m_pSecurityTip.reset(new CDlgSecurityTip);
    if (m_pSecurityTip->GetSafeHwnd() == nullptr &&
        !m_pSecurityTip->Create(IDD_SECURITY_TIP, CWnd::GetDesktopWindow()))
        return;
    m_pSecurityTip->SetLogonAddress(pszLastAddress, pszThisAddress);
    m_pSecurityTip->ShowWindow(SW_SHOWNOACTIVATE);
}

void CPlazaGameList::InvalidateKindItem(int nLeft, int nTop, int nRight, int nBottom) {
    if (m_pPlaza == nullptr || m_pPlaza->GetSafeHwnd() == nullptr) return;
    CRect rcItem(nLeft, nTop, nRight, nBottom);
    m_pPlaza->InvalidateRect(&rcItem, FALSE);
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
}

void CPlazaGameList::DrawKindItems(CDC* pDC) {
    if (pDC == nullptr || m_KindItems.empty()) return;
    // The first item's frame gives the step; at most 13 items are placed.
    CSize Size;
    m_KindItems.front()->GetItemSize(Size);
    for (size_t i = 0; i < m_KindItems.size() && i < 13; i++) {
        m_KindItems[i]->SetItemPos(19, 33 + (int)i * (Size.cy + 3));
        m_KindItems[i]->DrawKindItem(pDC);
    }
    CGameKindItem* pSelected = CGameKindItem::GetSelectedItem();
    if (pSelected != nullptr && !pSelected->m_ImageTitle.IsNull()) pSelected->m_ImageTitle.DrawImage(pDC, 167, 5);
}

void CPlazaGameList::OnKindMouseMessage(UINT uMessage, UINT nFlags, CPoint Point) {
    for (const std::unique_ptr<CGameKindItem>& pItem : m_KindItems) {
        if (uMessage == WM_MOUSEMOVE)
            pItem->OnMouseMove(nFlags, Point.x, Point.y);
        else if (uMessage == WM_LBUTTONDOWN)
            pItem->OnLButtonDown(nFlags, Point.x, Point.y);
    }
}
