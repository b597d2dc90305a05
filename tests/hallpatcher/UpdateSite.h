// The local web site of the updater tests (tests/servers/webinfo.py) and the
// pieces of its route table.
#pragma once
#include "servers/ScriptedServer.h"
#include <string>
#include <vector>

namespace patchertest {
std::string JsonText(const std::string& strText);
// A route: path plus further JSON members ("\"status\": 404").
std::string Route(const std::string& strPath, const std::string& strMembers);
// A route answering a file of the signed fixtures (hallpatcher_fixtures).
std::string FixtureRoute(const std::string& strPath, const char* pszFixture, const std::string& strMore = "");
// The version list as a zip archive at /VIDaza/UpdateFiles/VersionInfo.rar.
std::string ListRoute(const std::string& strListText);
// One list entry for a file on the site under /u/ (the list route puts the
// site's port in place of $PORT).
std::string ListEntry(const std::string& strPath, int nVersion, const std::string& strLocalPath = "",
                      const std::string& strUrlName = "");

class CUpdateSite {
public:
    bool Start(const std::vector<std::string>& Routes, const wchar_t* pszName, int nTimeout = 120);
    WORD GetPort() const { return m_Server.GetPort(); }
    std::wstring ListUrl() const;
    // How often a path was asked for.
    int Requests(const std::string& strPath) const;
    zqtest::CScriptedServer& Server() { return m_Server; }

private:
    zqtest::CScriptedServer m_Server;
};
}  // namespace patchertest
