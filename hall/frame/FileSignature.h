// The authenticity check of downloaded programs (the updater, game clients):
// an Authenticode signature embedded in the file, by the expected publisher,
// whose chain ends at a root the machine trusts, over the file as it is.
#pragma once
#include <windows.h>
#include <stddef.h>

// True when pszFile carries a valid embedded signature whose signer's name is
// pszPublisher: the platform's trust check (WinVerifyTrust) must accept it
// unless it cannot handle the file, and the CryptoAPI check (the PKCS#7
// signer, its chain, the image digest, the signer's name) must pass, on
// Windows and under Wine alike.
bool VerifyFileSignature(const wchar_t* pszFile, const wchar_t* pszPublisher);

// The same for a file already read into memory.
bool VerifyImageSignature(const BYTE* pcbImage, size_t cbImage, const wchar_t* pszPublisher);

// The signed part of a PE image: the ranges Authenticode hashes and the
// certificate table. False for anything that is not a well-formed PE image
// with its certificate table at its end.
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
