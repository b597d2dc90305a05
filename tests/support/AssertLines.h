// The assertion log of the current folder: the lines written since the last
// call, and the log emptied. ScratchLogFolder puts a test program's current
// folder in a scratch folder of its own for that.
#pragma once
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"

namespace zqtest {

inline std::vector<std::string> TakeAssertLines() {
    std::vector<std::string> lines;
    FILE* file = _wfopen(L"ErrorLog.txt", L"rb");
    if (file == nullptr) return lines;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), file)) lines.push_back(buffer);
    fclose(file);
    DeleteFileW(L"ErrorLog.txt");
    return lines;
}

inline void ScratchLogFolder(const wchar_t* name) {
    SetCurrentDirectoryW(ScratchDir(name).c_str());
    TakeAssertLines();
}

}  // namespace zqtest
