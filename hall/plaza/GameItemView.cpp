// The plaza's game list, its rows and the kind column's items.
#include "hall/plaza/GameItemView.h"
#include "hall/frame/BufferedPaint.h"
#include "hall/frame/DlgControlBar.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/HallPictures.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinAide.h"
#include "components/courier/Courier.h"
#include <commctrl.h>
#include <algorithm>

namespace {
// An http or https address with something after its scheme.
bool IsWebPageAddress(const wchar_t* pszAddress) {
    for (const wchar_t* pszScheme : {L"http://", L"https://"}) {
        size_t nScheme = wcslen(pszScheme);
        if (_wcsnicmp(pszAddress, pszScheme, nScheme) == 0) return pszAddress[nScheme] != 0;
    }
    return false;
}

// LayoutServerItems and GetMatchHeadPos both add this gap to the row height. They have to agree,
// or the match heading would drift away from the rows above it.
const int kRowGap = 3;
// What ShowGameKind allows for one match row when it works out the content height. Rows are placed
// by row height plus kRowGap, so the two steps are equal when a row is 33 pixels high.
const int kMatchRowStep = 36;

CGameListTabBar g_DefaultTabBar;
// Not null at any time: SetGameListTabBar puts the default back when it is given null, so callers
// use the pointer without a check.
CGameListTabBar* g_pTabBar = &g_DefaultTabBar;

// An index without a name leaves the picture as it was, which for a fresh one means null. The
// drawing and measuring code therefore tests IsNull first.
void LoadHallPng(CPngImage& Image, UINT uIndex) {
    const wchar_t* pszName = GetHallPngName(uIndex);
    if (pszName != nullptr) Image.LoadImageW(GetHallResInstance(), pszName);
}

void LoadHallBitmap(CSkinImage& Image, UINT uIndex) {
    UINT uID = GetHallBitmapID(uIndex);
    if (uID != 0) Image.SetLoadInfo(uID, GetHallResInstance(), true);
}

void SetHallButtonImage(CSkinButton& Button, UINT uIndex) {
    UINT uID = GetHallBitmapID(uIndex);
    if (uID != 0) Button.SetButtonImage(uID, GetHallResInstance(), false, false, RGB(255, 0, 255));
}

// The hall's own cursor needs the resource module. Without the module, or when it has no cursor,
// the system hand takes its place.
HCURSOR GetHallHandCursor() {
    IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    HCURSOR hCursor = pRes != nullptr ? pRes->GetHallCursor() : nullptr;
    return hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, IDC_HAND);
}

// Returns TRUE so that Windows does not fill the background ahead of the buffered paint, which
// would flicker. The FALSE keeps this repaint from asking for another erase.
BOOL EraseByRepaint(CWnd* pWnd) {
    pWnd->Invalidate(FALSE);
    pWnd->UpdateWindow();
    return TRUE;
}
}  // namespace

CGameListTabBar* GetGameListTabBar() { return g_pTabBar; }
// Returns the bar in use until now so that the caller can put it back later. The pointer is
// borrowed: nothing here deletes the old or the new bar, so a bar set here must outlive its use.
CGameListTabBar* SetGameListTabBar(CGameListTabBar* pTabBar) {
    CGameListTabBar* pOld = g_pTabBar;
    g_pTabBar = pTabBar != nullptr ? pTabBar : &g_DefaultTabBar;
    return pOld;
}

// Like the other forwarding methods, this asks for the control bar at the time of the call. With
// no bar there is no open room, so the answer is null.
CRoomPage* CGameListTabBar::SearchRoomViewItem(WORD wKindID, WORD wServerID) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    return pBar != nullptr ? pBar->SearchRoomViewItem(wKindID, wServerID) : nullptr;
}
bool CGameListTabBar::IsEnteringRoom() {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    return pBar != nullptr && pBar->GetRoomEntering() != nullptr;
}
void CGameListTabBar::CreateRoomViewItem(CListServer* pListServer, BYTE cbQuickJoin) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    if (pBar != nullptr) pBar->CreateRoomViewItem(pListServer, cbQuickJoin);
}
// Callers hold the page, but the control bar closes by the tab item, so the page is asked for its
// item. A null page is ignored.
void CGameListTabBar::CloseRoomViewItem(CRoomPage* pRoomPage, bool bActivatePrevious) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    if (pBar != nullptr && pRoomPage != nullptr) pBar->CloseRoomViewItem(pRoomPage->GetRoomViewItem(), bActivatePrevious);
}
bool CGameListTabBar::CheckGameVersion(CListServer* pListServer) {
    return g_GlobalUnits.CheckGameVersion(pListServer);
}
void CGameListTabBar::ActiveRoomViewItem(CRoomPage* pRoomPage) {
    CDlgControlBar* pBar = CDlgControlBar::GetInstance();
    if (pBar != nullptr) pBar->ActiveRoomViewItem(pRoomPage);
}

// With flag 0x80000 the count is shown a third higher, in whole numbers: 30 becomes 40, but 2
// stays 2 because 2 / 3 is 0. The result is cut to 16 bits, so counts from 49152 up wrap round.
WORD GetShownOnlineCount(DWORD dwServerFlags, WORD wOnLineCount) {
    if ((dwServerFlags & 0x80000) == 0) return wOnLineCount;
    return (WORD)(wOnLineCount + wOnLineCount / 3);
}

CString GetFlashSection(WORD wKindID, WORD wServerID) {
    CString strSection;
    // Kind 5 and server 12 give "BT_KINDID5_SERVERID12". The same text serves for reading and
    // writing the flash count, so a change of format loses the counts already stored.
    strSection.Format(L"BT_KINDID%ld_SERVERID%ld", (long)wKindID, (long)wServerID);
    return strSection;
}

// ---- CGameKindItem ----

CGameKindItem* CGameKindItem::m_pSelectedItem = nullptr;
// One size for all kind items, measured by the first one drawn. Later items are drawn with that
// frame size even if their own picture differs.
CSize CGameKindItem::m_FrameSize(0, 0);

CGameKindItem::CGameKindItem()
    : m_pListKind(nullptr), m_pSink(nullptr), m_nState(0), m_x(0), m_y(0), m_bPlaced(false) {
    m_szTitlePath[0] = 0;
}

// The selection is a bare static pointer. Without this the next click on another item would call
// SetItemState on a deleted object.
CGameKindItem::~CGameKindItem() {
    if (m_pSelectedItem == this) m_pSelectedItem = nullptr;
}

// Loads the kind's pictures from its program folder and fills the gaps from the hall's resources.
// A null kind keeps the pictures and title path already there and loads just the two defaults
// where they are lacking.
void CGameKindItem::SetGameKind(CListKind* pListKind) {
    m_pListKind = pListKind;
    if (pListKind != nullptr) {
        m_szTitlePath[0] = 0;  // no stale title of an earlier kind
        const tagGameKindInfo* pKind = pListKind->GetItemInfo();
        // Starts empty, so that no file is looked for when no folder name is filled in.
        WCHAR szFolder[MAX_PATH] = L"";
        g_GlobalUnits.GetKindProcessName(pKind->wKindID, pKind->szKindName, pKind->szProcessName, szFolder, MAX_PATH);
        struct {
            CPngImage* pImage;
            const wchar_t* pszFile;
        } const kPictures[] = {
            {&m_ImageItem, L"GameKindItem.png"},       {&m_ImageTitle, L"GameKindTitle.png"},
            {&m_ImageMatchLogo, L"GameMatchLogo.png"}, {&m_ImageHotLogo, L"GameHotLogo.png"},
            {&m_ImageDebugLogo, L"GameDebugLogo.png"},
        };
        for (const auto& Picture : kPictures) {
            // Dropped before any of the checks below, so an item given a new kind does not keep a
            // picture of the old one when the new folder lacks that file.
            Picture.pImage->DestroyImage();
            if (szFolder[0] == 0) continue;
            WCHAR szPath[MAX_PATH];
            _snwprintf(szPath, MAX_PATH - 1, L"%s\\%s\\%s", g_GlobalUnits.GetProgramDirectory(), szFolder,
                       Picture.pszFile);
            // _snwprintf writes no terminator when the text is cut off at the limit, so the last
            // place is set by hand.
            szPath[MAX_PATH - 1] = 0;
            if (::GetFileAttributesW(szPath) == INVALID_FILE_ATTRIBUTES) continue;
            Picture.pImage->LoadImageW(szPath);
            // The path is kept just for a title found on disk. When the title comes from the
            // resources below, m_szTitlePath stays empty.
            if (Picture.pImage == &m_ImageTitle) lstrcpynW(m_szTitlePath, szPath, MAX_PATH);
        }
    }
    // The item and title pictures have a default. The three logos have none: one without a file
    // stays null and is skipped in DrawKindItem.
    if (m_ImageItem.IsNull()) LoadHallPng(m_ImageItem, 31);
    if (m_ImageTitle.IsNull()) LoadHallPng(m_ImageTitle, 35);
}

void CGameKindItem::GetItemSize(CSize& Size) {
    if (m_ImageItem.IsNull()) {
        Size.SetSize(0, 0);
        return;
    }
    // The picture is a strip of five frames side by side, so a strip 500 pixels wide makes an item
    // of 100.
    Size.SetSize(m_ImageItem.GetWidth() / 5, m_ImageItem.GetHeight());
}

void CGameKindItem::DrawKindItem(CDC* pDC) {
    if (m_ImageItem.IsNull()) return;
    if (m_FrameSize.cx == 0) GetItemSize(m_FrameSize);
    // Frame 3 is for state 2 (under the mouse) and frame 2 for states 3 and 4 (selected). A kind
    // that is not installed keeps frame 0 in every state, so it does not react visibly to the
    // mouse.
    int nFrame = 0;
    if (m_pListKind != nullptr && m_pListKind->m_bInstall) {
        if (m_nState == 2) nFrame = 3;
        if (m_nState == 3 || m_nState == 4) nFrame = 2;
    }
    m_ImageItem.DrawImage(pDC, m_x, m_y, m_FrameSize.cx, m_FrameSize.cy, nFrame * m_FrameSize.cx, 0);
    // All three logos go to the same place, so the order matters: a later one covers an earlier
    // one and the hot logo ends on top.
    CPngImage* pLogos[] = {&m_ImageMatchLogo, &m_ImageDebugLogo, &m_ImageHotLogo};
    for (CPngImage* pLogo : pLogos)
        if (!pLogo->IsNull()) pLogo->DrawImage(pDC, m_x + 106, m_y + 5);
}

void CGameKindItem::SetItemState(int nState) {
    m_nState = nState;
    InvalidateItem();
}

// The item repaints through its sink, in the same coordinates as m_x and m_y. Without a sink or a
// picture there is nothing to repaint.
void CGameKindItem::InvalidateItem() {
    if (m_pSink == nullptr || m_ImageItem.IsNull()) return;
    m_pSink->InvalidateKindItem(m_x, m_y, m_x + m_ImageItem.GetWidth() / 5, m_y + m_ImageItem.GetHeight());
}

bool CGameKindItem::InItem(int px, int py) {
    // Until the item has been placed its position is still (0, 0), and a test there would catch
    // clicks meant for others.
    if (m_ImageItem.IsNull() || !m_bPlaced) return false;
    // The right and bottom edges are left out, so two items that touch do not both claim a point.
    // At m_x 10 and a width of 100, the hits run from 10 to 109.
    return px >= m_x && px < m_x + m_ImageItem.GetWidth() / 5 && py >= m_y && py < m_y + m_ImageItem.GetHeight();
}

// State 3 means selected with the mouse still on the item, so a further click does nothing. In
// state 4 the item is already the selected one: the click puts it back to 3 without telling the
// sink again.
void CGameKindItem::OnLButtonDown(UINT nFlags, int px, int py) {
    if (!InItem(px, py) || m_nState == 3) return;
    if (m_pSelectedItem != this) {
        CGameKindItem* pOld = m_pSelectedItem;
        if (pOld != nullptr) pOld->SetItemState(1);
        // Set before the sink is called, so the sink already finds the new selection. The item is
        // used again after that call, so the sink must not delete it.
        m_pSelectedItem = this;
        if (m_pSink != nullptr) m_pSink->OnKindItemSelected(this);
    }
    SetItemState(3);
}

// Leaving turns 3 into 4 and any other state but 4 into 1, and entering turns 1 into 2. A selected
// item in state 4 stays there when the mouse returns, until it is clicked. An item in the initial
// state 0 gets its hover look only after a move outside has made it 1.
void CGameKindItem::OnMouseMove(UINT nFlags, int px, int py) {
    int nState = m_nState;
    if (!InItem(px, py)) {
        if (nState == 3) nState = 4;
        else if (nState != 1 && nState != 4) nState = 1;
    } else if (nState == 1) {
        nState = 2;
    }
    // Mouse moves come in great numbers, so the item is repainted just when its state changes.
    if (nState != m_nState) SetItemState(nState);
}

// ---- CGameServerItem ----

BEGIN_MESSAGE_MAP(CGameServerItem, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGameServerItem::CGameServerItem()
    : m_pListServer(nullptr), m_bEntered(false), m_bSigned(false), m_bHovered(false), m_bLinkHovered(false),
      m_bQuickJoin(false), m_nFlashCount(0), m_rcLink(284, 0, 362, 0), m_crText(GAME_SERVER_TEXT_COLOR) {
    m_FlashFile.SetIniFilePath(g_GlobalUnits.GetConfigDirectory(), L"ButtonInfo.ini");
}

CGameServerItem::~CGameServerItem() {
    // The window goes while the object is still a CGameServerItem. Left to the base destructor,
    // its last messages would no longer reach this class's overrides.
    if (m_hWnd != nullptr) DestroyWindow();
}

bool CGameServerItem::IsMatchServer() const {
    return m_pListServer != nullptr && m_pListServer->m_GameServer.wServerType == GAME_GENRE_MATCH;
}

// Must run before the row's window is created: OnCreate takes its size from the picture loaded
// here and chooses the buttons by the server's type.
void CGameServerItem::SetServerItem(CListServer* pListServer) {
    m_pListServer = pListServer;
    // Rows are reused from the view's free list, so the flags of the previous server are cleared
    // and then read afresh from an open room, if there is one.
    m_bEntered = false;
    m_bSigned = false;
    if (pListServer != nullptr) {
        const tagGameServerInfo& Server = pListServer->m_GameServer;
        CRoomPage* pRoom = GetGameListTabBar()->SearchRoomViewItem(Server.wKindID, Server.wServerID);
        m_bEntered = pRoom != nullptr;
        if (pRoom != nullptr) m_bSigned = pRoom->IsMatchSigned();
    }
    // The pictures are the same for every server, so a reused row keeps those it has.
    if (m_ImageHover.IsNull()) LoadHallPng(m_ImageHover, 34);
    if (m_ImageNormal.IsNull()) LoadHallPng(m_ImageNormal, 33);
    if (m_ImageBack.IsNull()) LoadHallBitmap(m_ImageBack, 28);
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CGameServerItem::UpdateButtonImage() {
    if (m_btEnterJoin.m_hWnd == nullptr) return;
    if (IsMatchServer()) {
        // Picture 21 needs both flags, the same condition under which OnCommand treats this button
        // as a withdrawal. Any other match row shows 20.
        SetHallButtonImage(m_btEnterJoin, m_bSigned && m_bEntered ? 21 : 20);
        CRect rcButton;
        m_btEnterJoin.GetWindowRect(&rcButton);
        CRect rcClient;
        GetClientRect(&rcClient);
        // Centred in the row: a row of 33 and a button of 21 give a top of 6. The zero width and
        // height are ignored because of SWP_NOSIZE.
        m_btEnterJoin.SetWindowPos(nullptr, 402, (rcClient.Height() - rcButton.Height()) / 2, 0, 0,
                                   SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        SetHallButtonImage(m_btEnterJoin, m_bEntered ? 23 : 22);
    }
    m_btEnterJoin.Invalidate(FALSE);
}

// The ini file holds how many more times a server's button may flash. Starting reads the number,
// and stopping stores one less: 3 is read, the button flashes, and 2 is written back.
void CGameServerItem::SetButtonFlash(bool bStart) {
    if (m_pListServer == nullptr) return;
    const tagGameServerInfo& Server = m_pListServer->m_GameServer;
    CString strSection = GetFlashSection(Server.wKindID, Server.wServerID);
    if (bStart) {
        m_nFlashCount = (int)m_FlashFile.ReadInt(strSection, L"FlashCount", 0);
        if (m_nFlashCount > 0 && m_btEnterJoin.m_hWnd != nullptr) m_btEnterJoin.SetBtFlash(500);
        return;
    }
    if (m_btEnterJoin.m_hWnd != nullptr) m_btEnterJoin.SetBtFlash(0);
    if (m_nFlashCount > 0) {
        CString strCount;
        strCount.Format(L"%ld", (long)(m_nFlashCount - 1));
        m_FlashFile.WriteString(strSection, L"FlashCount", strCount);
        // Zeroed so that a second stop without a new start does not count down again. EnterServer
        // and OnCommand stop the flash on every entry, whether it was running or not.
        m_nFlashCount = 0;
    }
}

// Prefers the count of an open room to the one in the server list, which is handed along as the
// starting value. The flag's extra third is added last, whichever count was taken.
WORD CGameServerItem::GetShownCount() {
    if (m_pListServer == nullptr) return 0;
    const tagGameServerInfo& Server = m_pListServer->m_GameServer;
    WORD wCount = Server.wOnLineCount;
    CRoomPage* pRoom = GetGameListTabBar()->SearchRoomViewItem(Server.wKindID, Server.wServerID);
    if (pRoom != nullptr) wCount = GetGameListTabBar()->GetRoomUserCount(pRoom, wCount);
    return GetShownOnlineCount(Server.dwServerFlags, wCount);
}

int CGameServerItem::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, 0);
    // The view creates its rows with an empty rectangle, so the row takes its size from the normal
    // picture here.
    if (!m_ImageNormal.IsNull())
        SetWindowPos(nullptr, 0, 0, m_ImageNormal.GetWidth(), m_ImageNormal.GetHeight(),
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect rcEmpty(0, 0, 0, 0);
    // A reused row lost its buttons together with its window, so they are made anew. Buttons that
    // still have a window just get their identifiers again.
    if (m_btEnterJoin.m_hWnd == nullptr) {
        m_btEnterJoin.Create(L"", 0x56000000, rcEmpty, this, IDC_SERVER_ENTER_JOIN);
        m_btEnter.Create(L"", 0x56000000, rcEmpty, this, IDC_SERVER_ENTER);
    } else {
        m_btEnterJoin.SetDlgCtrlID(IDC_SERVER_ENTER_JOIN);
        m_btEnter.SetDlgCtrlID(IDC_SERVER_ENTER);
    }
    bool bMatch = IsMatchServer();
    SetHallButtonImage(m_btEnter, 19);
    SetHallButtonImage(m_btEnterJoin, bMatch ? 20 : 22);
    int nHeight = m_ImageNormal.IsNull() ? 0 : m_ImageNormal.GetHeight();
    CRect rcEnter, rcJoin;
    // Read after the pictures are set, because the buttons were created with an empty rectangle
    // and have no height to centre by before that.
    m_btEnter.GetWindowRect(&rcEnter);
    m_btEnterJoin.GetWindowRect(&rcJoin);
    m_btEnter.SetWindowPos(nullptr, bMatch ? 348 : 377, (nHeight - rcEnter.Height()) / 2, 0, 0,
                           SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    m_btEnterJoin.SetWindowPos(nullptr, bMatch ? 402 : 459, (nHeight - rcJoin.Height()) / 2, 0, 0,
                               SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    // The constructor set just the link's left and right edges, as the row height is not known
    // until the picture is loaded.
    m_rcLink.bottom = nHeight;
    // A row whose room is already open does not flash, and its stored count is left alone.
    if (!m_bEntered) SetButtonFlash(true);
    return 0;
}

BOOL CGameServerItem::OnEraseBkgnd(CDC* pDC) { return EraseByRepaint(this); }

void CGameServerItem::OnPaint() {
    PaintBuffered(this, RGB(0xEF, 0xE9, 0xE3), [this](CDC& dc, const CRect& rcClient) {
        if (!m_ImageBack.IsNull()) m_ImageBack.BitBlt(dc.GetSafeHdc(), 0, 0);
        // When the mouse moves onto a button the row itself gets a leave message. Asking the
        // buttons as well keeps the row highlighted while the mouse is on them.
        bool bHover = m_bHovered || m_btEnter.IsHovering() || m_btEnterJoin.IsHovering();
        CPngImage& Picture = bHover ? m_ImageHover : m_ImageNormal;
        if (!Picture.IsNull()) Picture.DrawImage(&dc, 0, 0);
        if (m_pListServer == nullptr) return;
        const tagGameServerInfo& Server = m_pListServer->m_GameServer;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_crText);
        const UINT uFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        int cy = rcClient.Height();
        // Room for 16 characters and the terminator; lstrcpynW cuts a longer name and still ends
        // it.
        WCHAR szName[17];
        lstrcpynW(szName, Server.szServerName, 17);
        CString strText;
        // Columns of a normal row: name from 0, shown and full count from 121, third column from
        // 204, then the link. The branch returns, so what follows is for match rows.
        if (!IsMatchServer()) {
            CHandleFont Font(&dc, -12, 400, L"宋体", 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET);
            CRect rcName(0, 0, 121, cy);
            dc.DrawText(szName, -1, &rcName, uFormat);
            strText.Format(L"%ld / %ld", (long)GetShownCount(), (long)Server.wFullCount);
            CRect rcCount(121, 0, 204, cy);
            dc.DrawText(strText, -1, &rcCount, uFormat);
            strText.Format(L"%ld", (long)Server.dwThirdColumn);
            CRect rcThird(204, 0, 284, cy);
            dc.DrawText(strText, -1, &rcThird, uFormat);
            Font.DeleteFontObject();
            CHandleFont LinkFont(&dc, -12, 400, L"宋体", 0, 0, 0, FALSE, TRUE, FALSE, GB2312_CHARSET);
            dc.SetTextColor(m_bLinkHovered ? RGB(0, 0, 0) : RGB(0x00, 0x66, 0x99));
            // Spans the whole row height, as do the rectangles tested in OnMouseMove and
            // OnLButtonUp. If one changes, the clickable area no longer fits the text.
            CRect rcLink(m_rcLink.left, 0, m_rcLink.right, cy);
            dc.DrawText(L"查看规则", -1, &rcLink, uFormat);
            return;
        }
        // Flag 0x1000 makes a match stand out: its name is bold and one size larger, and its match
        // text below is purple.
        bool bFeatured = (Server.dwServerFlags & 0x1000) != 0;
        {
            // The inner block ends this font's life before the font of the other columns is made.
            CHandleFont NameFont(&dc, bFeatured ? -13 : -12, bFeatured ? 700 : 400, L"宋体", 0, 0, 0, FALSE, FALSE,
                                 FALSE, GB2312_CHARSET);
            CRect rcName(0, 0, 121, cy);
            dc.DrawText(szName, -1, &rcName, uFormat);
        }
        CHandleFont Font(&dc, -12, 400, L"宋体", 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET);
        strText.Format(L"%ld", (long)GetShownCount());
        CRect rcCount(116, 0, 159, cy);
        dc.DrawText(strText, -1, &rcCount, uFormat);
        strText.Format(L"满%ld人开赛", (long)Server.wMatchPlayers);
        CRect rcPlayers(160, 0, 225, cy);
        dc.DrawText(strText, -1, &rcPlayers, uFormat);
        // A fee of zero or less reads as free, in green; anything above shows the amount in brown.
        if (Server.lSignUpFee <= 0) {
            strText = L"免费报名";
            dc.SetTextColor(RGB(0x33, 0x66, 0x00));
        } else {
            strText.Format(L"%ld金币", (long)Server.lSignUpFee);
            dc.SetTextColor(RGB(0xA3, 0x51, 0x00));
        }
        CRect rcFee(479, 0, rcClient.Width(), cy);
        dc.DrawText(strText, -1, &rcFee, uFormat);
        WCHAR szMatch[17];
        lstrcpynW(szMatch, Server.szMatchText, 17);
        // The fee column has changed the text colour, so it is set again here even for a match
        // that is not featured.
        dc.SetTextColor(bFeatured ? RGB(0x99, 0x00, 0xCC) : m_crText);
        CRect rcMatch(225, 0, 349, cy);
        dc.DrawText(szMatch, -1, &rcMatch, uFormat);
    });
}

void CGameServerItem::OnMouseMove(UINT nFlags, CPoint point) {
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcLink(m_rcLink.left, 0, m_rcLink.right, rcClient.Height());
    bool bLink = rcLink.PtInRect(point) && !IsMatchServer();
    bool bHover = rcClient.PtInRect(point) != FALSE;
    // Repaints and asks for a leave message just when a flag changes. TME_LEAVE is good for one
    // message, but OnMouseLeave clears both flags, so the next move inside the row differs again
    // and renews the request.
    if (bLink != m_bLinkHovered || bHover != m_bHovered) {
        m_bLinkHovered = bLink;
        m_bHovered = bHover;
        Invalidate(FALSE);
        TRACKMOUSEEVENT Track = {sizeof(Track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&Track);
    }
    Default();
}

void CGameServerItem::OnMouseLeave() {
    m_bHovered = false;
    m_bLinkHovered = false;
    Invalidate(FALSE);
}

// A click on the link of a normal row opens the rules and goes no further, even when there is no
// address to open. A click elsewhere on the row counts as entering.
void CGameServerItem::OnLButtonUp(UINT nFlags, CPoint point) {
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcLink(m_rcLink.left, 0, m_rcLink.right, rcClient.Height());
    if (!IsMatchServer() && rcLink.PtInRect(point)) {
        if (m_pListServer != nullptr) {
            const wchar_t* pszURL = g_GlobalUnits.GetRuleURL(m_pListServer->m_GameServer.wKindID);
            if (pszURL != nullptr && pszURL[0] != 0) GetLobbyServices()->OpenAddress(pszURL);
        }
        return;
    }
    // The 1 marks a click on the row itself. A real button message carries the button's window
    // handle there, so OnCommand can tell the two apart.
    OnCommand(IDC_SERVER_ENTER, 1);
}

BOOL CGameServerItem::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    ::SetCursor(GetHallHandCursor());
    return TRUE;
}

void CGameServerItem::EnterServer(bool bQuickJoin) {
    // Stopped before the check below, so the click counts as one flash used even if another room
    // is still being entered and nothing opens.
    SetButtonFlash(false);
    CGameListTabBar* pTabBar = GetGameListTabBar();
    if (pTabBar->IsEnteringRoom()) return;
    // Kept for GetQuickJoin, which can be asked later how this server was entered. It is set ahead
    // of the call in case the answer is wanted while the page is being created.
    m_bQuickJoin = bQuickJoin;
    pTabBar->CreateRoomViewItem(m_pListServer, bQuickJoin ? TRUE : FALSE);
}

BOOL CGameServerItem::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT uCommand = LOWORD(wParam);
    // Without both buttons or a server there is nothing to act on. FALSE leaves the message
    // unhandled.
    if (m_btEnterJoin.m_hWnd == nullptr || m_btEnter.m_hWnd == nullptr || m_pListServer == nullptr) return FALSE;
    if (uCommand != IDC_SERVER_ENTER_JOIN && uCommand != IDC_SERVER_ENTER) return FALSE;
    const tagGameServerInfo& Server = m_pListServer->m_GameServer;
    CGameListTabBar* pTabBar = GetGameListTabBar();
    CRoomPage* pRoom = pTabBar->SearchRoomViewItem(Server.wKindID, Server.wServerID);
    bool bForced = lParam == 1;
    bool bJoin = uCommand == IDC_SERVER_ENTER_JOIN;
    if (!IsMatchServer()) {
        // On a normal row the join button has two meanings: it enters when the room is not open
        // and leaves when it is. The enter button and a click on the row always take the entering
        // way.
        if (bForced || !m_bEntered || !bJoin) {
            EnterServer(bJoin);
        } else if (pRoom != nullptr && pRoom->QueryExitRoom()) {
            // The room is asked first and may refuse, in which case nothing changes. Once it is
            // closed the button may flash again, from the count stored earlier.
            pTabBar->CloseRoomViewItem(pRoom, true);
            SetButtonFlash(true);
        }
        return TRUE;
    }
    // On a match row just one case withdraws: the join button while the room is open and the
    // player has signed up. Everything else enters or brings the room forward.
    if (bForced || !m_bEntered || !m_bSigned || !bJoin) {
        SetButtonFlash(false);
        if (pTabBar->IsEnteringRoom()) return TRUE;
        // An open room is brought to the front instead of being created twice; the checks on the
        // game's files are then not needed.
        if (pRoom != nullptr) {
            pTabBar->ActiveRoomViewItem(pRoom);
            return TRUE;
        }
        CListKind* pListKind = m_pListServer->GetListKind();
        const tagGameKindInfo* pKind = pListKind != nullptr ? pListKind->GetItemInfo() : nullptr;
        if (pKind == nullptr) return TRUE;
        WCHAR szName[33], szProcess[MAX_PATH];
        lstrcpynW(szName, pKind->szProcessName, 33);
        _snwprintf(szProcess, MAX_PATH - 1, L"%s%s", g_GlobalUnits.GetProgramDirectory(), szName);
        szProcess[MAX_PATH - 1] = 0;
        // A program file without version information counts as not installed, which covers a
        // missing file as well.
        if (!g_GlobalUnits.HasVersionInfo(szProcess)) {
            CViewItemFactory* pFactory = GetViewItemFactory();
            // A game already on its way is not offered again, so repeated clicks do not start a
            // second download.
            if (pFactory != nullptr && pFactory->IsGameDownloading(pKind->wKindID)) return TRUE;
            WCHAR szKindName[33];
            lstrcpynW(szKindName, pKind->szKindName, 33);
            CString strAsk;
            strAsk.Format(L"【%s】还没有安装，现在是否下载？", szKindName);
            // The download also needs the factory; without one the question is still shown, but a
            // yes has no effect.
            if (ShowInformation(strAsk, 0, MB_YESNO | MB_ICONQUESTION) == IDYES && pFactory != nullptr)
                pFactory->DownloadGame(szKindName, pKind->wKindID, Server.wServerID, 1);
            return TRUE;
        }
        // The page is created only if the version check agrees; otherwise the click ends here with
        // the row unchanged.
        if (pTabBar->CheckGameVersion(m_pListServer)) {
            m_bQuickJoin = bJoin;
            pTabBar->CreateRoomViewItem(m_pListServer, bJoin ? TRUE : FALSE);
        }
        return TRUE;
    }
    // The row's flags are copies, so the room itself is asked before withdrawing. It is brought to
    // the front first, so the player sees the room the withdrawal concerns.
    if (pRoom != nullptr && pRoom->IsMatchSigned()) {
        pTabBar->ActiveRoomViewItem(pRoom);
        pTabBar->WithdrawMatch(pRoom);
    }
    return TRUE;
}

// ---- CGameItemView ----

BEGIN_MESSAGE_MAP(CGameItemView, CWnd)
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGameItemView::CGameItemView()
    : m_nScrollPos(0), m_nContentHeight(0), m_nBarWidth(0), m_nLineStep(10), m_nWheelDivisor(2), m_bHintShown(true),
      m_pListKind(nullptr), m_pParent(nullptr), m_rcList(0, 0, 0, 0), m_pServerList(nullptr) {
    // A picture that is not found counts as height 0 in all the layout sums below, so the list
    // still works without it.
    LoadHallPng(m_ImageNormalHead, 37);
    LoadHallPng(m_ImageMatchHead, 38);
    LoadHallPng(m_ImageHint, 39);
    LoadHallBitmap(m_ImageBack, 29);
}

CGameItemView::~CGameItemView() {
    // The view owns its rows in both lists, and MoveToFree keeps each row in one of them at a
    // time, so none is deleted twice.
    for (int i = 0; i < m_ServerItems.GetCount(); i++) delete m_ServerItems[i];
    for (int i = 0; i < m_FreeItems.GetCount(); i++) delete m_FreeItems[i];
    m_ServerItems.RemoveAll();
    m_FreeItems.RemoveAll();
}

bool CGameItemView::CreateItemView(CWnd* pParent, int x, int y, int cx, int cy) {
    m_pParent = pParent;
    CRect rcWindow(x, y, x + cx, y + cy);
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!Create(pszClass, L"", 0x56000000, rcWindow, pParent, IDC_GAME_ITEM_VIEW)) return false;
    HideFlatScrollBars(m_hWnd);
    m_ScrollBar.CreateNoSize(0x50010001, this, IDC_GAME_LIST_SCROLL, false, true, RGB(0xE3, 0xE9, 0xEF));
    m_nBarWidth = m_ScrollBar.GetScrollWidth();
    // In the parent's coordinates, not the view's own: it is used to repaint the parent and to
    // place the web pane, which is also the parent's child.
    m_rcList = rcWindow;
    MoveWindow(&m_rcList);
    return true;
}

// The window is destroyed but the object and its loaded pictures are kept for reuse. The later
// rows move up by one, which is why callers empty the list by taking index 0 again and again.
void CGameItemView::MoveToFree(int nIndex) {
    CGameServerItem* pItem = m_ServerItems[nIndex];
    if (pItem->m_hWnd != nullptr) pItem->DestroyWindow();
    m_ServerItems.RemoveAt(nIndex);
    m_FreeItems.Add(pItem);
}

// Replaces the list's contents with one kind: either its web page or its servers and those of its
// child kinds. The old rows go first, so a null kind leaves an empty list.
void CGameItemView::ShowGameKind(CListKind* pListKind) {
    m_pListKind = pListKind;
    // Reset before the rows are laid out, because every row position has the scroll position
    // subtracted from it.
    m_nScrollPos = 0;
    while (m_ServerItems.GetCount() > 0) MoveToFree(0);
    if (pListKind == nullptr) {
        AssertCode(false, L"GameItemView.cpp", __LINE__);
        return;
    }
    const tagGameKindInfo* pKind = pListKind->GetItemInfo();
    // For these kinds the process name field holds a web address instead of a program, and no rows
    // are made.
    if (pKind->wKindID >= WEB_KIND_ID_FIRST) {
        WCHAR szFolder[MAX_PATH] = L"";
        g_GlobalUnits.GetKindProcessName(pKind->wKindID, pKind->szKindName, pKind->szProcessName, szFolder, MAX_PATH);
        WCHAR szPicture[MAX_PATH];
        _snwprintf(szPicture, MAX_PATH - 1, L"%s%s\\GameKindAd.png", g_GlobalUnits.GetProgramDirectory(), szFolder);
        szPicture[MAX_PATH - 1] = 0;
        // Created at the first web kind and then kept. It is a sibling of this view lying over it,
        // so it has to be raised to the top each time.
        if (m_WebPane.m_hWnd == nullptr && m_pParent != nullptr)
            m_WebPane.Create(nullptr, nullptr, 0x50000000, CRect(0, 0, 0, 0), m_pParent, IDC_GAME_WEB_PANE);
        if (m_WebPane.m_hWnd != nullptr) {
            m_WebPane.SetBackgroundImage(szPicture);
            WCHAR szAddress[33];
            lstrcpynW(szAddress, pKind->szProcessName, 33);
            // Only web pages: any other address (a file, a script) stays
            // unopened and the pane keeps its picture.
            if (IsWebPageAddress(szAddress)) m_WebPane.Navigate(szAddress);
            else AssertCode(false, L"GameItemView.cpp", __LINE__);
            m_WebPane.SetWindowPos(&CWnd::wndTop, m_rcList.left - 3, m_rcList.top, m_rcList.Width() + 7,
                                   m_rcList.Height() - 13, SWP_NOACTIVATE);
            m_WebPane.ShowWindow(SW_SHOW);
        }
    } else {
        // The pane is shrunk to nothing instead of destroyed, which uncovers the list and leaves
        // the pane ready for the next web kind.
        if (m_WebPane.m_hWnd != nullptr)
            m_WebPane.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        InsertKindServers(pListKind);
        for (int i = 0; m_pServerList != nullptr && i < m_pServerList->GetKindCount(); i++) {
            CListKind* pChild = m_pServerList->GetKindItem(i);
            // The kind itself is left out, or its servers would be listed twice if it named itself
            // as its parent.
            if (pChild != pListKind && pChild->m_GameKind.wParentKindID == pKind->wKindID) InsertKindServers(pChild);
        }
        // The layout follows the order of m_ServerItems, so the sort has to come first.
        SortServerItems();
        LayoutServerItems();
    }
    if (m_pParent != nullptr && m_pParent->m_hWnd != nullptr) m_pParent->InvalidateRect(&m_rcList, FALSE);

    int nMatch = m_ServerItems.GetCount() - GetNormalCount();
    int nMatchHead = m_ImageMatchHead.IsNull() ? 0 : m_ImageMatchHead.GetHeight();
    // GetMatchHeadPos has the scroll position taken off, so it is added back here. With two normal
    // rows of 33 pixels, headings of 20 and three match rows, the match heading is at 2 * 36 + 20
    // + 19 = 111 and the content is 20 + 111 + 12 + 108 + 7 = 258 high.
    m_nContentHeight = nMatchHead + GetMatchHeadPos() + 12 + m_nScrollPos + nMatch * kMatchRowStep + 7;
    // Starts the blinking of the scroll hint when the list does not fit; OnTimer then keeps it
    // going.
    if (m_hWnd != nullptr && m_nContentHeight > GetViewHeight()) SetTimer(IDT_GAME_LIST_HINT, 800, nullptr);
    m_nScrollPos = std::max(0, std::min(m_nScrollPos, GetMaxScrollPos()));
    UpdateScrollBar();
    if (m_hWnd != nullptr) Invalidate(FALSE);
}

// Zero when everything fits, so the clamps in the scroll handlers hold the list at the top.
int CGameItemView::GetMaxScrollPos() const { return std::max(0, m_nContentHeight - GetViewHeight()); }

void CGameItemView::UpdateScrollBar() {
    if (m_hWnd == nullptr) return;
    SCROLLINFO Info = {sizeof(Info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_nContentHeight, (UINT)GetViewHeight(),
                       m_nScrollPos, 0};
    SetScrollInfo(SB_VERT, &Info, FALSE);
    // Where the flat bars cannot hide it (Wine's comctl32), the system bar
    // would take the list's width from the skin bar and the hint.
    if (GetStyle() & WS_VSCROLL) ShowScrollBar(SB_VERT, FALSE);
    if (m_ScrollBar.m_hWnd != nullptr) {
        m_ScrollBar.RectifyPos(GetViewWidth() - m_nBarWidth + 1, -1, m_nBarWidth, GetViewHeight() + 2);
        // The skin bar runs to the last scroll position, not to the content height: content of 900
        // in a view of 400 gives 0 to 500.
        m_ScrollBar.SetScrollRange(0, GetMaxScrollPos(), TRUE);
        m_ScrollBar.SetScrollPos(m_nScrollPos, TRUE);
    }
}

// Appends a row for each server directly under the kind. Calling it for several kinds adds to the
// list, so the caller empties it beforehand and sorts it afterwards.
void CGameItemView::InsertKindServers(CListKind* pListKind) {
    if (pListKind == nullptr) {
        AssertCode(false, L"GameItemView.cpp", __LINE__);
        return;
    }
    for (int i = 0; i < pListKind->GetChildCount(); i++) {
        CListItem* pChild = pListKind->GetChildItem(i);
        if (pChild == nullptr || pChild->GetItemType() != ItemGenre_Server) continue;
        CGameServerItem* pItem = nullptr;
        // Rows are taken from the end of the free list, where removal moves nothing. A new one is
        // made just when none is left.
        if (m_FreeItems.GetCount() > 0) {
            pItem = m_FreeItems[m_FreeItems.GetCount() - 1];
            m_FreeItems.RemoveAt(m_FreeItems.GetCount() - 1);
        } else {
            pItem = new CGameServerItem;
        }
        // Comes before Create, since OnCreate relies on the server and the pictures set here.
        pItem->SetServerItem(static_cast<CListServer*>(pChild));
        if (m_hWnd != nullptr) {
            LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
            // The empty rectangle is enough: OnCreate sizes the row and LayoutServerItems places
            // and shows it. Rows of one kind share the same control number.
            pItem->Create(pszClass, L"", 0x46000000, CRect(0, 0, 0, 0), this,
                          pListKind->GetItemInfo()->wKindID + 100);
        }
        m_ServerItems.Add(pItem);
    }
}

// Larger sort keys first; equal keys keep their order. The rows are sorted
// in place, however many there are.
void CGameItemView::SortServerItems() {
    int nCount = m_ServerItems.GetCount();
    if (nCount == 0) return;
    std::vector<CGameServerItem*> Rows(nCount);
    for (int i = 0; i < nCount; i++) Rows[i] = m_ServerItems[i];
    // Keys 5, 9, 5 become 9, 5, 5 with the two fives in their old order. Each row must have a
    // server here, which InsertKindServers sees to.
    std::stable_sort(Rows.begin(), Rows.end(), [](CGameServerItem* a, CGameServerItem* b) {
        return a->GetListServer()->m_GameServer.wSortID > b->GetListServer()->m_GameServer.wSortID;
    });
    for (int i = 0; i < nCount; i++) {
        m_ServerItems[i] = Rows[i];
        Rows[i]->SetTextColor(GAME_SERVER_TEXT_COLOR);
        if (Rows[i]->m_hWnd != nullptr) Rows[i]->Invalidate(FALSE);
    }
}

// The first row stands for all of them, as they share one picture. Its window is measured when it
// has one, otherwise the picture is.
int CGameItemView::GetRowHeight() {
    if (m_ServerItems.GetCount() == 0) return 0;
    CGameServerItem* pFirst = m_ServerItems[0];
    if (pFirst->m_hWnd != nullptr) {
        CRect rcClient;
        pFirst->GetClientRect(&rcClient);
        return rcClient.Height();
    }
    return pFirst->m_ImageNormal.IsNull() ? 0 : pFirst->m_ImageNormal.GetHeight();
}

// The sort goes by key alone and can mix normal and match rows, so they are counted one by one.
// The match rows are whatever remains of the total.
int CGameItemView::GetNormalCount() {
    int nNormal = 0;
    for (int i = 0; i < m_ServerItems.GetCount(); i++)
        if (!m_ServerItems[i]->IsMatchServer()) nNormal++;
    return nNormal;
}

// The rows move with the scroll bar: every position is the content position
// less the scroll position.
int CGameItemView::GetMatchHeadPos() {
    int nNormal = GetNormalCount();
    // Without normal rows their heading is not drawn either, so the match heading moves up to the
    // top.
    if (nNormal == 0) return -m_nScrollPos;
    int nNormalHead = m_ImageNormalHead.IsNull() ? 0 : m_ImageNormalHead.GetHeight();
    return (GetRowHeight() + kRowGap) * nNormal + nNormalHead - m_nScrollPos + 19;
}

void CGameItemView::LayoutServerItems() {
    int nCount = m_ServerItems.GetCount();
    if (nCount == 0 || m_hWnd == nullptr) return;
    int nRowHeight = GetRowHeight();
    int nNormalHead = m_ImageNormalHead.IsNull() ? 0 : m_ImageNormalHead.GetHeight();
    int nMatchHead = m_ImageMatchHead.IsNull() ? 0 : m_ImageMatchHead.GetHeight();
    int nMatchHeadPos = GetMatchHeadPos();
    HDWP hDwp = ::BeginDeferWindowPos(32);
    // Each group has its own counter, so the rows stack correctly under their headings however the
    // sort has mixed them. With the numbers used in ShowGameKind, the second match row lands at 36
    // + 20 + 111 + 12 = 179.
    int nNormal = 0, nMatch = 0;
    for (int i = 0; i < nCount; i++) {
        CGameServerItem* pItem = m_ServerItems[i];
        int y = pItem->IsMatchServer() ? nMatch++ * (nRowHeight + kRowGap) + nMatchHead + nMatchHeadPos + 12
                                       : nNormal++ * (nRowHeight + kRowGap) - m_nScrollPos + nNormalHead + 12;
        // The 32 above is just a starting size. DeferWindowPos may return a different handle as
        // the set grows, so the new one must be kept; null means failure, and the remaining rows
        // are then skipped.
        if (hDwp != nullptr)
            hDwp = ::DeferWindowPos(hDwp, pItem->m_hWnd, nullptr, 10, y, 0, 0,
                                    SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
}

void CGameItemView::ShowServerItems(bool bShow) {
    // Showing is left to the layout, which both places the rows and makes them visible. Hiding
    // keeps their positions.
    if (bShow) {
        LayoutServerItems();
        return;
    }
    int nCount = m_ServerItems.GetCount();
    if (nCount == 0) return;
    HDWP hDwp = ::BeginDeferWindowPos(nCount);
    for (int i = 0; i < nCount && hDwp != nullptr; i++)
        if (m_ServerItems[i]->m_hWnd != nullptr)
            hDwp = ::DeferWindowPos(hDwp, m_ServerItems[i]->m_hWnd, nullptr, 0, 0, 0, 0,
                                    SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (hDwp != nullptr) ::EndDeferWindowPos(hDwp);
}

void CGameItemView::ClearServerItems() {
    while (m_ServerItems.GetCount() > 0) MoveToFree(0);
    LayoutServerItems();
    if (m_pParent != nullptr && m_pParent->m_hWnd != nullptr) m_pParent->Invalidate(FALSE);
}

void CGameItemView::SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) {
    // Goes on after a match, so that every row for this server is updated. The flags are set
    // before UpdateButtonImage, which chooses the picture from them.
    for (int i = 0; i < m_ServerItems.GetCount(); i++) {
        CGameServerItem* pItem = m_ServerItems[i];
        const tagGameServerInfo& Server = pItem->GetListServer()->m_GameServer;
        if (Server.wKindID != wKindID || Server.wServerID != wServerID) continue;
        pItem->m_bEntered = bEntered;
        pItem->m_bSigned = bSigned;
        pItem->UpdateButtonImage();
    }
}

bool CGameItemView::GetQuickJoin(WORD wKindID, WORD wServerID) {
    for (int i = 0; i < m_ServerItems.GetCount(); i++) {
        const tagGameServerInfo& Server = m_ServerItems[i]->GetListServer()->m_GameServer;
        if (Server.wKindID == wKindID && Server.wServerID == wServerID) return m_ServerItems[i]->m_bQuickJoin;
    }
    // A server that is not in the list at present counts as not quick joined.
    return false;
}

void CGameItemView::RefreshServerItems() {
    if (m_pParent == nullptr || m_pParent->m_hWnd == nullptr) return;
    for (int i = 0; i < m_ServerItems.GetCount(); i++) {
        CGameServerItem* pItem = m_ServerItems[i];
        if (pItem->m_hWnd == nullptr) continue;
        CRect rcClient;
        pItem->GetClientRect(&rcClient);
        m_pParent->InvalidateRect(&rcClient, FALSE);
    }
    m_pParent->InvalidateRect(&m_rcList, FALSE);
}

void CGameItemView::OnPaint() {
    PaintBuffered(this, RGB(0xEF, 0xE9, 0xE3), [this](CDC& dc, const CRect& rcClient) {
        if (!m_ImageBack.IsNull()) m_ImageBack.BitBlt(dc.GetSafeHdc(), 0, 0);
        int nNormal = GetNormalCount();
        int nMatch = m_ServerItems.GetCount() - nNormal;
        // The headings are painted, not windows, so they are drawn at the scrolled position to
        // move with the rows. GetMatchHeadPos already includes the scroll position.
        if (nNormal > 0 && !m_ImageNormalHead.IsNull()) m_ImageNormalHead.DrawImage(&dc, 0, -m_nScrollPos);
        if (nMatch > 0 && !m_ImageMatchHead.IsNull()) m_ImageMatchHead.DrawImage(&dc, 0, GetMatchHeadPos());
        // The height is tested at each paint, so a timer still running from a longer list shows no
        // hint over one that fits.
        if (GetViewHeight() < m_nContentHeight && m_bHintShown && !m_ImageHint.IsNull())
            m_ImageHint.DrawImage(&dc, GetViewWidth() - m_nBarWidth - m_ImageHint.GetWidth(), -m_nScrollPos);
    });
}

BOOL CGameItemView::OnEraseBkgnd(CDC* pDC) { return EraseByRepaint(this); }

void CGameItemView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_GAME_LIST_HINT) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    m_bHintShown = !m_bHintShown;
    // Setting a timer with the same identifier replaces it, which gives the uneven blink: one
    // second shown, 0.3 seconds hidden.
    SetTimer(IDT_GAME_LIST_HINT, m_bHintShown ? 1000 : 300, nullptr);
    Invalidate(FALSE);
}

void CGameItemView::OnLButtonDown(UINT nFlags, CPoint point) {
    // Takes the focus so that the mouse wheel reaches the list.
    SetFocus();
    Default();
}

void CGameItemView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    int nPosition = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP: nPosition -= m_nLineStep; break;
    case SB_LINEDOWN: nPosition += m_nLineStep; break;
    case SB_PAGEUP: nPosition -= GetViewHeight(); break;
    case SB_PAGEDOWN: nPosition += GetViewHeight(); break;
    case SB_THUMBTRACK: nPosition = (int)nPos; break;
    case SB_TOP: nPosition = 0; break;
    // Negative when the content is shorter than the view; the clamp below brings it back to 0.
    case SB_BOTTOM: nPosition = m_nContentHeight - GetViewHeight(); break;
    // Other codes, such as the end of a scroll, change nothing and do not take the focus.
    default: return;
    }
    SetFocus();
    nPosition = std::max(0, std::min(nPosition, GetMaxScrollPos()));
    if (nPosition == m_nScrollPos) return;
    // Going from 100 to 60 gives 40, which moves the picture down by 40 pixels.
    int nDelta = m_nScrollPos - nPosition;
    m_nScrollPos = nPosition;
    LayoutServerItems();
    // The area stops short of the skin bar so that the bar is not scrolled along. ScrollWindow
    // leaves child windows in place when it is given a rectangle, so the rows have to be moved by
    // LayoutServerItems.
    CRect rcScroll(0, 0, GetViewWidth() - m_nBarWidth, GetViewHeight());
    ::ScrollWindow(m_hWnd, 0, nDelta, &rcScroll, &rcScroll);
    if (m_ScrollBar.m_hWnd != nullptr) m_ScrollBar.SetScrollPos(m_nScrollPos, TRUE);
    Invalidate(FALSE);
}

BOOL CGameItemView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // One notch of 120 moves the list by 60 pixels with the divisor of 2. Turning the wheel up
    // gives a positive value and so a smaller position: 100 becomes 40.
    int nPosition = m_nScrollPos - zDelta / m_nWheelDivisor;
    nPosition = std::max(0, std::min(nPosition, GetMaxScrollPos()));
    int nDelta = m_nScrollPos - nPosition;
    m_nScrollPos = nPosition;
    CRect rcScroll(0, 0, GetViewWidth() - m_nBarWidth, GetViewHeight());
    if (nDelta != 0) ::ScrollWindow(m_hWnd, 0, nDelta, &rcScroll, &rcScroll);
    if (m_ScrollBar.m_hWnd != nullptr) m_ScrollBar.SetScrollPos(m_nScrollPos, TRUE);
    LayoutServerItems();
    Invalidate(FALSE);
    // TRUE marks the wheel message as handled, so it is not passed on to the parent, even when the
    // list is already at its end.
    return TRUE;
}
