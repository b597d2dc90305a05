// The table-information plug-in of the three-card game "ZaJinHua": chairs and
// rules per table from "ZaJinHua\TableGameInfo.ini", the special tables'
// pictures and the "PK 桌" label.
#include "components/tableboard/TableBoard.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "framework/framework.h"
#include <stdio.h>
#include <wchar.h>

namespace {
// Gives each table of the game its chair count, its picture and its label. LoadTableConfig has to
// come first: it reads the rules from the ini file and loads the pictures, which all tables share.
// DrawTable then picks a picture by the rules, and DrawTableStatus stores the playing byte that
// DrawTableText checks before it writes the label. Before any configuration both rules are 0, so
// DrawTable returns false and leaves the picture to the room.
AFX_EXTENSION_MODULE g_TableBoardModule = {FALSE, nullptr, nullptr};

// Shared by every table of the process; loaded by the first configuration.
struct tagTablePictures {
    bool bLoaded = false;
    CSkinImage PlayingEx, NormalEx, PlayingSpe, NormalSpe;
};
tagTablePictures& Pictures() {
    // A local static is built at the first call, not while the DLL loads, so no image object
    // exists before a table needs it.
    static tagTablePictures s_Pictures;
    return s_Pictures;
}

// A whole decimal number within [0, nMax]; anything else gives nDefault.
long ReadIniNumber(const wchar_t* pszSection, const wchar_t* pszKey, long nDefault, long nMax, const wchar_t* pszFile) {
    // Holds 31 characters and the terminator; GetPrivateProfileStringW cuts longer values to fit.
    WCHAR szValue[32];
    ::GetPrivateProfileStringW(pszSection, pszKey, L"", szValue, 32, pszFile);
    const wchar_t* p = szValue;
    while (*p == L' ' || *p == L'\t') p++;
    // A missing key, an empty value and one of blanks only all end here with the default.
    if (*p == 0) return nDefault;
    long nValue = 0;
    for (; *p >= L'0' && *p <= L'9'; p++) {
        nValue = nValue * 10 + (*p - L'0');
        // Checking after each digit keeps nValue from overflowing however many digits follow: with
        // nMax 0xFFFF the next step reaches at most 655359.
        if (nValue > nMax) return nDefault;
    }
    while (*p == L' ' || *p == L'\t') p++;
    // Only blanks may follow the digits. "3 " gives 3, while "3x" and "-1" give the default, since
    // a sign is not accepted.
    return *p == 0 ? nValue : nDefault;
}

void LoadPicture(CSkinImage& Image, const wchar_t* pszFolder, const wchar_t* pszName) {
    WCHAR szFile[MAX_PATH + 48];
    _snwprintf(szFile, MAX_PATH + 48, L"%s\\ZaJinHua\\%s", pszFolder, pszName);
    // _snwprintf writes no terminator when the text fills the buffer, so the last element is set
    // by hand.
    szFile[MAX_PATH + 47] = 0;
    Image.Load(szFile);
}

class CTableBoard : public ITableBoard {
public:
    CTableBoard() : m_wChairCount(0), m_cbPlaying(0), m_cbSpecialRule(0), m_cbGameRule(0) {}
    virtual ~CTableBoard() {}

    ZQ_DECLARE_RELEASE_ISVALID(CTableBoard)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(ITableBoard, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(ITableBoard, Guid, dwQueryVer);
        return nullptr;
    }

    bool DrawTable(CDC* pDC, bool bPlaying) override {
        tagTablePictures& Pics = Pictures();
        HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : nullptr;
        // The special rule is tested before the game rule, so a table with both shows the Ex
        // picture. Without a device context nothing is drawn, but the result still tells whether
        // the table has a picture of its own.
        if (!Pics.PlayingEx.IsNull() && m_cbSpecialRule != 0) {
            if (hDC != nullptr) (bPlaying ? Pics.PlayingEx : Pics.NormalEx).BitBlt(hDC, 0, 0);
            return true;
        }
        if (!Pics.PlayingSpe.IsNull() && m_cbGameRule == 2) {
            if (hDC != nullptr) (bPlaying ? Pics.PlayingSpe : Pics.NormalSpe).BitBlt(hDC, 0, 0);
            return true;
        }
        return false;
    }

    bool DrawTableStatus(CDC*, const BYTE* pStatus) override {
        // pStatus must hold at least two bytes. The value is kept for the next DrawTableText.
        if (pStatus != nullptr) m_cbPlaying = pStatus[1];
        return false;
    }

    void LoadTableConfig(WORD wTableID, WORD wServerID) override {
        WCHAR szFolder[MAX_PATH];
        DWORD n = ::GetCurrentDirectoryW(MAX_PATH, szFolder);
        // A result of MAX_PATH or more is the size needed, not a length, and the buffer then holds
        // no usable path.
        if (n == 0 || n >= MAX_PATH) szFolder[0] = 0;
        WCHAR szFile[MAX_PATH + 48], szSection[64];
        _snwprintf(szFile, MAX_PATH + 48, L"%s\\ZaJinHua\\TableGameInfo.ini", szFolder);
        szFile[MAX_PATH + 47] = 0;
        // Server 12, table 3 reads the section ServerID12_TableID3.
        _snwprintf(szSection, 64, L"ServerID%ld_TableID%ld", (long)wServerID, (long)wTableID);
        szSection[63] = 0;

        // Each limit is the largest value of the field's type, so the casts lose nothing: a
        // SpecialRule of 256 becomes the default 0 instead of being cut to a byte.
        m_wChairCount = (WORD)ReadIniNumber(szSection, L"PlayerCount", 5, 0xFFFF, szFile);
        m_cbSpecialRule = (BYTE)ReadIniNumber(szSection, L"SpecialRule", 0, 0xFF, szFile);
        m_cbGameRule = (BYTE)ReadIniNumber(szSection, L"GameRule", 1, 0xFF, szFile);
        if (m_wChairCount < 2) m_wChairCount = 2;
        // Must follow the raise to 2: a PlayerCount of 1 becomes 2 and so loses its special rule
        // too.
        if (m_wChairCount == 2) m_cbSpecialRule = 0;

        tagTablePictures& Pics = Pictures();
        if (!Pics.bLoaded) {
            // Set before loading, so the files are tried once per process. Later tables use the
            // pictures from the folder that was current at the first configuration.
            Pics.bLoaded = true;
            // Started here, never while the library loads.
            AfxEnsureGdiPlus();
            LoadPicture(Pics.PlayingEx, szFolder, L"TablePlayingEx.bmp");
            LoadPicture(Pics.NormalEx, szFolder, L"TableNormalEx.bmp");
            LoadPicture(Pics.PlayingSpe, szFolder, L"TablePlayingSpe.bmp");
            LoadPicture(Pics.NormalSpe, szFolder, L"TableNormalSpe.bmp");
        }
    }

    void DrawTableText(CDC* pDC, int nWidth, int nHeight) override {
        if (pDC == nullptr || pDC->GetSafeHdc() == nullptr) return;
        pDC->SetTextAlign(TA_CENTER | TA_TOP);
        // The label shows only on an idle two-chair table. At 200 by 200 its top centre is at
        // (100, 57).
        if (m_wChairCount == 2 && m_cbPlaying == 0) {
            CSkinButton::DrawTextString(pDC, L"PK 桌", RGB(230, 230, 230), RGB(51, 59, 68), nWidth / 2,
                                        nHeight / 2 - 43);
        }
    }

    WORD GetChairCount() override {
        // Limits the answer, not the field: an unconfigured table (0) reports 2, and a PlayerCount
        // of 9 stays 9 in the field but reports 5.
        if (m_wChairCount < 2) return 2;
        return m_wChairCount > 5 ? 5 : m_wChairCount;
    }

protected:
    WORD m_wChairCount;
    BYTE m_cbPlaying;
    BYTE m_cbSpecialRule;
    BYTE m_cbGameRule;
};
}  // namespace

extern "C" __declspec(dllexport) void* CreateTableBoard(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CTableBoard>(Guid, dwInterfaceVer);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_TableBoardModule, hInstance)) return FALSE;
        // Owned by MFC from here on; the AfxTermExtensionModule call on detach deletes it.
        new CDynLinkLibrary(g_TableBoardModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_TableBoardModule);
    }
    return TRUE;
}
