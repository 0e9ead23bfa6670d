#include "FeatureRef.h"

#include <utility>

#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "DefaultSettings.h"
#include "ExceptionClasses.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "TransactionRef.h"

namespace DM = DataModelIds;

namespace {

// The kind that a feature's value syntax calls for; 0 for none.
FeatureRefEnum KindForSyntax(AttributeValue::AttributeValueEnum eSyntax) {
  switch (eSyntax) {
    case AttributeValue::AVTE_LISTOFATTRIBUTES: return FEATURE_REF_LIST_OF_FEATURES;
    case AttributeValue::AVTE_LISTOFVALUES: return FEATURE_REF_LIST_OF_VALUES;
    case AttributeValue::AVTE_OPTION: return FEATURE_REF_OPTION_FEATURE;
    case AttributeValue::AVTE_INTEGER: return FEATURE_REF_INTEGER_FEATURE;
    case AttributeValue::AVTE_DIMENSION: return FEATURE_REF_DIMENSION_FEATURE;
    case AttributeValue::AVTE_STRING: return FEATURE_REF_STRING_FEATURE;
    case AttributeValue::AVTE_RESOLUTION: return FEATURE_REF_RESOLUTION_FEATURE;
    case AttributeValue::AVTE_RANGEOFINTEGER: return FEATURE_REF_RANGE_FEATURE;
    case AttributeValue::AVTE_RANGEOFDIMENSION: return FEATURE_REF_RANGE_OF_DIMENSION_FEATURE;
    case AttributeValue::AVTE_BOOLEAN: return FEATURE_REF_BOOLEAN_FEATURE;
    case AttributeValue::AVTE_BYTES: return FEATURE_REF_BYTES_FEATURE;
    case AttributeValue::AVTE_DATETIME: return FEATURE_REF_DATETIME_FEATURE;
    default: return static_cast<FeatureRefEnum>(0);
  }
}

}  // namespace

FeatureRef::FeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext,
                       FeatureRefEnum eRequestedType)
    : m_oComponents(kroComponents), m_oFeatureIdWithContext(kroFeatureIdWithContext) {
  m_oFeatureIdWithContext.EnsureParentListOfValuesHaveItemIds();
  const FeatureId& kroFeature = m_oFeatureIdWithContext.GetFeatureIdByRef();
  FeatureRefEnum eExpectedType = static_cast<FeatureRefEnum>(0);
  // The wildcard has no dictionary entry to ask: it is addressed as an option.
  if (kroFeature.GetFeatureEnum() == DM::FEAT_ANY) {
    eExpectedType = FEATURE_REF_OPTION_FEATURE;
  } else if (kroFeature.IsListOfValuesParentFeature() && !m_oFeatureIdWithContext.IsLeafAListOfValuesItemId()) {
    if (eRequestedType == FEATURE_REF_LIST_OF_VALUES)
      eExpectedType = FEATURE_REF_LIST_OF_VALUES;
    else
      m_oFeatureIdWithContext.PushListOfValuesItemId(0u);
  }
  if (eExpectedType == 0) {
    const AttributeValue::AttributeValueEnum eSyntax = kroFeature.GetSyntax();
    eExpectedType = KindForSyntax(eSyntax);
    if (eExpectedType == 0) {
      X_UNREACHABLE(u"Unrecognized AttributeValueEnumType of %ld (0x%lx). You may need to update the FeatureRef "
                    u"constructor with a recently added derived class enum type.",
                    static_cast<LONG>(eSyntax), static_cast<LONG>(eSyntax));
      eExpectedType = FEATURE_REF_OPTION_FEATURE;
    }
  }
  if (eRequestedType != eExpectedType) {
    X_THROW(ExceptionFeatureIsOfADifferentType,
            u"A FeatureRef of type %s is being constructed, but the expected type is %s (based on the incoming "
            u"FeatureIdWithContext). Talk to Selvo if you're not sure how to resolve this exception.\r\n\r\n%s!",
            GetDebugDisplayString(eRequestedType).GetLpcwstr(), GetDebugDisplayString(eExpectedType).GetLpcwstr(),
            m_oFeatureIdWithContext.GetDumpDisplayString(true).GetLpcwstr());
  }
}

FeatureRef::FeatureRef(const FeatureRef& kroOther) = default;

FeatureRef& FeatureRef::operator=(const FeatureRef& kroOther) {
  if (this != &kroOther) m_oFeatureIdWithContext = kroOther.m_oFeatureIdWithContext;
  return *this;
}

FeatureRef::~FeatureRef() = default;

const SettingsInstanceId& FeatureRef::GetSettingsInstanceId() const {
  return GetCurrentSettingsRef().GetSettingsContext().GetSettingsInstanceId();
}

bool FeatureRef::IsSpecified() const { return GetCurrentSettingsRef().IsSpecified(m_oFeatureIdWithContext); }

bool FeatureRef::IsRequired() const {
  return GetFeaturePoliciesRef().IsRequired(m_oFeatureIdWithContext.GetWithoutQtsyContextSettings(), true);
}

bool FeatureRef::IsDefaultSpecified() const {
  OdqUniquePtr<AttributeValue> apoDefault = GetDefaultValueFromDefaultSettings();
  return apoDefault && apoDefault->IsSpecified();
}

void FeatureRef::SetIsSpecified(bool fIsSpecified, bool) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValueHelper(m_oFeatureIdWithContext, OdqUniquePtr<AttributeValue>(), &fIsSpecified,
                                         false, false, nullptr);
  oFrame.Commit();
}

void FeatureRef::SetToDefaultValue() {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().CopyValue(GetDefaultValueFromDefaultSettings(), m_oFeatureIdWithContext);
  oFrame.Commit();
}

void FeatureRef::CopyFrom(const FeatureRef& kroOther) {
  ChangeFrame oFrame(*this);
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  OdqUniquePtr<AttributeValue> apoValue =
      kroOther.GetCurrentSettingsRef().GetValue(kroOther.GetFeatureIdWithContextRef(), eState);
  GetCurrentSettingsRef().CopyValue(std::move(apoValue), m_oFeatureIdWithContext);
  oFrame.Commit();
}

void FeatureRef::CopyFromIfValuesLogicallyDiffer(const FeatureRef& kroOther) {
  X_ASSERT((GetFeatureRefType() != FEATURE_REF_LIST_OF_FEATURES && GetFeatureRefType() != FEATURE_REF_LIST_OF_VALUES),
           u"This method has not yet been tested against collections. Please contact Selvo or Dorrin to confirm "
           u"proper behavior and remove this assertion.");
  Settings::SettingsStateEnum eThisState = Settings::SSET_NONEXISTENT;
  Settings::SettingsStateEnum eOtherState = Settings::SSET_NONEXISTENT;
  const OdqUniquePtr<AttributeValue> kapoThis = GetCurrentSettingsRef().GetValue(m_oFeatureIdWithContext, eThisState);
  // Compared where CopyFrom reads it: in the other reference's settings.
  const OdqUniquePtr<AttributeValue> kapoOther =
      kroOther.GetCurrentSettingsRef().GetValue(kroOther.GetFeatureIdWithContextRef(), eOtherState);
  const bool kfThisSpecified = eThisState == Settings::SSET_SPECIFIED;
  const bool kfOtherSpecified = eOtherState == Settings::SSET_SPECIFIED;
  bool fCopy = kfThisSpecified != kfOtherSpecified;
  if (kfThisSpecified && kfOtherSpecified) fCopy = !kapoThis || !kapoOther || !kapoThis->IsEqual(*kapoOther);
  if (fCopy) CopyFrom(kroOther);
}

void FeatureRef::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                  unsigned int uiPriority) const {
  GetDataModelFeatureServicesRef().RegisterObserver(roObserver, kroSettingsInstanceId, m_oFeatureIdWithContext,
                                                    uiPriority);
}

void FeatureRef::UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                    unsigned int uiPriority) const {
  GetDataModelFeatureServicesRef().UnregisterObserver(roObserver, kroSettingsInstanceId, m_oFeatureIdWithContext,
                                                      uiPriority);
}

FeatureRefEnum FeatureRef::GetFeatureRefTypeForSyntax(AttributeValue::AttributeValueEnum eSyntax) {
  return KindForSyntax(eSyntax);
}

CXString FeatureRef::GetDebugDisplayString(FeatureRefEnum eFeatureRefType) {
  static const char16_t* const kapszNames[] = {
      u"FEATURE_REF_LIST_OF_FEATURES",  u"FEATURE_REF_LIST_OF_VALUES",
      u"FEATURE_REF_OPTION_FEATURE",    u"FEATURE_REF_INTEGER_FEATURE",
      u"FEATURE_REF_DIMENSION_FEATURE", u"FEATURE_REF_STRING_FEATURE",
      u"FEATURE_REF_RESOLUTION_FEATURE", u"FEATURE_REF_RANGE_FEATURE",
      u"FEATURE_REF_RANGE_OF_DIMENSION_FEATURE", u"FEATURE_REF_BOOLEAN_FEATURE",
      u"FEATURE_REF_BYTES_FEATURE",     u"FEATURE_REF_DATETIME_FEATURE",
  };
  if (eFeatureRefType >= FEATURE_REF_LIST_OF_FEATURES && eFeatureRefType <= FEATURE_REF_DATETIME_FEATURE)
    return CXString(kapszNames[eFeatureRefType - FEATURE_REF_LIST_OF_FEATURES]);
  X_UNREACHABLE(u"Unrecognized FeatureRefType of %ld (0x%lx). You may need to update GetDebugDisplayString() with a "
                u"recently added derived class enum type.",
                static_cast<LONG>(eFeatureRefType), static_cast<LONG>(eFeatureRefType));
  return CXString(u"UNKNOWN!");
}

IStateInfoManager* FeatureRef::GetStateInfoManagerPtr() const {
  return GetDataModelFeatureServicesRef().GetStateInfoManagerPtr();
}

DM::UnsupportedFeatureAssertEnum FeatureRef::CheckAssertionPolicy(DM::UnsupportedFeatureAssertEnum eAssertionPolicy) {
  const bool kfValid = (eAssertionPolicy == DM::E_ASSERT_IF_UNSUPPORTED) ||
                       (eAssertionPolicy == DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK) ||
                       (eAssertionPolicy == DM::E_UNSUPPORTED_OK) || (eAssertionPolicy == DM::E_DIAGNOSTIC);
  X_ASSERT_AS(kfValid,
              "((eAssertionPolicy == DataModelIds::E_ASSERT_IF_UNSUPPORTED) || (eAssertionPolicy == "
              "DataModelIds::E_UNSUPPORTED_AND_UNSPECIFIED_OK) || (eAssertionPolicy == "
              "DataModelIds::E_UNSUPPORTED_OK) || (eAssertionPolicy == DataModelIds::E_DIAGNOSTIC))",
              u"The eAssertionPolicy parameter (%ld, 0x%lx) is not a valid value: E_UNSUPPORTED_OK (%ld) or "
              u"E_ASSERT_IF_UNSUPPORTED (%ld) or E_DIAGNOSTIC (%ld)!",
              static_cast<LONG>(eAssertionPolicy), static_cast<LONG>(eAssertionPolicy),
              static_cast<LONG>(DM::E_UNSUPPORTED_OK), static_cast<LONG>(DM::E_ASSERT_IF_UNSUPPORTED),
              static_cast<LONG>(DM::E_DIAGNOSTIC));
  return kfValid ? eAssertionPolicy : DM::E_ASSERT_IF_UNSUPPORTED;
}

void FeatureRef::CheckCurrentSettings(bool fNamedBySettingsRef) const {
  const Settings& kroSettings = GetCurrentSettingsRef();
  if (kroSettings.GetSettingsContext().GetSettingsInstanceId() == SettingsInstanceId(DM::SETTINGS_CURRENT)) return;
  static const char16_t kszMessage[] =
      u"The GetValue() method is best used with Current Settings, but it's being called with %s for %s. A "
      u"better "
      u"choice is GetDefaultValue(), which takes into account all of the Settings objects in "
      u"DefaultSettings, as "
      u"well as Capabilities, when returning a response. The GetValue() method will complain about "
      u"unspecified "
      u"required features, which doesn't really apply to default values. Talk to Selvo if you're not clear "
      u"on the "
      u"difference between these methods.";
  // The reader without arguments names the settings by their getter.
  if (fNamedBySettingsRef)
    ORDAN_CHECK_FAIL_(Assert,
                      "(GetCurrentSettingsRef().GetSettingsContext().GetSettingsInstanceId() == "
                      "DataModelIds::SETTINGS_CURRENT)",
                      true, kszMessage, kroSettings.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr(),
                      m_oFeatureIdWithContext.GetDumpDisplayString(true).GetLpcwstr());
  else
    ORDAN_CHECK_FAIL_(Assert,
                      "(kroSettings.GetSettingsContext().GetSettingsInstanceId() == DataModelIds::SETTINGS_CURRENT)",
                      true, kszMessage, kroSettings.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr(),
                      m_oFeatureIdWithContext.GetDumpDisplayString(true).GetLpcwstr());
}

void FeatureRef::CheckUnsupportedFeature(DM::UnsupportedFeatureAssertEnum eAssertionPolicy, bool fIsSupported) {
  X_ASSERT_AS(
      ((eAssertionPolicy == DM::E_UNSUPPORTED_OK) || (eAssertionPolicy == DM::E_DIAGNOSTIC) || fIsSupported),
      "((eAssertionPolicy == DataModelIds::E_UNSUPPORTED_OK) || (eAssertionPolicy == "
      "DataModelIds::E_DIAGNOSTIC) || fIsSupported)",
      u"An unsupported feature is being requested:\r\n\r\n%s", u"");
}

OdqUniquePtr<AttributeValue> FeatureRef::GetDefaultValueFromDefaultSettings() const {
  DefaultSettings::DefaultSettingsEnum eSource = DefaultSettings::DEFAULT_SETTINGS_ACTIVE;
  OdqUniquePtr<SettingIdentifier> upoFoundAt;
  return GetDefaultSettingsRef().GetFeatureDefaultAttributeValue(m_oFeatureIdWithContext, eSource, upoFoundAt);
}

OdqUniquePtr<AttributeValue> FeatureRef::GetDefaultValueOfSyntax(AttributeValue::AttributeValueEnum eExpectedSyntax,
                                                                DM::UnsupportedFeatureAssertEnum eAssertionPolicy,
                                                                bool& rfOtherSyntax) const {
  rfOtherSyntax = false;
  OdqUniquePtr<AttributeValue> apoDefault = GetDefaultValueFromDefaultSettings();
  if (!apoDefault) {
    if (eAssertionPolicy != DM::E_UNSUPPORTED_OK && eAssertionPolicy != DM::E_DIAGNOSTIC)
      CheckUnsupportedFeature(eAssertionPolicy, IsFeatureSupported());
    return apoDefault;
  }
  if (apoDefault->GetAttributeValueType() == eExpectedSyntax) return apoDefault;
  X_UNREACHABLE(u"Received a %s value for %s, but this class expects %s!",
                apoDefault->GetDumpDisplayString(true).GetLpcwstr(), u"",
                AttributeValue::GetDebugDisplayString(eExpectedSyntax).GetLpcwstr());
  rfOtherSyntax = true;
  return OdqUniquePtr<AttributeValue>();
}

bool FeatureRef::IsFeatureSupported() const {
  return GetCapabilitiesRef().IsSupported(m_oFeatureIdWithContext, true, true);
}

FeatureRef::ChangeFrame::ChangeFrame(const FeatureRef& kroRef)
    : m_roFeatureServices(kroRef.GetDataModelFeatureServicesRef()),
      m_oTransaction(m_roFeatureServices.GetTransactionManagerRef(), false),
      m_poStaging(m_roFeatureServices.GetFeatureChangeObserverManagerRef()),
      m_uiStagingMark(m_poStaging != nullptr ? m_poStaging->BeginRevocableStaging() : 0) {}

FeatureRef::ChangeFrame::~ChangeFrame() {
  // Reached uncommitted only when the change threw: undo it (the hold keeps
  // the undo's announcement staged), then take back all the frame staged.
  if (!m_oTransaction.IsClosed()) {
    try {
      m_oTransaction.Close(false);
    } catch (...) {
    }
  }
  if (m_poStaging != nullptr) {
    try {
      m_poStaging->EndRevocableStaging(m_uiStagingMark, true);
    } catch (...) {
    }
  }
}

void FeatureRef::ChangeFrame::Commit() {
  if (FeatureChangeObserverManager* poStaging = std::exchange(m_poStaging, nullptr))
    poStaging->EndRevocableStaging(m_uiStagingMark, false);
  else
    m_roFeatureServices.NotifyObservers();
  m_oTransaction.Close(true);
}
