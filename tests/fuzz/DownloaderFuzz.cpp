// Downloader's byte decoders as the download and the proxy handshake use
// them: the response head (CHeadTranslate), the chunked body (CChunkDecoder,
// fed in pieces split at points the input chooses) and the proxies' replies
// (CProxyReply, read the way CWEBSocket reads them). Each is compared with a
// small reference reading of the same bytes. Every piece handed over ends at
// a guard page; each input gets new decoders.
// An input is a mode byte, a split byte and the bytes received.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "components/downloader/ChunkDecoder.h"
#include "components/downloader/HeadTranslate.h"
#include "components/downloader/ProxyReply.h"
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

// The first input byte picks a mode by its remainder modulo ModeCount, so 9 selects ModeSocks4.
// The seeds store these values, so a new mode belongs before ModeCount.
enum Mode { ModeHead, ModeChunk, ModeSocks4, ModeSocks5Method, ModeSocks5Auth, ModeSocks5Connect, ModeHttpConnect, ModeCount };

// Takes a std::string because many replies hold zero bytes, at which a C string would end.
Bytes Input(BYTE cbMode, BYTE cbSplit, const std::string& Text) {
    Bytes Data = {cbMode, cbSplit};
    Data.insert(Data.end(), Text.begin(), Text.end());
    return Data;
}

bool IsDigit(BYTE c) { return c >= '0' && c <= '9'; }

// Changes ASCII letters alone and does not depend on the locale; other bytes stay as they are.
std::string Lower(std::string Text) {
    for (char& c : Text)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return Text;
}

// ---- reference readings ----

size_t RefHeadEnd(const std::string& Data) {
    // The end is counted behind the empty line, so a real one is at least 4 and 0 can stand for
    // "none yet".
    size_t n = Data.find("\r\n\r\n");
    return n == std::string::npos ? 0 : n + 4;
}

int RefStatus(const std::string& Head) {
    // The shortest head accepted is "HTTP/1.1 200" with its line end, 14 bytes. The size test
    // comes first so that the fixed positions up to p[12] can be read.
    if (Head.size() < 14 || Head.compare(0, 5, "HTTP/") != 0) return 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(Head.data());
    if (!IsDigit(p[5]) || p[6] != '.' || !IsDigit(p[7]) || p[8] != ' ') return 0;
    if (!IsDigit(p[9]) || !IsDigit(p[10]) || !IsDigit(p[11]) || (p[12] != ' ' && p[12] != '\r')) return 0;
    int nCode = atoi(Head.substr(9, 3).c_str());
    // A code such as 099 has three digits but gives 0, the same answer as a line that is no status
    // line.
    return nCode >= 100 ? nCode : 0;
}

struct HeadFacts {
    DWORD dwTotal = 0;
    std::wstring Tag;
    bool bHasLength = false, bChunked = false, bClose = false, bMalformed = false;
};

// "Name:" in any case; the value without spaces and tabs around it.
bool RefHeader(const std::string& Line, const char* pszName, std::string& Value) {
    const size_t n = strlen(pszName);
    // The colon must follow the name directly. The size is compared first, because Line[n] would
    // otherwise lie behind the end of a short line.
    if (Line.size() <= n || Line[n] != ':' || Lower(Line.substr(0, n)) != Lower(pszName)) return false;
    size_t nStart = Line.find_first_not_of(" \t", n + 1);
    // A header with nothing but blanks after the colon is present with an empty value, which
    // differs from not being there.
    if (nStart == std::string::npos) {
        Value.clear();
        return true;
    }
    size_t nEnd = Line.find_last_not_of(" \t");
    Value = Line.substr(nStart, nEnd + 1 - nStart);
    return true;
}

// Reads the head line by line up to the empty line; a last line without its line end is ignored.
// ETag and Content-Length are matched exactly, with case and one space, while the other two
// headers go through RefHeader and match in any case.
HeadFacts RefHeadFacts(const std::string& Head) {
    HeadFacts Facts;
    size_t nStart = 0;
    for (;;) {
        size_t nEnd = Head.find("\r\n", nStart);
        if (nEnd == std::string::npos) break;
        const std::string Line = Head.substr(nStart, nEnd - nStart);
        nStart = nEnd + 2;
        if (Line.empty()) break;
        std::string Value;
        if (Line.size() > 7 && Line.compare(0, 7, "ETag: \"") == 0) {
            // The earlier tag is dropped before the new line is looked at, so a later tag without
            // its closing quote leaves none.
            Facts.Tag.clear();
            if (Line.size() < 8 || Line.back() != '"') continue;
            // Seven characters come before the value and one quote after it: a line of 11
            // characters, as with the tag abc, leaves 3.
            std::string Raw = Line.substr(7, Line.size() - 8);
            // The bytes are cut to 32 before the conversion and the characters to 31 after it, so
            // that the terminator fits. The seed tag of 36 characters ends at its 31st, the letter
            // u.
            if (Raw.size() > 32) Raw.resize(32);
            wchar_t szTag[33] = L"";
            int nChars = Raw.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, Raw.data(), (int)Raw.size(), szTag, 33);
            if (nChars > 31) nChars = 31;
            if (nChars < 0) nChars = 0;
            szTag[nChars] = 0;
            Facts.Tag = szTag;  // up to the first NUL, as the getter gives it
        } else if (Line.size() > 16 && Line.compare(0, 16, "Content-Length: ") == 0) {
            // A value that does not start with a digit is passed over without a trace, whereas one
            // that starts with digits and goes wrong later marks the head as malformed.
            if (!IsDigit((BYTE)Line[16])) continue;
            size_t nAt = 16;
            unsigned long long ullValue = 0;
            bool bGood = true;
            for (; nAt < Line.size() && IsDigit((BYTE)Line[nAt]); nAt++) {
                ullValue = ullValue * 10 + (Line[nAt] - '0');
                // Testing after each digit keeps the 64-bit value from overflowing however long
                // the number is. 4294967295 still passes and 4294967296 does not.
                if (ullValue > 0xFFFFFFFFull) {
                    bGood = false;
                    break;
                }
            }
            if (bGood) {
                while (nAt < Line.size() && (Line[nAt] == ' ' || Line[nAt] == '\t')) nAt++;
                bGood = nAt == Line.size();
            }
            // A repeated length is fine if it says the same. One that differs marks the head as
            // malformed, and the first value stays.
            if (!bGood || (Facts.bHasLength && ullValue != Facts.dwTotal)) {
                Facts.bMalformed = true;
                continue;
            }
            Facts.dwTotal = (DWORD)ullValue;
            Facts.bHasLength = true;
        } else if (RefHeader(Line, "Transfer-Encoding", Value)) {
            // Any coding other than chunked or identity, including a list such as "gzip, chunked",
            // makes the head malformed.
            if (Lower(Value) == "chunked") Facts.bChunked = true;
            else if (Lower(Value) != "identity") Facts.bMalformed = true;
        } else if (RefHeader(Line, "Connection", Value)) {
            if (Lower(Value) == "close") Facts.bClose = true;
        }
    }
    // Chunked wins over a length wherever the two lines stand, so this waits until all lines are
    // read. A malformed mark set by a length line stays.
    if (Facts.bChunked) Facts.bHasLength = false, Facts.dwTotal = 0;
    return Facts;
}

int HexValue(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The chunked coding read from the whole body: the data before the end or
// the first framing fault.
CChunkDecoder::enResult RefChunks(const std::string& Body, std::string& Out) {
    const size_t kMaxLine = 4096;
    size_t n = 0;
    Out.clear();
// Running out of bytes at any point means that more are needed, which is not a fault. Out keeps
// the data collected so far.
#define NEED() if (n >= Body.size()) return CChunkDecoder::ChunkMore
    for (;;) {
        unsigned long long ullSize = 0;
        int nDigits = 0;
        for (;;) {
            NEED();
            int nDigit = HexValue((BYTE)Body[n]);
            if (nDigit < 0) break;
            // Eight hex digits fill 32 bits; a ninth is a fault even if the digits before it are
            // zeros.
            if (nDigits == 8) return CChunkDecoder::ChunkBad;
            // For the size "1a" the value goes from 1 to 1 * 16 + 10, which is 26.
            ullSize = ullSize * 16 + nDigit, nDigits++, n++;
        }
        const char c = Body[n++];
        // A size line without a digit is a fault whatever its first character is, so this stands
        // before the tests for an extension and the line end.
        if (nDigits == 0) return CChunkDecoder::ChunkBad;
        if (c == ';' || c == ' ' || c == '\t') {
            // The count starts behind the separator and leaves out the carriage return: 4096
            // characters pass and one more is a fault.
            size_t nLength = 0;
            for (;;) {
                NEED();
                const char e = Body[n++];
                if (e == '\r') break;
                if (e == '\n' || ++nLength > kMaxLine) return CChunkDecoder::ChunkBad;
            }
        } else if (c != '\r') {
            return CChunkDecoder::ChunkBad;
        }
        NEED();
        if (Body[n++] != '\n') return CChunkDecoder::ChunkBad;
        // Any spelling of zero ends the data, "00" as well as "0", and the trailer follows.
        if (ullSize == 0) break;
        // What is there of a chunk is handed out before the rest has come, as a decoder fed in
        // pieces gives it out too.
        size_t nTake = (size_t)std::min<unsigned long long>(ullSize, Body.size() - n);
        Out.append(Body, n, nTake);
        n += nTake;
        if (nTake < ullSize) return CChunkDecoder::ChunkMore;
        NEED();
        if (Body[n++] != '\r') return CChunkDecoder::ChunkBad;
        NEED();
        if (Body[n++] != '\n') return CChunkDecoder::ChunkBad;
    }
    for (;;) {  // trailer lines up to the empty one
        NEED();
        char c = Body[n++];
        if (c == '\r') {
            NEED();
            // The result rests on this one byte; whatever follows the end of the body is not
            // looked at.
            return Body[n] == '\n' ? CChunkDecoder::ChunkDone : CChunkDecoder::ChunkBad;
        }
        if (c == '\n') return CChunkDecoder::ChunkBad;
        // Starts at 1 because the first character of the trailer line has already been read into
        // c.
        size_t nLength = 1;
        for (;;) {
            NEED();
            c = Body[n++];
            if (c == '\r') break;
            if (c == '\n' || ++nLength > kMaxLine) return CChunkDecoder::ChunkBad;
        }
        NEED();
        if (Body[n++] != '\n') return CChunkDecoder::ChunkBad;
    }
#undef NEED
}

// A proxy's reply read from the stream: its verdict and its length (0 while
// the stream holds no complete reply).
CProxyReply::enReply RefProxy(int nMode, BYTE cbMethod, const std::string& Stream, size_t& nLength) {
    const BYTE* p = reinterpret_cast<const BYTE*>(Stream.data());
    const size_t nSize = Stream.size();
    nLength = 0;
    switch (nMode) {
    case ModeSocks4:
        if (nSize < 8) return CProxyReply::ReplyMore;
        // The length is set before the contents are judged, so a bad reply still counts as eight
        // bytes read.
        nLength = 8;
        if (p[0] != 0) return CProxyReply::ReplyBad;
        if (p[1] == 0x5A) return CProxyReply::ReplyGranted;
        return p[1] >= 0x5B && p[1] <= 0x5D ? CProxyReply::ReplyRefused : CProxyReply::ReplyBad;
    case ModeSocks5Method:
        if (nSize < 2) return CProxyReply::ReplyMore;
        nLength = 2;
        if (p[0] != 5) return CProxyReply::ReplyBad;
        // The method must be the one the caller asked for. A reply choosing another is bad, and
        // 0xFF, which says that none is acceptable, is a refusal.
        if (p[1] == cbMethod) return CProxyReply::ReplyGranted;
        return p[1] == 0xFF ? CProxyReply::ReplyRefused : CProxyReply::ReplyBad;
    case ModeSocks5Auth:
        if (nSize < 2) return CProxyReply::ReplyMore;
        nLength = 2;
        if (p[0] != 1) return CProxyReply::ReplyBad;
        return p[1] == 0 ? CProxyReply::ReplyGranted : CProxyReply::ReplyRefused;
    case ModeSocks5Connect: {
        if (nSize < 4) return CProxyReply::ReplyMore;
        // A wrong version or reserved byte is judged on the first four bytes, so no address is
        // waited for and the length is 4.
        if (p[0] != 5 || p[2] != 0) return nLength = 4, CProxyReply::ReplyBad;
        size_t nWhole = 0;
        // Four leading bytes, the address and two for the port: 4 + 4 + 2 is 10 for IPv4, and 4 +
        // 16 + 2 is 22 for IPv6.
        if (p[3] == 1) nWhole = 10;
        else if (p[3] == 4) nWhole = 22;
        else if (p[3] == 3) {
            if (nSize < 5) return CProxyReply::ReplyMore;
            if (p[4] == 0) return nLength = 5, CProxyReply::ReplyBad;
            // The fixed 7 are the four leading bytes, the length byte and the port. The name
            // "host" adds 4, so that reply is 11 bytes long.
            nWhole = 7 + p[4];
        } else
            return nLength = 4, CProxyReply::ReplyBad;
        if (nSize < nWhole) return CProxyReply::ReplyMore;
        nLength = nWhole;
        // The reply code is judged only after the whole reply is there, so a refusal too must be
        // read to its last byte.
        if (p[1] == 0) return CProxyReply::ReplyGranted;
        return p[1] <= 8 ? CProxyReply::ReplyRefused : CProxyReply::ReplyBad;
    }
    default: {
        // The search covers no more than PROXY_REPLY_MAX bytes. A head that has not ended by then
        // is bad, even if its end comes later in the stream.
        size_t nEnd = RefHeadEnd(Stream.substr(0, PROXY_REPLY_MAX));
        if (nEnd == 0) {
            if (nSize < PROXY_REPLY_MAX) return CProxyReply::ReplyMore;
            return nLength = PROXY_REPLY_MAX, CProxyReply::ReplyBad;
        }
        nLength = nEnd;
        int nStatus = RefStatus(Stream.substr(0, nEnd));
        if (nStatus == 0) return CProxyReply::ReplyBad;
        // A status outside 200 to 299, such as 407, is a refusal; a head without a readable status
        // line is bad.
        return nStatus >= 200 && nStatus <= 299 ? CProxyReply::ReplyGranted : CProxyReply::ReplyRefused;
    }
    }
}

// ---- the driver ----

class DownloaderDriver : public zqfuzz::Driver {
public:
    // Run cuts the received bytes to 65535, so every piece handed to Place fits.
    DownloaderDriver() : m_Pages(65536) {}

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds;
        for (const char* pszLines :
             {"Content-Length: 12345\r\nETag: \"abc\"\r\n", "Content-Length: 7\r\nContent-Length: 7\r\n",
              "Transfer-Encoding: chunked\r\nContent-Length: 50\r\n", "transfer-encoding:  Chunked \r\n",
              "ETag: \"0123456789abcdefghijklmnopqrstuvwxyz\"\r\n", "Connection: close\r\nContent-Length: 10 \r\n",
              "Content-Length: 4294967295\r\nTransfer-Encoding: identity\r\n", "Location: /x\r\n"})
            Seeds.push_back(Input(ModeHead, 0, std::string("HTTP/1.1 200 OK\r\n") + pszLines + "\r\nbody"));
        Seeds.push_back(Input(ModeHead, 0, "HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n"));
        for (const char* pszBody : {"5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
                                    "A;name=value\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n",
                                    "a \r\n0123456789\r\n00\r\n\r\n", "0\r\n\r\nbytes after the end"})
            for (BYTE cbSplit : {0, 1, 0x37})
                Seeds.push_back(Input(ModeChunk, cbSplit, pszBody));
        // The length is given because the reply contains zero bytes. The 6 bytes behind the 8 of
        // the reply belong to the tunnel and must be left unread.
        Seeds.push_back(Input(ModeSocks4, 0, std::string("\x00\x5A\x00\x50\x7F\x00\x00\x01tunnel", 14)));
        Seeds.push_back(Input(ModeSocks4, 3, std::string("\x00\x5B\x00\x50\x7F\x00\x00\x01", 8)));
        Seeds.push_back(Input(ModeSocks5Method, 0, std::string("\x05\x00", 2)));
        Seeds.push_back(Input(ModeSocks5Method, 1, std::string("\x05\x02", 2)));
        Seeds.push_back(Input(ModeSocks5Auth, 0, std::string("\x01\x00", 2)));
        Seeds.push_back(Input(ModeSocks5Connect, 0, std::string("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x50", 10)));
        Seeds.push_back(Input(ModeSocks5Connect, 5, std::string("\x05\x00\x00\x04", 4) + std::string(16, '\0') + "\x00\x50"));
        Seeds.push_back(Input(ModeSocks5Connect, 2, std::string("\x05\x00\x00\x03\x04host\x00\x50more", 15)));
        Seeds.push_back(Input(ModeHttpConnect, 0, "HTTP/1.0 200 Connection established\r\nProxy-agent: x\r\n\r\ntunnel"));
        Seeds.push_back(Input(ModeHttpConnect, 0, "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"));
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0x0A0D, 0x0A0D0A0D, 8, 10, 22, 255, PROXY_REPLY_MAX, 4096, 0xFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.size() < 2) return zqfuzz::Refused;
        const int nMode = Data[0] % ModeCount;
        const BYTE cbSplit = Data[1];
        std::string Text(Data.begin() + 2, Data.end());
        // The decoders take their sizes as WORDs.
        if (Text.size() > 65535) Text.resize(65535);
        switch (nMode) {
        case ModeHead: return RunHead(Text);
        case ModeChunk: return RunChunks(Text, cbSplit);
        default: return RunProxy(nMode, cbSplit, Text);
        }
    }

private:
    // The bytes at the end of a guarded buffer: reading past them faults.
    BYTE* Place(const std::string& Text) {
        // All pieces share m_Pages, so a pointer from an earlier call must not be used after the
        // next one.
        BYTE* p = m_Pages.Place(Text.size(), 0);
        if (!Text.empty()) memcpy(p, Text.data(), Text.size());
        return p;
    }

    zqfuzz::Verdict RunHead(const std::string& Text) {
        const WORD wSize = (WORD)Text.size();
        const size_t nEnd = RefHeadEnd(Text);
        WORD wEnd = CHeadTranslate::FindHeadEnd(Place(Text), wSize);
        if (wEnd != nEnd) zqfuzz::Fail("head end %u, expected %u", wEnd, (unsigned)nEnd);
        // Without an end the whole text is read as a head, so cut heads are tried as well.
        const std::string Head = Text.substr(0, nEnd ? nEnd : Text.size());
        int nStatus = CHeadTranslate::GetStatusCode(Place(Head), (WORD)Head.size());
        if (nStatus != RefStatus(Head)) zqfuzz::Fail("status %d, expected %d", nStatus, RefStatus(Head));

        // A translate that read another head before shows nothing of it.
        CHeadTranslate Translate;
        // The first head sets a length, the chunked and close flags and a tag. Anything that
        // SetHeadData fails to reset then shows up in the comparison for the second head.
        const std::string Before = "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n"
                                   "Connection: close\r\nETag: \"before\"\r\nContent-Length: x\r\n\r\n";
        Translate.SetHeadData(Place(Before), (WORD)Before.size());
        Translate.SetHeadData(Place(Head), (WORD)Head.size());
        const HeadFacts Expected = RefHeadFacts(Head);
        if (Translate.GetTotalFileSize() != Expected.dwTotal || Translate.HasContentLength() != Expected.bHasLength ||
            Translate.IsChunked() != Expected.bChunked || Translate.IsConnectionClose() != Expected.bClose ||
            Translate.IsMalformed() != Expected.bMalformed)
            zqfuzz::Fail("head read as length %lu/%d chunked %d close %d malformed %d, expected %lu/%d %d %d %d",
                         Translate.GetTotalFileSize(), Translate.HasContentLength(), Translate.IsChunked(),
                         Translate.IsConnectionClose(), Translate.IsMalformed(), Expected.dwTotal,
                         Expected.bHasLength, Expected.bChunked, Expected.bClose, Expected.bMalformed);
        if (Expected.Tag != Translate.GetFileEntityTag()) zqfuzz::Fail("entity tag read as something else");
        if (wcslen(Translate.GetFileEntityTag()) > 31) zqfuzz::Fail("entity tag longer than its field");
        // A head without an end can still be Accepted; what counts is the status line and that the
        // head is not malformed.
        return nStatus == 0 || Expected.bMalformed ? zqfuzz::Refused : zqfuzz::Accepted;
    }

    zqfuzz::Verdict RunChunks(const std::string& Body, BYTE cbSplit) {
        std::string Expected;
        const CChunkDecoder::enResult ExpectedResult = RefChunks(Body, Expected);
        // Whole, byte by byte, and in pieces cut where the split byte says.
        for (int nWay = 0; nWay < 3; nWay++) {
            // Made anew for each way from the split byte alone, so the same input is always cut at
            // the same points.
            zqfuzz::Random Rng(cbSplit * 7919ULL + 1);
            CChunkDecoder Decoder;
            std::string Out;
            CChunkDecoder::enResult Result = CChunkDecoder::ChunkMore;
            // An empty body never reaches Decode and keeps ChunkMore, which is also what RefChunks
            // gives for it.
            for (size_t i = 0; i < Body.size() && Result == CChunkDecoder::ChunkMore;) {
                // The leading 1 makes every piece at least one byte long, so the loop moves on.
                // Short pieces cut through size lines and line ends, and the rarer long ones span
                // several chunks.
                size_t nPiece = nWay == 0 ? Body.size() : nWay == 1 ? 1 : 1 + Rng.Below(Rng.OneIn(4) ? 600 : 8);
                if (nPiece > Body.size() - i) nPiece = Body.size() - i;
                BYTE* p = Place(Body.substr(i, nPiece));
                WORD wOut = 0xFFFF;
                Result = Decoder.Decode(p, (WORD)nPiece, &wOut);
                // Decode writes its output over the piece itself, so it can never give more than
                // it was handed. The preset 0xFFFF makes a size that was not set stand out for any
                // shorter piece.
                if (wOut > nPiece) {
                    zqfuzz::Fail("%u bytes decoded from %u", wOut, (unsigned)nPiece);
                    return zqfuzz::Refused;
                }
                Out.append(reinterpret_cast<const char*>(p), wOut);
                i += nPiece;
            }
            if (Result != ExpectedResult || Out != Expected) {
                zqfuzz::Fail("split %d: result %d with %u bytes, expected %d with %u", nWay, Result,
                             (unsigned)Out.size(), ExpectedResult, (unsigned)Expected.size());
                break;
            }
            // Once bad or done it stays so, and gives nothing more.
            if (Result != CChunkDecoder::ChunkMore) {
                // For a fresh decoder these five bytes would be a complete body; a finished or
                // failed one must repeat its result and give no data.
                BYTE* pcbMore = Place("0\r\n\r\n");
                WORD wOut = 0xFFFF;
                if (Decoder.Decode(pcbMore, 5, &wOut) != Result || wOut != 0) zqfuzz::Fail("the decoder went on after its end");
            }
        }
        // A body that is merely cut short counts as Accepted; only a framing fault is Refused.
        return ExpectedResult == CChunkDecoder::ChunkBad ? zqfuzz::Refused : zqfuzz::Accepted;
    }

    zqfuzz::Verdict RunProxy(int nMode, BYTE cbSplit, const std::string& Stream) {
        // The split byte has two uses: its top bit picks the method that was asked for, and the
        // whole byte seeds the piece sizes.
        const BYTE cbMethod = (cbSplit & 0x80) ? 0x02 : 0x00;
        size_t nLength = 0;
        const CProxyReply::enReply Expected = RefProxy(nMode, cbMethod, Stream, nLength);

        // The handshake's loop: check, then receive exactly what is missing,
        // in pieces of the size the split byte says.
        zqfuzz::Random Rng(cbSplit + 1ULL);
        std::string Held;
        WORD wSize = 0;
        size_t nRead = 0;
        CProxyReply::enReply Reply = CProxyReply::ReplyBad;
        bool bEnded = false;
        // Each round must ask for more than is held, up to PROXY_REPLY_MAX at most, so the number
        // of rounds is bounded by that size.
        for (int nRound = 0; nRound <= PROXY_REPLY_MAX && !bEnded; nRound++) {
            WORD wNeed = 0;
            // The first call holds no bytes at all, and its answer says how many to receive first.
            // Held is placed anew each time, so a check that reads beyond wSize hits the guard
            // page.
            Reply = Check(nMode, cbMethod, Place(Held), wSize, &wNeed);
            if (Reply != CProxyReply::ReplyMore) break;
            // A need that is not above what is held would bring the loop no further, and one above
            // the limit would not fit a reply.
            if (wNeed <= wSize || wNeed > PROXY_REPLY_MAX) {
                zqfuzz::Fail("asked for %u bytes holding %u", wNeed, wSize);
                return zqfuzz::Refused;
            }
            // Never receives beyond wNeed, because bytes behind the reply already belong to the
            // tunnel.
            while (wSize < wNeed) {
                size_t n = std::min<size_t>(wNeed - wSize, 1 + Rng.Below(4));
                n = std::min(n, Stream.size() - nRead);
                if (n == 0) {
                    bEnded = true;  // the proxy closed
                    break;
                }
                Held.append(Stream, nRead, n);
                wSize = (WORD)(wSize + n);
                nRead += n;
            }
        }
        if (bEnded) Reply = CProxyReply::ReplyMore;
        // Besides the verdict, the number of bytes taken must match: for the 14-byte SOCKS4 seed
        // exactly 8 may have been read. A stream that ended early has no complete reply, so its
        // count is not compared.
        if (Reply != Expected) zqfuzz::Fail("reply %d, expected %d", Reply, Expected);
        else if (Reply != CProxyReply::ReplyMore && nRead != nLength)
            zqfuzz::Fail("%u bytes taken for a reply of %u", (unsigned)nRead, (unsigned)nLength);
        return Expected == CProxyReply::ReplyGranted ? zqfuzz::Accepted : zqfuzz::Refused;
    }

    // Mirrors the cases of RefProxy, with HTTP CONNECT as the default in both, so a new proxy mode
    // needs an entry in each. The method is passed on only where the reply has to name it.
    static CProxyReply::enReply Check(int nMode, BYTE cbMethod, const BYTE* p, WORD wSize, WORD* pwNeed) {
        switch (nMode) {
        case ModeSocks4: return CProxyReply::CheckSocks4(p, wSize, pwNeed);
        case ModeSocks5Method: return CProxyReply::CheckSocks5Method(p, wSize, cbMethod, pwNeed);
        case ModeSocks5Auth: return CProxyReply::CheckSocks5Auth(p, wSize, pwNeed);
        case ModeSocks5Connect: return CProxyReply::CheckSocks5Connect(p, wSize, pwNeed);
        default: return CProxyReply::CheckHttpConnect(p, wSize, pwNeed);
        }
    }

    zqfuzz::GuardedBuffer<BYTE> m_Pages;
};

}  // namespace

ZQ_FUZZ_DRIVER(DownloaderDriver)
