// The service dialogs' replies: the first input byte picks the decoder
// (operate result, bank result, failure text, binding result, face result,
// match data, profile), the rest is the body. A reply
// is accepted exactly from its fixed part to its bound; its text is every
// whole character after the fixed part up to the first terminator, at most
// 128 characters, always terminated.
#include "FuzzHarness.h"
#include "hall/plaza/ServiceRecords.h"
#include "PacketHead.h"
#include <string>

namespace {

using zqfuzz::Bytes;

// Decodes one service reply per input and compares the result with an independent reading of the
// same bytes. Run strips the selector byte, and each case calls its decoder, checks the fields
// peculiar to that reply and sets the fixed size and upper bound. Replies with a text then share
// the checks after the switch, where TextAfter supplies the expected string. It joins bytes low
// first and ignores an odd last byte: with 11 body bytes and a fixed part of 8, bytes 8 and 9 form
// one character and byte 10 is dropped.
std::wstring TextAfter(const Bytes& Body, size_t nFixed) {
    std::wstring Text;
    for (size_t i = nFixed; i + 1 < Body.size() && Text.size() < SERVICE_TEXT_CHARS - 1; i += 2) {
        wchar_t c = (wchar_t)(Body[i] | (Body[i + 1] << 8));
        if (c == 0) break;
        Text += c;
    }
    return Text;
}

class ServiceReplyDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override {
        // The 1 in each size is the selector byte, so index 1 + n is body offset n. Each letter
        // sits at the first text position, and the zeros after it make a one-character text.
        Bytes Operate(1 + 12, 0), Bank(1 + 20, 0), Failure(1 + 4, 0);
        Operate[0] = 0;
        Operate[1] = 1;
        Operate[1 + 8] = 'A';
        Bank[0] = 1;
        Bank[1 + 16] = 'B';
        Failure[0] = 2;
        Failure[1] = 'C';
        Bytes Face(1 + 6, 0), Individual(1 + 230, 0), Profile(1 + 170, 0);
        Face[0] = 4;
        Face[1] = 1;
        Face[3] = 'D';
        Individual[0] = 5;
        Profile[0] = 6;
        // The inputs with a selector alone test an empty body, which is too short for a bank
        // result but a valid failure text, whose fixed part is 0.
        return {Operate, Bank, Failure, Bytes{1}, Bytes{2}, Bytes{3, 1, 0}, Face, Individual, Profile};
    }
    std::vector<DWORD> Bounds() override {
        // Sizes on both sides of each limit, selector included: 7 and 8 straddle the operate
        // result's fixed part, 264 and 265 its upper bound.
        return {1 + 7, 1 + 8, 1 + 264, 1 + 265, 1 + 15, 1 + 16, 1 + 272, 1 + 273, 1 + 1, 1 + 3,
                1 + 258, 1 + 259, 1 + 229, 1 + 231, 1 + 169, 1 + 171};
    }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        if (Input.empty() || Input.size() > 1 + SOCKET_DATA_MAX) return zqfuzz::Refused;
        Bytes Body(Input.begin() + 1, Input.end());
        // An empty body reaches the decoder as a null pointer with size 0.
        const void* pData = Body.empty() ? nullptr : Body.data();
        const WORD wSize = (WORD)Body.size();
        bool bAccepted;
        std::wstring Text;
        size_t nFixed, nMax;
        // The remainder lets every byte value choose a decoder; 9, for example, gives 2 and lands
        // in the default case.
        switch (Input[0] % 7) {
        case 0: {
            tagOperateResultText Result;
            bAccepted = DecodeOperateResult(pData, wSize, Result, L"Fuzz");
            Text = Result.szText;
            // The bound is the fixed part plus 256 bytes, or 128 characters of two bytes. The bank
            // result (16 + 256 = 272) and the face result (2 + 256 = 258) follow the same sum.
            nFixed = 8, nMax = 264;
            if (bAccepted && Result.bSuccess != (Body[0] != 0)) zqfuzz::Fail("success flag");
            break;
        }
        case 1: {
            tagBankResultText Result;
            bAccepted = DecodeBankResult(pData, wSize, Result, L"Fuzz");
            Text = Result.szText;
            nFixed = 16, nMax = 272;
            // A refused reply must leave both balances at zero, so no half-read amount remains in
            // the result.
            if (!bAccepted && (Result.lGold != 0 || Result.lBankDeposit != 0)) zqfuzz::Fail("balances of a refusal");
            break;
        }
        case 4: {
            tagFaceResultText Result;
            bAccepted = DecodeFaceResult(pData, wSize, Result, L"Fuzz");
            Text = Result.szText;
            nFixed = 2, nMax = 258;
            if (bAccepted && Result.bSuccess != (Body[0] != 0)) zqfuzz::Fail("face success flag");
            break;
        }
        case 5: {
            tagIndividualInfo Info;
            bAccepted = DecodeIndividualInfo(pData, wSize, Info, L"Fuzz");
            nFixed = nMax = 230;
            // Tested before the acceptance is looked at, so the strings must be terminated after a
            // refusal too.
            if (Info.szIDCard[18] != 0 || Info.szRealName[31] != 0 || Info.szTelephone[31] != 0 ||
                Info.szAddress[31] != 0)
                zqfuzz::Fail("match data not terminated");
            if (bAccepted) return zqfuzz::Accepted;
            break;
        }
        case 6: {
            tagAccountInfoText Info;
            bAccepted = DecodeAccountInfo(pData, wSize, Info, L"Fuzz");
            nFixed = nMax = 170;
            if (Info.szSignature[31] != 0 || Info.szArea[16] != 0 || Info.szCity[16] != 0 || Info.szProvince[16] != 0)
                zqfuzz::Fail("profile not terminated");
            // Age and gender are single bytes at body offsets 64 and 66, compared with the raw
            // input.
            if (bAccepted && (Info.cbAge != Body[64] || Info.cbGender != Body[66])) zqfuzz::Fail("profile bytes");
            if (bAccepted) return zqfuzz::Accepted;
            break;
        }
        case 3: {
            tagMoorResult Result;
            bAccepted = DecodeMoorResult(pData, wSize, Result, L"Fuzz");
            nFixed = 2, nMax = 2;
            if (bAccepted && (Result.bBound != (Body[0] != 0) || Result.bSuccess != (Body[1] != 0)))
                zqfuzz::Fail("binding flags");
            if (!bAccepted && (Result.bBound || Result.bSuccess)) zqfuzz::Fail("flags of a refusal");
            if (bAccepted) return zqfuzz::Accepted;
            break;
        }
        default: {
            // The array starts uninitialised and is copied into Text before bAccepted is examined,
            // so the decoder must write a terminator even when it refuses.
            WCHAR szText[SERVICE_TEXT_CHARS];
            bAccepted = DecodeServiceText(pData, wSize, szText, L"Fuzz");
            Text = szText;
            nFixed = 0, nMax = 256;
            break;
        }
        }
        // Both limits are inclusive. A refusal of a size within them fails just as an acceptance
        // outside them does.
        if (bAccepted != (wSize >= nFixed && wSize <= nMax)) zqfuzz::Fail("reply of %u accepted %d", wSize, (int)bAccepted);
        // A refusal must also leave the text empty; the comma expression reports a leftover and
        // still returns Refused.
        if (!bAccepted) return Text.empty() ? zqfuzz::Refused : (zqfuzz::Fail("text of a refusal"), zqfuzz::Refused);
        if (TextAfter(Body, nFixed) != Text) zqfuzz::Fail("reply text");
        return zqfuzz::Accepted;
    }
};

}  // namespace

ZQ_FUZZ_DRIVER(ServiceReplyDriver)
