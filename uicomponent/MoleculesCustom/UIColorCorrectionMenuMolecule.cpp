#include "UIColorCorrectionMenuMolecule.h"

#include "ConfiguredProductCodes.h"
#include "ProductData.h"
#include "UIDescriptors.h"
#include "UIMenuControlData.h"
#include "UIOptionEntry.h"

namespace {

// Takes the first entry of the value out of the list; the initializer's own
// entries (no item data) belong to the list and are freed here.
void CcRemoveFirst(UIOptionEntryList& rl, int iValue) {
  for (auto it = rl.begin(); it != rl.end(); ++it) {
    if (*it == nullptr || (*it)->valueEnum != iValue) continue;
    if ((*it)->reserved == nullptr) delete *it;
    rl.erase(it);
    return;
  }
}
}  // namespace

UIColorCorrectionPopupMenu::~UIColorCorrectionPopupMenu() = default;

void UIColorCorrectionPopupMenu::customizeOptions(UIOptionEntryList& rlEntries, bool fAddCapabilityValues) {
  // A section that lists its corrections keeps them as listed.
  if (!fAddCapabilityValues) return;
  CcRemoveFirst(rlEntries, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
  CcRemoveFirst(rlEntries, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
  CcRemoveFirst(rlEntries, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE);
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::COLOR_CORRECTION_MENU_WITHOUT_NONE, m_csProductUniqueId))
    CcRemoveFirst(rlEntries, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE);
}

UIColorCorrectionMenuMolecule::UIColorCorrectionMenuMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMenuMolecule(krInit) {
  if (m_pProductData != nullptr) m_csProductUniqueId = m_pProductData->GetPrinterProductUniqueId();
}

UIColorCorrectionMenuMolecule::~UIColorCorrectionMenuMolecule() = default;

void UIColorCorrectionMenuMolecule::createPopupMenu(const UIControlData*, HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  if (m_pMenuControlData == nullptr) return;
  // Below the button (its height as measured at construction) and the label.
  POINT pt = m_location;
  if (m_fHasButton) pt.y += m_buttonHeight;
  if (m_fHasLabel) pt.y += 9;
  delete m_pPopupMenu;
  auto* pMenu = new UIColorCorrectionPopupMenu(hwndParent, m_pMenuControlData->getSections(), hFont, hBoldFont, pt,
                                               m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0);
  pMenu->setProductUniqueId(m_csProductUniqueId);
  m_pPopupMenu = pMenu;
}
