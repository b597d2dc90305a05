/*
 * Builds the route table, as JSON text, with which the scripted web server webinfo.py is started,
 * and reads that server's log back to count requests. The helpers nest: FixtureRoute and ListRoute
 * pass their members to Route, and Start joins finished routes into one object. ListEntry writes
 * INI text instead, so its result has to go through ListRoute. Start must have succeeded before
 * ListUrl is used, because the URL carries the server's port.
 */
#include "UpdateSite.h"
#include <stdio.h>

namespace patchertest {

std::string JsonText(const std::string& strText) {
    std::string strOut = "\"";
    for (unsigned char ch : strText) {
        if (ch == '"' || ch == '\\') {
            strOut += '\\';
            strOut += (char)ch;
        } else if (ch < 0x20) {
            char szEscape[8];
            snprintf(szEscape, sizeof(szEscape), "\\u%04x", ch);
            strOut += szEscape;
        } else {
            strOut += (char)ch;
        }
    }
    return strOut + "\"";
}

std::string Route(const std::string& strPath, const std::string& strMembers) {
    return "{\"path\": " + JsonText(strPath) + (strMembers.empty() ? "" : ", " + strMembers) + "}";
}

std::string FixtureRoute(const std::string& strPath, const char* pszFixture, const std::string& strMore) {
    std::string strFile = std::string(ZQ_FIXTURE_DIR_UNIX) + "/" + pszFixture;
    return Route(strPath, "\"file\": " + JsonText(strFile) + ", \"type\": \"application/octet-stream\"" +
                              (strMore.empty() ? "" : ", " + strMore));
}

std::string ListRoute(const std::string& strListText) {
    return Route("/VIDaza/UpdateFiles/VersionInfo.rar",
                 "\"body\": " + JsonText(strListText) +
                     ", \"zip\": \"VersionInfo.ini\", \"with_port\": true, \"type\": \"application/zip\"");
}

std::string ListEntry(const std::string& strPath, int nVersion, const std::string& strLocalPath,
                      const std::string& strUrlName) {
    // Without a URL name the entry's own path is used, so Skin\face.png would be asked for as
    // /u/Skin/face.png once the backslashes are turned.
    std::string strUrl = "http://127.0.0.1:$PORT/u/" + (strUrlName.empty() ? strPath : strUrlName);
    for (char& ch : strUrl)
        if (ch == '\\') ch = '/';
    return "[" + strPath + "]\r\nVersion=" + std::to_string(nVersion) + "\r\nLocalPath=" + strLocalPath +
           "\r\nLoadURL=" + strUrl + "\r\n";
}

bool CUpdateSite::Start(const std::vector<std::string>& Routes, const wchar_t* pszName, int nTimeout) {
    std::string strJson = "{\"timeout\": " + std::to_string(nTimeout) + ", \"routes\": [";
    for (size_t k = 0; k < Routes.size(); k++) strJson += (k ? ", " : "") + Routes[k];
    strJson += "]}";
    return m_Server.Start(strJson, pszName, "webinfo.py");
}

std::wstring CUpdateSite::ListUrl() const {
    return L"http://127.0.0.1:" + std::to_wstring(GetPort()) + L"/VIDaza/UpdateFiles/VersionInfo.rar";
}

int CUpdateSite::Requests(const std::string& strPath) const {
    int nCount = 0;
    for (const std::string& strLine : m_Server.LogLines()) {
        if (strLine.rfind("request ", 0) != 0) continue;
        // The path is the rest of the line after "request " (8 characters) and two more fields. It
        // must match in full, so a longer path with the same start is not counted.
        size_t at = strLine.find(' ', strLine.find(' ', 8) + 1);
        if (at != std::string::npos && strLine.substr(at + 1) == strPath) nCount++;
    }
    return nCount;
}

}  // namespace patchertest
