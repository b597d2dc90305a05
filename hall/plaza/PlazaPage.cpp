// The plaza page holder and the lobby's page factory.
#include "hall/plaza/PlazaPage.h"
#include "hall/room/UserManager.h"

// Owns the plaza page for the main frame and gives the frame its pages and server records through
// the factory; the page object exists from the holder's constructor on, its window only after
// CreatePage.
CPlazaPageHolder::CPlazaPageHolder() : m_pPlazaViewItem(new CPlazaViewItem()) {}

CPlazaPageHolder::~CPlazaPageHolder() {
    // The window ends while the object is still whole, so CPlazaViewItem's own OnDestroy runs.
    if (m_pPlazaViewItem->GetSafeHwnd() != nullptr) m_pPlazaViewItem->DestroyWindow();
    delete m_pPlazaViewItem;
}

bool CPlazaPageHolder::CreatePage(CWnd* pParent) {
    m_pPlazaViewItem->SetFrameWnd(pParent);
    return m_pPlazaViewItem->Create(IDD_PLAZA, pParent) != FALSE;
}

// Sent, not posted: the call returns only after the modal dialog is closed.
void CPlazaPageHolder::ShowAboutDialog() { m_pPlazaViewItem->SendMessage(WM_COMMAND, IDM_ABOUT_PLAZA, 0); }

CPlazaPage* CLobbyViewItemFactory::CreatePlazaPage() {
    m_pPlazaPage = new CPlazaPageHolder();
    return m_pPlazaPage;
}

bool CLobbyViewItemFactory::GetServerRecords(CListServer* pListServer, const tagGameKindInfo** ppKind,
                                             const tagGameServerInfo** ppServer) {
    // Either output pointer may be null; on false neither is written.
    if (pListServer == nullptr || pListServer->GetListKind() == nullptr) return false;
    if (ppKind != nullptr) *ppKind = pListServer->GetListKind()->GetItemInfo();
    if (ppServer != nullptr) *ppServer = pListServer->GetItemInfo();
    return true;
}

void CLobbyViewItemFactory::DestroyFreeUserItems() { CUserManager::DestroyFreeItems(); }
