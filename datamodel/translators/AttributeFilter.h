#pragma once
// The test a translator asks, setting by setting, whether a setting may take
// part in the export or import under way. Each purpose has a filter class;
// this base holds what all share: the model's feature policies, the contexts
// mode (exclusive leaves out Qtsy context features), the features mode
// (exclusive: the filter's rule names what is left out, and a selected
// setting goes only when every list above it is selected too), the
// unspecified-attribute policy the exporters read, and the no-filtering flag
// with which translators skip the tests altogether. Filters of stored
// exports (saved settings, defaults, preferences, DEVMODE, registry, job-ticket
// files) keep the secret features out of every export, whatever the modes
// and the no-filtering flag say.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class Attribute;
class FeatureId;
class FeaturePolicies;
class SettingIdentifier;
class Settings;

class HUBMODEL_API AttributeFilter {
 public:
  enum UnspecifiedAttributePolicyEnumType : int32_t {
    E_ALLOW_ONLY_SPECIFIED = 1,
    E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN = 2,
    E_ALLOW_ANY_UNSPECIFIED = 3,
  };

  virtual ~AttributeFilter() = 0;
  virtual bool MayExportUnspecifiedAttribute(const Settings& kroSettings, const Attribute& kroAttribute) const;
  virtual bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const = 0;
  virtual bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const = 0;
  // Whether items of lists of features are tested one by one.
  virtual bool FiltersFeatureListItems() const { return false; }
  // Whether MayParticipateInExport answers yes to every identifier, so that
  // an exporter may leave the identifiers unmade.
  virtual bool AdmitsEveryExport() const { return false; }
  virtual bool MayFeatureListItemParticipateInExport(const SettingIdentifier& kroList, const SettingIdentifier& kroItem,
                                                     const FeatureId& kroValue) const;
  virtual bool MayFeatureListItemParticipateInImport(const SettingIdentifier& kroList, const SettingIdentifier& kroItem,
                                                     const FeatureId& kroValue) const;
  // A feature identifier of a managed context parent that passes the contexts test.
  virtual bool IsManagedParentToUnspecifyIfNotFound(const SettingIdentifier& kroSettingIdWithContext) const;
  virtual bool IsManagedParentToResetToDefaults(const SettingIdentifier& kroSettingIdWithContext) const;
  virtual bool IsInFixedFeatureList(const SettingIdentifier& kroSettingIdWithContext) const;
  virtual OdqUniquePtr<AttributeFilter> Clone() const = 0;
  virtual void Dump() const = 0;

  // False for a Qtsy context feature under the exclusive contexts mode.
  bool PassesContextTest(const SettingIdentifier& kroSettingIdWithContext) const;
  // Validation tests of the settings validator: the policy with the contexts
  // test, the parent asked in exclusive mode.
  bool IsSupportForFeatureValidated(const SettingIdentifier& kroSettingIdWithContext) const;
  bool AreValuesForFeatureValidated(const SettingIdentifier& kroSettingIdWithContext) const;
  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(UnspecifiedAttributePolicyEnumType ePolicy);
  // The filter as the translators' traces describe it.
  CXString GetDebugDisplayString() const;
  // The same text from the settings it shows, for a text made after the
  // filter may have gone.
  static CXString GetDebugDisplayString(DataModelIds::IncludeOrExcludeFeaturesEnum eFeatures,
                                        DataModelIds::IncludeOrExcludeContextsEnum eContexts,
                                        UnspecifiedAttributePolicyEnumType ePolicy, bool fNoFiltering);
  // Passwords, passcodes and passphrases, by number.
  static bool IsSecretFeature(DataModelIds::tagFeatureEnum eFeature);
  // A secret feature that this filter keeps out of its exports.
  bool IsSecretKeptOut(const SettingIdentifier& kroSettingIdWithContext) const;
  bool KeepsSecretsOut() const { return m_fKeepsSecretsOut; }

  DataModelIds::IncludeOrExcludeContextsEnum GetIncludeOrExcludeContexts() const { return m_eIncludeOrExcludeContexts; }
  DataModelIds::IncludeOrExcludeFeaturesEnum GetIncludeOrExcludeFeatures() const { return m_eIncludeOrExcludeFeatures; }
  bool IsNoFiltering() const { return m_fNoFiltering; }
  const FeaturePolicies& GetFeaturePolicies() const { return m_kroFeaturePolicies; }

 protected:
  // The policies belong to the model and outlive the filter.
  AttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                  DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                  DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                  UnspecifiedAttributePolicyEnumType eUnspecifiedAttributePolicy, bool fNoFiltering = false,
                  bool fKeepsSecretsOut = false);
  AttributeFilter(const AttributeFilter&) = default;
  AttributeFilter& operator=(const AttributeFilter&) = delete;

  typedef bool (AttributeFilter::*ParticipationTest)(const SettingIdentifier&, bool) const;
  // The shared decision on the rule's answer (with the contexts test for a
  // feature identifier): a selected setting takes part in inclusive mode; in
  // exclusive mode an unselected one takes part and a selected one only as
  // far as its parent does, asked with the same test; the root list has none.
  bool Decide(const SettingIdentifier& kroSettingIdWithContext, bool fIsList, bool fSelectedByRule,
              ParticipationTest pfnSameTest) const;
  // The answer of a features-only filter to a capability identifier.
  bool AnswerForCapabilityIdentifier() const { return m_eIncludeOrExcludeFeatures == DataModelIds::IOEFE_INCLUSIVE; }

  const FeaturePolicies& m_kroFeaturePolicies;
  DataModelIds::IncludeOrExcludeContextsEnum m_eIncludeOrExcludeContexts;
  DataModelIds::IncludeOrExcludeFeaturesEnum m_eIncludeOrExcludeFeatures;

 public:
  // Translators may change it before they take the filter.
  UnspecifiedAttributePolicyEnumType m_eUnspecifiedAttributePolicy;

 protected:
  bool m_fNoFiltering;
  bool m_fKeepsSecretsOut;

 private:
  typedef bool (FeaturePolicies::*ValidationPolicy)(const SettingIdentifier&) const;
  bool IsValidatedHelper(const SettingIdentifier& kroSettingIdWithContext, ValidationPolicy pfnPolicy) const;
};
