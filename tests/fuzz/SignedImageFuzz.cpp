// The signature reading of downloaded programs: ParseSignedImage and the
// whole CryptoAPI check on a program image, ParseIndirectDataDigest on the
// signed content, SubjectMatches on a certificate name. An input is a mode
// byte and the bytes. An accepted image keeps every range inside itself and
// nothing but padding after its signature; no mutated image passes the
// check (none keeps a digest that matches). Seeds: the headers and the
// signature of the lobby tests' signed program, the signed content of the
// signature tests and a certificate name.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/frame/FileSignature.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

enum { ModeImage, ModeDigest, ModeName, ModeCount };

const BYTE kIndirectData[] = {0x30, 0x25, 0x30, 0x0C, 0x06, 0x0A, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02,
                              0x01, 0x0F, 0x30, 0x15, 0x30, 0x0D, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03,
                              0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x04, 0xDE, 0xAD, 0xBE, 0xEF};
// SEQUENCE { SET { SEQUENCE { OID 2.5.4.3, UTF8String "Korvel" } } }
const BYTE kName[] = {0x30, 0x11, 0x31, 0x0F, 0x30, 0x0D, 0x06, 0x03, 0x55, 0x04,
                      0x03, 0x0C, 0x06, 0x4B, 0x6F, 0x72, 0x76, 0x65, 0x6C};

// The signed program's first 0x400 bytes with its certificate table moved
// right behind them: a small image in the form the parser wants.
Bytes SmallSignedImage() {
    Bytes Image;
    HANDLE hFile = CreateFileW(L"signing\\good.exe", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return Image;
    DWORD cbSize = GetFileSize(hFile, nullptr), cbRead = 0;
    Bytes Whole(cbSize);
    bool bRead = ReadFile(hFile, Whole.data(), cbSize, &cbRead, nullptr) && cbRead == cbSize;
    CloseHandle(hFile);
    tagSignedImage Signed;
    if (!bRead || !ParseSignedImage(Whole.data(), Whole.size(), Signed) || Signed.cbSecurityEntry + 8 > 0x400)
        return Image;
    Image.assign(Whole.begin(), Whole.begin() + 0x400);
    Image.insert(Image.end(), Whole.begin() + Signed.cbCertificateTable, Whole.end());
    DWORD cbTable = (DWORD)(Whole.size() - Signed.cbCertificateTable), dwAt = 0x400;
    memcpy(&Image[Signed.cbSecurityEntry], &dwAt, 4);
    memcpy(&Image[Signed.cbSecurityEntry + 4], &cbTable, 4);
    return Image;
}

Bytes WithMode(BYTE cbMode, const BYTE* pcbData, size_t cbData) {
    Bytes Input(1, cbMode);
    Input.insert(Input.end(), pcbData, pcbData + cbData);
    return Input;
}

class SignedImageDriver : public zqfuzz::Driver {
public:
    SignedImageDriver() : m_Buffer(1 << 20) {}

    bool Start() override {
        m_Image = SmallSignedImage();
        tagSignedImage Signed;
        if (m_Image.empty() || !ParseSignedImage(m_Image.data(), m_Image.size(), Signed)) {
            zqfuzz::Fail("no seed image (run from build/tests after the signing step)");
            return false;
        }
        return true;
    }
    std::vector<Bytes> Seeds() override {
        return {WithMode(ModeImage, m_Image.data(), m_Image.size()),
                WithMode(ModeDigest, kIndirectData, sizeof(kIndirectData)), WithMode(ModeName, kName, sizeof(kName))};
    }
    std::vector<DWORD> Bounds() override { return {0, 4, 7, 8, 9, 0x3C, 0x80, 0x10B, 0x20B, 0x200, 0x400, 0x7F, 0x80}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        if (Input.empty()) return zqfuzz::Refused;
        const size_t cbData = Input.size() - 1;
        if (cbData > (1 << 20)) return zqfuzz::Refused;
        BYTE* pcbData = m_Buffer.Place(cbData, 0);
        if (cbData > 0) memcpy(pcbData, Input.data() + 1, cbData);
        switch (Input[0] % ModeCount) {
        case ModeImage: {
            tagSignedImage Signed;
            if (!ParseSignedImage(pcbData, cbData, Signed)) {
                if (VerifyImageSignature(pcbData, cbData, L"CN=Korvel")) zqfuzz::Fail("an unparsed image passed");
                return zqfuzz::Refused;
            }
            const BYTE* pcbEnd = pcbData + cbData;
            if (Signed.pcbSignature < pcbData + Signed.cbCertificateTable + 8 ||
                Signed.pcbSignature + Signed.cbSignature > pcbEnd || Signed.cbChecksumOffset + 4 > cbData ||
                Signed.cbSecurityEntry + 8 > Signed.cbCertificateTable)
                zqfuzz::Fail("a range outside the image");
            const BYTE* pcbAfter = Signed.pcbSignature + Signed.cbSignature;
            if (pcbEnd - pcbAfter >= 8) zqfuzz::Fail("more than padding after the signature");
            for (const BYTE* p = pcbAfter; p < pcbEnd; p++)
                if (*p != 0) zqfuzz::Fail("unsigned bytes after the signature");
            // The seed's own digest belongs to the whole program, not to this
            // image: nothing made from it may pass.
            if (VerifyImageSignature(pcbData, cbData, L"CN=Korvel")) zqfuzz::Fail("a changed image passed");
            return zqfuzz::Accepted;
        }
        case ModeDigest: {
            char szOid[64];
            const BYTE* pcbDigest = nullptr;
            size_t cbDigest = 0;
            if (!ParseIndirectDataDigest(pcbData, cbData, szOid, sizeof(szOid), &pcbDigest, &cbDigest))
                return zqfuzz::Refused;
            if (cbDigest == 0 || pcbDigest < pcbData || pcbDigest + cbDigest > pcbData + cbData ||
                memchr(szOid, 0, sizeof(szOid)) == nullptr)
                zqfuzz::Fail("a digest outside the content");
            return zqfuzz::Accepted;
        }
        default:
            return SubjectMatches(pcbData, cbData, L"CN=Korvel") ? zqfuzz::Accepted : zqfuzz::Refused;
        }
    }

private:
    Bytes m_Image;
    zqfuzz::GuardedBuffer<BYTE> m_Buffer;
};

}  // namespace

ZQ_FUZZ_DRIVER(SignedImageDriver)
