/*
 * Lays out a room's tables as a scrolling grid, draws each with its chairs and users, and turns
 * mouse input into table and chair events for the room's sink. The free functions do the
 * arithmetic on tagTableGrid; CTableView holds the state of one table and reports changes to its
 * CTableFrame, which invalidates the cell and any attached single view. InitTableFrame must build
 * the tables before RectifyTableFrame can compute a grid, and painting, hit tests and scrolling
 * then read that grid. Cells are composed off screen and copied to the window.
 */
#include "hall/room/TableFrame.h"

#include <new>
#include <string.h>
#include "components/courier/Courier.h"
#include <wchar.h>

#include "hall/frame/GlobalUnits.h"
#include "hall/room/UserManager.h"
#include "hall/frame/ViewItem.h"
#include "shop/ShopManager.h"

#define ASSERT_TABLE(cond) AssertCode((cond), L"TableFrame", __LINE__)

// ---------------------------------------------------------------------------
// Layout and hit tests.

void LayoutTableGrid(tagTableGrid& Grid, int nWidth, int nClientHeight, int nScrollWidth, int nLastPlaying,
                     bool bFitPlaying) {
    // Without tables or a cell size the row and column counts stay as they were, and only the
    // height and scroll position below are refreshed.
    int W = Grid.nTableWidth, H = Grid.nTableHeight;
    if (Grid.wTableCount > 0 && W > 0 && H > 0) {
        // The usable width is at least one table, so there is at least one column and the
        // divisions below cannot meet a zero. A width of 150 with tables of 200 still gives one
        // column.
        int nUsable = nWidth - nScrollWidth > W ? nWidth - nScrollWidth : W;
        Grid.nColumnCount = nUsable / W;
        Grid.nVisibleRow = (nClientHeight > H ? nClientHeight : H) / H;
        // Rounds up, so a last row that is partly filled counts. Ten tables in 4 columns give (10
        // + 3) / 4 = 3 rows.
        Grid.nRowCount = (Grid.wTableCount + Grid.nColumnCount - 1) / Grid.nColumnCount;
        // The width left over is split between both sides: 850 usable with 4 columns of 200 leaves
        // 50, so the grid starts at 25.
        Grid.nXExcursion = (nUsable - Grid.nColumnCount * W) / 2;
        // The fitted grid ends with the row of the last playing table. If that is table 9 in 4
        // columns, 10 cells give 3 rows however many tables follow. With none playing, -1 is taken
        // as table 0, and the cell count does not go below nVisibleRow.
        if (bFitPlaying) {
            int nLast = nLastPlaying > 0 ? nLastPlaying : 0;
            int nCells = nLast + 1 > Grid.nVisibleRow ? nLast + 1 : Grid.nVisibleRow;
            Grid.nRowCount = (nCells + Grid.nColumnCount - 1) / Grid.nColumnCount;
        }
    }
    Grid.nMaxHeight = Grid.nRowCount * H;
    // A new size can lower the greatest scroll position, so the old one is clamped again.
    Grid.nScrollPos = ClampTableScroll(Grid.nScrollPos, Grid.nMaxHeight - Grid.nVisibleRow * H);
}

// The upper limit is applied first and zero last, so content shorter than the window ends at 0:
// position 50 with a maximum of -100 becomes -100, then 0.
int ClampTableScroll(int nPos, int nMaximum) {
    if (nPos > nMaximum) nPos = nMaximum;
    return nPos < 0 ? 0 : nPos;
}

// Gives the cell in client coordinates, so a cell scrolled off the top has a negative top. With 4
// columns, cells of 200 by 150, a margin of 25 and a scroll position of 100, table 9 is in column
// 1 and row 2, at left 225 and top 200. The table number is not checked against the count.
RECT GetTableCellRect(const tagTableGrid& Grid, WORD wTableID) {
    RECT rc = {0, 0, 0, 0};
    if (Grid.nColumnCount <= 0) return rc;
    int nColumn = wTableID % Grid.nColumnCount, nRow = wTableID / Grid.nColumnCount;
    rc.left = Grid.nXExcursion + nColumn * Grid.nTableWidth;
    rc.top = nRow * Grid.nTableHeight - Grid.nScrollPos;
    rc.right = rc.left + Grid.nTableWidth;
    rc.bottom = rc.top + Grid.nTableHeight;
    return rc;
}

int GetTableAtPoint(const tagTableGrid& Grid, int x, int y, bool bMatchRoom, const bool* pbPlaying) {
    if (Grid.nTableWidth == 0 || Grid.nTableHeight == 0) return -1;
    int nDX = x - Grid.nXExcursion;
    // Tested before the division, which rounds towards zero: -50 / 200 is 0 and would hit the
    // first column from the left margin.
    if (nDX < 0) return -1;
    int nColumn = nDX / Grid.nTableWidth;
    if (nColumn >= Grid.nColumnCount) return -1;
    int nY = y + Grid.nScrollPos;
    if (nY < 0) return -1;
    int t = (nY / Grid.nTableHeight) * Grid.nColumnCount + nColumn;
    // The last row can have cells without a table; with 10 tables in 4 columns, cells 10 and 11
    // end here.
    if (t >= Grid.wTableCount) return -1;
    // In a match room table 0 can be hit at any time, the others only while playing; without the
    // array just table 0 is left.
    if (bMatchRoom && t != 0 && (pbPlaying == nullptr || !pbPlaying[t])) return -1;
    return t;
}

// Returns the first rectangle that holds the point, so the lower chair wins where two overlap.
// With bInclusive the right and bottom edges count too: for a chair from 10 to 20, x = 20 hits,
// while PtInRect leaves it out.
WORD GetChairAtPoint(const RECT* prcChairs, WORD wChairs, POINT pt, bool bInclusive) {
    for (WORD i = 0; i < wChairs; i++) {
        const RECT& rc = prcChairs[i];
        bool bIn = bInclusive ? (pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom)
                              : PtInRect(&rc, pt) != FALSE;
        if (bIn) return i;
    }
    return INVALID_CHAIR;
}

// The plug-in's number is taken only from 2 up to the table's own chairs: for a table of 4, a
// plug-in saying 2 gives 2, while 0, 1 or 6 gives 4. More chairs than there are layouts are drawn
// as a single one. Callers use the result minus one as the layout index, so a table with 0 chairs,
// which returns 0, has to be caught by them.
WORD GetChairsToDraw(WORD wPlugInChairs, WORD wTableChairs) {
    WORD n = wPlugInChairs != 0 ? wPlugInChairs : wTableChairs;
    if (n < 2 || n > wTableChairs) n = wTableChairs;
    if (n > TABLE_LAYOUT_COUNT) n = 1;
    return n;
}

// Chooses name, face and colour for one seated user as pMe may see them. A viewer with a master
// order sees through bHideNames, and in a match room he alone sees that a user is offline. A null
// pMe counts as a viewer without that order.
tagChairLabel GetChairLabel(const tagUserData* pUser, const tagUserData* pMe, COLORREF crDefault, WORD wServerType,
                            bool bHideNames) {
    tagChairLabel Label;
    bool bMaster = pMe != nullptr && pMe->cbMasterOrder != 0;
    bool bMatch = wServerType == GAME_GENRE_MATCH;
    if (!bHideNames || bMaster) {
        Label.pszName = pUser->szNickName;
        Label.cbFaceID = pUser->cbFaceID;
        Label.cbCustomFaceVer = pUser->cbCustomFaceVer;
        Label.bOffline = pUser->cbUserStatus == USER_OFFLINE && (!bMatch || bMaster);
    } else {
        Label.pszName = L"游戏玩家";
        Label.cbFaceID = 0;
        Label.cbCustomFaceVer = 0;
        Label.bOffline = false;
    }
    // The match colour comes before the member colours, and member orders other than 1 to 3 take
    // the table's default.
    if (bMatch) Label.crName = RGB(49, 70, 116);
    else if (pUser->cbMemberOrder == 1) Label.crName = RGB(255, 0, 0);
    else if (pUser->cbMemberOrder == 2) Label.crName = RGB(0, 0, 255);
    else if (pUser->cbMemberOrder == 3) Label.crName = RGB(206, 107, 0);
    else Label.crName = crDefault;
    return Label;
}

// A queue number of 0xFFFF means not signed up, and a missing user is treated the same way.
LPCWSTR GetMatchTableText(const tagUserData* pMe) {
    return pMe != nullptr && pMe->wMatchQueue != 0xFFFF ? L"报名成功" : L"点击报名";
}

// ---------------------------------------------------------------------------
// CTableView.

CTableView::CTableView()
    : m_bMouseDown(0), m_bSpareFlag(0), m_wFocusChair(INVALID_CHAIR), m_wTableID(0), m_wChairCount(0),
      m_pFrame(nullptr) {
    // Element 0 is the lock flag and element 1 the play flag; the pair is passed to the plug-in as
    // it stands, so the order matters.
    m_cbStatus[0] = m_cbStatus[1] = 0;
    m_szTableNote[0] = 0;
    memset(m_pUserItem, 0, sizeof(m_pUserItem));
}

CTableView::~CTableView() { m_TableBoard.FreeComponent(); }

void* CTableView::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(ITableView, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(ITableView, Guid, dwQueryVer);
    return nullptr;
}

// Ties the view to its frame and tries to load the table plug-in of the game kind. The plug-in is
// optional: each early exit returns true and leaves the table to the drawing code here. Match
// rooms do not load one.
bool CTableView::InitTableView(WORD wTableID, WORD wChairCount, const tagGameServerInfo* pServer,
                               const tagGameKindInfo* pKind, ITableFrameView* pFrame) {
    m_wTableID = wTableID;
    m_wChairCount = wChairCount;
    m_pFrame = pFrame;
    // A second call takes the new numbers and frame but keeps the plug-in already loaded.
    if (m_TableBoard.m_pInterface != nullptr) return true;
    if (pServer == nullptr || pServer->wServerType == GAME_GENRE_MATCH || pKind == nullptr) return true;
    WCHAR szFolder[64];
    if (!GetTableKindFolder(pKind->szProcessName, szFolder)) return true;
    WCHAR szModule[96];
    _snwprintf(szModule, 95, L"%sTableBoard.dll", szFolder);
    // _snwprintf writes no terminator when the text fills the buffer.
    szModule[95] = 0;
    // A kind without the plug-in draws its tables from the resource alone.
    if (GetModuleHandleW(szModule) == nullptr) {
        WCHAR szPath[MAX_PATH];
        // The sum must stay below MAX_PATH so that the joined path and its terminator fit for
        // wcscat.
        if (!GetProgramFolder(szPath, MAX_PATH) || wcslen(szPath) + wcslen(szModule) >= MAX_PATH) return true;
        wcscat(szPath, szModule);
        if (GetFileAttributesW(szPath) == INVALID_FILE_ATTRIBUTES) return true;
    }
    m_TableBoard.SetModuleName(szModule);
    m_TableBoard.SetCreateProc(L"CreateTableBoard");
    m_TableBoard.SetInterface(&IID_ITableBoard, VER_ITableBoard);
    if (!m_TableBoard.LoadComponent()) return true;
    m_TableBoard.m_pInterface->LoadTableConfig(wTableID, pServer->wServerID);
    return true;
}

// False marks a change that shows only together with user info; the frame drops it while that is
// hidden. True marks a change to be repainted in any case. Before InitTableView there is no frame
// and nothing happens.
void CTableView::Update(bool bPictureChanged) {
    if (m_pFrame != nullptr) m_pFrame->UpdateTableView(m_wTableID, bPictureChanged);
}

// Stores the pointer without owning it; null empties the chair. The limit is the array's size, not
// the table's chair count.
bool CTableView::SetUserInfo(WORD wChairID, IUserItem* pIUserItem) {
    if (wChairID >= TABLE_CHAIR_MAX) return false;
    m_pUserItem[wChairID] = pIUserItem;
    Update(false);
    return true;
}

// Setting the state it already has returns early and costs no repaint; the other flag setters and
// SetFocusChair work the same way.
void CTableView::SetMouseDown(bool bMouseDown) {
    if ((m_bMouseDown != 0) == bMouseDown) return;
    m_bMouseDown = bMouseDown ? 1 : 0;
    Update(true);
}

void CTableView::SetSpareFlag(bool bFlag) {
    if ((m_bSpareFlag != 0) == bFlag) return;
    m_bSpareFlag = bFlag ? 1 : 0;
    Update(false);
}

void CTableView::SetFocusChair(WORD wChairID) {
    if (m_wFocusChair == wChairID) return;
    m_wFocusChair = wChairID;
    Update(true);
}

void CTableView::SetPlayFlag(bool bPlaying) {
    if ((m_cbStatus[1] != 0) == bPlaying) return;
    m_cbStatus[1] = bPlaying ? 1 : 0;
    Update(false);
}

void CTableView::SetLockFlag(bool bLocked) {
    if ((m_cbStatus[0] != 0) == bLocked) return;
    m_cbStatus[0] = bLocked ? 1 : 0;
    Update(false);
}

// A null or empty note brings back the table's number as the label; a longer one is cut to 63
// characters.
void CTableView::SetTableNote(LPCWSTR pszNote) {
    lstrcpynW(m_szTableNote, pszNote != nullptr ? pszNote : L"", 64);
    Update(true);
}

// Null stands both for an empty chair and for a number out of range.
IUserItem* CTableView::GetUserInfo(WORD wChairID) {
    return wChairID < TABLE_CHAIR_MAX ? m_pUserItem[wChairID] : nullptr;
}

// Counts the empty chairs and leaves the highest of them in wNullChair, as each hit overwrites the
// one before. With chairs 1 and 3 of 4 empty it returns 2 and sets 3; a full table returns 0 and
// INVALID_CHAIR.
WORD CTableView::GetNullChairCount(WORD& wNullChair) {
    wNullChair = INVALID_CHAIR;
    WORD wCount = 0, wChairs = GetChairCount();
    for (WORD i = 0; i < wChairs && i < TABLE_CHAIR_MAX; i++) {
        if (m_pUserItem[i] != nullptr) continue;
        wCount++;
        wNullChair = i;
    }
    return wCount;
}

// Can differ from m_wChairCount, because a plug-in may ask for fewer chairs. Drawing and hit tests
// both go through here, so they agree on the layout.
WORD CTableView::GetChairCount() {
    WORD wPlugIn = m_TableBoard.m_pInterface != nullptr ? m_TableBoard.m_pInterface->GetChairCount() : 0;
    return GetChairsToDraw(wPlugIn, m_wChairCount);
}

namespace {
// Bits 0x4 and 0x2 of the style choose left and centre, otherwise right; 0x20 and 0x40 choose
// middle and bottom, otherwise top. DrawText aligns vertically only for single lines, so wrapped
// text is measured first and the rectangle moved down.
void DrawStyledText(CDC* pDC, LPCWSTR pszText, RECT rc, int nStyle) {
    UINT uFormat = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX | DT_EDITCONTROL;
    if (nStyle & 0x4) uFormat |= DT_LEFT;
    else if (nStyle & 0x2) uFormat |= DT_CENTER;
    else uFormat |= DT_RIGHT;
    // DT_CALCRECT changes the rectangle it is given, so the measuring works on a copy.
    RECT rcMeasure = rc;
    int nHeight = DrawTextW(pDC->GetSafeHdc(), pszText, -1, &rcMeasure, uFormat | DT_CALCRECT);
    int nSpace = (rc.bottom - rc.top) - nHeight;
    // Text taller than its rectangle starts at the top. Otherwise a height of 40 with text of 16
    // leaves 24, and the middle style moves it down by 12.
    if (nSpace < 0) nSpace = 0;
    if (nStyle & 0x20) rc.top += nSpace / 2;
    else if (nStyle & 0x40) rc.top += nSpace;
    DrawTextW(pDC->GetSafeHdc(), pszText, -1, &rc, uFormat);
}

void TileImage(CDC* pDC, const CImage& Image, const RECT& rc, int nOriginX, int nOriginY) {
    if (Image.IsNull()) return;
    int w = Image.GetWidth(), h = Image.GetHeight();
    if (w <= 0 || h <= 0) return;
    HDC hDC = pDC->GetSafeHdc();
    // Saving and restoring the DC confines the clipping to this call.
    int nSaved = SaveDC(hDC);
    IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    // Finds the tile edge at or left of the rectangle. The second remainder is needed because %
    // keeps the sign: with left -10, origin 0 and width 64, -10 becomes 54, and the first tile
    // starts at -64 rather than at 0.
    int x0 = rc.left - ((rc.left - nOriginX) % w + w) % w;
    int y0 = rc.top - ((rc.top - nOriginY) % h + h) % h;
    for (int y = y0; y < rc.bottom; y += h)
        for (int x = x0; x < rc.right; x += w) Image.BitBlt(hDC, x, y);
    RestoreDC(hDC, nSaved);
}
}  // namespace

// Draws one table with its corner at the DC's origin, so the caller places it by bitmap or
// viewport. The layers go from back to front: table picture, then chairs, users, lock and label,
// then the plug-in's text. The plug-in can take over the first two by returning true. The caller
// also selects the font and a transparent background.
void CTableView::DrawTableView(CDC* pDC, CTableResource* pRes, bool bShowUserInfo, WORD wServerType,
                               const tagUserData* pMe, bool bHideNames) {
    HDC hDC = pDC->GetSafeHdc();
    bool bMatch = wServerType == GAME_GENRE_MATCH;
    ITableBoard* pBoard = m_TableBoard.m_pInterface;
    bool bDrawn = !bMatch && pBoard != nullptr && pBoard->DrawTable(pDC, QueryPlayFlag());
    if (!bDrawn) {
        // Match tables other than table 0 get the plain fill over the picture's area, so no table
        // shows there.
        if (bMatch && m_wTableID != 0) {
            RECT rc = {0, 0, pRes->m_ImageNormal.GetWidth(), pRes->m_ImageNormal.GetHeight()};
            TileImage(pDC, pRes->m_ImageFill, rc, 0, 0);
        } else if (QueryPlayFlag()) {
            pRes->m_ImagePlaying.BitBlt(hDC, 0, 0);
        } else {
            pRes->m_ImageNormal.BitBlt(hDC, 0, 0);
        }
    }
    // A plug-in that returns true here replaces the whole block, including faces, names, the focus
    // frame, the lock and the label.
    if (pBoard == nullptr || !pBoard->DrawTableStatus(pDC, m_cbStatus)) {
        WORD n = GetChairCount();
        // The layout index. GetChairCount gives at most TABLE_LAYOUT_COUNT, so it stays within the
        // resource's arrays.
        int L = n - 1;
        for (WORD i = 0; i < n; i++) {
            const RECT& rcChair = pRes->m_rcChair[L][i];
            if (!pRes->m_ImageFaceBack.IsNull()) pRes->m_ImageFaceBack.Draw(hDC, rcChair.left + 1, rcChair.top + 1);
            // Table 0 of a match room is the sign-up table, and its text follows the viewer's own
            // queue state.
            if (bMatch && m_wTableID == 0) {
                pDC->SetTextColor(RGB(49, 70, 116));
                DrawStyledText(pDC, GetMatchTableText(pMe), pRes->m_rcAccounts[0][i], pRes->m_nDrawStyle[0][i]);
            }
            IUserItem* pIUserItem = m_pUserItem[i];
            // Names and faces wait for bShowUserInfo, while the chair's back picture above and the
            // focus frame below are drawn without it.
            if (bShowUserInfo && pIUserItem != nullptr) {
                const tagUserData* pUser = pIUserItem->GetUserData();
                tagChairLabel Label = GetChairLabel(pUser, pMe, pRes->m_crAccounts, wServerType, bHideNames);
                IAvatarView* pAvatar = g_GlobalUnits.m_AvatarViewModule.m_pInterface;
                if (pAvatar != nullptr)
                    pAvatar->DrawUserFace(pDC, rcChair.left + 1, rcChair.top + 1, Label.cbFaceID, pUser->dwUserID,
                                          Label.cbCustomFaceVer, Label.bOffline, true);
                if (pUser->cbUserStatus == USER_READY && !pRes->m_ImageReady.IsNull())
                    pRes->m_ImageReady.Draw(hDC, pRes->m_ptReady[L][i].x, pRes->m_ptReady[L][i].y);
                WCHAR szName[33];
                lstrcpynW(szName, Label.pszName, 33);
                pDC->SetTextColor(Label.crName);
                DrawStyledText(pDC, szName, pRes->m_rcAccounts[L][i], pRes->m_nDrawStyle[L][i]);
            }
            if (i == m_wFocusChair) {
                if (m_wChairCount <= TABLE_LAYOUT_COUNT) {
                    const CImage& Focus = pRes->m_ImageFocus;
                    if (!Focus.IsNull()) {
                        // The picture holds two frames side by side, the normal one on the left
                        // and the pressed one on the right. For a picture 112 wide, w is 56 and
                        // the pressed frame is read from 56 to 112. It is drawn 4 pixels outside
                        // the chair's corner.
                        int w = Focus.GetWidth() / 2, h = Focus.GetHeight();
                        RECT rcDest = {rcChair.left - 4, rcChair.top - 4, rcChair.left - 4 + w, rcChair.top - 4 + h};
                        RECT rcSrc = {m_bMouseDown ? w : 0, 0, (m_bMouseDown ? w : 0) + w, h};
                        Focus.Draw(hDC, rcDest, rcSrc);
                    }
                } else {
                    // With more chairs than there are layouts no focus picture is used; an edge is
                    // drawn around the first rectangle, and swapping its two colours makes it look
                    // pressed in.
                    const RECT& rc0 = pRes->m_rcChair[0][0];
                    COLORREF crTopLeft = m_bMouseDown ? RGB(125, 125, 125) : RGB(255, 255, 255);
                    COLORREF crBottomRight = m_bMouseDown ? RGB(255, 255, 255) : RGB(125, 125, 125);
                    pDC->Draw3dRect(&rc0, crTopLeft, crBottomRight);
                }
            }
        }
        if (m_cbStatus[0] != 0 && !pRes->m_ImageLock.IsNull())
            pRes->m_ImageLock.Draw(hDC, pRes->m_ptLock.x, pRes->m_ptLock.y);
        // In a match room only the sign-up table and tables in play carry a label.
        if (!bMatch || m_wTableID == 0 || QueryPlayFlag()) {
            WCHAR szLabel[64];
            if (m_szTableNote[0] != 0) lstrcpynW(szLabel, m_szTableNote, 64);
            else _snwprintf(szLabel, 63, L"%d", m_wTableID + 1);
            szLabel[63] = 0;
            pDC->SetTextColor(pRes->m_crTableID);
            RECT rc = pRes->m_rcTableID;
            DrawTextW(hDC, szLabel, -1, &rc, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    // Runs last and whatever the plug-in answered before, so its text lies above everything else.
    if (pBoard != nullptr) pBoard->DrawTableText(pDC, pRes->m_wTableWidth, pRes->m_wTableHeight);
}

// ---------------------------------------------------------------------------
// CTableFrame.

BEGIN_MESSAGE_MAP(CTableFrame, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CTableFrame::CTableFrame()
    : m_wServerType(1), m_wDownChair(INVALID_CHAIR), m_wDownTable(INVALID_TABLE), m_bLeftDown(0), m_bRightDown(0),
      m_bShowUserInfo(0), m_wChairCount(0), m_nScrollWidth(0), m_pTableViews(nullptr), m_pITableFrameSink(nullptr),
      m_pRoomUnknown(nullptr), m_pIUserManager(nullptr), m_pGameServer(nullptr) {
    memset(&m_Grid, 0, sizeof(m_Grid));
}

CTableFrame::~CTableFrame() {
    delete[] m_pTableViews;
    m_pTableViews = nullptr;
}

void* CTableFrame::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(ITableFrameView, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(ITableFrameView, Guid, dwQueryVer);
    return nullptr;
}

// Creates the window with no size and its scroll bar; the bar is placed later by
// RectifyTableFrame. CS_DBLCLKS is needed for double clicks to arrive at all.
bool CTableFrame::CreateTableFrame(CWnd* pParentWnd, UINT uWndID) {
    LPCWSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    CRect rc(0, 0, 0, 0);
    if (!Create(pszClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, rc,
                pParentWnd, uWndID))
        return false;
    HideFlatScrollBars(GetSafeHwnd());
    if (!m_ScrollBar.CreateNoSize(WS_CHILD | WS_VISIBLE | SBS_VERT, this, TABLE_FRAME_SCROLL_ID, false, false,
                                  RGB(227, 233, 239)))
        return false;
    // Kept because the layout takes this width off before counting columns.
    m_nScrollWidth = m_ScrollBar.GetScrollWidth();
    return true;
}

// Loads the pictures, builds the table views and looks up the room's interfaces. Failures are
// thrown as wide string literals, so the caller has to catch LPCWSTR; the only return value is
// true.
bool CTableFrame::InitTableFrame(const tagTableFrameInit* pInit) {
    ASSERT_TABLE(pInit != nullptr && pInit->pGameServer != nullptr);
    ASSERT_TABLE(pInit != nullptr && pInit->wChairCount < 101);
    if (pInit == nullptr || pInit->pGameServer == nullptr || pInit->pGameKind == nullptr || pInit->wChairCount == 0 ||
        pInit->wChairCount > TABLE_CHAIR_MAX)
        throw L"游戏桌子资源加载失败，请尝试重新安装游戏解决问题！";
    m_pGameServer = pInit->pGameServer;
    m_wServerType = pInit->pGameServer->wServerType;
    WCHAR szFolder[64];
    if (!GetTableKindFolder(pInit->pGameKind->szProcessName, szFolder) ||
        !m_TableResource.LoadTableResource(szFolder, pInit->wChairCount, pInit->pGameServer))
        throw L"游戏桌子资源加载失败，请尝试重新安装游戏解决问题！";
    delete[] m_pTableViews;
    // At least one view is allocated, so a room without tables still has a non-null array.
    m_pTableViews = new (std::nothrow) CTableView[pInit->wTableCount > 0 ? pInit->wTableCount : 1];
    if (m_pTableViews == nullptr) throw L"可能系统资源不足，无法创建游戏桌子！";
    m_Grid.wTableCount = pInit->wTableCount;
    m_wChairCount = pInit->wChairCount;
    m_Grid.nTableWidth = m_TableResource.m_wTableWidth;
    m_Grid.nTableHeight = m_TableResource.m_wTableHeight;
    // Each view gets this frame for its repaint calls, so the frame has to outlive them.
    for (WORD i = 0; i < pInit->wTableCount; i++)
        m_pTableViews[i].InitTableView(i, pInit->wChairCount, pInit->pGameServer, pInit->pGameKind, this);
    m_pRoomUnknown = pInit->pRoomUnknown;
    m_pITableFrameSink = m_pRoomUnknown != nullptr
                             ? static_cast<ITableFrameSink*>(m_pRoomUnknown->QueryInterface(IID_ITableFrameSink, VER_ITableFrameSink))
                             : nullptr;
    // The result is only tested: a room without this interface is refused like one without a sink.
    void* pRoom = m_pRoomUnknown != nullptr ? m_pRoomUnknown->QueryInterface(IID_IRoomViewItem, VER_IRoomViewItem) : nullptr;
    if (m_pITableFrameSink == nullptr || pRoom == nullptr) throw L"接口查询失败，无法创建游戏桌子！";
    return true;
}

// The window goes first, so no paint message can reach tables that are already freed. Clearing the
// grid and the mouse state leaves the object ready for another CreateTableFrame and
// InitTableFrame.
void CTableFrame::DestroyTableFrame() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    delete[] m_pTableViews;
    m_pTableViews = nullptr;
    m_TableResource.DestroyTableResource();
    memset(&m_Grid, 0, sizeof(m_Grid));
    m_wChairCount = 0;
    m_bLeftDown = m_bRightDown = m_bShowUserInfo = 0;
    m_wDownChair = INVALID_CHAIR;
    m_wDownTable = INVALID_TABLE;
}

// The checked way to a table for the methods below. The caller passes its own line, so the
// assertion points at the call and not at this helper.
CTableView* CTableFrame::Item(WORD wTableID, int nLine) {
    if (m_pTableViews != nullptr && wTableID < m_Grid.wTableCount) return &m_pTableViews[wTableID];
    AssertCode(false, L"TableFrame", nLine);
    return nullptr;
}

// Called by the table views on each change. While user info is hidden, changes without
// bPictureChanged are dropped, so a room can be filled with users without repainting; ShowUserInfo
// then redraws the whole window. Single views showing the table are refreshed along with the cell.
void CTableFrame::UpdateTableView(WORD wTableID, bool bPictureChanged) {
    if (GetSafeHwnd() == nullptr) return;
    if (!m_bShowUserInfo && !bPictureChanged) return;
    RECT rc = GetTableCellRect(m_Grid, wTableID);
    InvalidateRect(&rc, FALSE);
    for (int i = 0; i < m_SingleViews.GetCount(); i++)
        if (m_SingleViews[i]->GetTableID() == wTableID) m_SingleViews[i]->UpdateView();
}

// Unlike Item, a number out of range returns null without an assertion, so callers may probe with
// it.
ITableView* CTableFrame::GetTableView(WORD wTableID) {
    if (m_pTableViews == nullptr || wTableID >= m_Grid.wTableCount) return nullptr;
    return &m_pTableViews[wTableID];
}

void CTableFrame::ShowUserInfo(bool bShow) {
    m_bShowUserInfo = bShow ? 1 : 0;
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// Compares the item itself with the one the manager finds under its ID, so an equal ID on another
// object is refused. Null passes and empties the chair; without a manager the check is left out.
bool CTableFrame::SetUserInfo(WORD wTableID, WORD wChairID, IUserItem* pIUserItem) {
    CTableView* pView = Item(wTableID, __LINE__);
    if (pView == nullptr) return false;
    // Only this room's users sit at its tables.
    if (pIUserItem != nullptr && m_pIUserManager != nullptr &&
        m_pIUserManager->SearchUserItem(pIUserItem->GetUserID()) != pIUserItem) {
        ASSERT_TABLE(false);
        return false;
    }
    return pView->SetUserInfo(wChairID, pIUserItem);
}

void CTableFrame::SetPlayFlag(WORD wTableID, bool bPlaying) {
    CTableView* pView = Item(wTableID, __LINE__);
    if (pView != nullptr) pView->SetPlayFlag(bPlaying);
}

void CTableFrame::SetLockFlag(WORD wTableID, bool bLocked) {
    CTableView* pView = Item(wTableID, __LINE__);
    if (pView != nullptr) pView->SetLockFlag(bLocked);
}

IUserItem* CTableFrame::GetUserInfo(WORD wTableID, WORD wChairID) {
    CTableView* pView = Item(wTableID, __LINE__);
    if (pView == nullptr) return nullptr;
    IUserItem* pIUserItem = pView->GetUserInfo(wChairID);
    // An item that went back to the pool, or serves another room, is no one here.
    if (pIUserItem != nullptr && m_pIUserManager != nullptr &&
        m_pIUserManager->SearchUserItem(pIUserItem->GetUserID()) != pIUserItem)
        return nullptr;
    return pIUserItem;
}

WORD CTableFrame::GetNullChairCount(WORD wTableID, WORD& wNullChair) {
    // Set before the lookup, so a bad table number also leaves a defined chair.
    wNullChair = INVALID_CHAIR;
    CTableView* pView = Item(wTableID, __LINE__);
    return pView != nullptr ? pView->GetNullChairCount(wNullChair) : 0;
}

bool CTableFrame::QueryPlayFlag(WORD wTableID) {
    CTableView* pView = Item(wTableID, __LINE__);
    return pView != nullptr && pView->QueryPlayFlag();
}

bool CTableFrame::QueryLockFlag(WORD wTableID) {
    CTableView* pView = Item(wTableID, __LINE__);
    return pView != nullptr && pView->QueryLockFlag();
}

const BYTE* CTableFrame::GetTableStatus(WORD wTableID) {
    CTableView* pView = Item(wTableID, __LINE__);
    return pView != nullptr ? pView->GetTableStatus() : nullptr;
}

// Recomputes the grid and places the scroll bar. The width comes from the caller, but the height
// is the window's own, so the window must have its new size before the call.
void CTableFrame::RectifyTableFrame(int nWidth, int nHeight, bool bFitPlaying) {
    int nClientHeight = 0;
    if (GetSafeHwnd() != nullptr) {
        CRect rcClient;
        GetClientRect(&rcClient);
        nClientHeight = rcClient.Height();
    }
    int nLastPlaying = -1;
    // Searches from the end, so the first hit is the last playing table; -1 stays when there is
    // none.
    if (bFitPlaying && m_pTableViews != nullptr)
        for (int t = m_Grid.wTableCount - 1; t >= 0; t--)
            if (m_pTableViews[t].QueryPlayFlagForLayout()) {
                nLastPlaying = t;
                break;
            }
    LayoutTableGrid(m_Grid, nWidth, nClientHeight, m_nScrollWidth, nLastPlaying, bFitPlaying);
    if (GetSafeHwnd() != nullptr) {
        // The skin bar stands for the window's own (which stays hidden).
        if (m_ScrollBar.GetSafeHwnd() != nullptr) {
            m_ScrollBar.RectifyPos(nWidth - m_nScrollWidth, 0, m_nScrollWidth, nClientHeight);
            // The range ends where the last row touches the window's bottom: 3 rows of 150 in a
            // height of 400 give 450 - 400 = 50.
            m_ScrollBar.SetScrollRange(0, m_Grid.nMaxHeight > nClientHeight ? m_Grid.nMaxHeight - nClientHeight : 0,
                                       FALSE);
            m_ScrollBar.SetScrollPos(m_Grid.nScrollPos, TRUE);
        }
        Invalidate(FALSE);
    }
}

// Wheel, keys, scroll bar and EnsureVisibleTable all come through here, so they may pass any
// position and rely on the clamp.
void CTableFrame::ScrollTo(int nPos) {
    int nClientHeight = 0;
    if (GetSafeHwnd() != nullptr) {
        CRect rc;
        GetClientRect(&rc);
        nClientHeight = rc.Height();
    }
    nPos = ClampTableScroll(nPos, m_Grid.nMaxHeight - nClientHeight);
    if (nPos == m_Grid.nScrollPos) return;
    // Old minus new, because the picture moves against the scroll: going from 100 to 160 gives
    // -60, a shift upwards. The window's pixels are moved, and only the strip uncovered is
    // invalidated for painting.
    int nDelta = m_Grid.nScrollPos - nPos;
    m_Grid.nScrollPos = nPos;
    if (GetSafeHwnd() != nullptr) {
        // The bar's strip stays where it is.
        RECT rcScroll = {0, 0, 0, 0};
        GetClientRect(&rcScroll);
        if (m_ScrollBar.GetSafeHwnd() != nullptr) rcScroll.right -= m_nScrollWidth;
        ::ScrollWindowEx(GetSafeHwnd(), 0, nDelta, &rcScroll, &rcScroll, nullptr, nullptr, SW_INVALIDATE);
        if (m_ScrollBar.GetSafeHwnd() != nullptr) m_ScrollBar.SetScrollPos(nPos, TRUE);
    }
}

bool CTableFrame::EnsureVisibleTable(WORD wTableID) {
    if (m_pTableViews == nullptr || wTableID >= m_Grid.wTableCount) return false;
    CRect rcClient;
    if (GetSafeHwnd() != nullptr) GetClientRect(&rcClient);
    RECT rc = GetTableCellRect(m_Grid, wTableID);
    int nPos = m_Grid.nScrollPos;
    // A cell cut off at either end is brought to the window's bottom edge. In a height of 400, a
    // cell from 450 to 600 adds 200 to the position; one from -150 to 0 takes 400 off, and the
    // clamps bring a negative result to 0.
    if (rc.bottom > rcClient.bottom || rc.top < 0) nPos += rc.bottom - rcClient.bottom;
    nPos = ClampTableScroll(nPos, m_Grid.nMaxHeight - m_Grid.nTableHeight * m_Grid.nVisibleRow);
    ScrollTo(nPos);
    return true;
}

// Draws a frame that shrinks onto the rectangle. It starts 72 pixels outside and closes in by 4 a
// step, so the last of the 19 steps lies on the rectangle itself. The pauses add up to 342
// milliseconds, during which the calling thread is blocked.
void CTableFrame::FlashRect(RECT rc) {
    if (GetSafeHwnd() == nullptr) return;
    // Pending paints are done first; otherwise the frames would be drawn over a picture that is
    // out of date.
    UpdateWindow();
    InflateRect(&rc, 72, 72);
    CClientDC dc(this);
    HDC hDC = dc.GetSafeHdc();
    HPEN hPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHILIGHT));
    HGDIOBJ hOldPen = SelectObject(hDC, hPen);
    HGDIOBJ hOldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
    int nOldRop = SetROP2(hDC, R2_XORPEN);
    for (int k = 0; k < 19; k++) {
        // With R2_XORPEN the second identical rectangle restores the pixels of the first, so no
        // repaint is needed afterwards.
        Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        Sleep(2 * k);
        Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        InflateRect(&rc, -4, -4);
    }
    SetROP2(hDC, nOldRop);
    SelectObject(hDC, hOldBrush);
    // The pen has to be out of the DC before it can be deleted.
    SelectObject(hDC, hOldPen);
    DeleteObject(hPen);
}

bool CTableFrame::FlashTable(WORD wTableID) {
    if (m_pTableViews == nullptr || wTableID >= m_Grid.wTableCount) return false;
    FlashRect(GetTableCellRect(m_Grid, wTableID));
    return true;
}

bool CTableFrame::FlashChair(WORD wTableID, WORD wChairID) {
    if (m_pTableViews == nullptr || wTableID >= m_Grid.wTableCount) return false;
    WORD n = m_pTableViews[wTableID].GetChairCount();
    // The chair is checked against the chairs drawn, which is also the layout read below.
    if (wChairID >= n) return false;
    RECT rcCell = GetTableCellRect(m_Grid, wTableID);
    RECT rc = m_TableResource.m_rcChair[n - 1][wChairID];
    // Chair rectangles are relative to their table, so the cell's corner is added.
    OffsetRect(&rc, rcCell.left, rcCell.top);
    FlashRect(rc);
    return true;
}

// Makes a single view show a table. It gets a pointer into m_pTableViews, which stays valid only
// until that array is deleted. A view moving from one table to another is listed already and just
// gets new data.
bool CTableFrame::AttachSingleTableView(WORD wTableID, ISingleTableView* pView) {
    if (pView == nullptr || m_pTableViews == nullptr || wTableID >= m_Grid.wTableCount) return false;
    if (pView->GetTableID() == wTableID) return true;
    if (pView->GetTableID() == INVALID_TABLE) {
        bool bListed = false;
        for (int i = 0; i < m_SingleViews.GetCount(); i++) bListed = bListed || m_SingleViews[i] == pView;
        if (!bListed) m_SingleViews.Add(pView);
    }
    pView->SetTableInfo(wTableID, &m_pTableViews[wTableID]);
    return true;
}

// Resets the view but leaves it in m_SingleViews; the search in AttachSingleTableView then finds
// it and adds no second entry. A view that has a table but is not listed belongs elsewhere and
// raises the assertion.
bool CTableFrame::DetachSingleTableView(ISingleTableView* pView) {
    if (pView == nullptr || pView->GetTableID() == INVALID_TABLE) return false;
    for (int i = 0; i < m_SingleViews.GetCount(); i++)
        if (m_SingleViews[i] == pView) {
            pView->SetTableInfo(INVALID_TABLE, nullptr);
            return true;
        }
    ASSERT_TABLE(false);
    return false;
}

int CTableFrame::TableAtPoint(CPoint pt) {
    if (m_wServerType != GAME_GENRE_MATCH) return GetTableAtPoint(m_Grid, pt.x, pt.y, false, nullptr);
    int t = GetTableAtPoint(m_Grid, pt.x, pt.y, false, nullptr);
    // Covers both no table (-1) and table 0, which can be hit at any time in a match room. Asking
    // the one remaining table for its state saves building the array that GetTableAtPoint would
    // take.
    if (t <= 0) return t;
    return m_pTableViews[t].QueryPlayFlagForLayout() ? t : -1;
}

// The position inside the cell comes from the remainder alone: with a margin of 25 and cells 200
// wide, x = 240 becomes 215 and then 15. The table number only selects the layout, so it must be
// the table TableAtPoint found for the same point.
WORD CTableFrame::ChairAtPoint(WORD wTableID, CPoint pt) {
    if (m_Grid.nTableWidth == 0 || m_Grid.nTableHeight == 0) return INVALID_CHAIR;
    int nX = pt.x - m_Grid.nXExcursion, nY = pt.y + m_Grid.nScrollPos;
    if (nX < 0 || nY < 0) return INVALID_CHAIR;
    POINT ptCell = {nX % m_Grid.nTableWidth, nY % m_Grid.nTableHeight};
    WORD n = wTableID < m_Grid.wTableCount && m_pTableViews != nullptr ? m_pTableViews[wTableID].GetChairCount()
                                                                        : GetChairsToDraw(0, m_wChairCount);
    // Without this, a count of 0 would read the layout at index -1.
    if (n == 0) return INVALID_CHAIR;
    return GetChairAtPoint(m_TableResource.m_rcChair[n - 1], n, ptCell, false);
}

// Records the table and chair under the press for OnButtonUp to compare. The same two fields hold
// the hovered place while no button is down; OnSetCursor leaves them alone during a press.
void CTableFrame::OnButtonDown(bool bLeft, CPoint pt) {
    SetFocus();
    if (m_bLeftDown || m_bRightDown) return;
    // With capture the release arrives even outside the window, so the held flag is cleared again.
    SetCapture();
    (bLeft ? m_bLeftDown : m_bRightDown) = 1;
    int t = TableAtPoint(pt);
    m_wDownTable = t < 0 ? INVALID_TABLE : (WORD)t;
    m_wDownChair = INVALID_CHAIR;
    if (t >= 0) {
        m_wDownChair = ChairAtPoint((WORD)t, pt);
        if (m_wDownChair != INVALID_CHAIR) {
            m_pTableViews[t].SetMouseDown(true);
            m_pTableViews[t].SetFocusChair(m_wDownChair);
        }
    }
}

void CTableFrame::OnButtonUp(bool bLeft, CPoint pt) {
    BYTE& bHeld = bLeft ? m_bLeftDown : m_bRightDown;
    if (!bHeld) return;
    bHeld = 0;
    ReleaseCapture();
    // The pressed look is taken off the table where the press began, wherever the mouse is now.
    if (m_pTableViews != nullptr && m_wDownTable < m_Grid.wTableCount) {
        m_pTableViews[m_wDownTable].SetMouseDown(false);
        m_pTableViews[m_wDownTable].SetFocusChair(INVALID_CHAIR);
    }
    int t = TableAtPoint(pt);
    WORD wTable = t < 0 ? INVALID_TABLE : (WORD)t;
    WORD wChair = t < 0 ? INVALID_CHAIR : ChairAtPoint(wTable, pt);
    // Both parts must match, but neither has to be valid: a press and release beside the chairs,
    // or beside the tables, is also reported, with INVALID_CHAIR or INVALID_TABLE.
    bool bClick = wTable == m_wDownTable && wChair == m_wDownChair;
    // Cleared before the sink is called; the next OnSetCursor records the hovered place afresh.
    m_wDownTable = INVALID_TABLE;
    m_wDownChair = INVALID_CHAIR;
    if (!bClick || m_pITableFrameSink == nullptr) return;
    if (bLeft) m_pITableFrameSink->OnTableLeftClick(wTable, wChair, false);
    else m_pITableFrameSink->OnTableRightClick(wTable, wChair, false);
}

void CTableFrame::OnLButtonDown(UINT, CPoint point) { OnButtonDown(true, point); }
void CTableFrame::OnRButtonDown(UINT, CPoint point) { OnButtonDown(false, point); }
void CTableFrame::OnLButtonUp(UINT, CPoint point) { OnButtonUp(true, point); }
void CTableFrame::OnRButtonUp(UINT, CPoint point) { OnButtonUp(false, point); }

void CTableFrame::OnLButtonDblClk(UINT, CPoint) {
    SetFocus();
    // The first click's release cleared m_wDownTable, so the table passed is the one OnSetCursor
    // has recorded since. The chair is passed as 0 whatever was hit.
    if (m_pITableFrameSink != nullptr) m_pITableFrameSink->OnTableDoubleClick(m_wDownTable, 0);
}

// Follows the mouse for the focus frame, as Windows sends this message on mouse moves while
// nothing is captured. The message has no coordinates, so the position is asked for.
BOOL CTableFrame::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (!m_bLeftDown && !m_bRightDown && m_pTableViews != nullptr) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(&pt);
        int t = TableAtPoint(CPoint(pt));
        WORD wTable = t < 0 ? INVALID_TABLE : (WORD)t;
        WORD wChair = t < 0 ? INVALID_CHAIR : ChairAtPoint(wTable, CPoint(pt));
        // Repaints are limited to a change of place: the old table loses its focus before the new
        // one gets it. The range tests skip INVALID_TABLE on either side.
        if (wTable != m_wDownTable || wChair != m_wDownChair) {
            if (m_wDownTable < m_Grid.wTableCount) m_pTableViews[m_wDownTable].SetFocusChair(INVALID_CHAIR);
            if (wTable < m_Grid.wTableCount) m_pTableViews[wTable].SetFocusChair(wChair);
            m_wDownTable = wTable;
            m_wDownChair = wChair;
        }
        if (wChair != INVALID_CHAIR) {
            IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
            HCURSOR hCursor = pRes != nullptr ? pRes->GetHallCursor() : nullptr;
            if (hCursor != nullptr) {
                ::SetCursor(hCursor);
                // TRUE ends the handling here; the default would put the class's arrow back.
                return TRUE;
            }
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Turns a scroll code into a wanted position, for the bar and for OnKeyDown. Positions out of
// range are left to ScrollTo, and other codes, such as the end of a scroll, do nothing.
void CTableFrame::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    CRect rc;
    GetClientRect(&rc);
    int nPosNow = m_Grid.nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP: nPosNow -= TABLE_FRAME_LINE; break;
    case SB_LINEDOWN: nPosNow += TABLE_FRAME_LINE; break;
    case SB_PAGEUP: nPosNow -= rc.Height(); break;
    case SB_PAGEDOWN: nPosNow += rc.Height(); break;
    case SB_TOP: nPosNow = 0; break;
    case SB_BOTTOM: nPosNow = m_Grid.nMaxHeight - m_Grid.nTableHeight * m_Grid.nVisibleRow; break;
    case SB_THUMBTRACK:
        // The skin bar keeps the whole position (the message has 16 bits).
        nPosNow = m_ScrollBar.GetSafeHwnd() != nullptr ? m_ScrollBar.GetScrollPos() : (int)nPos;
        break;
    default: return;
    }
    ScrollTo(nPosNow);
}

BOOL CTableFrame::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One wheel notch is 120, so it scrolls 60 pixels; turning forward is positive and moves
    // towards the top.
    ScrollTo(m_Grid.nScrollPos - zDelta / 2);
    return TRUE;
}

void CTableFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // 0xFFFF marks a key that does not scroll, which goes on to the default handling.
    UINT uCode = 0xFFFF;
    switch (nChar) {
    case VK_SPACE:
    case VK_NEXT: uCode = SB_PAGEDOWN; break;
    case VK_PRIOR: uCode = SB_PAGEUP; break;
    case VK_END: uCode = SB_BOTTOM; break;
    case VK_HOME: uCode = SB_TOP; break;
    case VK_UP: uCode = SB_LINEUP; break;
    case VK_DOWN: uCode = SB_LINEDOWN; break;
    }
    if (uCode != 0xFFFF) OnVScroll(uCode, 0, nullptr);
    else CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTableFrame::OnSize(UINT nType, int cx, int cy) {
    // Nothing is laid out here; columns, scroll range and bar keep their old values until
    // RectifyTableFrame is called.
    CWnd::OnSize(nType, cx, cy);
}

// Skipping the erase avoids flicker, but obliges OnPaint to cover the whole area to be painted.
BOOL CTableFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// The tiles are counted from the window's corner, not from the rectangle's.
void CTableFrame::FillTiled(CDC* pDC, const RECT& rc) { TileImage(pDC, m_TableResource.m_ImageFill, rc, 0, 0); }

// Paints the cells that meet the clip box, then the margins beside the columns and the area under
// the grid.
void CTableFrame::OnPaint() {
    CPaintDC dc(this);
    RECT rcClip;
    dc.GetClipBox(&rcClip);
    // Before the tables exist the window shows just the fill; leaving here also keeps the zero
    // cell height out of the divisions below.
    if (m_pTableViews == nullptr || m_Grid.nTableWidth == 0 || m_Grid.nTableHeight == 0) {
        TileImage(&dc, m_TableResource.m_ImageFill, rcClip, rcClip.left, rcClip.top);
        return;
    }
    const tagUserData* pMe = nullptr;
    IShopInteraction* pShop = m_pRoomUnknown != nullptr
                                  ? static_cast<IShopInteraction*>(m_pRoomUnknown->QueryInterface(IID_IShopInteraction, VER_IShopInteraction))
                                  : nullptr;
    // Without user info pMe stays null, and the tables are drawn as for a viewer with no rights
    // and no sign-up.
    if (pShop != nullptr && m_bShowUserInfo) pMe = pShop->GetMeUserInfo();
    bool bHideNames = m_pGameServer != nullptr && (m_pGameServer->dwServerFlags & 0x400) != 0;
    CFont Font;
    Font.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CDC CellDC;
    CellDC.CreateCompatibleDC(&dc);
    CBitmap CellBitmap;
    // One bitmap of a single cell serves for each table in turn.
    CellBitmap.CreateCompatibleBitmap(&dc, m_Grid.nTableWidth, m_Grid.nTableHeight);
    CBitmap* pOldBitmap = CellDC.SelectObject(&CellBitmap);
    CFont* pOldFont = CellDC.SelectObject(&Font);
    CellDC.SetBkMode(TRANSPARENT);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Cells.
    int nFirstRow = (rcClip.top + m_Grid.nScrollPos) / m_Grid.nTableHeight;
    // With a clip box from 100 to 400, a scroll position of 50 and rows of 150, rows 1 to 3 are
    // visited. The row can lie past the grid's end, which the checks below allow for.
    int nLastRow = (rcClip.bottom + m_Grid.nScrollPos) / m_Grid.nTableHeight;
    for (int nRow = nFirstRow; nRow <= nLastRow; nRow++) {
        for (int nColumn = 0; nColumn < m_Grid.nColumnCount; nColumn++) {
            int t = nRow * m_Grid.nColumnCount + nColumn;
            RECT rcCell = {m_Grid.nXExcursion + nColumn * m_Grid.nTableWidth, nRow * m_Grid.nTableHeight - m_Grid.nScrollPos, 0, 0};
            rcCell.right = rcCell.left + m_Grid.nTableWidth;
            rcCell.bottom = rcCell.top + m_Grid.nTableHeight;
            RECT rcMeet;
            if (!IntersectRect(&rcMeet, &rcCell, &rcClip)) continue;
            // Cells after the last table are filled, since nothing else would paint them.
            if (t >= m_Grid.wTableCount) {
                FillTiled(&dc, rcCell);
                continue;
            }
            DrawCell(&dc, &CellDC, (WORD)t, rcCell, pMe, bHideNames);
        }
    }
    // The margins left and right of the columns.
    RECT rcLeft = {0, rcClip.top, m_Grid.nXExcursion, rcClip.bottom};
    if (rcLeft.right > 0) FillTiled(&dc, rcLeft);
    // Reaches to the client's right edge, so it takes in the remainder of the centring as well as
    // the scroll bar's strip.
    RECT rcRight = {m_Grid.nXExcursion + m_Grid.nColumnCount * m_Grid.nTableWidth, rcClip.top, rcClient.right, rcClip.bottom};
    if (rcRight.right > rcRight.left) FillTiled(&dc, rcRight);
    // Has to follow the cells: in a fitted grid tables beyond the last row may just have been
    // drawn, and this fill covers them.
    int nBottom = m_Grid.nMaxHeight - m_Grid.nScrollPos;
    if (nBottom < rcClip.bottom) {
        RECT rcBelow = {0, nBottom, rcClient.right, rcClip.bottom};
        FillTiled(&dc, rcBelow);
    }
    // Font and bitmap leave the DC before their destructors run, as a selected object cannot be
    // deleted.
    CellDC.SelectObject(pOldFont);
    CellDC.SelectObject(pOldBitmap);
}

void CTableFrame::DrawCell(CDC* pDC, CDC* pCellDC, WORD wTableID, const RECT& rcCell, const tagUserData* pMe,
                           bool bHideNames) {
    RECT rcAll = {0, 0, m_Grid.nTableWidth, m_Grid.nTableHeight};
    // The bitmap still holds the table drawn before, so the fill must cover the whole cell first.
    TileImage(pCellDC, m_TableResource.m_ImageFill, rcAll, 0, 0);
    m_pTableViews[wTableID].DrawTableView(pCellDC, &m_TableResource, m_bShowUserInfo != 0, m_wServerType, pMe,
                                          bHideNames);
    ::BitBlt(pDC->GetSafeHdc(), rcCell.left, rcCell.top, m_Grid.nTableWidth, m_Grid.nTableHeight,
             pCellDC->GetSafeHdc(), 0, 0, SRCCOPY);
}
