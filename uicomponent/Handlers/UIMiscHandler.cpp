#include "UIMiscHandler.h"

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier MhPath(int a) { return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a))); }
SettingIdentifier MhPath(int a, int b) {
  return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(b)));
}
SettingIdentifier MhPath(int a, int b, int c) {
  return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(b)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(c)));
}

int MhOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  ValueId o;
  ro.GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
  return static_cast<int>(o.GetValueEnum());
}
void MhSetOption(DataModelFeatureServices& ro, const SettingIdentifier& kro, int iValue) {
  ro.GetOptionFeature(kro).SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
}
bool MhDisabled(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<CapabilitiesNode> kapo = ro.GetOptionFeature(kro).GetCapabilities();
  return kapo && kapo->GetInterpretedState().IsDisabled();
}

}  // namespace

UIMiscHandler::~UIMiscHandler() = default;

void UIMiscHandler::initialize(const ListOfFeaturesRef&, FeatureServices* pFeatureServices) {
  m_pFeatureServices = pFeatureServices;
  auto* po = dynamic_cast<DataModelFeatureServices*>(pFeatureServices);
  if (po == nullptr) return;
  // Front covers printed on both sides but never on the back alone show a
  // simpler printed/not-printed choice.
  if (po->IsFeatureSupported(MhPath(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_TYPE), true)) {
    const OdqUniquePtr<const OptionCapability> kapo =
        po->GetOptionFeature(MhPath(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_TYPE)).GetOptionCapabilities();
    m_bPrintedCoverMapping = kapo && kapo->ValueIsSupported(ValueId(DM::VAL_COVER_TYPE_PRINT_BOTH)) &&
                             !kapo->ValueIsSupported(ValueId(DM::VAL_COVER_TYPE_PRINT_BACK));
  }
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  for (int i : {DM::FEAT_SIDES, DM::FEAT_PRIV_BOOKLET_CREATION_OPEN, DM::FEAT_UI_FINSHING_BOOKLET,
                DM::FEAT_UI_SELECT_BOOKLET_SIZE})
    po->RegisterObserver(*this, koAny, MhPath(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  syncDuplexOneSidedAndDisabled();
  if (m_bPrintedCoverMapping) {
    for (int i : {DM::FEAT_COVER_TYPE, DM::FEAT_PRIV_UI_PRINTED_COVER})
      po->RegisterObserver(
          *this, koAny,
          SettingIdentifier(FeatureId(DM::FEAT_ANY), FeatureId(static_cast<DM::tagFeatureEnum>(i))),
          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    applyCoverTypeToPrintedCover();
  }
}

void UIMiscHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr || m_pFeatureServices == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    switch (static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum())) {
      case DM::FEAT_SIDES:
        syncBookletFinishingNotAllowed();
        syncDuplexOneSidedAndDisabled();
        applyPrintedCoverToCoverType();
        break;
      case DM::FEAT_UI_FINSHING_BOOKLET:
        syncBookletFinishingNotAllowed();
        break;
      case DM::FEAT_UI_SELECT_BOOKLET_SIZE:
        restoreBookletMedia();
        break;
      case DM::FEAT_PRIV_BOOKLET_CREATION_OPEN:
        rememberBookletMedia();
        break;
      case DM::FEAT_COVER_TYPE:
        applyCoverTypeToPrintedCover();
        break;
      case DM::FEAT_PRIV_UI_PRINTED_COVER:
        applyPrintedCoverToCoverType();
        break;
      default: break;
    }
  }
}

bool UIMiscHandler::isSidesLockedOneSided() {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  return MhDisabled(ro, MhPath(DM::FEAT_SIDES)) && MhOption(ro, MhPath(DM::FEAT_SIDES)) == DM::VAL_SIDES_ONE_SIDED;
}

void UIMiscHandler::syncBookletFinishingNotAllowed() {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const bool kf = ro.IsFeatureSupported(MhPath(DM::FEAT_UI_FINSHING_BOOKLET), true) ? MhDisabled(ro, MhPath(DM::FEAT_UI_FINSHING_BOOKLET)) : isSidesLockedOneSided();
  ro.GetBooleanFeature(MhPath(DM::FEAT_PRIV_UI_BOOKLET_FINISHING_NOT_ALLOW)).SetValue(kf);
}

void UIMiscHandler::syncDuplexOneSidedAndDisabled() {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  bool fPreConfigured = false;
  ro.GetBooleanFeature(MhPath(DM::FEAT_UI_XML_PRE_CONFIG_ONE_SIDED)).GetValue(fPreConfigured, DM::E_UNSUPPORTED_OK);
  if (!fPreConfigured || MhOption(ro, MhPath(DM::FEAT_JOB_TYPE)) == DM::VAL_JOB_TYPE_SAVE)
    ro.GetBooleanFeature(MhPath(DM::FEAT_PRIV_UI_DUPLEX_ONE_SIDED_AND_DISABLED)).SetValue(isSidesLockedOneSided());
}

void UIMiscHandler::rememberBookletMedia() {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  bool fOpen = false;
  ro.GetBooleanFeature(MhPath(DM::FEAT_PRIV_BOOKLET_CREATION_OPEN)).GetValue(fOpen, DM::E_UNSUPPORTED_OK);
  m_eBookletMediaSize =
      fOpen
          ? static_cast<DM::tagValueEnum>(MhOption(
                ro, MhPath(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION)))
          : DM::VAL_UNSPECIFIED;
  m_eBookletMediaType =
      fOpen ? static_cast<DM::tagValueEnum>(
                  MhOption(ro, MhPath(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)))
            : DM::VAL_UNSPECIFIED;
}

void UIMiscHandler::restoreBookletMedia() {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  if (MhOption(ro, MhPath(DM::FEAT_UI_SELECT_BOOKLET_SIZE)) != DM::VAL_UI_SELECT_BOOKLET_SIZE_AUTO_BOOKLET_SIZE || m_eBookletMediaSize == DM::VAL_UNSPECIFIED) return;
  MhSetOption(ro, MhPath(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
              m_eBookletMediaSize);
  MhSetOption(ro, MhPath(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
              m_eBookletMediaType);
  if (!ro.IsFeatureSupported(MhPath(DM::FEAT_UI_FINSHING_BOOKLET), true)) ro.GetBooleanFeature(MhPath(DM::FEAT_BOOKLET)).SetValue(true);
}

void UIMiscHandler::applyCoverTypeToPrintedCover() {
  if (!m_bPrintedCoverMapping) return;
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  for (int iCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK}) {
    const int kiType = MhOption(ro, MhPath(iCover, DM::FEAT_COVER_TYPE));
    const int kiPrinted = kiType == DM::VAL_UNSPECIFIED ? DM::VAL_UNSPECIFIED : kiType == DM::VAL_COVER_TYPE_PRINT_NONE ? DM::VAL_PRIV_UI_PRINTED_COVER_NONE : DM::VAL_PRIV_UI_PRINTED_COVER_ON;
    MhSetOption(ro, MhPath(iCover, DM::FEAT_PRIV_UI_PRINTED_COVER), kiPrinted);
  }
}

void UIMiscHandler::applyPrintedCoverToCoverType() {
  if (!m_bPrintedCoverMapping) return;
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  for (int iCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK}) {
    if (!ro.IsFeatureSupported(MhPath(iCover, DM::FEAT_COVER_TYPE), true)) continue;
    const int kiPrinted = MhOption(ro, MhPath(iCover, DM::FEAT_PRIV_UI_PRINTED_COVER));
    if (kiPrinted == DM::VAL_PRIV_UI_PRINTED_COVER_NONE)
      MhSetOption(ro, MhPath(iCover, DM::FEAT_COVER_TYPE), DM::VAL_COVER_TYPE_PRINT_NONE);
    if (kiPrinted == DM::VAL_PRIV_UI_PRINTED_COVER_ON)
      MhSetOption(ro, MhPath(iCover, DM::FEAT_COVER_TYPE),
                  MhOption(ro, MhPath(DM::FEAT_SIDES)) == DM::VAL_SIDES_ONE_SIDED ? DM::VAL_COVER_TYPE_PRINT_FRONT : DM::VAL_COVER_TYPE_PRINT_BOTH);
  }
}
