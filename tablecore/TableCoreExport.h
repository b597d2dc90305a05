// Export macros of TableCore.dll.
#pragma once
#include <windows.h>

#if defined(TABLECORE_BUILD)
#define TABLECORE_CLASS __declspec(dllexport)
#define TABLECORE_API __declspec(dllexport)
#else
#define TABLECORE_CLASS __declspec(dllimport)
#define TABLECORE_API __declspec(dllimport)
#endif

// TableCore's own module, where its dialogs, pictures and bitmaps are.
TABLECORE_API HINSTANCE GetTableCoreInstance();

// Makes TableCore the resource module while it lives (dialogs created from
// TableCore's templates), then restores the one before.
class TableCoreResourceScope {
public:
    TableCoreResourceScope();
    ~TableCoreResourceScope();
    TableCoreResourceScope(const TableCoreResourceScope&) = delete;
    TableCoreResourceScope& operator=(const TableCoreResourceScope&) = delete;

private:
    HINSTANCE m_hOld;
};
