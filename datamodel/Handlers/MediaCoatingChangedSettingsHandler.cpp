/*
 * Keeps the sides coated and the coating of a media collection in step with its front and back
 * coatings. ProcessNotification gathers the changed coating settings of one bundle into a set,
 * SynchronizeMediaCoatingFeatures opens a mass set around the work, and
 * SynchronizeCoatingsOfCollections drains the set one collection at a time. IntegrateSourceData
 * supplies the capabilities from which a default coating is chosen, and UpdateCurrentSettings
 * supplies the settings to write; until the latter has run, notifications are dropped. The static
 * drain takes all it needs as arguments, so it can also run inside a mass set of another caller.
 */
#include "MediaCoatingChangedSettingsHandler.h"

#include <algorithm>
#include <vector>

#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaNameChangedSettingsHandler.h"
#include "MediaSettingWrites.h"
#include "MediaSyncVocabulary.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The registrations, in their order; the front coating's is the one withdrawn.
constexpr DM::tagFeatureEnum kaCoatingMembers[] = {DM::FEAT_MEDIA_SIDES_COATED,
                                                   DM::FEAT_MEDIA_COATING, DM::FEAT_MEDIA_FRONT_COATING,
                                                   DM::FEAT_MEDIA_BACK_COATING};

// Registration and withdrawal both build their path here; the two must name the same setting, or
// the withdrawal would not match.
SettingIdentifier AnyMediaColCoatingMember(DM::tagFeatureEnum eMember) {
  return SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, eMember);
}

// Keeps other leaves out of the set. One that slipped in would still make the drain visit its
// collection and might give an unset coating a default there.
bool IsCoatingMember(DM::tagFeatureEnum eFeature) {
  return std::find(std::begin(kaCoatingMembers), std::end(kaCoatingMembers), eFeature) != std::end(kaCoatingMembers);
}

// Where these media types are offered, the front coating tells the sides coated by itself.
bool OffersGlossyCardstock(const OptionCapability* kpoMediaTypes) {
  // No capability counts as no glossy type, so UpdateCurrentSettings then withdraws the front
  // coating.
  if (kpoMediaTypes == nullptr) return false;
  for (int i = 0; i < kpoMediaTypes->GetNumberOfValues(); ++i) {
    // Only the value is compared; the state that comes with the option is not looked at.
    switch (static_cast<int32_t>(
        kpoMediaTypes->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum())) {
      case DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY:
      case DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED:
      case DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY:
      case DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED:
      case DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY:
      case DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED:
        return true;
      default:
        break;
    }
  }
  return false;
}

// Clears the specified mark instead of storing a value, so it does not go through the equal-value
// test of kfnWriteCoating.
void MarkCoatingUnspecified(OptionFeatureRef& roTarget) { roTarget.SetIsSpecified(false, false); }

}  // namespace

MediaCoatingChangedSettingsHandler::MediaCoatingChangedSettingsHandler() = default;

MediaCoatingChangedSettingsHandler::~MediaCoatingChangedSettingsHandler() = default;

// Keeps addresses only, so the integrator must outlive the handler's use of it. While the
// capabilities pointer is null, a default that depends on the offered values is not chosen.
void MediaCoatingChangedSettingsHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaCoatingChangedSettingsHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  for (DM::tagFeatureEnum eMember : kaCoatingMembers) {
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyMediaColCoatingMember(eMember),
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

// Storing the services opens the gate in ProcessNotification. The registrations must already exist
// at this point, since one of them may be withdrawn below.
void MediaCoatingChangedSettingsHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  // A cast to a reference throws std::bad_cast when the services are of another class; there is no
  // null to test.
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(roFeatureServices);
  std::vector<SettingIdentifier> vContexts;
  roServices.GetAllContextsForFeature(FeatureId(DM::FEAT_MEDIA_TYPE), vContexts);
  // Without any media type setting there is nothing to judge by, and all four registrations stay.
  if (vContexts.empty()) return;
  const OdqUniquePtr<const OptionCapability> kapoMediaTypes =
      roServices.GetOptionFeature(SettingIdentifier(vContexts.front(), DM::FEAT_MEDIA_TYPE))
          .GetOptionCapabilities();
  if (OffersGlossyCardstock(kapoMediaTypes.get())) return;
  // Instance, path, change and priority repeat those of RegisterForCurrentSettingsChanges. The
  // back coating stays watched.
  roFeatureServices.UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyMediaColCoatingMember(DM::FEAT_MEDIA_FRONT_COATING),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

bool MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) {
  // Reported here under this handler's name; the rule is the media name synchronisation's.
  X_VERIFY(kpoChangedFeature);
  // The null test comes first, so the shared rule is never called without an identifier.
  return kpoChangedFeature != nullptr && MediaNameChangedSettingsHandler::IsChangedFeatureUsable(kpoChangedFeature);
}

// The set merges what belongs together: if front and back coating of one collection change in the
// same bundle, both are entered, and a single pass of the drain deals with them. The priority is
// not looked at.
void MediaCoatingChangedSettingsHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pFeatureServices == nullptr) return;
  ChangedSettings setChanged;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [&setChanged](const FeatureChangeNotification& kro) {
    const SettingIdentifier& kroSetting = kro.GetSettingIdWithContext();
    if (IsChangedFeatureUsable(&kroSetting) && IsCoatingMember(kroSetting.GetLeafFeatureEnum()))
      setChanged.insert(kroSetting);
    return true;
  });
  // An empty set opens no mass set.
  if (!setChanged.empty()) SynchronizeMediaCoatingFeatures(std::move(setChanged));
}

void MediaCoatingChangedSettingsHandler::SynchronizeMediaCoatingFeatures(ChangedSettings setChanged) {
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  MassSetScope oMassSet(roServices);
  // The start expression runs the whole drain once, and the loop then only counts its answer down:
  // with 2 unrecognised values the report is raised twice, with 0 not at all.
  for (unsigned int ui = SynchronizeCoatingsOfCollections(roServices, m_pCapabilitiesIntegrator, setChanged,
                                                           COATING_DEFAULT_FROM_OFFERED);
       ui > 0; --ui)
    X_UNREACHABLE(kszUnrecognisedSidesCoated);
  oMassSet.End();
}

// When several settings of one collection changed, one branch alone runs: sides coated goes before
// coating, and coating before front and back. With sides coated and back coating both in the set,
// the back coating is rewritten from the sides coated.
unsigned int MediaCoatingChangedSettingsHandler::SynchronizeCoatingsOfCollections(
    DataModelFeatureServices& roServices, ICapabilitiesIntegrator* pCapabilitiesIntegrator,
    ChangedSettings& rsetChanged, CoatingDefaultEnum eDefault) {
  unsigned int uiUnrecognised = 0;
  // A write in its own transaction, whatever the option's capabilities say.
  // A setting that already holds the value is left alone: the write would
  // change nothing and notify nobody, and the pass's own writes come back
  // here in later bundles.
  const auto kfnWriteCoating = [&roServices](OptionFeatureRef& roTarget, DM::tagValueEnum eValue) {
    // VAL_UNSPECIFIED is exempt from the shortcut and is stored even when the setting already
    // reads so.
    if (eValue != DM::VAL_UNSPECIFIED && roTarget.GetValue().GetValueEnum() == eValue) return;
    StoreOptionValueDirectly(roServices, roTarget, ValueId(eValue));
  };
  while (!rsetChanged.empty()) {
    // A copy, because the erasures at the end of the pass remove the element it came from.
    const SettingIdentifier koTaken = *rsetChanged.begin();
    const SettingIdentifier koD = MediaSyncVocabulary::Sibling(koTaken, DM::FEAT_MEDIA_SIDES_COATED);
    const SettingIdentifier koC = MediaSyncVocabulary::Sibling(koTaken, DM::FEAT_MEDIA_COATING);
    const SettingIdentifier koF = MediaSyncVocabulary::Sibling(koTaken, DM::FEAT_MEDIA_FRONT_COATING);
    const SettingIdentifier koB = MediaSyncVocabulary::Sibling(koTaken, DM::FEAT_MEDIA_BACK_COATING);
    const bool fChangedD = rsetChanged.count(koD) != 0;
    const bool fChangedC = rsetChanged.count(koC) != 0;
    const bool fChangedF = rsetChanged.count(koF) != 0;
    const bool fChangedB = rsetChanged.count(koB) != 0;
    OptionFeatureRef oD = roServices.GetOptionFeature(koD);
    OptionFeatureRef oC = roServices.GetOptionFeature(koC);
    OptionFeatureRef oF = roServices.GetOptionFeature(koF);
    OptionFeatureRef oB = roServices.GetOptionFeature(koB);
    // Held in a local that the default below may replace, so the later branches use the new
    // coating without reading it again.
    DM::tagValueEnum eCoating = oC.GetValue().GetValueEnum();

    bool fSynchronize = true;
    // Only an unset coating leads to the support tests. If one of the four settings is
    // unsupported, the collection is left wholly untouched.
    if (eCoating == DM::VAL_UNSPECIFIED) {
      fSynchronize = roServices.IsFeatureSupported(koD, true) && roServices.IsFeatureSupported(koC, true) &&
                     roServices.IsFeatureSupported(koF, true) && roServices.IsFeatureSupported(koB, true);
      const bool kfByProduct = eDefault == COATING_DEFAULT_BY_PRODUCT;
      std::vector<ValueId> vOffered;
      // The job's own media-col is asked, whichever collection is being handled.
      if (fSynchronize && !kfByProduct && pCapabilitiesIntegrator != nullptr)
        pCapabilitiesIntegrator->GetSupportedValues(
            SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COATING), vOffered);
      // With nothing offered the coating stays unset, yet the synchronisation below still runs.
      if (fSynchronize && (kfByProduct || !vOffered.empty())) {
        CXString csProductCode;
        roServices.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
            .GetValue(csProductCode, DM::E_ASSERT_IF_UNSUPPORTED);
        const auto offers = [&vOffered](DM::tagValueEnum e) {
          return std::find(vOffered.begin(), vOffered.end(), ValueId(e)) != vOffered.end();
        };
        // The listed product gets treated without a look at the offer. For others, an offer of
        // glossy and treated gives glossy, and treated alone gives treated.
        if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::COATING_DEFAULT_TREATED, csProductCode))
          eCoating = DM::VAL_MEDIA_FRONT_COATING_TREATED;
        else if (kfByProduct || offers(DM::VAL_MEDIA_FRONT_COATING_GLOSSY))
          eCoating = DM::VAL_MEDIA_FRONT_COATING_GLOSSY;
        else if (offers(DM::VAL_MEDIA_FRONT_COATING_TREATED))
          eCoating = DM::VAL_MEDIA_FRONT_COATING_TREATED;
        kfnWriteCoating(oC, eCoating);
      }
    }

    if (fSynchronize) {
      if (fChangedD) {
        switch (static_cast<int32_t>(oD.GetValue().GetValueEnum())) {
          case DM::VAL_UNSPECIFIED:
            MarkCoatingUnspecified(oF);
            MarkCoatingUnspecified(oB);
            break;
          // The back coating uses the front coating's value names, here and below. The coating
          // setting itself is kept.
          case DM::VAL_MEDIA_SIDES_COATED_UNCOATED:
            kfnWriteCoating(oF, DM::VAL_MEDIA_FRONT_COATING_NONE);
            kfnWriteCoating(oB, DM::VAL_MEDIA_FRONT_COATING_NONE);
            break;
          // With a glossy coating this gives a glossy front and a back of none.
          case DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED:
            kfnWriteCoating(oF, eCoating);
            kfnWriteCoating(oB, DM::VAL_MEDIA_FRONT_COATING_NONE);
            break;
          case DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED:
            kfnWriteCoating(oF, eCoating);
            kfnWriteCoating(oB, eCoating);
            break;
          // Nothing is written for a value not known here; the count lets the caller report it.
          default:
            ++uiUnrecognised;
            break;
        }
      } else if (fChangedC) {
        // With unset or uncoated sides a new coating reaches neither front nor back.
        const DM::tagValueEnum eSides = oD.GetValue().GetValueEnum();
        if (eSides == DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED || eSides == DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED) kfnWriteCoating(oF, eCoating);
        if (eSides == DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED) kfnWriteCoating(oB, eCoating);
      } else if (fChangedF || fChangedB) {
        // The front coating alone decides between unset, uncoated and coated; the back only tells
        // one side from two.
        const DM::tagValueEnum eFront = oF.GetValue().GetValueEnum();
        if (eFront == DM::VAL_UNSPECIFIED) {
          MarkCoatingUnspecified(oD);
        } else if (eFront == DM::VAL_MEDIA_FRONT_COATING_NONE) {
          kfnWriteCoating(oD, DM::VAL_MEDIA_SIDES_COATED_UNCOATED);
        } else {
          // Front glossy with back none gives one-sided and coating glossy. Any other back value,
          // an unset one included, gives two-sided.
          kfnWriteCoating(oD, oB.GetValue().GetValueEnum() == DM::VAL_MEDIA_FRONT_COATING_NONE ? DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED
                                                                                : DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED);
          kfnWriteCoating(oC, eFront);
        }
      }
    }

    // All four members go, changed or not, so a collection is handled once per drain; erasing an
    // absent member does nothing.
    for (const SettingIdentifier* kpo : {&koD, &koC, &koF, &koB}) rsetChanged.erase(*kpo);
    // Every pass removes at least what it took.
    rsetChanged.erase(koTaken);
  }
  return uiUnrecognised;
}
