// CGameClientDlg: start-up of the frame, the sounds and voices, and the
// options stored in the program's profile.
#include "games/tileclient/GameClientDlg.h"
#include "components/courier/Courier.h"
#include "games/tileclient/CardControl.h"
#include "games/tileclient/GameOption.h"

// Start-up, options and sound for the game client's dialog. InitGameFrame reads the stored
// options, starts the music and the sound device and creates the phrase and voice control;
// OnGameOptionSet and OnDestroy write options back to the profile. A sound request passes through
// three stages: a Play method checks that game sounds are on, a Path method turns a name, tile or
// action code into a file path, and PlayFile loads and plays it. The Path methods depend on the
// cached program path and, for voices, on the player's gender and the voice set chosen on the
// table.
#define ASSERT_CHECK(x) AssertCode((x), L".\\GameClientSound", __LINE__)

static const wchar_t kOptionSection[] = L"GameOption";
static const wchar_t kBackgroundMusic[] = L"TileWild\\sound\\BACKGROUND.mp3";

bool CGameClientDlg::InitGameFrame() {
    // The program's own icon (TableCore's resources are searched first while the frame is made).
    HICON hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    // LoadIconW returns a shared icon, so nothing here has to destroy it. If it can't be found,
    // the window keeps the icon it has.
    if (hIcon != nullptr) {
        SendMessage(WM_SETICON, ICON_BIG, (LPARAM)hIcon);
        SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)hIcon);
    }
    PlayMp3SoundBG(kBackgroundMusic, true);
    CWinApp* pApp = AfxGetApp();
    // A missing entry or a missing application object counts as 1, so animation is on by default.
    // Only the stored value 1 turns it on; 0 or 2 gives off.
    UINT uAnimate = pApp != nullptr ? pApp->GetProfileInt(kOptionSection, L"EnableAnimate", 1) : 1;
    m_pTable->SetAnimate(uAnimate == 1);
    m_dwAutoWin = pApp != nullptr ? pApp->GetProfileInt(kOptionSection, L"AutoConfig", 1) : 1;
    m_DirectSound.InitDirectSound(this);
    g_CardResource.LoadImages();

    // The parameter block must be complete before CreateControl below receives its address. It is
    // a member, so it stays valid as long as the dialog does.
    m_PhraseParam.uBackImageID = 265;
    m_PhraseParam.uPageUpImageID = 266;
    m_PhraseParam.uPageDownImageID = 267;
    m_PhraseParam.pszLineImage = L"LINE";
    m_PhraseParam.nMargin = 10;
    m_PhraseParam.nTop = 7;
    m_PhraseParam.nBottom = 38;
    m_PhraseParam.nRowCount = 10;
    m_PhraseParam.nTransparency = 10;
    m_PhraseParam.crText = 0x80BBF5;
    // If the component can't be loaded, the dialog runs without the phrase control and start-up
    // still succeeds.
    if (m_PhraseVoiceModule.LoadComponent() && m_PhraseVoiceModule.m_pInterface != nullptr) {
        m_PhraseVoiceModule.m_pInterface->CreateControl(&m_PhraseParam, this);
        m_PhraseVoiceModule.m_pInterface->SetPhraseSink(this);
    }
    return true;
}

void CGameClientDlg::OnDestroy() {
    CGameFrameDlg::OnDestroy();
    // The AutoConfig value lives in m_dwAutoWin while the dialog runs and is saved here, unlike
    // EnableAnimate, which OnGameOptionSet writes as soon as the options are accepted.
    if (AfxGetApp() != nullptr) AfxGetApp()->WriteProfileInt(kOptionSection, L"AutoConfig", (int)m_dwAutoWin);
}

bool CGameClientDlg::OnEnableBGSoundChanged() {
    if (IsEnableBGSound())
        PlayMp3SoundBG(kBackgroundMusic, true);
    else
        StopMp3SoundBG();
    return true;
}

void CGameClientDlg::OnGameOptionSet() {
    // The dialog object starts from the current settings, so an option the player leaves alone is
    // applied again with its old value.
    CGameOption Option(this);
    Option.m_bEnableMusic = IsEnableBGSound() ? 1 : 0;
    Option.m_bEnableSound = IsEnableGameSound() ? 1 : 0;
    Option.m_bAllowLookon = IsAllowUserLookon() ? 1 : 0;
    Option.m_bEnableAnimate = m_pTable->IsAnimate() ? 1 : 0;
    // Anything but OK leaves before the first setter, so cancelling changes neither the running
    // settings nor the profile.
    if (Option.DoModal() != IDOK) return;
    EnableBGSound(Option.m_bEnableMusic != 0);
    EnableGameSound(Option.m_bEnableSound != 0);
    AllowUserLookon(0, Option.m_bAllowLookon != 0);
    m_pTable->SetAnimate(Option.m_bEnableAnimate != 0);
    if (AfxGetApp() != nullptr)
        AfxGetApp()->WriteProfileInt(kOptionSection, L"EnableAnimate", Option.m_bEnableAnimate != 0 ? 1 : 0);
}

// ---- Paths

const wchar_t* CGameClientDlg::GetProgramPath() {
    // The path is worked out on the first call and cached; an empty first character marks it as
    // not yet known. It is the program's full path in capitals, cut at the first ".EXE", so
    // C:\Play\Tile.exe gives C:\PLAY\TILE, and sounds are looked for below that folder.
    if (m_szProgramPath[0] == 0) {
        wchar_t szPath[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, szPath, MAX_PATH);
        szPath[MAX_PATH - 1] = 0;
        _wcsupr(szPath);
        wchar_t* pszExe = wcsstr(szPath, L".EXE");
        if (pszExe != nullptr) *pszExe = 0;
        // wcsncpy adds no terminator when it fills its limit, hence the explicit zero in the last
        // element.
        wcsncpy(m_szProgramPath, szPath, MAX_PATH - 1);
        m_szProgramPath[MAX_PATH - 1] = 0;
    }
    return m_szProgramPath;
}

bool CGameClientDlg::IsFemale(WORD wChairID) {
    const tagUserData* pUser = GetUserData(wChairID);
    // An empty chair counts as female, so a voice can still be chosen when the player's data is
    // not there.
    return pUser == nullptr || pUser->cbGender == 1;
}

// The folder and the file joined, 260 characters in all.
static CString JoinPath(const wchar_t* pszFolder, const wchar_t* pszFile) {
    wchar_t szPath[MAX_PATH] = L"";
    wcsncpy(szPath, pszFolder, MAX_PATH - 1);
    size_t n = wcslen(szPath);
    // The file name gets only the space the folder left: after a folder of 250 characters, 9 more
    // are copied. A null file name returns the folder alone.
    if (pszFile != nullptr && n < MAX_PATH - 1) wcsncpy(szPath + n, pszFile, MAX_PATH - 1 - n);
    szPath[MAX_PATH - 1] = 0;
    return CString(szPath);
}

CString CGameClientDlg::WaveSoundPath(const wchar_t* pszName) {
    wchar_t szPath[MAX_PATH] = L"";
    _snwprintf(szPath, MAX_PATH - 1, L"%s\\Sound\\%s.wav", GetProgramPath(), pszName);
    // _snwprintf leaves the text unterminated when it is cut short, so the last element is set by
    // hand. The other path builders do the same.
    szPath[MAX_PATH - 1] = 0;
    return CString(szPath);
}

CString CGameClientDlg::TileVoicePath(WORD wChairID, BYTE cbTile) {
    if (!CGameLogic::IsTileValid(cbTile)) {
        ASSERT_CHECK(FALSE);
        return CString();
    }
    bool bFemale = IsFemale(wChairID);
    // The high four bits hold the suit and the low four the value. Tile 0x25 is suit 2, value 5:
    // T_5.wav in the first voice set, and TONG-w5.wav or TONG-m5.wav in the second.
    BYTE cbSuit = cbTile >> 4, cbValue = cbTile & 0x0F;
    wchar_t szFolder[MAX_PATH] = L"", szFile[MAX_PATH] = L"";
    if (m_pTable->IsFirstVoiceSet()) {
        _snwprintf(szFolder, MAX_PATH - 1, bFemale ? L"%s\\Sound\\PT\\Girl\\" : L"%s\\Sound\\PT\\", GetProgramPath());
        if (cbSuit == 0) _snwprintf(szFile, MAX_PATH - 1, L"W_%d.wav", cbValue);
        else if (cbSuit == 1) _snwprintf(szFile, MAX_PATH - 1, L"S_%d.wav", cbValue);
        else if (cbSuit == 2) _snwprintf(szFile, MAX_PATH - 1, L"T_%d.wav", cbValue);
        else if (cbSuit == 3 && cbValue >= 1 && cbValue <= 7) _snwprintf(szFile, MAX_PATH - 1, L"F_%d.wav", cbValue);
    } else {
        // Here the gender is part of the file name, not of the folder. Tile 0x11 has three
        // recordings, picked at random: its 1 is followed by a digit from 1 to 3, as in
        // TIAO-w12.wav, while other tiles of that suit end in their value alone.
        _snwprintf(szFolder, MAX_PATH - 1, L"%s\\Sound\\GZ\\", GetProgramPath());
        const wchar_t* pszSex = bFemale ? L"w" : L"m";
        if (cbSuit == 0) _snwprintf(szFile, MAX_PATH - 1, L"万\\WANG-%s%d.wav", pszSex, cbValue);
        else if (cbSuit == 1 && cbValue == 1)
            _snwprintf(szFile, MAX_PATH - 1, L"条\\TIAO-%s1%ld.wav", pszSex, (long)(rand() % 3 + 1));
        else if (cbSuit == 1) _snwprintf(szFile, MAX_PATH - 1, L"条\\TIAO-%s%d.wav", pszSex, cbValue);
        else if (cbSuit == 2) _snwprintf(szFile, MAX_PATH - 1, L"筒\\TONG-%s%d.wav", pszSex, cbValue);
    }
    szFolder[MAX_PATH - 1] = 0;
    szFile[MAX_PATH - 1] = 0;
    return JoinPath(szFolder, szFile);
}

CString CGameClientDlg::ActionVoicePath(WORD wChairID, BYTE cbCode, BYTE cbKongKind, bool bSelfDraw) {
    bool bFemale = IsFemale(wChairID);
    wchar_t szFolder[MAX_PATH] = L"", szFile[128] = L"";
    if (m_pTable->IsFirstVoiceSet()) {
        // This set has one recording for each action, and the three chow codes share one. The kong
        // kind and the self-draw flag matter only in the second set.
        _snwprintf(szFolder, MAX_PATH - 1, bFemale ? L"%s\\Sound\\PT\\Girl\\" : L"%s\\Sound\\PT\\", GetProgramPath());
        switch (cbCode) {
        case ACT_CHOW_LOW:
        case ACT_CHOW_MID:
        case ACT_CHOW_HIGH: wcscpy(szFile, L"CHI.wav"); break;
        case ACT_PUNG: wcscpy(szFile, L"PENG.wav"); break;
        case ACT_KONG: wcscpy(szFile, L"GANG.wav"); break;
        case ACT_LISTEN: wcscpy(szFile, L"TING.wav"); break;
        case ACT_WIN: wcscpy(szFile, L"CHI_HU.wav"); break;
        case ACT_FLOWER: wcscpy(szFile, L"REPLACE.wav"); break;
        default: ASSERT_CHECK(FALSE); return CString();
        }
    } else {
        _snwprintf(szFolder, MAX_PATH - 1, bFemale ? L"%s\\Sound\\GZ\\女\\" : L"%s\\Sound\\GZ\\男\\", GetProgramPath());
        // Each rand() range must match the number of recordings on disk: rand() % 3 + 1 gives 1 to
        // 3. An action without a case asserts and returns an empty path, which PlayFile ignores.
        switch (cbCode) {
        case ACT_PUNG: _snwprintf(szFile, 127, L"碰\\碰%ld.wav", (long)(rand() % 3 + 1)); break;
        case ACT_KONG:
            if (cbKongKind == 1) _snwprintf(szFile, 127, L"杠\\打杠%ld.wav", (long)(rand() % 2 + 1));
            else if (cbKongKind == 2) _snwprintf(szFile, 127, L"杠\\明杠%ld.wav", (long)(rand() % 2 + 1));
            else if (cbKongKind == 3) _snwprintf(szFile, 127, L"杠\\暗杠%ld.wav", (long)(rand() % 3 + 1));
            break;
        case ACT_LISTEN: wcscpy(szFile, L"报听.wav"); break;
        case ACT_WIN:
            if (bSelfDraw) _snwprintf(szFile, 127, L"自摸\\自摸%ld.wav", (long)(rand() % 5 + 1));
            else _snwprintf(szFile, 127, L"胡\\胡%ld.wav", (long)(rand() % 6 + 1));
            break;
        default: ASSERT_CHECK(FALSE); return CString();
        }
    }
    szFolder[MAX_PATH - 1] = 0;
    szFile[127] = 0;
    return JoinPath(szFolder, szFile);
}

// ---- Playing

void CGameClientDlg::PlayFile(const CString& strPath) {
    if (strPath.IsEmpty()) return;
    DWORD dwSound = m_DirectSound.CreateFromFile(strPath, 0x8000);
    // A zero handle means there is no sound to play, so the failure passes silently.
    if (dwSound != 0) m_DirectSound.Play(dwSound, 0, 0, 0);
}

void CGameClientDlg::PlayWaveSound(const wchar_t* pszName) {
    if (!IsEnableGameSound()) return;
    PlayFile(WaveSoundPath(pszName));
}

void CGameClientDlg::PlayTileVoice(WORD wChairID, BYTE cbTile) {
    // The switch is tested before the path is built, so with sounds off no tile is checked and no
    // random recording is drawn.
    if (!IsEnableGameSound()) return;
    PlayFile(TileVoicePath(wChairID, cbTile));
}

void CGameClientDlg::PlayActionVoice(WORD wChairID, BYTE cbCode, BYTE cbKongKind, bool bSelfDraw) {
    if (!IsEnableGameSound()) return;
    PlayFile(ActionVoicePath(wChairID, cbCode, cbKongKind, bSelfDraw));
}
