// CChunkDecoder: decodes a body in the chunked transfer coding as it arrives,
// in pieces of any size. Malformed framing stops it for good.
#pragma once
#include <windows.h>
#include "components/downloader/DownloaderExport.h"

class DOWNLOADER_CLASS CChunkDecoder {
public:
    enum enResult { ChunkMore = 0, ChunkDone = 1, ChunkBad = 2 };

    CChunkDecoder() { Reset(); }
    void Reset();
    // Decodes wSize bytes in place: the chunk data found moves to the front of
    // pcbData and *pwDataSize tells its size. ChunkDone once the last chunk
    // and its trailer have ended (bytes after it are ignored), ChunkBad on
    // malformed framing (also for every later call).
    enResult Decode(BYTE* pcbData, WORD wSize, WORD* pwDataSize);

private:
    enum enState { StateSize, StateExtension, StateSizeLF, StateData, StateDataCR, StateDataLF,
                   StateTrailer, StateTrailerLF, StateTrailerLine, StateTrailerLineLF, StateDone, StateBad };
    enState m_State;
    DWORD m_dwChunkLeft;   // data bytes of the current chunk still to come
    int m_nSizeDigits;     // hexadecimal digits of the size line so far
    WORD m_wLineLength;    // bytes of the current size or trailer line
};
