#pragma once
// The base of the translators that import: it owns the attribute filter that
// decides which settings take part, builds the state of each import, and
// holds the steps every import runs (prepare the destination, land each
// attribute, unspecify the managed parents the data lacked, report).
#include <cstdint>

#include "AttributeTransformer.h"
#include "CXString.h"
#include "OdqUniquePtr.h"

class AttributeFilter;
class AttributeId;
class SettingIdentifier;
class SettingsContext;

class HUBMODEL_API AttributeTranslator : public AttributeTransformer {
 public:
  // What an import does with a list of values the destination already has.
  enum ImportListOfValuesActionEnum : int32_t {
    E_ACTION_REPLACE = 1,
    E_ACTION_ADD = 2,
    E_ACTION_MERGE = 3,
  };
  // Where the data comes from; external data drives the upgrade reports.
  enum SourceOfTranslatorDataEnum : int32_t {
    E_INTERNAL_DATA_CURRENT_VERSION = 5,
    E_EXTERNAL_DATA_MAY_BE_OLD_VERSION = 6,
  };

  ~AttributeTranslator() override;

  // The state of one import, owning the filter given (a clone of the
  // translator's own).
  virtual OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) = 0;
  // The identifier of a child attribute inside the list the parent names.
  virtual SettingIdentifier GetUpdatedContextForAttribute(
      const SettingIdentifier& kroParentSettingIdWithContext, const AttributeId& kroAttributeId,
      bool fFlag) const = 0;
  // Prepares the destination before any attribute lands; a state of another
  // kind than SingleSettingsImportState is reported and nothing is prepared.
  virtual void PrepareDestinationForImport(SourceOfTranslatorDataEnum eSource,
                                           ImportListOfValuesActionEnum eAction, ImportState& roImportState);

  const AttributeFilter& GetAttributeFilter() const { return *m_apoAttributeFilter; }

  // Bracket an import into a context that has a supported-feature
  // notification manager, unless the filter does no filtering.
  void SetupBeforeTranslatorImport(SettingsContext& roSettingsContext, const AttributeFilter& kroFilter);
  void CleanUpAfterTranslatorImport(SettingsContext& roSettingsContext, const AttributeFilter& kroFilter);

  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(ImportListOfValuesActionEnum eAction);
  static CXString GetDebugDisplayString(SourceOfTranslatorDataEnum eSource);

 protected:
  // A missing filter is reported.
  explicit AttributeTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter);
  AttributeTranslator(const AttributeTranslator&) = delete;
  AttributeTranslator& operator=(const AttributeTranslator&) = delete;

  OdqUniquePtr<AttributeFilter> m_apoAttributeFilter;
};
