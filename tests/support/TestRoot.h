// The test root that the signed fixtures chain to (build/tests/signing,
// made by tests/cardhall/make_signed_files.sh), trusted in the current
// user's root store of the build's prefix. The store keeps one copy: roots of
// the same name left there by earlier builds are taken out first.
#pragma once
#include <windows.h>
#include <wincrypt.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"

namespace zqtest {
inline bool TrustTestRoot(const std::wstring& strCerPath) {
    std::string strDer = ReadFileBytes(strCerPath);
    if (strDer.empty()) return false;
    PCCERT_CONTEXT pRoot =
        CertCreateCertificateContext(X509_ASN_ENCODING, (const BYTE*)strDer.data(), (DWORD)strDer.size());
    if (pRoot == nullptr) return false;
    // Stale copies, from the user's own registry store only.
    HCERTSTORE hStore = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (hStore != nullptr) {
        std::vector<PCCERT_CONTEXT> Stale;
        PCCERT_CONTEXT pFound = nullptr;
        while ((pFound = CertFindCertificateInStore(hStore, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_NAME,
                                                    &pRoot->pCertInfo->Subject, pFound)) != nullptr) {
            bool bSame = pFound->cbCertEncoded == strDer.size() &&
                         memcmp(pFound->pbCertEncoded, strDer.data(), strDer.size()) == 0;
            if (!bSame) Stale.push_back(CertDuplicateCertificateContext(pFound));
        }
        for (PCCERT_CONTEXT pStale : Stale) CertDeleteCertificateFromStore(pStale);  // frees it
        CertCloseStore(hStore, 0);
    }
    hStore = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    bool bAdded = hStore != nullptr &&
                  CertAddCertificateContextToStore(hStore, pRoot, CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != FALSE;
    if (hStore != nullptr) CertCloseStore(hStore, 0);
    CertFreeCertificateContext(pRoot);
    return bAdded;
}
}  // namespace zqtest
