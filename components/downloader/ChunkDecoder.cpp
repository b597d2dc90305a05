/*
 * Strips the framing from a chunked body with a state machine that reads one byte at a time and
 * moves chunk data in blocks. State, remaining chunk size and line length live in the object, so a
 * piece may end anywhere, even between a CR and its LF, and the next call goes on from there. The
 * done and bad states hold until Reset, which has to run before another body.
 */
#include "components/downloader/ChunkDecoder.h"

namespace {
// Longest size or trailer line accepted.
const WORD kMaxLine = 4096;

// Returns -1 for anything but a hexadecimal digit, which ends the size.
int HexValue(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void CChunkDecoder::Reset() {
    m_State = StateSize;
    m_dwChunkLeft = 0;
    m_nSizeDigits = 0;
    m_wLineLength = 0;
}

CChunkDecoder::enResult CChunkDecoder::Decode(BYTE* pcbData, WORD wSize, WORD* pwDataSize) {
    WORD wOut = 0;
    if (pwDataSize != nullptr) *pwDataSize = 0;
    if (pcbData == nullptr) wSize = 0;
    for (WORD i = 0; i < wSize && m_State != StateDone && m_State != StateBad;) {
        const BYTE c = pcbData[i];
        switch (m_State) {
        case StateSize: {
            int nDigit = HexValue(c);
            if (nDigit >= 0) {
                // Leading zeros count as digits, so a size written with nine digits is refused
                // even if its value is small.
                if (m_nSizeDigits >= 8 || (m_nSizeDigits == 7 && m_dwChunkLeft >= 0x10000000u)) {
                    m_State = StateBad;  // more than a DWORD
                    break;
                }
                // Each digit shifts the earlier ones up by four bits: "1A" gives 1, then 16 + 10 =
                // 26.
                m_dwChunkLeft = (m_dwChunkLeft << 4) | (DWORD)nDigit;
                m_nSizeDigits++;
            } else if (m_nSizeDigits > 0 && (c == ';' || c == ' ' || c == '\t')) {
                m_State = StateExtension;
            } else if (m_nSizeDigits > 0 && c == '\r') {
                m_State = StateSizeLF;
            } else {
                m_State = StateBad;
            }
            i++;
            break;
        }
        case StateExtension:
            // The extension is skipped unread, but its length is limited so that a line without an
            // end cannot run on forever.
            if (c == '\r') m_State = StateSizeLF;
            else if (c == '\n' || ++m_wLineLength > kMaxLine) m_State = StateBad;
            i++;
            break;
        case StateSizeLF:
            if (c != '\n') {
                m_State = StateBad;
                break;
            }
            i++;
            m_nSizeDigits = 0;
            m_wLineLength = 0;
            // Size 0 marks the last chunk: what follows is the trailer, not data.
            m_State = m_dwChunkLeft == 0 ? StateTrailer : StateData;
            break;
        case StateData: {
            WORD wTake = (WORD)(wSize - i);
            if (wTake > m_dwChunkLeft) wTake = (WORD)m_dwChunkLeft;
            // The ranges may overlap, but wOut is never past i, so copying upwards reads each byte
            // before it is overwritten. In "3\r\nabc" the data moves from offset 3 to 0.
            for (WORD n = 0; n < wTake; n++) pcbData[wOut + n] = pcbData[i + n];
            wOut = (WORD)(wOut + wTake);
            i = (WORD)(i + wTake);
            m_dwChunkLeft -= wTake;
            // If the chunk is longer than this piece, the state stays and the next call takes the
            // rest.
            if (m_dwChunkLeft == 0) m_State = StateDataCR;
            break;
        }
        case StateDataCR:
            m_State = c == '\r' ? StateDataLF : StateBad;
            i++;
            break;
        case StateDataLF:
            m_State = c == '\n' ? StateSize : StateBad;
            i++;
            break;
        case StateTrailer:
            // An empty line ends the body; other lines are trailer fields.
            if (c == '\r') m_State = StateTrailerLF;
            else if (c == '\n') m_State = StateBad;
            else {
                // The first character already belongs to the line, so counting starts at 1.
                m_wLineLength = 1;
                m_State = StateTrailerLine;
            }
            i++;
            break;
        case StateTrailerLine:
            if (c == '\r') m_State = StateTrailerLineLF;
            else if (c == '\n' || ++m_wLineLength > kMaxLine) m_State = StateBad;
            i++;
            break;
        case StateTrailerLineLF:
            m_State = c == '\n' ? StateTrailer : StateBad;
            m_wLineLength = 0;
            i++;
            break;
        case StateTrailerLF:
            m_State = c == '\n' ? StateDone : StateBad;
            i++;
            break;
        default:
            m_State = StateBad;
            break;
        }
    }
    // Set even on bad framing: data decoded before the fault is still reported.
    if (pwDataSize != nullptr) *pwDataSize = wOut;
    if (m_State == StateBad) return ChunkBad;
    return m_State == StateDone ? ChunkDone : ChunkMore;
}
