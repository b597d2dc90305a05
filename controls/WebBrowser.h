// CWebBrowser: the dispatch wrapper of the WebBrowser control; each member
// calls the control's automation interface with its dispatch id.
#pragma once
#include "framework/framework.h"
#include "controls/ControlsExport.h"

// Lets window code drive the WebBrowser ActiveX control like an ordinary child window. The control
// must first be created, through Create or CreateControl with the class id from GetClsid; the
// other public members are its commands and property accessors. The private helpers are split by
// value type (text, flag, number, object, none) and take the dispatch id as their argument. The
// control loads pages asynchronously, so a return from Navigate does not mean that the document is
// there.
class CONTROLS_CLASS CWebBrowser : public CWnd {
    DECLARE_DYNCREATE(CWebBrowser)
public:
    CWebBrowser() {}

    static CLSID const& GetClsid();
    // Overrides the virtual CWnd::Create, so the parameter list has to stay the same as the
    // base's.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    // The form for controls: pPersist and bStorage describe saved state to load, bstrLicKey a
    // licence key; the defaults give neither.
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);

    void GoBack();
    void GoForward();
    void GoHome();
    void GoSearch();
    void Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers);
    void Refresh();
    void Refresh2(VARIANT* Level);
    void Stop();
    IDispatch* get_Application();
    IDispatch* get_Parent();
    IDispatch* get_Container();
    IDispatch* get_Document();
    BOOL get_TopLevelContainer();
    CString get_Type();
    long get_Left();
    void put_Left(long newValue);
    long get_Top();
    void put_Top(long newValue);
    long get_Width();
    void put_Width(long newValue);
    long get_Height();
    void put_Height(long newValue);
    CString get_LocationName();
    CString get_LocationURL();
    BOOL get_Busy();
    void Quit();
    void ClientToWindow(long* pcx, long* pcy);
    void PutProperty(LPCTSTR Property, const VARIANT& vtValue);
    VARIANT GetProperty(LPCTSTR Property);
    CString get_Name();
    long get_HWND();
    CString get_FullName();
    CString get_Path();
    BOOL get_Visible();
    void put_Visible(BOOL newValue);
    BOOL get_StatusBar();
    void put_StatusBar(BOOL newValue);
    CString get_StatusText();
    void put_StatusText(LPCTSTR newValue);
    long get_ToolBar();
    void put_ToolBar(long newValue);
    BOOL get_MenuBar();
    void put_MenuBar(BOOL newValue);
    BOOL get_FullScreen();
    void put_FullScreen(BOOL newValue);
    // The address is a VARIANT here because the control also accepts a shell item list, not just
    // text.
    void Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers);
    // Returns OLECMDF bits, so test single bits: 3 is supported (1) plus enabled (2).
    long QueryStatusWB(long cmdID);
    void ExecWB(long cmdID, long cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut);
    void ShowBrowserBar(VARIANT* pvaClsid, VARIANT* pvarShow, VARIANT* pvarSize);
    long get_ReadyState();
    BOOL get_Offline();
    void put_Offline(BOOL newValue);
    BOOL get_Silent();
    void put_Silent(BOOL newValue);
    BOOL get_RegisterAsBrowser();
    void put_RegisterAsBrowser(BOOL newValue);
    BOOL get_RegisterAsDropTarget();
    void put_RegisterAsDropTarget(BOOL newValue);
    BOOL get_TheaterMode();
    void put_TheaterMode(BOOL newValue);
    BOOL get_AddressBar();
    void put_AddressBar(BOOL newValue);
    BOOL get_Resizable();
    void put_Resizable(BOOL newValue);

private:
    CString GetString(DISPID id);
    BOOL GetBool(DISPID id);
    long GetLong(DISPID id);
    IDispatch* GetDispatch(DISPID id);
    void PutBool(DISPID id, BOOL value);
    void PutLong(DISPID id, long value);
    void Call(DISPID id);
};
