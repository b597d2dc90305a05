// XorCrevasse and MapCrevasse on mutated texts. An input is a selector byte,
// a result-size byte and the text as UTF-16 units; the text ends right at a
// guard page, and so does the result buffer (and each text and buffer of
// the round trip after an accepted one).
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "ScrambleModel.h"
#include "PacketCipher.h"
#include "shared/baselib/ZQEncrypt.h"

namespace {

using zqfuzz::Bytes;

// The second input byte picks one of these by its remainder. Size 0 is passed with a null buffer,
// and 8 and 9 lie on either side of what an eight-character text needs with its terminator. The
// seeds use index 8, the 600 units that leave the most room.
const WORD kResultSizes[] = {0, 1, 2, 8, 9, 63, 64, 65, 600};

Bytes Input(BYTE cbSelector, BYTE cbSize, const std::wstring& Text) {
    Bytes Data = {cbSelector, cbSize};
    for (wchar_t ch : Text) zqfuzz::PutWord(Data, (WORD)ch);
    return Data;
}

// Cuts at the first NUL, so that texts are compared as far as a C string can be read.
std::wstring CString(const wchar_t* psz) { return std::wstring(psz); }

// Run sends a text to XorCrevasse or MapCrevasse by the lowest bit of the first byte. The first is
// judged by UnscrambleModel and by scrambling the plain text again, the second by looking its
// result up in EncryptMapTable.
class CrevasseDriver : public zqfuzz::Driver {
public:
    CrevasseDriver() : m_Text(33000), m_Result(1024) {}

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        const wchar_t* Texts[] = {L"a", L"password1", L"房间密码", L"12345678", L"x0123456789abcdefghijklmnopqrstuvwxyz",
                                  L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!"};
        wchar_t szOut[600];
        for (const wchar_t* pszText : Texts) {
            // Seeds are real scrambler output, so mutation starts from texts close to the format;
            // a text the scrambler refuses gives no seed.
            if (CZQEncrypt::XorEncrypt(pszText, szOut, 600)) Seeds.push_back(Input(0, 8, szOut));
            if (CZQEncrypt::MapEncrypt(pszText, szOut, 600)) Seeds.push_back(Input(1, 8, szOut));
        }
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0x30303030, 0x46464646, 0x00300030, 0x003F0030, 0x00340030}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.size() < 2) return zqfuzz::Refused;
        const bool bXor = (Data[0] & 1) == 0;
        const WORD wResultSize = kResultSizes[Data[1] % (sizeof(kResultSizes) / sizeof(kResultSizes[0]))];
        // An odd last byte is dropped: 7 input bytes leave 5 after the two leading ones, which
        // make 2 units.
        const size_t nUnits = (Data.size() - 2) / 2;
        // One unit more than the loop writes is placed, and its fill of 0 is the terminator right
        // before the guard page.
        wchar_t* pszText = m_Text.Place(nUnits + 1, 0);
        for (size_t i = 0; i < nUnits; i++) pszText[i] = (wchar_t)zqfuzz::GetWord(&Data[2 + i * 2]);
        // A zero unit inside the input ends the text early, so the expectation is built from the
        // same cut text that the functions see.
        const std::wstring Text = CString(pszText);
        wchar_t* pszResult = m_Result.Place(wResultSize, 0x5A);

        if (bXor) {
            std::wstring Plain;
            const bool bExpected = zqfuzz::UnscrambleModel(Text, wResultSize, Plain);
            const bool bGot = CZQEncrypt::XorCrevasse(pszText, wResultSize ? pszResult : nullptr, wResultSize);
            if (bGot != bExpected) {
                zqfuzz::Fail("XorCrevasse said %d for a text the format %s (length %u, size %u)", bGot,
                             bExpected ? "accepts" : "refuses", (unsigned)Text.size(), wResultSize);
                return zqfuzz::Refused;
            }
            if (!bGot) {
                // A refusing XorCrevasse must empty the result, whereas a refusing MapCrevasse,
                // further down, must leave the whole buffer as it was.
                if (wResultSize > 0 && pszResult[0] != 0) zqfuzz::Fail("a refused text left a result");
                return zqfuzz::Refused;
            }
            if (CString(pszResult) != CString(Plain.c_str())) zqfuzz::Fail("the plain text differs");
            // Scrambled again, it comes back the same.
            if (Plain.find(L'\0') != std::wstring::npos) return zqfuzz::Accepted;
            // From here both buffers are filled anew, so pszText and pszResult must not be read
            // any more. Plain texts with a NUL inside have returned already, since as a C string
            // they would be scrambled only in part.
            wchar_t* pszPlain = Place(m_Text, Plain);
            wchar_t* pszAgain = m_Result.Place(600, 0x5A);
            bool bBack = CZQEncrypt::XorEncrypt(pszPlain, pszAgain, 600) && wcsnlen(pszAgain, 600) < 600;
            if (bBack) {
                // pszAgain points into m_Result. It becomes a std::wstring for this call and is
                // copied into m_Text before m_Result is placed again on the next line. The wcsnlen
                // test above has made sure that it is terminated.
                pszAgain = Place(m_Text, pszAgain);
                wchar_t* pszBack = m_Result.Place(64, 0x5A);
                bBack = CZQEncrypt::XorCrevasse(pszAgain, pszBack, 64) && Plain == pszBack;
            }
            if (!bBack) zqfuzz::Fail("the plain text does not scramble back");
            return zqfuzz::Accepted;
        }

        // The mapping keeps the length, so the buffer needs one unit per character and one for the
        // terminator: eight characters are refused at size 8 and accepted at size 9.
        const bool bExpected = wResultSize > 0 && Text.size() + 1 <= wResultSize;
        const bool bGot = CZQEncrypt::MapCrevasse(pszText, wResultSize ? pszResult : nullptr, wResultSize);
        if (bGot != bExpected) {
            zqfuzz::Fail("MapCrevasse said %d for %u characters into %u", bGot, (unsigned)Text.size(), wResultSize);
            return zqfuzz::Refused;
        }
        if (!bGot) {
            for (WORD i = 0; i < wResultSize; i++)
                if (pszResult[i] != 0x5A5A) {
                    zqfuzz::Fail("a refused text touched the result");
                    break;
                }
            return zqfuzz::Refused;
        }
        for (size_t i = 0; i < Text.size(); i++) {
            WORD wIn = (WORD)Text[i], wOut = (WORD)pszResult[i];
            // Each half of a unit is mapped separately, so the low and the high byte are looked up
            // one by one; the encrypting table must lead from the result back to the input.
            if (ZQCipher::EncryptMapTable[wOut & 0xFF] != (wIn & 0xFF) ||
                ZQCipher::EncryptMapTable[wOut >> 8] != (wIn >> 8)) {
                zqfuzz::Fail("character %u does not map back", (unsigned)i);
                break;
            }
        }
        if (pszResult[Text.size()] != 0) zqfuzz::Fail("the result is not terminated");
        return zqfuzz::Accepted;
    }

private:
    // A terminated text ending at the guard page.
    static wchar_t* Place(zqfuzz::GuardedBuffer<wchar_t>& Buffer, const std::wstring& Text) {
        wchar_t* psz = Buffer.Place(Text.size() + 1, 0);
        memcpy(psz, Text.data(), Text.size() * sizeof(wchar_t));
        return psz;
    }

    zqfuzz::GuardedBuffer<wchar_t> m_Text;
    zqfuzz::GuardedBuffer<wchar_t> m_Result;
};

}  // namespace

ZQ_FUZZ_DRIVER(CrevasseDriver)
