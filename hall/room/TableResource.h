// The table pictures and positions of one game kind: "TableConfig.ini" and
// the table pictures of the kind's folder under the program folder, with
// HallRes's pictures where the folder has none (and for match rooms).
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "ServerList.h"
#include "framework/FwImage.h"

#define TABLE_LAYOUT_COUNT 9
#define TABLE_CHAIR_MAX 100

// The kind folder and the TableBoard library come from the kind's process
// name: the name up to its first '.', at most 63 characters. False (and an
// empty folder) for a name that is not a plain file name.
bool GetTableKindFolder(LPCWSTR pszProcessName, WCHAR szFolder[64]);

class CTableResource {
public:
    CTableResource();
    ~CTableResource();
    CTableResource(const CTableResource&) = delete;
    CTableResource& operator=(const CTableResource&) = delete;

    // Where the kind folders lie (with a trailing '\') and the module of
    // HallRes's pictures; by default the lobby's program folder and HallRes.
    void SetResourcePlaces(LPCWSTR pszProgramFolder, HINSTANCE hHallRes);

    // Loads everything from the kind folder; false leaves the resource empty.
    bool LoadTableResource(LPCWSTR pszKindFolder, WORD wChairCount, const tagGameServerInfo* pServer);
    void DestroyTableResource();

public:
    WORD m_wTableWidth;
    WORD m_wTableHeight;
    WORD m_wChairCount;
    POINT m_ptLock;
    RECT m_rcTableID;
    POINT m_ptReady[TABLE_LAYOUT_COUNT][TABLE_CHAIR_MAX];
    RECT m_rcAccounts[TABLE_LAYOUT_COUNT][TABLE_CHAIR_MAX];
    RECT m_rcChair[TABLE_LAYOUT_COUNT][TABLE_CHAIR_MAX];
    COLORREF m_crAccounts;
    COLORREF m_crNote;
    COLORREF m_crTableID;
    int m_nDrawStyle[TABLE_LAYOUT_COUNT][TABLE_CHAIR_MAX];
    CImage m_ImageFaceBack;
    CImage m_ImageLock;
    CImage m_ImageReady;
    CImage m_ImageFocus;
    CImage m_ImagePlaying;
    CImage m_ImageNormal;
    CImage m_ImageFill;

private:
    void ZeroPositions();
    HINSTANCE HallRes() const;

    WCHAR m_szProgramFolder[MAX_PATH];
    HINSTANCE m_hHallRes;
    bool m_bPlacesSet;
};
