// CComponentLoader: loads one component library at run time, creates the
// component through the library's exported factory, keeps the reason of the
// last failed load and releases the component before it frees the library.
//
// The owner sets the names, the interface identifier and the version when it
// is constructed (SetModuleName / SetCreateProc / SetInterface or the
// constructor) and reads m_pInterface directly; a null interface means the
// component is not there. Only a plain file name is loaded, and always by its
// full path in the program folder (the folder of the running program).
#pragma once

#include "ZQUnknown.h"
#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

// Bound of a library name the loader keeps itself (a built name such as
// "<game>TableBoard.dll").
#define COMPONENT_NAME_MAX 128

// A plain file name: not empty, shorter than COMPONENT_NAME_MAX, without a
// folder, drive, stream or device part ("\\", "/", ":"), not "." or "..".
inline bool IsPlainFileName(const wchar_t* pszName) {
    if (pszName == nullptr || pszName[0] == 0) return false;
    size_t nLength = wcslen(pszName);
    if (nLength >= COMPONENT_NAME_MAX) return false;
    for (size_t i = 0; i < nLength; i++) {
        wchar_t c = pszName[i];
        if (c == L'\\' || c == L'/' || c == L':' || c < 0x20) return false;
    }
    if (wcscmp(pszName, L".") == 0 || wcscmp(pszName, L"..") == 0) return false;
    return true;
}

// The folder of the running program with its trailing backslash; false when
// it cannot be told.
inline bool GetProgramFolder(wchar_t* pszFolder, size_t nSize) {
    if (pszFolder == nullptr || nSize == 0) return false;
    pszFolder[0] = 0;
    wchar_t szPath[MAX_PATH] = L"";
    DWORD dwLength = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    if (dwLength == 0 || dwLength >= MAX_PATH) return false;
    wchar_t* pszSlash = wcsrchr(szPath, L'\\');
    if (pszSlash == nullptr) return false;
    pszSlash[1] = 0;
    if (wcslen(szPath) >= nSize) return false;
    wcscpy(pszFolder, szPath);
    return true;
}

template <class I>
class CComponentLoader {
public:
    CComponentLoader()
        : m_pszCreateProc(nullptr), m_pszModuleName(nullptr), m_hDllInstance(nullptr), m_pIID(nullptr),
          m_dwVersion(0), m_pInterface(nullptr) {
        m_szErrorDescribe[0] = 0;
        m_szModuleNameCopy[0] = 0;
    }
    CComponentLoader(const wchar_t* pszModuleName, const wchar_t* pszCreateProc, const GUID* pIID,
                     DWORD dwVersion)
        : CComponentLoader() {
        SetModuleName(pszModuleName);
        m_pszCreateProc = pszCreateProc;
        m_pIID = pIID;
        m_dwVersion = dwVersion;
    }
    CComponentLoader(const CComponentLoader&) = delete;
    CComponentLoader& operator=(const CComponentLoader&) = delete;

    virtual ~CComponentLoader() { FreeComponent(); }

    // The loader keeps its own copy of the name; the caller's buffer may go
    // away. A cut copy is never loaded: names of COMPONENT_NAME_MAX
    // characters and more are refused anyway.
    void SetModuleName(const wchar_t* pszModuleName) {
        m_szModuleNameCopy[0] = 0;
        if (pszModuleName != nullptr) {
            wcsncpy(m_szModuleNameCopy, pszModuleName, MAX_PATH - 1);
            m_szModuleNameCopy[MAX_PATH - 1] = 0;
        }
        m_pszModuleName = m_szModuleNameCopy;
    }
    // The export name; borrowed, must stay valid while the loader can load.
    void SetCreateProc(const wchar_t* pszCreateProc) { m_pszCreateProc = pszCreateProc; }
    void SetInterface(const GUID* pIID, DWORD dwVersion) {
        m_pIID = pIID;
        m_dwVersion = dwVersion;
    }
    const wchar_t* GetErrorDescribe() const { return m_szErrorDescribe; }
    HINSTANCE GetModuleHandle() const { return m_hDllInstance; }

    // (Re)loads the library and creates the component; true when the
    // interface is now set.
    bool LoadComponent() {
        FreeComponent();
        m_szErrorDescribe[0] = 0;
        const wchar_t* pszModule = m_pszModuleName != nullptr ? m_pszModuleName : L"";
        const wchar_t* pszProc = m_pszCreateProc != nullptr ? m_pszCreateProc : L"";
        try {
            if (!IsPlainFileName(m_pszModuleName) || m_pIID == nullptr) {
                SetError(L"%s 加载失败，错误代码：%ld ！", pszModule, (long)ERROR_INVALID_NAME);
                return false;
            }
            wchar_t szPath[MAX_PATH] = L"";
            if (!GetProgramFolder(szPath, MAX_PATH) || wcslen(szPath) + wcslen(m_pszModuleName) >= MAX_PATH) {
                SetError(L"%s 加载失败，错误代码：%ld ！", pszModule, (long)ERROR_FILENAME_EXCED_RANGE);
                return false;
            }
            wcscat(szPath, m_pszModuleName);
            m_hDllInstance = LoadLibraryW(szPath);
            if (m_hDllInstance == nullptr) {
                SetError(L"%s 加载失败，错误代码：%ld ！", pszModule, (long)GetLastError());
                return false;
            }
            char szProcName[128] = "";
            int nBytes = WideCharToMultiByte(CP_ACP, 0, pszProc, -1, szProcName, sizeof(szProcName), nullptr,
                                             nullptr);
            ZQ_CREATE_FUNCTION pfnCreate = nullptr;
            if (nBytes > 0) pfnCreate = reinterpret_cast<ZQ_CREATE_FUNCTION>(
                                reinterpret_cast<void*>(GetProcAddress(m_hDllInstance, szProcName)));
            if (pfnCreate == nullptr) {
                DWORD dwError = nBytes > 0 ? GetLastError() : (DWORD)ERROR_PROC_NOT_FOUND;
                SetError(L"%s 组件创建函数 %s 不存在，错误代码：%ld ！", pszModule, pszProc, (long)dwError);
                return false;
            }
            m_pInterface = static_cast<I*>(pfnCreate(*m_pIID, m_dwVersion));
            if (m_pInterface == nullptr) {
                SetError(L"%s 组件创建函数 %s 创建组件失败 ！", pszModule, pszProc);
                return false;
            }
            return true;
        } catch (...) {
            m_pInterface = nullptr;
            SetError(L"%s 组件创建函数 %s 发生了异常错误 ！", pszModule, pszProc);
        }
        return false;
    }

    // Releases the component, then frees its library.
    void FreeComponent() {
        if (m_pInterface != nullptr) {
            I* pInterface = m_pInterface;
            m_pInterface = nullptr;
            try {
                pInterface->Release();
            } catch (...) {
            }
        }
        if (m_hDllInstance != nullptr) {
            FreeLibrary(m_hDllInstance);
            m_hDllInstance = nullptr;
        }
    }

private:
    void SetError(const wchar_t* pszFormat, ...) {
        va_list Args;
        va_start(Args, pszFormat);
        _vsnwprintf(m_szErrorDescribe, 255, pszFormat, Args);
        va_end(Args);
        m_szErrorDescribe[255] = 0;
    }

public:
    const wchar_t* m_pszCreateProc;  // export name of the factory (borrowed)
    const wchar_t* m_pszModuleName;  // the library's file name (the loader's copy)
    HINSTANCE m_hDllInstance;        // null when no library is loaded
    const GUID* m_pIID;              // interface identifier (borrowed)
    DWORD m_dwVersion;               // version asked of the factory
    I* m_pInterface;                 // the component, owned by the loader
    wchar_t m_szErrorDescribe[256];  // why the last load failed

private:
    wchar_t m_szModuleNameCopy[MAX_PATH];
};
