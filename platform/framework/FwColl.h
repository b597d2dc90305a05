// Collections of the framework: CPtrArray.
#pragma once
#include "framework/FwObject.h"

// CPtrArray: a growable array of untyped pointers; the caller owns what they
// point at. A bad index or count raises CInvalidArgException (the array is
// then unchanged), running out of memory CMemoryException.
class FW_API CPtrArray : public CObject {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray();
    ~CPtrArray() override;
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    // New slots are null; nGrowBy -1 keeps the growth step.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    void* GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, void* newElement);
    void*& ElementAt(INT_PTR nIndex);
    void* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    void*& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const void** GetData() const { return const_cast<const void**>(m_pData); }
    void** GetData() { return m_pData; }

    // Grows the array (null slots) when nIndex is past its end.
    void SetAtGrow(INT_PTR nIndex, void* newElement);
    INT_PTR Add(void* newElement);
    // The index of the first appended element.
    INT_PTR Append(const CPtrArray& src);
    void Copy(const CPtrArray& src);
    // Past the end, the gap is filled with null slots.
    void InsertAt(INT_PTR nIndex, void* newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CPtrArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

private:
    void** m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    INT_PTR m_nGrowBy;   // 0: a step that grows with the size
};
