// The three-card game's table plug-in reading "ZaJinHua\TableGameInfo.ini"
// of the current folder (LoadTableConfig), loaded as the room loads it. The
// chairs and the rules that show (GetChairCount, whether DrawTable has a
// special picture) must be what a reference reading of the values gives;
// a value that is not a whole number in range gives the default.
// An input is the table and server bytes and the bytes of the file.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "components/tableboard/TableBoard.h"
#include "tableboard/TableInfoFixture.h"
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

// A whole decimal number in [0, nMax] between spaces and tabs, else nDefault.
long RefNumber(const std::wstring& File, const wchar_t* pszSection, const wchar_t* pszKey, long nDefault, long nMax,
               bool* pbRead = nullptr) {
    if (pbRead) *pbRead = false;
    wchar_t szValue[32];
    GetPrivateProfileStringW(pszSection, pszKey, L"", szValue, 32, File.c_str());
    std::wstring Value = szValue;
    size_t nStart = Value.find_first_not_of(L" \t");
    if (nStart == std::wstring::npos) return nDefault;
    size_t nEnd = Value.find_last_not_of(L" \t") + 1;
    const std::wstring Digits = Value.substr(nStart, nEnd - nStart);
    if (Digits.find_first_not_of(L"0123456789") != std::wstring::npos) return nDefault;
    long long llValue = 0;
    for (wchar_t c : Digits) {
        llValue = llValue * 10 + (c - L'0');
        if (llValue > nMax) return nDefault;
    }
    if (pbRead) *pbRead = true;
    return (long)llValue;
}

Bytes Input(BYTE cbTable, BYTE cbServer, const char* pszFile) {
    Bytes Data = {cbTable, cbServer};
    Data.insert(Data.end(), pszFile, pszFile + strlen(pszFile));
    return Data;
}

class TableConfigDriver : public zqfuzz::Driver {
public:
    // The run's own current folder with the game's folder and pictures in it.
    bool Start() override {
        wchar_t szBin[MAX_PATH];
        if (GetFullPathNameW(L"..\\bin\\", MAX_PATH, szBin, nullptr) == 0) return false;
        wchar_t szTemp[MAX_PATH], szName[64];
        GetTempPathW(MAX_PATH, szTemp);
        _snwprintf(szName, 63, L"ZQFuzzTable%lu", GetCurrentProcessId());
        szName[63] = 0;
        m_Work = std::wstring(szTemp) + szName;
        m_Game = m_Work + L"\\ZaJinHua";
        m_File = m_Game + L"\\TableGameInfo.ini";
        CreateDirectoryW(m_Work.c_str(), nullptr);
        CreateDirectoryW(m_Game.c_str(), nullptr);
        for (const wchar_t* pszPicture : {L"TablePlayingEx.bmp", L"TableNormalEx.bmp", L"TablePlayingSpe.bmp", L"TableNormalSpe.bmp"}) {
            std::wstring To = m_Game + L"\\" + pszPicture;
            if (!CopyFileW((std::wstring(szBin) + L"ZaJinHua\\" + pszPicture).c_str(), To.c_str(), FALSE)) {
                zqfuzz::Fail("no table picture %ls in build/bin/ZaJinHua", pszPicture);
                return false;
            }
            m_Pictures.push_back(To);
        }
        m_hModule = LoadLibraryW((std::wstring(szBin) + L"ZaJinHuaTableBoard.dll").c_str());
        m_pfnCreate = m_hModule ? reinterpret_cast<TABLE_BOARD_CREATE>(GetProcAddress(m_hModule, "CreateTableBoard")) : nullptr;
        if (m_pfnCreate == nullptr) zqfuzz::Fail("ZaJinHuaTableBoard.dll cannot be loaded from build/bin");
        return m_pfnCreate != nullptr && SetCurrentDirectoryW(m_Work.c_str());
    }
    ~TableConfigDriver() override {
        DeleteFileW(m_File.c_str());
        for (const std::wstring& Picture : m_Pictures) DeleteFileW(Picture.c_str());
        RemoveDirectoryW(m_Game.c_str());
        RemoveDirectoryW(m_Work.c_str());
    }

    std::vector<Bytes> Seeds() override {
        const char* pszTest = kTableInfo;
        std::vector<Bytes> Seeds;
        for (BYTE t = 1; t <= 9; t++) Seeds.push_back(Input(t, 7, pszTest));
        Seeds.push_back(Input(1, 8, pszTest));
        Seeds.push_back(Input(0, 0, "[ServerID0_TableID0]\r\nPlayerCount= 5 \r\nSpecialRule=\t0\r\nGameRule=255\r\n"));
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 2, 5, 255, 256, 65535, 65536}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.size() < 2) return zqfuzz::Refused;
        const WORD wTable = Data[0], wServer = Data[1];
        if (!zqfuzz::WriteBytes(m_File, Data.data() + 2, Data.size() - 2)) return zqfuzz::Refused;

        wchar_t szSection[64];
        _snwprintf(szSection, 64, L"ServerID%u_TableID%u", wServer, wTable);
        bool bRead = false;
        long nChairs = RefNumber(m_File, szSection, L"PlayerCount", 5, 0xFFFF, &bRead);
        long nSpecial = RefNumber(m_File, szSection, L"SpecialRule", 0, 0xFF);
        const long nGame = RefNumber(m_File, szSection, L"GameRule", 1, 0xFF);
        if (nChairs < 2) nChairs = 2;
        if (nChairs == 2) nSpecial = 0;
        const WORD wChairs = (WORD)(nChairs > 5 ? 5 : nChairs);
        const bool bPicture = nSpecial != 0 || nGame == 2;

        ITableBoard* pBoard = static_cast<ITableBoard*>(m_pfnCreate(IID_ITableBoard, VER_ITableBoard));
        if (pBoard == nullptr) {
            zqfuzz::Fail("no table board");
            return zqfuzz::Refused;
        }
        pBoard->LoadTableConfig(wTable, wServer);
        if (pBoard->GetChairCount() != wChairs) zqfuzz::Fail("%u chairs, expected %u", pBoard->GetChairCount(), wChairs);
        if (pBoard->DrawTable(nullptr, false) != bPicture) zqfuzz::Fail("special picture %d, expected %d", !bPicture, bPicture);
        pBoard->Release();
        // Accepted: the table's chairs were read as a number.
        return bRead ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    std::wstring m_Work, m_Game, m_File;
    std::vector<std::wstring> m_Pictures;
    HMODULE m_hModule = nullptr;
    TABLE_BOARD_CREATE m_pfnCreate = nullptr;
};

}  // namespace

ZQ_FUZZ_DRIVER(TableConfigDriver)
