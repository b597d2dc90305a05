// Records of the local message channel between a room and its game process:
// the head of every channel message and the relay record.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include "PacketHead.h"

#define IPC_VER 1
#define IPC_IDENTIFIER 1            // dwData of every channel WM_COPYDATA
#define IPC_PACKET_DATA_MAX 4096    // largest data part of a message
#define IPC_PACKET_MAX (sizeof(IPC_Head) + IPC_PACKET_DATA_MAX)

// Head of every channel message; wPacketSize counts head and data on the
// wire, and only the data in the copy a receiver hands on.
struct IPC_Head {
    WORD wVersion;
    WORD wPacketSize;
    WORD wMainCmdID;
    WORD wSubCmdID;
};
static_assert(sizeof(IPC_Head) == 8, "IPC_Head is 8 bytes");

// The channel's own messages.
#define IPC_MAIN_CHANNEL 0
#define IPC_SUB_CHANNEL_OPEN 1
#define IPC_SUB_CHANNEL_ACCEPT 2
#define IPC_SUB_CHANNEL_CLOSE 3

// Relayed server messages.
#define IPC_MAIN_RELAY 1
#define IPC_SUB_RELAY_TO_SERVER 1
#define IPC_SUB_RELAY_TO_GAME 2

#define IPC_RELAY_DATA_MAX SOCKET_DATA_MAX   // body of a relayed server message

// Data of an IPC_MAIN_RELAY message: the server command and its body; the
// message's data size is sizeof(tagCommandHead) + the body size.
struct tagRelayPacket {
    tagCommandHead CommandInfo;
    BYTE cbBuffer[IPC_RELAY_DATA_MAX];
};
static_assert(sizeof(tagRelayPacket) == 2050, "tagRelayPacket is 2050 bytes");
