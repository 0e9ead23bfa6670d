/*
 * Keeps the default value of the print-jtkf feature, and the constraints that switch it on or off,
 * in step with what the capabilities report. Two notifications drive it, one for the job-level
 * supported list and one for the feature's own list, and the member flags let them come in either
 * order: constraints are made once support is known and the list is there. A third notification
 * puts the default back when it differs from what those flags call for. IntegrateSourceData and
 * RegisterForIntegrateSourceDataChanges must have stored their interfaces before a notification
 * can have any effect.
 */
#include "PrintJtkfDataSource.h"

#include "BooleanFeatureRef.h"
#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "QtsySyntax.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The three subjects, in registration order.
struct Subject {
  DM::SettingsEnum eInstance;
  bool fPrintJtkf;  // else the job context itself
  DM::FeatureChangeEnum eChange;
};
// The first two watch the capabilities, for the job and for print-jtkf itself. The third watches
// the default value that this class also writes, which is why RegistrationOperation can handle it
// alone.
constexpr Subject kSubjects[] = {
    {DM::SETTINGS_CAPABILITIES, false, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
    {DM::SETTINGS_CAPABILITIES, true, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
    {DM::SETTINGS_DEFAULT, true, DM::FEAT_CHANGE_VALUE_CHANGED},
};
constexpr unsigned int kuiPriority = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT;

// A default-constructed identifier stands for the job context; ProcessNotification compares
// against the same two identifiers.
SettingIdentifier SubjectSetting(const Subject& kro) {
  return kro.fPrintJtkf ? SettingIdentifier(DM::FEAT_PRINT_Jtkf) : SettingIdentifier();
}

ConstrainableFeature Feature(int32_t iFeature) { return ConstrainableFeature(static_cast<DM::tagFeatureEnum>(iFeature)); }

Condition Is(int32_t iFeature, bool fValue) { return Condition(Feature(iFeature), DM::EQUAL_TO, fValue); }

// Whether a setting holds a value: "not unspecified".
Condition IsSpecified(const ConstrainableFeature& kroFeature, bool fSpecified) {
  return Condition(kroFeature, fSpecified ? DM::NOT_EQUAL_TO : DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
}

Condition PrintJtkfIs(bool fValue) { return Is(DM::FEAT_PRINT_Jtkf, fValue); }

// Reads as "if the first condition holds, the second must or should hold too", with the options
// deciding which kind of constraint it is. The new definition is handed over in a shared pointer.
void AddConstraint(IConstraintsIntegratorMkII& roConstraints, const Condition& kroIf, const Condition& kroThen,
                   const ConstraintMkIIOptions& kroOptions) {
  roConstraints.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroIf, kroThen, kroOptions)));
}

}  // namespace

PrintJtkfDataSource::PrintJtkfDataSource()
    : m_pSourceDataIntegratorInterfaces(nullptr),
      m_poDataModelObserverInterfaces(nullptr),
      m_poFeatureServices(nullptr),
      m_fGotJobLevelSupportedFeatures(false),
      m_fPrintJtkfIsSupported(false),
      m_fGotPrintJtkfFeatureList(false),
      m_fConstraintsAdded(false),
      m_fRegisteredForChanges(false) {}

PrintJtkfDataSource::~PrintJtkfDataSource() = default;

void PrintJtkfDataSource::RegistrationOperation(bool fRegister, DataModelObserverInterfaces& roObserverInterfaces,
                                                bool fAll) {
  for (const Subject& kro : kSubjects) {
    // Without fAll only the default-value subject is touched, so the two capabilities
    // registrations stay in place while a default is written.
    if (!fAll && kro.eInstance != DM::SETTINGS_DEFAULT) continue;
    if (fRegister)
      roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(kro.eInstance), SubjectSetting(kro),
                                            FeatureChangeId(kro.eChange), kuiPriority);
    else
      roObserverInterfaces.UnregisterObserver(*this, SettingsInstanceId(kro.eInstance), SubjectSetting(kro),
                                              FeatureChangeId(kro.eChange), kuiPriority);
  }
}

void PrintJtkfDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // Kept beyond this call, because SetPrintJtkfDefaultValue needs it to suspend and renew the
  // registration. The object must therefore outlive the later notifications.
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  RegistrationOperation(true, roObserverInterfaces, true);
  m_fRegisteredForChanges = true;
}

void PrintJtkfDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void PrintJtkfDataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  RegistrationOperation(false, roObserverInterfaces, true);
  // With the flag down, a later SetPrintJtkfDefaultValue still writes the value but does not
  // register again.
  m_fRegisteredForChanges = false;
}

void PrintJtkfDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_poFeatureServices = &roFeatureServices;
}

bool PrintJtkfDataSource::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void PrintJtkfDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  // Anything but a bundle is ignored, and so is an entry in the bundle that is not a feature
  // change.
  if (kpoBundle == nullptr) return;
  const SettingIdentifier koJob;
  const SettingIdentifier koPrintJtkf(DM::FEAT_PRINT_Jtkf);
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange == nullptr) continue;
    const SettingIdentifier& kroSetting = kpoChange->GetSettingIdWithContext();
    switch (kpoChange->GetSettingsInstanceId().GetSettingsEnum()) {
      case DM::SETTINGS_CAPABILITIES:
        if (kroSetting == koJob)
          ProcessJobLevelSupportedListNotification();
        else if (kroSetting == koPrintJtkf)
          ProcessPrintJtkfFeatureListNotification();
        break;
      case DM::SETTINGS_DEFAULT:
        if (kroSetting == SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_PRINT_Jtkf))
          ProcessPrintJtkfDefaultValueNotification();
        break;
      default:
        break;
    }
  }
}

void PrintJtkfDataSource::ProcessJobLevelSupportedListNotification() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  const bool kfSupported = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
      SettingIdentifier(DM::FEAT_PRINT_Jtkf), true, true);
  if (kfSupported) {
    m_fGotJobLevelSupportedFeatures = true;
    // A repeated report of support stops here; going on would set the default to on again after
    // the feature list had turned it off.
    if (m_fPrintJtkfIsSupported) return;
    m_fPrintJtkfIsSupported = true;
    // The list may have come first: its constraints are made now.
    const bool kfHadList = m_fGotPrintJtkfFeatureList;
    SetPrintJtkfDefaultValue(E_PRINT_JTKF_ON);
    if (kfHadList) {
      // A copy is passed, so the loop over the features does not run over the member that a list
      // notification reassigns. When this branch runs, the default goes to on just above and then
      // to off at the end of ProcessPrintJtkfFeatureList.
      const FeatureIdSet koFeatures(m_setPrintJtkfFeatures);
      ProcessPrintJtkfFeatureList(koFeatures, koFeatures);
    }
    return;
  }
  // The check needs both flags as the previous notification left them, so it has to stand before
  // the assignments below.
  X_ASSERT((!m_fGotJobLevelSupportedFeatures || !m_fPrintJtkfIsSupported),
           u"The job-level supported list previously indicated support for kvnd-print-jtkf, but now that feature has "
           u"been removed! We don't expect features to go away. Tell Selvo about this, please.");
  m_fGotJobLevelSupportedFeatures = true;
  m_fPrintJtkfIsSupported = false;
  SetPrintJtkfDefaultValue(E_PRINT_JTKF_NOT_SUPPORTED);
}

void PrintJtkfDataSource::ProcessPrintJtkfFeatureListNotification() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSets =
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedFeatures(
          SettingIdentifier(DM::FEAT_PRINT_Jtkf), true);
  FeatureIdSet setAll;
  FeatureIdSet setNewPrintJtkfFeatures;
  FeatureIdSet setRemovedPrintJtkfFeatures;
  // Starts as the whole earlier list, and the loop takes out each feature it meets again. With
  // constraints made for features 1 and 2 and a list that now holds 1, 2 and 3, nothing is left as
  // removed and 3 is new. Before constraints exist, both sets stay empty and the full list is used
  // instead.
  if (m_fConstraintsAdded) setRemovedPrintJtkfFeatures = m_setPrintJtkfFeatures;
  // No list at all is treated like a list without sets.
  const uint32_t kuiSets = kshpoSets ? kshpoSets->GetNumSharedFeatureIdSets() : 0;
  for (uint32_t i = 0; i < kuiSets; ++i) {
    for (const OdqSharedPtr<const FeatureId>& kshpoFeature : kshpoSets->GetSharedFeatureIdSetRef(i).GetSetRef()) {
      setAll.insert(kshpoFeature);
      if (!m_fConstraintsAdded) continue;
      // A feature standing in two sets leaves REMOVED at its first
      // occurrence and counts as new at its second.
      const auto itRemoved = setRemovedPrintJtkfFeatures.find(kshpoFeature);
      if (itRemoved != setRemovedPrintJtkfFeatures.end())
        setRemovedPrintJtkfFeatures.erase(itRemoved);
      else
        setNewPrintJtkfFeatures.insert(kshpoFeature);
    }
  }
  if (m_fConstraintsAdded)
    X_ASSERT((setRemovedPrintJtkfFeatures.empty()),
             u"We've already added constraints for %ld features that have been subsequently removed from the "
             u"kvnd-print-jtkf feature list! There's no way to remove those constraints. Tell Selvo if you see this "
             u"message.",
             static_cast<LONG>(setRemovedPrintJtkfFeatures.size()));
  const bool kfConstraintsAdded = m_fConstraintsAdded;
  // Stored even while support is still unknown, so that ProcessJobLevelSupportedListNotification
  // can make the constraints later. The flag below must be set before ProcessPrintJtkfFeatureList
  // runs, as that method writes the default only when it is set.
  m_setPrintJtkfFeatures = setAll;
  m_fGotPrintJtkfFeatureList = true;
  if (m_fPrintJtkfIsSupported)
    ProcessPrintJtkfFeatureList(kfConstraintsAdded ? setNewPrintJtkfFeatures : setAll, setAll);
}

void PrintJtkfDataSource::ProcessPrintJtkfFeatureList(const FeatureIdSet& kroNewFeatures, const FeatureIdSet&) {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& roConstraints = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  // The features with a case of their own below use the default options; the general case and the
  // closing constraint are preferences.
  const ConstraintMkIIOptions koRestriction;
  const ConstraintMkIIOptions koPreference(DM::CT_INTERATTRIBUTE_PREFERENCE);
  Condition oNeutral;
  bool fNeutralEmpty = true;
  // Collects the conditions under which a feature does not call for print-jtkf. The first one
  // replaces the blank start condition, and later ones are combined with what is already there.
  auto fnAddNeutral = [&](const Condition& kroCondition) {
    oNeutral = fNeutralEmpty ? kroCondition : Condition(oNeutral, kroCondition, ComplexConditionOptions());
    fNeutralEmpty = false;
  };
  for (const OdqSharedPtr<const FeatureId>& kshpoFeature : kroNewFeatures) {
    const FeatureId& kroFeature = *kshpoFeature;
    // In this switch "continue" moves on to the next feature; only the default case reaches the
    // general handling after it.
    switch (static_cast<int32_t>(kroFeature.GetFeatureEnum())) {
      case DM::FEAT_PAGE_INSERT:
        // The condition is on the yes/no feature that tells whether there are any inserts, not on
        // the insert feature itself. Exceptions are handled the same way.
        AddConstraint(roConstraints, Is(DM::FEAT_ONE_OR_MORE_INSERTS, true), PrintJtkfIs(true),
                      koRestriction);
        fnAddNeutral(Is(DM::FEAT_ONE_OR_MORE_INSERTS, false));
        continue;
      case DM::FEAT_PAGE_EXCEPTION:
        AddConstraint(roConstraints, Is(DM::FEAT_ONE_OR_MORE_EXCEPTIONS, true), PrintJtkfIs(true),
                      koRestriction);
        fnAddNeutral(Is(DM::FEAT_ONE_OR_MORE_EXCEPTIONS, false));
        continue;
      case DM::FEAT_HOLD_FOR_AUTHENTICATION:
        // Only the user-ID value demands print-jtkf and only the "none" value counts as neutral; a
        // value other than these two does neither.
        AddConstraint(
            roConstraints,
            Condition(Feature(DM::FEAT_HOLD_FOR_AUTHENTICATION), DM::EQUAL_TO, DM::VAL_HOLD_FOR_AUTHENTICATION_USER_ID),
            PrintJtkfIs(true), koRestriction);
        fnAddNeutral(Condition(Feature(DM::FEAT_HOLD_FOR_AUTHENTICATION), DM::EQUAL_TO, DM::VAL_HOLD_FOR_AUTHENTICATION_NONE));
        continue;
      case DM::FEAT_MEDIA_COL: {
        // Of the media collection just the order count matters: a media choice without one does
        // not call for print-jtkf.
        const ConstrainableFeature koOrderCount(
            SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT));
        AddConstraint(roConstraints, IsSpecified(koOrderCount, true), PrintJtkfIs(true), koRestriction);
        fnAddNeutral(IsSpecified(koOrderCount, false));
        continue;
      }
      // These get neither a constraint nor a neutral condition, so a user name or domain has no
      // influence on print-jtkf through this method.
      case DM::FEAT_REQUESTING_USER_NAME:
      case DM::FEAT_JOB_ORIGINATING_USER_NAME:
      case DM::FEAT_JOB_ORIGINATING_USER_DOMAIN:
        continue;
      default:
        break;
    }
    if (kroFeature.GetQtsySyntax().GetSyntaxEnum() == QtsySyntax::EQTSY_1SETOF_COLLECTION) {
      X_UNREACHABLE(u"The feature, %s, appears in the kvnd-print-jtkf features list. It's a 1setOf Collection "
                    u"feature. We can't easily generate constraints with kvnd-print-jtkf for such a feature. Talk to "
                    u"Selvo if you see this assertion about how to correctly deal with this case.",
                    kroFeature.GetDumpDisplayString(true).GetLpcwstr());
      // The feature is reported and left out, and the remaining ones are still processed.
      continue;
    }
    // The general case: a feature with a value asks for print-jtkf to be true, and the same
    // feature at "unspecified" joins the neutral condition.
    const ConstrainableFeature koFeature(kroFeature);
    AddConstraint(roConstraints, IsSpecified(koFeature, true), PrintJtkfIs(true), koPreference);
    fnAddNeutral(IsSpecified(koFeature, false));
  }
  // The counterpart to the constraints above: when the collected neutral condition holds,
  // print-jtkf should be false.
  AddConstraint(roConstraints, oNeutral, PrintJtkfIs(false), koPreference);
  if (m_fGotPrintJtkfFeatureList)
    SetPrintJtkfDefaultValue(!m_fGotJobLevelSupportedFeatures || m_fPrintJtkfIsSupported ? E_PRINT_JTKF_OFF
                                                                                         : E_PRINT_JTKF_NOT_SUPPORTED);
  // Set last. From here on ProcessPrintJtkfFeatureListNotification passes on only features it has
  // not seen before, so that existing constraints are not added twice.
  m_fConstraintsAdded = true;
}

void PrintJtkfDataSource::ProcessPrintJtkfDefaultValueNotification() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  const ListOfFeaturesRef koDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  const BooleanFeatureRef koPrintJtkf = koDefaults.GetBooleanFeature(FeatureId(DM::FEAT_PRINT_Jtkf));
  bool fValue = false;
  PrintJtkfValueEnumType eCurrent = E_PRINT_JTKF_NOT_SUPPORTED;
  // When no default value can be read, the current state stays at "not supported".
  if (koPrintJtkf.GetDefaultValue(fValue, DM::E_ASSERT_IF_UNSUPPORTED)) eCurrent = fValue ? E_PRINT_JTKF_ON : E_PRINT_JTKF_OFF;
  PrintJtkfValueEnumType eExpected;
  // Support with a feature list expects off, since the constraints then turn the feature on when
  // needed; support without a list expects on. If only the list has arrived, off is expected, and
  // with neither there is nothing to compare. For example, a default changed to true after both
  // have arrived is read as on, differs from off and is written back to false.
  if (m_fGotJobLevelSupportedFeatures) {
    eExpected = !m_fPrintJtkfIsSupported     ? E_PRINT_JTKF_NOT_SUPPORTED
                : m_fGotPrintJtkfFeatureList ? E_PRINT_JTKF_OFF
                                             : E_PRINT_JTKF_ON;
  } else if (m_fGotPrintJtkfFeatureList) {
    eExpected = E_PRINT_JTKF_OFF;
  } else {
    return;
  }
  if (eCurrent != eExpected) SetPrintJtkfDefaultValue(eExpected);
}

void PrintJtkfDataSource::SetPrintJtkfDefaultValue(PrintJtkfValueEnumType eValue) {
  X_ASSERT(0 != m_poDataModelObserverInterfaces);
  if (m_poDataModelObserverInterfaces == nullptr) return;
  const bool kfReregister = m_fRegisteredForChanges;
  // The default-value registration is lifted during the write; otherwise this object would be
  // notified of its own change and enter ProcessPrintJtkfDefaultValueNotification again.
  if (kfReregister) RegistrationOperation(false, *m_poDataModelObserverInterfaces, false);
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces != nullptr) {
    const ListOfFeaturesRef koDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
    BooleanFeatureRef oPrintJtkf = koDefaults.GetBooleanFeature(FeatureId(DM::FEAT_PRINT_Jtkf));
    switch (eValue) {
      case E_PRINT_JTKF_NOT_SUPPORTED:
        oPrintJtkf.SetValue(false);
        // This sets the case apart from E_PRINT_JTKF_OFF, which also writes false but does not
        // mark the setting as unspecified.
        oPrintJtkf.SetIsSpecified(false, false);
        break;
      case E_PRINT_JTKF_ON:
        oPrintJtkf.SetValue(true);
        break;
      case E_PRINT_JTKF_OFF:
        oPrintJtkf.SetValue(false);
        break;
      default:
        X_UNREACHABLE(u"Unrecognized PrintJtkfValueEnumType of %ld (0x%lx). You may need to update "
                      u"SetPrintJtkfDefaultValue() with a recently added enum type.",
                      static_cast<LONG>(eValue), static_cast<LONG>(eValue));
        break;
    }
  }
  // Stands outside the check of the integrator interfaces, so a lifted registration is renewed
  // even when no value was written.
  if (kfReregister) RegistrationOperation(true, *m_poDataModelObserverInterfaces, false);
}
