// HallRes.dll: the lobby's images, cursor and icons, handed out through
// IHallResource.
#include "components/hallres/HallResource.h"
#include "components/hallres/res/resource.h"
#include "framework/FwModule.h"
#include "ModuleVersion.h"

// Serves the lobby's pictures, cursor and icons from one constant table and the DLL's own
// resources. CreateHallResource makes a CHallResource; its user calls FillResourceTable to get a
// value per picture index, then loads that picture from the module GetResInstance returns. The
// table holds no type mark, so both sides must agree which indexes are PNG names and which are
// bitmap ids. DllMain registers the DLL with MFC on attach and takes it off again on detach.
ZQ_MODULE_VERSION(HALLRES, 3)

namespace {
AFX_EXTENSION_MODULE g_HallResModule = {FALSE, nullptr, nullptr};

// The table: a PNG name or a bitmap id per index.
struct tagHallEntry {
    // Non-null marks a PNG entry, and FillResourceTable tests nothing else to tell the two kinds
    // apart. The name is a string literal inside this DLL, so its address dies when the DLL is
    // unloaded.
    const wchar_t* pszPng;
    UINT uBitmap;
};
// L## makes the literal wide: PNG("LOBBY_LOGON_BACK") becomes {L"LOBBY_LOGON_BACK", 0}.
#define PNG(name) {L##name, 0}
#define BMP(id) {nullptr, id}
// An entry's position is its public index, so inserting or removing one shifts every later picture
// for the users of the table. Replace entries in place and keep the range comments true. With too
// few initializers the compiler fills the rest with {nullptr, 0}, which would be handed out as
// bitmap id 0.
const tagHallEntry kHallEntries[HALL_RESOURCE_COUNT] = {
    PNG("LOBBY_FRAME_TITLE"), PNG("LOBBY_FRAME_BT_6"), PNG("LOBBY_FRAME_BT_5"), PNG("LOBBY_FRAME_BT_4"),
    PNG("LOBBY_FRAME_BT_3"), PNG("LOBBY_FRAME_BT_2"), PNG("LOBBY_FRAME_BT_1"),
    // 7 to 29
    BMP(1043), BMP(1074), BMP(1078), BMP(1080), BMP(1088), BMP(1108), BMP(1109), BMP(1107), BMP(1110),
    BMP(1116), BMP(1227), BMP(1226), BMP(1225), BMP(1117), BMP(1119), BMP(1120), BMP(1121), BMP(1122),
    BMP(1228), BMP(1246), BMP(1233), BMP(1229), BMP(1256),
    // 30 to 39
    PNG("LOBBY_PLAZA_ENTER_ROOM_FLAG"), PNG("LOBBY_PLAZA_BT_GAME_KIND_UNKNOW"), PNG("LOBBY_PLAZA_PLAZA_BACK"),
    PNG("LOBBY_PLAZA_SERVER_ITEM_NORMAL"), PNG("LOBBY_PLAZA_SERVER_ITEM_HORVER"),
    PNG("LOBBY_PLAZA_GAME_KIND_TITLE_UNKNOW"), PNG("LOBBY_PLAZA_ABOUT_BACK"), PNG("LOBBY_PLAZA_SERVER_HEAD_NORMAL"),
    PNG("LOBBY_PLAZA_SERVER_HEAD_MATCH"), PNG("LOBBY_PLAZA_SCROLL_SERVER_TIP"),
    // 40 to 51
    BMP(1155), BMP(1156), BMP(1157), BMP(1158), BMP(1159), BMP(1160), BMP(1161), BMP(1162), BMP(1163),
    BMP(1164), BMP(1165), BMP(1230),
    // 52 to 60
    PNG("LOBBY_LOGON_BACK"), PNG("LOBBY_LOGON_REG_HINT_FRAME_T"), PNG("LOBBY_LOGON_REG_HINT_FRAME_M"),
    PNG("LOBBY_LOGON_REG_HINT_FRAME_B"), PNG("LOBBY_LOGON_REG_ERROR"), PNG("LOBBY_LOGON_REG_INPUT"),
    PNG("LOBBY_LOGON_REG_RIGHT"), PNG("LOBBY_LOGON_REG_BACK"), PNG("LOBBY_LOGON_REG_SAFE_LEVEL"),
    // 61 to 76
    PNG("LOBBY_QUIT_BACK"), BMP(1209), BMP(1206), BMP(1207), BMP(1208), BMP(1166), BMP(1167), BMP(1168),
    BMP(1169), BMP(1171), BMP(1172), BMP(1173), BMP(1174), BMP(1175), BMP(1176), BMP(1177),
    // 77 to 90
    PNG("LOBBY_ROOM_RIGHT_VIEW"), BMP(1200), PNG("LOBBY_STATUS_EFFECT"), PNG("LOBBY_STATUS_BACK"),
    PNG("LOBBY_STATUS_FRAME_BACK"), PNG("LOBBY_STATUS_LOGO"), BMP(1178), BMP(1179), BMP(1180), BMP(1181),
    BMP(1182), BMP(1183), BMP(1184), BMP(1185),
    // 91 to 98
    BMP(1234), BMP(1237), BMP(1235), BMP(1238), BMP(1236), PNG("LOBBY_TABLE_READY"), PNG("LOBBY_TABLE_LOCK"),
    PNG("LOBBY_TABLE_MOUSE_MOVE_STATUS"),
    // 99 to 112
    BMP(1189), BMP(1190), BMP(1192), BMP(1193), BMP(1241), BMP(1239), BMP(1240), BMP(1247), BMP(1195),
    BMP(1216), BMP(1217), BMP(1218), BMP(1219), BMP(1257),
    // 113 to 119
    PNG("LOBBY_SERVICE_BT_CHECK"), PNG("LOBBY_SERVICE_BT_RADIO"), PNG("LOBBY_SERVICE_OPTION_SELF_BACK"),
    PNG("LOBBY_SERVICE_OPTION_SYSTEM_BACK"), PNG("LOBBY_SERVICE_USER_STATUS"), PNG("LOBBY_SERVICE_SAFE_HINT_TAG"),
    PNG("LOBBY_SERVICE_SAFE_HINT_BACK"),
    // 120 to 126
    BMP(1196), BMP(1224), BMP(1198), BMP(1199), BMP(1221), BMP(1197), BMP(1222),
    // 127 to 131
    PNG("LOBBY_MATCH_BACK"), PNG("LOBBY_MATCH_RATE"), PNG("LOBBY_MATCH_RATE_MUMBER1"),
    PNG("LOBBY_MATCH_RATE_MUMBER2"), PNG("LOBBY_MATCH_LINE_STATUS"),
    // 132 to 137
    BMP(1242), BMP(1244), BMP(1243), BMP(1245), BMP(1231), BMP(1232),
    // 138 to 140
    PNG("LOBBY_DOWN_LOAD_PROCESS_L"), PNG("LOBBY_DOWN_LOAD_PROCESS_M"), PNG("LOBBY_DOWN_LOAD_PROCESS_R"),
    // 141 to 149
    BMP(1223), BMP(1253), BMP(1254), BMP(1249), BMP(1250), BMP(1252), BMP(1251), BMP(1248),
    PNG("LOBBY_GAME_TASK_ITEM_BACK"),
};
#undef PNG
#undef BMP

class CHallResource : public IHallResource {
public:
    // The module is looked up by file name, so the DLL has to be loaded as HallRes.dll for the
    // handle to be found. GetModuleHandleW adds no reference: this object does not keep the DLL
    // loaded.
    CHallResource() : m_pResourceTable(nullptr), m_hResInstance(::GetModuleHandleW(L"HallRes.dll")) {}
    virtual ~CHallResource() {}

    ZQ_DECLARE_RELEASE_ISVALID(CHallResource)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IHallResource, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IHallResource, Guid, dwQueryVer);
        return nullptr;
    }

    HINSTANCE GetResInstance() override { return m_hResInstance; }

    bool FillResourceTable(tagHallResourceTable* pResourceTable) override {
        if (pResourceTable == nullptr) return false;
        if (m_pResourceTable == nullptr) m_pResourceTable = pResourceTable;
        // Writes all 150 slots without a size check, so the caller's structure must be built with
        // the same HALL_RESOURCE_COUNT.
        for (int i = 0; i < HALL_RESOURCE_COUNT; i++) {
            const tagHallEntry& Entry = kHallEntries[i];
            // Index 0 yields the address of L"LOBBY_FRAME_TITLE", index 7 yields the number 1043.
            pResourceTable->uResource[i] = Entry.pszPng != nullptr ? (UINT_PTR)Entry.pszPng : (UINT_PTR)Entry.uBitmap;
        }
        return true;
    }

    // LoadCursorW returns a shared cursor, which the caller must not destroy; the same holds for
    // the icons from LoadIconW below.
    HCURSOR GetHallCursor() override { return ::LoadCursorW(m_hResInstance, MAKEINTRESOURCEW(IDC_HALL_HAND)); }

    HICON GetHallIcon(int nKind) override {
        // The order is the meaning of nKind: 0 main, 1 tray, 2 message. The range check below has
        // to grow together with this list.
        static const UINT kIcons[] = {IDI_HALL_MAIN, IDI_HALL_TRAY, IDI_HALL_MESSAGE};
        if (nKind < 0 || nKind > 2) return nullptr;
        return ::LoadIconW(m_hResInstance, MAKEINTRESOURCEW(kIcons[nKind]));
    }

protected:
    tagHallResourceTable* m_pResourceTable;  // the first table filled
    HINSTANCE m_hResInstance;
};
}  // namespace

HALLRES_API void* CreateHallResource(const GUID& Guid, DWORD dwInterfaceVer) {
    return ZQCreateComponent<CHallResource>(Guid, dwInterfaceVer);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_HallResModule, hInstance)) return FALSE;
        // The constructor links the object into MFC's list of extension DLLs, which makes this
        // DLL's resources visible to MFC's resource search. It is not leaked:
        // AfxTermExtensionModule deletes it on detach.
        new CDynLinkLibrary(g_HallResModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_HallResModule);
    }
    return TRUE;
}
