// The game's sound: CDirectSound plays short wave effects through one
// DirectSound device shared by the process, CWaveFile reads their RIFF WAVE
// data (files and "WAVE"/"WAV" resources), CAudioPlayer plays one MP3 through
// MCI in a small window of its own.
#pragma once

#include "framework/framework.h"
#include "GlobalModule.h"  // TABLECORE_CLASS

#include <mmsystem.h>
#include <dsound.h>

#define MAX_SOUND_BUFFER 63
// Posted to the notify thread with a new stop event in wParam.
#define WM_ADD_NOTIFY_EVENT (WM_USER + 1)

class CDirectSound;
class CGameFrameDlg;

// A RIFF WAVE reader over the multimedia file functions: a buffered file, or
// a copy of a resource opened as a memory file. Every read stays inside its
// chunk; the data size is what the file holds of the data chunk.
class TABLECORE_CLASS CWaveFile {
public:
    CWaveFile();
    ~CWaveFile();
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

    // A file by its path; when it cannot be opened, the name as a "WAVE" then
    // "WAV" resource of the program.
    HRESULT Open(LPCWSTR pszFileName);
    // A "WAVE" then "WAV" resource of the program only.
    HRESULT OpenResource(LPCWSTR pszResource);
    // A copy of the bytes, read as a memory file.
    HRESULT OpenMemory(const BYTE* pcbData, DWORD dwSize);
    HRESULT Close();
    // Back to the start of the data chunk.
    HRESULT ResetFile();
    // Copies up to dwSize bytes of the data chunk; *pdwRead the count.
    HRESULT Read(BYTE* pBuffer, DWORD dwSize, DWORD* pdwRead);

    DWORD GetSize() const { return m_dwSize; }
    WAVEFORMATEX* GetFormat() const { return m_pwfx; }
    // The size of the format (16 + 2 + cbSize for other than PCM).
    DWORD GetFormatSize() const;

protected:
    HRESULT Begin(HMMIO hmmio, DWORD dwFileSize);
    HRESULT ReadMMIO();
    // Seeks past the chunk head found at or after dwFrom.
    bool FindChunk(FOURCC fccChunk, DWORD dwFrom, MMCKINFO& ckFound);

    HMMIO m_hmmio;
    WAVEFORMATEX* m_pwfx;
    MMCKINFO m_ckRiff;
    MMCKINFO m_ck;
    DWORD m_dwSize;
    DWORD m_dwLeft;
    DWORD m_dwFileSize;
    BYTE* m_pResourceBuffer;
};

// The event sink of a CDirectSound: play and stop of the sounds played with
// notify set. OnSoundStop comes on the notify thread.
class IDirectSoundEvent {
public:
    virtual void OnSoundPlay(DWORD dwSoundID) = 0;
    virtual void OnSoundStop(DWORD dwSoundID) = 0;
};

// One DirectSound buffer of a CDirectSound and the sound loaded into it.
class CSoundBuffer {
public:
    CSoundBuffer(WORD wIndex, CDirectSound* pOwner, IDirectSound* pDevice, HANDLE hStopEvent);
    virtual ~CSoundBuffer();
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    // Index in the low word, generation in the high word; never 0.
    DWORD GetSoundID() const { return MAKELONG(m_wIndex, m_wGeneration); }
    // Playing with its DirectSound buffer and its wave data.
    bool IsBusy() const;
    // Next generation, enabled, without notify, buffer and wave data.
    void Recycle();
    // Keeps the wave, makes its DirectSound buffer, fills it and sets the
    // stop notification; false leaves the buffer recycled.
    bool Fill(CWaveFile* pWaveFile, DWORD dwFlags);
    // Reads the whole wave data into the DirectSound buffer again.
    bool Refill();

    WORD m_wIndex;
    WORD m_wGeneration;
    BOOL m_bEnabled;
    BOOL m_bNotify;
    volatile BOOL m_bPlaying;
    CWaveFile* m_pWaveFile;
    IDirectSound* m_pDevice;
    IDirectSoundBuffer* m_pBuffer;
    HANDLE m_hStopEvent;
    CDirectSound* m_pOwner;

private:
    void Release();
    bool Restore();
};

// The worker that waits on the stop events of a CDirectSound's buffers and
// on its message queue (new events come as WM_ADD_NOTIFY_EVENT).
class CSoundNotifyThread {
public:
    CSoundNotifyThread();
    virtual ~CSoundNotifyThread();
    CSoundNotifyThread(const CSoundNotifyThread&) = delete;
    CSoundNotifyThread& operator=(const CSoundNotifyThread&) = delete;

    // Copies the handles and starts; returns once the thread takes messages.
    bool StartThread(CDirectSound* pOwner, const HANDLE* phEvents, DWORD dwCount);
    bool StopThread(DWORD dwMillSeconds = INFINITE);
    bool IsRunning() const { return m_bRunning != FALSE; }
    DWORD GetThreadID() const { return m_dwThreadID; }

private:
    static unsigned __stdcall ThreadFunction(void* pParam);
    void Run();

    volatile BOOL m_bRunning;
    DWORD m_dwThreadID;
    HANDLE m_hThread;
    HANDLE m_hEvents[MAX_SOUND_BUFFER];
    DWORD m_dwEventCount;
    CDirectSound* m_pOwner;
    HANDLE m_hReady;
};

typedef HRESULT(WINAPI* PFN_DIRECTSOUND_CREATE)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);
typedef VOID(WINAPI* PFN_SOUND_SLEEP)(DWORD);

class TABLECORE_CLASS CDirectSound {
public:
    CDirectSound();
    virtual ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    // Opens the shared device (retried while it is busy or has no driver),
    // makes two spare buffers and starts the notify thread.
    void InitDirectSound(CWnd* pWnd);
    // Back to constructed; the shared device stays.
    void ResetDirectSound();
    BOOL IsValid();
    void SetSoundEventSink(IDirectSoundEvent* pSink) { m_pSink = pSink; }

    // The sound id, or 0.
    DWORD Create(LPCWSTR pszResource, DWORD dwFlags);
    DWORD Create(UINT uResourceID, DWORD dwFlags);
    DWORD CreateFromFile(LPCWSTR pszFileName, DWORD dwFlags);

    BOOL Play(DWORD dwSoundID, BOOL bNotify, DWORD dwPosition, BOOL bLoop);
    void Stop(DWORD dwSoundID);
    BOOL IsPlaying(DWORD dwSoundID);
    BOOL IsEnabled(DWORD dwSoundID);
    void EnableSound(DWORD dwSoundID, BOOL bEnable);

    void OnEventSoundPlay(CSoundBuffer* pSoundBuffer);
    void OnEventSoundStop(DWORD dwIndex);

    // The device's creation and the pause between its tries (null: the
    // system's DirectSoundCreate and Sleep).
    static void SetDeviceFunctions(PFN_DIRECTSOUND_CREATE pfnCreate, PFN_SOUND_SLEEP pfnSleep);

protected:
    CSoundBuffer* SearchSoundBuffer(DWORD dwSoundID);
    // Takes the wave data: kept by the buffer returned, deleted on null.
    CSoundBuffer* ActiveSoundBuffer(CWaveFile* pWaveFile, DWORD dwFlags);
    DWORD LoadSound(CWaveFile* pWaveFile, HRESULT hrOpen, DWORD dwFlags);
    bool AddSoundBuffer();

    static IDirectSound* m_lpDirectSound;
    static DWORD m_dwInstances;

    CWnd* m_pWnd;
    CSoundNotifyThread m_NotifyThread;
    CSoundBuffer* m_pSoundBuffers[MAX_SOUND_BUFFER];
    volatile BYTE m_cbBufferCount;
    HANDLE m_hEvents[MAX_SOUND_BUFFER];
    volatile BYTE m_cbEventCount;
    IDirectSoundEvent* m_pSink;
};

typedef MCIERROR(WINAPI* PFN_MCI_SEND_COMMAND)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR);

// One MP3 played through MCI, once or looped; the end notice comes to this
// window, which its owner creates before Play.
class TABLECORE_CLASS CAudioPlayer : public CWnd {
public:
    CAudioPlayer();
    virtual ~CAudioPlayer();

    bool Play(LPCWSTR pszFileName, bool bLoop);
    bool RePlay();
    bool Pause();
    bool Resume();
    bool Stop();
    bool Close();
    UINT GetDeviceType() const { return m_wDeviceID; }
    LPCWSTR GetAudioName() const { return m_szAudioName; }
    void SetGameFrameDlg(CGameFrameDlg* pGameFrameDlg) { m_pGameFrameDlg = pGameFrameDlg; }

    // The MCI command function of every player (tests; null: the system's
    // mciSendCommandW).
    static void SetMciFunction(PFN_MCI_SEND_COMMAND pfnSendCommand);

protected:
    afx_msg LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // The command to the open device, if any; true.
    bool SendDeviceCommand(UINT uMessage);
    // The open device plays or is paused.
    bool IsDeviceBusy();
    DECLARE_MESSAGE_MAP()

    MCIDEVICEID m_wDeviceID;
    CGameFrameDlg* m_pGameFrameDlg;
    WCHAR m_szAudioName[MAX_PATH];
    BYTE m_cbEndChecks;   // looks left for a device that told its end while still playing
};
