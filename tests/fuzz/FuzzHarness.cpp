// The fuzz program: replays the inputs that failed before, then runs COUNT
// new inputs from the seed and prints the figures. With --alone N, N of the
// inputs are run again afterwards, each alone in a new process, and must come
// out as they did in the run, and so must the failing inputs kept: a failing
// input replays by itself.
//   Fuzz<NAME>.exe [COUNT] [--seed S] [--alone N] [--replay FILE [--outcome]]
// With --outcome a replay's exit code is kOutcomeBase plus its outcome bits.
#include "FuzzHarness.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>

namespace zqfuzz {

namespace {

const DWORD kHangMs = 30000;   // one input taking longer is a hang
const int kKeptFailures = 20;  // failing inputs written per run
const DWORD kOutcomeBase = 16;  // below: crash (2), hang (3), no start (4)
const DWORD kOutcomeRefused = 1, kOutcomeFaulted = 2;

struct RunState {
    const Bytes* pInput = nullptr;
    std::string Label;          // "seed S index I" or the replayed file
    int nFaults = 0;            // Fail() calls for the current input
    volatile LONG lBusy = 0;
    volatile DWORD dwStart = 0;
    std::wstring Folder;        // where failing inputs are kept
    std::wstring StartFolder;   // the current folder the program started in
    unsigned long ulSeed = 1;
    unsigned long ulIndex = 0;
    bool bReplaying = false;
} g_State;

std::wstring Widen(const std::string& Text) { return std::wstring(Text.begin(), Text.end()); }

std::wstring FailurePath() {
    wchar_t szName[96];
    if (g_State.bReplaying) return L"";
    _snwprintf(szName, 95, L"fail-%lu-%lu.bin", g_State.ulSeed, g_State.ulIndex);
    szName[95] = 0;
    return g_State.Folder + szName;
}

// Keeps the current input for the next run to replay.
void KeepInput() {
    std::wstring Path = FailurePath();
    if (Path.empty() || g_State.pInput == nullptr) return;
    HANDLE hFile = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return;
    DWORD dwWritten = 0;
    if (!g_State.pInput->empty())
        WriteFile(hFile, g_State.pInput->data(), (DWORD)g_State.pInput->size(), &dwWritten, nullptr);
    CloseHandle(hFile);
    printf("  input kept in %ls\n", Path.c_str());
    fflush(stdout);
}

// A crash is printed with its code and its place: module and offset, for
// addr2line on that module (a trapped bounds check is c000001d).
LONG WINAPI OnCrash(EXCEPTION_POINTERS* pInfo) {
    void* pAddress = pInfo->ExceptionRecord->ExceptionAddress;
    HMODULE hModule = nullptr;
    char szModule[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(pAddress), &hModule))
        GetModuleFileNameA(hModule, szModule, MAX_PATH);
    const char* pszName = strrchr(szModule, '\\');
    printf("%s: CRASH (exception %08lx in %s at offset %#lx) at %s\n", DriverName(), pInfo->ExceptionRecord->ExceptionCode,
           pszName ? pszName + 1 : szModule, (unsigned long)((BYTE*)pAddress - (BYTE*)hModule), g_State.Label.c_str());
    KeepInput();
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 2);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD WINAPI Watchdog(void*) {
    for (;;) {
        Sleep(500);
        if (g_State.lBusy && GetTickCount() - g_State.dwStart > kHangMs) {
            printf("%s: HANG (more than %lu ms) at %s\n", DriverName(), kHangMs, g_State.Label.c_str());
            KeepInput();
            fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
}

bool ReadFileBytes(const std::wstring& Path, Bytes& Out) {
    Out.clear();
    HANDLE hFile = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    BYTE cbBuffer[4096];
    DWORD dwRead = 0;
    while (ReadFile(hFile, cbBuffer, sizeof(cbBuffer), &dwRead, nullptr) && dwRead > 0)
        Out.insert(Out.end(), cbBuffer, cbBuffer + dwRead);
    CloseHandle(hFile);
    return true;
}

// Runs one input; true when the driver found no fault.
bool RunOne(Driver& TheDriver, const Bytes& Input, Verdict& Result) {
    g_State.pInput = &Input;
    g_State.nFaults = 0;
    g_State.dwStart = GetTickCount();
    InterlockedExchange(&g_State.lBusy, 1);
    try {
        Result = TheDriver.Run(Input);
    } catch (...) {
        Fail("an exception left the decoder");
        Result = Refused;
    }
    InterlockedExchange(&g_State.lBusy, 0);
    return g_State.nFaults == 0;
}

std::wstring CurrentFolder() {
    wchar_t szPath[MAX_PATH];
    DWORD dwLength = GetCurrentDirectoryW(MAX_PATH, szPath);
    if (dwLength == 0 || dwLength >= MAX_PATH - 1) return L".\\";
    if (szPath[dwLength - 1] != L'\\') wcscat(szPath, L"\\");
    return szPath;
}

DWORD OutcomeOf(Verdict Result, bool bFaulted) {
    return kOutcomeBase | (Result == Refused ? kOutcomeRefused : 0) | (bFaulted ? kOutcomeFaulted : 0);
}

std::string OutcomeText(DWORD dwOutcome) {
    if (dwOutcome == 2) return "a crash";
    if (dwOutcome == 3) return "a hang";
    if (dwOutcome < kOutcomeBase) return "exit code " + std::to_string(dwOutcome);
    std::string Text = (dwOutcome & kOutcomeRefused) ? "refused" : "accepted";
    return Text + ((dwOutcome & kOutcomeFaulted) ? " with a fault" : " without a fault");
}

// An input of the run with the outcome it had there.
struct Sample {
    unsigned long ulIndex;
    Bytes Input;
    DWORD dwOutcome;
};

// Replays one input in a new process of this program started in the same
// folder as this one; its outcome, or 0 when it did not run.
DWORD ReplayAlone(const Bytes& Input, unsigned long ulIndex) {
    wchar_t szTemp[MAX_PATH], szFile[MAX_PATH], szExe[MAX_PATH];
    GetTempPathW(MAX_PATH, szTemp);
    _snwprintf(szFile, MAX_PATH - 1, L"%sZQFuzzAlone%hs%lu-%lu.bin", szTemp, DriverName(), GetCurrentProcessId(), ulIndex);
    szFile[MAX_PATH - 1] = 0;
    HANDLE hFile = CreateFileW(szFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return 0;
    DWORD dwWritten = 0;
    bool bWritten = Input.empty() || (WriteFile(hFile, Input.data(), (DWORD)Input.size(), &dwWritten, nullptr) &&
                                      dwWritten == Input.size());
    CloseHandle(hFile);
    DWORD dwLength = GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    DWORD dwOutcome = 0;
    if (bWritten && dwLength > 0 && dwLength < MAX_PATH) {
        std::wstring Command = L"\"" + std::wstring(szExe) + L"\" --replay \"" + szFile + L"\" --outcome";
        STARTUPINFOW Startup = {};
        Startup.cb = sizeof(Startup);
        PROCESS_INFORMATION Process = {};
        fflush(stdout);
        if (CreateProcessW(szExe, &Command[0], nullptr, nullptr, TRUE, 0, nullptr, g_State.StartFolder.c_str(),
                           &Startup, &Process)) {
            if (WaitForSingleObject(Process.hProcess, kHangMs * 2) != WAIT_OBJECT_0) TerminateProcess(Process.hProcess, 3);
            GetExitCodeProcess(Process.hProcess, &dwOutcome);
            CloseHandle(Process.hProcess);
            CloseHandle(Process.hThread);
        }
    }
    DeleteFileW(szFile);
    return dwOutcome;
}

}  // namespace

void Fail(const char* pszFormat, ...) {
    g_State.nFaults++;
    if (g_State.nFaults > 3) return;  // the first faults of an input tell enough
    char szText[512];
    va_list Args;
    va_start(Args, pszFormat);
    _vsnprintf(szText, sizeof(szText) - 1, pszFormat, Args);
    va_end(Args);
    szText[sizeof(szText) - 1] = 0;
    printf("%s: FAIL at %s: %s\n", DriverName(), g_State.Label.c_str(), szText);
    fflush(stdout);
}

DWORD Mutator::PickBound(Random& Rng) const {
    static const DWORD Common[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                   0x80000000, 0xFFFFFFFF};
    if (m_Bounds.empty() || Rng.OneIn(3)) return Common[Rng.Below(sizeof(Common) / sizeof(Common[0]))];
    DWORD dwBound = m_Bounds[Rng.Below(m_Bounds.size())];
    return dwBound + (DWORD)((int)Rng.Below(3) - 1);  // one below, at, one above
}

void Mutator::MutateOnce(Bytes& Data, Random& Rng) const {
    switch (Rng.Below(11)) {
    case 0:  // bit flip
        if (!Data.empty()) Data[Rng.Below(Data.size())] ^= (BYTE)(1 << Rng.Below(8));
        break;
    case 1: {  // an interesting byte
        static const BYTE Values[] = {0, 1, 0x7F, 0x80, 0xFF, '0', '9', ',', ' ', '\n', '\r', '='};
        if (!Data.empty()) Data[Rng.Below(Data.size())] = Values[Rng.Below(sizeof(Values))];
        break;
    }
    case 2:  // a random byte
        if (!Data.empty()) Data[Rng.Below(Data.size())] = Rng.Byte();
        break;
    case 3:  // truncation
        Data.resize(Rng.Below(Data.size() + 1));
        break;
    case 4: {  // extension by random bytes
        size_t n = 1 + Rng.Below(Rng.OneIn(8) ? 3000 : 16);
        for (size_t i = 0; i < n; i++) Data.push_back(Rng.Byte());
        break;
    }
    case 5: {  // a run inserted inside
        size_t nAt = Rng.Below(Data.size() + 1), n = 1 + Rng.Below(8);
        BYTE cbValue = Rng.Byte();
        Data.insert(Data.begin() + nAt, n, Rng.OneIn(2) ? cbValue : 0);
        break;
    }
    case 6: {  // a run removed
        if (Data.empty()) break;
        size_t nAt = Rng.Below(Data.size()), n = 1 + Rng.Below(std::min<size_t>(16, Data.size() - nAt));
        Data.erase(Data.begin() + nAt, Data.begin() + nAt + n);
        break;
    }
    case 7:
    case 8: {  // a bound planted in a field of 1, 2 or 4 bytes
        DWORD dwValue = PickBound(Rng);
        size_t nWidth = (size_t)1 << Rng.Below(3);
        if (Data.size() < nWidth) break;
        size_t nAt = Rng.Below(Data.size() - nWidth + 1);
        if (Rng.OneIn(2)) nAt &= ~(nWidth - 1);  // fields sit on their alignment
        for (size_t i = 0; i < nWidth; i++) Data[nAt + i] = (BYTE)(dwValue >> (8 * i));
        break;
    }
    case 9: {  // a run repeated (merged messages)
        if (Data.empty()) break;
        size_t nAt = Rng.Below(Data.size()), n = 1 + Rng.Below(Data.size() - nAt);
        Bytes Run(Data.begin() + nAt, Data.begin() + nAt + n);
        Data.insert(Data.begin() + Rng.Below(Data.size() + 1), Run.begin(), Run.end());
        break;
    }
    default: {  // another seed appended or crossed in
        if (m_Seeds.empty()) break;
        const Bytes& Other = m_Seeds[Rng.Below(m_Seeds.size())];
        if (Rng.OneIn(2)) {
            Data.insert(Data.end(), Other.begin(), Other.end());
        } else {
            size_t nCut = Rng.Below(Data.size() + 1), nFrom = Rng.Below(Other.size() + 1);
            Data.resize(nCut);
            Data.insert(Data.end(), Other.begin() + nFrom, Other.end());
        }
        break;
    }
    }
    if (Data.size() > 65536) Data.resize(65536);
}

Bytes Mutator::Make(Random& Rng) const {
    Bytes Data = m_Seeds.empty() ? Bytes() : m_Seeds[Rng.Below(m_Seeds.size())];
    if (Rng.OneIn(16)) return Data;  // a valid input now and then
    size_t nCount = 1 + Rng.Below(Rng.OneIn(4) ? 8 : 3);
    for (size_t i = 0; i < nCount; i++) MutateOnce(Data, Rng);
    return Data;
}

}  // namespace zqfuzz

using namespace zqfuzz;

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(OnCrash);
    unsigned long ulCount = 10000, ulAlone = 0;
    const char* pszReplay = nullptr;
    bool bOutcome = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--seed") == 0 && i + 1 < argc) g_State.ulSeed = strtoul(argv[++i], nullptr, 10);
        else if (strcmp(argv[i], "--replay") == 0 && i + 1 < argc) pszReplay = argv[++i];
        else if (strcmp(argv[i], "--alone") == 0 && i + 1 < argc) ulAlone = strtoul(argv[++i], nullptr, 10);
        else if (strcmp(argv[i], "--outcome") == 0) bOutcome = true;
        else ulCount = strtoul(argv[i], nullptr, 10);
    }

    g_State.StartFolder = CurrentFolder();
    // Taken before the driver starts: a driver may change the current folder.
    std::wstring ReplayPath;
    if (pszReplay != nullptr) {
        wchar_t szFull[MAX_PATH];
        const std::wstring Given = Widen(pszReplay);
        DWORD dwLength = GetFullPathNameW(Given.c_str(), MAX_PATH, szFull, nullptr);
        ReplayPath = dwLength > 0 && dwLength < MAX_PATH ? std::wstring(szFull) : Given;
    }
    g_State.Folder = g_State.StartFolder + L"fuzz-failures\\";
    CreateDirectoryW(g_State.Folder.c_str(), nullptr);
    g_State.Folder += Widen(DriverName()) + L"\\";
    CreateDirectoryW(g_State.Folder.c_str(), nullptr);

    Driver* pDriver = MakeDriver();
    if (!pDriver->Start()) {
        printf("%s: the driver did not start\n", DriverName());
        return 4;
    }
    CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));

    int nFailures = 0;
    Verdict Result;

    // Inputs that failed before come first.
    std::vector<std::wstring> Kept;
    if (pszReplay != nullptr) {
        Kept.push_back(ReplayPath);
    } else {
        WIN32_FIND_DATAW Found;
        HANDLE hFind = FindFirstFileW((g_State.Folder + L"*.bin").c_str(), &Found);
        if (hFind != INVALID_HANDLE_VALUE) {
            do Kept.push_back(g_State.Folder + Found.cFileName);
            while (FindNextFileW(hFind, &Found));
            FindClose(hFind);
        }
    }
    g_State.bReplaying = true;
    for (const std::wstring& Path : Kept) {
        Bytes Input;
        if (!ReadFileBytes(Path, Input)) {
            printf("%s: cannot read %ls\n", DriverName(), Path.c_str());
            nFailures++;
            continue;
        }
        g_State.Label = "replay of " + std::string(Path.begin(), Path.end());
        const bool bPassed = RunOne(*pDriver, Input, Result);
        if (bOutcome) return (int)OutcomeOf(Result, !bPassed);
        if (bPassed) {
            printf("%s: %ls passes now%s\n", DriverName(), Path.c_str(), pszReplay ? "" : ", removed");
            if (pszReplay == nullptr) DeleteFileW(Path.c_str());
        } else {
            nFailures++;
        }
    }
    g_State.bReplaying = false;
    if (pszReplay != nullptr) return nFailures ? 1 : 0;

    Mutator Engine(pDriver->Seeds(), pDriver->Bounds());
    unsigned long ulRefused = 0, ulAccepted = 0;
    int nKept = 0;
    LARGE_INTEGER Frequency, Begin, End;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Begin);
    double dLastShown = 0;
    char szLabel[64];
    // The inputs replayed alone at the end: spread over the run, the last one
    // among them (the most state behind it).
    std::vector<Sample> Samples;
    size_t nNextSample = 0;
    const unsigned long ulSamples = std::min(ulAlone, ulCount);
    auto SampleIndex = [&](size_t k) { return (unsigned long)((k + 1) * (unsigned long long)ulCount / ulSamples - 1); };
    for (unsigned long i = 0; i < ulCount; i++) {
        g_State.ulIndex = i;
        Random Rng((unsigned long long)g_State.ulSeed * 0x100000001B3ULL ^ ((unsigned long long)i * 0x9E3779B97F4A7C15ULL));
        Bytes Input = Engine.Make(Rng);
        _snprintf(szLabel, sizeof(szLabel) - 1, "seed %lu index %lu", g_State.ulSeed, i);
        szLabel[sizeof(szLabel) - 1] = 0;
        g_State.Label = szLabel;
        const bool bPassed = RunOne(*pDriver, Input, Result);
        bool bSample = nNextSample < ulSamples && SampleIndex(nNextSample) == i;
        if (bSample) nNextSample++;
        if (!bPassed) {
            nFailures++;
            if (nKept++ < kKeptFailures) {
                KeepInput();
                bSample = bSample || ulSamples > 0;  // a kept input must fail alone too
            }
        }
        if (bSample) Samples.push_back({i, Input, OutcomeOf(Result, !bPassed)});
        if (Result == Refused) ulRefused++;
        else ulAccepted++;
        if ((i & 255) == 255) {  // a line a minute on long runs
            QueryPerformanceCounter(&End);
            double dNow = (double)(End.QuadPart - Begin.QuadPart) / (double)Frequency.QuadPart;
            if (dNow - dLastShown >= 60) {
                dLastShown = dNow;
                printf("%s: %lu inputs so far, %.0f inputs/s, %d failures\n", DriverName(), i + 1, (i + 1) / dNow,
                       nFailures);
                fflush(stdout);
            }
        }
    }
    QueryPerformanceCounter(&End);
    double dSeconds = (double)(End.QuadPart - Begin.QuadPart) / (double)Frequency.QuadPart;
    printf("%s: %lu inputs in %.1f s, %.0f inputs/s, %lu refused, %lu accepted, %d failures (seed %lu)\n",
           DriverName(), ulCount, dSeconds, dSeconds > 0 ? (double)ulCount / dSeconds : 0.0, ulRefused, ulAccepted,
           nFailures, g_State.ulSeed);
    fflush(stdout);
    for (const Sample& Each : Samples) {
        const DWORD dwAlone = ReplayAlone(Each.Input, Each.ulIndex);
        if (dwAlone != Each.dwOutcome) {
            printf("%s: input %lu (seed %lu) was %s in the run, %s when replayed alone\n", DriverName(), Each.ulIndex,
                   g_State.ulSeed, OutcomeText(Each.dwOutcome).c_str(),
                   dwAlone ? OutcomeText(dwAlone).c_str() : "not run");
            nFailures++;
        }
    }
    if (!Samples.empty())
        printf("%s: %u inputs replayed alone\n", DriverName(), (unsigned)Samples.size());
    fflush(stdout);
    delete pDriver;
    return nFailures ? 1 : 0;
}
