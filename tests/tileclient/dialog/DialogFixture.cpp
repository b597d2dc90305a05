// The recording table, kernel and proxy of the dialog's tests.
#include "DialogFixture.h"

namespace tiledialog {

// The array index is the view chair, so hand, wall and discards 2 all belong to the own seat. The
// control IDs match CheckButton, which returns the self-draw box for 2 and the auto-win box for
// any other number.
CRecordingTable::CRecordingTable() {
    for (int i = 0; i < 4; i++) {
        m_Hands[i].SetDirection(i);
        m_Walls[i].SetDirection(i);
        m_Discards[i].SetOrientation(i);
    }
    m_Hands[2].SetUserTable(true);
    m_Indicator.SetDirection(TILE_DIR_BOTTOM);
    m_Wild.SetDirection(TILE_DIR_BOTTOM);
    m_AutoWin.SetControlID(1);
    m_SelfDraw.SetControlID(2);
}

// Count comes from the caller, so the loop also stops at 4 tiles.
void CRecordingTable::ShowOperateList(BYTE cbTile, BYTE cbMask, const tagKongChoice& Kongs) {
    std::wstring Line = L"list " + Hex(&cbTile, 1) + L" " + Hex(&cbMask, 1) + L" kongs";
    for (BYTE i = 0; i < Kongs.Count && i < 4; i++) Line += L" " + Hex(&Kongs.Tiles[i], 1);
    zqtest::Record(L"%s", Line.c_str());
}

// The line is written before the end is reported. SendMessage runs the dialog's handler inside
// this call, so with animation off one finished move can start the next from within, and a whole
// deal plays out nested.
void CRecordingTable::StartMove(const tagTileMove& Move) {
    zqtest::Record(L"move %u %02x %u", (UINT)Move.wViewChair, (UINT)Move.cbTile, (UINT)Move.cbCount);
    if (m_bAnimate) {
        m_bMoving = true;
        return;
    }
    if (m_pDialog != nullptr) m_pDialog->SendMessage(WM_USER + 103, 0, 0);
}

// The flag is cleared before the message goes out, because the handler may start the next move at
// once and set it again. Clearing it afterwards would lose that new move.
void CRecordingTable::FinishMove() {
    if (!m_bMoving) return;
    m_bMoving = false;
    zqtest::Record(L"move finished");
    if (m_pDialog != nullptr) m_pDialog->SendMessage(WM_USER + 103, 0, 0);
}

void CRecordingTable::ShowListenTip(const tagListenChoice* pChoice) {
    if (pChoice == nullptr) {
        zqtest::Record(L"listen tip none");
        return;
    }
    std::wstring Line = L"listen tip " + Hex(&pChoice->cbDiscardTile, 1) + L" waits";
    for (BYTE i = 0; i < pChoice->cbWaitCount && i < 4; i++)
        Line += L" " + Hex(&pChoice->cbWaitTiles[i], 1) + L"x" + std::to_wstring(pChoice->cbRemainCount[i]);
    zqtest::Record(L"%s", Line.c_str());
}

// The user records have no initializer of their own, so they are zeroed before the fields are
// filled.
CRecordingKernel::CRecordingKernel() {
    const wchar_t* Names[4] = {L"东家", L"南家", L"西家", L"北家"};
    memset(m_Users, 0, sizeof(m_Users));
    for (WORD i = 0; i < 4; i++) {
        m_Users[i].dwUserID = 10001 + i;
        wcscpy(m_Users[i].szNickName, Names[i]);
        m_Users[i].wTableID = 1;
        m_Users[i].wChairID = i;
        m_Users[i].cbGender = i == 1 ? 1 : 2;
        m_Users[i].cbUserStatus = 5;
    }
    m_TableInfo.wGameGenre = GAME_GENRE_GOLD;
    m_TableInfo.wChairCount = 4;
}

// A null body is logged as zero bytes whatever size is given, so Hex never reads through the null
// pointer.
bool CRecordingKernel::SendSocketData(WORD wMain, WORD wSub, const void* pData, WORD wSize) {
    zqtest::Record(L"send %u/%u %s", (UINT)wMain, (UINT)wSub, Hex(pData, pData != nullptr ? wSize : 0).c_str());
    return true;
}

BEGIN_MESSAGE_MAP(CTestDialog, CGameClientDlg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CTestDialog::UseRecorders() {
    // Call this once per dialog: a second call would save the recorders as the frame's own
    // pointers.
    m_pFrameKernel = m_KernelModule.m_pInterface;
    m_pFrameProxy = m_MessageProxyModule.m_pInterface;
    m_KernelModule.m_pInterface = &m_Kernel;
    m_MessageProxyModule.m_pInterface = &m_Proxy;
}

// The recorders are members of this derived class and are destroyed before the base part, so the
// frame's pointers must be back before deletion. The comparisons leave a dialog alone that never
// took the recorders.
void CTestDialog::RestoreFrame() {
    if (m_KernelModule.m_pInterface == &m_Kernel) m_KernelModule.m_pInterface = m_pFrameKernel;
    if (m_MessageProxyModule.m_pInterface == &m_Proxy) m_MessageProxyModule.m_pInterface = m_pFrameProxy;
}

CGameFrameDlg* CDialogTestApp::CreateGameFrameDlg() {
    m_pView = new CBlankView;
    CRecordingTable* pTable = new CRecordingTable;
    CTestDialog* pDialog = new CTestDialog(m_pView, pTable);
    pTable->m_pDialog = pDialog;
    return pDialog;
}

// The window goes before its object, and the view goes last because the dialog was built on it. A
// second call finds null pointers and does nothing.
void CDialogTestApp::DropDialog() {
    if (m_pGameFrameDlg != nullptr) {
        static_cast<CTestDialog*>(m_pGameFrameDlg)->RestoreFrame();
        if (m_pGameFrameDlg->GetSafeHwnd() != nullptr) m_pGameFrameDlg->DestroyWindow();
        delete m_pGameFrameDlg;
        m_pGameFrameDlg = nullptr;
    }
    delete m_pView;
    m_pView = nullptr;
    m_pMainWnd = nullptr;
}

CDialogTestApp& App() {
    static CDialogTestApp s_App;
    return s_App;
}

// Keeps the log's order. The break stops a line that matches two prefixes from being added twice.
Lines Only(const Lines& All, std::initializer_list<const wchar_t*> Prefixes) {
    Lines Out;
    for (const std::wstring& Line : All)
        for (const wchar_t* p : Prefixes)
            if (Line.compare(0, wcslen(p), p) == 0) {
                Out.push_back(Line);
                break;
            }
    return Out;
}

// The first call measures and the second converts. The explicit length leaves out the terminator,
// and an empty text gives an empty result.
std::string Narrow(const std::wstring& Text) {
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), (int)Text.size(), nullptr, 0, nullptr, nullptr);
    std::string Out(nBytes > 0 ? nBytes : 0, 0);
    if (nBytes > 0) WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), (int)Text.size(), &Out[0], nBytes, nullptr, nullptr);
    return Out;
}

std::wstring Hex(const void* pData, size_t nSize) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring Out;
    for (size_t i = 0; i < nSize; i++) {
        BYTE b = static_cast<const BYTE*>(pData)[i];
        Out += kDigits[b >> 4];
        Out += kDigits[b & 15];
    }
    return Out;
}

}  // namespace tiledialog
