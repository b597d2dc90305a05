// The WebBrowser control's dispatch wrapper.
#include "controls/WebBrowser.h"
#include <olectl.h>

namespace {
// {8856F961-340A-11D0-A96B-00C04FD705A2}
const CLSID kWebBrowserClsid = { 0x8856F961, 0x340A, 0x11D0, { 0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2 } };
// The pieces shared by the wrappers below, which turn each C++ call into InvokeHelper with a
// dispatch id, a call kind, a result type and a byte string describing the arguments. The id and
// the kind together select the operation, so a property's reader and writer use the same id with
// kGet and kPut. Plain properties go through the typed helpers; methods with arguments build their
// own description.
const BYTE kNone[] = VTS_NONE;
const WORD kGet = DISPATCH_PROPERTYGET;
const WORD kPut = DISPATCH_PROPERTYPUT;
const WORD kCall = DISPATCH_METHOD;
}

// Lets the framework create the object from its run-time class, which needs a default constructor.
IMPLEMENT_DYNCREATE(CWebBrowser, CWnd)

CLSID const& CWebBrowser::GetClsid() { return kWebBrowserClsid; }

// Has the parameter list of CWnd::Create, so code that creates windows through the base class gets
// the control. The class name and the last parameter are ignored, as the CLSID decides what is
// made.
BOOL CWebBrowser::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, void*) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

// The longer form also passes on saved control state, from a file or storage as bStorage tells,
// and a licence key.
BOOL CWebBrowser::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                         CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

// The returned BSTR belongs to the caller, so it is freed here once its text has been copied into
// the CString. A null BSTR, which in COM stands for an empty string, becomes an empty CString.
CString CWebBrowser::GetString(DISPID id) {
    BSTR bstr = nullptr;
    InvokeHelper(id, kGet, VT_BSTR, &bstr, kNone);
    CString s(bstr != nullptr ? bstr : L"");
    ::SysFreeString(bstr);
    return s;
}
// The variable is a four-byte BOOL because that is what InvokeHelper writes for VT_BOOL, rather
// than the two-byte VARIANT_BOOL of the automation call.
BOOL CWebBrowser::GetBool(DISPID id) {
    BOOL b = FALSE;
    InvokeHelper(id, kGet, VT_BOOL, &b, kNone);
    return b;
}
long CWebBrowser::GetLong(DISPID id) {
    long n = 0;
    InvokeHelper(id, kGet, VT_I4, &n, kNone);
    return n;
}
// The pointer is handed over with its reference: the caller must release it, and must expect null
// when the property holds no object.
IDispatch* CWebBrowser::GetDispatch(DISPID id) {
    IDispatch* p = nullptr;
    InvokeHelper(id, kGet, VT_DISPATCH, &p, kNone);
    return p;
}
// The arguments after params travel as variable arguments, which the compiler does not check
// against the description. Each one must have the type its VTS code names, here a BOOL.
void CWebBrowser::PutBool(DISPID id, BOOL value) {
    static const BYTE params[] = VTS_BOOL;
    InvokeHelper(id, kPut, VT_EMPTY, nullptr, params, value);
}
void CWebBrowser::PutLong(DISPID id, long value) {
    static const BYTE params[] = VTS_I4;
    InvokeHelper(id, kPut, VT_EMPTY, nullptr, params, value);
}
// For methods without arguments; VT_EMPTY with a null pointer says that no result is wanted.
void CWebBrowser::Call(DISPID id) { InvokeHelper(id, kCall, VT_EMPTY, nullptr, kNone); }

void CWebBrowser::GoBack() { Call(100); }
void CWebBrowser::GoForward() { Call(101); }
void CWebBrowser::GoHome() { Call(102); }
void CWebBrowser::GoSearch() { Call(103); }
void CWebBrowser::Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                           VARIANT* Headers) {
    // The codes stand in the order of the arguments passed below: one string, then four VARIANT
    // pointers. VTS_BSTR takes an ordinary string pointer and InvokeHelper makes the BSTR for the
    // call.
    static const BYTE params[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(104, kCall, VT_EMPTY, nullptr, params, URL, Flags, TargetFrameName, PostData, Headers);
}
// The DISPID_ names used in a few methods are standard ids from the system headers; the plain
// numbers are the browser interface's own.
void CWebBrowser::Refresh() { Call(DISPID_REFRESH); }
void CWebBrowser::Refresh2(VARIANT* Level) {
    static const BYTE params[] = VTS_PVARIANT;
    InvokeHelper(105, kCall, VT_EMPTY, nullptr, params, Level);
}
void CWebBrowser::Stop() { Call(106); }
// This and the next three return object references obtained through GetDispatch, each to be
// released by the caller.
IDispatch* CWebBrowser::get_Application() { return GetDispatch(200); }
IDispatch* CWebBrowser::get_Parent() { return GetDispatch(201); }
IDispatch* CWebBrowser::get_Container() { return GetDispatch(202); }
IDispatch* CWebBrowser::get_Document() { return GetDispatch(203); }
BOOL CWebBrowser::get_TopLevelContainer() { return GetBool(204); }
CString CWebBrowser::get_Type() { return GetString(205); }
long CWebBrowser::get_Left() { return GetLong(206); }
// Shares id 206 with get_Left; only the call kind differs. Every pair below follows this pattern,
// so an id must be changed in both places.
void CWebBrowser::put_Left(long newValue) { PutLong(206, newValue); }
long CWebBrowser::get_Top() { return GetLong(207); }
void CWebBrowser::put_Top(long newValue) { PutLong(207, newValue); }
long CWebBrowser::get_Width() { return GetLong(208); }
void CWebBrowser::put_Width(long newValue) { PutLong(208, newValue); }
long CWebBrowser::get_Height() { return GetLong(209); }
void CWebBrowser::put_Height(long newValue) { PutLong(209, newValue); }
CString CWebBrowser::get_LocationName() { return GetString(210); }
CString CWebBrowser::get_LocationURL() { return GetString(211); }
BOOL CWebBrowser::get_Busy() { return GetBool(212); }
void CWebBrowser::Quit() { Call(300); }
void CWebBrowser::ClientToWindow(long* pcx, long* pcy) {
    // VTS_PI4 passes the addresses themselves, so the control reads and replaces the caller's two
    // values in place.
    static const BYTE params[] = VTS_PI4 VTS_PI4;
    InvokeHelper(301, kCall, VT_EMPTY, nullptr, params, pcx, pcy);
}
void CWebBrowser::PutProperty(LPCTSTR Property, const VARIANT& vtValue) {
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    // VTS_VARIANT expects the address of a VARIANT, hence the & although the parameter is a
    // reference.
    InvokeHelper(302, kCall, VT_EMPTY, nullptr, params, Property, &vtValue);
}
// Looks up a property by name, so it is a method call with an argument and not a kGet. The caller
// owns the returned VARIANT and clears it with VariantClear when done.
VARIANT CWebBrowser::GetProperty(LPCTSTR Property) {
    static const BYTE params[] = VTS_BSTR;
    VARIANT result;
    InvokeHelper(303, kCall, VT_VARIANT, &result, params, Property);
    return result;
}
// Id 0 is DISPID_VALUE, the id automation reserves for an object's default member.
CString CWebBrowser::get_Name() { return GetString(0); }
long CWebBrowser::get_HWND() { return GetLong(DISPID_HWND); }
CString CWebBrowser::get_FullName() { return GetString(400); }
CString CWebBrowser::get_Path() { return GetString(401); }
BOOL CWebBrowser::get_Visible() { return GetBool(402); }
void CWebBrowser::put_Visible(BOOL newValue) { PutBool(402, newValue); }
BOOL CWebBrowser::get_StatusBar() { return GetBool(403); }
void CWebBrowser::put_StatusBar(BOOL newValue) { PutBool(403, newValue); }
CString CWebBrowser::get_StatusText() { return GetString(404); }
// The only writer of a string property here, so it describes its argument itself instead of using
// a shared helper.
void CWebBrowser::put_StatusText(LPCTSTR newValue) {
    static const BYTE params[] = VTS_BSTR;
    InvokeHelper(404, kPut, VT_EMPTY, nullptr, params, newValue);
}
// Read and written as a long, unlike the neighbouring bar properties, which are BOOL.
long CWebBrowser::get_ToolBar() { return GetLong(405); }
void CWebBrowser::put_ToolBar(long newValue) { PutLong(405, newValue); }
BOOL CWebBrowser::get_MenuBar() { return GetBool(406); }
void CWebBrowser::put_MenuBar(BOOL newValue) { PutBool(406, newValue); }
BOOL CWebBrowser::get_FullScreen() { return GetBool(407); }
void CWebBrowser::put_FullScreen(BOOL newValue) { PutBool(407, newValue); }
void CWebBrowser::Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                            VARIANT* Headers) {
    // Unlike Navigate, the address is a VARIANT pointer too, so all five codes are the same.
    static const BYTE params[] = VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(500, kCall, VT_EMPTY, nullptr, params, URL, Flags, TargetFrameName, PostData, Headers);
}
// Needs both an argument and a result, which no helper offers; the result starts as 0.
long CWebBrowser::QueryStatusWB(long cmdID) {
    static const BYTE params[] = VTS_I4;
    long result = 0;
    InvokeHelper(501, kCall, VT_I4, &result, params, cmdID);
    return result;
}
void CWebBrowser::ExecWB(long cmdID, long cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut) {
    // Both VARIANTs go by address, so the control can write its output into the caller's pvaOut
    // during the call.
    static const BYTE params[] = VTS_I4 VTS_I4 VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(502, kCall, VT_EMPTY, nullptr, params, cmdID, cmdexecopt, pvaIn, pvaOut);
}
void CWebBrowser::ShowBrowserBar(VARIANT* pvaClsid, VARIANT* pvarShow, VARIANT* pvarSize) {
    static const BYTE params[] = VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(503, kCall, VT_EMPTY, nullptr, params, pvaClsid, pvarShow, pvarSize);
}
long CWebBrowser::get_ReadyState() { return GetLong(DISPID_READYSTATE); }
// From here to the end, ids 550 to 556 are seven BOOL properties, each with a reader and a writer
// on the same id.
BOOL CWebBrowser::get_Offline() { return GetBool(550); }
void CWebBrowser::put_Offline(BOOL newValue) { PutBool(550, newValue); }
BOOL CWebBrowser::get_Silent() { return GetBool(551); }
void CWebBrowser::put_Silent(BOOL newValue) { PutBool(551, newValue); }
BOOL CWebBrowser::get_RegisterAsBrowser() { return GetBool(552); }
void CWebBrowser::put_RegisterAsBrowser(BOOL newValue) { PutBool(552, newValue); }
BOOL CWebBrowser::get_RegisterAsDropTarget() { return GetBool(553); }
void CWebBrowser::put_RegisterAsDropTarget(BOOL newValue) { PutBool(553, newValue); }
BOOL CWebBrowser::get_TheaterMode() { return GetBool(554); }
void CWebBrowser::put_TheaterMode(BOOL newValue) { PutBool(554, newValue); }
BOOL CWebBrowser::get_AddressBar() { return GetBool(555); }
void CWebBrowser::put_AddressBar(BOOL newValue) { PutBool(555, newValue); }
BOOL CWebBrowser::get_Resizable() { return GetBool(556); }
void CWebBrowser::put_Resizable(BOOL newValue) { PutBool(556, newValue); }
