// CAudioPlayer: one MP3 through MCI, its end notice sent to the player's window.
#include "Sound.h"

#include <digitalv.h>
#include <string.h>

namespace {

PFN_MCI_SEND_COMMAND g_pfnSendCommand = nullptr;

// A device may tell its end before it reads as stopped: looked at again.
const UINT_PTR IDT_AUDIO_END = 1;
const UINT AUDIO_END_PERIOD = 50;
const BYTE AUDIO_END_CHECKS = 40;

MCIERROR SendMci(MCIDEVICEID wDeviceID, UINT uMessage, DWORD_PTR dwFlags, DWORD_PTR dwParam) {
    return (g_pfnSendCommand != nullptr ? g_pfnSendCommand : mciSendCommandW)(wDeviceID, uMessage, dwFlags, dwParam);
}

}  // namespace

void CAudioPlayer::SetMciFunction(PFN_MCI_SEND_COMMAND pfnSendCommand) { g_pfnSendCommand = pfnSendCommand; }

BEGIN_MESSAGE_MAP(CAudioPlayer, CWnd)
    ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAudioPlayer::CAudioPlayer() : m_wDeviceID(0), m_pGameFrameDlg(nullptr), m_szAudioName(), m_cbEndChecks(0) {}

CAudioPlayer::~CAudioPlayer() {
    if (m_wDeviceID != 0) Close();
}

bool CAudioPlayer::Play(LPCWSTR pszFileName, bool bLoop) {
    if (m_wDeviceID != 0) Close();
    if (pszFileName == nullptr) return false;
    // no type flag: the system picks the device by the file
    MCI_OPEN_PARMSW Open = {};
    Open.dwCallback = reinterpret_cast<DWORD_PTR>(GetSafeHwnd());
    Open.lpstrDeviceType = L"MPEGAudio";
    Open.lpstrElementName = pszFileName;
    if (SendMci(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&Open)) != 0) return false;
    m_wDeviceID = Open.wDeviceID;
    MCI_PLAY_PARMS PlayParms = {};
    PlayParms.dwCallback = reinterpret_cast<DWORD_PTR>(GetSafeHwnd());
    DWORD dwFlags = MCI_NOTIFY | (bLoop ? MCI_DGV_PLAY_REPEAT : 0);
    MCIERROR Error = SendMci(m_wDeviceID, MCI_PLAY, dwFlags, reinterpret_cast<DWORD_PTR>(&PlayParms));
    wcsncpy(m_szAudioName, pszFileName, MAX_PATH - 1);
    m_szAudioName[MAX_PATH - 1] = 0;
    // a device that does not play would keep its player busy for good
    if (Error != 0) Close();
    return Error == 0;
}

bool CAudioPlayer::RePlay() {
    if (m_wDeviceID == 0) return true;
    MCI_PLAY_PARMS PlayParms = {};
    PlayParms.dwCallback = reinterpret_cast<DWORD_PTR>(GetSafeHwnd());
    SendMci(m_wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&PlayParms));
    return true;
}

bool CAudioPlayer::Pause() { return SendDeviceCommand(MCI_PAUSE); }

bool CAudioPlayer::Resume() { return SendDeviceCommand(MCI_RESUME); }

bool CAudioPlayer::Stop() { return SendDeviceCommand(MCI_STOP); }

bool CAudioPlayer::SendDeviceCommand(UINT uMessage) {
    if (m_wDeviceID != 0) SendMci(m_wDeviceID, uMessage, 0, 0);
    return true;
}

bool CAudioPlayer::Close() {
    SendDeviceCommand(MCI_CLOSE);
    m_wDeviceID = 0;
    if (m_cbEndChecks != 0 && GetSafeHwnd() != nullptr) KillTimer(IDT_AUDIO_END);
    m_cbEndChecks = 0;
    return true;
}

bool CAudioPlayer::IsDeviceBusy() {
    MCI_STATUS_PARMS Status = {};
    Status.dwItem = MCI_STATUS_MODE;
    return SendMci(m_wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&Status)) == 0 &&
           (Status.dwReturn == MCI_MODE_PLAY || Status.dwReturn == MCI_MODE_PAUSE);
}

LRESULT CAudioPlayer::OnMciNotify(WPARAM wParam, LPARAM lParam) {
    // A notice of a track closed before comes while the current track still
    // plays (its device id may be the current one's again, and some drivers
    // send 0): only the track that ended closes its device.
    if (m_wDeviceID == 0 || (lParam != 0 && (MCIDEVICEID)lParam != m_wDeviceID)) return 0;
    if (!IsDeviceBusy()) {
        Close();
    } else if (wParam == MCI_NOTIFY_SUCCESSFUL && GetSafeHwnd() != nullptr) {
        // the end told before the device stopped, or an old track's
        m_cbEndChecks = AUDIO_END_CHECKS;
        SetTimer(IDT_AUDIO_END, AUDIO_END_PERIOD, nullptr);
    }
    return 0;
}

void CAudioPlayer::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_AUDIO_END || m_cbEndChecks == 0) return;
    if (m_wDeviceID != 0 && !IsDeviceBusy()) {
        Close();
        return;
    }
    if (--m_cbEndChecks == 0 || m_wDeviceID == 0) {
        KillTimer(IDT_AUDIO_END);
        m_cbEndChecks = 0;
    }
}
