// Component model shared by every deliverable: the base interface IZQUnknown,
// interface versions, the QueryInterface and factory conventions and the
// module-version export.
//
// A component is an object reached only through an interface derived from
// IZQUnknown. It is made by an exported factory Create<Name>(iid, version) and
// ended by its owner through Release; nothing is reference counted.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <new>

// ---------------------------------------------------------------------------
// Interface versions: one DWORD of four bytes, product.main.sub.build.

#define ZQ_PRODUCT_VER 1

#define ZQ_MAKE_VERSION(product, main, sub, build)                             \
    ((DWORD)(((DWORD)(BYTE)(product) << 24) | ((DWORD)(BYTE)(main) << 16) |   \
             ((DWORD)(BYTE)(sub) << 8) | (DWORD)(BYTE)(build)))
// An interface version of this product: ZQ_INTERFACE_VERSION(1, 1) = 0x01010100.
#define ZQ_INTERFACE_VERSION(main, sub) ZQ_MAKE_VERSION(ZQ_PRODUCT_VER, main, sub, 0)

inline BYTE GetProductVer(DWORD dwVersion) { return (BYTE)(dwVersion >> 24); }
inline BYTE GetMainVer(DWORD dwVersion) { return (BYTE)(dwVersion >> 16); }
inline BYTE GetSubVer(DWORD dwVersion) { return (BYTE)(dwVersion >> 8); }
inline BYTE GetBuildVer(DWORD dwVersion) { return (BYTE)dwVersion; }

// A query for dwQueryVer is answered by an interface implementing
// dwInterfaceVer when product and main are equal and the queried sub is not
// above the implemented one; the build byte is not compared.
inline bool MatchInterfaceVersion(DWORD dwQueryVer, DWORD dwInterfaceVer) {
    if (GetProductVer(dwQueryVer) != GetProductVer(dwInterfaceVer)) return false;
    if (GetMainVer(dwQueryVer) != GetMainVer(dwInterfaceVer)) return false;
    if (GetSubVer(dwQueryVer) > GetSubVer(dwInterfaceVer)) return false;
    return true;
}

// Interface identifiers compare as four DWORDs.
inline bool IsSameInterfaceId(const GUID& a, const GUID& b) {
    const DWORD* pa = reinterpret_cast<const DWORD*>(&a);
    const DWORD* pb = reinterpret_cast<const DWORD*>(&b);
    return pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2] && pa[3] == pb[3];
}

// True when [p, p + cb) is committed memory that can be read (and, with
// bWrite, written).
inline bool ZQIsValidAddress(const void* p, size_t cb, bool bWrite = true) {
    if (p == nullptr) return false;
    const BYTE* pCursor = static_cast<const BYTE*>(p);
    const BYTE* pEnd = pCursor + cb;
    if (pEnd < pCursor) return false;
    const DWORD dwRead = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                         PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD dwWrite = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    do {
        MEMORY_BASIC_INFORMATION Info;
        if (VirtualQuery(pCursor, &Info, sizeof(Info)) != sizeof(Info)) return false;
        if (Info.State != MEM_COMMIT) return false;
        if (Info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
        if ((Info.Protect & (bWrite ? dwWrite : dwRead)) == 0) return false;
        pCursor = static_cast<const BYTE*>(Info.BaseAddress) + Info.RegionSize;
    } while (pCursor < pEnd);
    return true;
}

// ---------------------------------------------------------------------------
// The base interface.

// {DF3B5E09-1BC8-410F-931B-51452FC59B27}
static const GUID IID_IZQUnknown = {0xDF3B5E09, 0x1BC8, 0x410F, {0x93, 0x1B, 0x51, 0x45, 0x2F, 0xC5, 0x9B, 0x27}};
#define VER_IZQUnknown ZQ_INTERFACE_VERSION(1, 1)

struct IZQUnknown {
    // Destroys the object when it is valid; true in every case. The pointer is
    // dead afterwards.
    virtual bool Release() = 0;
    // The object's whole storage is readable and writable memory.
    virtual bool IsValid() = 0;
    // The requested interface of the same object, or null.
    virtual void* QueryInterface(const IID& Guid, DWORD dwQueryVer) = 0;
};

// ---------------------------------------------------------------------------
// Helpers for a component class.

// Release and IsValid of the most-derived class Class.
#define ZQ_DECLARE_RELEASE_ISVALID(Class)                                        \
    virtual bool Release() override {                                            \
        if (IsValid()) delete this;                                              \
        return true;                                                             \
    }                                                                            \
    virtual bool IsValid() override { return ZQIsValidAddress(this, sizeof(Class), true); }

// Inside QueryInterface: answer Interface when the identifier and version
// match. Needs IID_<Interface> and VER_<Interface>.
#define ZQ_QUERYINTERFACE(Interface, Guid, dwQueryVer)                           \
    if (IsSameInterfaceId(Guid, IID_##Interface) &&                              \
        MatchInterfaceVersion(dwQueryVer, VER_##Interface))                      \
        return static_cast<Interface*>(this);

// Inside QueryInterface, last: answer IZQUnknown as the part of the object's
// first interface.
#define ZQ_QUERYINTERFACE_IZQUNKNOWN(FirstInterface, Guid, dwQueryVer)           \
    if (IsSameInterfaceId(Guid, IID_IZQUnknown) &&                               \
        MatchInterfaceVersion(dwQueryVer, VER_IZQUnknown))                       \
        return static_cast<IZQUnknown*>(static_cast<FirstInterface*>(this));

// Binds a sink handed over as IZQUnknown*: the sink interface at the version
// the component was built against, or null.
template <class SinkInterface>
inline SinkInterface* ZQQuerySink(IZQUnknown* pIUnknown, const GUID& Guid, DWORD dwVersion) {
    if (pIUnknown == nullptr) return nullptr;
    return static_cast<SinkInterface*>(pIUnknown->QueryInterface(Guid, dwVersion));
}
#define ZQ_QUERY_SINK(pIUnknown, Interface) \
    ZQQuerySink<Interface>(pIUnknown, IID_##Interface, VER_##Interface)

// ---------------------------------------------------------------------------
// Factories: exported undecorated with C linkage, named Create<Name>, taking
// (iid, version) and returning the interface or null. No exception leaves one.

typedef void* (*ZQ_CREATE_FUNCTION)(const GUID& Guid, DWORD dwInterfaceVer);

// The body of a factory for the component class Class (default constructed):
//   extern "C" __declspec(dllexport) void* CreateClientSocket(const GUID& Guid, DWORD dwVer)
//   { return ZQCreateComponent<CClientSocket>(Guid, dwVer); }
template <class Class>
inline void* ZQCreateComponent(const GUID& Guid, DWORD dwInterfaceVer) {
    Class* pObject = nullptr;
    try {
        pObject = new (std::nothrow) Class();
        if (pObject == nullptr) throw L"创建失败";
        void* pInterface = pObject->QueryInterface(Guid, dwInterfaceVer);
        if (pInterface == nullptr) throw L"接口查询失败";
        return pInterface;
    } catch (...) {
    }
    if (pObject != nullptr) {
        try {
            delete pObject;
        } catch (...) {
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Module versions: every module library exports QueryVersion_VER_<NAME>, no
// arguments, returning its module version number (ModuleVersion.h lists them).

typedef int (*ZQ_QUERY_VERSION_FUNCTION)();

#ifndef ZQ_MODULE_VERSION
#define ZQ_MODULE_VERSION(NAME, VALUE) \
    extern "C" __declspec(dllexport) int QueryVersion_VER_##NAME() { return (VALUE); }
#endif
