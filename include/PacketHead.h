// The packet of every TCP message between the client and a logon or game
// server: a 4-byte packet info, the command, and up to SOCKET_DATA_MAX bytes
// of data. Everything after the packet info is enciphered (PacketCipher.h).
#pragma once
#include <winsock2.h>
#include <windows.h>

#pragma pack(push, 1)

// Bytes 0-3, in clear.
struct tagPacketInfo {
    WORD wPacketSize;   // the whole packet, head included (and a first packet's key)
    BYTE cbCheckCode;   // two's complement of the byte sum of the plain command and data
    BYTE cbDataKind;    // always SOCKET_PACKET_KIND
};

// Bytes 4-7: the command of a message.
struct tagCommandHead {
    WORD wMainCmdID;
    WORD wSubCmdID;
};

struct tagPacketHead {
    tagPacketInfo PacketInfo;
    tagCommandHead CommandInfo;
};

#pragma pack(pop)

static_assert(sizeof(tagPacketInfo) == 4, "tagPacketInfo is 4 bytes");
static_assert(sizeof(tagCommandHead) == 4, "tagCommandHead is 4 bytes");
static_assert(sizeof(tagPacketHead) == 8, "tagPacketHead is 8 bytes");

#define SOCKET_PACKET_KIND 0x58                                // "X"
#define SOCKET_DATA_MAX 2046                                   // largest data part
#define SOCKET_PACKET_MAX (sizeof(tagPacketHead) + SOCKET_DATA_MAX)  // 2054
#define SOCKET_SESSION_KEY_SIZE 4                              // key in a client's first packet
#define SOCKET_BUFFER_SEND 2068                                // a send buffer: packet, key, pad
#define SOCKET_BUFFER_RECV 20620                               // a socket's receive buffer

// Control messages of main command 0, handled inside the socket.
#define SOCKET_MAIN_CONTROL 0
#define SOCKET_SUB_ECHO 1    // server probe; answered with the same data
#define SOCKET_SUB_CLOSE 2   // server asks the client to close without notice
