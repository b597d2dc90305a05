// An owner of a CDownLoad that records every event as a line and keeps the
// body bytes; reactions let a test act from inside an event.
#pragma once
#include "components/downloader/DownLoad.h"
#include <functional>
#include <string>
#include <vector>

class CRecordingOwner : public IDownLoadSink {
public:
    // "error <code>", "status <n>", "head <total> <tag> <path>"; data calls
    // are counted, their bytes kept in m_Body.
    std::vector<std::string> m_Events;
    std::vector<BYTE> m_Body;
    size_t m_nDataCalls = 0;
    WORD m_wLargestData = 0;
    std::function<void()> m_OnData;

    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IDownLoadSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IDownLoadSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnDownLoadError(int nErrorCode) override {
        m_Events.push_back("error " + std::to_string(nErrorCode));
        return true;
    }
    bool OnDownLoadStatus(enDownLoadStatus Status) override {
        m_Events.push_back("status " + std::to_string((int)Status));
        return true;
    }
    bool OnDownLoadData(void* pData, WORD wDataSize) override {
        m_nDataCalls++;
        if (wDataSize > m_wLargestData) m_wLargestData = wDataSize;
        m_Body.insert(m_Body.end(), static_cast<BYTE*>(pData), static_cast<BYTE*>(pData) + wDataSize);
        if (m_OnData) m_OnData();
        return true;
    }
    bool OnDownLoadHead(DWORD dwTotal, const wchar_t* pszTag, const wchar_t* pszPath) override {
        char szTag[128] = "", szPath[600] = "";
        WideCharToMultiByte(CP_UTF8, 0, pszTag, -1, szTag, sizeof(szTag), nullptr, nullptr);
        WideCharToMultiByte(CP_UTF8, 0, pszPath, -1, szPath, sizeof(szPath), nullptr, nullptr);
        m_Events.push_back("head " + std::to_string(dwTotal) + " " + szTag + " " + szPath);
        return true;
    }
    // The download has ended one way or the other.
    bool Ended() const {
        for (const std::string& Event : m_Events)
            if (Event == "status 2" || Event.rfind("error ", 0) == 0) return true;
        return false;
    }
};

// A download whose socket a test can set a proxy on.
class CProxyDownLoad : public CDownLoad {
public:
    bool SetProxy(BYTE cbType, const wchar_t* pszHost, WORD wPort, const wchar_t* pszUser = L"",
                  const wchar_t* pszPassword = L"") {
        tagProxyServer Proxy = {};
        Proxy.wProxyPort = wPort;
        wcsncpy(Proxy.szProxyServer, pszHost, 31);
        wcsncpy(Proxy.szUserName, pszUser, 31);
        wcsncpy(Proxy.szPassword, pszPassword, 31);
        return m_WEBSocket.SetProxyServerInfo(cbType, Proxy);
    }
};
