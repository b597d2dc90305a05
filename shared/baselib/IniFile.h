// Reader and writer of one ini file (the platform's private-profile format):
// strings, numbers, rectangles, points, sizes, colours and scrambled strings.
#pragma once
#include "shared/baselib/BaseLibExport.h"

class BASELIB_CLASS CIniFile {
public:
    CIniFile();
    CIniFile(const CIniFile& Other);
    CIniFile& operator=(const CIniFile& Other);
    virtual ~CIniFile();

    // Path = folder followed by file, cut to MAX_PATH - 1 characters.
    void SetIniFilePath(const wchar_t* pszFolder, const wchar_t* pszFileName);
    // Path = BaseLib's own folder followed by file.
    void SetIniFilePath(const wchar_t* pszFileName);
    void SetIniFilePathFull(const wchar_t* pszFullPath);
    const wchar_t* GetIniFilePath() const { return m_szIniFilePath; }

    UINT ReadInt(const wchar_t* pszSection, const wchar_t* pszKey, UINT uDefault);
    const wchar_t* ReadString(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString, WORD wMaxCount,
                              const wchar_t* pszDefault);
    bool WriteString(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszString);

    // Number lists: digit runs separated by anything else (no sign). An empty
    // or missing entry gives false and a zero result.
    bool ReadRect(RECT& ValueRect, const wchar_t* pszSection, const wchar_t* pszKey);
    bool ReadPoint(POINT& ValuePoint, const wchar_t* pszSection, const wchar_t* pszKey);
    bool ReadSize(SIZE& ValueSize, const wchar_t* pszSection, const wchar_t* pszKey);
    // Three numbers a,b,c packed as (a & 0xFF) << 16 | (b & 0xFF) << 8 | (c & 0xFF).
    bool ReadColor(DWORD& ValueColor, const wchar_t* pszSection, const wchar_t* pszKey);

    // Strings kept in CZQEncrypt::XorEncrypt form; "Fake" adds one random
    // leading character.
    const wchar_t* ReadStringWithEncrypt(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString,
                                         WORD wMaxCount, const wchar_t* pszDefault);
    bool WriteStringWithEncrypt(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszString);
    const wchar_t* ReadStringWithEncryptFake(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString,
                                             WORD wMaxCount, const wchar_t* pszDefault);
    bool WriteStringWithEncryptFake(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszString);

protected:
    // The next number of a number list; the cursor moves past it.
    long SwitchStringToValue(const wchar_t*& pszCursor);

private:
    bool ReadNumbers(long lValues[], int nCount, const wchar_t* pszSection, const wchar_t* pszKey);
    const wchar_t* ReadScrambled(const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszString,
                                 WORD wMaxCount, const wchar_t* pszDefault, int nSkip);

    WCHAR m_szIniFilePath[MAX_PATH];
};
