/*
 * Judges proxy handshake replies from the bytes gathered so far, without keeping state between
 * calls. The caller starts with no bytes, reads up to the count in *pwNeed when told ReplyMore,
 * and asks again with the longer buffer. A check may raise that count in steps, as the length of
 * some replies is known only from their first bytes. Surplus bytes make a reply bad, because they
 * would already belong to the tunnel.
 */
#include "components/downloader/ProxyReply.h"
#include "components/downloader/HeadTranslate.h"

namespace {
// Complete when wSize reached wLength; otherwise asks for wLength bytes.
bool NeedBytes(WORD wSize, WORD wLength, WORD* pwNeed) {
    if (wSize >= wLength) return false;
    if (pwNeed != nullptr) *pwNeed = wLength;
    return true;
}
}  // namespace

CProxyReply::enReply CProxyReply::CheckSocks4(const BYTE* pcbData, WORD wSize, WORD* pwNeed) {
    if (pcbData == nullptr) wSize = 0;
    if (NeedBytes(wSize, 8, pwNeed)) return ReplyMore;
    if (wSize != 8 || pcbData[0] != 0x00) return ReplyBad;
    if (pcbData[1] == 0x5A) return ReplyGranted;
    return pcbData[1] >= 0x5B && pcbData[1] <= 0x5D ? ReplyRefused : ReplyBad;
}

CProxyReply::enReply CProxyReply::CheckSocks5Method(const BYTE* pcbData, WORD wSize, BYTE cbMethod, WORD* pwNeed) {
    if (pcbData == nullptr) wSize = 0;
    if (NeedBytes(wSize, 2, pwNeed)) return ReplyMore;
    if (wSize != 2 || pcbData[0] != 0x05) return ReplyBad;
    // The proxy has to pick the method it was offered. 0xFF is its answer that none suits, and
    // another value breaks the protocol.
    if (pcbData[1] == cbMethod) return ReplyGranted;
    return pcbData[1] == 0xFF ? ReplyRefused : ReplyBad;
}

CProxyReply::enReply CProxyReply::CheckSocks5Auth(const BYTE* pcbData, WORD wSize, WORD* pwNeed) {
    if (pcbData == nullptr) wSize = 0;
    if (NeedBytes(wSize, 2, pwNeed)) return ReplyMore;
    if (wSize != 2 || pcbData[0] != 0x01) return ReplyBad;
    return pcbData[1] == 0x00 ? ReplyGranted : ReplyRefused;
}

CProxyReply::enReply CProxyReply::CheckSocks5Connect(const BYTE* pcbData, WORD wSize, WORD* pwNeed) {
    if (pcbData == nullptr) wSize = 0;
    if (NeedBytes(wSize, 4, pwNeed)) return ReplyMore;
    if (pcbData[0] != 0x05 || pcbData[2] != 0x00) return ReplyBad;
    WORD wLength = 0;
    switch (pcbData[3]) {
    case 0x01: wLength = 4 + 4 + 2; break;
    case 0x04: wLength = 4 + 16 + 2; break;
    case 0x03:
        // The name's length is in the fifth byte, so that byte is needed before the total is
        // known. A length of 11 gives 5 + 11 + 2 = 18.
        if (NeedBytes(wSize, 5, pwNeed)) return ReplyMore;
        if (pcbData[4] == 0) return ReplyBad;
        wLength = (WORD)(5 + pcbData[4] + 2);
        break;
    default: return ReplyBad;
    }
    // A refusal is also read to its full length before the reply code is judged.
    if (NeedBytes(wSize, wLength, pwNeed)) return ReplyMore;
    if (wSize != wLength) return ReplyBad;
    if (pcbData[1] == 0x00) return ReplyGranted;
    return pcbData[1] <= 0x08 ? ReplyRefused : ReplyBad;
}

CProxyReply::enReply CProxyReply::CheckHttpConnect(const BYTE* pcbData, WORD wSize, WORD* pwNeed) {
    if (pcbData == nullptr) wSize = 0;
    if (wSize > PROXY_REPLY_MAX) return ReplyBad;
    WORD wHeadSize = CHeadTranslate::FindHeadEnd(pcbData, wSize);
    if (wHeadSize == 0) {
        // Byte by byte, so nothing behind the head is taken from the tunnel.
        if (wSize >= PROXY_REPLY_MAX) return ReplyBad;
        if (pwNeed != nullptr) *pwNeed = (WORD)(wSize + 1);
        return ReplyMore;
    }
    if (wHeadSize != wSize) return ReplyBad;
    int nStatus = CHeadTranslate::GetStatusCode(pcbData, wSize);
    if (nStatus == 0) return ReplyBad;
    return nStatus >= 200 && nStatus <= 299 ? ReplyGranted : ReplyRefused;
}
