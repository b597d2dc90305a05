// CDlgWebPage: the logged-on user's short messages, a page of the jump host
// in an embedded browser inside a region dialog.
#pragma once
#include "framework/framework.h"
#include "controls/SkinDialog.h"
#include "controls/ZQWebBrowser.h"
#include "hall/frame/res/DlgWebPageRes.h"

#define IDC_WEB_PAGE_BROWSER 10000

class CDlgWebPage : public CRgnDialog {
public:
    CDlgWebPage(CWnd* pParentWnd = nullptr);
    virtual ~CDlgWebPage();

    // The page's address for the logged-on user ("ClientKey" is the user's
    // password token).
    static CString BuildPageURL();
    const CString& GetPageURL() const { return m_strPageURL; }
    CZQWebBrowser& GetBrowser() { return m_WebBrowser; }

    // Enter does not reach the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;

    CZQWebBrowser m_WebBrowser;
    CString m_strPageURL;
};
