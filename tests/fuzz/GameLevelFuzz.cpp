// A game's "GameLevel.ini" read by the rank manager the name card uses
// (CreateGameRankManager, LoadLevelFile of a folder, absolute or relative to
// the current one), and every value through ParseLevelValue. The titles
// loaded must be the values a reference parse accepts, in order; refused
// values are left out and leave a parsed item as it was; without any title
// the built-in table answers. Each input gets a new manager (with bit 1 of
// the mode, one that loaded other titles before); each value parsed ends at
// a guard page.
// An input is a mode byte, a score and the bytes of the file.
#include "FuzzHarness.h"
#include "FuzzFolder.h"
#include "FuzzPages.h"
#include "components/courier/GameRankManager.h"
#include <limits.h>
#include <memory>
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

// "title,threshold": spaces before the title skipped, the title up to the
// first comma (15 characters kept), the first digit run after it.
bool RefParse(const std::wstring& Value, tagLevelItem& Item) {
    size_t nStart = Value.find_first_not_of(L' ');
    if (nStart == std::wstring::npos) return false;
    size_t nComma = Value.find(L',', nStart);
    if (nComma == std::wstring::npos || nComma == nStart) return false;
    size_t nAt = Value.find_first_of(L"0123456789", nComma + 1);
    long long llScore = 0;
    for (; nAt != std::wstring::npos && nAt < Value.size() && Value[nAt] >= L'0' && Value[nAt] <= L'9'; nAt++) {
        llScore = llScore * 10 + (Value[nAt] - L'0');
        if (llScore > INT_MAX) return false;
    }
    memset(Item.szLevelName, 0, sizeof(Item.szLevelName));
    Value.copy(Item.szLevelName, std::min<size_t>(nComma - nStart, 15), nStart);
    Item.lLevelScore = (INT32)llScore;
    return true;
}

Bytes Input(BYTE cbMode, INT32 lScore, const char* pszFile) {
    Bytes Data = {cbMode};
    zqfuzz::PutDword(Data, (DWORD)lScore);
    Data.insert(Data.end(), pszFile, pszFile + strlen(pszFile));
    return Data;
}

std::string Gbk(const wchar_t* pszText) {
    char szBytes[1024] = "";
    WideCharToMultiByte(936, 0, pszText, -1, szBytes, sizeof(szBytes), nullptr, nullptr);
    return szBytes;
}

class GameLevelDriver : public zqfuzz::Driver {
public:
    GameLevelDriver() : m_Items(512), m_Value(512) {}

    // The run's own folder is the current one, the level folder "Level" in
    // it; it takes the assertion lines of the refused values.
    bool Start() override {
        if (!m_Run.Enter(L"Level")) return false;
        m_Name = L"Level";
        m_Folder = m_Run.AddFolder(m_Name.c_str());
        m_File = m_Run.AddFile(m_Name + L"\\GameLevel.ini");
        m_Before = m_Run.AddFolder(L"Before");
        const std::string Before = Gbk(L"[LevelDescribe]\r\nLevelItem1=旧的,0\r\nLevelItem2=更旧,100\r\n");
        return zqfuzz::WriteBytes(m_Run.AddFile(L"Before\\GameLevel.ini"), reinterpret_cast<const BYTE*>(Before.data()),
                                  Before.size());
    }

    std::vector<Bytes> Seeds() override {
        const std::string Test = Gbk(
            L"[LevelDescribe]\r\nLevelItem1=新手,0\r\nLevelItem2=  大户 ,12,345\r\nLevelItem3=没有逗号\r\n"
            L"LevelItem4=溢出,99999999999\r\nLevelItem5=,300\r\nLevelItem6=一二三四五六七八九十甲乙丙丁戊己,4000\r\n"
            L"LevelItem7=高手,分数5000点\r\nLevelItem8=宗师,20000\r\nLevelItem10=不读,30000\r\n");
        return {
            Input(0, 5000, Test.c_str()),
            Input(1, -1, Test.c_str()),
            Input(2, 2147483647, "[LevelDescribe]\r\nLevelItem1=a,0\r\nLevelItem2=b,2147483647\r\n"),
            Input(3, 0, "[LevelDescribe]\r\nLevelItem1=,1\r\nLevelItem2=c,2147483648\r\n"),
            Input(0, 12, "[Other]\r\nLevelItem1=x,1\r\n"),
            Input(1, 100, Gbk(L"[LevelDescribe]\r\nLevelItem1=甲,0\r\n").c_str()),
        };
    }
    std::vector<DWORD> Bounds() override { return {0, 15, 16, 511, 512, 0x7FFFFFFF, 0x80000000}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.size() < 5) return zqfuzz::Refused;
        const BYTE cbMode = Data[0];
        const INT32 lScore = (INT32)zqfuzz::GetDword(&Data[1]);
        if (!zqfuzz::WriteBytes(m_File, Data.data() + 5, Data.size() - 5)) return zqfuzz::Refused;

        // The values as the profile functions give them, parsed here.
        std::vector<tagLevelItem> Expected;
        for (int n = 1;; n++) {
            wchar_t szKey[32], szValue[512];
            _snwprintf(szKey, 32, L"LevelItem%d", n);
            GetPrivateProfileStringW(L"LevelDescribe", szKey, L"", szValue, 512, m_File.c_str());
            if (szValue[0] == 0) break;
            tagLevelItem Item, Parsed;
            memset(&Item, 0x5A, sizeof(Item));
            Parsed = Item;
            const bool bExpected = RefParse(szValue, Item);
            const size_t nLength = wcslen(szValue);
            wchar_t* pszValue = m_Value.Place(nLength + 1, 0);
            memcpy(pszValue, szValue, nLength * sizeof(wchar_t));
            const bool bGot = CGameRankManager::ParseLevelValue(pszValue, Parsed);
            if (bGot != bExpected) zqfuzz::Fail("LevelItem%d parsed %d", n, bGot);
            else if (!bGot && memcmp(&Parsed, &Item, sizeof(Item)) != 0) zqfuzz::Fail("a refused LevelItem%d changed the item", n);
            else if (bGot && (Parsed.lLevelScore != Item.lLevelScore || wcscmp(Parsed.szLevelName, Item.szLevelName) != 0))
                zqfuzz::Fail("LevelItem%d parsed as something else", n);
            if (bExpected) Expected.push_back(Item);
        }

        // Loaded by the manager, from the folder's full or relative name.
        ManagerPtr Manager(static_cast<IGameRankManager*>(CreateGameRankManager(IID_IGameRankManager, VER_IGameRankManager)));
        IGameRankManager* pManager = Manager.get();
        if (pManager == nullptr) {
            zqfuzz::Fail("no rank manager");
            return zqfuzz::Refused;
        }
        if ((cbMode & 2) && !pManager->LoadLevelFile(m_Before.c_str(), false)) zqfuzz::Fail("the titles before do not load");
        const bool bLoaded = pManager->LoadLevelFile((cbMode & 1) ? m_Name.c_str() : m_Folder.c_str(), false);
        if (bLoaded != !Expected.empty() || pManager->IsLevelLoaded() != bLoaded ||
            pManager->GetLevelCount() != Expected.size())
            zqfuzz::Fail("%u titles loaded, expected %u", pManager->GetLevelCount(), (unsigned)Expected.size());
        const WORD wCount = (WORD)Expected.size();
        tagLevelItem* pItems = m_Items.Place(wCount, 0);
        if (pManager->CopyLevelItems(pItems, wCount) != wCount) zqfuzz::Fail("the titles were not copied");
        for (WORD i = 0; i < wCount; i++)
            if (pItems[i].lLevelScore != Expected[i].lLevelScore || wcscmp(pItems[i].szLevelName, Expected[i].szLevelName) != 0) {
                zqfuzz::Fail("title %u loaded as something else", i);
                break;
            }
        const wchar_t* pszName = pManager->GetLevelName(lScore);
        if (pszName == nullptr) zqfuzz::Fail("no title for a score");
        else if (wCount > 0) {
            size_t nPick = 0;
            for (size_t i = wCount; i-- > 0;)
                if (Expected[i].lLevelScore <= lScore) {
                    nPick = i;
                    break;
                }
            if (wcscmp(pszName, Expected[nPick].szLevelName) != 0) zqfuzz::Fail("the title of score %ld is another", (long)lScore);
        }
        return bLoaded ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    struct Release {
        void operator()(IGameRankManager* p) const { p->Release(); }
    };
    typedef std::unique_ptr<IGameRankManager, Release> ManagerPtr;

    zqfuzz::RunFolder m_Run;
    std::wstring m_Name, m_Folder, m_File, m_Before;
    zqfuzz::GuardedBuffer<tagLevelItem> m_Items;
    zqfuzz::GuardedBuffer<wchar_t> m_Value;
};

}  // namespace

ZQ_FUZZ_DRIVER(GameLevelDriver)
