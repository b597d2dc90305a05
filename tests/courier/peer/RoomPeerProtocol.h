// Control messages between the channel test and the scripted room end.
#pragma once
#include <windows.h>

#define PEER_HELLO 0x5A00    // peer to test: tagPeerHello
#define PEER_COMMAND 0x5A01  // test to peer: tagPeerCommand; answer: nonzero answers
#define PEER_LOG 0x5A02      // peer to test: tagPeerLogEntry[]

enum enPeerOp {
    PEER_OP_SEND = 1,          // count channel messages from the room window
    PEER_OP_SEND_FOREIGN = 2,  // the same from another window of the peer
    PEER_OP_SEND_BAD_VERSION = 3,  // a well-sized message with version 2
    PEER_OP_REPORT = 4,        // the log of received channel messages, then clear it
    PEER_OP_QUIT = 5,
};

struct tagPeerHello {
    DWORD dwRoom;
    DWORD dwForeign;
};

struct tagPeerCommand {
    DWORD dwOp;
    WORD wMain;
    WORD wSub;
    DWORD dwDataSize;  // data bytes after the 8-byte head (may exceed 4096)
    DWORD dwSeed;      // first byte of the pattern
    DWORD dwCount;     // messages to send
};

struct tagPeerLogEntry {
    WORD wVersion;
    WORD wPacketSize;
    WORD wMain;
    WORD wSub;
    DWORD dwDataSize;  // cbData - 8
    DWORD dwChecksum;  // of the data
    DWORD dwSender;    // wParam of the WM_COPYDATA
};

// Pattern and checksum both ends use.
inline BYTE PeerPattern(DWORD seed, DWORD i) { return (BYTE)(seed + i * 7 + (i >> 8)); }
inline DWORD PeerChecksum(const void* data, DWORD size) {
    DWORD h = 2166136261u;
    const BYTE* p = static_cast<const BYTE*>(data);
    for (DWORD i = 0; i < size; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}
