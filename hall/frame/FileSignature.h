// The authenticity check of downloaded programs (the updater, game clients):
// an Authenticode signature embedded in the file, by the expected publisher,
// whose chain ends at a root the machine trusts, over the file as it is.
#pragma once
#include <windows.h>
#include <stddef.h>

// Who must have signed a downloaded program, and whether revocation is
// checked. Built into the programs, so nothing the update channel writes
// changes it; machine-wide values under the key SIGNATURE_POLICY_KEY of
// HKEY_LOCAL_MACHINE ("Subject", REG_SZ; "CheckRevocation", REG_DWORD) may
// replace it. The subject is the signer certificate's whole subject in X.500 form
// ("CN=Korvel"): every attribute, none more, none less.
struct tagSignaturePolicy {
    wchar_t szSubject[512];
    bool bCheckRevocation;
};
#define SIGNATURE_POLICY_KEY L"SOFTWARE\\Korvel\\Signature"
#define SIGNATURE_DEFAULT_SUBJECT L"CN=Korvel"
tagSignaturePolicy ReadSignaturePolicy();

// True when pszFile carries a valid embedded signature whose signer's whole
// subject is pszSubject: the platform's trust check (WinVerifyTrust) must
// accept it unless it cannot handle the file, and the CryptoAPI check (the
// PKCS#7 signer, its chain for code signing, SHA-256 image and content
// digests, nothing after the signature, the signer's subject) must pass, on
// Windows and under Wine alike. Revocation is checked only when asked (it
// goes to the network).
bool VerifyFileSignature(const wchar_t* pszFile, const wchar_t* pszSubject, bool bCheckRevocation = false);
bool VerifyFileSignature(const wchar_t* pszFile, const tagSignaturePolicy& Policy);

// Whether a certificate subject (DER) is the X.500 subject text pszSubject.
bool SubjectMatches(const BYTE* pcbName, size_t cbName, const wchar_t* pszSubject);

// The platform's own trust check (WinVerifyTrust, no revocation check): 0
// when it accepts the file, else its refusal; bUnavailable tells codes that
// say it cannot judge such a file at all.
LONG PlatformTrust(const wchar_t* pszFile, bool& bUnavailable, bool bCheckRevocation = false);

// The CryptoAPI check alone, for a file already read into memory.
bool VerifyImageSignature(const BYTE* pcbImage, size_t cbImage, const wchar_t* pszSubject,
                          bool bCheckRevocation = false);

// The signed part of a PE image: the ranges Authenticode hashes and the
// certificate table. False for anything that is not a well-formed PE image
// with its certificate table at its end, holding one entry whose signed data
// ends the table but for zero padding to 8 bytes.
struct tagSignedImage {
    size_t cbChecksumOffset;    // the 4 bytes of the header checksum
    size_t cbSecurityEntry;     // the 8 bytes of the certificate table's entry
    size_t cbCertificateTable;  // where the table starts (the hashed part ends)
    const BYTE* pcbSignature;   // the PKCS#7 signed data of the first entry
    size_t cbSignature;
};
bool ParseSignedImage(const BYTE* pcbImage, size_t cbImage, tagSignedImage& Image);

// The digest of an Authenticode "SpcIndirectDataContent": its algorithm's
// object identifier (dotted) and value. False for malformed DER.
bool ParseIndirectDataDigest(const BYTE* pcbData, size_t cbData, char* pszAlgorithm, size_t cchAlgorithm,
                             const BYTE** ppcbDigest, size_t* pcbDigest);
