// The application object: its names, the profile in the registry and in an
// ini file, message boxes answered by the hook, and address checks.
#include "WinTestUtil.h"
#include "WinTestIds.h"

namespace {

// The literal paths in DeleteTestKey and ReadRaw spell this name out again. All three must change
// together, or the cleanup would miss the key that SetRegistryKey uses.
const wchar_t kKey[] = L"ZQFrameworkTest";

// Removes the key with all its subkeys. The result is ignored because the key is normally absent
// at the start of a test. The registry tests call it first as well as last, so values left by an
// aborted run cannot stand in for the expected defaults.
void DeleteTestKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZQFrameworkTest"); }

// The raw registry value under HKCU\Software\ZQFrameworkTest\<app>\<section>.
bool ReadRaw(const wchar_t* app, const wchar_t* section, const wchar_t* entry, DWORD* pType, std::vector<BYTE>* pData) {
    // For app 大厅 and section 选项 this gives Software\ZQFrameworkTest\大厅\选项, so the check does not
    // depend on the profile code under test.
    std::wstring path = std::wstring(L"Software\\ZQFrameworkTest\\") + app + L"\\" + section;
    HKEY hKey;
    // A missing section ends here, before there is a handle to close.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // With a null data pointer the call reports only the type and the byte count; the second call
    // fills a buffer of that size. If the entry is missing, *pData keeps the content of an earlier
    // call, so callers must look at the result first.
    LONG r = ::RegQueryValueExW(hKey, entry, nullptr, pType, nullptr, &size);
    if (r == ERROR_SUCCESS) {
        pData->resize(size);
        r = ::RegQueryValueExW(hKey, entry, nullptr, pType, pData->data(), &size);
    }
    ::RegCloseKey(hKey);
    return r == ERROR_SUCCESS;
}

// Constructing a CWinApp makes it the current application, and AfxWinInit then works on that
// object. The expected texts are tied to this test program: its title string and its file name
// without the extension.
TEST(App, NamesComeFromTheTitleStringAndTheProgramFile) {
    CWinApp app;
    EXPECT_EQ(&app, AfxGetApp());
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW));
    EXPECT_STREQ(L"框架测试", app.m_pszAppName);
    EXPECT_STREQ(L"FrameworkTest", app.m_pszExeName);
    EXPECT_EQ(::GetModuleHandleW(nullptr), app.m_hInstance);
    EXPECT_EQ(::GetModuleHandleW(nullptr), AfxGetInstanceHandle());

    // A name given to the constructor wins.
    CWinApp named(L"CardHall");
    // The newer object takes over although app still exists, so the AfxWinInit call below concerns
    // named.
    EXPECT_EQ(&named, AfxGetApp());
    AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    EXPECT_STREQ(L"CardHall", named.m_pszAppName);
}

// Values are written through CWinApp, read back through it, and then read again with ReadRaw, so
// an error made the same way in writing and reading would still show.
TEST(App, ProfileRoundTripsThroughTheRegistry) {
    DeleteTestKey();
    CWinApp app(L"大厅");
    AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    // The application name becomes the profile name, which is the path level between the registry
    // key and the section.
    app.SetRegistryKey(kKey);
    EXPECT_STREQ(kKey, app.m_pszRegistryKey);
    EXPECT_STREQ(L"大厅", app.m_pszProfileName);

    // Missing values give the defaults.
    EXPECT_EQ(5u, app.GetProfileInt(L"选项", L"音量", 5));
    EXPECT_STREQ(L"默认", app.GetProfileString(L"选项", L"账号", L"默认"));
    // Without a default the result is an empty string, not null.
    EXPECT_STREQ(L"", app.GetProfileString(L"选项", L"账号"));

    // A negative number is stored as the DWORD with the same bits: -3 becomes 0xFFFFFFFD.
    // GetProfileInt returns a UINT, hence the cast in the check below.
    EXPECT_TRUE(app.WriteProfileInt(L"选项", L"音量", -3));
    EXPECT_TRUE(app.WriteProfileString(L"选项", L"账号", L"玩家一号"));
    // The zero byte would cut the data short if it were handled as text anywhere on the way.
    const BYTE blob[] = { 0, 1, 0xFE, 0xFF };
    EXPECT_TRUE(app.WriteProfileBinary(L"选项", L"窗口", (LPBYTE)blob, sizeof(blob)));

    EXPECT_EQ((UINT)-3, app.GetProfileInt(L"选项", L"音量", 5));
    EXPECT_STREQ(L"玩家一号", app.GetProfileString(L"选项", L"账号"));
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"选项", L"窗口", &pData, &nBytes));
    ASSERT_EQ(sizeof(blob), nBytes);
    EXPECT_EQ(0, memcmp(blob, pData, nBytes));
    // The buffer from GetProfileBinary belongs to the caller and is released with delete[].
    delete[] pData;

    // Stored where other programs (and the next run) find them.
    DWORD type = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(ReadRaw(L"大厅", L"选项", L"音量", &type, &raw));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ(0xFFFFFFFDu, *(DWORD*)raw.data());
    ASSERT_TRUE(ReadRaw(L"大厅", L"选项", L"账号", &type, &raw));
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_STREQ(L"玩家一号", (const wchar_t*)raw.data());

    // A value of another type is not taken for a number.
    EXPECT_EQ(9u, app.GetProfileInt(L"选项", L"账号", 9));

    // A null value deletes the entry, a null entry the section.
    EXPECT_TRUE(app.WriteProfileString(L"选项", L"账号", nullptr));
    EXPECT_FALSE(ReadRaw(L"大厅", L"选项", L"账号", &type, &raw));
    EXPECT_TRUE(app.WriteProfileString(L"选项", nullptr, nullptr));
    // 音量 was still stored before the null entry was written, so its absence shows that the whole
    // section went and not just one value.
    EXPECT_FALSE(ReadRaw(L"大厅", L"选项", L"音量", &type, &raw));
    DeleteTestKey();
}

// The registry returns REG_SZ data just as it was stored and adds no terminator, so the reader has
// to end the text itself. The values are written with the raw API to get such data.
TEST(App, ProfileStringsWithoutTerminatorAreReadSafely) {
    DeleteTestKey();
    CWinApp app(L"大厅");
    AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    app.SetRegistryKey(kKey);
    // The key was deleted above, so a valid handle means that GetSectionKey creates the missing
    // levels. The caller closes the handle.
    HKEY hKey = app.GetSectionKey(L"原始");
    ASSERT_NE(nullptr, hKey);
    // Three characters, no terminator; and an odd byte count.
    ::RegSetValueExW(hKey, L"无尾", 0, REG_SZ, (const BYTE*)L"abcXYZ", 3 * sizeof(wchar_t));
    ::RegSetValueExW(hKey, L"奇数", 0, REG_SZ, (const BYTE*)L"ab", 3);
    ::RegCloseKey(hKey);
    // Only 6 bytes were stored, so the XYZ in the literal never reached the registry and must not
    // appear.
    EXPECT_STREQ(L"abc", app.GetProfileString(L"原始", L"无尾"));
    // Three bytes hold the whole a and half of the b. Only complete characters count: 3 / 2 = 1.
    EXPECT_STREQ(L"a", app.GetProfileString(L"原始", L"奇数"));
    DeleteTestKey();
}

// SetRegistryKey is not called here, so the same profile functions use the file named by
// m_pszProfileName.
TEST(App, ProfileRoundTripsThroughAnIniFile) {
    CWinApp app(L"大厅");
    AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    // A full path is needed because the Windows profile functions look for a bare file name in the
    // Windows directory.
    std::wstring ini = zqtest::ScratchDir(L"FrameworkProfile") + L"profile.ini";
    // The name lives on the C heap, so it is freed with free and replaced by a _wcsdup copy.
    free((void*)app.m_pszProfileName);
    app.m_pszProfileName = _wcsdup(ini.c_str());
    EXPECT_TRUE(app.WriteProfileInt(L"Options", L"Volume", 12));
    EXPECT_TRUE(app.WriteProfileString(L"Options", L"Account", L"player"));
    const BYTE blob[] = { 0x00, 0x9A, 0xFF };
    EXPECT_TRUE(app.WriteProfileBinary(L"Options", L"Blob", (LPBYTE)blob, sizeof(blob)));
    EXPECT_EQ(12u, app.GetProfileInt(L"Options", L"Volume", 0));
    EXPECT_STREQ(L"player", app.GetProfileString(L"Options", L"Account"));
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Options", L"Blob", &pData, &nBytes));
    ASSERT_EQ(3u, nBytes);
    EXPECT_EQ(0, memcmp(blob, pData, 3));
    delete[] pData;
    // A damaged hex text is refused.
    EXPECT_TRUE(app.WriteProfileString(L"Options", L"Blob", L"A?"));
    // pData still holds the address freed above, so the null check below proves that a failed read
    // resets the pointer.
    EXPECT_FALSE(app.GetProfileBinary(L"Options", L"Blob", &pData, &nBytes));
    EXPECT_EQ(nullptr, pData);
}

// The texts are copied because the hook's pointers need not outlive the call.
struct BoxSeen {
    std::wstring text, caption;
    UINT type = 0;
};
// The hook is a plain function with no context argument, so it leaves its result in a global. Only
// the latest call is kept.
BoxSeen g_box;
// Answers at once without opening a window, so the test run never waits for a user.
int CALLBACK AnswerNo(HWND, LPCTSTR text, LPCTSTR caption, UINT type) {
    g_box.text = text;
    g_box.caption = caption;
    g_box.type = type;
    return IDNO;
}

TEST(App, MessageBoxesGoToTheHook) {
    CWinApp app(L"大厅");
    AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
    // The previous hook is kept and put back at the end, or later tests would go on answering
    // through AnswerNo.
    AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(AnswerNo);
    EXPECT_EQ(IDNO, AfxMessageBox(L"确定吗？", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(L"确定吗？", g_box.text);
    EXPECT_EQ(L"大厅", g_box.caption);
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), g_box.type);
    // This overload takes a string resource ID, so the expected text must match IDS_PROMPT in the
    // resources.
    EXPECT_EQ(IDNO, AfxMessageBox(IDS_PROMPT, MB_YESNO));
    EXPECT_EQ(L"确认退出吗？", g_box.text);
    // Exceptions report through the same box.
    CFileException e(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"a.txt");
    // A real MB_OK box has no No button, so IDNO shows that the hook's answer is passed through
    // unchanged.
    EXPECT_EQ(IDNO, e.ReportError(MB_OK));
    EXPECT_NE(std::wstring::npos, g_box.text.find(L"a.txt"));
    EXPECT_EQ(AnswerNo, AfxSetMessageBoxHook(old));
}

// Joins the multithreaded apartment first, so AfxOleInit meets a thread on which OLE cannot start.
// The result goes back through p, which points to the caller's BOOL.
DWORD WINAPI OleOnMultithreadedThread(LPVOID p) {
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    *static_cast<BOOL*>(p) = AfxOleInit();
    ::CoUninitialize();
    return 0;
}

TEST(App, PlatformServicesStartOnce) {
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(AfxOleInit());
    // OLE runs on this thread now (a further start only counts up).
    EXPECT_EQ(S_FALSE, ::OleInitialize(nullptr));
    ::OleUninitialize();
    // A thread already in the multithreaded apartment cannot have OLE.
    BOOL bOther = TRUE;
    HANDLE h = ::CreateThread(nullptr, 0, OleOnMultithreadedThread, &bOther, 0, nullptr);
    ASSERT_NE(nullptr, h);
    // bOther is read only after the thread has ended. It started as TRUE, so the FALSE expected
    // below must have come from the thread.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(h, 10000));
    ::CloseHandle(h);
    EXPECT_FALSE(bOther);

    EXPECT_TRUE(AfxInitRichEdit());
    EXPECT_TRUE(AfxInitRichEdit2());
    WNDCLASSW wc;
    // These window classes exist only once their rich edit libraries are loaded, so finding them
    // confirms both init calls.
    EXPECT_TRUE(::GetClassInfoW(nullptr, L"RichEdit20W", &wc));
    EXPECT_TRUE(::GetClassInfoW(nullptr, L"RICHEDIT", &wc));
}

TEST(App, AddressChecksAskTheSystemOnly) {
    int local = 0;
    static const char kConstant[] = "constant";
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    const UINT page = si.dwPageSize;
    // Three adjacent pages are reserved: the first becomes read-write, the second read-only, and
    // the third stays reserved with no memory behind it. Ranges across the borders then have known
    // results.
    BYTE* reserved = (BYTE*)::VirtualAlloc(nullptr, 3 * page, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, reserved);
    ::VirtualAlloc(reserved, page, MEM_COMMIT, PAGE_READWRITE);
    // The read-only page is full of 'x' and has no terminator.
    ::VirtualAlloc(reserved + page, page, MEM_COMMIT, PAGE_READWRITE);
    // The page must be filled before VirtualProtect makes it read-only. A wchar_t has 2 bytes, so
    // page / 2 of them fill it exactly, 2048 for a page of 4096 bytes.
    for (UINT i = 0; i < page / 2; i++) ((wchar_t*)(reserved + page))[i] = L'x';
    DWORD oldProtect;
    ::VirtualProtect(reserved + page, page, PAGE_READONLY, &oldProtect);
    BYTE* noAccess = (BYTE*)::VirtualAlloc(nullptr, page, MEM_COMMIT, PAGE_NOACCESS);
    // n is the length in bytes, rw asks for write access as well, and valid is the expected
    // answer.
    struct Case { const char* name; const void* p; UINT_PTR n; BOOL rw; BOOL valid; };
    // The ranges across a border start 8 bytes before it and are 16 long, so half lies on each
    // side and checking only the first page would give a wrong answer. In 32 bits, 0xFFFFFFF0 +
    // 0x100 wraps to 0xF0.
    const Case cases[] = {
        { "stack variable", &local, sizeof(local), TRUE, TRUE },
        { "constant read", kConstant, sizeof(kConstant), FALSE, TRUE },
        { "constant write", kConstant, sizeof(kConstant), TRUE, FALSE },
        { "null", nullptr, 4, FALSE, FALSE },
        { "read-write page", reserved, page, TRUE, TRUE },
        { "read-only page read", reserved + page, page, FALSE, TRUE },
        { "read-only page write", reserved + page, page, TRUE, FALSE },
        { "across read-write and read-only, read", reserved + page - 8, 16, FALSE, TRUE },
        { "across read-write and read-only, write", reserved + page - 8, 16, TRUE, FALSE },
        { "into reserved memory", reserved + 2 * page - 8, 16, FALSE, FALSE },
        { "reserved memory", reserved + 2 * page, 4, FALSE, FALSE },
        { "no-access page", noAccess, 4, FALSE, FALSE },
        { "range that wraps around", (const void*)(UINT_PTR)0xFFFFFFF0u, 0x100, FALSE, FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.valid, AfxIsValidAddress(c.p, c.n, c.rw));
    }
    EXPECT_TRUE(AfxIsValidString(L"文字"));
    EXPECT_FALSE(AfxIsValidString(nullptr));
    // A text running into reserved memory has no readable end.
    EXPECT_FALSE(AfxIsValidString((const wchar_t*)(reserved + page)));
    // With a length limit the text needs no terminator as long as that many characters are
    // readable. The page holds exactly page / 2; one more, as below, reaches into the reserved
    // page.
    EXPECT_TRUE(AfxIsValidString((const wchar_t*)(reserved + page), (int)(page / 2)));
    EXPECT_FALSE(AfxIsValidString((const wchar_t*)(reserved + page), (int)(page / 2) + 1));
    ::VirtualFree(noAccess, 0, MEM_RELEASE);
    ::VirtualFree(reserved, 0, MEM_RELEASE);
}

}  // namespace
