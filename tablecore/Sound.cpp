// CDirectSound: wave effects through the process's one DirectSound device,
// up to 63 buffers per object, their ends reported by a notify thread.
#include "Sound.h"

#include <new>
#include <process.h>
#include <string.h>

// The device and the instance count are shared without a lock, so objects must not be constructed,
// initialised or destroyed on several threads at once. The last destructor releases the device.
IDirectSound* CDirectSound::m_lpDirectSound = nullptr;
DWORD CDirectSound::m_dwInstances = 0;

namespace {

// The pause comes before every try but the first, so InitDirectSound can hold its caller for 9 *
// 500 = 4500 ms plus the tries themselves.
const int CREATE_TRIES = 10;
const DWORD CREATE_RETRY_MS = 500;
const DWORD LOST_RETRY_MS = 10;

PFN_DIRECTSOUND_CREATE g_pfnCreate = nullptr;
PFN_SOUND_SLEEP g_pfnSleep = nullptr;

HRESULT CreateDevice(IDirectSound** ppDevice) {
    if (g_pfnCreate != nullptr) return g_pfnCreate(nullptr, ppDevice, nullptr);
    return DirectSoundCreate(nullptr, ppDevice, nullptr);
}

// Serves the device creation only; CSoundBuffer::Restore calls Sleep directly.
void PauseBeforeRetry(DWORD dwMilliseconds) {
    if (g_pfnSleep != nullptr) g_pfnSleep(dwMilliseconds);
    else Sleep(dwMilliseconds);
}

}  // namespace

// ---- CSoundBuffer ----

CSoundBuffer::CSoundBuffer(WORD wIndex, CDirectSound* pOwner, IDirectSound* pDevice, HANDLE hStopEvent)
    : m_wIndex(wIndex), m_wGeneration(1), m_bEnabled(TRUE), m_bNotify(FALSE), m_bPlaying(FALSE),
      m_pWaveFile(nullptr), m_pDevice(pDevice), m_pBuffer(nullptr), m_hStopEvent(hStopEvent), m_pOwner(pOwner) {}

// The stop event is not closed here: CDirectSound keeps it in m_hEvents and closes it in
// ResetDirectSound.
CSoundBuffer::~CSoundBuffer() { Release(); }

// A sound that is loaded but not playing counts as free. The next load may take its buffer, after
// which the old id no longer matches.
bool CSoundBuffer::IsBusy() const {
    return m_pOwner != nullptr && m_pBuffer != nullptr && m_pWaveFile != nullptr && m_bPlaying;
}

// Nulls both pointers, so it can run again, as when the destructor follows a Recycle.
void CSoundBuffer::Release() {
    if (m_pBuffer != nullptr) m_pBuffer->Release();
    m_pBuffer = nullptr;
    delete m_pWaveFile;
    m_pWaveFile = nullptr;
}

void CSoundBuffer::Recycle() {
    // Generation 0 is skipped at the wrap, which keeps ids from being 0: index 0 with generation 1
    // gives 0x00010000. An id held from before the recycle fails the comparison in
    // SearchSoundBuffer.
    m_wGeneration = m_wGeneration == 0xFFFF ? 1 : (WORD)(m_wGeneration + 1);
    m_bEnabled = TRUE;
    m_bNotify = FALSE;
    m_bPlaying = FALSE;
    Release();
}

bool CSoundBuffer::Restore() {
    // Waits on the calling thread in 10 ms steps while the buffer cannot be had back; any other
    // result ends the loop.
    HRESULT hr;
    while ((hr = m_pBuffer->Restore()) == DSERR_BUFFERLOST) Sleep(LOST_RETRY_MS);
    return SUCCEEDED(hr);
}

bool CSoundBuffer::Refill() {
    if (m_pBuffer == nullptr || m_pWaveFile == nullptr) return false;
    void* pData = nullptr;
    DWORD dwBytes = 0;
    // The lock starts at offset 0 and covers the entire buffer, so it cannot wrap and needs no
    // second pointer.
    HRESULT hr = m_pBuffer->Lock(0, 0, &pData, &dwBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    if (hr == DSERR_BUFFERLOST) {
        // Restoring brings back the memory but not the samples, which is why the whole wave is
        // written again below.
        if (!Restore()) return false;
        hr = m_pBuffer->Lock(0, 0, &pData, &dwBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    }
    if (FAILED(hr) || pData == nullptr) return false;
    DWORD dwRead = 0;
    // Rewinds first: an earlier fill has left the wave at the end of what it read.
    bool bRead = SUCCEEDED(m_pWaveFile->ResetFile()) &&
                 SUCCEEDED(m_pWaveFile->Read(static_cast<BYTE*>(pData), dwBytes, &dwRead));
    // what a short file lacks plays as silence
    if (bRead && dwRead < dwBytes) {
        const WAVEFORMATEX* pFormat = m_pWaveFile->GetFormat();
        // 8 bit PCM is unsigned with its middle at 0x80, the other widths rest at 0. If 900 of
        // 1000 bytes were read, the last 100 get this value.
        BYTE cbSilence = pFormat->wFormatTag == WAVE_FORMAT_PCM && pFormat->wBitsPerSample == 8 ? 0x80 : 0;
        memset(static_cast<BYTE*>(pData) + dwRead, cbSilence, dwBytes - dwRead);
    }
    // Unlocked after a failed read too, because the lock is held either way.
    m_pBuffer->Unlock(pData, dwBytes, nullptr, 0);
    return bRead;
}

bool CSoundBuffer::Fill(CWaveFile* pWaveFile, DWORD dwFlags) {
    // Ownership is taken before anything can fail, so the Recycle below also deletes the wave.
    m_pWaveFile = pWaveFile;
    DSBUFFERDESC Desc = {};
    Desc.dwSize = sizeof(Desc);
    Desc.dwFlags = dwFlags | DSBCAPS_CTRLPOSITIONNOTIFY;
    Desc.dwBufferBytes = pWaveFile->GetSize();
    Desc.lpwfxFormat = pWaveFile->GetFormat();
    bool bDone = m_pDevice != nullptr && Desc.lpwfxFormat != nullptr &&
                 SUCCEEDED(m_pDevice->CreateSoundBuffer(&Desc, &m_pBuffer, nullptr)) && m_pBuffer != nullptr &&
                 Refill();
    if (bDone) {
        IDirectSoundNotify* pNotify = nullptr;
        bDone = SUCCEEDED(m_pBuffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&pNotify))) &&
                pNotify != nullptr;
        if (bDone) {
            // DirectSound sets this event whenever playing ends, by itself or through Stop.
            // Positions may only be set on a stopped buffer, so this is done before the first
            // Play.
            DSBPOSITIONNOTIFY Position = {(DWORD)DSBPN_OFFSETSTOP, m_hStopEvent};
            bDone = SUCCEEDED(pNotify->SetNotificationPositions(1, &Position));
            // The notification stays with the buffer; only the interface is given back.
            pNotify->Release();
        }
    }
    if (!bDone) Recycle();
    return bDone;
}

// ---- CSoundNotifyThread ----

CSoundNotifyThread::CSoundNotifyThread()
    : m_bRunning(FALSE), m_dwThreadID(0), m_hThread(INVALID_HANDLE_VALUE), m_hEvents(), m_dwEventCount(0),
      m_pOwner(nullptr), m_hReady(nullptr) {}

// Waits without limit, because the thread uses this object's members until it ends.
CSoundNotifyThread::~CSoundNotifyThread() { StopThread(INFINITE); }

bool CSoundNotifyThread::StartThread(CDirectSound* pOwner, const HANDLE* phEvents, DWORD dwCount) {
    // A thread handle already held means no second start. INVALID_HANDLE_VALUE marks no thread,
    // while _beginthreadex reports failure with 0.
    if (m_hThread != INVALID_HANDLE_VALUE) return m_bRunning != FALSE;
    if (pOwner == nullptr || phEvents == nullptr || dwCount == 0 || dwCount > MAX_SOUND_BUFFER) return false;
    m_pOwner = pOwner;
    // The thread gets its own table; once it runs, only the thread itself appends to it.
    memcpy(m_hEvents, phEvents, dwCount * sizeof(HANDLE));
    m_dwEventCount = dwCount;
    m_hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_hReady == nullptr) return false;
    unsigned uThreadID = 0;
    HANDLE hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ThreadFunction, this, 0, &uThreadID));
    if (hThread == nullptr) {
        CloseHandle(m_hReady);
        m_hReady = nullptr;
        m_dwEventCount = 0;
        return false;
    }
    m_hThread = hThread;
    m_dwThreadID = uThreadID;
    // events posted from now on find the thread's queue
    HANDLE hWait[2] = {m_hReady, m_hThread};
    // The thread handle is waited on as well, so a thread that ends before it signals ready cannot
    // block the caller. m_bRunning then tells which case it was.
    WaitForMultipleObjects(2, hWait, FALSE, INFINITE);
    CloseHandle(m_hReady);
    m_hReady = nullptr;
    return m_bRunning != FALSE;
}

// Must not be called on the notify thread, which would wait for its own end. With a finite wait,
// false means the thread had not ended in that time.
bool CSoundNotifyThread::StopThread(DWORD dwMillSeconds) {
    if (m_hThread == INVALID_HANDLE_VALUE) return true;
    // Cleared first, so that AddSoundBuffer posts no more events to a thread that is leaving.
    m_bRunning = FALSE;
    PostThreadMessageW(m_dwThreadID, WM_QUIT, 0, 0);
    bool bEnded = WaitForSingleObject(m_hThread, dwMillSeconds) == WAIT_OBJECT_0;
    CloseHandle(m_hThread);
    m_hThread = INVALID_HANDLE_VALUE;
    m_dwThreadID = 0;
    m_dwEventCount = 0;
    return bEnded;
}

unsigned __stdcall CSoundNotifyThread::ThreadFunction(void* pParam) {
    CSoundNotifyThread* pThread = static_cast<CSoundNotifyThread*>(pParam);
    // An exception leaving a thread function would end the process; here it ends only the thread.
    try {
        pThread->Run();
    } catch (...) {
    }
    pThread->m_bRunning = FALSE;
    return 0;
}

void CSoundNotifyThread::Run() {
    MSG Msg;
    // The peek makes the system create the thread's message queue. Without it PostThreadMessage
    // could fail for messages sent right after the start.
    PeekMessageW(&Msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    m_bRunning = TRUE;
    SetEvent(m_hReady);
    for (;;) {
        // The queue is emptied before each wait, since the wait does not wake for messages that an
        // earlier peek has already seen.
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Msg.message == WM_QUIT) return;
            if (Msg.message == WM_ADD_NOTIFY_EVENT) {
                // Events are appended in the order AddSoundBuffer made them, so an index in this
                // table is also the index of the buffer.
                if (m_dwEventCount < MAX_SOUND_BUFFER) m_hEvents[m_dwEventCount++] = reinterpret_cast<HANDLE>(Msg.wParam);
            } else if (Msg.hwnd != nullptr) {
                DefWindowProcW(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam);
            }
        }
        // With 2 events, results 0 and 1 name the event, 2 means messages have come, and anything
        // else ends the loop. If both events are set, the lower one is reported and the other
        // stays set for the next round.
        DWORD dwResult = MsgWaitForMultipleObjects(m_dwEventCount, m_hEvents, FALSE, INFINITE, QS_ALLINPUT);
        if (dwResult < WAIT_OBJECT_0 + m_dwEventCount) {
            m_pOwner->OnEventSoundStop(dwResult - WAIT_OBJECT_0);
        } else if (dwResult != WAIT_OBJECT_0 + m_dwEventCount) {
            return;
        }
    }
}

// ---- CDirectSound ----

void CDirectSound::SetDeviceFunctions(PFN_DIRECTSOUND_CREATE pfnCreate, PFN_SOUND_SLEEP pfnSleep) {
    // Takes effect at the next device creation; a device already open is not replaced.
    g_pfnCreate = pfnCreate;
    g_pfnSleep = pfnSleep;
}

CDirectSound::CDirectSound()
    : m_pWnd(nullptr), m_pSoundBuffers(), m_cbBufferCount(0), m_hEvents(), m_cbEventCount(0), m_pSink(nullptr) {
    m_dwInstances++;
}

CDirectSound::~CDirectSound() {
    // This object's buffers go before the device that made them may be released.
    ResetDirectSound();
    if (m_dwInstances > 0) m_dwInstances--;
    if (m_dwInstances == 0 && m_lpDirectSound != nullptr) {
        m_lpDirectSound->Release();
        m_lpDirectSound = nullptr;
    }
}

void CDirectSound::InitDirectSound(CWnd* pWnd) {
    // m_pWnd also marks the object as initialised and stays set when no device could be opened, so
    // another attempt needs ResetDirectSound first.
    if (pWnd == nullptr || m_pWnd != nullptr) return;
    m_pWnd = pWnd;
    if (m_lpDirectSound == nullptr) {
        // a device held by another program or no driver yet: tried again
        IDirectSound* pDevice = nullptr;
        for (int nTry = 0; nTry < CREATE_TRIES; nTry++) {
            if (nTry > 0) PauseBeforeRetry(CREATE_RETRY_MS);
            pDevice = nullptr;
            HRESULT hr = CreateDevice(&pDevice);
            if (SUCCEEDED(hr) && pDevice != nullptr) break;
            pDevice = nullptr;
            // Only a busy device or an absent driver may change with waiting; other errors end the
            // tries at once.
            if (hr != DSERR_ALLOCATED && hr != DSERR_NODRIVER) break;
        }
        if (pDevice == nullptr) return;
        // Set once, with the window of the object that opened the device; later objects skip this
        // block.
        pDevice->SetCooperativeLevel(pWnd->GetSafeHwnd(), DSSCL_PRIORITY);
        m_lpDirectSound = pDevice;
    }
    // The buffers come before the thread, because StartThread refuses an empty event list.
    for (int i = 0; i < 2; i++) {
        if (!AddSoundBuffer()) {
            // Drops a first buffer that did succeed and clears m_pWnd, so that InitDirectSound can
            // be called again.
            ResetDirectSound();
            return;
        }
    }
    if (!m_NotifyThread.IsRunning()) m_NotifyThread.StartThread(this, m_hEvents, m_cbEventCount);
}

bool CDirectSound::AddSoundBuffer() {
    if (m_cbBufferCount >= MAX_SOUND_BUFFER) return false;
    // Auto-reset, so the wait that reports a stop also clears the event.
    HANDLE hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (hEvent == nullptr) return false;
    CSoundBuffer* pBuffer = new (std::nothrow) CSoundBuffer(m_cbBufferCount, this, m_lpDirectSound, hEvent);
    if (pBuffer == nullptr) {
        CloseHandle(hEvent);
        return false;
    }
    // the notify thread reads the tables: the entries are there before the counts
    m_hEvents[m_cbEventCount] = hEvent;
    m_pSoundBuffers[m_cbBufferCount] = pBuffer;
    // Keeps the processor from making the new counts visible ahead of the entries.
    MemoryBarrier();
    m_cbEventCount = m_cbEventCount + 1;
    m_cbBufferCount = m_cbBufferCount + 1;
    // Before the thread runs nothing is posted: StartThread copies the events made so far.
    if (m_NotifyThread.IsRunning()) {
        PostThreadMessageW(m_NotifyThread.GetThreadID(), WM_ADD_NOTIFY_EVENT, reinterpret_cast<WPARAM>(hEvent), 0);
    }
    return true;
}

void CDirectSound::ResetDirectSound() {
    m_pWnd = nullptr;
    // The thread reads both tables, so it has to be gone before they are emptied. The sink is left
    // as set.
    m_NotifyThread.StopThread(INFINITE);
    for (BYTE i = 0; i < m_cbBufferCount; i++) {
        delete m_pSoundBuffers[i];
        m_pSoundBuffers[i] = nullptr;
    }
    // Closed after the buffers are deleted, as a living buffer could still signal its event.
    for (BYTE i = 0; i < m_cbEventCount; i++) {
        CloseHandle(m_hEvents[i]);
        m_hEvents[i] = nullptr;
    }
    m_cbBufferCount = 0;
    m_cbEventCount = 0;
}

// Tells of the shared device, so it can be TRUE for an object that was never initialised itself.
BOOL CDirectSound::IsValid() { return m_lpDirectSound != nullptr; }

CSoundBuffer* CDirectSound::SearchSoundBuffer(DWORD dwSoundID) {
    if (m_lpDirectSound == nullptr) return nullptr;
    // The low word only finds the slot; the whole id must match after that. Id 0x00020001 leads to
    // slot 1, but if that slot has reached generation 3 its id is 0x00030001 and the result is
    // null.
    WORD wIndex = LOWORD(dwSoundID);
    if (wIndex >= m_cbBufferCount) return nullptr;
    CSoundBuffer* pBuffer = m_pSoundBuffers[wIndex];
    return pBuffer != nullptr && pBuffer->GetSoundID() == dwSoundID ? pBuffer : nullptr;
}

CSoundBuffer* CDirectSound::ActiveSoundBuffer(CWaveFile* pWaveFile, DWORD dwFlags) {
    CSoundBuffer* pBuffer = nullptr;
    for (BYTE i = 0; i < m_cbBufferCount && pBuffer == nullptr; i++) {
        if (m_pSoundBuffers[i] != nullptr && !m_pSoundBuffers[i]->IsBusy()) {
            pBuffer = m_pSoundBuffers[i];
            // Drops whatever the slot held and gives it a new id before the next wave goes in.
            pBuffer->Recycle();
        }
    }
    if (pBuffer == nullptr) {
        if (!AddSoundBuffer()) {
            delete pWaveFile;
            return nullptr;
        }
        pBuffer = m_pSoundBuffers[m_cbBufferCount - 1];
    }
    // A failed Fill has already deleted the wave, so nothing is left to free here.
    return pBuffer->Fill(pWaveFile, dwFlags) ? pBuffer : nullptr;
}

// Owns the wave from here on, including one that failed to open.
DWORD CDirectSound::LoadSound(CWaveFile* pWaveFile, HRESULT hrOpen, DWORD dwFlags) {
    if (FAILED(hrOpen)) {
        delete pWaveFile;
        return 0;
    }
    CSoundBuffer* pBuffer = ActiveSoundBuffer(pWaveFile, dwFlags);
    return pBuffer == nullptr ? 0 : pBuffer->GetSoundID();
}

DWORD CDirectSound::Create(LPCWSTR pszResource, DWORD dwFlags) {
    if (m_pWnd == nullptr || m_lpDirectSound == nullptr || pszResource == nullptr) return 0;
    CWaveFile* pWaveFile = new (std::nothrow) CWaveFile();
    if (pWaveFile == nullptr) return 0;
    return LoadSound(pWaveFile, pWaveFile->OpenResource(pszResource), dwFlags);
}

DWORD CDirectSound::Create(UINT uResourceID, DWORD dwFlags) {
    return Create(MAKEINTRESOURCEW(uResourceID), dwFlags);
}

DWORD CDirectSound::CreateFromFile(LPCWSTR pszFileName, DWORD dwFlags) {
    if (m_pWnd == nullptr || m_lpDirectSound == nullptr || pszFileName == nullptr) return 0;
    CWaveFile* pWaveFile = new (std::nothrow) CWaveFile();
    if (pWaveFile == nullptr) return 0;
    return LoadSound(pWaveFile, pWaveFile->Open(pszFileName), dwFlags);
}

BOOL CDirectSound::Play(DWORD dwSoundID, BOOL bNotify, DWORD dwPosition, BOOL bLoop) {
    CSoundBuffer* pSound = SearchSoundBuffer(dwSoundID);
    if (pSound == nullptr) return FALSE;
    // Stored before the checks, so a refused Play still changes whether the sink hears of this
    // sound.
    pSound->m_bNotify = bNotify;
    if (pSound->m_pOwner == nullptr || pSound->m_pBuffer == nullptr || pSound->m_pWaveFile == nullptr ||
        !pSound->m_bEnabled) {
        return FALSE;
    }
    IDirectSoundBuffer* pBuffer = pSound->m_pBuffer;
    // The position is a byte offset. For 8000 bytes of data 7999 is kept, while 8000 starts again
    // at 0.
    pBuffer->SetCurrentPosition(dwPosition < pSound->m_pWaveFile->GetSize() ? dwPosition : 0);
    // set before the device starts: a short sound may end before Play returns
    pSound->m_bPlaying = TRUE;
    DWORD dwPlayFlags = bLoop ? DSBPLAY_LOOPING : 0;
    HRESULT hr = pBuffer->Play(0, 0, dwPlayFlags);
    // A lost buffer is refilled and started once more; a second loss counts as failure.
    if (hr == DSERR_BUFFERLOST) hr = pSound->Refill() ? pBuffer->Play(0, 0, dwPlayFlags) : DSERR_BUFFERLOST;
    if (FAILED(hr)) {
        pBuffer->Stop();
        pSound->m_bPlaying = FALSE;
        return FALSE;
    }
    // Runs on the caller's thread, so for a very short sound OnSoundStop may reach the sink before
    // OnSoundPlay.
    OnEventSoundPlay(pSound);
    return TRUE;
}

void CDirectSound::Stop(DWORD dwSoundID) {
    CSoundBuffer* pSound = SearchSoundBuffer(dwSoundID);
    if (pSound == nullptr) return;
    // Stopping a playing buffer also sets its stop event, so a sink with notify on still gets
    // OnSoundStop.
    if (pSound->m_pBuffer != nullptr) pSound->m_pBuffer->Stop();
    pSound->m_bPlaying = FALSE;
}

BOOL CDirectSound::IsPlaying(DWORD dwSoundID) {
    CSoundBuffer* pSound = SearchSoundBuffer(dwSoundID);
    return pSound != nullptr && pSound->m_pBuffer != nullptr && pSound->m_pWaveFile != nullptr && pSound->m_bPlaying;
}

BOOL CDirectSound::IsEnabled(DWORD dwSoundID) {
    CSoundBuffer* pSound = SearchSoundBuffer(dwSoundID);
    return pSound != nullptr && pSound->m_bEnabled;
}

void CDirectSound::EnableSound(DWORD dwSoundID, BOOL bEnable) {
    CSoundBuffer* pSound = SearchSoundBuffer(dwSoundID);
    if (pSound == nullptr) return;
    pSound->m_bEnabled = bEnable;
    // Enabling again does not resume the sound; it needs a new Play.
    if (!bEnable) Stop(dwSoundID);
}

void CDirectSound::OnEventSoundPlay(CSoundBuffer* pSoundBuffer) {
    if (pSoundBuffer != nullptr && pSoundBuffer->m_bNotify && m_pSink != nullptr) {
        m_pSink->OnSoundPlay(pSoundBuffer->GetSoundID());
    }
}

void CDirectSound::OnEventSoundStop(DWORD dwIndex) {
    // The two counts are raised one after the other, so the index is checked against both.
    if (dwIndex >= m_cbEventCount || dwIndex >= m_cbBufferCount) return;
    CSoundBuffer* pSound = m_pSoundBuffers[dwIndex];
    if (pSound == nullptr) return;
    DWORD dwSoundID = pSound->GetSoundID();
    // cleared first, so that the sink sees the sound stopped
    pSound->m_bPlaying = FALSE;
    // Called on the notify thread: a sink must not call ResetDirectSound from here, as that waits
    // for this very thread.
    if (pSound->m_bNotify && m_pSink != nullptr) m_pSink->OnSoundStop(dwSoundID);
}
