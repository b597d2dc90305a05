// Run-time class records and their registry.
#include "framework/FwObject.h"
#include "FwState.h"

namespace {
// Keeps a linked list of run-time class records, so that objects can be type-checked and created
// by class name. Constructing an AFX_CLASSINIT puts a record at the head; FromName searches the
// list under the same lock, and the named CreateObject overloads run the factory of the record it
// finds. Type checks follow the base-class links instead and take no lock.
CRuntimeClass* g_pFirstClass = nullptr;

FwLock& ClassLock() {
    // Never deleted, so static constructors and destructors elsewhere can still take the lock.
    static FwLock* lock = new FwLock;
    return *lock;
}
struct ClassGuard : FwLockGuard {
    ClassGuard() : FwLockGuard(ClassLock()) {}
};
}

CRuntimeClass CObject::classCObject = { "CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr };
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetThisClass() { return &CObject::classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }
CObject::~CObject() {}
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    ClassGuard guard;
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject() const {
    if (m_pfnCreateObject == nullptr) return nullptr;
    // A throwing factory looks to the caller like a class without one: null.
    try {
        return m_pfnCreateObject();
    } catch (...) {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return FALSE;
    for (const CRuntimeClass* p = this; p != nullptr; p = p->GetBaseClass())
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    ClassGuard guard;
    // New records go to the head, so of two classes with one name the later registered is found.
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    char name[256];
    // With -1 the terminator is converted too, so up to 255 bytes of name fit; a longer one gives
    // 0 and so null.
    int n = WideCharToMultiByte(CP_ACP, 0, lpszClassName, -1, name, sizeof(name), nullptr, nullptr);
    return n > 0 ? FromName(name) : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}
