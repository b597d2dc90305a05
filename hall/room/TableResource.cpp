/*
 * Fills a table resource for one game kind: positions and colours from the ini file of the kind
 * folder, pictures from that folder or from the hall's resource module. A load first empties the
 * object, then reads the ini, then the pictures, and last takes the table size from the normal
 * picture. If the playing, normal or fill picture is missing, the object is emptied again and the
 * load fails; the other pictures may be absent. SetResourcePlaces has to run before a load to
 * affect it, and emptying the object does not undo it.
 */
#include "hall/room/TableResource.h"

#include <string.h>
#include <wchar.h>

#include "ComponentLoader.h"
#include "hall/frame/GlobalUnits.h"
#include "shared/baselib/IniFile.h"

// The copy to at most 63 characters comes before the cut at the dot, so a dot further on is not
// seen. "Abc.v2.exe" gives "Abc"; a name that starts with a dot leaves nothing and gives false.
bool GetTableKindFolder(LPCWSTR pszProcessName, WCHAR szFolder[64]) {
    szFolder[0] = 0;
    if (!IsPlainFileName(pszProcessName)) return false;
    lstrcpynW(szFolder, pszProcessName, 64);
    WCHAR* pszDot = wcschr(szFolder, L'.');
    if (pszDot != nullptr) *pszDot = 0;
    if (szFolder[0] == 0) return false;
    return true;
}

CTableResource::CTableResource() : m_hHallRes(nullptr), m_bPlacesSet(false) {
    m_szProgramFolder[0] = 0;
    m_wTableWidth = m_wTableHeight = m_wChairCount = 0;
    m_crAccounts = m_crNote = m_crTableID = 0;
    ZeroPositions();
}

CTableResource::~CTableResource() { DestroyTableResource(); }

void CTableResource::SetResourcePlaces(LPCWSTR pszProgramFolder, HINSTANCE hHallRes) {
    lstrcpynW(m_szProgramFolder, pszProgramFolder != nullptr ? pszProgramFolder : L"", MAX_PATH);
    m_hHallRes = hHallRes;
    m_bPlacesSet = true;
}

// Once SetResourcePlaces has run, its module counts even when it is null. There is no falling back
// to the global module then, and LoadPng and LoadBitmap fail.
HINSTANCE CTableResource::HallRes() const {
    if (m_bPlacesSet) return m_hHallRes;
    IHallResource* pRes = g_GlobalUnits.m_HallResourceModule.m_pInterface;
    return pRes != nullptr ? pRes->GetResInstance() : nullptr;
}

// A chair position that the ini does not give stays at these zeros.
void CTableResource::ZeroPositions() {
    memset(&m_ptLock, 0, sizeof(m_ptLock));
    memset(&m_rcTableID, 0, sizeof(m_rcTableID));
    memset(m_ptReady, 0, sizeof(m_ptReady));
    memset(m_rcAccounts, 0, sizeof(m_rcAccounts));
    memset(m_rcChair, 0, sizeof(m_rcChair));
    memset(m_nDrawStyle, 0, sizeof(m_nDrawStyle));
}

void CTableResource::DestroyTableResource() {
    m_ImageFaceBack.Destroy();
    m_ImageLock.Destroy();
    m_ImageReady.Destroy();
    m_ImageFocus.Destroy();
    m_ImagePlaying.Destroy();
    m_ImageNormal.Destroy();
    m_ImageFill.Destroy();
    m_wTableWidth = m_wTableHeight = m_wChairCount = 0;
    m_crAccounts = m_crNote = m_crTableID = 0;
    ZeroPositions();
}

namespace {
// One chair's four keys of a section; a missing key keeps what is there.
void ReadChairKeys(CIniFile& Ini, LPCWSTR pszSection, int nChair, RECT& rcAccounts, RECT& rcChair, POINT& ptReady,
                   int& nDrawStyle) {
    // Reads go through rc and pt, so a failed read cannot disturb the caller's value, which may be
    // one inherited from the first layout.
    WCHAR szKey[32];
    RECT rc;
    POINT pt;
    _snwprintf(szKey, 32, L"Accounts%d", nChair);
    if (Ini.ReadRect(rc, pszSection, szKey)) rcAccounts = rc;
    _snwprintf(szKey, 32, L"Chair%d", nChair);
    if (Ini.ReadRect(rc, pszSection, szKey)) rcChair = rc;
    _snwprintf(szKey, 32, L"Ready%d", nChair);
    if (Ini.ReadPoint(pt, pszSection, szKey)) ptReady = pt;
    _snwprintf(szKey, 32, L"DrawStyle%d", nChair);
    WCHAR szValue[32];
    // The string tells a missing key from a stored 0. ReadInt alone would give 0 for both and wipe
    // an inherited style.
    Ini.ReadString(pszSection, szKey, szValue, 32, L"");
    if (szValue[0] != 0) nDrawStyle = (int)Ini.ReadInt(pszSection, szKey, 0);
}

bool LoadFile(CImage& Image, LPCWSTR pszBase, LPCWSTR pszName) {
    WCHAR szPath[MAX_PATH];
    _snwprintf(szPath, MAX_PATH - 1, L"%s%s", pszBase, pszName);
    // _snwprintf writes no terminator when the text fills the buffer, so the last slot is set by
    // hand.
    szPath[MAX_PATH - 1] = 0;
    if (GetFileAttributesW(szPath) == INVALID_FILE_ATTRIBUTES) return false;
    return SUCCEEDED(Image.Load(szPath)) && !Image.IsNull();
}

bool LoadPng(CImage& Image, HINSTANCE hRes, LPCWSTR pszName) {
    if (hRes == nullptr) return false;
    return SUCCEEDED(Image.LoadFromPngResource(hRes, pszName)) && !Image.IsNull();
}

bool LoadBitmap(CImage& Image, HINSTANCE hRes, UINT uID) {
    if (hRes == nullptr) return false;
    return Image.LoadFromResource(hRes, uID) && !Image.IsNull();
}
}  // namespace

bool CTableResource::LoadTableResource(LPCWSTR pszKindFolder, WORD wChairCount, const tagGameServerInfo* pServer) {
    DestroyTableResource();
    // The upper bound keeps the chair index inside the position arrays, which have TABLE_CHAIR_MAX
    // entries per layout.
    if (pszKindFolder == nullptr || pszKindFolder[0] == 0 || wChairCount == 0 || wChairCount > TABLE_CHAIR_MAX)
        return false;
    m_wChairCount = wChairCount;
    WORD wServerType = pServer != nullptr ? pServer->wServerType : 0;
    LPCWSTR pszProgram = m_bPlacesSet ? m_szProgramFolder : g_GlobalUnits.GetProgramDirectory();
    WCHAR szBase[MAX_PATH];
    _snwprintf(szBase, MAX_PATH - 1, L"%s%s\\", pszProgram, pszKindFolder);
    szBase[MAX_PATH - 1] = 0;

    CIniFile Ini;
    Ini.SetIniFilePath(szBase, L"TableConfig.ini");
    DWORD dwColor = 0;
    // The ini holds r,g,b; CIniFile packs them as 0x00RRGGBB.
    auto Colour = [&](LPCWSTR pszKey) -> COLORREF {
        if (!Ini.ReadColor(dwColor, L"Color", pszKey)) return 0;
        // COLORREF has red in its low byte, so the channels are taken apart and repacked:
        // 255,128,0 arrives as 0x00FF8000 and leaves as 0x000080FF. A missing key gives 0, which
        // is black.
        return RGB((dwColor >> 16) & 0xFF, (dwColor >> 8) & 0xFF, dwColor & 0xFF);
    };
    m_crAccounts = Colour(L"Accounts");
    m_crNote = Colour(L"Note");
    m_crTableID = Colour(L"TableID");
    Ini.ReadPoint(m_ptLock, L"Position", L"Lock");
    Ini.ReadRect(m_rcTableID, L"Position", L"TableID");

    // Above nine chairs just chair 0 of the first layout is read; the other chairs and layouts
    // keep their zeros.
    WORD wReadChairs = wChairCount > TABLE_LAYOUT_COUNT ? 1 : wChairCount;
    for (WORD i = 0; i < wReadChairs; i++)
        ReadChairKeys(Ini, L"Position", i, m_rcAccounts[0][i], m_rcChair[0][i], m_ptReady[0][i], m_nDrawStyle[0][i]);
    if (wChairCount <= TABLE_LAYOUT_COUNT) {
        // Layouts 1 to 8 come from the sections Position2 to Position9. Copying layout 0 before
        // reading makes it the default: a Position4 with nothing but Chair0 changes that one
        // rectangle of layout 3.
        for (int k = 1; k < TABLE_LAYOUT_COUNT; k++) {
            WCHAR szSection[32];
            _snwprintf(szSection, 32, L"Position%d", k + 1);
            for (WORD i = 0; i < wChairCount; i++) {
                m_rcAccounts[k][i] = m_rcAccounts[0][i];
                m_rcChair[k][i] = m_rcChair[0][i];
                m_ptReady[k][i] = m_ptReady[0][i];
                m_nDrawStyle[k][i] = m_nDrawStyle[0][i];
                ReadChairKeys(Ini, szSection, i, m_rcAccounts[k][i], m_rcChair[k][i], m_ptReady[k][i],
                              m_nDrawStyle[k][i]);
            }
        }
    }

    HINSTANCE hRes = HallRes();
    // A picture in the kind folder wins over the module's. The results of these four loads are
    // dropped, so a successful return can still leave one of them null.
    if (!LoadFile(m_ImageReady, szBase, L"TABLE_READY.png")) LoadPng(m_ImageReady, hRes, L"LOBBY_TABLE_READY");
    if (!LoadFile(m_ImageLock, szBase, L"TABLE_LOCK.png")) LoadPng(m_ImageLock, hRes, L"LOBBY_TABLE_LOCK");
    LoadFile(m_ImageFaceBack, szBase, L"TableFaceBack.png");
    LoadPng(m_ImageFocus, hRes, L"LOBBY_TABLE_MOUSE_MOVE_STATUS");

    bool bTables = false;
    if (wServerType == GAME_GENRE_MATCH && wChairCount == 3) {
        bTables = LoadBitmap(m_ImagePlaying, hRes, 1234) && LoadBitmap(m_ImageNormal, hRes, 1237);
        LoadBitmap(m_ImageFill, hRes, 1236);
    } else if (wServerType == GAME_GENRE_MATCH && wChairCount == 4) {
        bTables = LoadBitmap(m_ImagePlaying, hRes, 1235) && LoadBitmap(m_ImageNormal, hRes, 1238);
        LoadBitmap(m_ImageFill, hRes, 1236);
        // These fixed places replace what the ini gave for the table ID and for layout 3, so they
        // have to come after the ini is read. The other layouts keep their ini values.
        m_rcTableID = {64, 243, 144, 255};
        static const RECT s_rcAccounts[4] = {{129, 28, 177, 64}, {145, 142, 193, 178}, {23, 162, 71, 198}, {10, 50, 58, 86}};
        static const RECT s_rcChair[4] = {{76, 22, 124, 70}, {145, 89, 193, 137}, {76, 155, 124, 203}, {10, 89, 58, 137}};
        for (int i = 0; i < 4; i++) {
            m_rcAccounts[3][i] = s_rcAccounts[i];
            m_rcChair[3][i] = s_rcChair[i];
        }
    } else {
        bTables = LoadFile(m_ImagePlaying, szBase, L"TablePlaying.BMP") && LoadFile(m_ImageNormal, szBase, L"TableNormal.BMP");
        LoadFile(m_ImageFill, szBase, L"TABLE_FILL.bmp");
    }
    // The load result of the fill picture was dropped in each branch above, so it is tested here
    // through IsNull.
    if (!bTables || m_ImageFill.IsNull()) {
        DestroyTableResource();
        return false;
    }
    m_wTableWidth = (WORD)m_ImageNormal.GetWidth();
    m_wTableHeight = (WORD)m_ImageNormal.GetHeight();
    return true;
}
