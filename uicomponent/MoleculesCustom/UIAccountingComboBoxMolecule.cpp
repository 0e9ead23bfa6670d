/*
 * Adds a right-aligned prompt label to a combo box for an accounting setting, and keeps the
 * label's text in step with whether the prompt is on. The label is a separate static window that
 * this molecule creates in initialize, moves and shows together with the combo box, and destroys
 * itself. Its text is refreshed on creation, on activation and, while the molecule is active, when
 * the observed prompt option changes. The calls that touch the label allow for its being null, so
 * they do nothing to it before initialize or after a failed creation.
 */
#include "UIAccountingComboBoxMolecule.h"

#include "DataModelFeatureServices.h"
#include "DialogConversion.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIControlIdGenerator.h"
#include "UIServices.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace accountingcombo {
namespace DM = DataModelIds;
// The sizes are in dialog units and become pixels in labelRectInPixels. The offset is added to the
// control number the generator returns for this feature and kind.
constexpr int kLabelWidth = 80, kLabelHeight = 8, kKind = 82, kLabelIdOffset = 4;
constexpr unsigned int kPriority = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT;
constexpr DWORD kStaticRight = 0x0002;  // SS_RIGHT
}  // namespace accountingcombo

namespace acs = accountingsupport;

UIAccountingComboBoxMolecule::UIAccountingComboBoxMolecule(const _UIMoleculeInitStruct& krInit)
    : UIComboBoxMolecule(krInit) {}

UIAccountingComboBoxMolecule::~UIAccountingComboBoxMolecule() {
  if (m_hwndPromptLabel != nullptr) DestroyWindow(m_hwndPromptLabel);
}

// The label is aligned to the right edge of the column: at x 10 with a width of 200 it runs from
// 130 to 210, before conversion.
RECT UIAccountingComboBoxMolecule::labelRectInPixels() const {
  RECT rc{m_location.x + m_width - accountingcombo::kLabelWidth, m_location.y, m_location.x + m_width,
          m_location.y + accountingcombo::kLabelHeight};
  // Without a dialog conversion the dialog units are returned unchanged and serve as pixels.
  if (m_pServices != nullptr && m_pServices->getDialogConversion() != nullptr)
    rc = m_pServices->getDialogConversion()->dialogUnitsToPixels(rc);
  return rc;
}

void UIAccountingComboBoxMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  UIComboBoxMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  const int32_t kiLeaf = static_cast<int32_t>(m_featureId.GetLeafFeatureEnum());
  // Without a generator the label gets control number 0.
  const int32_t kiId = m_pControlIdGenerator != nullptr
                           ? m_pControlIdGenerator->getBaseControlId(kiLeaf, accountingcombo::kKind, -1, -1) +
                                 accountingcombo::kLabelIdOffset
                           : 0;
  const RECT krc = labelRectInPixels();
  m_hwndPromptLabel = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | accountingcombo::kStaticRight, krc.left, krc.top,
                                      krc.right - krc.left, krc.bottom - krc.top, hwndParent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiId)), nullptr, nullptr);
  // A new static control starts with the system font, so the molecule's font has to be sent to it.
  // No redraw is asked for, since the text is set right after.
  if (m_hwndPromptLabel != nullptr && hFont != nullptr)
    SendMessageW(m_hwndPromptLabel, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
  updatePromptLabel();
}

void UIAccountingComboBoxMolecule::updatePromptLabel() {
  if (m_hwndPromptLabel == nullptr) return;
  const int32_t kiToggled = acs::Option(
      m_pFeatureServices, acs::At(getContext(), DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED));
  // Just the explicit "off" value selects 2657; whatever else the option returns, 2707 is shown.
  const CXString kcsText = TextResourceLoader::LoadStringW(kiToggled == DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF ? 2657 : 2707);
  // The label is addressed through its parent and control number, so that number must be unique
  // among the parent's children.
  SetDlgItemTextW(GetParent(m_hwndPromptLabel), GetDlgCtrlID(m_hwndPromptLabel), kcsText.GetLpcwstr());
}

void UIAccountingComboBoxMolecule::activate() {
  // Changes made while the molecule was inactive were not observed, so the text is brought up to
  // date before observing starts.
  updatePromptLabel();
  // This calls the list base directly and passes over the combo box class in between; deactivate
  // and ProcessNotification do the same.
  UIComboListBaseMolecule::activate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(accountingcombo::DM::SETTINGS_CURRENT),
                                         acs::At(getContext(), DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION),
                                         accountingcombo::kPriority);
}

void UIAccountingComboBoxMolecule::deactivate() {
  UIComboListBaseMolecule::deactivate();
  // Instance, feature and priority repeat those of the registration in activate, so a change to
  // one call has to be made in the other as well.
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(accountingcombo::DM::SETTINGS_CURRENT),
                                           acs::At(getContext(), DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION),
                                           accountingcombo::kPriority);
}

void UIAccountingComboBoxMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  // The base handles the notification first, whatever it is about; the label then reacts to a
  // change of the current prompt option alone.
  UIComboListBaseMolecule::ProcessNotification(kroNotification, uiPriority);
  if (acs::ChangesCurrentValueOf(kroNotification, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION))
    updatePromptLabel();
}

void UIAccountingComboBoxMolecule::setLocation(POINT ptLocation) {
  // The base goes first because the label's rectangle is worked out from the molecule's stored
  // location and width.
  UIComboBoxMolecule::setLocation(ptLocation);
  if (m_hwndPromptLabel == nullptr) return;
  // The label keeps its place at the right edge of the molecule's column.
  const RECT krc = labelRectInPixels();
  MoveWindow(m_hwndPromptLabel, krc.left, krc.top, krc.right - krc.left, krc.bottom - krc.top, TRUE);
}

void UIAccountingComboBoxMolecule::setShow(bool fShow) {
  UIComboBoxMolecule::setShow(fShow);
  // The label is a sibling window of the combo box, not its child, so hiding the combo box would
  // not hide it.
  if (m_hwndPromptLabel != nullptr) ShowWindow(m_hwndPromptLabel, fShow ? SW_SHOW : SW_HIDE);
}

void UIAccountingComboBoxMolecule::dump() const {
  dumpFrame("UIAccountingComboBoxMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
}
