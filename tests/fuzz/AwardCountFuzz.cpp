// The award count page as the game's worker takes it: the bytes read (at
// most 1024) made the result text of at most 15 characters, compared with a
// reference reading; a refused reply leaves the text as it was. The reply
// and the result field each end at a guard page. An input is the reply.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "WebReplyModel.h"
#include "AwardCountThread.h"
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

Bytes Text(const char* psz) { return Bytes(psz, psz + strlen(psz)); }

class AwardCountDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override {
        Bytes Chinese = Text("\xc9\xd9\xc1\xbf 12");   // GBK text
        Bytes Cut(1024, '7');
        Cut[1022] = (char)0xB0;   // a lead byte the cut leaves alone
        return {Text("12"), Text("0\r\n"), Text(""), Chinese, Text("1234567890123456789"), Cut, Bytes{'5', 0, '6'},
                Bytes{0x81, 0x20}};
    }
    std::vector<DWORD> Bounds() override { return {15, 16, 1023, 1024}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        // The worker never hands more than its 1024-byte buffer.
        const size_t cbReply = Input.size() < 1024 ? Input.size() : 1024;
        Bytes Reply(Input.begin(), Input.begin() + cbReply);
        BYTE* pReply = m_Reply.Place(cbReply, 0);
        if (cbReply != 0) memcpy(pReply, Reply.data(), cbReply);
        wchar_t* pszText = m_Text.Place(16, 0);
        wcscpy(pszText, L"unchanged");

        std::wstring Expected;
        const bool bExpected = zqfuzz::RefReply(Reply, 16, Expected);
        const bool bAccepted = CAwardCountThread::DecodeAwardsReply(cbReply != 0 ? pReply : nullptr, (UINT)cbReply,
                                                                    pszText);
        if (bAccepted != bExpected) zqfuzz::Fail("%u bytes accepted %d", (unsigned)cbReply, (int)bAccepted);
        if (!bAccepted) {
            if (wcscmp(pszText, L"unchanged") != 0) zqfuzz::Fail("a refused reply changed the text");
            return zqfuzz::Refused;
        }
        if (Expected != pszText) zqfuzz::Fail("text of %u characters, %u expected", (unsigned)wcslen(pszText),
                                               (unsigned)Expected.size());
        return zqfuzz::Accepted;
    }

private:
    zqfuzz::GuardedBuffer<BYTE> m_Reply{1024};
    zqfuzz::GuardedBuffer<wchar_t> m_Text{16};
};

}  // namespace

ZQ_FUZZ_DRIVER(AwardCountDriver)
