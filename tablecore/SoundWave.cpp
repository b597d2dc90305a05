// CWaveFile: RIFF WAVE data through the multimedia file functions.
#include "Sound.h"

#include <new>
#include <string.h>

namespace {

const DWORD PCM_FORMAT_SIZE = sizeof(PCMWAVEFORMAT);      // 16
const DWORD EX_FORMAT_HEAD = sizeof(PCMWAVEFORMAT) + 2;   // with cbSize

// A short read counts as failure, so callers do not parse a head or format that was filled only in
// part.
bool ReadExact(HMMIO hmmio, void* pBuffer, LONG lSize) {
    return mmioRead(hmmio, static_cast<HPSTR>(pBuffer), lSize) == lSize;
}

// The resource of the program's own module under type "WAVE", else "WAV".
HRSRC FindWaveResource(LPCWSTR pszResource) {
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hResource = FindResourceW(hModule, pszResource, L"WAVE");
    if (hResource == nullptr) hResource = FindResourceW(hModule, pszResource, L"WAV");
    return hResource;
}

}  // namespace

CWaveFile::CWaveFile()
    : m_hmmio(nullptr), m_pwfx(nullptr), m_ckRiff(), m_ck(), m_dwSize(0), m_dwLeft(0), m_dwFileSize(0),
      m_pResourceBuffer(nullptr) {}

// Close leaves the format block alone, so it is freed here, as the BYTE array it was allocated as.
CWaveFile::~CWaveFile() {
    Close();
    delete[] reinterpret_cast<BYTE*>(m_pwfx);
    m_pwfx = nullptr;
}

// PCM gives 16 and leaves cbSize out, although the block has room for it. Any other format gives
// 18 plus its extra bytes: a cbSize of 32 gives 50.
DWORD CWaveFile::GetFormatSize() const {
    if (m_pwfx == nullptr) return 0;
    return m_pwfx->wFormatTag == WAVE_FORMAT_PCM ? PCM_FORMAT_SIZE : EX_FORMAT_HEAD + m_pwfx->cbSize;
}

HRESULT CWaveFile::Open(LPCWSTR pszFileName) {
    if (pszFileName == nullptr) return E_INVALIDARG;
    // A resource id is not a string and must not reach wcslen. A name of MAX_PATH or more
    // characters would not fit szPath with its terminator, so it too is tried as a resource name.
    if (IS_INTRESOURCE(pszFileName) || wcslen(pszFileName) >= MAX_PATH) return OpenResource(pszFileName);
    Close();
    WCHAR szPath[MAX_PATH] = L"";
    wcscpy(szPath, pszFileName);
    HMMIO hmmio = mmioOpenW(szPath, nullptr, MMIO_READ | MMIO_ALLOCBUF);
    // A name that does not open as a file gets a second chance as a resource.
    if (hmmio == nullptr) return OpenResource(pszFileName);
    LONG lEnd = mmioSeek(hmmio, 0, SEEK_END);
    mmioSeek(hmmio, 0, SEEK_SET);
    return Begin(hmmio, lEnd < 0 ? 0 : (DWORD)lEnd);
}

HRESULT CWaveFile::OpenResource(LPCWSTR pszResource) {
    if (pszResource == nullptr) return E_INVALIDARG;
    HRSRC hResource = FindWaveResource(pszResource);
    if (hResource == nullptr) return E_FAIL;
    HMODULE hModule = GetModuleHandleW(nullptr);
    HGLOBAL hGlobal = LoadResource(hModule, hResource);
    DWORD dwSize = SizeofResource(hModule, hResource);
    const void* pData = hGlobal == nullptr ? nullptr : LockResource(hGlobal);
    if (pData == nullptr || dwSize == 0) return E_FAIL;
    return OpenMemory(static_cast<const BYTE*>(pData), dwSize);
}

// The data is copied, so the caller's block need not outlive this call. The memory file reads
// straight from the copy, which has to stay until Close has closed the handle.
HRESULT CWaveFile::OpenMemory(const BYTE* pcbData, DWORD dwSize) {
    if (pcbData == nullptr || dwSize == 0) return E_INVALIDARG;
    Close();
    m_pResourceBuffer = new (std::nothrow) BYTE[dwSize];
    if (m_pResourceBuffer == nullptr) return E_OUTOFMEMORY;
    memcpy(m_pResourceBuffer, pcbData, dwSize);
    MMIOINFO Info = {};
    Info.fccIOProc = FOURCC_MEM;
    Info.cchBuffer = (LONG)dwSize;
    Info.pchBuffer = reinterpret_cast<HPSTR>(m_pResourceBuffer);
    HMMIO hmmio = mmioOpenW(nullptr, &Info, MMIO_READ);
    if (hmmio == nullptr) {
        Close();
        return E_FAIL;
    }
    return Begin(hmmio, dwSize);
}

// Takes over the handle. If the format or the data chunk is not found, the handle, the memory copy
// and the format are all released, so a failed open leaves nothing half loaded.
HRESULT CWaveFile::Begin(HMMIO hmmio, DWORD dwFileSize) {
    m_hmmio = hmmio;
    m_dwFileSize = dwFileSize;
    HRESULT hr = ReadMMIO();
    if (SUCCEEDED(hr)) hr = ResetFile();
    if (FAILED(hr)) {
        Close();
        delete[] reinterpret_cast<BYTE*>(m_pwfx);
        m_pwfx = nullptr;
    }
    return hr;
}

// The chunks are walked by hand rather than by mmioDescend, which on a
// memory file reads on from the wrong place after a size past the end: a
// chunk is looked for only where its head lies inside the file.
bool CWaveFile::FindChunk(FOURCC fccChunk, DWORD dwFrom, MMCKINFO& ckFound) {
    // Kept in 64 bits: a chunk size near 4 GB added to the position would wrap in a DWORD and send
    // the walk backwards.
    unsigned long long ullAt = dwFrom;
    while (ullAt + 8 <= m_dwFileSize) {
        DWORD dwHead[2] = {0, 0};
        if (mmioSeek(m_hmmio, (LONG)ullAt, SEEK_SET) != (LONG)ullAt || !ReadExact(m_hmmio, dwHead, sizeof(dwHead)))
            return false;
        if (dwHead[0] == fccChunk) {
            ckFound.ckid = dwHead[0];
            ckFound.cksize = dwHead[1];
            ckFound.fccType = 0;
            ckFound.dwDataOffset = (DWORD)ullAt + 8;
            ckFound.dwFlags = 0;
            return true;
        }
        // Chunks are padded to an even length. One of 5 bytes at offset 12 puts the next head at
        // 12 + 8 + 5 + 1 = 26.
        ullAt += 8ull + dwHead[1] + (dwHead[1] & 1);
    }
    return false;
}

HRESULT CWaveFile::ReadMMIO() {
    delete[] reinterpret_cast<BYTE*>(m_pwfx);
    m_pwfx = nullptr;
    memset(&m_ckRiff, 0, sizeof(m_ckRiff));
    DWORD dwHead[3] = {0, 0, 0};
    if (mmioSeek(m_hmmio, 0, SEEK_SET) != 0 || !ReadExact(m_hmmio, dwHead, sizeof(dwHead))) return E_FAIL;
    if (dwHead[0] != FOURCC_RIFF || dwHead[2] != mmioFOURCC('W', 'A', 'V', 'E')) return E_FAIL;
    m_ckRiff.ckid = dwHead[0];
    m_ckRiff.cksize = dwHead[1];
    m_ckRiff.fccType = dwHead[2];
    m_ckRiff.dwDataOffset = 8;
    MMCKINFO ckIn = {};
    // The search starts at 8 + 4 = 12, behind the form type, where the first chunk head lies. On
    // success the file stands at the chunk's data, so the reads below need no seek.
    if (!FindChunk(mmioFOURCC('f', 'm', 't', ' '), m_ckRiff.dwDataOffset + sizeof(FOURCC), ckIn)) return E_FAIL;
    if (ckIn.cksize < PCM_FORMAT_SIZE) return E_FAIL;
    PCMWAVEFORMAT pcm = {};
    if (!ReadExact(m_hmmio, &pcm, PCM_FORMAT_SIZE)) return E_FAIL;
    WORD cbExtra = 0;
    if (pcm.wf.wFormatTag != WAVE_FORMAT_PCM) {
        if (ckIn.cksize < EX_FORMAT_HEAD || !ReadExact(m_hmmio, &cbExtra, sizeof(cbExtra))) return E_FAIL;
        // The extra bytes must fit in what the chunk has left after its 18 byte head. The size
        // check before it keeps this subtraction from wrapping.
        if (cbExtra > ckIn.cksize - EX_FORMAT_HEAD) return E_FAIL;
    }
    // A whole WAVEFORMATEX is allocated even for PCM, whose chunk may end before cbSize, so that
    // the field can be set to 0 below.
    BYTE* pFormat = new (std::nothrow) BYTE[sizeof(WAVEFORMATEX) + cbExtra];
    if (pFormat == nullptr) return E_OUTOFMEMORY;
    m_pwfx = reinterpret_cast<WAVEFORMATEX*>(pFormat);
    memcpy(m_pwfx, &pcm, PCM_FORMAT_SIZE);
    m_pwfx->cbSize = cbExtra;
    if (cbExtra > 0 && !ReadExact(m_hmmio, pFormat + sizeof(WAVEFORMATEX), cbExtra)) {
        delete[] pFormat;
        m_pwfx = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

// Also serves as a rewind: FindChunk leaves the file at the first data byte, where Read goes on,
// and the count of bytes left starts anew.
HRESULT CWaveFile::ResetFile() {
    if (m_hmmio == nullptr) return CO_E_NOTINITIALIZED;
    memset(&m_ck, 0, sizeof(m_ck));
    if (!FindChunk(mmioFOURCC('d', 'a', 't', 'a'), m_ckRiff.dwDataOffset + sizeof(FOURCC), m_ck)) return E_FAIL;
    // a chunk cut short holds only what the file has
    DWORD dwHeld = m_dwFileSize - m_ck.dwDataOffset;
    // With data at offset 44 in a file of 544 bytes, a stated size of 1000 becomes 500. FindChunk
    // accepts a head only if it lies inside the file, so dwHeld cannot wrap.
    m_dwSize = m_ck.cksize < dwHeld ? m_ck.cksize : dwHeld;
    m_dwLeft = m_dwSize;
    return S_OK;
}

// The end of the data is no error: the call succeeds with *pdwRead at 0. Chunks behind the data
// are not read, since a request is cut to m_dwLeft.
HRESULT CWaveFile::Read(BYTE* pBuffer, DWORD dwSize, DWORD* pdwRead) {
    if (pdwRead != nullptr) *pdwRead = 0;
    if (m_hmmio == nullptr) return CO_E_NOTINITIALIZED;
    if (pBuffer == nullptr || pdwRead == nullptr) return E_INVALIDARG;
    DWORD dwWant = dwSize < m_dwLeft ? dwSize : m_dwLeft;
    if (dwWant == 0) return S_OK;
    LONG lRead = mmioRead(m_hmmio, reinterpret_cast<HPSTR>(pBuffer), (LONG)dwWant);
    if (lRead < 0) return E_FAIL;
    m_dwLeft -= (DWORD)lRead;
    *pdwRead = (DWORD)lRead;
    return S_OK;
}

// The handle goes before the buffer it may read from. The format stays, and a second call finds
// null pointers and does nothing more.
HRESULT CWaveFile::Close() {
    if (m_hmmio != nullptr) mmioClose(m_hmmio, 0);
    m_hmmio = nullptr;
    delete[] m_pResourceBuffer;
    m_pResourceBuffer = nullptr;
    m_dwSize = m_dwLeft = m_dwFileSize = 0;
    return S_OK;
}
