// The register dialog's account-check reply: result byte, padding and the
// text up to the end of the body. Accepted exactly for bodies of 1 to 258
// bytes; the text is what the body holds up to its first terminator or its
// last whole character, whichever comes first.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/frame/DlgRegister.h"
#include <string>

namespace {

using zqfuzz::Bytes;

Bytes Reply(BYTE cbResult, const wchar_t* pszText, bool bTerminator) {
    Bytes Data = {cbResult, 0};
    for (const wchar_t* p = pszText; *p != 0; p++) zqfuzz::PutWord(Data, (WORD)*p);
    if (bTerminator) zqfuzz::PutWord(Data, 0);
    return Data;
}

class CheckAccountDriver : public zqfuzz::Driver {
public:
    CheckAccountDriver() : m_Body(SOCKET_DATA_MAX) {}

    std::vector<Bytes> Seeds() override {
        return {Reply(0, L"该帐号已经被注册，请换一个帐号名字！", true), Reply(1, L"", true), Reply(0, L"ab", false),
                Bytes(258, 'a'), Bytes(4, 0)};
    }
    std::vector<DWORD> Bounds() override { return {2, 3, 4, 256, 258, 259}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        BYTE cbResult = 0xEE;
        CString strText(L"unchanged");
        bool bAccepted = false;
        if (Input.size() <= SOCKET_DATA_MAX) {
            BYTE* pBody = m_Body.Place(Input.size(), 0);
            if (!Input.empty()) memcpy(pBody, Input.data(), Input.size());
            bAccepted = DecodeCheckAccountResult(Input.empty() ? nullptr : pBody, (WORD)Input.size(), cbResult, strText);
        }
        bool bExpected = Input.size() >= 1 && Input.size() <= 258;
        if (bAccepted != bExpected) zqfuzz::Fail("size %u accepted %d", (unsigned)Input.size(), (int)bAccepted);
        if (!bAccepted) {
            if (cbResult != 0xEE || strText != L"unchanged") zqfuzz::Fail("a refused reply changed the outputs");
            return zqfuzz::Refused;
        }
        if (cbResult != Input[0]) zqfuzz::Fail("result %u for %u", cbResult, Input[0]);
        std::wstring Expected;
        size_t nChars = Input.size() > 2 ? (Input.size() - 2) / 2 : 0;
        for (size_t i = 0; i + 1 < nChars; i++) {
            wchar_t c = (wchar_t)(Input[2 + 2 * i] | (Input[3 + 2 * i] << 8));
            if (c == 0) break;
            Expected += c;
        }
        if (Expected != (const wchar_t*)strText) zqfuzz::Fail("text of %u characters", (unsigned)strText.GetLength());
        return zqfuzz::Accepted;
    }

private:
    zqfuzz::GuardedBuffer<BYTE> m_Body;
};

}  // namespace

ZQ_FUZZ_DRIVER(CheckAccountDriver)
