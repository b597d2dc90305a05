// CIPCRecvCopyData behind a window's WM_COPYDATA, as a room or game window
// uses it. A well-formed record reaches the sink once and whole; any other
// reaches nobody. Each input gets a new receiver; the copied bytes end at a
// guard page.
#include "ChannelModel.h"
#include "FuzzPages.h"
#include "components/courier/Courier.h"
#include <memory>

namespace {

using zqfuzz::Bytes;

// The driver is at once the window's owner and the sink the receiver calls, so a delivery comes
// back into the same object. Run works out from ParseChannelRecord what should arrive, then sends
// WM_COPYDATA; WindowProc hands the message to m_pRecv->OnCopyData, and a delivery lands in
// OnChannelMessage, which appends it to m_Deliveries. Run then compares that list and the
// message's result with the expectation. Start must have made the windows first, and each Run
// empties the list before it sends.
class CopyDataDriver : public zqfuzz::Driver, public IChannelMessageSink {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChannelMessageSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChannelMessageSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnChannelMessage(const IPC_Head* pHead, const void* pData, WORD wDataSize, HWND hWndSend) override {
        Delivery Got;
        Got.Head = *pHead;
        // Whether the pointer was null is kept apart, because an empty Data vector looks the same
        // for a null pointer and for a zero size.
        Got.bNullData = pData == nullptr;
        if (pData != nullptr) Got.Data.assign(static_cast<const BYTE*>(pData), static_cast<const BYTE*>(pData) + wDataSize);
        Got.wDataSize = wDataSize;
        Got.hWndSend = hWndSend;
        m_Deliveries.push_back(Got);
        return true;
    }

    CopyDataDriver() : m_Copied(65536) {}

    bool Start() override {
        m_hWnd = couriertest::MakeWindow(L"ZQFuzzCopyData", WindowProc, this);
        m_hWndSender = couriertest::MakeWindow(L"ZQFuzzCopyData", WindowProc, nullptr);
        return m_hWnd != nullptr;
    }
    std::vector<Bytes> Seeds() override { return zqfuzz::ChannelSeeds(); }
    std::vector<DWORD> Bounds() override { return zqfuzz::ChannelBounds(); }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        // The first four bytes become the dwData of the message and the rest its lpData, so a
        // shorter input holds no identifier.
        if (Input.size() < 4) return zqfuzz::Refused;
        const DWORD dwIdentifier = zqfuzz::GetDword(Input.data());
        const Bytes Copied(Input.begin() + 4, Input.end());
        IPC_Head Expected;
        Bytes ExpectedData;
        const bool bWellFormed = zqfuzz::ParseChannelRecord(dwIdentifier, Copied, Expected, ExpectedData);

        m_Deliveries.clear();
        m_pRecv.reset(new CIPCRecvCopyData());
        if (!m_pRecv->SetChannelMessageSink(static_cast<IChannelMessageSink*>(this))) {
            zqfuzz::Fail("the receiver does not take its sink");
            return zqfuzz::Refused;
        }
        BYTE* pCopied = m_Copied.Place(Copied.size(), 0);
        if (!Copied.empty()) memcpy(pCopied, Copied.data(), Copied.size());
        // A record without bytes goes out with size 0 and a null pointer instead of a pointer to
        // the guard page.
        COPYDATASTRUCT CopyData = {dwIdentifier, (DWORD)Copied.size(), Copied.empty() ? nullptr : pCopied};
        // SendMessageW returns after WindowProc has handled the message, so CopyData may live on
        // the stack and m_Deliveries is complete on the next line.
        LRESULT lResult = SendMessageW(m_hWnd, WM_COPYDATA, (WPARAM)m_hWndSender, (LPARAM)&CopyData);
        if (!bWellFormed) {
            if (!m_Deliveries.empty() || lResult != FALSE) zqfuzz::Fail("a malformed record was delivered");
            return zqfuzz::Refused;
        }
        if (m_Deliveries.size() != 1 || lResult != TRUE) {
            zqfuzz::Fail("a well-formed record was delivered %u times", (unsigned)m_Deliveries.size());
            return zqfuzz::Accepted;
        }
        const Delivery& Got = m_Deliveries[0];
        // The sender's handle must arrive as sent, and the data pointer must be null exactly when
        // the record carries no data.
        if (memcmp(&Got.Head, &Expected, sizeof(Expected)) != 0 || Got.wDataSize != ExpectedData.size() ||
            Got.Data != ExpectedData || Got.bNullData != ExpectedData.empty() || Got.hWndSend != m_hWndSender)
            zqfuzz::Fail("the record was delivered changed (%u bytes of %u)", Got.wDataSize,
                         (unsigned)ExpectedData.size());
        return zqfuzz::Accepted;
    }

private:
    struct Delivery {
        IPC_Head Head;
        Bytes Data;
        bool bNullData;
        WORD wDataSize;
        HWND hWndSend;
    };
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        // A window whose user data is null, or a message that comes before the first Run has made
        // a receiver, falls through to DefWindowProcW.
        CopyDataDriver* pSelf = reinterpret_cast<CopyDataDriver*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (uMsg == WM_COPYDATA && pSelf != nullptr && pSelf->m_pRecv)
            return pSelf->m_pRecv->OnCopyData((HWND)wParam, reinterpret_cast<COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }

    // m_hWndSender receives nothing from Run; it travels in wParam so that the delivered handle
    // can be checked.
    HWND m_hWnd = nullptr, m_hWndSender = nullptr;
    std::unique_ptr<CIPCRecvCopyData> m_pRecv;
    zqfuzz::GuardedBuffer<BYTE> m_Copied;
    std::vector<Delivery> m_Deliveries;
};

}  // namespace

ZQ_FUZZ_DRIVER(CopyDataDriver)
