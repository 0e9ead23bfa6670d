/*
 * Turns rows of the feature table into dictionary entries. MakeRowEntry builds one entry from the
 * row's numbers and from the texts that ProcessTexts holds at the same row index, and
 * AddBuilderRows passes it as a function to the shared fill template for one builder's rows. The
 * number index calls MakeRowEntry too when it makes a row's entry, so the content does not depend
 * on the path.
 */
#include "FeatDictionary.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "BuilderTableRows.h"
#include "DictionaryFillFault.h"
#include "FeatureDictionary.h"
#include "FeatureEnumIndex.h"
#include "FeatureTableRows.h"
#include "ListOfValuesItemId.h"
#include "ProcessTexts.h"

namespace DM = DataModelIds;

namespace {

// The name of every list item, shared by all threads.
const CXString& ValueName() {
  static const CXString kcsValue(u"value");
  return kcsValue;
}

}  // namespace

std::unique_ptr<FeatureDictionaryEntry> FeatDictionary::MakeRowEntry(size_t iRow) {
  const FeatureTableRow r = GetFeatureTableRow(iRow);
  const auto eFeature = static_cast<DM::tagFeatureEnum>(r.nFeature);
  FeatureIdList oRowList;
  oRowList.Reserve(static_cast<uint32_t>(r.nSameValues));
  for (int32_t k = 0; k < r.nSameValues; ++k) oRowList.AddFeature(static_cast<DM::tagFeatureEnum>(r.pnSameValues[k]));
  // Optional because the two kinds of row construct the identifier differently; one of the
  // branches below gives it its value.
  std::optional<NestedAttributeId> oId;
  if (r.fListOfValues) {
    // A list item starts from ListOfValuesItemId(0) and then gets the row's feature as parent,
    // named by the keyword. The entry's unique name is later taken from that parent name, which
    // tells items apart although they share the leaf name "value".
    oId.emplace(static_cast<const AttributeId&>(ListOfValuesItemId(0)));
    FeatureDictionary::SetListOfValuesParentFromEnum(*oId, eFeature, ProcessTexts::FeatureKeywords()[iRow]);
  } else {
    oId.emplace(eFeature);
  }
  const int32_t* p = r.anPolicies;
  using P = FeatureTableRow;
  // The mode has a field of its own in the row; the other sixteen policies come from anPolicies by
  // index.
  return std::unique_ptr<FeatureDictionaryEntry>(new FeatureDictionaryEntry(
      *oId, static_cast<AttributeValue::AttributeValueEnum>(r.nSyntax), static_cast<DM::DataModelModeEnum>(r.nMode),
      static_cast<DM::CapabilitySourceEnum>(p[P::POLICY_CAPABILITY_SOURCE]),
      static_cast<DM::QtsyDefinedFlagEnum>(p[P::POLICY_QTSY_DEFINED]),
      static_cast<DM::RequiredPolicyEnum>(p[P::POLICY_REQUIRED]),
      static_cast<DM::ImmutablePolicyEnum>(p[P::POLICY_IMMUTABLE]), static_cast<DM::StatusFlagEnum>(p[P::POLICY_STATUS]),
      static_cast<DM::JtkfParticipationEnum>(p[P::POLICY_JTKF]),
      static_cast<DM::CodeDrivenFlagEnum>(p[P::POLICY_CODE_DRIVEN]),
      static_cast<DM::DevmodeParticipationEnum>(p[P::POLICY_DEVMODE]),
      static_cast<DM::SavedSettingsParticipationEnum>(p[P::POLICY_SAVED_SETTINGS]),
      static_cast<DM::DefaultSettingsParticipationEnum>(p[P::POLICY_DEFAULT_SETTINGS]),
      static_cast<DM::DriverDefaultsParticipationEnum>(p[P::POLICY_DRIVER_DEFAULTS]),
      static_cast<DM::StockListParticipateEnum>(p[P::POLICY_STOCK_LIST]),
      static_cast<DM::CapabilitiesValidationPolicyEnum>(p[P::POLICY_CAPABILITIES_VALIDATION]),
      static_cast<DM::StateOnlyFlagEnum>(p[P::POLICY_STATE_ONLY]), static_cast<DM::ParentTypeEnum>(p[P::POLICY_PARENT_TYPE]),
      static_cast<DM::XxxDefaultFlagEnum>(p[P::POLICY_XXX_DEFAULT]), oRowList,
      QtsySyntax(static_cast<QtsySyntax::QtsySyntaxEnum>(r.nQtsySyntax)),
      r.fListOfValues ? ValueName() : ProcessTexts::FeatureNames()[iRow]));
}

void FeatDictionary::AddBuilderRows(int nBuilder) {
  AddBuilderTableRows<FeatureEnumIndex>(
      *m_poDictionary, GetFeatureTableRowCount(), nBuilder, GetFeatureTableRowBuilder,
      MakeRowEntry);
}
