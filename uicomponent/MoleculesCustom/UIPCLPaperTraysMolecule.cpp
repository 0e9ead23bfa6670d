#include "UIPCLPaperTraysMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "UIDescriptors.h"
#include "UIListBoxMolecule.h"
#include "UIPaperMoleculeSupport.h"
#include "UISummaryMolecule.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kPclPaperMenuKind = 42,
};
}  // namespace

UIPCLPaperTraysMolecule::UIPCLPaperTraysMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UIPCLPaperTraysMolecule::doConstruction();
}

UIPCLPaperTraysMolecule::~UIPCLPaperTraysMolecule() = default;

void UIPCLPaperTraysMolecule::doConstruction() {
  m_size = SIZE{250, 150};
  for (const auto& krap : m_vMolecules) {
    if (auto* p = dynamic_cast<UIListBoxMolecule*>(krap.get()))
      m_pListChild = p;
    else if (auto* pSummary = dynamic_cast<UISummaryMolecule*>(krap.get()))
      m_pSummaryChild = pSummary;
    else if (krap->getKind() == kPclPaperMenuKind)
      m_pMenuChild = krap.get();
  }
}

void UIPCLPaperTraysMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  if (m_pListChild != nullptr) m_pListChild->setLocationAndWidth(pt, iWidth);
  if (m_pSummaryChild != nullptr) m_pSummaryChild->setLocationAndWidth(POINT{pt.x, pt.y + 100}, iWidth);
  if (m_pMenuChild != nullptr)
    m_pMenuChild->setLocationAndWidth(
        POINT{pt.x, pt.y + 100 + (m_pSummaryChild != nullptr ? m_pSummaryChild->getSize().cy : 0)}, iWidth);
}

bool UIPCLPaperTraysMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  for (UIMolecule* p : {static_cast<UIMolecule*>(m_pListChild), static_cast<UIMolecule*>(m_pSummaryChild), m_pMenuChild})
    if (p != nullptr && p->handleMessage(krMessage)) return true;
  return false;
}

void UIPCLPaperTraysMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p != nullptr &&
      p->IsFeatureSupported(
          UIPaperMolecules::inContext(UIMolecule::getContext(), {DM::FEAT_PCL_PAPER_SOURCE_COL}), true)) {
    const OdqUniquePtr<FeatureRef> kapo =
        p->GetFeature(UIPaperMolecules::fromTop({DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_MEDIA_COL}));
    if (kapo) kapo->SetIsSpecified(true, false);
  }
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

void UIPCLPaperTraysMolecule::observeCollection(bool fRegister) {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  const SettingIdentifier koAnyOfTemp = UIPaperMolecules::inContext(
      UIMolecule::getContext(), {DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_ANY});
  if (fRegister)
    p->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), koAnyOfTemp, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  else
    p->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), koAnyOfTemp, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIPCLPaperTraysMolecule::activate() {
  for (const auto& krap : m_vMolecules) krap->activate();
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  p->RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
      UIPaperMolecules::inContext(UIMolecule::getContext(), {DM::FEAT_PRIV_UI_PAPER_SOURCE_NUMBER}),
      DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  observeCollection(true);
  loadPaperSource();
}

void UIPCLPaperTraysMolecule::deactivate() {
  for (const auto& krap : m_vMolecules) krap->deactivate();
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  p->UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
      UIPaperMolecules::inContext(UIMolecule::getContext(), {DM::FEAT_PRIV_UI_PAPER_SOURCE_NUMBER}),
      DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  observeCollection(false);
}

void UIPCLPaperTraysMolecule::collectReachableTargets(SetOfSettingIds& ro) {
  UICompositeMolecule::collectReachableTargets(ro);
  ro.InsertSetting(UIPaperMolecules::fromTop({DM::FEAT_PCL_PAPER_SOURCE_COL}));
}

void UIPCLPaperTraysMolecule::commit() {}

void UIPCLPaperTraysMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  bool fNumber = false, fCollection = false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const int kiInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    const int kiLeaf = static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiInstance == DM::SETTINGS_CURRENT) {
      if (kiLeaf == DM::FEAT_PRIV_UI_PAPER_SOURCE_NUMBER) {
        X_DEBUG_MSG(DebugMessageCategories::guidll,
                    u"Processing a value change notification for FEAT_PRIV_UI_PCL_PAPER_SOURCE_NUM: SETTINGS_CURRENT %s %s",
                    static_cast<LPCWSTR>(kp->GetFeatureChangeId().GetDumpDisplayString(false)),
                    static_cast<LPCWSTR>(kp->GetSettingIdWithContext().GetDumpDisplayString(false)));
        fNumber = true;
      } else {
        X_DEBUG_MSG(DebugMessageCategories::guidll,
                    u"Processing a value change notification for FEAT_UI_PCL_TRAY_TEMP_COL->FEAT_ANY: SETTINGS_CURRENT %s %s",
                    static_cast<LPCWSTR>(kp->GetFeatureChangeId().GetDumpDisplayString(false)),
                    static_cast<LPCWSTR>(kp->GetSettingIdWithContext().GetDumpDisplayString(false)));
        if (kiLeaf != DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE) fCollection = true;
      }
    } else if (kiInstance == DM::SETTINGS_CAPABILITIES) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a state change notification: SETTINGS_CAPABILITIES %s %s",
                  static_cast<LPCWSTR>(kp->GetFeatureChangeId().GetDumpDisplayString(false)),
                  static_cast<LPCWSTR>(kp->GetSettingIdWithContext().GetDumpDisplayString(false)));
    }
  }
  if (fCollection && !fNumber && m_fLoadEchoPending) {
    m_fLoadEchoPending = false;
    return;
  }
  m_fInNotification = true;
  if (fNumber) loadPaperSource();
  m_fInNotification = false;
  if (fCollection) storePaperSource();
}

namespace {

// The index of the first source whose number is the value; the count when none.
unsigned PclFindSource(DataModelFeatureServices& ro, int iNumber, unsigned& ruiCount) {
  const SettingIdentifier koSources = UIPaperMolecules::fromTop({DM::FEAT_PCL_PAPER_SOURCE_COL});
  ruiCount = ro.IsFeatureSupported(koSources, true) ? ro.GetListOfValues(koSources).GetNumItems() : 0;
  for (unsigned ui = 0; ui < ruiCount; ++ui) {
    SettingIdentifier o;
    o.PushFeature(DM::FEAT_PCL_PAPER_SOURCE_COL, ui);
    o.PushFeature(DM::FEAT_PAPER_SOURCE_NUMBER);
    if (UIPaperMolecules::optionValue(&ro, o) == iNumber) return ui;
  }
  return ruiCount;
}

}  // namespace

void UIPCLPaperTraysMolecule::loadPaperSource() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  observeCollection(false);
  ValueId oNumber;
  if (p->GetOptionFeature(UIPaperMolecules::fromTop({DM::FEAT_PRIV_UI_PAPER_SOURCE_NUMBER}))
          .GetValue(oNumber, DM::E_UNSUPPORTED_OK)) {
    const int kiNumber = static_cast<int>(oNumber.GetValueEnum());
    unsigned uiCount = 0;
    const unsigned kuiFound = PclFindSource(*p, kiNumber, uiCount);
    const OdqUniquePtr<FeatureRef> kapoTemp =
        p->GetFeature(UIPaperMolecules::fromTop({DM::FEAT_UI_PCL_TRAY_TEMP_COL}));
    if (kapoTemp) {
      if (kuiFound < uiCount) {
        const ListOfFeaturesRef koEntry =
            p->GetListOfValues(UIPaperMolecules::fromTop({DM::FEAT_PCL_PAPER_SOURCE_COL}))
                .GetListOfFeatures(kuiFound);
        kapoTemp->CopyFrom(koEntry);
      } else {
        kapoTemp->SetToDefaultValue();
        const OdqUniquePtr<FeatureRef> kapoMedia = p->GetFeature(
            UIPaperMolecules::fromTop({DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_MEDIA_COL}));
        if (kapoMedia && kapoMedia->IsDefaultSpecified()) {
          const OdqUniquePtr<FeatureRef> kapoEffective = p->GetFeature(UIPaperMolecules::fromTop(
              {DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL}));
          if (kapoEffective) kapoEffective->SetIsSpecified(true, false);
        }
        const SettingIdentifier koNumber =
            UIPaperMolecules::fromTop({DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_PAPER_SOURCE_NUMBER});
        if (p->IsFeatureSupported(koNumber, true)) p->GetOptionFeature(koNumber).SetValue(oNumber, true, false);
      }
      // The number in the temporary collection always changes with the
      // source, so a load while a bundle is delivered always has its echo.
      m_fLoadEchoPending =
          m_fInNotification &&
          p->IsFeatureSupported(
              UIPaperMolecules::fromTop({DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_PAPER_SOURCE_NUMBER}),
              true);
    }
  }
  observeCollection(true);
}

void UIPCLPaperTraysMolecule::storePaperSource() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  ValueId oNumber;
  if (!p->GetOptionFeature(UIPaperMolecules::fromTop({DM::FEAT_PRIV_UI_PAPER_SOURCE_NUMBER}))
           .GetValue(oNumber, DM::E_UNSUPPORTED_OK))
    return;
  unsigned uiCount = 0;
  const unsigned kuiFound = PclFindSource(*p, static_cast<int>(oNumber.GetValueEnum()), uiCount);
  const ListOfValuesRef koSources =
      p->GetListOfValues(UIPaperMolecules::fromTop({DM::FEAT_PCL_PAPER_SOURCE_COL}));
  ListOfFeaturesRef oEntry = kuiFound < uiCount ? koSources.GetListOfFeatures(kuiFound) : koSources.CreateListOfFeatures();
  const OdqUniquePtr<FeatureRef> kapoTemp =
      p->GetFeature(UIPaperMolecules::fromTop({DM::FEAT_UI_PCL_TRAY_TEMP_COL}));
  if (kapoTemp) oEntry.CopyFrom(*kapoTemp);
}

void UIPCLPaperTraysMolecule::dump() const {
  const std::vector<const UIMessageHandler*> kvChildren{m_pListChild, m_pSummaryChild, m_pMenuChild};
  dumpFrame("UIPCLPaperTraysMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &kvChildren, {});
}
