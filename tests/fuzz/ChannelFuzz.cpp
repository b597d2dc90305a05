// Courier's channel window: WM_COPYDATA records as a room window sends them,
// queued and handed on one posted message later. Each input opens the
// channel to the room window anew (an empty queue, nothing posted left);
// the copied bytes end at a guard page.
// An input is a sender byte (bit 0: a window that is not the bound one) and
// a copy-data record.
#include "ChannelModel.h"
#include "FuzzPages.h"
#include "components/courier/Courier.h"
#include <string>

namespace {

using zqfuzz::Bytes;

// The driver is both sinks of the channel under test and, through RemoteProc, the room window at
// its other end. Run works out the expected calls with ParseChannelRecord, sends the record, pumps
// the posted messages and compares the text lines logged in m_Calls and m_Remote.
class ChannelDriver : public zqfuzz::Driver, public IChannelMessageSink, public IChannelEventSink {
public:
    // Frees nothing: the driver holds the service, not the other way round.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE(IChannelEventSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override {
        // Logs the head's size and the size argument separately. Both must be the data length
        // without the head, so a record with 10 data bytes ends in "10 10".
        m_Calls.push_back(Line("msg", pHead->wMainCmdID, pHead->wSubCmdID, hWndSend) + " " +
                          std::to_string(pHead->wPacketSize) + " " + std::to_string(wDataSize));
        // The data is compared during the call. A mismatch adds a line that Expected never holds,
        // which makes Run fail.
        if (pData == nullptr || Bytes(static_cast<const BYTE*>(pData), static_cast<const BYTE*>(pData) + wDataSize) != m_ExpectedData)
            m_Calls.push_back("data differs");
        return true;
    }
    bool OnChannelOpen(HWND hWndRemote) override { return Record("open", hWndRemote); }
    bool OnChannelAccept(HWND hWndRemote) override { return Record("accept", hWndRemote); }
    // The notify flag is part of the text, so a close with the wrong flag fails the comparison.
    bool OnChannelShut(HWND hWndRemote, bool bNotify) override { return Record(bNotify ? "shut 1" : "shut 0", hWndRemote); }

    ChannelDriver() : m_Copied(65536) {}

    bool Start() override {
        wchar_t szFolder[MAX_PATH];
        GetTempPathW(MAX_PATH, szFolder);
        // The process id keeps drivers running at the same time out of one another's folder.
        m_Folder = std::wstring(szFolder) + L"ZQFuzzChannel" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_Folder.c_str(), nullptr);
        SetCurrentDirectoryW(m_Folder.c_str());  // the assertion log goes here

        m_hWndRemote = couriertest::MakeWindow(L"ZQFuzzChannelRemote", RemoteProc, this);
        // The stranger gets no driver pointer, so RemoteProc logs nothing for it.
        m_hWndStranger = couriertest::MakeWindow(L"ZQFuzzChannelRemote", RemoteProc, nullptr);
        m_pChannel = static_cast<IChannelService*>(CreateChannelService(IID_IChannelService, VER_IChannelService));
        return m_hWndRemote != nullptr && m_hWndStranger != nullptr && m_pChannel != nullptr &&
               m_pChannel->BindMessageSink(static_cast<IChannelMessageSink*>(this)) &&
               m_pChannel->BindEventSink(static_cast<IChannelMessageSink*>(this));
    }
    ~ChannelDriver() override {
        if (m_pChannel != nullptr) m_pChannel->Release();
        wchar_t szLog[MAX_PATH];
        _snwprintf(szLog, MAX_PATH - 1, L"%s\\ErrorLog.txt", m_Folder.c_str());
        szLog[MAX_PATH - 1] = 0;
        // Windows does not remove a process's current directory, and RemoveDirectoryW needs an
        // empty one, so the driver steps out and deletes the log first.
        SetCurrentDirectoryW(L"..");
        DeleteFileW(szLog);
        RemoveDirectoryW(m_Folder.c_str());
    }

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        for (Bytes Seed : zqfuzz::ChannelSeeds()) {
            // A sender byte of 0 makes the bound room window the sender.
            Seed.insert(Seed.begin(), 0);
            Seeds.push_back(Seed);
        }
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return zqfuzz::ChannelBounds(); }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        // One sender byte and four identifier bytes are needed; exactly five leave an empty copied
        // record.
        if (Input.size() < 5) return zqfuzz::Refused;
        if (!Open()) {
            zqfuzz::Fail("the channel does not open");
            return zqfuzz::Refused;
        }
        const HWND hWndSender = (Input[0] & 1) ? m_hWndStranger : m_hWndRemote;
        const DWORD dwIdentifier = zqfuzz::GetDword(&Input[1]);
        const Bytes Copied(Input.begin() + 5, Input.end());
        IPC_Head Head;
        // ParseChannelRecord must run first: it fills Head and m_ExpectedData and cuts wPacketSize
        // down to the data length, which the size limit is then tested against.
        const bool bAccepted = zqfuzz::ParseChannelRecord(dwIdentifier, Copied, Head, m_ExpectedData) &&
                               hWndSender == m_hWndRemote && Head.wPacketSize <= IPC_PACKET_DATA_MAX;

        std::vector<std::string> Expected, ExpectedRemote;
        if (bAccepted) {
            if (Head.wMainCmdID != IPC_MAIN_CHANNEL) {
                Expected.push_back(Line("msg", Head.wMainCmdID, Head.wSubCmdID, m_hWndRemote) + " " +
                                   std::to_string(Head.wPacketSize) + " " + std::to_string(Head.wPacketSize));
            } else if (Head.wSubCmdID == IPC_SUB_CHANNEL_OPEN) {
                Expected.push_back(Line("open", 0, 0, m_hWndRemote));
                // An open request is also answered: the room window must get an ACCEPT whose
                // sender is the channel window.
                ExpectedRemote.push_back(Line("remote", IPC_MAIN_CHANNEL, IPC_SUB_CHANNEL_ACCEPT, m_hWndChannel));
            } else if (Head.wSubCmdID == IPC_SUB_CHANNEL_ACCEPT) {
                Expected.push_back(Line("accept", 0, 0, m_hWndRemote));
            } else if (Head.wSubCmdID == IPC_SUB_CHANNEL_CLOSE) {
                // A channel command other than these three is still accepted by the window, but no
                // sink call is expected for it.
                Expected.push_back(Line("shut 1", 0, 0, m_hWndRemote));
            }
        }

        // Cleared after Open, so that calls caused by opening or by leftover messages do not
        // count.
        m_Calls.clear();
        m_Remote.clear();
        BYTE* pCopied = m_Copied.Place(Copied.size(), 0);
        if (!Copied.empty()) memcpy(pCopied, Copied.data(), Copied.size());
        COPYDATASTRUCT CopyData = {dwIdentifier, (DWORD)Copied.size(), Copied.empty() ? nullptr : pCopied};
        const LRESULT lResult = SendMessageW(m_hWndChannel, WM_COPYDATA, (WPARAM)hWndSender, (LPARAM)&CopyData);
        // SendMessageW returns without dispatching posted messages, so a call logged by now was
        // made straight from the WM_COPYDATA handler.
        if (!m_Calls.empty()) zqfuzz::Fail("a sink was called before the posted message");
        MSG Message;
        // The limit of 64 keeps a handler that goes on posting from hanging the run.
        for (int i = 0; i < 64 && PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE); i++) DispatchMessageW(&Message);

        if ((lResult != FALSE) != bAccepted) zqfuzz::Fail("the window answered %ld", (long)lResult);
        if (m_Calls != Expected) {
            std::string Text;
            for (const std::string& Call : m_Calls) Text += "[" + Call + "]";
            zqfuzz::Fail("sinks saw %s for a record %s (%u bytes, %u.%u)", Text.c_str(),
                         bAccepted ? "to deliver" : "to refuse", (unsigned)Copied.size(), Head.wMainCmdID,
                         Head.wSubCmdID);
        }
        if (m_Remote != ExpectedRemote) zqfuzz::Fail("the room window got %u messages", (unsigned)m_Remote.size());
        const bool bShut = bAccepted && Head.wMainCmdID == IPC_MAIN_CHANNEL && Head.wSubCmdID == IPC_SUB_CHANNEL_CLOSE;
        // Equality is the failure: after an accepted close the channel must be unbound, and after
        // anything else, a refused close included, still bound.
        if (m_pChannel->IsConnect(false) == bShut) zqfuzz::Fail("the channel is %s", bShut ? "still bound" : "unbound");
        return bAccepted ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    // Expected and logged lines are both built here, so they compare as plain text. _snprintf
    // writes no terminator when the buffer is full, hence the explicit one.
    static std::string Line(const char* pszWhat, WORD wMain, WORD wSub, HWND hWnd) {
        char szLine[96];
        _snprintf(szLine, sizeof(szLine) - 1, "%s %u.%u %p", pszWhat, wMain, wSub, (void*)hWnd);
        szLine[sizeof(szLine) - 1] = 0;
        return szLine;
    }
    bool Record(const char* pszWhat, HWND hWnd) {
        m_Calls.push_back(Line(pszWhat, 0, 0, hWnd));
        return true;
    }
    // The channel opened to the room window, as after its first opening:
    // nothing posted left over, the queue emptied.
    bool Open() {
        MSG Message;
        for (int i = 0; i < 256 && PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE); i++) DispatchMessageW(&Message);
        // Reset so that a handle from the previous run cannot pass for a new opening; RemoteProc
        // sets it again while OpenChannel runs, so the call must come first in the test below.
        m_hWndChannel = nullptr;
        return m_pChannel->OpenChannel(m_hWndRemote) && m_hWndChannel != nullptr;
    }
    static LRESULT CALLBACK RemoteProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        ChannelDriver* pSelf = reinterpret_cast<ChannelDriver*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (uMsg == WM_COPYDATA && pSelf != nullptr) {
            const COPYDATASTRUCT* pCopyData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            IPC_Head Head = {};
            // A record shorter than a head leaves Head zeroed instead of reading past the copied
            // bytes.
            if (pCopyData->cbData >= sizeof(Head)) memcpy(&Head, pCopyData->lpData, sizeof(Head));
            // The OPEN request is where the driver learns the channel's window, which WM_COPYDATA
            // passes as the sender in wParam. It is not logged in m_Remote.
            if (Head.wMainCmdID == IPC_MAIN_CHANNEL && Head.wSubCmdID == IPC_SUB_CHANNEL_OPEN)
                pSelf->m_hWndChannel = (HWND)wParam;
            else
                pSelf->m_Remote.push_back(Line("remote", Head.wMainCmdID, Head.wSubCmdID, (HWND)wParam));
            return TRUE;
        }
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }

    std::wstring m_Folder;
    HWND m_hWndRemote = nullptr, m_hWndStranger = nullptr, m_hWndChannel = nullptr;
    IChannelService* m_pChannel = nullptr;
    std::vector<std::string> m_Calls, m_Remote;
    // Set by Run before it sends, read by OnChannelMessage when the queued record arrives.
    Bytes m_ExpectedData;
    zqfuzz::GuardedBuffer<BYTE> m_Copied;
};

}  // namespace

ZQ_FUZZ_DRIVER(ChannelDriver)
