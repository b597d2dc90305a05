// What start-up takes from the updater's command line: the three tokens, the
// password token's protection, the command-line logon and the installation of
// a new updater.
#include "hall/frame/LobbyStartup.h"
#include "hall/frame/SystemOption.h"
#include "CardHallTestUtil.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <wincrypt.h>

using lobbytest::U8;

namespace {

TEST(CommandLine, TokensAreTakenByKeyInOrder) {
    struct Case {
        const wchar_t* line;
        const wchar_t* account;
        const wchar_t* password;
        const wchar_t* update;
    };
    const Case cases[] = {
        // the updater's form: all three keys
        {L"/accountstoken:abc /passwordtoken:0a1b /UpdateToken:NoUpdate", L"abc", L"0a1b", L"NoUpdate"},
        {L"/accountstoken:abc /passwordtoken:0a1b /UpdateToken:C:\\dl\\HallPatcher.exe", L"abc", L"0a1b",
         L"C:\\dl\\HallPatcher.exe"},
        // without the account key only the update token is looked for
        {L"/passwordtoken:0a1b /UpdateToken:C:\\new.exe", L"", L"", L"C:\\new.exe"},
        // the password key is looked for and never found: the update token
        // stays the whole line
        {L"/accountstoken:abc /UpdateToken:NoUpdate", L"abc", L"", L"/accountstoken:abc /UpdateToken:NoUpdate"},
        // keys in capitals, as the lobby writes them for the updater, are not keys
        {L"/AccountsToken:abc /PasswordToken:0a1b /UpdateToken:x", L"", L"", L"x"},
        {L"/AccountsToken:abc /PasswordToken:0a1b", L"", L"", L"/AccountsToken:abc /PasswordToken:0a1b"},
        // tokens that do not match the key looked for are skipped
        {L"junk /accountstoken:abc more /passwordtoken:p /UpdateToken:u tail", L"abc", L"p", L"u"},
        // keys out of order: once past a key it is not looked for again
        {L"/accountstoken:abc /UpdateToken:u /passwordtoken:p", L"abc", L"p",
         L"/accountstoken:abc /UpdateToken:u /passwordtoken:p"},
        // empty values, a double blank
        {L"/accountstoken: /passwordtoken:  /UpdateToken:", L"", L"", L""},
        {L"", L"", L"", L""},
        {L"NoUpdate", L"", L"", L"NoUpdate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.line));
        CString account(L"old"), password(L"old"), update;
        account.Empty();
        password.Empty();
        ParseCommandLine(c.line, account, password, update);
        EXPECT_STREQ(c.account, account);
        EXPECT_STREQ(c.password, password);
        EXPECT_STREQ(c.update, update);
    }
}

TEST(CommandLine, PasswordTokenRoundTripsInEitherCase) {
    for (const wchar_t* pszPassword : {L"密码Pass123", L"123456", L""}) {
        CString token;
        ASSERT_TRUE(ProtectUserText(pszPassword, token));
        ASSERT_FALSE(token.IsEmpty());
        for (bool bLower : {false, true}) {
            CString text = token, password(L"x");
            if (bLower) text.MakeLower();
            ASSERT_TRUE(UnprotectUserText(text, password)) << bLower;
            EXPECT_STREQ(pszPassword, password);
        }
    }
}

// A block protected directly, as another writer would.
CString ProtectBytes(const void* pData, DWORD cbData) {
    DATA_BLOB In = {cbData, (BYTE*)pData}, Out = {0, nullptr};
    CString text;
    if (!CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out)) return text;
    for (DWORD i = 0; i < Out.cbData; i++) {
        wchar_t sz[3];
        _snwprintf(sz, 3, L"%02X", Out.pbData[i]);
        text += sz;
    }
    LocalFree(Out.pbData);
    return text;
}

TEST(CommandLine, ProtectedBlocksOfOtherShapes) {
    // One terminator at the end is the end of the text.
    CString password;
    ASSERT_TRUE(UnprotectUserText(ProtectBytes(L"abc", 8), password));
    EXPECT_STREQ(L"abc", password);
    // A terminator inside, or half a character, is refused.
    const struct {
        const char* name;
        const char* bytes;
        DWORD size;
    } cases[] = {
        {"terminator inside", "a\0\0\0b\0", 6},
        {"two terminators at the end", "a\0\0\0\0\0", 6},
        {"half a character", "a\0b", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString token = ProtectBytes(c.bytes, c.size);
        ASSERT_FALSE(token.IsEmpty());
        CString text(L"x");
        EXPECT_FALSE(UnprotectUserText(token, text));
        EXPECT_STREQ(L"", text);
    }
}

TEST(CommandLine, MalformedPasswordTokensAreRefused) {
    CString good;
    ASSERT_TRUE(ProtectUserText(L"abc", good));
    CString flipped = good;
    flipped.SetAt(flipped.GetLength() - 1, flipped[flipped.GetLength() - 1] == L'0' ? L'1' : L'0');
    std::wstring longText(PROTECTED_TEXT_MAX_DIGITS + 2, L'a');
    const struct {
        const char* name;
        std::wstring token;
    } cases[] = {
        {"empty", L""},
        {"odd length", std::wstring(good).substr(0, good.GetLength() - 1)},
        {"not hexadecimal", L"zz" + std::wstring(good)},
        {"a blank inside", L"0a 1b"},
        {"too long", longText},
        {"plain hex, not protected", L"41424344"},
        {"changed protected data", std::wstring(flipped)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString password(L"x");
        EXPECT_FALSE(UnprotectUserText(c.token.c_str(), password));
        EXPECT_STREQ(L"", password);
    }
    CString password;
    EXPECT_FALSE(UnprotectUserText(nullptr, password));
}

class CommandLineLogon : public ::testing::Test {
protected:
    void SetUp() override {
        g_SystemOption.m_bCommandLineLogon = false;
        g_SystemOption.m_szCommandLineAccounts[0] = 0;
        g_SystemOption.m_szCommandLinePassword[0] = 0;
        m_Folder = zqtest::ScratchDir(L"CardHallCommandLine");
        m_Updater = m_Folder + L"HallPatcher.exe";
        Write(m_Updater, "old updater");
    }
    static void Write(const std::wstring& path, const char* text) {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD dw = 0;
        WriteFile(h, text, (DWORD)strlen(text), &dw, nullptr);
        CloseHandle(h);
    }
    static std::string Read(const std::wstring& path) {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "<missing>";
        char sz[64] = {};
        DWORD dw = 0;
        ReadFile(h, sz, 63, &dw, nullptr);
        CloseHandle(h);
        return std::string(sz, dw);
    }
    std::wstring m_Folder, m_Updater;
};

TEST_F(CommandLineLogon, TokensFillTheCommandLineMembers) {
    CString token;
    ASSERT_TRUE(ProtectUserText(L"Secret99", token));
    // As the updater passes it: its whole command line lower-cased.
    CString line;
    line.Format(L"/accountstoken:abc /passwordtoken:%s /UpdateToken:NoUpdate", (const wchar_t*)token);
    line.MakeLower();
    ApplyCommandLine(line, m_Folder.c_str(), L"CN=Korvel");
    EXPECT_TRUE(g_SystemOption.m_bCommandLineLogon);
    EXPECT_STREQ(L"abc", g_SystemOption.m_szCommandLineAccounts);
    EXPECT_STREQ(L"Secret99", g_SystemOption.m_szCommandLinePassword);
    EXPECT_EQ("old updater", Read(m_Updater));
}

TEST_F(CommandLineLogon, NoLogonWithoutAUsableToken) {
    CString token, longToken;
    ASSERT_TRUE(ProtectUserText(L"Secret99", token));
    // 64 characters: one more than the member holds.
    ASSERT_TRUE(ProtectUserText(std::wstring(64, L'p').c_str(), longToken));
    std::wstring longAccount(40, L'a');
    const std::wstring lines[] = {
        L"/accountstoken:abc /passwordtoken:nothex /UpdateToken:NoUpdate",
        L"/accountstoken:abc /UpdateToken:NoUpdate",
        L"/passwordtoken:" + std::wstring(token) + L" /UpdateToken:NoUpdate",
        // an account longer than the record takes is refused, not cut
        L"/accountstoken:" + longAccount + L" /passwordtoken:" + std::wstring(token) + L" /UpdateToken:NoUpdate",
        // and so is a password longer than its member
        L"/accountstoken:abc /passwordtoken:" + std::wstring(longToken) + L" /UpdateToken:NoUpdate",
    };
    for (const std::wstring& line : lines) {
        SCOPED_TRACE(U8(line));
        ApplyCommandLine(line.c_str(), m_Folder.c_str(), L"CN=Korvel");
        EXPECT_FALSE(g_SystemOption.m_bCommandLineLogon);
        EXPECT_STREQ(L"", g_SystemOption.m_szCommandLineAccounts);
        EXPECT_STREQ(L"", g_SystemOption.m_szCommandLinePassword);
    }
}

TEST_F(CommandLineLogon, AnUnsignedUpdaterIsNotInstalled) {
    std::wstring download = m_Folder + L"download.exe";
    Write(download, "MZ not signed");
    ApplyCommandLine((L"/accountstoken:abc /passwordtoken:00 /UpdateToken:" + download).c_str(), m_Folder.c_str(),
                     L"CN=Korvel");
    EXPECT_EQ("old updater", Read(m_Updater));
    EXPECT_EQ("MZ not signed", Read(download));
}

}  // namespace
