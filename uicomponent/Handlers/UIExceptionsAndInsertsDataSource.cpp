/*
 * Gives the interface a temporary collection for page inserts and another for page exceptions,
 * with support, options and defaults drawn from the real lists. A support notification for a list
 * only records that it is supported; its collection is set up later, when a current-settings
 * change for that list arrives, by copying from the first item and adding interface members.
 * ProcessNotification drives this: it reads the bundle into marks, establishes what is due, then
 * adds or removes the full colour and tab margin members of the exceptions collection. The
 * interfaces stored by the earlier calls must be in place before any set-up.
 */
#include "UIExceptionsAndInsertsDataSource.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DebugMessageManager.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IDefaultSettings.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UITrayHandler.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The three overloads address a feature with no context, a member of a collection, and a member of
// a collection within another. Comparing with their results matches the whole path, so a member
// never passes for its collection.
SettingIdentifier EiAt(DM::tagFeatureEnum e) { return SettingIdentifier(e); }
SettingIdentifier EiAt(int a, int b) {
  return SettingIdentifier(static_cast<DM::tagFeatureEnum>(a), static_cast<DM::tagFeatureEnum>(b));
}
SettingIdentifier EiAt(int a, int b, int c) {
  return SettingIdentifier(EiAt(a, b), FeatureId(static_cast<DM::tagFeatureEnum>(c)));
}
FeatureIdList EiList(const std::vector<int>& kvi) {
  FeatureIdList o;
  for (int i : kvi) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}
// Suffix for the support messages below, so that the log tells a real change from a repeated
// notification.
const char16_t* EiChange(bool fChanged) { return fChanged ? u" (Change!)" : u""; }
// Raises the debug indentation for a scope.
class EiIndent {
 public:
  // Raising in the constructor and lowering in the destructor keeps the level balanced on every
  // way out, including the continue and return statements in ProcessNotification. Copying is
  // deleted because a copy would lower the level a second time.
  EiIndent() { GetDebugMessageManager().IncrementIndentLevel(); }
  ~EiIndent() { GetDebugMessageManager().DecrementIndentLevel(); }
  EiIndent(const EiIndent&) = delete;
  EiIndent& operator=(const EiIndent&) = delete;
};
constexpr const char16_t* kpszEiAddFullColour =
    u"Adding support for full color feature(s) in exceptions collection: FEAT_PRIV_UI_FULLCOLOR_ENABLED and "
    u"FEAT_PRIV_UI_COLOR_SUMMERY and FEAT_PRIV_UI_CUSTOM_COLOR_MENU_STATE";
constexpr const char16_t* kpszEiAddImageShift =
    u"Adding support for image shift feature(s) in exceptions collection: FEAT_PRIV_UI_TAB_MARGIN";
constexpr const char16_t* kpszEiRevoked =
    u"Support for this feature has been revoked unexpectedly. This class only expects support for the feature to be "
    u"added, not to be added and then removed: every feature would have to come and go with it.\r\n\r\n%s";

}  // namespace

// The tray handler is created and owned here, while the product data is only borrowed: both this
// object and the handler receive its address, so it has to outlive them.
UIExceptionsAndInsertsDataSource::UIExceptionsAndInsertsDataSource(ProductData& roProductData)
    : m_poTrayHandler(std::make_unique<UITrayHandler>(&roProductData)), m_poProductData(&roProductData) {}

// Defined here, where UITrayHandler is a complete type, as deleting it through a unique_ptr
// requires.
UIExceptionsAndInsertsDataSource::~UIExceptionsAndInsertsDataSource() = default;

// Keeps the observer interfaces, because ProcessNotification opens its mass set on them and stops
// early without them. Beyond the two lists it watches the two image shift settings and trapping,
// which decide on optional members of the exceptions collection.
void UIExceptionsAndInsertsDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  m_poDataModelObserverInterfaces = &ro;
  for (const SettingIdentifier& kro : {EiAt(DM::FEAT_PAGE_INSERT), EiAt(DM::FEAT_PAGE_EXCEPTION),
                                       EiAt(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_X1_IMAGE_SHIFT),
                                       EiAt(DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT), EiAt(DM::FEAT_TRAPPING)})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), kro, FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIExceptionsAndInsertsDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
}

// The capability observations stay for the life of the model.
void UIExceptionsAndInsertsDataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

// Watches the values of both lists, since a change there is the signal to set up the matching
// temporary collection. Each list observer is removed again when its collection is established, so
// the arguments have to match the unregister call there.
void UIExceptionsAndInsertsDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  ro.RegisterObserver(*this, koCurrent, EiAt(DM::FEAT_PAGE_INSERT), koValue,
                      DM::OBSERVER_PRIORITY_SEND_DEFERRED_NOTIFICATIONS);
  ro.RegisterObserver(*this, koCurrent, EiAt(DM::FEAT_PAGE_EXCEPTION), koValue,
                      DM::OBSERVER_PRIORITY_SEND_DEFERRED_NOTIFICATIONS);
  ro.RegisterObserver(*this, koCurrent,
                      EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_ADJUST_CYAN_RED), koValue,
                      DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH);
}

// The pointer is needed twice during set-up: to drop the list observer and, cast to the wider
// interface, to reach the tray features.
void UIExceptionsAndInsertsDataSource::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

// Runs in three steps: read the bundle into marks, set up collections that are due, then adjust
// the optional members of the exceptions collection. The last two steps share one mass set. They
// are also reached by a notification that is no bundle, but then no mark is set and nothing
// changes.
void UIExceptionsAndInsertsDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
  bool fInsertsChanged = false, fExceptionsChanged = false, fAddFullColour = false, fRemoveFullColour = false,
       fAddImageShift = false, fRemoveImageShift = false;
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"There are %ld incoming notifications.",
                static_cast<LONG>(kpoBundle->GetNumberOfNotifications()));
    LONG lNumber = 0;
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const INotification& kro = it.GetNext();
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Notification %ld:", ++lNumber);
      // Lives for one pass of the loop, so the details of a notification are indented below its
      // number and the next one starts at the outer level again.
      const EiIndent koIndent;
      const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&kro);
      if (kpo == nullptr) continue;
      const SettingIdentifier& kroSetting = kpo->GetSettingIdWithContext();
      const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
      if (keInstance == DM::SETTINGS_CAPABILITIES) {
        X_VERIFY(0 != m_pSourceDataIntegratorInterfaces);
        // Leaves the whole method, not just this notification, as support can't be looked up
        // without the integrator.
        if (m_pSourceDataIntegratorInterfaces == nullptr) return;
        if (kpo->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_SUPPORTED_CHANGED) continue;
        ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
        // The notification only says that support changed, so the present state is asked from the
        // integrator. One branch serves both lists, with rfFlag standing for the member that
        // belongs to the notified one.
        if (kroSetting == EiAt(DM::FEAT_PAGE_INSERT) || kroSetting == EiAt(DM::FEAT_PAGE_EXCEPTION)) {
          const bool kfInserts = kroSetting == EiAt(DM::FEAT_PAGE_INSERT);
          bool& rfFlag = kfInserts ? m_fInsertsSupported : m_fExceptionsSupported;
          if (roCaps.IsSupported(kroSetting, true, true)) {
            X_DEBUG_MSG(DebugMessageCategories::guidll,
                        kfInserts ? u"FEAT_PAGE_INSERT is notified that it's supported%s"
                                  : u"FEAT_PAGE_EXCEPTION is notified that it's supported%s",
                        EiChange(!rfFlag));
            // Only remembered here. The temporary collection waits for a current-settings change
            // of the same list, which may come in a later notification.
            rfFlag = true;
          } else {
            // Support is only ever added: a withdrawal leaves the flag and the collections.
            if (kfInserts)
              X_ASSERT_AS(!rfFlag, "(m_fInsertsSupported)", kpszEiRevoked,
                          static_cast<LPCWSTR>(kroSetting.GetDumpDisplayString()));
            else
              X_ASSERT_AS(!rfFlag, "(m_fExceptionsSupported)", kpszEiRevoked,
                          static_cast<LPCWSTR>(kroSetting.GetDumpDisplayString()));
          }
        } else if (kroSetting == EiAt(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_X1_IMAGE_SHIFT) ||
                   kroSetting == EiAt(DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT)) {
          // Either setting is enough for the tab margin member, so both are asked whichever one
          // was notified. If one loses support while the other keeps it, kfNow stays true and the
          // member is not removed.
          const bool kfNow =
              roCaps.IsSupported(EiAt(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_X1_IMAGE_SHIFT), true, true) ||
              roCaps.IsSupported(EiAt(DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT), true, true);
          const bool kfChanged = kfNow != m_fImageShiftSupported;
          if (kfNow) {
            // Marks an addition only on the step from unsupported to supported. The member flag is
            // updated further down for each notification, so a second one in the same bundle sees
            // no change, and the "or" keeps the mark that the first one set.
            fAddImageShift = fAddImageShift || !m_fImageShiftSupported;
            X_DEBUG_MSG(DebugMessageCategories::guidll, u"FEAT_PAGE_EXCEPTION|FEAT_X1_IMAGE_SHIFT is notified that it's supported%s",
                        EiChange(kfChanged));
            X_DEBUG_MSG(DebugMessageCategories::guidll, u"FEAT_PRE_CUT_TABS_IMAGE_SHIFT is notified that it's supported%s",
                        EiChange(kfChanged));
          } else {
            fRemoveImageShift = fRemoveImageShift || m_fImageShiftSupported;
            X_DEBUG_MSG(DebugMessageCategories::guidll,
                        u"FEAT_PAGE_EXCEPTION|FEAT_X1_IMAGE_SHIFT is notified that it's NOT supported%s", EiChange(kfChanged));
            X_DEBUG_MSG(DebugMessageCategories::guidll, u"FEAT_PRE_CUT_TABS_IMAGE_SHIFT is notified that it's NOT supported%s",
                        EiChange(kfChanged));
          }
          m_fImageShiftSupported = kfNow;
          // Says that m_fImageShiftSupported now rests on an answer and not on its initial value.
          // MakeCapabilitiesAndDefaultsAdjustmentsOnlyForTemporaryCollections reads it to choose
          // between the remembered state and a fresh question.
          m_fImageShiftSupportKnown = true;
        } else if (kroSetting == EiAt(DM::FEAT_TRAPPING)) {
          // Trapping support governs the three full colour members. It follows the pattern of the
          // image shift above, with a mark for each direction and a flag that the state is known.
          const bool kfNow = roCaps.IsSupported(EiAt(DM::FEAT_TRAPPING), true, true);
          const bool kfChanged = kfNow != m_fTrappingSupported;
          if (kfNow) {
            fAddFullColour = fAddFullColour || !m_fTrappingSupported;
            X_DEBUG_MSG(DebugMessageCategories::guidll, u"FEAT_TRAPPING is notified that it's supported%s", EiChange(kfChanged));
          } else {
            fRemoveFullColour = fRemoveFullColour || m_fTrappingSupported;
            X_DEBUG_MSG(DebugMessageCategories::guidll, u"FEAT_TRAPPING is notified that it's NOT supported%s", EiChange(kfChanged));
          }
          m_fTrappingSupported = kfNow;
          m_fTrappingSupportKnown = true;
        }
      } else if (keInstance == DM::SETTINGS_CURRENT) {
        X_DEBUG_MSG(DebugMessageCategories::guidll,
                    u"Received a Current Settings notification. Must be for one of the Special Pages root features: %s",
                    static_cast<LPCWSTR>(kroSetting.GetDumpDisplayString()));
        // Only the lists themselves count. A change of any other current setting is logged and
        // sets no mark.
        if (kroSetting == EiAt(DM::FEAT_PAGE_INSERT))
          fInsertsChanged = true;
        else if (kroSetting == EiAt(DM::FEAT_PAGE_EXCEPTION))
          fExceptionsChanged = true;
      }
    }
  }
  const EiIndent koIndent;
  X_VERIFY(0 != m_poDataModelObserverInterfaces);
  // Both pointers are tested before the mass set opens, and there is no return between
  // BeginMassSet and EndMassSet, so the pair stays balanced.
  if (m_poDataModelObserverInterfaces == nullptr) return;
  X_VERIFY(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  m_poDataModelObserverInterfaces->BeginMassSet();
  // Set-up needs a changed list, at least one supported list and at least one collection still to
  // be established. The test is a coarse one over both lists; which collection is really new is
  // worked out per list in the called method.
  if ((fInsertsChanged || fExceptionsChanged) && (m_fInsertsSupported || m_fExceptionsSupported) &&
      (!m_fInsertsCollectionEstablished || !m_fExceptionsCollectionEstablished)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Current Settings notification. At least one of the QTSY features is supported and we still have "
                u"capabilities and defaults to establish...");
    const EiIndent koInner;
    EstablishSupportAndCapabilitiesAndDefaultsForTemporaryCollections(fInsertsChanged, fExceptionsChanged);
  }
  // Comes after the set-up, so a collection established just above is already included. If the
  // exceptions collection doesn't exist yet, the marks are dropped without loss: the support state
  // stays in the member flags and is read when the collection is set up.
  if (m_fExceptionsSupported && m_fExceptionsCollectionEstablished) {
    ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
    // Asks for support first, so a member that was never added, or is already gone, is passed
    // over.
    const auto removeMember = [&roCaps](int i) {
      if (roCaps.IsSupported(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, i), true, true))
        roCaps.RemoveFeatureCapability(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, i));
    };
    if (fRemoveFullColour) {
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"Removing support for full color feature(s) from exceptions collection: FEAT_PRIV_UI_FULLCOLOR_ENABLED and "
                  u"FEAT_PRIV_UI_COLOR_SUMMERY and FEAT_PRIV_UI_CUSTOM_COLOR_MENU_STATE");
      for (int i : {DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED, DM::FEAT_PRIV_UI_COLOR_SUMMERY,
                    DM::FEAT_PRIV_UI_CUSTOM_COLOR_MENU_STATE})
        removeMember(i);
    }
    if (fRemoveImageShift) {
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"Removing support for image shift feature(s) from exceptions collection: FEAT_PRIV_UI_TAB_MARGIN");
      removeMember(DM::FEAT_PRIV_UI_TAB_MARGIN);
    }
    // Both groups are gathered into one list, so gaining full colour and image shift in the same
    // bundle takes a single call, and gaining neither takes none.
    std::vector<int> vi;
    if (fAddFullColour) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, kpszEiAddFullColour);
      vi.insert(vi.end(), {DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED, DM::FEAT_PRIV_UI_COLOR_SUMMERY,
                           DM::FEAT_PRIV_UI_CUSTOM_COLOR_MENU_STATE});
    }
    if (fAddImageShift) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, kpszEiAddImageShift);
      vi.push_back(DM::FEAT_PRIV_UI_TAB_MARGIN);
    }
    if (!vi.empty())
      roCaps.AddListOfFeaturesSupportedCapability(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL), EiList(vi),
                                                  true);
  }
  m_poDataModelObserverInterfaces->EndMassSet();
}

// Sets up the collections that are due in a fixed order: support on the job, then capabilities and
// defaults copied from the list, then the interface's own additions.
void UIExceptionsAndInsertsDataSource::EstablishSupportAndCapabilitiesAndDefaultsForTemporaryCollections(bool fInsertsChanged,
                                                                                                        bool fExceptionsChanged) {
  X_VERIFY(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  // A collection is new when its list changed, is supported and has not been established before.
  // The last condition makes the copy a one-time step: repeating it would bring the list's
  // defaults back over later adjustments.
  const bool kfNewInserts = fInsertsChanged && m_fInsertsSupported && !m_fInsertsCollectionEstablished;
  const bool kfNewExceptions = fExceptionsChanged && m_fExceptionsSupported && !m_fExceptionsCollectionEstablished;
  std::vector<int> vi;
  if (kfNewInserts) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"FEAT_PAGE_INSERT just became supported. Add support for FEAT_UI_PAGE_INSERT_TEMP_COL.");
    vi.push_back(DM::FEAT_UI_PAGE_INSERT_TEMP_COL);
  }
  if (kfNewExceptions) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"FEAT_PAGE_EXCEPTION just became supported. Add support for FEAT_UI_PAGE_EXCEPTION_TEMP_COL.");
    vi.push_back(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  }
  // Both collections are announced to the job in one call, before anything is copied into them.
  // When neither is new the call is skipped.
  if (!vi.empty()) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Job-level feature support for %ld new features", static_cast<LONG>(vi.size()));
    m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB),
                                                                                                       EiList(vi), true);
  }
  // The source of the copy is item 0 of the list, not the list itself, because the temporary
  // collection has the shape of a single insert or exception.
  if (kfNewInserts) {
    EstablishCapabilitiesAndDefaultsForASpecificTemporaryCollection(
        EiAt(DM::FEAT_UI_PAGE_INSERT_TEMP_COL), EiAt(DM::FEAT_PAGE_INSERT),
        SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u));
    // From here on this list no longer counts as new. The exceptions flag below does more:
    // ProcessNotification changes optional members only once it is set.
    m_fInsertsCollectionEstablished = true;
  }
  if (kfNewExceptions) {
    EstablishCapabilitiesAndDefaultsForASpecificTemporaryCollection(
        EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL), EiAt(DM::FEAT_PAGE_EXCEPTION),
        SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 0u));
    m_fExceptionsCollectionEstablished = true;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Adjust capabilities and defaults for temporary collections: Inserts(%s) and/or Exceptions(%s)",
              fInsertsChanged ? u"True" : u"False", fExceptionsChanged ? u"True" : u"False");
  const EiIndent koIndent;
  // Comes last, so the additions are made on top of the copied capabilities. It receives the
  // change marks as they came in, not the narrower conditions worked out above.
  MakeCapabilitiesAndDefaultsAdjustmentsOnlyForTemporaryCollections(fInsertsChanged, fExceptionsChanged);
}

// Fills one temporary collection from the first item of its list and stops watching that list. The
// inserts and the exceptions use the same steps and differ only in the three identifiers passed
// in.
void UIExceptionsAndInsertsDataSource::EstablishCapabilitiesAndDefaultsForASpecificTemporaryCollection(
    const SettingIdentifier& kroTemporary, const SettingIdentifier& kroList, const SettingIdentifier& kroFirstItem) {
  X_VERIFY((0 != m_pSourceDataIntegratorInterfaces) && (0 != m_pFeatureServices));
  if (m_pSourceDataIntegratorInterfaces == nullptr || m_pFeatureServices == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  IDefaultSettings& roDefaults = m_pSourceDataIntegratorInterfaces->GetAdvancedDefaultSettingsInterface();
  // Once established, the job-level list is no longer watched.
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroList,
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                         DM::OBSERVER_PRIORITY_SEND_DEFERRED_NOTIFICATIONS);
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"Copy the Capabilities and Default Values for %s to the corresponding temporary collection feature, %s",
              static_cast<LPCWSTR>(kroList.GetDumpDisplayString()), static_cast<LPCWSTR>(kroTemporary.GetDumpDisplayString()));
  // Capabilities and default values are copied by separate interfaces, and both are needed: the
  // first says what the collection may hold, the second what it starts with.
  roCaps.CopyListOfAttributesCapabilities(kroFirstItem, kroTemporary);
  roDefaults.CopyDefaultValue(kroFirstItem, kroTemporary);
}

// Adds what the real lists don't have: members that exist for the interface alone, with their
// options and defaults. Inserts receive the paper members; exceptions receive those as well as
// colour, image and dialog members.
void UIExceptionsAndInsertsDataSource::MakeCapabilitiesAndDefaultsAdjustmentsOnlyForTemporaryCollections(bool fInserts,
                                                                                                        bool fExceptions) {
  X_VERIFY((0 != m_pSourceDataIntegratorInterfaces) && (0 != m_pFeatureServices));
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // A null result also covers feature services of another type, because the tray step at the end
  // needs the wider interface.
  if (m_pSourceDataIntegratorInterfaces == nullptr || po == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const CXString kcsProduct = m_poProductData->GetPrinterProductUniqueId();
  // Members common to both collections. Two more depend on the printer: named paper on its
  // controller family, and the paper catalog on its product id being listed.
  std::vector<int> viPaper{
      DM::FEAT_PRIV_UI_CUSTOM_EFFECTIVE_SIZE_EDIT, DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW,
      DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE, DM::FEAT_PRIV_UI_ORDERED_STOCK};
  if (static_cast<int>(m_poProductData->GetControllerFamily(true)) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
    viPaper.push_back(DM::FEAT_PRIV_UI_NAMED_PAPER);
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PAPER_CATALOG, kcsProduct))
    viPaper.push_back(DM::FEAT_PRIV_UI_PAPER_CATALOG);
  viPaper.insert(viPaper.end(),
                 {DM::FEAT_PRIV_UI_TRAY, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH,
                  DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
  // Copied once the paper members are complete, so the exceptions begin with the same set and the
  // additions below stay out of the inserts.
  std::vector<int> viExceptions = viPaper;
  if (fInserts)
    roCaps.AddListOfFeaturesSupportedCapability(EiAt(DM::FEAT_UI_PAGE_INSERT_TEMP_COL), EiList(viPaper),
                                                true);
  if (fExceptions) {
    // Prefers the state remembered from notifications and asks the integrator only if no trapping
    // notification has been handled yet. Without the known flag, an initial false would be taken
    // for an answer.
    const bool kfTrapping = m_fTrappingSupportKnown ? m_fTrappingSupported
                                                    : roCaps.IsSupported(EiAt(DM::FEAT_TRAPPING), true, true);
    // Either condition is enough: a listed product gets the full colour members even without
    // trapping support.
    if (kfTrapping || ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_FULL_COLOR_EXCEPTIONS, kcsProduct)) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, kpszEiAddFullColour);
      viExceptions.insert(viExceptions.end(),
                          {DM::FEAT_PRIV_UI_COLOR_SUMMERY, DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED,
                           DM::FEAT_PRIV_UI_CUSTOM_COLOR_MENU_STATE});
    }
    // These go to every exceptions collection, whatever the printer supports.
    viExceptions.insert(viExceptions.end(),
                        {DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW, DM::FEAT_PRIV_UI_COLOR_TYPE,
                         DM::FEAT_PRIV_UI_LINK_LINES_IMAGE, DM::FEAT_PRIV_UI_LINK_IMAGE,
                         DM::FEAT_PRIV_UI_IMAGE_SHIFT_SUMMERY, DM::FEAT_PRIV_UI_OK_BUTTON,
                         DM::FEAT_PRIV_UI_ADDITIONAL_SPOT_COLORANT_DLG_OK_BUTTON});
    // The same choice for the tab margin: the remembered state if there is one, otherwise either
    // of the two image shift settings, the rule that ProcessNotification applies.
    const bool kfImageShift =
        m_fImageShiftSupportKnown
            ? m_fImageShiftSupported
            : roCaps.IsSupported(EiAt(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_X1_IMAGE_SHIFT), true, true) ||
                  roCaps.IsSupported(EiAt(DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT), true, true);
    if (kfImageShift) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, kpszEiAddImageShift);
      viExceptions.push_back(DM::FEAT_PRIV_UI_TAB_MARGIN);
    }
    roCaps.AddListOfFeaturesRequiredCapability(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL),
                                               EiList({DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW}), true);
    roCaps.AddListOfFeaturesSupportedCapability(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL),
                                                EiList(viExceptions), true);
  }
  // Marks the ordered stock as open to user-defined values, in whichever of the two collections is
  // being adjusted.
  const FeatureIdList koUserDefined = EiList({DM::FEAT_PRIV_UI_ORDERED_STOCK});
  if (fInserts)
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        EiAt(DM::FEAT_UI_PAGE_INSERT_TEMP_COL), koUserDefined, true);
  if (fExceptions) {
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL), koUserDefined, true);
    // Declared even when the tab margin member was left out above. If image shift support arrives
    // later, ProcessNotification adds the member by its support alone, and relies on the options
    // and defaults written here.
    roCaps.AddOptionsCapability(
        EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_PRIV_UI_TAB_MARGIN),
        {ValueId(DM::VAL_PRIV_UI_TAB_MARGIN_NONE), ValueId(DM::VAL_PRIV_UI_TAB_MARGIN_INCHES),
         ValueId(DM::VAL_PRIV_UI_TAB_MARGIN_MM), ValueId(DM::VAL_PRIV_UI_TAB_MARGIN_CUSTOM)},
        false);
    ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
    const OdqUniquePtr<SettingIdentifier> kapoDefaults =
        oSupplemental.GetAppropriateFeatureForDefaults(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL));
    // The lookup may return null; the collection itself then serves as the place for the
    // supplemental defaults. The result is used for the preview and the tab margin, while the
    // colour type is written to the collection directly.
    const SettingIdentifier koTemp =
        kapoDefaults ? *kapoDefaults : EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
    oSupplemental
        .GetBooleanFeatureFromContext(
            SettingIdentifier(koTemp, FeatureId(DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW)))
        .SetValue(true);
    oSupplemental
        .GetOptionFeatureFromContext(SettingIdentifier(koTemp, FeatureId(DM::FEAT_PRIV_UI_TAB_MARGIN)))
        .SetValue(ValueId(DM::VAL_PRIV_UI_TAB_MARGIN_NONE), true, false);
    m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
        .GetOptionFeatureFromContext(
            EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_PRIV_UI_COLOR_TYPE))
        .SetValue(ValueId(DM::VAL_PRIV_UI_COLOR_TYPE_SRGB), true, false);
    // A second set of defaults, apart from the supplemental one. The tab margin is written to both
    // with the same value, so a new default for it has to be changed in both places.
    ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
    oDefaults
        .GetBooleanFeatureFromContext(
            EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_DEFAULT_OUTPUT_GLOSS))
        .SetValue(true);
    oDefaults
        .GetOptionFeatureFromContext(
            EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_PRIV_UI_TAB_MARGIN))
        .SetValue(ValueId(DM::VAL_PRIV_UI_TAB_MARGIN_NONE), true, false);
  }
  // Whatever the marks: the collections' trays follow the interface's tray choice.
  if (po->IsFeatureSupported(EiAt(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), true))
    m_poTrayHandler->initializeForContext(po->GetListOfFeatures(EiAt(DM::FEAT_UI_PAGE_INSERT_TEMP_COL)),
                                          po);
  // Support is asked on the real list's input tray, but the handler is set up on the temporary
  // collection, as that is the one the interface edits. Each collection is checked by itself, so
  // one can have a tray choice without the other.
  if (po->IsFeatureSupported(EiAt(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), true))
    m_poTrayHandler->initializeForContext(
        po->GetListOfFeatures(EiAt(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL)), po);
}
