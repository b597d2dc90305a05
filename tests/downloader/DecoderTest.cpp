// Downloader's byte decoders fed straight from buffers: the response head,
// the chunked coding and the proxies' replies.
#include "components/downloader/ChunkDecoder.h"
#include "components/downloader/HeadTranslate.h"
#include "components/downloader/ProxyReply.h"
#include "ModuleVersion.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies the text into a buffer the caller may write to. The length comes from the string and not
// from a terminator, so replies with zero bytes inside arrive whole.
std::vector<BYTE> Bytes(const std::string& Text) { return std::vector<BYTE>(Text.begin(), Text.end()); }

TEST(DownloaderModule, Version) { EXPECT_EQ(1, QueryVersion_VER_DOWNLOADER()); }

// Each row becomes a complete response head and goes through a fresh CHeadTranslate; all five
// getters are checked for every row, so a row also pins what a header line must leave untouched.
TEST(HeadTranslate, HeaderLines) {
    struct Case {
        const char* pszLines;  // header lines after the status line
        // Zero stands both for no length line and for a length of zero; bHasLength tells them
        // apart, as the rows "Content-Length: 0" (true) and "" (false) show.
        DWORD dwTotal;
        // The tag without its quotes; an empty string when no tag was accepted.
        const wchar_t* pszTag;
        // A malformed head may still carry a length: with 7 followed by 8 the first value stays,
        // so the row expects total 7, bHasLength true and bMalformed true together.
        bool bHasLength, bChunked, bMalformed;
    } Cases[] = {
        {"Content-Length: 12345\r\nETag: \"abc\"\r\n", 12345, L"abc", true, false, false},
        {"ETag: \"abc\"\r\nContent-Length: 0\r\n", 0, L"abc", true, false, false},
        {"", 0, L"", false, false, false},
        // Case and spacing are exact; such lines are not length lines.
        {"content-length: 10\r\n", 0, L"", false, false, false},
        {"Content-Length:  10\r\n", 0, L"", false, false, false},
        {"Content-Length:10\r\n", 0, L"", false, false, false},
        // A later line with the same length is harmless; a different one or junk is refused.
        {"Content-Length: 7\r\nContent-Length: 7\r\n", 7, L"", true, false, false},
        {"Content-Length: 7\r\nContent-Length: 8\r\n", 7, L"", true, false, true},
        {"Content-Length: 12abc\r\n", 0, L"", false, false, true},
        {"Content-Length: -1\r\n", 0, L"", false, false, false},
        {"Content-Length: 4294967295\r\n", 4294967295u, L"", true, false, false},
        {"Content-Length: 4294967296\r\n", 0, L"", false, false, true},
        {"Content-Length: 99999999999999999999\r\n", 0, L"", false, false, true},
        {"Content-Length: 10 \r\n", 10, L"", true, false, false},
        // The tag: quoted, cut to 32 bytes and 31 characters; no closing quote, no tag.
        {"ETag: \"\"\r\n", 0, L"", false, false, false},
        {"ETag: \"abc\r\n", 0, L"", false, false, false},
        {"ETag: W/\"abc\"\r\n", 0, L"", false, false, false},
        {"ETag: \"0123456789abcdefghijklmnopqrstuvwxyz\"\r\n", 0, L"0123456789abcdefghijklmnopqrstu", false, false,
         false},
        {"ETag: \"one\"\r\nETag: \"two\"\r\n", 0, L"two", false, false, false},
        // Chunked framing wins over a length; unknown codings are refused.
        {"Transfer-Encoding: chunked\r\nContent-Length: 50\r\n", 0, L"", false, true, false},
        {"transfer-encoding:  Chunked \r\n", 0, L"", false, true, false},
        {"Transfer-Encoding: gzip\r\n", 0, L"", false, false, true},
        // A line without CR LF at the end of the bytes is not read.
        {"X: y\r\nContent-Length: 5", 0, L"", false, false, false},
    };
    for (const Case& c : Cases) {
        std::string Head = std::string("HTTP/1.1 200 OK\r\n") + c.pszLines;
        // Adds the blank line that ends a head, but only after a complete last line. The empty row
        // becomes the status line plus CR LF. The last row ends in "Content-Length: 5", gets
        // nothing added and so keeps its cut line.
        if (Head.size() < 2 || Head.compare(Head.size() - 2, 2, "\r\n") == 0) Head += "\r\n";
        std::vector<BYTE> Data = Bytes(Head);
        CHeadTranslate Translate;
        Translate.SetHeadData(Data.data(), (WORD)Data.size());
        EXPECT_EQ(c.dwTotal, Translate.GetTotalFileSize()) << c.pszLines;
        EXPECT_STREQ(c.pszTag, Translate.GetFileEntityTag()) << c.pszLines;
        EXPECT_EQ(c.bHasLength, Translate.HasContentLength()) << c.pszLines;
        EXPECT_EQ(c.bChunked, Translate.IsChunked()) << c.pszLines;
        EXPECT_EQ(c.bMalformed, Translate.IsMalformed()) << c.pszLines;
        // The copy is taken before CleanData below, while there is still a total and a tag to
        // carry over.
        CHeadTranslate Copy(Translate);
        EXPECT_EQ(Translate.GetTotalFileSize(), Copy.GetTotalFileSize());
        EXPECT_STREQ(Translate.GetFileEntityTag(), Copy.GetFileEntityTag());
        // Cleaning must bring back the values of a head without length or tag, whatever the row
        // had set.
        Translate.CleanData();
        EXPECT_EQ(0u, Translate.GetTotalFileSize());
        EXPECT_STREQ(L"", Translate.GetFileEntityTag());
    }
}

// The two static helpers are judged apart from each other: a bad status line gives status 0 but
// its head end is still found, and a good status line without a blank line gives its status with
// head end 0.
TEST(HeadTranslate, StatusLineAndHeadEnd) {
    struct Case {
        const char* pszHead;
        // 0 means that no valid status line was found. The code must be three digits after exactly
        // one space: 20, 2000 and 099 all give 0.
        int nStatus;
        // The number of bytes up to and including the blank line, so also the offset of the first
        // body byte. In the 302 row that is 20 for the status line, 14 for Location and 2 for the
        // blank line: 36, where "body" starts. 0 means the head is not complete.
        WORD wHeadEnd;
    } Cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\n", 200, 19},
        {"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\nbody", 302, 36},
        {"HTTP/1.1 404\r\n\r\n", 404, 16},
        {"HTTP/1.1 200 OK\r\n", 200, 0},
        {"HTTP/1.1  200 OK\r\n\r\n", 0, 20},
        {"HTTP/1.1 20 OK\r\n\r\n", 0, 18},
        {"HTTP/1.1 2000 OK\r\n\r\n", 0, 20},
        {"HTTP/1.1 099 OK\r\n\r\n", 0, 19},
        {"ICY 200 OK\r\n\r\n", 0, 14},
        {"garbage 200 and more\r\n\r\n", 0, 24},
        {"HTTP/x.1 200 OK\r\n\r\n", 0, 19},
        {"", 0, 0},
        {"\r\n\r\n", 0, 4},
    };
    for (const Case& c : Cases) {
        std::vector<BYTE> Data = Bytes(c.pszHead);
        EXPECT_EQ(c.nStatus, CHeadTranslate::GetStatusCode(Data.data(), (WORD)Data.size())) << c.pszHead;
        EXPECT_EQ(c.wHeadEnd, CHeadTranslate::FindHeadEnd(Data.data(), (WORD)Data.size())) << c.pszHead;
    }
    // A null pointer must win over the size of 100 given with it: both helpers answer 0 without
    // reading.
    EXPECT_EQ(0, CHeadTranslate::GetStatusCode(nullptr, 100));
    EXPECT_EQ(0, CHeadTranslate::FindHeadEnd(nullptr, 100));
}

// Every body is decoded three times, cut at different places, and must give the same data and the
// same final result each time. This shows that the decoder keeps its place between calls, even
// inside a size line or between CR and LF.
TEST(ChunkDecoder, Bodies) {
    struct Case {
        const char* pszBody;
        const char* pszData;  // what comes out, whatever the piece size
        // The result of the last call made. ChunkMore at the end of the bytes means the body was
        // cut short, as in "5\r\nhel".
        CChunkDecoder::enResult Result;
    } Cases[] = {
        {"5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", CChunkDecoder::ChunkDone},
        {"A;name=value\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n", "0123456789", CChunkDecoder::ChunkDone},
        {"a \r\n0123456789\r\n00\r\n\r\n", "0123456789", CChunkDecoder::ChunkDone},
        {"0\r\n\r\nbytes after the end", "", CChunkDecoder::ChunkDone},
        {"5\r\nhel", "hel", CChunkDecoder::ChunkMore},
        {"5\r\nhello\r\n0\r\n", "hello", CChunkDecoder::ChunkMore},
        {"5\r\nhelloX\r\n", "hello", CChunkDecoder::ChunkBad},
        {"\r\nhello\r\n", "", CChunkDecoder::ChunkBad},
        {"g\r\n", "", CChunkDecoder::ChunkBad},
        {"5\nhello\r\n", "", CChunkDecoder::ChunkBad},
        {"-5\r\n", "", CChunkDecoder::ChunkBad},
        {"100000000\r\n", "", CChunkDecoder::ChunkBad},
        {"5\r\nhello\r\n0\r\nbroken\n", "hello", CChunkDecoder::ChunkBad},
    };
    for (const Case& c : Cases) {
        // Size 1 puts a cut between all neighbouring bytes, 3 moves the cuts through the framing,
        // and 1000 hands over each of these bodies in a single call.
        for (size_t nPiece : {1u, 3u, 1000u}) {
            // A decoder remembers its position and a bad result, so each run needs a new one.
            CChunkDecoder Decoder;
            std::string Body = c.pszBody, Out;
            CChunkDecoder::enResult Result = CChunkDecoder::ChunkMore;
            // Stops at the first ChunkDone or ChunkBad. With one-byte pieces the text after the
            // end is therefore not fed at all; with 1000 it is in the same buffer as the end and
            // must still not come out.
            for (size_t i = 0; i < Body.size() && Result == CChunkDecoder::ChunkMore; i += nPiece) {
                // Decode writes the data over the input, at the front of the same buffer, so every
                // piece is a copy of its own.
                std::vector<BYTE> Piece = Bytes(Body.substr(i, nPiece));
                // A start value larger than any piece: if Decode left it unset, the size check
                // below would fail.
                WORD wOut = 0xFFFF;
                Result = Decoder.Decode(Piece.data(), (WORD)Piece.size(), &wOut);
                // Must come before the append, which would otherwise read past the end of the
                // piece. Removing the framing can only make the bytes fewer.
                ASSERT_LE(wOut, Piece.size());
                // Done for a bad result too, since data ahead of the fault counts:
                // "5\r\nhelloX\r\n" gives "hello" and ChunkBad.
                Out.append(reinterpret_cast<char*>(Piece.data()), wOut);
            }
            EXPECT_EQ(c.Result, Result) << c.pszBody << " in pieces of " << nPiece;
            EXPECT_EQ(c.pszData, Out) << c.pszBody << " in pieces of " << nPiece;
        }
    }
    CChunkDecoder Decoder;
    BYTE cbBad[] = {'x'};
    WORD wOut = 0;
    EXPECT_EQ(CChunkDecoder::ChunkBad, Decoder.Decode(cbBad, 1, &wOut));
    BYTE cbGood[] = {'0', '\r', '\n', '\r', '\n'};
    // After one bad byte even a correct last chunk is refused, because the place in the stream is
    // lost. Only Reset makes the decoder usable again, and the same five bytes then give
    // ChunkDone.
    EXPECT_EQ(CChunkDecoder::ChunkBad, Decoder.Decode(cbGood, 5, &wOut)) << "bad for good";
    Decoder.Reset();
    EXPECT_EQ(CChunkDecoder::ChunkDone, Decoder.Decode(cbGood, 5, &wOut));
}

// Each row is a whole or partial reply given to one of the checkers. The results separate a proxy
// that says no (ReplyRefused) from bytes that are not a proper reply (ReplyBad) and from a reply
// still incomplete (ReplyMore).
TEST(ProxyReply, Replies) {
    enum Kind { Socks4, Socks5Method0, Socks5Method2, Socks5Auth, Socks5Connect, HttpConnect };
    struct Case {
        Kind kind;
        // Built with an explicit length, because most replies contain zero bytes at which a plain
        // C string would stop.
        std::string Reply;
        CProxyReply::enReply Result;
        // The total size the reply must reach, not the number of bytes missing. A domain reply
        // grows in steps: 4 bytes ask for 5 to see the name length, then a length of 4 asks for 4
        // + 1 + 4 + 2 = 11. An HTTP reply has no known size, so 17 bytes ask for 18. Reading no
        // further matters, since a byte too many makes the reply bad.
        WORD wNeed;  // for ReplyMore
    } Cases[] = {
        {Socks4, std::string("\x00\x5A\x00\x50\x7F\x00\x00\x01", 8), CProxyReply::ReplyGranted, 0},
        {Socks4, std::string("\x00\x5B\x00\x50\x7F\x00\x00\x01", 8), CProxyReply::ReplyRefused, 0},
        {Socks4, std::string("\x04\x5A\x00\x50\x7F\x00\x00\x01", 8), CProxyReply::ReplyBad, 0},
        {Socks4, std::string("\x00\x10\x00\x50\x7F\x00\x00\x01", 8), CProxyReply::ReplyBad, 0},
        {Socks4, std::string("\x00\x5A\x00", 3), CProxyReply::ReplyMore, 8},
        {Socks5Method0, std::string("\x05\x00", 2), CProxyReply::ReplyGranted, 0},
        {Socks5Method0, std::string("\x05\xFF", 2), CProxyReply::ReplyRefused, 0},
        {Socks5Method0, std::string("\x05\x02", 2), CProxyReply::ReplyBad, 0},
        {Socks5Method2, std::string("\x05\x02", 2), CProxyReply::ReplyGranted, 0},
        {Socks5Method2, std::string("\x04\x02", 2), CProxyReply::ReplyBad, 0},
        {Socks5Method2, std::string("\x05", 1), CProxyReply::ReplyMore, 2},
        {Socks5Auth, std::string("\x01\x00", 2), CProxyReply::ReplyGranted, 0},
        {Socks5Auth, std::string("\x01\x01", 2), CProxyReply::ReplyRefused, 0},
        {Socks5Auth, std::string("\x05\x00", 2), CProxyReply::ReplyBad, 0},
        {Socks5Connect, std::string("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x50", 10), CProxyReply::ReplyGranted, 0},
        {Socks5Connect, std::string("\x05\x00\x00\x01\x7F\x00", 6), CProxyReply::ReplyMore, 10},
        {Socks5Connect, std::string("\x05\x00\x00\x04", 4), CProxyReply::ReplyMore, 22},
        {Socks5Connect, std::string("\x05\x00\x00\x04", 4) + std::string(16, '\x00') + std::string("\x00\x50", 2),
         CProxyReply::ReplyGranted, 0},
        {Socks5Connect, std::string("\x05\x00\x00\x03", 4), CProxyReply::ReplyMore, 5},
        {Socks5Connect, std::string("\x05\x00\x00\x03\x04", 5), CProxyReply::ReplyMore, 11},
        {Socks5Connect, std::string("\x05\x00\x00\x03\x04host\x00\x50", 11), CProxyReply::ReplyGranted, 0},
        {Socks5Connect, std::string("\x05\x00\x00\x03\x00\x00\x50", 7), CProxyReply::ReplyBad, 0},
        {Socks5Connect, std::string("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10), CProxyReply::ReplyRefused, 0},
        {Socks5Connect, std::string("\x05\x00\x00\x02\x00\x00\x00\x00\x00\x00", 10), CProxyReply::ReplyBad, 0},
        {Socks5Connect, std::string("\x05\x00\x01\x01\x00\x00\x00\x00\x00\x00", 10), CProxyReply::ReplyBad, 0},
        {Socks5Connect, std::string("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x50\x99", 11), CProxyReply::ReplyBad, 0},
        {HttpConnect, "HTTP/1.0 200 Connection established\r\nProxy-agent: x\r\n\r\n", CProxyReply::ReplyGranted, 0},
        {HttpConnect, "HTTP/1.1 204 OK\r\n\r\n", CProxyReply::ReplyGranted, 0},
        {HttpConnect, "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", CProxyReply::ReplyRefused, 0},
        {HttpConnect, "HTTP/1.0 403 Forbidden 200\r\nX-Code: 200\r\n\r\n", CProxyReply::ReplyRefused, 0},
        {HttpConnect, "SOCKS 200 OK\r\n\r\n", CProxyReply::ReplyBad, 0},
        {HttpConnect, "HTTP/1.0 200 OK\r\n", CProxyReply::ReplyMore, 18},
        {HttpConnect, std::string(PROXY_REPLY_MAX, 'x'), CProxyReply::ReplyBad, 0},
        {HttpConnect, "HTTP/1.0 200 OK\r\n\r\nx", CProxyReply::ReplyBad, 0},
    };
    for (const Case& c : Cases) {
        std::vector<BYTE> Data = Bytes(c.Reply);
        WORD wSize = (WORD)Data.size(), wNeed = 0;
        const BYTE* p = Data.data();
        CProxyReply::enReply Result = CProxyReply::ReplyBad;
        switch (c.kind) {
        case Socks4: Result = CProxyReply::CheckSocks4(p, wSize, &wNeed); break;
        // The third argument is the method that was offered. The reply 05 02 is therefore bad here
        // but granted in the next case, where 2 was offered.
        case Socks5Method0: Result = CProxyReply::CheckSocks5Method(p, wSize, 0x00, &wNeed); break;
        case Socks5Method2: Result = CProxyReply::CheckSocks5Method(p, wSize, 0x02, &wNeed); break;
        case Socks5Auth: Result = CProxyReply::CheckSocks5Auth(p, wSize, &wNeed); break;
        case Socks5Connect: Result = CProxyReply::CheckSocks5Connect(p, wSize, &wNeed); break;
        case HttpConnect: Result = CProxyReply::CheckHttpConnect(p, wSize, &wNeed); break;
        }
        // The reply as hex digits for the failure text, as raw zero bytes would not print: 0x5A
        // gives '5' from the high half and 'A' from the low one.
        std::string Hex;
        for (BYTE b : Data) Hex += "0123456789ABCDEF"[b >> 4], Hex += "0123456789ABCDEF"[b & 15];
        EXPECT_EQ(c.Result, Result) << c.kind << " " << Hex;
        // The needed size has a meaning only for ReplyMore; the zeros in the other rows are
        // fillers and are not compared.
        if (c.Result == CProxyReply::ReplyMore) EXPECT_EQ(c.wNeed, wNeed) << c.kind << " " << Hex;
    }
    WORD wNeed = 0;
    // With nothing received yet the checker must not touch the pointer. It asks for the four bytes
    // up to the address type, on which the rest of the size depends.
    EXPECT_EQ(CProxyReply::ReplyMore, CProxyReply::CheckSocks5Connect(nullptr, 0, &wNeed));
    EXPECT_EQ(4, wNeed);
}

}  // namespace
