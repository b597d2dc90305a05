// Names and paths taken from the server's version list: what is accepted,
// and the joins and conversions made of them.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <string>

// The updater's own files, relative to the program folder.
#define UPDATE_JOURNAL_FILE L"LobbyConfig\\UpdateJournal.dat"
#define UPDATE_JOURNAL_PART L"LobbyConfig\\UpdateJournal.dat.part"
#define UPDATE_SETTINGS_FILE L"LobbyConfig\\ServerInfo.ini"

// A file path relative to the program folder ("Skin\Face.png"): components
// joined by single backslashes; none empty, "." or "..", ending in a dot or a
// blank, or holding control characters, ':' '/' '=' '[' ']' '*' '?' '"' '<'
// '>' '|', nor a reserved device name (see IsDeviceName). At most cchMax
// characters.
bool IsSafeRelativePath(LPCWSTR pszPath, size_t cchMax);
// A folder relative to the program folder: empty, or a relative path as above
// after doubled backslashes became one and one leading and one trailing
// backslash were dropped. The cleaned folder goes to pszOut (with a trailing
// backslash unless empty).
bool CleanLocalFolder(LPCWSTR pszLocalPath, size_t cchMax, WCHAR* pszOut, size_t cchOut);
// A component that names a device wherever it stands: CON, PRN, AUX, NUL,
// COM0-9, LPT0-9 (also with a superscript 1, 2 or 3), CONIN$, CONOUT$, with
// any extension and trailing blanks, in any case.
bool IsDeviceName(LPCWSTR pszComponent, size_t cch);
// The path made absolute, with every component that exists in its long form
// (a short 8.3 name becomes the name it stands for). False when it cannot be
// made.
bool CanonicalPath(LPCWSTR pszPath, std::wstring& strOut);
// pszPath names itself: its canonical form is its absolute form, ignoring
// case (no short name in it stands for another long name).
bool IsOwnName(LPCWSTR pszPath);
// pszPath lies inside pszFolder (a folder with its trailing backslash), both
// compared in their canonical forms, ignoring case.
bool IsInsideFolder(LPCWSTR pszFolder, LPCWSTR pszPath);
// Whether pszPath (any form) is one of the updater's own files in
// pszFolder: the journal, its temporary file, the settings file or the
// updater program pszOwnFileName.
bool IsUpdaterFile(LPCWSTR pszFolder, LPCWSTR pszOwnFileName, LPCWSTR pszPath);
// Whether two paths name the same file (canonical forms, ignoring case).
bool IsSamePath(LPCWSTR pszFirst, LPCWSTR pszSecond);
// pszFolder + "\" (unless it ends with one) + pszName; false when it would not fit.
bool JoinPath(WCHAR* pszOut, size_t cchOut, LPCWSTR pszFolder, LPCWSTR pszName);
// The path in the system code page; false when a character has no exact
// narrow form or the result would not fit.
bool ToAnsiPath(LPCWSTR pszPath, char* pszOut, size_t cchOut);
// Whether the lower-cased path's extension (after the last '.' of the last
// component) is pszExtension (lower case, without the dot).
bool HasExtension(LPCWSTR pszPath, LPCWSTR pszExtension);
// The path with its extension replaced; false when it has none or would not fit.
bool ReplaceExtension(WCHAR* pszPath, size_t cchPath, LPCWSTR pszExtension);
// Whether pszText, lower-cased, contains pszLower.
bool LowerContains(LPCWSTR pszText, LPCWSTR pszLower);
// Creates the folder and every folder on its path.
bool CreateFolderPath(LPCWSTR pszFolder);
