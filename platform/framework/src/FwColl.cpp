// CPtrArray over one buffer of pointers.
#include "framework/FwColl.h"
#include "framework/FwApp.h"
#include <algorithm>
#include <climits>
#include <new>

// Keeps a growable run of untyped pointers in one heap block, with a used length and a capacity.
// Adding, inserting, appending and copying go through SetSize, which alone enlarges the block, and
// the pointers are then written or moved inside it. Growth can move the block, so a reference from
// ElementAt must not be kept across it. The array owns the block but not the objects pointed to.
IMPLEMENT_DYNAMIC(CPtrArray, CObject)

CPtrArray::CPtrArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}

CPtrArray::~CPtrArray() { delete[] m_pData; }

void CPtrArray::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    // The block's byte count must stay within INT_MAX; with 8-byte pointers that is 268435455
    // elements.
    if (nNewSize < 0 || nNewSize > (INT_PTR)(INT_MAX / sizeof(void*))) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
        delete[] m_pData;
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nGrow = m_nGrowBy;
        // With no step set, the step is an eighth of the size, held between 4 and 1024: a full
        // array of 100 that needs one more grows to 112.
        if (nGrow == 0) nGrow = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
        INT_PTR nNewMax = std::max(nNewSize, m_nMaxSize + nGrow);
        if (nNewMax > (INT_PTR)(INT_MAX / sizeof(void*))) nNewMax = nNewSize;
        // Allocating before the old block is freed leaves size and contents unchanged if memory
        // runs out.
        void** pNew = new (std::nothrow) void*[nNewMax];
        if (pNew == nullptr) AfxThrowMemoryException();
        if (m_nSize > 0) memcpy(pNew, m_pData, m_nSize * sizeof(void*));
        delete[] m_pData;
        m_pData = pNew;
        m_nMaxSize = nNewMax;
    }
    // Slots within the capacity may still hold pointers from before a RemoveAt or a shrink, so
    // they are cleared as well.
    if (nNewSize > m_nSize) memset(m_pData + m_nSize, 0, (nNewSize - m_nSize) * sizeof(void*));
    m_nSize = nNewSize;
}

void CPtrArray::FreeExtra() {
    if (m_nSize == m_nMaxSize) return;
    void** pNew = nullptr;
    if (m_nSize > 0) {
        pNew = new (std::nothrow) void*[m_nSize];
        if (pNew == nullptr) AfxThrowMemoryException();
        memcpy(pNew, m_pData, m_nSize * sizeof(void*));
    }
    delete[] m_pData;
    m_pData = pNew;
    m_nMaxSize = m_nSize;
}

void* CPtrArray::GetAt(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return m_pData[nIndex];
}

void CPtrArray::SetAt(INT_PTR nIndex, void* newElement) { ElementAt(nIndex) = newElement; }

void*& CPtrArray::ElementAt(INT_PTR nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return m_pData[nIndex];
}

void CPtrArray::SetAtGrow(INT_PTR nIndex, void* newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) SetSize(nIndex + 1);
    m_pData[nIndex] = newElement;
}

INT_PTR CPtrArray::Add(void* newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

INT_PTR CPtrArray::Append(const CPtrArray& src) {
    // The source length is read before SetSize, which would change it when src is this array.
    INT_PTR nOld = m_nSize, n = src.m_nSize;
    SetSize(nOld + n);
    // For src == this the first n slots are still the source.
    if (n > 0) memcpy(m_pData + nOld, src.m_pData, n * sizeof(void*));
    return nOld;
}

void CPtrArray::Copy(const CPtrArray& src) {
    if (&src == this) return;
    SetSize(src.m_nSize);
    if (m_nSize > 0) memcpy(m_pData, src.m_pData, m_nSize * sizeof(void*));
}

void CPtrArray::InsertAt(INT_PTR nIndex, void* newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        // Past the end, SetSize nulls the gap: size 2, index 5 and nCount 1 give size 6 with slots
        // 2 to 4 null.
        SetSize(nIndex + nCount);
    } else {
        INT_PTR nOld = m_nSize;
        SetSize(m_nSize + nCount);
        memmove(m_pData + nIndex + nCount, m_pData + nIndex, (nOld - nIndex) * sizeof(void*));
    }
    for (INT_PTR i = 0; i < nCount; i++) m_pData[nIndex + i] = newElement;
}

void CPtrArray::InsertAt(INT_PTR nStartIndex, const CPtrArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->m_nSize == 0) return;
    if (pNewArray == this) {
        // Opening the gap would shift the source itself, so a separate copy is inserted.
        CPtrArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, nullptr, pNewArray->m_nSize);
    memcpy(m_pData + nStartIndex, pNewArray->m_pData, pNewArray->m_nSize * sizeof(void*));
}

void CPtrArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    // Comparing nCount with the room left avoids adding two large values, which could overflow.
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
    INT_PTR nMove = m_nSize - (nIndex + nCount);
    if (nMove > 0) memmove(m_pData + nIndex, m_pData + nIndex + nCount, nMove * sizeof(void*));
    // The capacity stays as it was; FreeExtra gives the unused slots back.
    m_nSize -= nCount;
}
