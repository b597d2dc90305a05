// The game download dialog "游戏下载": one row per download item. An item
// downloads a game's (or the lobby's) installer from the web site into a
// ".ZQ" file in the user's application-data folder, renames it when
// complete, checks its signature and runs it with "/VERYSILENT". The lobby's
// global agent makes the dialog on first use and is the one way in.
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "components/downloader/DownLoad.h"
#include "controls/SkinButton.h"
#include "hall/plaza/res/DlgDownLoadRes.h"

// Item statuses.
#define DOWNLOAD_STATUS_NONE 0
#define DOWNLOAD_STATUS_CONNECT 1
#define DOWNLOAD_STATUS_LOADING 2
#define DOWNLOAD_STATUS_INSTALL 3
#define DOWNLOAD_STATUS_FAILED 4
#define DOWNLOAD_STATUS_FINISH 5

// Sent to the dialog after every status change of an item (wParam the item).
#define WM_DOWNLOAD_NOTIFY (WM_USER + 100)

// The file name an answer's url path names: the part after the last "/",
// cut before the first "?". False (and an empty name) unless that is a plain
// file name: no "\", ":", control characters or wildcards, not "." or "..",
// and short enough for the buffer.
bool GetDownLoadFileName(const wchar_t* pszUrlPath, wchar_t* pszName, size_t cchName);
// Percent of the body received, 0 while the total is unknown, never above 100.
DWORD GetDownLoadPercent(DWORD dwReceived, DWORD dwTotal);
// The address of "Download.aspx" on the download host; false when it would
// not fit in cchURL (at most 260) characters.
bool BuildDownLoadURL(const wchar_t* pszHost, DWORD dwUserStationID, int nLobbyStationID, DWORD dwLobbyVersion,
                      WORD wKindID, BYTE cbPackage, wchar_t* pszURL, size_t cchURL);

class CDlgDownLoad;

class CDownLoadItem : public CWnd, public IDownLoadSink {
public:
    CDownLoadItem();
    ~CDownLoadItem() override;

    // IZQUnknown
    bool Release() override;
    bool IsValid() override { return this != nullptr; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;
    // IDownLoadSink
    bool OnDownLoadError(int nErrorCode) override;
    bool OnDownLoadStatus(enDownLoadStatus DownLoadStatus) override;
    bool OnDownLoadData(void* pData, WORD wDataSize) override;
    bool OnDownLoadHead(DWORD dwTotalFileSize, const wchar_t* pszEntityTag, const wchar_t* pszUrlPath) override;

    // False unless the item is new or failed.
    bool StartDownLoad(const wchar_t* pszName, WORD wKindID, WORD wServerID, BYTE cbPackage);
    // Stops the download and marks the item failed (cancel).
    void CancelDownLoad();
    void SetOwner(CDlgDownLoad* pOwner) { m_pOwner = pOwner; }

    BYTE GetStatus() const { return m_cbStatus; }
    DWORD GetSpeed() const { return m_dwSpeed; }
    DWORD GetReceived() const { return m_dwReceived; }
    DWORD GetTotal() const { return m_dwTotal; }
    WORD GetKindID() const { return m_wKindID; }
    WORD GetServerID() const { return m_wServerID; }
    BYTE GetPackage() const { return m_cbPackage; }
    const wchar_t* GetName() const { return m_szName; }
    // The partial file's path (empty before the head came).
    const wchar_t* GetFilePath() const { return m_szFilePath; }
    const wchar_t* GetURL() const { return m_szURL; }

protected:
    bool Install();
    void FailItem();
    void CloseFile();
    void Notify();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    BYTE m_cbStatus;
    DWORD m_dwSpeed;
    DWORD m_dwSampleBytes;
    DWORD m_dwSampleTick;
    DWORD m_dwReceived;
    DWORD m_dwTotal;
    WORD m_wKindID;
    WORD m_wServerID;
    BYTE m_cbPackage;
    WCHAR m_szName[32];
    HANDLE m_hFile;
    WCHAR m_szFilePath[MAX_PATH];
    WCHAR m_szURL[260];
    CDownLoad m_DownLoad;
    CDlgDownLoad* m_pOwner;
    PROCESS_INFORMATION m_ProcessInfo;
};

class CDlgDownLoad : public CDialog {
public:
    CDlgDownLoad();
    ~CDlgDownLoad() override;

    bool AddDownLoad(const wchar_t* pszName, WORD wKindID, WORD wServerID, BYTE cbPackage);
    bool IsDownLoading(WORD wKindID);

    int GetItemCount() const { return m_ItemArray.GetCount(); }
    CDownLoadItem* GetItem(int nIndex) { return m_ItemArray[nIndex]; }
    WORD GetCurrentPage() const { return m_wCurrentPage; }
    WORD GetPageCount() const { return m_wPageCount; }
    WORD GetPageRows() const { return m_wPageRows; }
    WORD GetSelectedItem() const { return m_wSelectItem; }
    WORD GetFlashItem() const { return m_wFlashItem; }
    // The item under a client point, 0xFFFF for none.
    WORD HitTest(int x, int y);
    // Selects the item (0xFFFF: none) as a click does.
    void SelectItem(WORD wIndex);
    // Draws the whole client area.
    virtual void DrawDialog(CDC* pDC, int nWidth, int nHeight);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void RectifyDialog();
    void UpdateItemButtons();
    void DeleteItem(int nIndex);
    // "全部取消", close and Esc: asks, then closes everything.
    void CancelAll();
    void CloseWithoutUser();
    void TurnPage(int nStep);
    void CancelSelected();
    void RetrySelected();

    afx_msg LRESULT OnItemNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpWndPos);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    WORD m_wInitialised;
    WORD m_wCurrentPage;
    WORD m_wPageCount;
    WORD m_wPageRows;
    WORD m_wSelectItem;
    WORD m_wHotItem;
    WORD m_wFlashItem;
    WORD m_wFlashCount;
    CSkinButton m_btPrev;
    CSkinButton m_btNext;
    CSkinButton m_btCancelAll;
    CSkinButton m_btCancelOne;
    CSkinButton m_btRetry;
    CSkinButton m_btClose;
    CSkinButton m_btMin;
    int m_nRowWidth;
    int m_nRowHeight;
    int m_nProgressLength;
    int m_nProgressHeight;
    CArrayTemplate<CDownLoadItem*, CDownLoadItem*> m_ItemArray;
};
