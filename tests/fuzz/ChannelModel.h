// What the channel's copy-data record must be, written apart from
// CIPCRecvCopyData: identifier IPC_IDENTIFIER, IPC_Head of version IPC_VER
// whose size counts head and data and equals the copied size.
#pragma once
#include "FuzzHarness.h"
#include "IPCHead.h"
#include "courier/CourierTestUtil.h"
#include <string.h>

namespace zqfuzz {

// An input: identifier (4 bytes), then the copied bytes.
inline Bytes ChannelInput(WORD wMain, WORD wSub, const Bytes& Data, DWORD dwIdentifier = IPC_IDENTIFIER) {
    Bytes Input;
    PutDword(Input, dwIdentifier);
    PutWord(Input, IPC_VER);
    PutWord(Input, (WORD)(sizeof(IPC_Head) + Data.size()));
    PutWord(Input, wMain);
    PutWord(Input, wSub);
    Input.insert(Input.end(), Data.begin(), Data.end());
    return Input;
}

inline Bytes Pattern(size_t cbSize, BYTE cbStart) {
    Bytes Data(cbSize);
    for (size_t i = 0; i < cbSize; i++) Data[i] = (BYTE)(cbStart + i * 13);
    return Data;
}

inline std::vector<Bytes> ChannelSeeds() {
    return {ChannelInput(1, 2, Pattern(10, 1)),   ChannelInput(1, 1, Pattern(2050, 7)),
            ChannelInput(5, 5, Bytes()),          ChannelInput(2, 9, Pattern(4096, 3)),
            ChannelInput(0, 1, Bytes()),          ChannelInput(0, 2, Bytes()),
            ChannelInput(0, 3, Bytes()),          ChannelInput(0, 7, Pattern(3, 0))};
}

inline std::vector<DWORD> ChannelBounds() { return {0, 1, 7, 8, 9, 4096, 4103, 4104, 4105, 65535}; }

// The head and data of a well-formed record; false for one to refuse.
inline bool ParseChannelRecord(DWORD dwIdentifier, const Bytes& Copied, IPC_Head& Head, Bytes& Data) {
    if (dwIdentifier != IPC_IDENTIFIER || Copied.size() < sizeof(IPC_Head) || Copied.size() > 0xFFFF) return false;
    memcpy(&Head, Copied.data(), sizeof(Head));
    if (Head.wVersion != IPC_VER || Head.wPacketSize != Copied.size()) return false;
    Data.assign(Copied.begin() + sizeof(IPC_Head), Copied.end());
    Head.wPacketSize = (WORD)Data.size();
    return true;
}

}  // namespace zqfuzz
