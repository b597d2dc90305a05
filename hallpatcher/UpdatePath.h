// Names and paths taken from the server's version list: what is accepted,
// and the joins and conversions made of them.
#pragma once
#include <windows.h>
#include <stddef.h>

// A file path relative to the program folder ("Skin\Face.png"): components
// joined by single backslashes; none empty, "." or "..", ending in a dot or a
// blank, or holding control characters, ':' '/' '=' '[' ']' '*' '?' '"' '<'
// '>' '|'. At most cchMax characters.
bool IsSafeRelativePath(LPCWSTR pszPath, size_t cchMax);
// A folder relative to the program folder: empty, or a relative path as above
// after doubled backslashes became one and one leading and one trailing
// backslash were dropped. The cleaned folder goes to pszOut (with a trailing
// backslash unless empty).
bool CleanLocalFolder(LPCWSTR pszLocalPath, size_t cchMax, WCHAR* pszOut, size_t cchOut);
// pszPath, made absolute, lies inside pszFolder (a folder with its trailing
// backslash), ignoring case.
bool IsInsideFolder(LPCWSTR pszFolder, LPCWSTR pszPath);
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
