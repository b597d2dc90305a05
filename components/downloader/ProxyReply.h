// CProxyReply: checks of the replies that SOCKS4, SOCKS5 and HTTP CONNECT
// proxies send during the handshake. Each takes the bytes received so far and
// tells whether they are complete, and if not how many bytes the reply has
// at least, so the caller reads exactly the reply and nothing of the tunnel.
#pragma once
#include <windows.h>
#include "components/downloader/DownloaderExport.h"

// The largest proxy reply head read (HTTP CONNECT).
#define PROXY_REPLY_MAX 1024

class DOWNLOADER_CLASS CProxyReply {
public:
    enum enReply {
        ReplyMore = 0,     // incomplete: *pwNeed bytes are needed in all
        ReplyGranted = 1,  // complete and successful
        ReplyRefused = 2,  // complete and well formed, but refused
        ReplyBad = 3,      // malformed
    };

    // 8 bytes: 0x00, 0x5A (granted; 0x5B-0x5D refused), port, address.
    static enReply CheckSocks4(const BYTE* pcbData, WORD wSize, WORD* pwNeed);
    // 2 bytes: 0x05 and the chosen method; granted when it is wMethod.
    static enReply CheckSocks5Method(const BYTE* pcbData, WORD wSize, BYTE cbMethod, WORD* pwNeed);
    // 2 bytes of the user name and password sub-negotiation: 0x01, 0x00.
    static enReply CheckSocks5Auth(const BYTE* pcbData, WORD wSize, WORD* pwNeed);
    // 0x05, reply code, 0x00, address type, bound address by its type
    // (IPv4, domain name, IPv6), port.
    static enReply CheckSocks5Connect(const BYTE* pcbData, WORD wSize, WORD* pwNeed);
    // A response head "HTTP/d.d ddd ..." up to its empty line; granted for a
    // 2xx code. Longer than PROXY_REPLY_MAX bytes: malformed.
    static enReply CheckHttpConnect(const BYTE* pcbData, WORD wSize, WORD* pwNeed);
};
