/*
 * Keeps two views of the paper source in step for the job and for each holder it is started with,
 * such as a cover or separator: the input tray with its feed, and the single interface tray value
 * that combines both. initializeForContext stores the feature services, sets the first interface
 * value and registers the observers. ProcessNotification then sends each change to a reaction that
 * writes the other side. Since those writes can come back as notifications, the reactions compare
 * before writing, and one flag skips a feed change the handler made itself.
 * updateUITrayCapabilities rebuilds the list of trays on offer, and checkTrayInUse warns when two
 * holders draw on the same tray.
 */
#include "UITrayHandler.h"

#include "CXString.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaHandler.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "EventId.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "CapabilitiesNode.h"
#include "EventWithFeatureNotification.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "ValueId.h"
#include "UIEventIds.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier ThPath(int a) { return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a))); }
SettingIdentifier ThPath(int a, int b) {
  return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(b)));
}
SettingIdentifier ThUnder(const SettingIdentifier& kro, int i) {
  return SettingIdentifier(kro, FeatureId(static_cast<DM::tagFeatureEnum>(i)));
}

// The holder's input tray: holder/media-col/input-tray, or holder/input-tray
// when the holder is itself a media collection.
SettingIdentifier ThInputTray(const SettingIdentifier& kroHolder) {
  // A media collection holds the tray directly; adding another media-col level would give a path
  // with that level twice.
  if (static_cast<int>(kroHolder.GetLeafFeatureEnum()) == DM::FEAT_MEDIA_COL)
    return ThUnder(kroHolder, DM::FEAT_INPUT_TRAY);
  return ThUnder(ThUnder(kroHolder, DM::FEAT_MEDIA_COL), DM::FEAT_INPUT_TRAY);
}
// The job is the empty path here.
SettingIdentifier ThHolder(const ListOfFeaturesRef& kro) {
  // Turning the job into the empty path lets the helpers append features to it just as they do for
  // other holders, giving media-col/input-tray without a leading job part.
  const SettingIdentifier& k = kro.GetFeatureIdWithContextRef();
  return static_cast<int>(k.GetLeafFeatureEnum()) == DM::FEAT_JOB ? SettingIdentifier() : k;
}
// Accepts both forms of the job, because paths taken from notifications or contexts may name it
// while ThHolder gives the empty path.
bool ThIsJob(const SettingIdentifier& kro) {
  return kro == SettingIdentifier() || static_cast<int>(kro.GetLeafFeatureEnum()) == DM::FEAT_JOB;
}

// The alias blocks: the input-tray value for each interface tray value.
struct ThAlias {
  int iInputTray, iUITray;
};
// Several interface values share one input tray. With i = 2, MEDIA_TRAY_1 + 2 is paired with both
// PRIV_UI_TRAY_1 + 2 and PRIV_UI_TRAY_1_MANUAL_FEED + 2, and the whole bypass range is paired with
// the one bypass tray. This relies on each block of enum values being consecutive and in the same
// order.
void ThAddTrayAliases(std::vector<ThAlias>& rv) {
  for (int i = 0; i < 9; ++i) rv.push_back({DM::VAL_MEDIA_TRAY_1 + i, DM::VAL_PRIV_UI_TRAY_1 + i});
  for (int i = 0; i < 9; ++i)
    rv.push_back({DM::VAL_MEDIA_TRAY_1 + i, DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED + i});
  for (int i = DM::VAL_PRIV_UI_TRAY_BYPASS; i <= DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5; ++i)
    rv.push_back({DM::VAL_MEDIA_BYPASS_TRAY, i});
}

}  // namespace

// Builds one flat table from a block for each holder. The general block pairs automatic with an
// unspecified interface tray, while the separator and wrap cover blocks pair unspecified with
// unspecified. Only the general and wrap cover blocks contain the inserter, and only the general
// one contains the manual tray.
std::vector<UITrayHandler::TrayAlias> UITrayHandler::trayAliases() {
  std::vector<ThAlias> vAny{{DM::VAL_MEDIA_AUTOMATIC, DM::VAL_UNSPECIFIED}};
  ThAddTrayAliases(vAny);
  vAny.push_back({DM::VAL_MEDIA_WRAP_COVER_INSERTER, DM::VAL_PRIV_UI_TRAY_PB_INSERTER_TRAY});
  vAny.push_back({DM::VAL_MEDIA_MANUAL, DM::VAL_PRIV_UI_TRAY_MANUAL_FEED});
  std::vector<ThAlias> vSeparator{{DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED}};
  ThAddTrayAliases(vSeparator);
  // Copied after the shared rows are in, so the wrap cover block differs from the separator block
  // by the inserter row alone.
  std::vector<ThAlias> vWrap = vSeparator;
  vWrap.push_back({DM::VAL_MEDIA_WRAP_COVER_INSERTER, DM::VAL_PRIV_UI_TRAY_PB_INSERTER_TRAY});
  std::vector<TrayAlias> v;
  for (const auto& [kiHolder, kv] : {std::pair<int, const std::vector<ThAlias>*>{DM::FEAT_ANY, &vAny},
                                     {DM::FEAT_SEPARATOR_COL, &vSeparator},
                                     {DM::FEAT_WRAP_COVER_COL, &vWrap},
                                     {DM::FEAT_SEPARATOR_SHEETS, &vSeparator}})
    for (const ThAlias& k : *kv) v.push_back({kiHolder, k.iInputTray, k.iUITray});
  return v;
}

// Without product data the controller family is unspecified, so getUITrayForInputTray falls
// through to the plain bypass value. The separator feature is a first assumption that
// initializeForContext may replace.
UITrayHandler::UITrayHandler(ProductData* pProductData)
    : m_eControllerFamily(pProductData != nullptr ? pProductData->GetControllerFamily(true) : DM::VAL_UNSPECIFIED),
      m_pProductData(pProductData),
      m_eSeparatorFeature(DM::FEAT_GLINTER_SEPARATOR) {}

UITrayHandler::~UITrayHandler() = default;

DM::tagValueEnum UITrayHandler::getUITrayForInputTray(DM::tagValueEnum eInputTray, bool fManualFeed) const {
  const int ki = static_cast<int>(eInputTray);
  // The offset within the numbered trays carries over. For MEDIA_TRAY_1 + 3 the result is
  // PRIV_UI_TRAY_1 + 3, or PRIV_UI_TRAY_1_MANUAL_FEED + 3 with manual feed.
  if (ki >= DM::VAL_MEDIA_TRAY_1 && ki <= DM::VAL_MEDIA_TRAY_9)
    return static_cast<DM::tagValueEnum>(
        (fManualFeed ? DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED : DM::VAL_PRIV_UI_TRAY_1) + ki -
        DM::VAL_MEDIA_TRAY_1);
  // Only the nine numbered trays have a manual feed value, so a bypass tray with fManualFeed set
  // gives VAL_UNSPECIFIED, not the plain bypass value.
  if (fManualFeed) return DM::VAL_UNSPECIFIED;
  switch (ki) {
    case DM::VAL_MEDIA_BYPASS_TRAY:
      // The one bypass input tray has several interface values, and the controller family, or the
      // product for one family, decides which of them is shown.
      if (static_cast<int>(m_eControllerFamily) == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK)
        return DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5;
      if (static_cast<int>(m_eControllerFamily) == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR && m_pProductData != nullptr &&
          ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_TRAY_1_BYPASS,
                                           m_pProductData->GetPrinterProductUniqueId()))
        return DM::VAL_PRIV_UI_TRAY_1_BYBASS;
      return DM::VAL_PRIV_UI_TRAY_BYPASS;
    case DM::VAL_MEDIA_MANUAL:
      return DM::VAL_PRIV_UI_TRAY_MANUAL_FEED;
    case DM::VAL_MEDIA_WRAP_COVER_INSERTER:
      return DM::VAL_PRIV_UI_TRAY_PB_INSERTER_TRAY;
    default: return DM::VAL_UNSPECIFIED;
  }
}

// The reverse mapping drops detail: tray 4 and tray 4 with manual feed both give input tray 4, and
// the whole bypass range gives the one bypass tray. Callers that need the feed must derive it from
// the interface value, as onUITrayChanged does.
DM::tagValueEnum UITrayHandler::getInputTrayForUITray(DM::tagValueEnum eUITray) {
  const int ki = static_cast<int>(eUITray);
  if (ki >= DM::VAL_PRIV_UI_TRAY_1 && ki <= DM::VAL_PRIV_UI_TRAY_9)
    return static_cast<DM::tagValueEnum>(DM::VAL_MEDIA_TRAY_1 + ki - DM::VAL_PRIV_UI_TRAY_1);
  if (ki >= DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED && ki <= DM::VAL_PRIV_UI_TRAY_9_MANUAL_FEED)
    return static_cast<DM::tagValueEnum>(DM::VAL_MEDIA_TRAY_1 + ki - DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED);
  if (ki >= DM::VAL_PRIV_UI_TRAY_BYPASS && ki <= DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5)
    return DM::VAL_MEDIA_BYPASS_TRAY;
  if (ki == DM::VAL_PRIV_UI_TRAY_PB_INSERTER_TRAY) return DM::VAL_MEDIA_WRAP_COVER_INSERTER;
  if (ki == DM::VAL_PRIV_UI_TRAY_MANUAL_FEED) return DM::VAL_MEDIA_MANUAL;
  return DM::VAL_UNSPECIFIED;
}

void UITrayHandler::initializeForContext(const ListOfFeaturesRef& kroContext, FeatureServices* pFeatureServices) {
  // Stored before the support test, so updateUITrayCapabilities and the notifications can use the
  // services even if this holder has no input tray.
  m_pFeatureServices = pFeatureServices;
  auto* po = dynamic_cast<DataModelFeatureServices*>(pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koHolder = ThHolder(kroContext);
  if (!po->IsFeatureSupported(ThInputTray(koHolder), true)) return;
  // The aliases let the engine read interface trays as input trays.
  if (auto* poManager = dynamic_cast<DataModelManager*>(po)) {
    // The table covers its own fixed set of holders, not koHolder, so the same rows are handed
    // over for each holder that gets this far.
    for (const TrayAlias& k : trayAliases()) {
      const SettingIdentifier koX = ThPath(k.iHolder);
      poManager->AddOptionConstrAlias(SettingIdentifier(SettingIdentifier(koX, FeatureId(DM::FEAT_MEDIA_COL)),
                                                        FeatureId(DM::FEAT_INPUT_TRAY)),
                                      ValueId(static_cast<DM::tagValueEnum>(k.iInputTray)),
                                      SettingIdentifier(koX, FeatureId(DM::FEAT_PRIV_UI_TRAY)),
                                      ValueId(static_cast<DM::tagValueEnum>(k.iUITray)));
    }
  }
  // Sets the interface tray from the present input tray before this holder's observers are
  // registered below.
  updateUIValue(koHolder);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  // Registered for any settings instance, unlike the ones below, because ProcessNotification also
  // reacts to changes in the capabilities instance by rebuilding the tray list.
  po->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), ThInputTray(koHolder),
                       DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH);
  po->RegisterObserver(*this, koCurrent, ThUnder(koHolder, DM::FEAT_PRIV_UI_TRAY),
                       DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  po->RegisterObserver(*this, koCurrent, ThUnder(ThUnder(koHolder, DM::FEAT_MEDIA_COL), DM::FEAT_TRAY_FEED),
                       DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  po->RegisterObserver(*this, koCurrent, ThUnder(koHolder, DM::FEAT_INPUT_TRAYS_COL),
                       DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // The separator collection is looked up once, with the job. The feature chosen here is the one
  // onSeparatorChanged and checkTrayInUse read to tell whether separators are in use.
  if (ThIsJob(koHolder)) {
    if (po->IsFeatureSupported(ThPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_GLINTER_SEPARATOR), true))
      po->RegisterObserver(*this, koCurrent,
                           ThPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_GLINTER_SEPARATOR),
                           DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    else if (po->IsFeatureSupported(ThPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR),
                                    true))
      m_eSeparatorFeature = DM::FEAT_TRANSPARENCY_SEPARATOR;
    if (po->IsFeatureSupported(SettingIdentifier(SettingIdentifier(FeatureId(DM::FEAT_COVER_FRONT),
                                                                   FeatureId(DM::FEAT_MEDIA_COL)),
                                                 FeatureId(DM::FEAT_INPUT_TRAY)),
                               true))
      po->RegisterObserver(*this, koCurrent, ThPath(DM::FEAT_COVER_OPTIONS), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  // The first tray is the one a new separator takes.
  if (m_ePreferredUITray == DM::VAL_UNSPECIFIED) {
    const OdqUniquePtr<const OptionCapability> kapo =
        po->GetOptionFeature(ThPath(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)).GetOptionCapabilities();
    // If tray 1 is not supported, or there is no capability, the preferred tray stays unspecified
    // and the next holder to be started tries again. The job's own capability is asked, whichever
    // holder is being started.
    if (kapo && kapo->ValueIsSupported(ValueId(DM::VAL_MEDIA_TRAY_1)))
      m_ePreferredUITray = getUITrayForInputTray(DM::VAL_MEDIA_TRAY_1, false);
  }
  const int kiLeaf = static_cast<int>(koHolder.GetLeafFeatureEnum());
  // The holders listed here may go without an interface tray. For others, such as the separator
  // collection, the tray becomes a required feature.
  const bool kfNoRequiredTray = ThIsJob(koHolder) || kiLeaf == DM::FEAT_WRAP_COVER_COL ||
                                kiLeaf == DM::FEAT_SEPARATOR_SHEETS ||
                                kiLeaf == DM::FEAT_UI_PAGE_INSERT_TEMP_COL ||
                                kiLeaf == DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL ||
                                kiLeaf == DM::FEAT_COVER_FRONT || kiLeaf == DM::FEAT_COVER_BACK;
  if (!kfNoRequiredTray) {
    if (m_pSourceDataIntegratorInterfaces == nullptr) {
      X_ASSERT(m_pSourceDataIntegratorInterfaces, u"UITrayHandler::initializeForContext: a required tray before the integration interfaces");
    } else {
      FeatureIdList oTray;
      oTray.AddFeature(FeatureId(DM::FEAT_PRIV_UI_TRAY));
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().AddListOfFeaturesRequiredCapability(koHolder, oTray, true);
      // The tray that was just made required also gets a default, so that the holder has a value
      // before the user picks one.
      m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
          .GetListOfFeaturesFromContext(koHolder)
          .GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_TRAY))
          .SetValue(ValueId(m_ePreferredUITray), true, false);
    }
  }
  po->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(21123)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Works out the interface tray from the input tray and feed when a holder starts.
// m_pFeatureServices must already point to a DataModelFeatureServices, because the cast is not
// checked; initializeForContext has tested it before calling.
void UITrayHandler::updateUIValue(const SettingIdentifier& kroHolder) {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koInput = ThInputTray(kroHolder);
  ValueId oTray;
  // The return value tells whether the tray was specified, while oTray receives the value itself;
  // the two are used separately below.
  bool fSpecified = ro.GetOptionFeature(koInput).GetValue(oTray, DM::E_UNSUPPORTED_OK);
  const DM::tagValueEnum keTray = oTray.GetValueEnum();
  DM::tagValueEnum eUI = DM::VAL_UNSPECIFIED;
  bool fTrayMedia = false;
  if (m_pSourceDataIntegratorInterfaces != nullptr)
    fTrayMedia = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetMediaHandlerRef().IsTrayMediaType(ValueId(keTray));
  // Unspecified, automatic and media type selections name no physical tray, so no interface tray
  // is written and its specified state is cleared.
  if (keTray == DM::VAL_UNSPECIFIED || static_cast<int>(keTray) == DM::VAL_MEDIA_AUTOMATIC || fTrayMedia) {
    fSpecified = false;
  } else {
    const SettingIdentifier koFeed = ThUnder(ThUnder(kroHolder, DM::FEAT_MEDIA_COL), DM::FEAT_TRAY_FEED);
    ValueId oFeed;
    // Manual feed counts only when the feature is supported and its value is specified; otherwise
    // the plain tray value is used.
    const bool kfManual = ro.IsFeatureSupported(koFeed, true) && ro.GetOptionFeature(koFeed).GetValue(oFeed, DM::E_UNSUPPORTED_OK) &&
                          static_cast<int>(oFeed.GetValueEnum()) == DataModelIds::VAL_TRAY_FEED_MANUAL;
    eUI = getUITrayForInputTray(keTray, kfManual);
  }
  const SettingIdentifier koUI = ThUnder(kroHolder, DM::FEAT_PRIV_UI_TRAY);
  if (eUI != DM::VAL_UNSPECIFIED) ro.GetOptionFeature(koUI).SetValue(ValueId(eUI), true, false);
  using DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum eTray = keTray;
  X_ASSERT((VAL_UNSPECIFIED != eTray),
           u"The bool OptionFeatureRef::GetValue(ValueId) overload returned VAL_UNSPECIFIED for FEAT_INPUT_TRAY. This is "
           u"unexpected. It means that FEAT_INPUT_TRAY doesn't have a default value or any supported values. Are we running "
           u"this method for product that doesn't support FEAT_INPUT_TRAY? If this feature is supported then we might have "
           u"trouble later if the feature is also required. %s",
           static_cast<LPCWSTR>(koInput.GetDumpDisplayString()));
  // A specified input tray with a counterpart needs only the write above. In the other cases the
  // state is set by hand: an input tray 2 that is merely the default still shows as tray 2, but is
  // marked as not specified.
  if (!(eUI != DM::VAL_UNSPECIFIED && fSpecified)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting the specified state for FEAT_PRIV_UI_TRAY to %s",
                fSpecified ? u"True" : u"False");
    if (const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(koUI)) kapo->SetIsSpecified(fSpecified, false);
  }
}

// Collects the trays from the connected device or, failing that, from the supported input trays,
// then adds the manual feed choices. The finished list replaces m_vOffered and goes to the job
// and, in the full case, to the other holders.
void UITrayHandler::updateUITrayCapabilities(bool fFromDataSource) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  std::vector<DM::tagValueEnum> v;
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  bool fDevice = false;
  if (po != nullptr) {
    ValueId oConnection;
    po->GetOptionFeature(ThPath(DM::FEAT_DEVICE_CONNECTION)).GetValue(oConnection, DM::E_UNSUPPORTED_OK);
    if (static_cast<int>(oConnection.GetValueEnum()) == DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA) {
      const ListOfValuesRef koTrays = po->GetListOfValues(ThPath(DM::FEAT_INPUT_TRAYS_COL));
      for (unsigned int i = 0; i < koTrays.GetNumItems(); ++i) {
        const ListOfFeaturesRef koEntry = koTrays.GetListOfFeatures(i);
        ValueId oName, oFuser;
        koEntry.GetOptionFeature(FeatureId(DM::FEAT_TRAY_NAME)).GetValue(oName, DM::E_UNSUPPORTED_OK);
        // A tray whose fuser position is not specified is treated as unspecified, so it passes the
        // test below and is still offered.
        if (!koEntry.GetOptionFeature(FeatureId(DM::FEAT_TRAY_FUSER_POSITION))
                 .GetValue(oFuser, DM::E_UNSUPPORTED_OK))
          oFuser = ValueId(DM::VAL_UNSPECIFIED);
        // Trays placed after the fuser are left out of the list.
        if (oName.GetValueEnum() != DM::VAL_UNSPECIFIED && static_cast<int>(oFuser.GetValueEnum()) != DataModelIds::VAL_TRAY_FUSER_POSITION_POST_FUSER)
          v.push_back(getUITrayForInputTray(oName.GetValueEnum(), false));
      }
      // One entry in the device's list is enough to trust it over the capabilities, even if the
      // tests above skipped that entry. An empty list falls back to the supported values.
      fDevice = koTrays.GetNumItems() != 0;
    }
  }
  if (!fDevice) {
    std::vector<ValueId> vTrays;
    roCaps.GetSupportedValues(ThPath(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), vTrays);
    for (const ValueId& k : vTrays) {
      const DM::tagValueEnum ke = getUITrayForInputTray(k.GetValueEnum(), false);
      // Drops input trays without an interface value, such as automatic.
      if (ke != DM::VAL_UNSPECIFIED) v.push_back(ke);
    }
  }
  // Trays that feed by hand offer their manual-feed choice too.
  const ListOfValuesRef koDefaultTrays =
      m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetListOfValues(
          FeatureId(DM::FEAT_INPUT_TRAYS_COL));
  // This loop reads the default settings whichever source supplied the trays above, so the manual
  // feed choices do not depend on the connection.
  for (unsigned int i = 0; i < koDefaultTrays.GetNumItems(); ++i) {
    const ListOfFeaturesRef koEntry = koDefaultTrays.GetListOfFeatures(i);
    ValueId oName;
    koEntry.GetOptionFeature(FeatureId(DM::FEAT_TRAY_NAME)).GetDefaultValue(oName, DM::E_UNSUPPORTED_OK);
    const int kiName = static_cast<int>(oName.GetValueEnum());
    // Only the numbered trays have a manual feed value; for another tray the lookup would give
    // VAL_UNSPECIFIED.
    if (kiName < DM::VAL_MEDIA_TRAY_1 || kiName > DM::VAL_MEDIA_TRAY_9) continue;
    const ListOfValuesRef koFeeds = koEntry.GetListOfValues(FeatureId(DM::FEAT_TRAY_FEED_ALLOWABLE));
    bool fManual = false;
    for (unsigned int j = 0; j < koFeeds.GetNumItems(); ++j) {
      ValueId oFeed;
      koFeeds.GetOptionFeature(j).GetDefaultValue(oFeed, DM::E_UNSUPPORTED_OK);
      // One allowed feed of either manual kind is enough, and a tray with several of them is still
      // added once.
      fManual = fManual || static_cast<int>(oFeed.GetValueEnum()) == DataModelIds::VAL_TRAY_FEED_MANUAL || static_cast<int>(oFeed.GetValueEnum()) == DataModelIds::VAL_TRAY_FEED_MANUAL_CHECK;
    }
    if (fManual) v.push_back(getUITrayForInputTray(oName.GetValueEnum(), true));
  }
  std::vector<ValueId> vValues;
  for (DM::tagValueEnum ke : v) vValues.emplace_back(ke);
  roCaps.AddOptionsCapability(ThPath(DM::FEAT_PRIV_UI_TRAY), vValues, false);
  m_vOffered = v;
  // With fFromDataSource set, or without feature services, the list is offered for the job alone.
  // Otherwise each holder below that supports an interface tray gets the same list.
  if (fFromDataSource || po == nullptr) return;
  for (int iHolder :
       {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_SEPARATOR_COL, DM::FEAT_SEPARATOR_SHEETS,
        DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_PAGE_INSERT_TEMP_COL})
    if (po->IsFeatureSupported(ThPath(iHolder, DM::FEAT_PRIV_UI_TRAY), true))
      roCaps.AddOptionsCapability(ThPath(iHolder, DM::FEAT_PRIV_UI_TRAY), vValues, false);
}

void UITrayHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_UI_CHECK_TRAY_IN_USE)
      checkTrayInUse(kpoEvent->GetFeatureIdWithContext(), static_cast<HWND>(kpoEvent->GetParam()));
    // An event never carries a bundle of changes, so the rest is skipped even when the event is a
    // different one.
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  // The reactions write through the feature services the holders were
  // started with: none before the first holder.
  if (m_pFeatureServices == nullptr) return;
  // Only noted in the loop and handled once after it, so onSeparatorChanged sees the tray values
  // left by the other reactions to this bundle, and several separator changes cause one reaction.
  bool fSeparatorChanged = false;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const SettingIdentifier& kroChanged = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroChanged.GetLeafFeatureEnum());
    // Changes in the current settings are told apart by the leaf feature alone; the reaction then
    // finds the holder from the full path. A value change in the capabilities instance rebuilds
    // the list whatever feature it names.
    if (keInstance == DM::SETTINGS_CURRENT) {
      if (kiLeaf == DM::FEAT_INPUT_TRAYS_COL)
        updateUITrayCapabilities(false);
      else if (kiLeaf == DM::FEAT_INPUT_TRAY)
        onInputTrayChanged(kroChanged);
      else if (kiLeaf == DM::FEAT_TRAY_FEED)
        onTrayFeedChanged(kroChanged);
      else if (kiLeaf == DM::FEAT_PRIV_UI_TRAY)
        onUITrayChanged(kroChanged);
      else if (kiLeaf == DM::FEAT_GLINTER_SEPARATOR)
        fSeparatorChanged = true;
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_VALUE_CHANGED) {
      updateUITrayCapabilities(false);
    }
  }
  if (fSeparatorChanged) onSeparatorChanged();
}

namespace {

// The holder of a changed input tray or tray feed: the setting's context,
// once more when that is the media collection.
SettingIdentifier ThHolderOfChange(const SettingIdentifier& kroChanged) {
  // For cover-front/media-col/input-tray the first step gives cover-front/media-col and the second
  // gives cover-front, where the interface tray sits.
  SettingIdentifier o = kroChanged.GetContextCopy();
  if (static_cast<int>(o.GetLeafFeatureEnum()) == DM::FEAT_MEDIA_COL) o = o.GetContextCopy();
  return o;
}
SettingIdentifier ThTrayFeed(const SettingIdentifier& kroHolder) {
  return ThUnder(ThUnder(kroHolder, DM::FEAT_MEDIA_COL), DM::FEAT_TRAY_FEED);
}
bool ThIsManualFeedUITray(DM::tagValueEnum e) {
  return static_cast<int>(e) >= DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED && static_cast<int>(e) <= DM::VAL_PRIV_UI_TRAY_9_MANUAL_FEED;
}
// When an input tray has no interface value, the two separator holders keep the interface tray
// they have, whereas the job and the other holders have it set to unspecified.
bool ThKeepsUITrayWithoutCounterpart(const SettingIdentifier& kroHolder) {
  const int ki = static_cast<int>(kroHolder.GetLeafFeatureEnum());
  return !ThIsJob(kroHolder) && (ki == DM::FEAT_SEPARATOR_SHEETS || ki == DM::FEAT_SEPARATOR_COL);
}
// An option write only when the value differs.
void ThSetOption(DataModelFeatureServices& ro, const SettingIdentifier& kro, DM::tagValueEnum e) {
  // Skipping an equal write avoids needless change notifications, which would come back to this
  // handler.
  OptionFeatureRef o = ro.GetOptionFeature(kro);
  if (o.GetValue().GetValueEnum() != e) o.SetValue(ValueId(e), true, false);
}

}  // namespace

void UITrayHandler::onInputTrayChanged(const SettingIdentifier& kroChanged) {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koHolder = ThHolderOfChange(kroChanged);
  const DM::tagValueEnum keInput = ro.GetOptionFeature(kroChanged).GetValue().GetValueEnum();
  const SettingIdentifier koUI = ThUnder(koHolder, DM::FEAT_PRIV_UI_TRAY);
  if (!ro.IsFeatureSupported(koUI, true)) return;
  const DM::tagValueEnum keUI = ro.GetOptionFeature(koUI).GetValue().GetValueEnum();
  // A tray on manual feed stays on manual feed.
  const DM::tagValueEnum keNew = getUITrayForInputTray(keInput, ThIsManualFeedUITray(keUI));
  // This return stops the two sides from answering each other. If the user picks tray 2 with
  // manual feed, onUITrayChanged writes input tray 2; here that maps back to the same value
  // because the interface tray is a manual one, so the method ends before it can set the feed to
  // stack.
  if (keNew == keUI) return;
  if (keNew != DM::VAL_UNSPECIFIED || !ThKeepsUITrayWithoutCounterpart(koHolder))
    ro.GetOptionFeature(koUI).SetValue(ValueId(keNew), true, false);
  const SettingIdentifier koFeed = ThTrayFeed(koHolder);
  if (ro.IsFeatureSupported(koFeed, true)) ThSetOption(ro, koFeed, DM::VAL_TRAY_FEED_STACK);
}

void UITrayHandler::onTrayFeedChanged(const SettingIdentifier& kroChanged) {
  // The flag is used up by the first feed notification to arrive, whichever holder it belongs to,
  // and later ones are handled normally.
  if (m_bIgnoreNextTrayFeedChange) {
    m_bIgnoreNextTrayFeedChange = false;
    return;
  }
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koHolder = ThHolderOfChange(kroChanged);
  const SettingIdentifier koUI = ThUnder(koHolder, DM::FEAT_PRIV_UI_TRAY);
  if (!ro.IsFeatureSupported(koUI, true)) return;
  const bool kfManual = static_cast<int>(ro.GetOptionFeature(kroChanged).GetValue().GetValueEnum()) == DataModelIds::VAL_TRAY_FEED_MANUAL;
  const DM::tagValueEnum keInput = ro.GetOptionFeature(ThInputTray(koHolder)).GetValue().GetValueEnum();
  // The feed picks between the two values of the same tray: input tray 3 gives tray 3 with manual
  // feed when the feed is manual, and plain tray 3 for other feeds.
  const DM::tagValueEnum keNew = getUITrayForInputTray(keInput, kfManual);
  if (keNew == ro.GetOptionFeature(koUI).GetValue().GetValueEnum()) return;
  if (keNew != DM::VAL_UNSPECIFIED || !ThKeepsUITrayWithoutCounterpart(koHolder))
    ro.GetOptionFeature(koUI).SetValue(ValueId(keNew), true, false);
}

// Splits the interface value into an input tray and a feed and writes each one that differs.
// Picking tray 5 with manual feed, for example, gives input tray 5 and a manual feed.
void UITrayHandler::onUITrayChanged(const SettingIdentifier& kroChanged) {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koHolder = kroChanged.GetContextCopy();
  const DM::tagValueEnum keUI = ro.GetOptionFeature(kroChanged).GetValue().GetValueEnum();
  DM::tagValueEnum eInput = getInputTrayForUITray(keUI);
  const SettingIdentifier koInput = ThInputTray(koHolder);
  // An interface tray without a counterpart means no particular tray. The job then uses automatic
  // selection, while another holder has its input tray cleared, unless that tray is required.
  if (eInput == DM::VAL_UNSPECIFIED) {
    if (ThIsJob(koHolder)) {
      if (static_cast<int>(m_eControllerFamily) != DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
        const SettingIdentifier koType(
            SettingIdentifier(ThPath(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)),
            FeatureId(DM::FEAT_MEDIA_TYPE));
        // With automatic selection, the effective media type is marked as specified for all
        // controller families but this one.
        if (const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(koType)) kapo->SetIsSpecified(true, false);
      }
      eInput = DM::VAL_MEDIA_AUTOMATIC;
    } else {
      const OdqUniquePtr<FeatureRef> kapoInput = ro.GetFeature(koInput);
      const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapoInput ? kapoInput->GetCapabilities() : nullptr;
      // A required input tray cannot be cleared, so tray and feed both stay as they were.
      if (kapoCaps && kapoCaps->IsRequired()) return;
    }
  }
  if (ro.IsFeatureSupported(koInput, true)) {
    OptionFeatureRef oInput = ro.GetOptionFeature(koInput);
    if (oInput.GetValue().GetValueEnum() != eInput) {
      oInput.SetValue(ValueId(eInput), true, false);
      // The tray lies inside the media collection, so the collection is marked as specified
      // together with it.
      ro.GetListOfFeatures(ThUnder(koHolder, DM::FEAT_MEDIA_COL)).SetIsSpecified(true, false);
    }
  }
  const SettingIdentifier koFeed = ThTrayFeed(koHolder);
  if (ro.IsFeatureSupported(koFeed, true)) {
    const DM::tagValueEnum keFeed = keUI == DM::VAL_UNSPECIFIED  ? DM::VAL_UNSPECIFIED
                                    : ThIsManualFeedUITray(keUI) ? DM::VAL_TRAY_FEED_MANUAL
                                                                 : DM::VAL_TRAY_FEED_STACK;
    OptionFeatureRef oFeed = ro.GetOptionFeature(koFeed);
    // The flag may be set only when a write really takes place. Setting it for an equal value
    // would cause the next genuine feed change to be skipped.
    if (oFeed.GetValue().GetValueEnum() != keFeed) {
      oFeed.SetValue(ValueId(keFeed), true, false);
      // The feed notification this write causes comes back later: skip it.
      m_bIgnoreNextTrayFeedChange = true;
    }
  }
}

// Gives newly switched-on separators a tray. Nothing happens when separators are off or the holder
// already has an interface tray, so a choice made by the user is kept.
void UITrayHandler::onSeparatorChanged() {
  auto& ro = static_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  if (ro.GetOptionFeature(ThPath(DM::FEAT_SEPARATOR_COL, m_eSeparatorFeature)).GetValue().GetValueEnum() == DM::VAL_UNSPECIFIED) return;
  OptionFeatureRef oUI = ro.GetOptionFeature(ThPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_PRIV_UI_TRAY));
  if (oUI.GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED) return;
  oUI.SetValue(ValueId(m_ePreferredUITray), true, false);
  // Both sides are written here, so the reactions to these two writes find matching values.
  ro.GetOptionFeature(ThInputTray(ThPath(DM::FEAT_SEPARATOR_COL))).SetValue(ValueId(getInputTrayForUITray(m_ePreferredUITray)), true, false);
}

// Looks for another holder that uses the tray of the changed one and, if it finds one, stores a
// message and shows it in a dialog. It changes no tray setting.
void UITrayHandler::checkTrayInUse(const SettingIdentifier& kroSetting, HWND hwnd) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  int iChanged;  // the changed holder: 2 (job), 197, 198, 208, 420 or another
  // These options lie outside the path of the holder they affect, so the holder is named directly.
  // Cover options are checked through the front cover.
  if (kiLeaf == DM::FEAT_COVER_OPTIONS)
    iChanged = DM::FEAT_COVER_FRONT;
  else if (kiLeaf == DM::FEAT_GLINTER_SEPARATOR || kiLeaf == DM::FEAT_TRANSPARENCY_SEPARATOR)
    iChanged = DM::FEAT_SEPARATOR_COL;
  else {
    const SettingIdentifier koContext = kroSetting.GetContextCopy();
    iChanged = ThIsJob(koContext) ? DM::FEAT_JOB : static_cast<int>(koContext.GetLeafFeatureEnum());
    // A holder nested more deeply is not one of those compared below; 0 matches no case, so no
    // other holders are searched.
    if (!ThIsJob(koContext) && koContext.GetNumberOfComponents() != 1) iChanged = 0;
  }
  const auto uiTrayOf = [po](int iHolder) {
    const SettingIdentifier koUI = iHolder == DM::FEAT_JOB ? ThPath(DM::FEAT_PRIV_UI_TRAY)
                                                                : ThPath(iHolder, DM::FEAT_PRIV_UI_TRAY);
    // An unsupported holder reads as unspecified. It can never match keTray, which has been
    // checked to be specified before the comparison.
    if (!po->IsFeatureSupported(koUI, true)) return DM::VAL_UNSPECIFIED;
    return po->GetOptionFeature(koUI).GetValue().GetValueEnum();
  };
  const DM::tagValueEnum keTray = uiTrayOf(iChanged);
  if (keTray == DM::VAL_UNSPECIFIED) return;
  std::vector<int> viOthers;
  switch (iChanged) {
    case DM::FEAT_JOB:
      viOthers = {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_SEPARATOR_COL,
                  DM::FEAT_SEPARATOR_SHEETS};
      break;
    case DM::FEAT_COVER_FRONT:
    // The two covers are not compared with each other, so both may use the same tray without a
    // message.
    case DM::FEAT_COVER_BACK:
      viOthers = {DM::FEAT_JOB, DM::FEAT_SEPARATOR_COL, DM::FEAT_SEPARATOR_SHEETS};
      break;
    case DM::FEAT_SEPARATOR_SHEETS:
      viOthers = {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_JOB, DM::FEAT_SEPARATOR_COL};
      break;
    case DM::FEAT_SEPARATOR_COL:
      viOthers = {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_JOB, DM::FEAT_SEPARATOR_SHEETS};
      break;
    default: break;
  }
  int iConflict = 0;
  for (int i : viOthers) {
    // The interface values are compared, not the input trays, so tray 2 and tray 2 with manual
    // feed do not conflict. The first match in list order is the one reported.
    if (uiTrayOf(i) != keTray) continue;
    // A separator collection without separators uses no tray.
    if (i == DM::FEAT_SEPARATOR_COL &&
        po->GetOptionFeature(ThPath(DM::FEAT_SEPARATOR_COL, m_eSeparatorFeature))
                .GetValue()
                .GetValueEnum() == DM::VAL_UNSPECIFIED)
      continue;
    iConflict = i;
    break;
  }
  // Without a string generator the tray cannot be named, so neither the message nor the dialog
  // appears.
  if (iConflict != 0 && m_pStringGenerator != nullptr) {
    const int kiTray = static_cast<int>(keTray);
    int iAsked = 0;
    // Reduces the tray to a value with a display name: tray 3 with manual feed becomes plain tray
    // 3, and the bypass variants become the plain bypass tray. A value outside these ranges leaves
    // 0, and the tray name stays empty.
    if (kiTray >= DM::VAL_PRIV_UI_TRAY_1 && kiTray <= DM::VAL_PRIV_UI_TRAY_9) iAsked = kiTray;
    else if (ThIsManualFeedUITray(keTray))
      iAsked = kiTray - DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED + DM::VAL_PRIV_UI_TRAY_1;
    else if (kiTray >= DM::VAL_PRIV_UI_TRAY_BYPASS && kiTray <= DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5)
      iAsked = DM::VAL_PRIV_UI_TRAY_BYPASS;
    else if (kiTray == DM::VAL_PRIV_UI_TRAY_PB_INSERTER_TRAY || kiTray == DM::VAL_PRIV_UI_TRAY_MANUAL_FEED) iAsked = kiTray;
    CXString csTray;
    if (iAsked == 0) {
      X_ASSERT((false), u"Unknown tray!");
    } else {
      csTray = m_pStringGenerator->GetInputTrayDisplayString(iAsked, true);
    }
    const auto holderName = [](int iHolder) {
      // Both covers share one name, and both kinds of separator holder share the last one.
      const ULONGLONG kullId = iHolder == DM::FEAT_JOB                                          ? 2923
                               : (iHolder == DM::FEAT_COVER_FRONT || iHolder == DM::FEAT_COVER_BACK) ? 2934
                                                                                                     : 1625;
      return TextResourceLoader::LoadStringW(kullId);
    };
    CXString csMessage;
    // The text must take four strings in this order: the tray, the holder already using it, the
    // tray again and the changed holder.
    csMessage.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2453)), static_cast<LPCWSTR>(csTray),
                     static_cast<LPCWSTR>(holderName(iConflict)), static_cast<LPCWSTR>(csTray),
                     static_cast<LPCWSTR>(holderName(iChanged)));
    m_csLastTrayInUse = csMessage;
    // Stored before displayDialog is called, because the dialog reads its text from this setting.
    po->GetStringFeature(ThPath(DM::FEAT_PRIV_UI_TEMP_STRING)).SetValue(csMessage);
    // The tray-in-use dialog shows the message just stored.
    if (m_pEventProcessor != nullptr) m_pEventProcessor->displayDialog(236, po->GetFeatures(), hwnd);
  }
  if (static_cast<int>(keTray) == DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5)
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User selected special Fennick bypass tray");
}
