// Authenticode check through CryptoAPI.
#include "hall/frame/FileSignature.h"
#include <wincrypt.h>
#include <softpub.h>
#include <wintrust.h>
#include <string.h>
#include <stdio.h>
#include <vector>

namespace {
const DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
const size_t kMaxImage = 256u * 1024 * 1024;
const char kIndirectDataOid[] = "1.3.6.1.4.1.311.2.1.4";

// Little-endian, byte by byte, so p needs no alignment; the caller must have checked that 4 bytes
// are there. The top byte is cast first because shifting it as an int could reach the sign bit.
DWORD ReadDword(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }
WORD ReadWord(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

// One DER element at [p, end): its tag, its content and what follows it.
bool ReadElement(const BYTE* p, const BYTE* end, BYTE& tag, const BYTE*& content, size_t& length, const BYTE*& next) {
    if (p == nullptr || end - p < 2) return false;
    tag = p[0];
    if ((tag & 0x1F) == 0x1F) return false;  // long tags are not used here
    size_t cb = p[1];
    const BYTE* q = p + 2;
    // Long form: the low 7 bits count the length bytes that follow, most significant first. For 30
    // 82 01 0A, n is 2 and cb becomes 0x010A = 266.
    if (cb & 0x80) {
        size_t n = cb & 0x7F;
        if (n == 0 || n > 4 || (size_t)(end - q) < n) return false;  // no indefinite lengths
        cb = 0;
        for (size_t k = 0; k < n; k++) cb = (cb << 8) | q[k];
        q += n;
    }
    // Compared with the bytes left rather than by adding cb to q, which could overflow the
    // pointer. On success content + length and next are the same address, at most end.
    if (cb > (size_t)(end - q)) return false;
    content = q;
    length = cb;
    next = q + cb;
    return true;
}

// A dotted object identifier from its DER content.
bool FormatOid(const BYTE* p, size_t cb, char* psz, size_t cch) {
    if (cb == 0 || cch < 2) return false;
    std::vector<unsigned long> arcs;
    unsigned long value = 0;
    // Base-128 digits, high bit set on each but the last of an arc: 82 37 gives 2 * 128 + 55 =
    // 311.
    for (size_t k = 0; k < cb; k++) {
        // A value above 0x1FFFFFF would lose its top bits in the shift by 7, letting a different
        // identifier pass for a known one.
        if (value > (0xFFFFFFFFul >> 7)) return false;
        value = (value << 7) | (p[k] & 0x7F);
        if ((p[k] & 0x80) == 0) {
            arcs.push_back(value);
            value = 0;
        } else if (k + 1 == cb) {
            // The last byte still announces another, so the arc is cut off. This refusal also
            // guarantees that arcs has an element below.
            return false;
        }
    }
    // The first number packs two arcs as 40 * first + second: 43 (0x2B) is 1.3. First cannot
    // exceed 2, so from 80 on the rest belongs to the second: 96 is 2.16.
    unsigned long first = arcs[0] < 80 ? arcs[0] / 40 : 2;
    unsigned long second = arcs[0] - first * 40;
    int n = snprintf(psz, cch, "%lu.%lu", first, second);
    if (n < 0 || (size_t)n >= cch) return false;
    size_t used = (size_t)n;
    for (size_t k = 1; k < arcs.size(); k++) {
        n = snprintf(psz + used, cch - used, ".%lu", arcs[k]);
        if (n < 0 || (size_t)n >= cch - used) return false;
        used += (size_t)n;
    }
    return true;
}

// One SHA-256 computation: Begin, then Add for each range in order, then Matches. The members
// start at zero so the destructor releases just what Begin obtained, even when it failed halfway.
class CHash {
public:
    CHash() : m_hProv(0), m_hHash(0) {}
    ~CHash() {
        if (m_hHash) ::CryptDestroyHash(m_hHash);
        if (m_hProv) ::CryptReleaseContext(m_hProv, 0);
    }
    bool Begin(ALG_ID algId) {
        if (algId != CALG_SHA_256) return false;  // SHA-1 digests can be forged
        // CRYPT_VERIFYCONTEXT asks for no stored key container, which hashing does not need; the
        // PROV_RSA_AES provider type is the one that offers SHA-256.
        if (!::CryptAcquireContextW(&m_hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
        return ::CryptCreateHash(m_hProv, algId, 0, 0, &m_hHash) != FALSE;
    }
    bool Add(const BYTE* p, size_t cb) {
        while (cb > 0) {
            // CryptHashData takes a DWORD length while size_t may be wider, so larger input goes
            // in pieces of 0x10000000 bytes. An empty range succeeds without a call.
            DWORD chunk = cb > 0x10000000 ? 0x10000000 : (DWORD)cb;
            if (!::CryptHashData(m_hHash, p, chunk, 0)) return false;
            p += chunk;
            cb -= chunk;
        }
        return true;
    }
    bool Matches(const BYTE* pcbExpected, size_t cbExpected) {
        BYTE cbValue[64];
        DWORD cbSize = sizeof(cbValue);
        if (!::CryptGetHashParam(m_hHash, HP_HASHVAL, cbValue, &cbSize, 0)) return false;
        // The lengths must agree before the bytes are compared, so a shortened expected digest
        // fails instead of matching as a prefix.
        return cbSize == cbExpected && memcmp(cbValue, pcbExpected, cbSize) == 0;
    }

private:
    HCRYPTPROV m_hProv;
    HCRYPTHASH m_hHash;
};

// A message parameter into a buffer.
bool GetMsgParam(HCRYPTMSG hMsg, DWORD dwType, DWORD dwIndex, std::vector<BYTE>& data) {
    // The first call asks for the size, the second fills the buffer, which is then trimmed to what
    // was written. An empty parameter counts as failure, so callers may use data() freely after
    // success.
    DWORD cb = 0;
    if (!::CryptMsgGetParam(hMsg, dwType, dwIndex, nullptr, &cb) || cb == 0) return false;
    data.resize(cb);
    if (!::CryptMsgGetParam(hMsg, dwType, dwIndex, data.data(), &cb)) return false;
    data.resize(cb);
    return true;
}

// The signer's message digest attribute matches the signed content.
bool CheckContentDigest(HCRYPTMSG hMsg, const std::vector<BYTE>& content) {
    // pSigner and its attributes point into signerInfo, which must therefore stay alive and
    // unresized until the comparison at the end.
    std::vector<BYTE> signerInfo, attributes;
    if (!GetMsgParam(hMsg, CMSG_SIGNER_INFO_PARAM, 0, signerInfo)) return false;
    const CMSG_SIGNER_INFO* pSigner = reinterpret_cast<const CMSG_SIGNER_INFO*>(signerInfo.data());
    ALG_ID algId = ::CertOIDToAlgId(pSigner->HashAlgorithm.pszObjId);
    const CRYPT_DER_BLOB* pDigest = nullptr;
    for (DWORD k = 0; k < pSigner->AuthAttrs.cAttr; k++) {
        const CRYPT_ATTRIBUTE& Attr = pSigner->AuthAttrs.rgAttr[k];
        // The attribute must hold exactly one value; one with several is passed over and, if no
        // other is found, the check fails.
        if (strcmp(Attr.pszObjId, szOID_PKCS_9_MESSAGE_DIGEST) == 0 && Attr.cValue == 1) pDigest = &Attr.rgValue[0];
    }
    if (pDigest == nullptr) return false;
    BYTE tag = 0;
    const BYTE *pValue = nullptr, *pNext = nullptr;
    size_t cbValue = 0;
    const BYTE* pEnd = pDigest->pbData + pDigest->cbData;
    // The attribute value is itself DER: an octet string (tag 0x04) that must fill the blob
    // exactly, with the bare digest inside.
    if (!ReadElement(pDigest->pbData, pEnd, tag, pValue, cbValue, pNext) || tag != 0x04 || pNext != pEnd) return false;
    // The digest covers the content's value, without its own tag and length.
    const BYTE *pInner = nullptr, *pAfter = nullptr;
    size_t cbInner = 0;
    const BYTE* pContentEnd = content.data() + content.size();
    if (!ReadElement(content.data(), pContentEnd, tag, pInner, cbInner, pAfter) || pAfter != pContentEnd) return false;
    CHash Hash;
    // The digest named by the signer is computed anew over the content. This ties the content to
    // the signature, since with authenticated attributes PKCS#7 signs those attributes and reaches
    // the content through their digest. Begin refuses an algorithm other than SHA-256.
    return Hash.Begin(algId) && Hash.Add(pInner, cbInner) && Hash.Matches(pValue, cbValue);
}

// The signer's chain ends at a trusted root and is valid for code signing now.
bool CheckChain(PCCERT_CONTEXT pSigner, HCERTSTORE hMsgStore, bool bCheckRevocation) {
    CERT_CHAIN_PARA Para = {};
    Para.cbSize = sizeof(Para);
    LPSTR pszUsage = const_cast<LPSTR>(szOID_PKIX_KP_CODE_SIGNING);
    Para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    Para.RequestedUsage.Usage.cUsageIdentifier = 1;
    Para.RequestedUsage.Usage.rgpszUsageIdentifier = &pszUsage;
    PCCERT_CHAIN_CONTEXT pChain = nullptr;
    const DWORD dwFlags = bCheckRevocation ? CERT_CHAIN_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT : 0;
    // The null time means now. hMsgStore supplies the certificates carried in the message, so
    // intermediates missing from the machine's stores can still complete the chain.
    if (!::CertGetCertificateChain(nullptr, pSigner, nullptr, hMsgStore, &Para, dwFlags, nullptr, &pChain))
        return false;
    // Without revocation checking, an unknown or offline revocation state is no reason to refuse;
    // each other error bit still is. With checking on, nothing is masked, so an unreachable
    // revocation server fails the chain.
    const DWORD dwIgnored =
        bCheckRevocation ? 0 : CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;
    bool bTrusted = (pChain->TrustStatus.dwErrorStatus & ~dwIgnored) == 0;
    if (bTrusted) {
        CERT_CHAIN_POLICY_PARA PolicyPara = {};
        PolicyPara.cbSize = sizeof(PolicyPara);
        PolicyPara.dwFlags = bCheckRevocation ? 0 : CERT_CHAIN_POLICY_IGNORE_ALL_REV_UNKNOWN_FLAGS;
        CERT_CHAIN_POLICY_STATUS Status = {};
        Status.cbSize = sizeof(Status);
        // The call's return value tells only whether the policy could be evaluated; the verdict is
        // in Status.dwError, so both are tested.
        bTrusted = ::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_BASE, pChain, &PolicyPara, &Status) &&
                   Status.dwError == 0;
    }
    ::CertFreeCertificateChain(pChain);
    return bTrusted;
}

// The image digest of the file matches the one the signature carries.
bool CheckImageDigest(const BYTE* pcbImage, const tagSignedImage& Image, const std::vector<BYTE>& content) {
    char szAlgorithm[64];
    const BYTE* pcbDigest = nullptr;
    size_t cbDigest = 0;
    if (!ParseIndirectDataDigest(content.data(), content.size(), szAlgorithm, sizeof(szAlgorithm), &pcbDigest, &cbDigest))
        return false;
    CHash Hash;
    // Hashes three ranges, leaving out the checksum, the certificate table's directory entry and
    // the table itself, which change when a signature is attached. With a PE32 header at 0x80 they
    // are [0, 0xD8), [0xDC, 0x118) and [0x120, table start). ParseSignedImage has checked that the
    // offsets rise in this order, so the unsigned subtractions cannot wrap.
    return Hash.Begin(::CertOIDToAlgId(szAlgorithm)) && Hash.Add(pcbImage, Image.cbChecksumOffset) &&
           Hash.Add(pcbImage + Image.cbChecksumOffset + 4, Image.cbSecurityEntry - Image.cbChecksumOffset - 4) &&
           Hash.Add(pcbImage + Image.cbSecurityEntry + 8, Image.cbCertificateTable - Image.cbSecurityEntry - 8) &&
           Hash.Matches(pcbDigest, cbDigest);
}
}  // namespace

bool ParseSignedImage(const BYTE* pcbImage, size_t cbImage, tagSignedImage& Image) {
    // Cleared first, so a refused image leaves zeros; the fields are filled together after the
    // last check.
    memset(&Image, 0, sizeof(Image));
    if (pcbImage == nullptr || cbImage < 0x40 || ReadWord(pcbImage) != 0x5A4D) return false;
    size_t cbPe = ReadDword(pcbImage + 0x3C);
    // 24 bytes are the PE signature and file header, 2 more the optional header's magic read
    // below. Subtracting after the cbPe comparison keeps the test free of wraparound.
    if (cbPe > cbImage || cbImage - cbPe < 24 + 2 || memcmp(pcbImage + cbPe, "PE\0\0", 4) != 0) return false;
    size_t cbOptional = cbPe + 24;
    size_t cbOptionalSize = ReadWord(pcbImage + cbPe + 20);
    WORD wMagic = ReadWord(pcbImage + cbOptional);
    size_t cbDirectories;
    if (wMagic == 0x10B)
        cbDirectories = cbOptional + 96;
    else if (wMagic == 0x20B)
        cbDirectories = cbOptional + 112;
    else
        return false;
    // The certificate table is directory entry 4, each entry taking 8 bytes: optional header + 128
    // for PE32 (0x10B), + 144 for PE32+ (0x20B).
    size_t cbSecurity = cbDirectories + 4 * 8;
    // The entry must lie inside the declared optional header, and that header inside the image;
    // this also covers the directory count read next, which sits just before the directories.
    if (cbOptionalSize > cbImage - cbOptional || cbSecurity + 8 > cbOptional + cbOptionalSize) return false;
    if (ReadDword(cbDirectories - 4 + pcbImage) <= 4) return false;  // number of directories
    size_t cbTable = ReadDword(pcbImage + cbSecurity);
    size_t cbTableSize = ReadDword(pcbImage + cbSecurity + 4);
    // Unlike the other directories, this entry holds a file offset, not a virtual address. The
    // table must start behind the entry and run exactly to the end of the file, so no appended
    // bytes escape the hash.
    if (cbTable < cbSecurity + 8 || cbTable > cbImage || cbTableSize != cbImage - cbTable || cbTableSize < 8)
        return false;
    size_t cbEntry = ReadDword(pcbImage + cbTable);
    WORD wRevision = ReadWord(pcbImage + cbTable + 4), wType = ReadWord(pcbImage + cbTable + 6);
    if (cbEntry < 8 || cbEntry > cbTableSize || wRevision != 0x0200 || wType != 0x0002) return false;
    // One entry, and after its signed data nothing but zero padding: bytes
    // there would ride along unsigned.
    BYTE tag = 0;
    const BYTE *pContent = nullptr, *pNext = nullptr;
    size_t cbContent = 0;
    const BYTE* pEntryEnd = pcbImage + cbTable + cbEntry;
    if (!ReadElement(pcbImage + cbTable + 8, pEntryEnd, tag, pContent, cbContent, pNext) || tag != 0x30) return false;
    const BYTE* pImageEnd = pcbImage + cbImage;
    // Fewer than 8 bytes may follow, enough to pad to the next multiple of 8: an 8-byte entry
    // header and 1001 bytes of signed data make 1009, leaving 7 zeros up to 1016.
    if (pImageEnd - pNext >= 8) return false;
    for (const BYTE* p = pNext; p < pImageEnd; p++)
        if (*p != 0) return false;
    Image.cbChecksumOffset = cbOptional + 64;
    Image.cbSecurityEntry = cbSecurity;
    Image.cbCertificateTable = cbTable;
    Image.pcbSignature = pcbImage + cbTable + 8;
    // Counts from the outer tag, not from pContent, because the decoder needs the complete
    // SEQUENCE; the padding is left out.
    Image.cbSignature = (size_t)(pNext - Image.pcbSignature);
    return true;
}

bool ParseIndirectDataDigest(const BYTE* pcbData, size_t cbData, char* pszAlgorithm, size_t cchAlgorithm,
                             const BYTE** ppcbDigest, size_t* pcbDigest) {
    // On success *ppcbDigest points into pcbData, so the caller's buffer must outlive its use.
    // Both digest outputs stay untouched on failure, though pszAlgorithm may already be written.
    if (pcbData == nullptr || pszAlgorithm == nullptr || ppcbDigest == nullptr || pcbDigest == nullptr) return false;
    const BYTE* pEnd = pcbData + cbData;
    BYTE tag = 0;
    const BYTE *pBody = nullptr, *pNext = nullptr;
    size_t cbBody = 0;
    // A content handed over as an octet string is unwrapped first.
    if (cbData > 0 && pcbData[0] == 0x04) {
        if (!ReadElement(pcbData, pEnd, tag, pBody, cbBody, pNext) || pNext != pEnd) return false;
        pcbData = pBody;
        pEnd = pBody + cbBody;
    }
    // SEQUENCE { SpcAttributeTypeAndOptionalValue, DigestInfo }
    if (!ReadElement(pcbData, pEnd, tag, pBody, cbBody, pNext) || tag != 0x30 || pNext != pEnd) return false;
    const BYTE* pBodyEnd = pBody + cbBody;
    const BYTE *pData = nullptr, *pDigestInfo = nullptr;
    size_t cbDataPart = 0;
    // The first part is checked for its tag and skipped; what matters here is pDigestInfo, the
    // position behind it.
    if (!ReadElement(pBody, pBodyEnd, tag, pData, cbDataPart, pDigestInfo) || tag != 0x30) return false;
    const BYTE *pInfo = nullptr, *pAfter = nullptr;
    size_t cbInfo = 0;
    if (!ReadElement(pDigestInfo, pBodyEnd, tag, pInfo, cbInfo, pAfter) || tag != 0x30 || pAfter != pBodyEnd)
        return false;
    const BYTE* pInfoEnd = pInfo + cbInfo;
    // DigestInfo: SEQUENCE { AlgorithmIdentifier, OCTET STRING }
    const BYTE *pAlg = nullptr, *pDigest = nullptr;
    size_t cbAlg = 0;
    if (!ReadElement(pInfo, pInfoEnd, tag, pAlg, cbAlg, pDigest) || tag != 0x30) return false;
    const BYTE *pOid = nullptr, *pParams = nullptr;
    size_t cbOid = 0;
    // The algorithm's parameters, if present, follow the identifier at pParams and are not
    // examined.
    if (!ReadElement(pAlg, pAlg + cbAlg, tag, pOid, cbOid, pParams) || tag != 0x06) return false;
    if (!FormatOid(pOid, cbOid, pszAlgorithm, cchAlgorithm)) return false;
    const BYTE* pValue = nullptr;
    size_t cbValue = 0;
    if (!ReadElement(pDigest, pInfoEnd, tag, pValue, cbValue, pAfter) || tag != 0x04 || pAfter != pInfoEnd) return false;
    if (cbValue == 0) return false;
    *ppcbDigest = pValue;
    *pcbDigest = cbValue;
    return true;
}

namespace {
// A name in the one text form CryptoAPI gives it back in.
bool NameText(const CERT_NAME_BLOB& Name, std::vector<wchar_t>& Text) {
    const DWORD dwType = CERT_X500_NAME_STR | CERT_NAME_STR_NO_PLUS_FLAG;
    DWORD cch = ::CertNameToStrW(X509_ASN_ENCODING, const_cast<CERT_NAME_BLOB*>(&Name), dwType, nullptr, 0);
    // The count includes the terminator, so 1 means an empty name, which is refused: two empty
    // texts would otherwise compare equal.
    if (cch <= 1) return false;
    Text.resize(cch);
    return ::CertNameToStrW(X509_ASN_ENCODING, const_cast<CERT_NAME_BLOB*>(&Name), dwType, Text.data(), cch) == cch;
}
}  // namespace

bool SubjectMatches(const BYTE* pcbName, size_t cbName, const wchar_t* pszSubject) {
    if (pcbName == nullptr || cbName == 0 || cbName > 0xFFFF || pszSubject == nullptr || pszSubject[0] == 0)
        return false;
    // The expected subject is encoded and read back, so both sides are
    // compared in one form, whatever string types the certificate uses.
    DWORD cbExpected = 0;
    const DWORD dwStrType = CERT_X500_NAME_STR | CERT_NAME_STR_NO_PLUS_FLAG;
    if (!::CertStrToNameW(X509_ASN_ENCODING, pszSubject, dwStrType, nullptr, nullptr, &cbExpected, nullptr) ||
        cbExpected == 0)
        return false;
    std::vector<BYTE> expected(cbExpected);
    if (!::CertStrToNameW(X509_ASN_ENCODING, pszSubject, dwStrType, nullptr, expected.data(), &cbExpected, nullptr))
        return false;
    CERT_NAME_BLOB Expected = {cbExpected, expected.data()};
    CERT_NAME_BLOB Actual = {(DWORD)cbName, const_cast<BYTE*>(pcbName)};
    std::vector<wchar_t> ExpectedText, ActualText;
    // Case-sensitive comparison of the whole text: an expected "CN=Korvel" does not match a
    // subject that has a further O= attribute.
    return NameText(Expected, ExpectedText) && NameText(Actual, ActualText) &&
           wcscmp(ExpectedText.data(), ActualText.data()) == 0;
}

tagSignaturePolicy ReadSignaturePolicy() {
    tagSignaturePolicy Policy = {};
    // The built-in subject stands unless a usable value replaces it: a missing key, another type,
    // an empty string or one too long for the buffer leaves it as it is.
    wcscpy(Policy.szSubject, SIGNATURE_DEFAULT_SUBJECT);
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, SIGNATURE_POLICY_KEY, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return Policy;
    wchar_t szSubject[512];
    // One character is held back because registry strings may lack a terminator: at most 1022
    // bytes are read, so the index below is at most 511, the last element.
    DWORD dwType = 0, cbSize = sizeof(szSubject) - sizeof(wchar_t);
    if (::RegQueryValueExW(hKey, L"Subject", nullptr, &dwType, reinterpret_cast<BYTE*>(szSubject), &cbSize) ==
            ERROR_SUCCESS &&
        dwType == REG_SZ && cbSize >= sizeof(wchar_t)) {
        szSubject[cbSize / sizeof(wchar_t)] = 0;
        if (szSubject[0] != 0) wcscpy(Policy.szSubject, szSubject);
    }
    DWORD dwValue = 0;
    cbSize = sizeof(dwValue);
    if (::RegQueryValueExW(hKey, L"CheckRevocation", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbSize) ==
            ERROR_SUCCESS &&
        dwType == REG_DWORD)
        Policy.bCheckRevocation = dwValue != 0;
    ::RegCloseKey(hKey);
    return Policy;
}

bool VerifyImageSignature(const BYTE* pcbImage, size_t cbImage, const wchar_t* pszPublisher, bool bCheckRevocation) {
    if (pszPublisher == nullptr || pszPublisher[0] == 0) return false;
    tagSignedImage Image;
    if (!ParseSignedImage(pcbImage, cbImage, Image) || Image.cbSignature > 0x7FFFFFFF) return false;
    HCRYPTMSG hMsg = ::CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr);
    if (hMsg == nullptr) return false;
    bool bResult = false;
    HCERTSTORE hStore = nullptr;
    PCCERT_CONTEXT pSigner = nullptr;
    std::vector<BYTE> contentType, content, signerCertInfo;
    // Each failed step breaks out to the shared cleanup, and bResult becomes true only after the
    // last one. The order matters: the message must be decoded before its parameters are read, and
    // the signer found before its key can verify anything.
    do {
        if (!::CryptMsgUpdate(hMsg, Image.pcbSignature, (DWORD)Image.cbSignature, TRUE)) break;
        DWORD dwType = 0, cb = sizeof(dwType);
        if (!::CryptMsgGetParam(hMsg, CMSG_TYPE_PARAM, 0, &dwType, &cb) || dwType != CMSG_SIGNED) break;
        DWORD dwSigners = 0;
        cb = sizeof(dwSigners);
        // Exactly one signer, so index 0 in the later queries and in CheckContentDigest is the
        // signer that gets verified.
        if (!::CryptMsgGetParam(hMsg, CMSG_SIGNER_COUNT_PARAM, 0, &dwSigners, &cb) || dwSigners != 1) break;
        if (!GetMsgParam(hMsg, CMSG_INNER_CONTENT_TYPE_PARAM, 0, contentType)) break;
        // Adds a terminator of its own, so strcmp stops inside the buffer whatever the message
        // returned.
        contentType.push_back(0);
        if (strcmp(reinterpret_cast<const char*>(contentType.data()), kIndirectDataOid) != 0) break;
        if (!GetMsgParam(hMsg, CMSG_CONTENT_PARAM, 0, content)) break;
        if (!GetMsgParam(hMsg, CMSG_SIGNER_CERT_INFO_PARAM, 0, signerCertInfo)) break;
        hStore = ::CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, hMsg);
        if (hStore == nullptr) break;
        // Looks the certificate up by the issuer and serial number the signer info names, among
        // the certificates in the message.
        pSigner = ::CertGetSubjectCertificateFromStore(hStore, kEncoding,
                                                      reinterpret_cast<PCERT_INFO>(signerCertInfo.data()));
        if (pSigner == nullptr) break;
        // Proves that the signature was made with this certificate's key. Who holds that key is
        // settled by the subject and chain checks below.
        if (!::CryptMsgControl(hMsg, 0, CMSG_CTRL_VERIFY_SIGNATURE, pSigner->pCertInfo)) break;
        if (!CheckContentDigest(hMsg, content)) break;
        if (!CheckImageDigest(pcbImage, Image, content)) break;
        const CERT_NAME_BLOB& Subject = pSigner->pCertInfo->Subject;
        if (!SubjectMatches(Subject.pbData, Subject.cbData, pszPublisher)) break;
        if (!CheckChain(pSigner, hStore, bCheckRevocation)) break;
        bResult = true;
    } while (false);
    // Released in reverse order of creation: certificate, store, then the message the store was
    // opened from.
    if (pSigner != nullptr) ::CertFreeCertificateContext(pSigner);
    if (hStore != nullptr) ::CertCloseStore(hStore, 0);
    ::CryptMsgClose(hMsg);
    return bResult;
}

LONG PlatformTrust(const wchar_t* pszFile, bool& bUnavailable, bool bCheckRevocation) {
    bUnavailable = false;
    WINTRUST_FILE_INFO File = {};
    File.cbStruct = sizeof(File);
    File.pcwszFilePath = pszFile;
    WINTRUST_DATA Data = {};
    Data.cbStruct = sizeof(Data);
    Data.dwUIChoice = WTD_UI_NONE;
    Data.fdwRevocationChecks = bCheckRevocation ? WTD_REVOKE_WHOLECHAIN : WTD_REVOKE_NONE;
    Data.dwUnionChoice = WTD_CHOICE_FILE;
    Data.pFile = &File;
    Data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID Action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    LONG lResult = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &Action, &Data);
    // The verify action leaves state in Data that is freed by a second call with the same
    // structure; lResult is kept from the first.
    Data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &Action, &Data);
    // These codes say that no verdict was reached, as opposed to a refusal. lResult stays nonzero
    // for them, so callers must read bUnavailable along with it.
    switch ((DWORD)lResult) {
    case (DWORD)TRUST_E_PROVIDER_UNKNOWN:
    case (DWORD)TRUST_E_ACTION_UNKNOWN:
    case (DWORD)TRUST_E_SUBJECT_FORM_UNKNOWN:
    case (DWORD)E_NOTIMPL:
    case ERROR_CALL_NOT_IMPLEMENTED:
        bUnavailable = true;
        break;
    }
    return lResult;
}

bool VerifyFileSignature(const wchar_t* pszFile, const tagSignaturePolicy& Policy) {
    return VerifyFileSignature(pszFile, Policy.szSubject, Policy.bCheckRevocation);
}

bool VerifyFileSignature(const wchar_t* pszFile, const wchar_t* pszPublisher, bool bCheckRevocation) {
    if (pszFile == nullptr) return false;
    // The platform's check where it can judge the file; the CryptoAPI check
    // (which also names the signer) always.
    bool bUnavailable = false;
    // A refusal ends here; an unavailable check leaves the decision to VerifyImageSignature below.
    if (PlatformTrust(pszFile, bUnavailable, bCheckRevocation) != 0 && !bUnavailable) return false;
    // Read with writers shut out, so the file checked is the file read.
    HANDLE hFile = ::CreateFileW(pszFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER Size = {};
    bool bResult = false;
    // An empty file is refused, and the limit of 256 MB both bounds the memory used and keeps the
    // casts of the size to size_t and DWORD lossless.
    if (::GetFileSizeEx(hFile, &Size) && Size.QuadPart > 0 && (ULONGLONG)Size.QuadPart <= kMaxImage) {
        std::vector<BYTE> image((size_t)Size.QuadPart);
        DWORD cbRead = 0;
        // A short read is a failure too, since the rest of the buffer would be zeros rather than
        // the file's bytes.
        if (::ReadFile(hFile, image.data(), (DWORD)image.size(), &cbRead, nullptr) && cbRead == image.size())
            bResult = VerifyImageSignature(image.data(), image.size(), pszPublisher, bCheckRevocation);
    }
    ::CloseHandle(hFile);
    return bResult;
}
