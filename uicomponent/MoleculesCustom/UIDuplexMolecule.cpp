#include "UIDuplexMolecule.h"

#include <string>

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "IComboListControl.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIPaperMoleculeSupport.h"

namespace DM = DataModelIds;

namespace {}  // namespace

UIDuplexMolecule::UIDuplexMolecule(const _UIMoleculeInitStruct& krInit) : UIComboBoxMolecule(krInit) {}

UIDuplexMolecule::~UIDuplexMolecule() = default;

void UIDuplexMolecule::rebuildEntries() {
  if (m_pListControl == nullptr) return;
  m_pListControl->clearOptions();
  addOptions();
  setCurrentSelection();
}

void UIDuplexMolecule::activate() {
  rebuildEntries();
  UIComboListBaseMolecule::activate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                         UIPaperMolecules::inContext(getContext(), {DM::FEAT_BOOKLET}),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIDuplexMolecule::deactivate() {
  UIComboBoxMolecule::deactivate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                           UIPaperMolecules::inContext(getContext(), {DM::FEAT_BOOKLET}),
                                           DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIDuplexMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  // The booklet observation's bundles are not the combo box's own.
  bool fBooklet = false;
  if (kpBundle != nullptr) {
    for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT &&
          kp->GetSettingIdWithContext().GetLeafFeatureEnum() == DM::FEAT_BOOKLET)
        fBooklet = true;
    }
  }
  UIComboListBaseMolecule::ProcessNotification(kroNotification, uiPriority);
  if (fBooklet) rebuildEntries();
}

CXString UIDuplexMolecule::insertPaperSize(const CXString& krcsMessage, const CXString& krcsPaperSize) {
  std::u16string str(static_cast<const char16_t*>(krcsMessage));
  const size_t kn = str.find(u"%s");
  if (kn == std::u16string::npos) return krcsMessage;
  str.replace(kn, 2, static_cast<const char16_t*>(krcsPaperSize));
  return CXString(str.c_str());
}

CXString UIDuplexMolecule::adjustInfoButtonMessage(const CXString& krcsText) {
  const CXString kcsMark = TextResourceLoader::LoadStringW(kuPaperSizeMarkText);
  const std::u16string kstrText(static_cast<const char16_t*>(krcsText));
  if (kcsMark.IsEmpty() || kstrText.find(static_cast<const char16_t*>(kcsMark)) == std::u16string::npos) return krcsText;
  int iSize = UIPaperMolecules::optionValue(m_pFeatureServices, UIPaperMolecules::inContext(getContext(), {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}));
  if (iSize == DM::VAL_UNSPECIFIED)
    iSize = UIPaperMolecules::optionValue(
        m_pFeatureServices, UIPaperMolecules::fromTop({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                       DM::FEAT_MEDIA_SIZE_OPTION}));
  if (iSize == DM::VAL_UNSPECIFIED) return krcsText;
  return insertPaperSize(krcsText, UIPaperMolecules::pageSizeText(m_pFeatureServices, iSize));
}
