// CArrayTemplate: the growable array of plain-data elements shared by every
// module. Elements are copied bytewise, removed slots are cleared to zero and
// no element destructor ever runs; an array of pointers does not own them.
#pragma once

#include "framework/FwDefs.h"
#include "framework/FwObject.h"
#include "framework/FwApp.h"
#include <limits.h>
#include <new>
#include <string.h>

template <class TYPE, class ARG_TYPE>
class CArrayTemplate : public CObject {
public:
    CArrayTemplate() : m_pItems(nullptr), m_nCapacity(0), m_nGrowBy(0), m_nCount(0) {}
    virtual ~CArrayTemplate() {
        delete[] reinterpret_cast<BYTE*>(m_pItems);
        m_pItems = nullptr;
    }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    TYPE* GetData() { return m_pItems; }
    const TYPE* GetData() const { return m_pItems; }

    TYPE& ElementAt(int nIndex) {
        CheckIndex(nIndex);
        return m_pItems[nIndex];
    }
    const TYPE& ElementAt(int nIndex) const {
        CheckIndex(nIndex);
        return m_pItems[nIndex];
    }
    TYPE GetAt(int nIndex) const { return ElementAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
    const TYPE& operator[](int nIndex) const { return ElementAt(nIndex); }

    // Makes the capacity at least nNewSize.
    void GrowTo(int nNewSize) {
        if (nNewSize <= m_nCapacity) return;
        int nStep = m_nGrowBy;
        if (nStep == 0) {
            nStep = m_nCount / 8;
            if (nStep < 4) nStep = 4;
            if (nStep > 1024) nStep = 1024;
        }
        if (nNewSize > INT_MAX - nStep) AfxThrowMemoryException();
        int nCapacity = nNewSize + nStep;
        if ((size_t)nCapacity > ((size_t)-1) / sizeof(TYPE)) AfxThrowMemoryException();
        BYTE* pNew = new (std::nothrow) BYTE[(size_t)nCapacity * sizeof(TYPE)];
        if (pNew == nullptr) AfxThrowMemoryException();
        if (m_nCount > 0) memcpy(pNew, (const void*)m_pItems, (size_t)m_nCount * sizeof(TYPE));
        memset(pNew + (size_t)m_nCount * sizeof(TYPE), 0, (size_t)(nCapacity - m_nCount) * sizeof(TYPE));
        delete[] reinterpret_cast<BYTE*>(m_pItems);
        m_pItems = reinterpret_cast<TYPE*>(pNew);
        m_nCapacity = nCapacity;
    }

    void SetSize(int nNewSize) {
        if (nNewSize < 0) AfxThrowInvalidArgException();
        GrowTo(nNewSize);
        if (nNewSize < m_nCount) {
            ClearSlots(nNewSize, m_nCount - nNewSize);
        } else {
            for (int i = m_nCount; i < nNewSize; i++) ::new ((void*)(m_pItems + i)) TYPE();
        }
        m_nCount = nNewSize;
    }

    int Add(ARG_TYPE newElement) {
        // The argument may lie in this array's buffer, which growing frees.
        TYPE copy(newElement);
        int nIndex = m_nCount;
        if (nIndex == INT_MAX) AfxThrowMemoryException();
        SetSize(nIndex + 1);
        m_pItems[nIndex] = copy;
        return nIndex;
    }

    // Inserts nCount copies of newElement before nIndex; an index past the
    // end leaves default (zero) elements between the old end and nIndex.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
        if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
        TYPE copy(newElement);
        if (nIndex < m_nCount) {
            if (m_nCount > INT_MAX - nCount) AfxThrowMemoryException();
            int nOldCount = m_nCount;
            SetSize(m_nCount + nCount);
            memmove((void*)(m_pItems + nIndex + nCount), (const void*)(m_pItems + nIndex),
                    (size_t)(nOldCount - nIndex) * sizeof(TYPE));
            ClearSlots(nIndex, nCount);
            for (int i = 0; i < nCount; i++) ::new ((void*)(m_pItems + nIndex + i)) TYPE();
        } else {
            if (nIndex > INT_MAX - nCount) AfxThrowMemoryException();
            SetSize(nIndex + nCount);
        }
        for (int i = 0; i < nCount; i++) m_pItems[nIndex + i] = copy;
    }

    // Removes nCount elements from nIndex; the vacated slots at the end are
    // cleared, since growing again hands them out as new elements.
    void RemoveAt(int nIndex, int nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex > m_nCount - nCount) AfxThrowInvalidArgException();
        if (nCount == 0) return;
        int nMove = m_nCount - (nIndex + nCount);
        if (nMove > 0)
            memmove((void*)(m_pItems + nIndex), (const void*)(m_pItems + nIndex + nCount),
                    (size_t)nMove * sizeof(TYPE));
        m_nCount -= nCount;
        ClearSlots(m_nCount, nCount);
    }

    void RemoveAll() {
        if (m_nCount > 0) {
            ClearSlots(0, m_nCount);
            m_nCount = 0;
        }
    }

    // Appends every element of another array; returns the new count.
    int Append(const CArrayTemplate& src) {
        if (&src == this) AfxThrowInvalidArgException();
        if (src.m_nCount == 0) return m_nCount;
        if (m_nCount > INT_MAX - src.m_nCount) AfxThrowMemoryException();
        GrowTo(m_nCount + src.m_nCount);
        memcpy((void*)(m_pItems + m_nCount), (const void*)src.m_pItems, (size_t)src.m_nCount * sizeof(TYPE));
        m_nCount += src.m_nCount;
        return m_nCount;
    }

protected:
    TYPE* m_pItems;
    int m_nCapacity;
    int m_nGrowBy;
    int m_nCount;

private:
    CArrayTemplate(const CArrayTemplate&) = delete;
    CArrayTemplate& operator=(const CArrayTemplate&) = delete;

    void CheckIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount) AfxThrowInvalidArgException();
    }
    void ClearSlots(int nFirst, int nCount) {
        memset((void*)(m_pItems + nFirst), 0, (size_t)nCount * sizeof(TYPE));
    }
};
