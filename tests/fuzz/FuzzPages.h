// Buffers that end at a page nobody may touch: a read or write one element
// past their end faults at once instead of passing unseen.
#pragma once
#include <windows.h>
#include <string.h>
#include <vector>

namespace zqfuzz {

template <class T> class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t nMaxCount) {
        m_cbPages = ((nMaxCount * sizeof(T) + 4095) / 4096) * 4096;
        m_pBase = static_cast<BYTE*>(VirtualAlloc(nullptr, m_cbPages + 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD dwOld;
        VirtualProtect(m_pBase + m_cbPages, 4096, PAGE_NOACCESS, &dwOld);
    }
    ~GuardedBuffer() { VirtualFree(m_pBase, 0, MEM_RELEASE); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // nCount elements that end right at the guard page, filled with Fill.
    T* Place(size_t nCount, BYTE cbFill) {
        T* pStart = reinterpret_cast<T*>(m_pBase + m_cbPages) - nCount;
        memset(pStart, cbFill, nCount * sizeof(T));
        return pStart;
    }

private:
    BYTE* m_pBase;
    size_t m_cbPages;
};

// A copy of a message body whose last byte ends at the guard page.
struct GuardedBody {
    explicit GuardedBody(const std::vector<BYTE>& Bytes) : Guard(Bytes.size() + 1) {
        pData = Guard.Place(Bytes.size(), 0);
        if (!Bytes.empty()) memcpy(pData, Bytes.data(), Bytes.size());
    }
    GuardedBuffer<BYTE> Guard;
    BYTE* pData;
};

}  // namespace zqfuzz
