#include "UIDelayPrintMolecule.h"

#include <cstdlib>
#include <vector>

#include "DataModelFeatureServices.h"
#include "DialogConversion.h"
#include "FeatureId.h"
#include "IDataUpdater.h"
#include "OptionFeatureRef.h"
#include "UIImageMolecule.h"
#include "OrdanAssert.h"
#include "PlatformVersion.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UITextMolecule.h"
#include "UiDialogs.h"
#include "UiPainting.h"
#include "UiRangeControls.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace delayprint {
namespace DM = DataModelIds;
constexpr int kHeight = 19, kKindForIds = 51;
constexpr DWORD kEsCenter = 0x1, kEsRight = 0x2, kEsAutoVScroll = 0x40, kCbsSimple = 0x1;
constexpr DWORD kUdsWrap = 0x1;
constexpr DWORD kUdsSetBuddyInt = 0x2;
constexpr DWORD kUdsAutoBuddy = 0x10;
constexpr DWORD kUdsArrowKeys = 0x20;
constexpr DWORD kUdsNoThousands = 0x80;
constexpr WORD kCbnKillFocus = 4;
constexpr ULONGLONG kAmText = 818, kPmText = 2606;

// The window the spin serves, shared by every molecule of the process.
HWND g_hwndSpinTarget = nullptr;

int Number(HWND hwnd) {
  WCHAR wsz[16] = {};
  GetWindowTextW(hwnd, wsz, 16);
  int n = 0;
  for (const WCHAR* p = wsz; *p >= u'0' && *p <= u'9'; ++p) n = n * 10 + (*p - u'0');
  return n;
}
int NumberOf(const CXString& krcs) {
  int n = 0;
  for (const WCHAR* p = krcs.GetLpcwstr(); *p >= u'0' && *p <= u'9'; ++p) n = n * 10 + (*p - u'0');
  return n;
}
CXString Text(HWND hwnd) {
  WCHAR wsz[16] = {};
  GetWindowTextW(hwnd, wsz, 16);
  return CXString(wsz);
}
void SetText(HWND hwnd, const CXString& krcs) {
  if (hwnd != nullptr) SetWindowTextW(hwnd, krcs.GetLpcwstr());
}
CXString TwoDigits(int n) { return CXString::FormatString(u"%02d", n); }
// The hour as the 12-hour clock shows it.
CXString TwelveHour(int h) {
  if (h == 0) return CXString(u"12");
  if (h >= 13 && h <= 23) h -= 12;
  return h < 10 ? TwoDigits(h) : CXString::FormatString(u"%d", h);
}

}  // namespace delayprint

namespace dp = delayprint;

UIDelayPrintMolecule::UIDelayPrintMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit), m_fFax(krInit.pDefinition != nullptr && krInit.pDefinition->getKind() == 52) {
  WCHAR wsz[4] = {};
  m_fTwentyFourHour = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, wsz, 3) > 0 && wsz[0] == u'1' && wsz[1] == 0;
  UIDelayPrintMolecule::doConstruction();
}

UIDelayPrintMolecule::~UIDelayPrintMolecule() {
  for (HWND h : {m_hwndSpin, m_hwndHalfOfDay, m_hwndMinute, m_hwndColon, m_hwndHour, m_hwndFrame})
    if (h != nullptr) DestroyWindow(h);
  if (dp::g_hwndSpinTarget == m_hwndHour || dp::g_hwndSpinTarget == m_hwndMinute) dp::g_hwndSpinTarget = nullptr;
}

void UIDelayPrintMolecule::doConstruction() {
  UIMolecule::m_size = SIZE{0, dp::kHeight};
  for (const auto& krap : getChildren()) {
    if (auto* pImage = dynamic_cast<UIImageMolecule*>(krap.get())) m_pImage = pImage;
    if (auto* pText = dynamic_cast<UITextMolecule*>(krap.get())) m_pCaption = pText;
  }
}

void UIDelayPrintMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_width = iWidth;
  POINT pt = ptLocation;
  if (m_pImage != nullptr) {
    m_pImage->setLocationAndWidth(pt, 16);
    pt.x += 20;
  }
  if (m_pCaption != nullptr) {
    m_pCaption->setLocationAndWidth(pt, iWidth);
    pt.y += 9;
  }
  UIMolecule::m_location = pt;
}

void UIDelayPrintMolecule::buildControls(HWND hwndParent, HFONT hFont) {
  const int32_t kiBase = UIMolecule::m_pControlIdGenerator != nullptr
                             ? UIMolecule::m_pControlIdGenerator->getBaseControlId(
                                   DM::FEAT_PRIV_UI_DELAY_HOUR, dp::kKindForIds, -1, -1)
                             : 0;
  const int kx = UIMolecule::m_location.x, ky = UIMolecule::m_location.y;
  const auto Make = [&](const char16_t* pszClass, DWORD dwStyle, int x, int y, int cx, int cy, int iOffset) {
    RECT rc{x, y, x + cx, y + cy};
    if (UIMolecule::m_pServices != nullptr && UIMolecule::m_pServices->getDialogConversion() != nullptr)
      rc = UIMolecule::m_pServices->getDialogConversion()->dialogUnitsToPixels(rc);
    HWND h = CreateWindowExW(0, pszClass, u"", dwStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                             hwndParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiBase + iOffset)), nullptr, nullptr);
    if (h != nullptr && hFont != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return h;
  };
  int cEdits = 0;
  for (const auto& krapControl : UIMolecule::m_pMoleculeData->getControls()) {
    const int kiKind = krapControl->getKind();
    const SettingIdentifier koSetting = makeSettingIdentifierFromReference(getContext(), krapControl->getFeature());
    if (kiKind == 7) {
      switch (cEdits++) {
        case 0:
          m_hwndFrame = Make(u"EDIT", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_BORDER | dp::kEsAutoVScroll, kx, ky,
                             m_fTwentyFourHour ? 39 : 82, 14, 0);
          if (m_hwndFrame != nullptr) SendMessageW(m_hwndFrame, EM_LIMITTEXT, 1, 0);
          break;
        case 1:
          m_oHour = koSetting;
          m_hwndHour = Make(u"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | dp::kEsRight | dp::kEsAutoVScroll,
                            kx + 2, ky + 2, 16, 8, 1);
          if (m_hwndHour != nullptr) SendMessageW(m_hwndHour, EM_LIMITTEXT, 2, 0);
          break;
        case 2:
          m_hwndColon = Make(u"EDIT", WS_CHILD | WS_VISIBLE | dp::kEsCenter | dp::kEsAutoVScroll, kx + 18, ky + 2, 5, 8, 2);
          if (m_hwndColon != nullptr) SendMessageW(m_hwndColon, EM_LIMITTEXT, 1, 0);
          break;
        case 3:
          m_oMinute = koSetting;
          m_hwndMinute = Make(u"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | dp::kEsAutoVScroll, kx + 23,
                              ky + 2, 14, 8, 3);
          if (m_hwndMinute != nullptr) SendMessageW(m_hwndMinute, EM_LIMITTEXT, 2, 0);
          break;
        default:
          break;  // further frames are not used
      }
    } else if (kiKind == 2) {
      m_oHalfOfDay = koSetting;
      m_hwndHalfOfDay = Make(u"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_TABSTOP | dp::kCbsSimple | CBS_AUTOHSCROLL, kx + 37,
                             ky + 2, 43, 14, 4);
      for (ULONGLONG ull : {dp::kAmText, dp::kPmText})
        SendMessageW(m_hwndHalfOfDay, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(TextResourceLoader::LoadStringW(ull).GetLpcwstr()));
      m_iHalfOfDay =
          accountingsupport::Option(UIMolecule::m_pFeatureServices, m_oHalfOfDay) == DM::VAL_PRIV_UI_DELAY_AM_PM_AM
              ? 0
              : 1;
      SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(m_iHalfOfDay), 0);
    } else if (kiKind == 9) {
      m_hwndSpin = Make(u"msctls_updown32",
                        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | dp::kUdsWrap | dp::kUdsSetBuddyInt |
                            dp::kUdsAutoBuddy | dp::kUdsArrowKeys | dp::kUdsNoThousands,
                        m_fTwentyFourHour ? kx + 37 : kx + 80, ky, 13, 14, 5);
      if (m_hwndSpin != nullptr) SendMessageW(m_hwndSpin, UDM_SETRANGE32, 0, 59);
    } else {
      X_ASSERT((false), u"Unknown control type in UIDelayPrintMolecule");
    }
  }
}

void UIDelayPrintMolecule::setSpin(HWND hwndBuddy, int iLow, int iHigh) {
  if (m_hwndSpin == nullptr || hwndBuddy == nullptr) return;
  SendMessageW(m_hwndSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwndBuddy), 0);
  SendMessageW(m_hwndSpin, UDM_SETRANGE32, static_cast<WPARAM>(iLow), static_cast<LPARAM>(iHigh));
}

void UIDelayPrintMolecule::completeControls() {
  dp::SetText(m_hwndColon, CXString(u":"));
  if (m_hwndSpin != nullptr && m_hwndHour != nullptr && m_hwndMinute != nullptr) {
    if (m_hwndHalfOfDay != nullptr) ShowWindow(m_hwndHalfOfDay, m_fTwentyFourHour ? SW_HIDE : SW_SHOW);
    setSpin(m_hwndHour, m_fTwentyFourHour ? 0 : 1, m_fTwentyFourHour ? 23 : 12);
    const CXString kcsHour = accountingsupport::String(UIMolecule::m_pFeatureServices, m_oHour);
    dp::SetText(m_hwndHour, m_fTwentyFourHour ? kcsHour : dp::TwelveHour(dp::NumberOf(kcsHour)));
    dp::SetText(m_hwndMinute, accountingsupport::String(UIMolecule::m_pFeatureServices, m_oMinute));
    SetFocus(m_hwndHour);
    SendMessageW(m_hwndHour, EM_SETSEL, 0, -1);
  }
}

void UIDelayPrintMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  buildControls(hwndParent, hFont);
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  completeControls();
}

void UIDelayPrintMolecule::commitData() {
  UICompositeMolecule::commitData();
  if (m_hwndHalfOfDay != nullptr) SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(m_iHalfOfDay), 0);
  const int kiShown = m_hwndHalfOfDay != nullptr ? static_cast<int>(SendMessageW(m_hwndHalfOfDay, CB_GETCURSEL, 0, 0)) : 0;
  CXString csHour = dp::Text(m_hwndHour);
  if (!m_fTwentyFourHour) {
    int n = dp::Number(m_hwndHour);
    if (kiShown == 1 && n < 12) n += 12;
    if (kiShown == 0 && n == 12)
      csHour = CXString(u"00");
    else
      csHour = n > 9 ? CXString::FormatString(u"%d", n) : dp::TwoDigits(n);
  }
  if (UIMolecule::m_pDataUpdater == nullptr) return;
  if (m_hwndHour != nullptr) UIMolecule::m_pDataUpdater->updateStringValue(m_oHour, csHour, true);
  if (m_hwndMinute != nullptr) UIMolecule::m_pDataUpdater->updateStringValue(m_oMinute, dp::Text(m_hwndMinute), true);
  if (m_hwndHalfOfDay != nullptr)
    UIMolecule::m_pDataUpdater->updateOptionValue(
        m_oHalfOfDay,
        static_cast<dp::DM::tagValueEnum>(kiShown == 0 ? DM::VAL_PRIV_UI_DELAY_AM_PM_AM : DM::VAL_PRIV_UI_DELAY_AM_PM_PM));
}

SettingIdentifier UIDelayPrintMolecule::faxSend() {
  SettingIdentifier o = makeSettingIdentifier(getContext(), DM::FEAT_FAX_OUT_COL);
  o.PushFeature(FeatureId(DM::FEAT_PRIV_UI_FAX_SEND));
  return o;
}

void UIDelayPrintMolecule::activate() {
  for (const auto& krap : getChildren()) krap->activate();
  if (m_hwndHalfOfDay != nullptr) SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  if (!m_fFax) return;
  updateFaxSendState();
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(dp::DM::SETTINGS_CURRENT), faxSend(),
                                                     dp::DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIDelayPrintMolecule::deactivate() {
  for (const auto& krap : getChildren()) krap->deactivate();
  if (m_fFax && UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(dp::DM::SETTINGS_CURRENT), faxSend(),
                                                       dp::DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIDelayPrintMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_fFax && accountingsupport::ChangesCurrentValueOf(kroNotification, DM::FEAT_PRIV_UI_FAX_SEND))
    updateFaxSendState();
}

void UIDelayPrintMolecule::updateFaxSendState() {
  if (!m_fFax) return;
  const bool kfAt = accountingsupport::Option(UIMolecule::m_pFeatureServices, faxSend()) ==
                    DM::VAL_PRIV_UI_FAX_SEND_AT;
  for (HWND h : {m_hwndHour, m_hwndColon, m_hwndMinute, m_hwndHalfOfDay, m_hwndSpin})
    if (h != nullptr) EnableWindow(h, kfAt ? TRUE : FALSE);
  if (kfAt && m_hwndHour != nullptr) {
    SetFocus(m_hwndHour);
    SendMessageW(m_hwndHour, EM_SETSEL, 0, -1);
  }
}

void UIDelayPrintMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  UICompositeMolecule::collectReachableTargets(roFeatures);
  for (const SettingIdentifier* p : {&m_oHour, &m_oHalfOfDay, &m_oMinute})
    if (p->GetLeafFeatureEnum() != dp::DM::FEAT_ANY) roFeatures.InsertSetting(*p);
}

bool UIDelayPrintMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_VSCROLL) {
    if (dp::g_hwndSpinTarget != nullptr && (dp::g_hwndSpinTarget == m_hwndHour || dp::g_hwndSpinTarget == m_hwndMinute)) {
      const int n = dp::Number(dp::g_hwndSpinTarget);
      if (dp::g_hwndSpinTarget == m_hwndHour && !m_fTwentyFourHour && n == 0)
        dp::SetText(m_hwndHour, CXString(u"12"));
      else
        dp::SetText(dp::g_hwndSpinTarget, dp::TwoDigits(n));
      SendMessageW(dp::g_hwndSpinTarget, EM_SETSEL, 0, -1);
    }
    const_cast<_UIWindowsMessage&>(krMessage).result = 0;
    return true;
  }
  if (krMessage.message != WM_COMMAND) return UICompositeMolecule::handleMessage(krMessage);
  const HWND khFrom = reinterpret_cast<HWND>(krMessage.lParam);
  const WORD kwCode = HIWORD(krMessage.wParam);
  if (khFrom == nullptr || (khFrom != m_hwndHour && khFrom != m_hwndMinute && khFrom != m_hwndColon && khFrom != m_hwndHalfOfDay))
    return UICompositeMolecule::handleMessage(krMessage);
  if (khFrom == m_hwndHalfOfDay) {
    if (kwCode == CBN_SELCHANGE) {
      if (!m_fHalfOfDaySeen) {
        m_iHalfOfDay =
            accountingsupport::Option(UIMolecule::m_pFeatureServices, m_oHalfOfDay) != DM::VAL_PRIV_UI_DELAY_AM_PM_AM
                ? 1
                : 0;
        SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(m_iHalfOfDay), 0);
        SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        m_fHalfOfDaySeen = true;
      } else {
        m_iHalfOfDay = static_cast<int>(SendMessageW(m_hwndHalfOfDay, CB_GETCURSEL, 0, 0));
      }
    } else if (kwCode == dp::kCbnKillFocus) {
      SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(m_iHalfOfDay), 0);
      setSpin(m_hwndHalfOfDay, 0, 1);
    } else if (kwCode == CBN_EDITCHANGE) {
      m_iHalfOfDay = static_cast<int>(SendMessageW(m_hwndHalfOfDay, CB_GETCURSEL, 0, 0));
      SendMessageW(m_hwndHalfOfDay, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    return false;
  }
  if (kwCode == EN_SETFOCUS) {
    if (khFrom == m_hwndHour) {
      dp::g_hwndSpinTarget = m_hwndHour;
      setSpin(m_hwndHour, m_fTwentyFourHour ? 0 : 1, m_fTwentyFourHour ? 23 : 12);
    } else {
      dp::g_hwndSpinTarget = m_hwndMinute;
      setSpin(m_hwndMinute, 0, 59);
      if (khFrom == m_hwndColon && m_hwndMinute != nullptr) {
        SetFocus(m_hwndMinute);
        SendMessageW(m_hwndMinute, EM_SETSEL, 0, -1);
      }
    }
  } else if (kwCode == EN_KILLFOCUS) {
    const int n = dp::Number(khFrom);
    if (khFrom == m_hwndHour && !m_fTwentyFourHour && n == 0)
      dp::SetText(m_hwndHour, CXString(u"12"));
    else if (khFrom != m_hwndColon)
      dp::SetText(khFrom, dp::TwoDigits(n));
  } else if (kwCode == EN_UPDATE && khFrom != m_hwndColon) {
    const CXString kcsText = dp::Text(khFrom);
    const int n = dp::Number(khFrom);
    const int kiHighest = khFrom == m_hwndMinute ? 59 : m_fTwentyFourHour ? 23 : 12;
    CXString csNew = kcsText;
    if (n > kiHighest && kcsText.GetLength() > 0)
      csNew = kcsText.Left(1);
    else if (khFrom == m_hwndHour && !m_fTwentyFourHour && kcsText.Compare(u"00") == 0)
      csNew = CXString(u"0");
    if (csNew.Compare(kcsText.GetLpcwstr()) != 0) {
      dp::SetText(khFrom, csNew);
      SendMessageW(khFrom, EM_SETSEL, 1, 1);
    }
  }
  return false;
}

void UIDelayPrintMolecule::dump() const {
  std::vector<const UIMessageHandler*> vChildren;
  for (const auto& krap : getChildren()) vChildren.push_back(krap.get());
  dumpFrame("UIDelayPrintMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &vChildren, {});
}
