#include "StatusPageWebControl.h"

#include <memory>

#include "WebControl.h"

namespace {

class HostedWebBrowser final : public StatusPageBrowser {
 public:
  int StartBrowser(HWND hParent, RECT* prcArea) override { return m_control.StartBrowser(hParent, prcArea); }
  void Navigate2Site(const CXString& krcsAddress, bool fWait) override { m_control.Navigate2Site(krcsAddress, fWait); }
  void ResizeWebControl(RECT* prcArea) override { m_control.ResizeWebControl(prcArea); }
  void ShowWindow() override { m_control.ShowWindow(); }
  void HideWindow() override { m_control.HideWindow(); }

 private:
  WebControl m_control;
};

}  // namespace

void UseHostedWebBrowser() {
  StatusDlg::SetBrowserMaker([] { return std::make_unique<HostedWebBrowser>(); });
}
