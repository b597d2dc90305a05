// The avatar view, the picker's grid and the picker of AvatarView.dll.
#pragma once
#include "framework/framework.h"
#include "components/avatarview/IAvatarView.h"
#include "controls/SkinImage.h"
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "controls/SkinScrollBar.h"

// Sizes the image array and is the count reported to callers. Raising it needs matching FACE_n
// resources.
#define AVATAR_FACE_COUNT 20
// Posted by the grid to the picker at a click on a face (wParam = lParam = index).
#define WM_FACE_LIST_HIT (WM_USER + 491)

// This library's module.
HINSTANCE GetAvatarModule();

class CAvatarView : public IAvatarView {
public:
    CAvatarView();
    virtual ~CAvatarView();

    ZQ_DECLARE_RELEASE_ISVALID(CAvatarView)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    BYTE GetFaceCount() override { return m_cbFaceCount; }
    // Custom faces of other sizes are stretched to this width and height when drawn.
    int GetFaceWidth() override { return 48; }
    int GetFaceHeight() override { return 48; }
    void DrawUserFace(CDC* pDC, int nXPos, int nYPos, BYTE cbFaceIndex, DWORD dwUserID, BYTE cbCustomFaceVer,
                      bool bOffLine, bool bFramed) override;

    // Reads a custom face file into image: false (and nothing kept) for a
    // missing, oversized, undecodable or oddly sized picture.
    static bool LoadCustomFace(const wchar_t* pszFileName, CImage& Image);

protected:
    // Upper bound for face indexes in DrawUserFace, so it must not exceed the length of
    // m_FaceImages.
    BYTE m_cbFaceCount;
    CPngImage m_FaceImages[AVATAR_FACE_COUNT];
    CPngImage m_FaceFrame;
    CPngImage m_OffLineFrame;
    // Ends with a backslash, or is empty when the module's path could not be read.
    WCHAR m_szLibraryFolder[MAX_PATH];
};

// A child window that lays its cells out in rows, keeps the selection and the scroll position, and
// posts WM_FACE_LIST_HIT to its parent. Positions are in pixels, not rows.
class CFaceListView : public CWnd {
public:
    // NO_FACE is the top BYTE value, which leaves 0 to 254 for real cells. CELL is the step from
    // one cell to the next, and LINE_STEP is in pixels.
    enum { NO_FACE = 255, CELL = 55, LINE_STEP = 10 };
    CFaceListView();
    ~CFaceListView() override;

    BOOL CreateGrid(CWnd* pParent, UINT nID);
    void SetFaceInfo(BYTE cbCustomFace, DWORD dwUserID);
    void SetItemCount(BYTE cbItemCount);
    BYTE GetSelectIndex() const { return m_cbSelectIndex; }
    IAvatarView* GetAvatarView() { return &m_AvatarView; }
    // The cell index at the point, or NO_FACE.
    BYTE HitTest(CPoint point) const;
    // Works out columns, rows, margin and scroll limits again. Needed after a change of window
    // size or item count.
    void RectifyLayout();

protected:
    CPoint CellCorner(int nIndex) const;
    void DrawCell(CDC* pDC, int nIndex);
    // Limits the position to the valid range, then moves the picture and the bar together.
    void ScrollTo(int nPosition);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

public:
    BYTE m_cbItemCount;
    BYTE m_cbSelectIndex;
    // Nonzero makes a click on the face already selected count as a new choice.
    BYTE m_cbCustomFace;
    DWORD m_dwUserID;
    int m_nPageHeight;
    int m_nRows;
    int m_nColumns;
    int m_nScrollPos;
    int m_nLeftMargin;
    // Height of all rows together, not the largest scroll position. 20 faces in 5 columns give 4 *
    // 55 = 220; with a page of 107 the position ends at 113.
    int m_nMaxScroll;
    int m_nScrollBarWidth;

protected:
    CPngImage m_CellFrame;
    CPngImage m_SelectFrame;
    CAvatarView m_AvatarView;
    CSkinScrollBar m_SkinScrollBar;
};

class CFaceSelectControl : public CRgnDialog, public IFaceSelectControl {
public:
    CFaceSelectControl();
    ~CFaceSelectControl() override;

    // Deletes the object, so it must come from new and must not be used after this call.
    bool Release() override {
        if (IsValid()) delete this;
        return true;
    }
    bool IsValid() override { return ZQIsValidAddress(this, sizeof(CFaceSelectControl), true); }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    void RefreshFaceList() override;
    bool ShowFaceSelect(tagFaceSelectInfo FaceSelectInfo) override;
    // The grid owns this view, so the pointer is good for as long as the picker exists.
    IAvatarView* GetAvatarView() override { return m_FaceListView.GetAvatarView(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void Notify(BYTE cbFace);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnFaceListHit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CSkinButton m_btOK;
    CSkinButton m_btCancel;
    CFaceListView m_FaceListView;
    CPngImage m_ImageBack;
    BYTE m_cbResult;
    WORD m_wNotifyMessage;
    CWnd* m_pNotifyWnd;
};
