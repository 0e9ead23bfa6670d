#pragma once
// A pop-up launcher and event processor over a handler test's model, so a
// handler's displayDialog really shows the dialog of the definition
// records; the robot answers it: clicks the controls captioned so, then
// presses OK or Cancel (for all dialogs alike, or dialog by dialog).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildWindows.h"
#include "DataModelManager.h"
#include "DialogRobot.h"
#include "PlatformProcess.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiModeless.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace handlertest {

class DialogLauncher {
 public:
  // The document properties of a kvnd-morvel printer by default.
  DialogLauncher(DataModelManager& roModel, ProductData& roProduct, UIMode eMode = UIMODE_DOCUMENT_PROPERTIES,
                 int32_t iFamily = 8434)
      : m_oLoader(roProduct) {
    // As the user-interface manager does: Cancel rolls a dialog's changes back.
    roModel.RecordTransactions();
    m_apoData = std::make_unique<UIData>(eMode, iFamily, WORKFLOW_DEFAULT, CXString(), Application::APP_DEFAULTS_CONTEXT);
    m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(&roModel, &m_oLoader, &roProduct);
    m_apoLauncher = std::make_unique<UIPopupLauncher>(
        &m_oMessages, reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
        &roModel, m_apoStrings.get(), &roProduct, m_apoData.get(), nullptr, &m_oServices, nullptr, eMode);
    m_apoEvents = std::make_unique<UIEventProcessor>(m_apoLauncher.get(), &roModel, &roProduct, m_apoStrings.get());
    m_apoLauncher->setEventProcessor(m_apoEvents.get());
  }
  ~DialogLauncher() {
    m_apoEvents.reset();
    m_apoLauncher.reset();
  }
  DialogLauncher(const DialogLauncher&) = delete;
  DialogLauncher& operator=(const DialogLauncher&) = delete;

  UIEventProcessor* Events() { return m_apoEvents.get(); }

  // Dialogs shown from now on are answered so: the first one gets the
  // clicks (a click that closes it, as the suggestion buttons do, ends
  // there), every one OK or Cancel.
  void Answer(std::vector<std::u16string> vClicks, bool fOk) {
    const int kcBefore = m_cShown;
    m_oRobot.OnDialogShown([this, vClicks, fOk, kcBefore](HWND hDlg, UINT) {
      const bool kfFirst = ++m_cShown == kcBefore + 1;
      m_strCaption = m_oRobot.Text(hDlg);
      m_vCaptions.push_back(m_strCaption);
      for (const std::u16string& krs : kfFirst ? vClicks : std::vector<std::u16string>()) {
        const int kiId = FindControl(hDlg, krs);
        m_fAllFound = m_fAllFound && kiId != 0 && m_oRobot.Click(hDlg, kiId);
        if (!IsWindowVisible(hDlg)) return;
      }
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(fOk ? IDOK : IDCANCEL, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
  }

  // The next dialogs are answered by fn (given the dialog and the robot),
  // then OK or Cancel.
  void AnswerWith(std::function<void(HWND, plat::DialogRobot&)> fn, bool fOk) {
    m_oRobot.OnDialogShown([this, fn, fOk](HWND hDlg, UINT) {
      ++m_cShown;
      m_strCaption = m_oRobot.Text(hDlg);
      m_vCaptions.push_back(m_strCaption);
      fn(hDlg, m_oRobot);
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(fOk ? IDOK : IDCANCEL, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
  }
  // The next dialogs are answered by fn (given the dialog and the robot),
  // then OK where fn answers true, else Cancel: a dialog opened from
  // another can be cancelled while the first is confirmed, and the reverse.
  void AnswerEach(std::function<bool(HWND, plat::DialogRobot&)> fn) {
    m_oRobot.OnDialogShown([this, fn](HWND hDlg, UINT) {
      ++m_cShown;
      m_strCaption = m_oRobot.Text(hDlg);
      m_vCaptions.push_back(m_strCaption);
      const bool kfOk = fn(hDlg, m_oRobot);
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(kfOk ? IDOK : IDCANCEL, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
  }
  // The first child window of the class; null when none is.
  static HWND FindClass(HWND hDlg, const std::u16string& krstrClass) {
    const std::vector<HWND> kv = ordantest::ChildWindowsOfClass(hDlg, krstrClass);
    return kv.empty() ? nullptr : kv.front();
  }

  int m_cShown = 0;
  std::u16string m_strCaption;  // of the last dialog shown
  std::vector<std::u16string> m_vCaptions;
  bool m_fAllFound = true;  // every control to click was there

  // How many edit boxes of the dialog are shown.
  static int CountVisibleEdits(HWND hDlg) {
    int c = 0;
    for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Edit")) c += IsWindowVisible(h) ? 1 : 0;
    return c;
  }

  // The id of the child window captioned krs; 0 when none is.
  static int FindControl(HWND hDlg, const std::u16string& krs) {
    struct Search {
      const std::u16string* pstr;
      HWND h;
    } o{&krs, nullptr};
    EnumChildWindows(
        hDlg,
        [](HWND h, LPARAM l) -> BOOL {
          auto* p = reinterpret_cast<Search*>(l);
          WCHAR sz[128] = {};
          GetWindowTextW(h, sz, 128);
          if (std::u16string(sz) != *p->pstr) return TRUE;
          p->h = h;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&o));
    return o.h == nullptr ? 0 : GetDlgCtrlID(o.h);
  }

 private:
  ProductStringLoader m_oLoader;
  std::unique_ptr<UIData> m_apoData;
  UIServices m_oServices;
  UIMessageManager m_oMessages;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
  std::unique_ptr<UIPopupLauncher> m_apoLauncher;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  plat::DialogRobot m_oRobot;
};

}  // namespace handlertest
