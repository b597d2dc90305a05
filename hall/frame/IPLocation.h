// Place names of IPv4 addresses from the local database "ZQWry.Dat" in the
// program folder (sorted index of address ranges, GBK place texts with
// redirections). One object looks an address up when it is built and again
// for every SetIPAddress; the file is opened for each lookup only.
#pragma once
#include "framework/framework.h"

// The message box shown when the database cannot be opened (replaceable for
// tests and tools).
typedef int(WINAPI* IPLOCATION_MESSAGE_BOX)(HWND hWnd, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType);

class CIPLocation {
public:
    explicit CIPLocation(const BYTE cbAddress[4]);
    // The same with another database file.
    CIPLocation(const BYTE cbAddress[4], const wchar_t* pszDataBase);
    virtual ~CIPLocation();
    CIPLocation(const CIPLocation&) = delete;
    CIPLocation& operator=(const CIPLocation&) = delete;

    void SetIPAddress(const BYTE cbAddress[4]);
    CString& GetCountry() { return m_strCountry; }
    CString& GetArea() { return m_strArea; }

    // Looks dwAddress (first octet most significant) up in a database held in
    // memory. False, with both texts unchanged, for a malformed database (a
    // header, index, record, offset or text outside the data, an index that
    // is not whole records) or a range without a record.
    static bool LookupData(const BYTE* pcbData, DWORD dwSize, DWORD dwAddress, CString& strCountry,
                           CString& strArea);
    static void SetMessageBoxFunction(IPLOCATION_MESSAGE_BOX pfnMessageBox);

    // Largest database file read.
    static const DWORD MAX_DATABASE_SIZE = 64 * 1024 * 1024;

private:
    void LookupAddress();
    void CloseDataBase();

    BYTE m_cbAddress[4];
    CString m_strCountry;
    CString m_strArea;
    WCHAR m_szDataBase[MAX_PATH];
    DWORD m_dwFirstIndex;
    DWORD m_dwLastIndex;
    HANDLE m_hDataBase;
};
