// The lobby's page factory makes its room pages here.
#include "hall/plaza/PlazaPage.h"
#include "hall/room/RoomViewItem.h"

CRoomPage* CLobbyViewItemFactory::CreateRoomPage() { return new CRoomViewItem(); }
