#pragma once
// The feature vocabulary as constant rows: every feature of the model with its
// keyword, number, syntaxes, mode, sixteen policies and the features that share
// its values. The rows come from FeatureTable.tsv, in the order the dictionary's
// builders add them: builder 1 holds the 81 context features, builders 2 to 16
// hold 91 rows each and builder 17 the last 11.
//
// A form-L row stands for one item of a list-of-values feature: its keyword and
// number are those of the parent feature (the entry's unique name and its key in
// the number index), and its name is "value". Enumerations are kept as their
// numbers.
#include <cstddef>
#include <cstdint>

#include "HubmodelExport.h"

struct FeatureTableRow {
  // Slots of anPolicies, in the order the entry takes its policies.
  enum PolicySlot : int32_t {
    POLICY_CAPABILITY_SOURCE,        // CapabilitySourceEnum 110-111
    POLICY_QTSY_DEFINED,             // QtsyDefinedFlagEnum 161-162
    POLICY_REQUIRED,                 // RequiredPolicyEnum 21-23
    POLICY_IMMUTABLE,                // ImmutablePolicyEnum 11-13
    POLICY_STATUS,                   // StatusFlagEnum 31-32
    POLICY_JTKF,                     // JtkfParticipationEnum 41-48
    POLICY_CODE_DRIVEN,              // CodeDrivenFlagEnum 51-52
    POLICY_DEVMODE,                  // DevmodeParticipationEnum 61-64
    POLICY_SAVED_SETTINGS,           // SavedSettingsParticipationEnum 81-84
    POLICY_DEFAULT_SETTINGS,         // DefaultSettingsParticipationEnum 91-94
    POLICY_DRIVER_DEFAULTS,          // DriverDefaultsParticipationEnum 171-172
    POLICY_STOCK_LIST,               // StockListParticipateEnum 181-186
    POLICY_CAPABILITIES_VALIDATION,  // CapabilitiesValidationPolicyEnum 191-195
    POLICY_STATE_ONLY,               // StateOnlyFlagEnum 101-102
    POLICY_PARENT_TYPE,              // ParentTypeEnum 131-134
    POLICY_XXX_DEFAULT,              // XxxDefaultFlagEnum 221-222
    POLICY_COUNT
  };

  int32_t nBuilder;            // 1-17: the builder that adds the row
  int32_t nRow;                // position within its builder, from 1
  int32_t nFeature;            // tagFeatureEnum; the parent's number for a form-L row
  const char16_t* pszKeyword;  // the unique name: the keyword, or the parent keyword for form L
  const char16_t* pszName;     // the entry's name: the keyword, or "value" for form L
  bool fListOfValues;          // form L
  int32_t nSyntax;             // AttributeValueEnum (of one item, for form L)
  int32_t nQtsySyntax;         // QtsySyntaxEnum
  int32_t nMode;               // DataModelModeEnum: 1 document, 2 device, 3 both
  int32_t anPolicies[POLICY_COUNT];
  const int32_t* pnSameValues;  // the features sharing this feature's values, in the order added
  int32_t nSameValues;
};

// Row iRow, made from the library's packed rows. GetFeatureTableRows makes
// all of them on its first call; the library itself reads rows one by one.
HUBMODEL_API FeatureTableRow GetFeatureTableRow(size_t iRow);
HUBMODEL_API const FeatureTableRow* GetFeatureTableRows();
// One field of row iRow, read where the packed row lies: the look-ups that
// walk every row read one field of each, not a made row.
HUBMODEL_API int32_t GetFeatureTableRowNumber(size_t iRow);
HUBMODEL_API int32_t GetFeatureTableRowBuilder(size_t iRow);
HUBMODEL_API int32_t GetFeatureTableRowPolicy(size_t iRow, FeatureTableRow::PolicySlot eSlot);
HUBMODEL_API size_t GetFeatureTableRowCount();
// The row whose keyword (its unique name) is the cch units at pszName, or -1.
// No two rows share a keyword, and no keyword is another row's name for
// defaults (its keyword and "-default").
HUBMODEL_API int32_t GetFeatureTableRowOfKeyword(const char16_t* pszName, size_t cch);
// The row whose number (tagFeatureEnum) is nFeature, or -1.
HUBMODEL_API int32_t GetFeatureTableRowOfNumber(int32_t nFeature);
