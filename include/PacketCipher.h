// The packet cipher of the TCP link, both directions: a byte substitution with
// a running index, then a DWORD XOR with a key that rolls on the ciphertext.
// Every side of the link (WireLink, BaseLib's map scrambler, the loopback test
// servers, which read the constants below from this file) takes the constants
// and tables from here, so the two ends cannot drift apart.
#pragma once
#include "PacketHead.h"
#include <string.h>

namespace ZQCipher {

// -- constants: begin (read by tests/servers/zqpacket.py; keep the form) --
inline constexpr DWORD KeyMultiplier = 0x2B9F6C35;
inline constexpr DWORD KeyAddend = 0x7D4E13A9;
inline constexpr DWORD KeyMask = 0x6E3A9C51;
inline constexpr DWORD KeySeed = 0x35A7C2E9;

// A permutation of the byte values, used when sending.
inline constexpr BYTE EncryptMapTable[256] = {
    0x66, 0x06, 0x62, 0x41, 0x14, 0x0C, 0x4F, 0x8D, 0xCB, 0x71, 0xCF, 0xEE, 0xD0, 0x8B, 0xAF, 0x12,
    0x03, 0xA3, 0x7E, 0xF8, 0xA9, 0xB0, 0x2E, 0x33, 0x60, 0xC1, 0x85, 0xAD, 0xE7, 0x88, 0x83, 0x22,
    0x50, 0xCA, 0x0E, 0x78, 0xAC, 0x6E, 0x1D, 0x0B, 0x99, 0x9E, 0x04, 0x45, 0x18, 0xEC, 0xC7, 0x13,
    0x34, 0x28, 0xB4, 0x7F, 0x21, 0xC2, 0x9A, 0x57, 0xBA, 0xD9, 0x5E, 0x80, 0x77, 0x3D, 0x2A, 0x3F,
    0x5F, 0x73, 0xB1, 0x08, 0x47, 0x2D, 0xA1, 0x1A, 0x31, 0x16, 0xF4, 0x65, 0x10, 0x52, 0x43, 0x58,
    0xBD, 0x29, 0xC3, 0xA4, 0x32, 0x39, 0xC0, 0xB6, 0xF2, 0x7C, 0x6A, 0x9B, 0xA5, 0x00, 0xF9, 0x89,
    0xF7, 0x97, 0xA7, 0x4E, 0x6D, 0xF1, 0xD7, 0x7A, 0x64, 0xD1, 0xEB, 0x98, 0x01, 0x68, 0xDA, 0xBF,
    0x5D, 0xB9, 0xB8, 0xF3, 0x55, 0x2B, 0xAB, 0x9C, 0xDC, 0xFA, 0x09, 0xA2, 0x24, 0x17, 0x4B, 0xBC,
    0x69, 0x3E, 0x2C, 0x0D, 0x30, 0xDE, 0x8A, 0x76, 0x19, 0xF5, 0xCC, 0x46, 0x8C, 0xDB, 0xEF, 0x5A,
    0x11, 0xC5, 0xDF, 0xE3, 0x6F, 0x35, 0xD2, 0xFB, 0x1C, 0x4A, 0x6C, 0xFC, 0x42, 0xE1, 0x54, 0xC9,
    0x02, 0x20, 0xE5, 0xAA, 0xFE, 0xCD, 0x3B, 0x25, 0x48, 0xFD, 0x2F, 0x75, 0x40, 0x61, 0xC6, 0x44,
    0xF6, 0x53, 0x8E, 0xDD, 0xB5, 0xD4, 0x90, 0xCE, 0x27, 0x0F, 0x9F, 0xBE, 0xD3, 0xE6, 0x26, 0x1E,
    0x7B, 0x6B, 0x9D, 0x67, 0xE0, 0xE4, 0x95, 0x56, 0xED, 0x96, 0x0A, 0x72, 0x87, 0x51, 0xD8, 0x79,
    0xAE, 0xB2, 0x5B, 0x3A, 0xC4, 0x74, 0xEA, 0x82, 0xD6, 0x4D, 0xE8, 0x1B, 0xA0, 0x4C, 0xA6, 0x38,
    0xD5, 0x86, 0xB7, 0x15, 0xFF, 0x7D, 0x07, 0x36, 0x8F, 0x37, 0x1F, 0xF0, 0x23, 0x91, 0x81, 0xBB,
    0x3C, 0x70, 0x49, 0xE9, 0xB3, 0xA8, 0x59, 0x94, 0x63, 0xE2, 0xC8, 0x84, 0x93, 0x05, 0x92, 0x5C,
};
// -- constants: end --

// The inverse permutation, used when receiving: CrevasseMapTable[EncryptMapTable[x]] == x.
struct CrevasseMap {
    BYTE Table[256];
    constexpr CrevasseMap() : Table() {
        for (int i = 0; i < 256; i++) Table[EncryptMapTable[i]] = (BYTE)i;
    }
};
inline constexpr CrevasseMap CrevasseMapHolder{};
inline constexpr const BYTE (&CrevasseMapTable)[256] = CrevasseMapHolder.Table;

constexpr bool IsPermutation() {
    bool bSeen[256] = {};
    for (int i = 0; i < 256; i++) {
        if (bSeen[EncryptMapTable[i]]) return false;
        bSeen[EncryptMapTable[i]] = true;
    }
    return true;
}
static_assert(IsPermutation(), "EncryptMapTable must be a permutation");

inline DWORD RollKey(DWORD dwKey) {
    DWORD dwLow = ((dwKey & 0xFFFF) * KeyMultiplier + KeyAddend) >> 16;
    DWORD dwHigh = ((dwKey >> 16) * KeyMultiplier + KeyAddend) >> 16;
    return ((dwHigh << 16) | dwLow) ^ KeyMask;
}

// The session key of a connection from a fresh GUID and two tick readings.
inline DWORD MakeSessionKey(const GUID& Guid, DWORD dwTick1, DWORD dwTick2) {
    WORD wMix = (WORD)(Guid.Data1 & 0xFFFF);
    wMix ^= Guid.Data2;
    wMix ^= Guid.Data3;
    wMix ^= (WORD)(Guid.Data4[0] | (Guid.Data4[1] << 8));
    wMix ^= (WORD)((dwTick1 * dwTick2) & 0xFFFF);
    return RollKey((DWORD)wMix);
}

// Enciphers the packet in pBuffer (head and wDataSize bytes of data; 3 spare
// bytes after them) with one direction's index and key, and writes its packet
// info. Returns the packet size, 8 + wDataSize.
inline WORD EncryptPacket(BYTE* pBuffer, WORD wDataSize, BYTE& cbIndex, DWORD& dwKey) {
    const WORD wSize = (WORD)(sizeof(tagPacketHead) + wDataSize);
    const WORD wPad = (WORD)((4 - (wSize % 4)) % 4);
    for (WORD i = 0; i < wPad; i++) pBuffer[wSize + i] = 0;

    BYTE cbSum = 0;
    for (WORD i = sizeof(tagPacketInfo); i < wSize; i++) {
        cbSum = (BYTE)(cbSum + pBuffer[i]);
        pBuffer[i] = EncryptMapTable[(BYTE)(pBuffer[i] + cbIndex)];
        cbIndex = (BYTE)(cbIndex + 3);
    }

    tagPacketInfo Info;
    Info.wPacketSize = wSize;
    Info.cbCheckCode = (BYTE)(~cbSum + 1);
    Info.cbDataKind = SOCKET_PACKET_KIND;
    memcpy(pBuffer, &Info, sizeof(Info));

    const WORD wCount = (WORD)((wSize - sizeof(tagPacketInfo) + wPad) / 4);
    BYTE* pCursor = pBuffer + sizeof(tagPacketInfo);
    for (WORD i = 0; i < wCount; i++, pCursor += 4) {
        DWORD dwValue;
        memcpy(&dwValue, pCursor, 4);
        dwValue ^= dwKey;
        memcpy(pCursor, &dwValue, 4);
        dwKey = RollKey(dwValue);
    }
    return wSize;
}

// Deciphers a packet of wPacketSize bytes (from its size field, at least 8,
// without a session key) in place; pBuffer has 3 spare bytes after it. False
// when the check code does not match.
inline bool CrevassePacket(BYTE* pBuffer, WORD wPacketSize, BYTE& cbIndex, DWORD& dwKey) {
    const WORD wPad = (WORD)((4 - (wPacketSize % 4)) % 4);
    const WORD wCount = (WORD)((wPacketSize - sizeof(tagPacketInfo) + wPad) / 4);
    BYTE* pCursor = pBuffer + sizeof(tagPacketInfo);
    for (WORD i = 0; i < wCount; i++, pCursor += 4) {
        if (i == wCount - 1 && wPad > 0) {
            // The sender enciphered zero bytes here: the key's own bytes.
            BYTE cbKey[4];
            memcpy(cbKey, &dwKey, 4);
            for (WORD j = (WORD)(4 - wPad); j < 4; j++) pCursor[j] = cbKey[j];
        }
        DWORD dwValue;
        memcpy(&dwValue, pCursor, 4);
        DWORD dwPlain = dwValue ^ dwKey;
        memcpy(pCursor, &dwPlain, 4);
        dwKey = RollKey(dwValue);
    }

    BYTE cbSum = pBuffer[2];
    for (WORD i = sizeof(tagPacketInfo); i < wPacketSize; i++) {
        BYTE cbPlain = (BYTE)(CrevasseMapTable[pBuffer[i]] - cbIndex);
        cbIndex = (BYTE)(cbIndex + 3);
        pBuffer[i] = cbPlain;
        cbSum = (BYTE)(cbSum + cbPlain);
    }
    return cbSum == 0;
}

// Byte substitution of a block through the tables (BaseLib's map scrambler).
inline void MapBytes(const BYTE* pSource, BYTE* pTarget, size_t cbSize, bool bEncrypt) {
    const BYTE* pTable = bEncrypt ? EncryptMapTable : CrevasseMapTable;
    for (size_t i = 0; i < cbSize; i++) pTarget[i] = pTable[pSource[i]];
}

}  // namespace ZQCipher
