// The web site's information replies as the lobby's workers take them: the
// reply bytes made text (DecodeWebReply into a field of the size the input
// says), then the text read as a count (short messages, medals), as notices
// and as a winner list. Each is compared with a reference reading; refused
// counts leave the stored ones as they were. The reply, the field and the
// text handed to the readers each end at a guard page; each input gets new
// notices and a new winner list, both holding what a fixed reply left.
// An input is a field-size byte and the reply bytes.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/frame/WebInfoText.h"
#include "WebReplyModel.h"
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;
using zqfuzz::RefReply;

// The first input byte modulo 8 picks the entry, so three values in eight give the full 1024. A
// field of 1 has room for the terminator alone.
const UINT kFieldSizes[] = {1, 2, 16, 64, 512, 1024, 1024, 1024};

bool Blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// 1 to 10 decimal digits within dwLimit.
bool RefDigits(const std::wstring& Text, DWORD dwLimit, DWORD& dwValue) {
    // A refused text leaves 0 here, and Run holds ParseWebCount to the same: its value must be 0
    // after a refusal too.
    dwValue = 0;
    // The length limit also keeps std::stoull from overflowing and throwing. It counts leading
    // zeros, so eleven digits are refused even when their value is 1.
    if (Text.empty() || Text.size() > 10 || Text.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    unsigned long long ull = std::stoull(Text);
    if (ull > dwLimit) return false;
    dwValue = (DWORD)ull;
    return true;
}

bool RefCount(const std::wstring& Text, DWORD& dwValue) {
    size_t a = 0, b = Text.size();
    while (a < b && Blank(Text[a])) a++;
    while (b > a && Blank(Text[b - 1])) b--;
    // Text made of blanks alone becomes empty and is refused; blanks between digits are refused as
    // well.
    return RefDigits(Text.substr(a, b - a), 0xFFFFFFFF, dwValue);
}

// Bytes of one character in code page 936.
int CharBytes(wchar_t c) {
    char sz[8];
    BOOL bDefault = FALSE;
    // Each UTF-16 unit is converted alone, so a letter counts 1 and a Chinese character 2. A unit
    // that cannot be converted counts 1, which keeps the sum in RefNotices moving.
    int n = WideCharToMultiByte(936, 0, &c, 1, sz, sizeof(sz), nullptr, &bDefault);
    return n > 0 ? n : 1;
}

struct RefNotice {
    std::wstring Text;
    DWORD dwDelay;
};

// Items "<bytes>:<minutes>,<text of those bytes>" until one breaks the form.
std::vector<RefNotice> RefNotices(const std::wstring& Text) {
    std::vector<RefNotice> Notices;
    size_t n = 0;
    for (;;) {
        size_t nColon = Text.find(L':', n);
        if (nColon == std::wstring::npos) break;
        DWORD dwLength, dwMinutes;
        if (!RefDigits(Text.substr(n, nColon - n), 1024, dwLength) || dwLength == 0) break;
        size_t nComma = Text.find(L',', nColon + 1);
        if (nComma == std::wstring::npos) break;
        // The limit is 71582 minutes, as 71582 * 60000 = 4294920000 still fits a DWORD; 71583 ends
        // the list.
        if (!RefDigits(Text.substr(nColon + 1, nComma - nColon - 1), 0xFFFFFFFF / 60000, dwMinutes)) break;
        n = nComma + 1;
        size_t nBytes = 0, nChars = 0;
        while (nBytes < dwLength && n + nChars < Text.size()) nBytes += CharBytes(Text[n + nChars++]);
        // The loop above can step over the stated length: 3 bytes against two Chinese characters
        // reach 4, and the item is dropped. Text that ends too early fails the same test.
        if (nBytes != dwLength || nChars > NOTICE_TEXT_SIZE - 1) break;
        std::wstring Piece = Text.substr(n, nChars);
        for (wchar_t& c : Piece)
            if (c == L'#') c = L'\n';
        // Items follow each other with no separator. In "6:1,abcdef4:2,wxyz" the text starts at 4
        // and takes 6, so the next item begins at index 10, with "4:2,".
        n += nChars;
        std::wstring Shown = L"    " + Piece;
        // The four blanks in front use up room, so a piece that just fitted loses up to four
        // characters at its end. This comes after n has moved on and does not shift the next item.
        if (Shown.size() > NOTICE_TEXT_SIZE - 1) Shown.resize(NOTICE_TEXT_SIZE - 1);
        Notices.push_back({Shown, dwMinutes * 60000});
    }
    return Notices;
}

Bytes Input(BYTE cbField, const std::string& Reply) {
    Bytes Data = {cbField};
    Data.insert(Data.end(), Reply.begin(), Reply.end());
    return Data;
}

std::string Gbk(const wchar_t* pszText) {
    // With -1 the count includes the terminator, hence the n - 1 for the string's length.
    int n = WideCharToMultiByte(936, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
    std::string Bytes(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(936, 0, pszText, -1, &Bytes[0], n, nullptr, nullptr);
    return Bytes;
}

class WebInfoDriver : public zqfuzz::Driver {
public:
    WebInfoDriver() : m_Field(1024), m_Text(1024) {}

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        for (const wchar_t* pszText :
             {L"6:1,abcdef4:2,wxyz", L"3:1,a#b", L"4:3,中文2:0,ab", L"2:1,ab3:1,中文", L"1:1,a1:99999999,b",
              L"1:71582,z", L"3#1001#2#冠军#5#标题#12#3400#a#b#c#d#", L"300#7#258#a#b#c#d#e#",
              L"1#2#3#4#5#6#7#8#c1#c2#tail", L" 12\r\n", L"4294967295", L"4294967296", L"0"})
            Seeds.push_back(Input(7, Gbk(pszText)));
        // Entry 2 is a field of 16, so the reference cuts the twenty digits to 15, too many for a
        // count.
        Seeds.push_back(Input(2, "12345678901234567890"));
        // The length is given because the string would otherwise stop at its inner zero; the
        // reference reads "ab".
        Seeds.push_back(Input(7, std::string("ab\0cd", 5)));
        // 0x81 opens a two-byte character that a blank cannot complete, so the reply is to be
        // refused.
        Seeds.push_back(Input(7, "A\x81 B"));
        // The cut after 1023 bytes falls between the two bytes of the Chinese character.
        Seeds.push_back(Input(5, std::string(1022, 'a') + "\xD6\xD0zz"));
        Seeds.push_back(Input(7, "600:1," + std::string(600, 'x')));
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 511, 512, 1022, 1023, 1024, 71582, 71583, 0xFFFFFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.empty()) return zqfuzz::Refused;
        const UINT nCount = kFieldSizes[Data[0] % (sizeof(kFieldSizes) / sizeof(kFieldSizes[0]))];
        const Bytes Reply(Data.begin() + 1, Data.end());
        std::wstring Expected;
        const bool bExpected = RefReply(Reply, nCount, Expected);

        BYTE* pReply = m_Bytes.Place(Reply.size(), 0);
        if (!Reply.empty()) memcpy(pReply, Reply.data(), Reply.size());
        wchar_t* pszText = m_Field.Place(nCount, 0x5A);
        // An empty reply is passed as a null pointer with size 0, and the reference takes it as an
        // empty text.
        const bool bGot = DecodeWebReply(Reply.empty() ? nullptr : pReply, (UINT)Reply.size(), pszText, nCount);
        if (bGot != bExpected) {
            zqfuzz::Fail("reply taken %d, expected %d", bGot, bExpected);
            return zqfuzz::Refused;
        }
        // Has to come before the comparison and the copy below, which both read up to a
        // terminator.
        if (wcsnlen(pszText, nCount) >= nCount) {
            zqfuzz::Fail("the text is not terminated in its field");
            return zqfuzz::Refused;
        }
        // RefReply clears its text first, so after a refusal the field must hold an empty string.
        if (Expected != pszText) zqfuzz::Fail(bGot ? "the reply read as another text" : "a refused reply left a text");
        if (!bGot) return zqfuzz::Refused;
        const std::wstring Text = pszText;
        pszText = m_Text.Place(Text.size() + 1, 0);
        // Copies the characters without their terminator, which therefore has to come from the 0
        // given to Place.
        memcpy(pszText, Text.data(), Text.size() * sizeof(wchar_t));

        // Counts.
        DWORD dwExpected = 0, dwValue = 77;
        const bool bCount = RefCount(Text, dwExpected);
        if (ParseWebCount(pszText, dwValue) != bCount || dwValue != dwExpected) zqfuzz::Fail("count read as %lu", dwValue);
        WORD wCount = 5;
        // The stored count is the low word, so 4294967295 becomes 65535; a refused text must leave
        // the 5.
        if (TakeShortMessageCount(pszText, wCount) != bCount || wCount != (bCount ? LOWORD(dwExpected) : 5))
            zqfuzz::Fail("short message count %u", wCount);
        DWORD dwMedal = 7;
        // The result tells whether the stored count changed: a valid 7 over the stored 7 must
        // return false.
        if (TakeMedalCount(pszText, dwMedal) != (bCount && dwExpected != 7) || dwMedal != (bCount ? dwExpected : 7))
            zqfuzz::Fail("medal count %lu", dwMedal);

        // Notices, replacing those read before.
        const std::vector<RefNotice> Notices = RefNotices(Text);
        CNoticeRecordArray Records;
        // Two notices are put in first, so a parser that appended instead of replacing would show
        // in the count.
        if (ParseNoticeText(L"6:1,before4:2,left", Records) != 2) zqfuzz::Fail("the notices before were not read");
        const int nNotices = ParseNoticeText(pszText, Records);
        if (nNotices != (int)Notices.size() || Records.GetCount() != nNotices) {
            zqfuzz::Fail("%d notices, expected %u", nNotices, (unsigned)Notices.size());
        } else {
            for (int i = 0; i < nNotices; i++)
                if (Notices[i].Text != Records[i].szText || Notices[i].dwDelay != Records[i].dwDelay) {
                    zqfuzz::Fail("notice %d read as something else", i);
                    break;
                }
        }

        // The winner list.
        tagWinnerList List;
        if (!SplitWinnerList(L"1#2#3#4#5#6#7#8#" L"c1#c2#c3#c4#c5#c6#c7#c8#c9#c10#c11#c12#", List))
            zqfuzz::Fail("the winner list before was not read");
        const bool bList = SplitWinnerList(pszText, List);
        // Just the empty text is refused; one without any '#' is taken, with empty fields and no
        // cells.
        if (bList != !Text.empty()) zqfuzz::Fail("winner list taken %d", bList);
        size_t n = 0;
        std::wstring Fields[WINNER_FIELD_COUNT];
        for (std::wstring& Field : Fields) {
            size_t nEnd = Text.find(L'#', n);
            // n stays put on a miss, so the fields after it miss as well and remain empty.
            if (nEnd == std::wstring::npos) continue;
            Field = Text.substr(n, nEnd - n);
            n = nEnd + 1;
        }
        int nCells = 0;
        for (; nCells < WINNER_CELL_COUNT; nCells++) {
            size_t nEnd = Text.find(L'#', n);
            if (nEnd == std::wstring::npos) break;
            // A cell counts when its '#' follows, so "c2#tail" gives the cell c2 and leaves the
            // tail out.
            if (List.strCell[nCells].GetString() != Text.substr(n, nEnd - n)) zqfuzz::Fail("cell %d differs", nCells);
            n = nEnd + 1;
        }
        for (int i = 0; i < WINNER_FIELD_COUNT; i++)
            if (Fields[i] != List.strField[i].GetString()) zqfuzz::Fail("field %d differs", i);
        DWORD dwFace, dwUser, dwVersion;
        // The && chain can leave later values unset, so they are read below just when bAvatar is
        // true.
        const bool bAvatar = RefDigits(Fields[0], 0xFFFFFFFF, dwFace) && RefDigits(Fields[1], 0xFFFFFFFF, dwUser) &&
                             RefDigits(Fields[2], 0xFFFFFFFF, dwVersion);
        // Face and version are compared as single bytes: 300 becomes 44 and 258 becomes 2.
        if (List.nCellCount != nCells || List.bAvatar != bAvatar ||
            (bAvatar && (List.cbFaceID != (BYTE)dwFace || List.dwUserID != dwUser || List.cbCustomFaceVer != (BYTE)dwVersion)))
            zqfuzz::Fail("winner list: %d cells, avatar %d", List.nCellCount, List.bAvatar);
        return zqfuzz::Accepted;
    }

private:
    zqfuzz::GuardedBuffer<BYTE> m_Bytes{65536};
    // Both hold 1024 characters, the largest field size; a decoded text with its terminator never
    // needs more, as it came out of such a field.
    zqfuzz::GuardedBuffer<wchar_t> m_Field, m_Text;
};

}  // namespace

ZQ_FUZZ_DRIVER(WebInfoDriver)
