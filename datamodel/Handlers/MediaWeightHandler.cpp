/*
 * Keeps the weight number and the weight option of a media collection in step, and builds the list
 * of options from the weights the configured product supports. Work starts with the product code:
 * its notification leads to ProductCodeChanged, which sets up ranges and options, registers for
 * the weight and option changes and announces the weights already specified. From then on
 * ProcessNotification gathers the changes of a bundle in one set, and SynchronizeWeightAndOption
 * settles each pair from it, with the weight taking precedence. The flag m_bUseWeightGroups, set
 * in ProductCodeChanged, decides whether a weight is snapped to one of three groups or named by
 * its own number. In group mode the depictions, the groups and the job's weight ranges belong
 * together by position.
 */
#include "MediaWeightHandler.h"

#include <algorithm>
#include <optional>

#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaSettingWrites.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "ProductStringLoader.h"
#include "RangeCapability.h"
#include "RangeOfInteger.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The display string of a weight option value: the weight in the text library's wording.
constexpr unsigned int kuiWeightOptionText = 1687;
// The weights a professional output delivery unit handles.
constexpr int kiProfessionalLightest = 52;
// Both limits are inclusive where they are tested: 52 and 220 are accepted, 51 and 221 are not.
constexpr int kiProfessionalHeaviest = 220;
// Used both when a weight is turned into an option name and when a name is read back as a weight,
// so the two directions round alike.
constexpr double kdWeightRounding = 0.499999;

// The job's own media collection, whose weight and option serve as the pattern for those in other
// contexts. The static is built on first use, so it doesn't depend on the initialization order of
// other files.
const SettingIdentifier& JobMediaWeight() {
  static const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC);
  return koSetting;
}

const SettingIdentifier& JobMediaWeightOption() {
  static const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_OPTION);
  return koSetting;
}

// The name of the option value that stands for a weight: the weight as a whole number.
CXString WeightOptionName(int iWeight) { return Number(iWeight).GetStringValue(0, kdWeightRounding, false, false, false); }

SettingIdentifier InstalledWeightOption(DM::tagFeatureEnum eOption) {
  return SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, eOption);
}

}  // namespace

MediaWeightHandler::MediaWeightHandler(ProductStringLoader& roProductStringLoader)
    : m_roProductStringLoader(roProductStringLoader) {}

MediaWeightHandler::~MediaWeightHandler() = default;

// Nothing to register yet: the observers for weights, options and their support are added by
// ProductCodeChanged, once the product is known.
void MediaWeightHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void MediaWeightHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // Media collections in other contexts take their weight capabilities from the job's weight,
  // which is why ProductCodeChanged writes its ranges to the job's weight alone.
  m_pCapabilitiesIntegrator->BeginFeatureClone(
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC), JobMediaWeight());
}

void MediaWeightHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                        SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void MediaWeightHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

// Without feature services or a product code the answer is false, so callers go on as for a
// product without weight groups.
bool MediaWeightHandler::IsWeightGroupsProduct() {
  if (m_pFeatureServices == nullptr) return false;
  CXString csProductCode;
  if (!dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
           .GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
           .GetValue(csProductCode, DM::E_ASSERT_IF_UNSUPPORTED))
    return false;
  return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::MEDIA_WEIGHT_GROUPS, csProductCode);
}

// Requires the feature services to be set: they are dereferenced without a test, and both callers
// have returned by then if the pointer is null.
bool MediaWeightHandler::IsProfessionalOutputDeliveryUnit() {
  const DM::tagValueEnum eUnit =
      dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
          .GetOptionFeature(InstalledWeightOption(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL))
          .GetValue()
          .GetValueEnum();
  return eUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_MFF || eUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_PLUS_MFF;
}

// Works in two passes. The first collects the changed settings without acting on them, so that a
// weight and an option changed in the same bundle are seen together; the second takes them from
// the set until it is empty.
void MediaWeightHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) {
    const EventNotification* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
    CXString csEvent;
    if (kpoEvent != nullptr) csEvent.Format(u"EventId: %s", kpoEvent->GetEventId().GetDumpDisplayString());
    X_UNREACHABLE(u"MediaWeightHandler received an event (%s) and doesn't know what to do with it.", csEvent);
    return;
  }
  ChangedSettings oChangedSettings;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* poNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_VERIFY(poNotification);
    if (poNotification == nullptr) continue;
    const DM::SettingsEnum eInstance = poNotification->GetSettingsInstanceId().GetSettingsEnum();
    if (eInstance == DM::SETTINGS_CURRENT) {
      oChangedSettings.insert(poNotification->GetSettingIdWithContext());
    } else if (eInstance == DM::SETTINGS_CAPABILITIES &&
               poNotification->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      // A support change isn't put in the set itself; the weight is added only if its option had
      // to be created and now needs a value.
      AddWeightOptionSupport(poNotification->GetSettingIdWithContext(), oChangedSettings);
    }
  }
  while (!oChangedSettings.empty()) {
    // Has to be a copy: SynchronizeWeightAndOption erases both settings of the pair, which would
    // leave a reference into the set dangling.
    const SettingIdentifier koTaken = *oChangedSettings.begin();
    switch (static_cast<int32_t>(koTaken.GetLeafFeatureEnum())) {
      case DM::FEAT_MEDIA_WEIGHT_METRIC:
      case DM::FEAT_MEDIA_WEIGHT_OPTION:
        SynchronizeWeightAndOption(koTaken, oChangedSettings);
        break;
      case DM::FEAT_PRINTER_PRODUCT_UID:
        ProductCodeChanged();
        break;
      default:
        break;
    }
    // Does nothing if the handler has already removed the setting. It guarantees that each round
    // takes at least one entry out, and as the calls above add none, the loop ends.
    oChangedSettings.erase(koTaken);
  }
}

// Gives a context that has gained the weight the matching option as well. If the weight isn't
// supported, or the option already is, nothing changes, so repeated notifications for one context
// do no harm.
void MediaWeightHandler::AddWeightOptionSupport(const SettingIdentifier& koWeight, ChangedSettings& oChangedSettings) {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koParent = koWeight.GetContextCopy();
  if (!roCapabilities.IsSupported(koWeight, true, true) ||
      roCapabilities.IsSupported(SettingIdentifier(koParent, DM::FEAT_MEDIA_WEIGHT_OPTION), true, true))
    return;
  roCapabilities.AddListOfFeaturesSupportedCapability(koParent,
                                                      FeatureIdList(DM::FEAT_MEDIA_WEIGHT_OPTION), true);
  // Only the products with weight groups and their productivity pack take no free weights.
  const bool fGroupsProductWithPack =
      m_pFeatureServices != nullptr && IsWeightGroupsProduct() &&
      dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
              .GetOptionFeature(InstalledWeightOption(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL))
              .GetValue()
              .GetValueEnum() != DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED;
  // Without feature services the product can't be determined and user-defined weights are allowed.
  if (!fGroupsProductWithPack)
    roCapabilities.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        koParent, FeatureIdList(DM::FEAT_MEDIA_WEIGHT_OPTION), true);
  // Queues the weight as if it had changed, so that the second pass of ProcessNotification fills
  // the new option from the current weight.
  if (m_pFeatureServices != nullptr)
    oChangedSettings.insert(SettingIdentifier(koParent, DM::FEAT_MEDIA_WEIGHT_METRIC));
}

// Brings one weight and option pair in line, whichever of the two was taken from the set. The side
// that changed leads, and the other is written to match it.
void MediaWeightHandler::SynchronizeWeightAndOption(const SettingIdentifier& kroChanged,
                                                    ChangedSettings& oChangedSettings) {
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koParent = kroChanged.GetContextCopy();
  const SettingIdentifier koWeight(koParent, DM::FEAT_MEDIA_WEIGHT_METRIC);
  const SettingIdentifier koOption(koParent, DM::FEAT_MEDIA_WEIGHT_OPTION);
  // If both are in the set the weight wins: with a weight changed to 90 and an option changed to
  // 75 in one bundle, the option is rewritten to 90 outside group mode.
  const bool fWeightLeads = oChangedSettings.count(koWeight) != 0;
  const auto iterMediaWeightOptionFeature = oChangedSettings.find(koOption);
  if (!fWeightLeads) X_VERIFY(iterMediaWeightOptionFeature != oChangedSettings.end());
  // Both go before any of the returns below, so the pair is handled once per bundle even when its
  // second member also changed.
  oChangedSettings.erase(koWeight);
  oChangedSettings.erase(koOption);
  // A pair the model gives no references for is left as it is.
  std::optional<IntegerFeatureRef> shpoMediaWeightFeature;
  std::optional<OptionFeatureRef> shpoMediaWeightOptionFeature;
  // Either call can throw when the setting has another type. If only the second does, the weight
  // reference is already filled, which is why both are tested afterwards.
  try {
    shpoMediaWeightFeature.emplace(roServices.GetIntegerFeature(koWeight));
    shpoMediaWeightOptionFeature.emplace(roServices.GetOptionFeature(koOption));
  } catch (const ExceptionFeatureIsOfADifferentType&) {
  }
  if (!shpoMediaWeightFeature || !shpoMediaWeightOptionFeature) {
    ORDAN_CHECK_FAIL_(Verify, "shpoMediaWeightFeature.get() && shpoMediaWeightOptionFeature.get()", true);
    return;
  }
  IntegerFeatureRef& oWeight = *shpoMediaWeightFeature;
  OptionFeatureRef& oOption = *shpoMediaWeightOptionFeature;

  if (!fWeightLeads) {
    const ValueId koValue = oOption.GetValue();
    if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) {
      // An unspecified option clears the weight only while the media collection itself is
      // specified; otherwise the weight keeps its state.
      if (roServices.GetListOfFeatures(koParent).IsSpecified()) oWeight.SetIsSpecified(false, false);
    } else {
      oWeight.SetValue(CreateProductionMediaWeightNumeric(koValue));
    }
    return;
  }

  int iWeight = 0;
  if (oWeight.GetValue(iWeight, DM::E_ASSERT_IF_UNSUPPORTED)) {
    const auto& krvPath = koWeight.GetFeatIndexPairs();
    // Limits the test to the job's own media collection, since a weight inside another feature has
    // that feature at the front of its path. The cheap range test comes before the product
    // lookups, and support for the delivery unit is checked before its value is read. A job weight
    // of 250 is cleared with such a unit on a weight-groups product, while 220 stays.
    if (krvPath.size() >= 2 && krvPath.front().first == DM::FEAT_MEDIA_COL &&
        (iWeight < kiProfessionalLightest || iWeight > kiProfessionalHeaviest) && IsWeightGroupsProduct() &&
        roServices.IsFeatureSupported(InstalledWeightOption(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
                                      true) &&
        IsProfessionalOutputDeliveryUnit()) {
      // Taken again as an unspecified weight.
      oWeight.SetIsSpecified(false, false);
    } else if (m_bUseWeightGroups) {
      const OdqUniquePtr<const OptionCapability> apoMediaWeightDepictionCapability =
          roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_DEPICTION))
              .GetOptionCapabilities();
      const OdqUniquePtr<RangeCapability> apoMediaWeightGroupsCapability =
          roServices.GetIntegerFeature(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_GROUPS))
              .GetRangeCapabilities();
      X_VERIFY(apoMediaWeightDepictionCapability.get() && apoMediaWeightGroupsCapability.get());
      if (!apoMediaWeightDepictionCapability || !apoMediaWeightGroupsCapability) return;
      // The index of the group that holds the weight also selects the weight to store and the
      // depiction to show. With the tables from ProductCodeChanged, 90 misses 52 to 84 and falls
      // into 85 to 105 at index 1, so the weight becomes 100 and the option the medium one. The
      // stored weights 75, 100 and 199 each lie in their own group, so a second pass gives the
      // same result.
      for (unsigned int j = 0; j < apoMediaWeightGroupsCapability->GetNumberOfValues(); ++j) {
        const RangeOfInteger& kroGroup = apoMediaWeightGroupsCapability->GetRangeValueByIndex(j);
        if (iWeight < kroGroup.GetLowerBound() || iWeight > kroGroup.GetUpperBound()) continue;
        const OdqUniquePtr<RangeCapability> kapoWeights = oWeight.GetRangeCapabilities();
        // The index is checked against each list separately: if one is shorter than the groups,
        // that side keeps its value and the other is still set.
        if (kapoWeights && j < kapoWeights->GetNumberOfValues())
          oWeight.SetValue(kapoWeights->GetRangeValueByIndex(j).GetLowerBound());
        if (static_cast<int>(j) < apoMediaWeightDepictionCapability->GetNumberOfValues())
          oOption.SetValue(apoMediaWeightDepictionCapability->GetOptionWithState(j).GetValueId(), true, false);
        return;
      }
      // The weight lies outside every group, such as 40 or 201 with the tables from
      // ProductCodeChanged. It falls back to its default, or to unspecified if it has none, and
      // the option to its own default.
      int iDefault = 0;
      if (oWeight.GetDefaultValue(iDefault, DM::E_UNSUPPORTED_OK))
        oWeight.SetValue(iDefault);
      else
        oWeight.SetIsSpecified(false, false);
      oOption.SetValue(oOption.GetDefaultValue(), true, false);
      return;
    } else {
      // An option that already names the weight is left alone (the weight
      // comes back here after the option's own change). Otherwise a direct
      // store: the value may be new to the option's capabilities.
      const CXString kcsName = WeightOptionName(iWeight);
      if (oOption.GetValue().GetValueName().Compare(kcsName.GetLpcwstr()) != 0)
        StoreOptionValueDirectly(roServices, oOption, CreateMediaWeightOptionValue(kcsName));
      return;
    }
  }
  // Reached when the weight yields no value or has just been cleared for the delivery unit; the
  // other weight-led cases have returned. The option is then cleared too, provided the media
  // collection is specified.
  if (roServices.GetListOfFeatures(koParent).IsSpecified() && oOption.IsSpecified())
    oOption.SetIsSpecified(false, false);
}

// Rebuilds everything that depends on the product. The order matters: the weight ranges come first
// because the options are derived from them, the options and their clone next, then the observers,
// and last the renewed announcement of the weights, which relies on all of these.
void MediaWeightHandler::ProductCodeChanged() {
  if (m_pCapabilitiesIntegrator == nullptr || m_pFeatureServices == nullptr) return;
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  // Reset before the product is tested, so that a change away from a product in group mode returns
  // to plain weights.
  m_bUseWeightGroups = false;
  if (IsWeightGroupsProduct()) {
    const DM::tagValueEnum ePack =
        roServices.GetOptionFeature(InstalledWeightOption(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL))
            .GetValue()
            .GetValueEnum();
    if (ePack == DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED) {
      m_bUseWeightGroups = true;
      roCapabilities.AddListOfFeaturesSupportedCapability(
          SettingIdentifier(),
          FeatureIdList({DM::FEAT_MEDIA_WEIGHT_DEPICTION, DM::FEAT_MEDIA_WEIGHT_GROUPS}), true);
      // These three lists are coupled by position: 75 stands for the light group of 52 to 84, 100
      // for medium and 85 to 105, 199 for heavy and 106 to 200. A change in the order or length of
      // one has to be made in the others, as both conversions between weight and option go by
      // index.
      roCapabilities.AddListOfRangesCapability(JobMediaWeight(), {{75, 75}, {100, 100}, {199, 199}}, false);
      roCapabilities.AddOptionsCapability(
          SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_DEPICTION),
          {ValueId(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT), ValueId(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM), ValueId(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_HEAVY)},
          false);
      roCapabilities.AddListOfRangesCapability(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_GROUPS),
                                               {{52, 84}, {85, 105}, {106, 200}}, false);
    } else if (IsProfessionalOutputDeliveryUnit()) {
      // Only the first range with differing bounds is replaced; single weights stay as they are.
      // For example, 75 to 75 and 60 to 300 become 75 to 75 and 52 to 220. If there is no such
      // range, the list is written back unchanged.
      std::vector<RangeOfInteger> vRanges;
      roCapabilities.GetListOfRanges(JobMediaWeight(), vRanges, true);
      const auto itFree = std::find_if(vRanges.begin(), vRanges.end(), [](const RangeOfInteger& kro) {
        return kro.GetLowerBound() != kro.GetUpperBound();
      });
      if (itFree != vRanges.end()) itFree->SetValue(kiProfessionalLightest, kiProfessionalHeaviest);
      roCapabilities.AddListOfRangesCapability(JobMediaWeight(), vRanges, false);
    }
  }

  std::vector<SettingIdentifier> vSupportedContexts;
  roCapabilities.GetAllSupportedContextsForFeature(FeatureId(DM::FEAT_MEDIA_WEIGHT_METRIC),
                                                   vSupportedContexts);
  // Where no context supports the weight there is nothing to pair, and the observers further down
  // aren't registered either.
  if (vSupportedContexts.empty()) return;
  std::vector<ValueId> vOptions;
  if (m_bUseWeightGroups) {
    std::vector<RangeOfInteger> vGroups;
    roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_DEPICTION), vOptions);
    roCapabilities.GetListOfRanges(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_GROUPS), vGroups, true);
    // Puts each group's bounds into the text of the depiction at the same position, 52 and 84 for
    // the light one. The loop stops at the shorter of the two lists.
    for (size_t i = 0; i < vOptions.size() && i < vGroups.size(); ++i) {
      const DM::tagValueEnum eDepiction = vOptions[i].GetValueEnum();
      const CXString csFormat = m_roProductStringLoader.GetStringForValue(eDepiction);
      m_roProductStringLoader.SetStringForValue(
          eDepiction, OrdanUtilities::formatString(csFormat.GetLpcwstr(), vGroups[i].GetLowerBound(),
                                                   vGroups[i].GetUpperBound()));
    }
  } else {
    std::vector<RangeOfInteger> vRanges;
    roCapabilities.GetListOfRanges(JobMediaWeight(), vRanges, true);
    bool fFreeWeights = false;
    // A range with equal bounds is a single weight and becomes an option. A wider one can't be
    // listed and instead allows user-defined values: 75 to 75, 90 to 90 and 100 to 160 give the
    // options 75 and 90 plus free weights.
    for (const RangeOfInteger& kroRange : vRanges) {
      if (kroRange.GetLowerBound() == kroRange.GetUpperBound())
        vOptions.push_back(CreateMediaWeightOptionValue(kroRange.GetLowerBound()));
      else
        fFreeWeights = true;
    }
    if (fFreeWeights) {
      for (const SettingIdentifier& kroContext : vSupportedContexts)
        roCapabilities.AddFeatureSupportingUserDefinedValuesCapability(
            kroContext, FeatureId(DM::FEAT_MEDIA_WEIGHT_OPTION), true);
    }
  }
  for (const SettingIdentifier& kroContext : vSupportedContexts)
    roCapabilities.AddListOfFeaturesSupportedCapability(
        kroContext, FeatureIdList(DM::FEAT_MEDIA_WEIGHT_OPTION), true);
  // The values are set for the job's option only; the clone begun next carries them to the media
  // collections in other contexts. In group mode they are the depictions, in the order that the
  // index lookups need.
  roCapabilities.AddOptionsCapability(JobMediaWeightOption(), vOptions, false);
  roCapabilities.BeginFeatureClone(
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_OPTION),
      JobMediaWeightOption());

  MassSetScope oMassSet(roServices);
  for (DM::tagFeatureEnum eMember : {DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA_WEIGHT_OPTION}) {
    // Registered before the weights are switched off and on below, so that those changes reach
    // this handler.
    roServices.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, eMember),
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  // Every specified weight is announced again, so that its option follows.
  std::vector<SettingIdentifier> vContexts;
  roServices.GetAllContextsForFeature(FeatureId(DM::FEAT_MEDIA_WEIGHT_METRIC), vContexts);
  std::vector<SettingIdentifier> vListItems;
  // The extra items go into a vector of their own because the helper iterates over the first one;
  // appending to that vector meanwhile could invalidate the iteration.
  AddListItemMediaColContexts(vContexts, vListItems);
  vContexts.insert(vContexts.end(), vListItems.begin(), vListItems.end());
  for (const SettingIdentifier& kroContext : vContexts) {
    IntegerFeatureRef oWeight =
        roServices.GetIntegerFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA_WEIGHT_METRIC));
    // An unspecified weight is skipped, as switching it off and on would leave it specified.
    if (!oWeight.IsSpecified()) continue;
    oWeight.SetIsSpecified(false, false);
    oWeight.SetIsSpecified(true, false);
  }
  oMassSet.End();
  // The contexts that support the weight now have been given their option above. One that gains
  // the weight later is reported through this observer and gets its option from
  // AddWeightOptionSupport.
  roServices.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                              SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_WEIGHT_METRIC),
                              FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                              DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// Turns an option back into a weight. Outside group mode the value's name is the number itself, so
// "90" gives 90. In group mode the option's position among the job's options selects the job's
// range at the same position: the medium depiction at index 1 gives 100.
int MediaWeightHandler::CreateProductionMediaWeightNumeric(const ValueId& koOption) {
  if (!m_bUseWeightGroups) return Number(koOption.GetValueName(), false).GetIntValue(kdWeightRounding);
  std::vector<ValueId> vOptions;
  std::vector<RangeOfInteger> vRanges;
  if (m_pCapabilitiesIntegrator != nullptr) {
    m_pCapabilitiesIntegrator->GetSupportedValues(JobMediaWeightOption(), vOptions);
    m_pCapabilitiesIntegrator->GetListOfRanges(JobMediaWeight(), vRanges, true);
  }
  const auto it = std::find(vOptions.begin(), vOptions.end(), koOption);
  if (it != vOptions.end() && vRanges.size() > static_cast<size_t>(it - vOptions.begin()))
    return vRanges[static_cast<size_t>(it - vOptions.begin())].GetLowerBound();
  // An option that isn't in the list, or has no range at its position, is reported. The caller
  // still gets a usable weight: the job's default if it is above zero, otherwise 75.
  X_ASSERT(false,
           u"Either the specified weight option (%s) wasn't found in the weight depictions or the number of weight "
           u"depictions don't match the number of weight ranges they should correspond to. Please notify Dorrin.",
           koOption.GetDisplayString());
  int iDefault = 0;
  if (m_pFeatureServices != nullptr &&
      dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
          .GetIntegerFeature(JobMediaWeight())
          .GetDefaultValue(iDefault, DM::E_UNSUPPORTED_OK) &&
      iDefault > 0)
    return iDefault;
  return 75;
}

// Takes the name from WeightOptionName, the same source SynchronizeWeightAndOption uses when it
// compares the current option's name with the weight.
ValueId MediaWeightHandler::CreateMediaWeightOptionValue(int iWeight) {
  return CreateMediaWeightOptionValue(WeightOptionName(iWeight));
}

// The name stays the bare number because it is compared and parsed later; only the display string
// carries the wording of the text library.
ValueId MediaWeightHandler::CreateMediaWeightOptionValue(const CXString& krcsName) {
  CXString csDisplay;
  csDisplay.Format(TextResourceLoader::LoadStringW(kuiWeightOptionText).GetLpcwstr(), krcsName);
  return m_pCapabilitiesIntegrator->GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_WEIGHT_OPTION), krcsName,
                                                     &csDisplay);
}

// Finds the media collections in the further items of each list that a given context lies in. The
// path is followed to its first list item, the item id is dropped to reach the list, and the
// list's items are then gone through. Two contexts in the same list add its items twice, which for
// the caller only means announcing those weights again.
void MediaWeightHandler::AddListItemMediaColContexts(const std::vector<SettingIdentifier>& krvContexts,
                                                     std::vector<SettingIdentifier>& rvResult) {
  if (m_pFeatureServices == nullptr || m_pCapabilitiesIntegrator == nullptr) return;
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  for (const SettingIdentifier& kroContext : krvContexts) {
    if (!kroContext.ContainsListOfValuesItemId()) continue;
    std::vector<SettingIdentifier> vComponents;
    kroContext.GetComponents(vComponents);
    SettingIdentifier oPrefix;
    for (const SettingIdentifier& kroComponent : vComponents) {
      if (!kroComponent.IsLeafAListOfValuesItemId()) {
        oPrefix.PushFullContext(kroComponent);
        continue;
      }
      SettingIdentifier oList(oPrefix);
      // The prefix holds the path before the list; with the component added without its item id,
      // the setting names the whole list and not one of its items.
      oList.PushFullContext(kroComponent.GetCopyWithoutListOfValueItemIds());
      const ListOfValuesRef oItems = roServices.GetListOfValues(oList);
      const unsigned int cItems = oItems.GetNumItems();
      // Starts at index 1, so a list of three items contributes items 1 and 2, and a list with one
      // item or none contributes nothing.
      for (unsigned int ui = 1; ui < cItems; ++ui) {
        const SettingIdentifier koMediaCol(oItems.GetListOfFeatures(ui).GetFeatureIdWithContextRef(),
                                           DM::FEAT_MEDIA_COL);
        // The media collection is looked for directly under the item, and only those that support
        // a weight are added, as the caller goes on to fetch that weight for each result.
        if (m_pCapabilitiesIntegrator->IsSupported(
                SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_WEIGHT_METRIC), true, true))
          rvResult.push_back(koMediaCol);
      }
      // Only the outermost list in the path is expanded; lists nested inside its items aren't
      // followed.
      break;
    }
  }
}
