// CGlobalModule: the game process's registry of component interfaces by a
// small id. It holds plain pointers: no reference is added or released and
// entries stay until the process ends or their component unregisters.
#pragma once

#include <map>

#include "ZQUnknown.h"

#if defined(TABLECORE_BUILD)
#define TABLECORE_CLASS __declspec(dllexport)
#else
#define TABLECORE_CLASS __declspec(dllimport)
#endif

// Ids of the registered components.
#define GLOBAL_MODULE_KERNEL 1
#define GLOBAL_MODULE_MESSAGE_PROXY 2
#define GLOBAL_MODULE_SHOP 3
#define GLOBAL_MODULE_AVATAR_VIEW 4
#define GLOBAL_MODULE_CHAT 5

class TABLECORE_CLASS CGlobalModule {
public:
    static CGlobalModule* GetGlobalModule();
    // False for id 0, a null interface or an id already registered.
    bool RegisterGlobalModule(WORD wModuleID, IZQUnknown* pIUnknown);
    // Removes the id's entry when it is this interface (a component that
    // goes before the process ends); false otherwise.
    bool UnregisterGlobalModule(WORD wModuleID, IZQUnknown* pIUnknown);
    // The registered interface's answer to the query; null for an unknown id.
    void* QueryGlobalModule(WORD wModuleID, const GUID& Guid, DWORD dwQueryVer);

private:
    CGlobalModule() = default;
    CGlobalModule(const CGlobalModule&) = delete;
    CGlobalModule& operator=(const CGlobalModule&) = delete;

    std::map<WORD, IZQUnknown*> m_Modules;
    friend struct CGlobalModuleInstance;
};
