/*
 * Turns a settings tree into a raw list of byte records and merges such a list back into the
 * settings. The export walks the tree depth first, writes each list's children right behind the
 * list's head and takes the record back when it proves not worth keeping. The import judges the
 * whole incoming list, prepares the destination, walks the records with nested lists by recursion,
 * and then settles the parents and reports the changes. Both directions treat records made of
 * plain numbers on a short path and the rest through record objects, and the two paths must agree
 * in their results.
 */
#include "AttributeBytesListTranslator.h"

#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Attribute.h"
#include "AttributeBytes.h"
#include "AttributeBytesIndexedList.h"
#include "BasicExecutionContext.h"
#include "DriverVersionAttributes.h"
#include "ExecutionContextLifetime.h"
#include "ExecutionContextMessage.h"
#include "OrdanUtilities.h"
#include "TranslatorUpgradeServices.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewCapabilityId.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRangeOfDimensionValue.h"
#include "AttributeBytesRangeValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListReader.h"
#include "AttributeBytesRawListWriter.h"
#include "AttributeBytesResolutionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "AttributeFilter.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "CapabilityId.h"
#include "DateTimeValue.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesIterator.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SingleSettingsImportState.h"
#include "SettingsContext.h"
#include "StringValue.h"
#include "ValueId.h"

namespace {
typedef AttributeFilter::UnspecifiedAttributePolicyEnumType Policy;
// These bytes are stored in each list record and compared again on import, so they belong to the
// data format. The import takes any byte other than kListOfAttributes as a list of values.
constexpr BYTE kListOfAttributes = 1;
constexpr BYTE kListOfValues = 0;

// The contexts' texts are made only when a report or a debug line reads
// them: an export or import pays for its contexts, not for their texts. They
// keep copies of what they show, since a report may outlive the translator.

// The filter's debug text, from its settings as they were.
class FilterShown {
 public:
  explicit FilterShown(const AttributeFilter& kroFilter)
      : m_eFeatures(kroFilter.GetIncludeOrExcludeFeatures()),
        m_eContexts(kroFilter.GetIncludeOrExcludeContexts()),
        m_ePolicy(kroFilter.m_eUnspecifiedAttributePolicy),
        m_fNoFiltering(kroFilter.IsNoFiltering()) {}
  CXString Text() const {
    return AttributeFilter::GetDebugDisplayString(m_eFeatures, m_eContexts, m_ePolicy, m_fNoFiltering);
  }

 private:
  DataModelIds::IncludeOrExcludeFeaturesEnum m_eFeatures;
  DataModelIds::IncludeOrExcludeContextsEnum m_eContexts;
  Policy m_ePolicy;
  bool m_fNoFiltering;
};

class ExportMessage : public ExecutionContextMessage {
 public:
  ExportMessage(const CXString& krcsSettings, const AttributeFilter& kroFilter)
      : m_csSettings(krcsSettings), m_oFilter(kroFilter) {}

 protected:
  CXString Make() const override {
    return OrdanUtilities::SafeFormatString(u"ExportSettings() for %s with filter %s", m_csSettings.GetLpcwstr(),
                                            m_oFilter.Text().GetLpcwstr());
  }

 private:
  CXString m_csSettings;
  FilterShown m_oFilter;
};

class ImportMessage : public ExecutionContextMessage {
 public:
  ImportMessage(AttributeTranslator::SourceOfTranslatorDataEnum eSource, const CXString& krcsSettings,
                const AttributeFilter& kroFilter, AttributeTranslator::ImportListOfValuesActionEnum eAction)
      : m_eSource(eSource), m_csSettings(krcsSettings), m_oFilter(kroFilter), m_eAction(eAction) {}

 protected:
  CXString Make() const override {
    return OrdanUtilities::SafeFormatString(
        u"ImportSettings(): Importing %s attributes into %s with filter %s & ListOfValues Handling=%s",
        AttributeTranslator::GetDebugDisplayString(m_eSource).GetLpcwstr(), m_csSettings.GetLpcwstr(),
        m_oFilter.Text().GetLpcwstr(), AttributeTranslator::GetDebugDisplayString(m_eAction).GetLpcwstr());
  }

 private:
  AttributeTranslator::SourceOfTranslatorDataEnum m_eSource;
  CXString m_csSettings;
  FilterShown m_oFilter;
  AttributeTranslator::ImportListOfValuesActionEnum m_eAction;
};

// The contexts' file text, made once.
const CXString& ThisFile() {
  // A function's static is made on the first call and lasts to the end of the program, so the
  // reference may be kept by the caller.
  static const CXString kcsFile(__FILE__);
  return kcsFile;
}

// Calls rfnVisit with each member of the list in the list's order, with no
// iterator object and no virtual call per member for the two list classes.
template <class Visit>
void ForEachMember(const ListValue& kroList, Visit&& rfnVisit) {
  // The static casts below rest on this type alone: a new list class that answers one of the two
  // types without being that class would be read wrongly.
  switch (kroList.GetAttributeValueType()) {
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      // The next entry is read from the current one after the visit, so a visitor must not remove
      // the member it is given.
      for (const ListOfAttributesEntry* kpo = static_cast<const ListOfAttributes&>(kroList).GetFirstEntry();
           kpo != nullptr; kpo = kpo->second.m_poNext)
        rfnVisit(static_cast<const Attribute&>(*kpo->second));
      return;
    case AttributeValue::AVTE_LISTOFVALUES: {
      const ListOfValues& kroValues = static_cast<const ListOfValues&>(kroList);
      for (ListOfValuesIterator oIt(0); kroValues.IsValidListOfValues(oIt); ++oIt.m_uiPosition)
        rfnVisit(static_cast<const Attribute&>(kroValues.GetListOfValuesAttribute(oIt)));
      return;
    }
    // Any other list class pays for an iterator object and virtual calls, but gives its members to
    // the visitor in the same way.
    default:
      for (OdqUniquePtr<ListValueIterator> apoIt = kroList.GetIterator(); kroList.IsValid(*apoIt);
           kroList.Increment(*apoIt))
        rfnVisit(kroList.GetAttribute(*apoIt));
      return;
  }
}

// The kind and number of an identifier written as one number (a built-in
// feature or value, an item of a list of values); none for any other
// identifier, which ConvertToAttributeBytesId makes.
inline std::optional<AttributeBytesRawListWriter::NumberedId> NumberedIdOf(const AttributeId& kroId) {
  typedef AttributeBytesRawListWriter::NumberedId NumberedId;
  switch (kroId.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      // FeatureId and ValueId have no subclass: their numbers are read
      // without a virtual call.
      const FeatureId& kroFeature = static_cast<const FeatureId&>(kroId);
      // A feature made at run time is written by its name, which ConvertToAttributeBytesId does,
      // so it has no numbered form here.
      if (kroFeature.FeatureId::IsDynamicallyGeneratedAttributeId()) return std::nullopt;
      return NumberedId::Feature(static_cast<LONG>(kroFeature.FeatureId::GetFeatureEnum()));
    }
    case AttributeId::AIDTE_VALUE: {
      const ValueId& kroValue = static_cast<const ValueId&>(kroId);
      if (kroValue.ValueId::IsDynamicallyGeneratedAttributeId()) return std::nullopt;
      return NumberedId::Value(static_cast<LONG>(kroValue.GetValueEnum()));
    }
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      return NumberedId::ListItem(
          static_cast<LONG>(static_cast<const ListOfValuesItemId&>(kroId).GetItemIndex()));
    // A capability takes two numbers, its feature and its type, so it ends here and is written
    // through a record object.
    default:
      return std::nullopt;
  }
}

// The record of a leaf of a one-number identifier with an integer, Boolean
// or option value of one number, written from the numbers; false, with
// nothing written, for any other attribute.
[[gnu::always_inline]] inline bool AddedFromNumbers(const Attribute& kroAttribute, const AttributeValue& kroValue,
                                                    bool fSpecified, AttributeBytesRawListWriter& roOutput) {
  // One test of the value's kind per leaf: most leaves are integers.
  switch (kroValue.GetAttributeValueType()) {
    case AttributeValue::AVTE_INTEGER: {
      const std::optional<AttributeBytesRawListWriter::NumberedId> oId = NumberedIdOf(kroAttribute.GetAttributeId());
      // Leaving before the writer is touched keeps the promise that false means nothing written.
      // The caller writes the record itself after a false, so a half-done one would appear twice.
      if (!oId) return false;
      roOutput.AddIntegerRecord(*oId, static_cast<LONG>(static_cast<const IntegerValue&>(kroValue).GetValue()),
                                fSpecified);
      return true;
    }
    case AttributeValue::AVTE_BOOLEAN: {
      const std::optional<AttributeBytesRawListWriter::NumberedId> oId = NumberedIdOf(kroAttribute.GetAttributeId());
      if (!oId) return false;
      roOutput.AddBooleanRecord(*oId, static_cast<const BooleanValue&>(kroValue).GetValue(), fSpecified);
      return true;
    }
    case AttributeValue::AVTE_OPTION: {
      // An option needs two numbered identifiers, its own and the chosen one. A built-in feature
      // set to a value made at run time gives false here, and the record is then written with the
      // value's name.
      const std::optional<AttributeBytesRawListWriter::NumberedId> oOption =
          NumberedIdOf(static_cast<const OptionValue&>(kroValue).GetValue());
      if (!oOption) return false;
      const std::optional<AttributeBytesRawListWriter::NumberedId> oId = NumberedIdOf(kroAttribute.GetAttributeId());
      if (!oId) return false;
      roOutput.AddOptionRecord(*oId, *oOption, fSpecified);
      return true;
    }
    default:
      return false;
  }
}

// A leaf exported as ExportAttributeInstance does in a walk that makes no
// identifiers, where its checks come to this: written when specified or when
// any unspecified leaf may go. False for a list, and for a leaf to be written
// through its record objects: both are left to the caller.
[[gnu::always_inline]] inline bool ExportedWithoutIdentifier(const Attribute& kroAttribute, Policy ePolicy,
                                      AttributeBytesRawListWriter& roOutput, bool& rfListContainsSpecifiedChildren) {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  // True means the attribute is dealt with, not that it was written: an unspecified integer under
  // E_ALLOW_ONLY_SPECIFIED ends here with no record. An unspecified list gives false instead,
  // because a specified child may still keep it.
  if (!fSpecified && ePolicy != AttributeFilter::E_ALLOW_ANY_UNSPECIFIED) return !kroValue.IsList();
  // A specified list comes this far as well, and AddedFromNumbers refuses it as it does any value
  // type it does not know.
  if (!AddedFromNumbers(kroAttribute, kroValue, fSpecified, roOutput)) return false;
  // The flag is set and not cleared, since all members of one list share it and one specified
  // member is enough.
  if (fSpecified) rfListContainsSpecifiedChildren = true;
  return true;
}

}  // namespace

// The identifiers of one list's attributes, made in turn in one identifier
// that holds the list's and takes each attribute's components in place of
// the one before: no identifier is made per attribute.
struct AttributeBytesListTranslator::ChildIdentifier {
  // The mark is taken from the copy, so m_oChild must stay declared before m_koListMark: members
  // are initialised in the order of their declaration, not of this list.
  explicit ChildIdentifier(const SettingIdentifier& kroList)
      : m_kroList(kroList), m_oChild(kroList), m_koListMark(m_oChild.GetMark()) {}
  // The attribute's identifier, as the settings make it; good until the
  // next call.
  const SettingIdentifier& Of(const Settings& kroSettings, const AttributeId& kroId) {
    // Takes off what the attribute before had added. Without it each sibling's identifier would be
    // stacked on the last one's.
    m_oChild.BackToMark(m_koListMark);
    if (kroSettings.PushContextForAttribute(m_oChild, kroId, false)) return m_oChild;
    // When the attribute's identifier cannot be made by adding to the list's, it is made whole and
    // kept here, so that the returned reference has something to point to. The next call begins at
    // the mark again either way.
    return m_oMadeApart.emplace(kroSettings.GetUpdatedContextForAttribute(m_kroList, kroId, false));
  }

  // A reference, not a copy: the list's identifier must outlive this object. In a nested list it
  // is the parent's own m_oChild, which stays unchanged until the nested walk returns.
  const SettingIdentifier& m_kroList;
  SettingIdentifier m_oChild;
  const SettingIdentifier::Mark m_koListMark;
  std::optional<SettingIdentifier> m_oMadeApart;
};

// What an import keeps from list to list: the records the lists are read
// into, one per depth of nesting (a list is read into the record its depth
// was read into before, so that an import makes a record only for the first
// record at each depth that is not read as numbers), and the syntaxes of the
// features it met.
struct AttributeBytesListTranslator::ImportWalk {
  // The depth's record slot, empty until a record is read into it; Leave
  // gives the depth back. Slots are found by depth, since a deeper list
  // may grow the vector.
  size_t Enter() {
    // A slot is added the first time a depth is reached. With a top list holding two nested lists,
    // the top list gets slot 0 and both nested ones get slot 1, the second reusing the first one's
    // record.
    if (m_uiDepth == m_vapoRecords.size()) m_vapoRecords.emplace_back();
    return m_uiDepth++;
  }
  void Leave() { --m_uiDepth; }
  // The reference is good until a deeper list enters and the vector grows, so ask again after any
  // nested import. The record object itself stays where it is, since just the pointer to it moves.
  std::unique_ptr<AttributeBytes>& RecordAt(size_t uiDepth) { return m_vapoRecords[uiDepth]; }

  // FitsSettingSyntax's answer, with the syntax of a setting whose leaf is
  // a feature under kKnownFeatureLimit looked up once per import.
  bool FitsSyntax(const SettingIdentifier& kroSetting, int32_t eValueType) {
    // The leaf of such an identifier is an item's index, not a feature, so there is no syntax to
    // look up and any value type passes.
    if (kroSetting.IsLeafAListOfValuesItemId()) return true;
    const DataModelIds::tagFeatureEnum eLeaf = kroSetting.GetLeafFeatureEnum();
    // Settings whose leaf has no slot in the table take the full check. The bounds are tested
    // before the number is used as an index, negative numbers included.
    if (!kroSetting.IsFeatureIdentifier() || kroSetting.IsFeatJob() || eLeaf < 0 ||
        eLeaf >= SingleSettingsImportState::kKnownFeatureLimit)
      return AttributeTranslator::FitsSettingSyntax(kroSetting, eValueType);
    const size_t uiLeaf = static_cast<size_t>(eLeaf);
    // The table grows to the highest feature met so far: feature 40 on an empty table makes 41
    // slots, all but its own still marked as not looked up.
    if (uiLeaf >= m_vSyntaxByFeature.size()) m_vSyntaxByFeature.resize(uiLeaf + 1, kSyntaxNotLookedUp);
    if (m_vSyntaxByFeature[uiLeaf] == kSyntaxNotLookedUp)
      m_vSyntaxByFeature[uiLeaf] = static_cast<int8_t>(FeatureId::GetUniqueSyntax(eLeaf));
    const int32_t eSyntax = m_vSyntaxByFeature[uiLeaf];
    // An unspecified syntax sets no demand on the value. Otherwise the types must be equal, and a
    // mismatch goes on to the full check, which gives the final answer.
    if (eSyntax == AttributeValue::AVTE_UNSPECIFIED || eSyntax == eValueType) return true;
    // The mismatch reported as ever.
    return AttributeTranslator::FitsSettingSyntax(kroSetting, eValueType);
  }

  // Syntaxes are kept in one signed byte, so the value type numbers must fit in it and differ from
  // this mark. A syntax equal to the mark would be looked up again each time.
  static constexpr int8_t kSyntaxNotLookedUp = -1;
  std::vector<std::unique_ptr<AttributeBytes>> m_vapoRecords;
  // How many lists are being read at this moment, which is also the slot the next nested list will
  // take.
  size_t m_uiDepth = 0;
  std::vector<int8_t> m_vSyntaxByFeature;
};

// A record being imported: read as numbers, or a record object.
struct AttributeBytesListTranslator::Entry {
  // The value type is stored as a byte with the enum's own numbering, so the cast gives the same
  // type a record object would report.
  explicit Entry(const AttributeBytesRawListReader::NumberedRecord& kroNumbers)
      : m_kpoNumbers(&kroNumbers),
        m_kpoRecord(nullptr),
        m_eValueType(static_cast<AttributeBytesValue::AttributeBytesValueEnum>(kroNumbers.bValueType)),
        m_fSpecified(kroNumbers.fSpecified) {}
  explicit Entry(const AttributeBytes& kroRecord)
      : m_kpoNumbers(nullptr),
        m_kpoRecord(&kroRecord),
        m_eValueType(kroRecord.GetAttributeBytesValue().GetAttributeBytesValueType()),
        m_fSpecified(kroRecord.GetAttributeBytesValue().IsSpecified()) {}

  // Exactly one of the two pointers is set, and ImportAttributeBytesInstance tells the kinds apart
  // by testing this one. Neither is owned: an entry is good until the next record is read into the
  // same place.
  const AttributeBytesRawListReader::NumberedRecord* m_kpoNumbers;
  const AttributeBytes* m_kpoRecord;
  AttributeBytesValue::AttributeBytesValueEnum m_eValueType;
  bool m_fSpecified;
};

// The filter is taken over, while the settings are held by reference and must outlive the
// translator.
AttributeBytesListTranslator::AttributeBytesListTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter,
                                                           Settings& roSettings)
    : AttributeTranslator(std::move(apoAttributeFilter)), m_roSettings(roSettings) {}

AttributeBytesListTranslator::~AttributeBytesListTranslator() = default;

OdqUniquePtr<ImportState> AttributeBytesListTranslator::CreateImportState(
    OdqUniquePtr<AttributeFilter> apoFilter) {
  ListValue& roRoot = GetListOfAttributesFromSettings(m_roSettings);
  return OdqUniquePtr<ImportState>(
      new SingleSettingsImportState(this, std::move(apoFilter), m_roSettings, roRoot, roRoot));
}

SettingIdentifier AttributeBytesListTranslator::GetUpdatedContextForAttribute(
    const SettingIdentifier& kroParentSettingIdWithContext, const AttributeId& kroAttributeId,
    bool fFlag) const {
  return m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttributeId, fFlag);
}

// Writes the settings, as far as the filter lets them through, into a new raw list. The choice
// made here between a walk with identifiers and one without holds for the whole tree, nested lists
// included.
AttributeBytesRawList AttributeBytesListTranslator::ExportSettings() const {
  static const CXString kcsFunction(u"AttributeBytesListTranslator::ExportSettings");
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, ThisFile(), kcsFunction, static_cast<DWORD>(__LINE__), false,
      std::make_shared<const ExportMessage>(m_roSettings.GetSettingsContext().GetSettingsInstanceDebugString(),
                                            GetAttributeFilter())));
  AttributeBytesRawListWriter oOutput;
  const ListValue& kroAttributes = GetListOfAttributesFromSettings(m_roSettings);
  const AttributeFilter& kroFilter = GetAttributeFilter();
  // The identifiers are made only for a filter that reads them: one that
  // keeps secrets out or tests items of lists of features, or whose export
  // test is asked and may answer no.
  const bool fWithIdentifiers = kroFilter.KeepsSecretsOut() || kroFilter.FiltersFeatureListItems() ||
                                !(kroFilter.IsNoFiltering() || kroFilter.AdmitsEveryExport());
  // An empty identifier stands for the top of the tree. It goes into the walk when the filter
  // reads identifiers; otherwise a null pointer does, and that null passes down through every
  // nested list.
  const SettingIdentifier koTopLevel;
  bool fListContainsSpecifiedChildren = false;
  ExportAttributeList(kroAttributes, kroFilter, fWithIdentifiers ? &koTopLevel : nullptr, oOutput,
                      fListContainsSpecifiedChildren);
  // Settings that hold attributes are expected to yield at least one specified attribute. Empty
  // settings are exempt, because the flag then stays false.
  X_ASSERT(((kroAttributes.GetSize() == 0) || fListContainsSpecifiedChildren));
  return oOutput.TakeList();
}

void AttributeBytesListTranslator::ExportAttributeList(const ListValue& kroAttributes,
                                                       const AttributeFilter& kroFilter,
                                                       const SettingIdentifier* kpoParentSettingIdWithContext,
                                                       AttributeBytesRawListWriter& roOutput,
                                                       bool& rfListContainsSpecifiedChildren) const {
  // No identifiers are wanted, which ExportSettings decides just for a filter whose export test is
  // not asked or would admit everything. That is why this branch never puts a member to the
  // filter.
  if (kpoParentSettingIdWithContext == nullptr) {
    const Policy ePolicy = kroFilter.m_eUnspecifiedAttributePolicy;
    // Inlined into the walk: a call per member costs what a member's record does.
    ForEachMember(kroAttributes, [&](const Attribute& kroAttribute) __attribute__((always_inline)) {
      if (ExportedWithoutIdentifier(kroAttribute, ePolicy, roOutput, rfListContainsSpecifiedChildren)) return;
      // Reached by lists and by leaves that plain numbers cannot express. Both identifier pointers
      // are null together, and the callee tests the child maker alone.
      ExportAttributeInstance(kroAttribute, kroFilter, nullptr, nullptr, roOutput, rfListContainsSpecifiedChildren);
    });
    return;
  }
  // Each list has a child maker of its own. The parent's maker holds this list's identifier while
  // the children are walked, so sharing one would overwrite the identifier in use.
  ChildIdentifier oChild(*kpoParentSettingIdWithContext);
  ForEachMember(kroAttributes, [&](const Attribute& kroAttribute) {
    ExportAttributeInstance(kroAttribute, kroFilter, kpoParentSettingIdWithContext, &oChild, roOutput,
                            rfListContainsSpecifiedChildren);
  });
}

// Puts one attribute through the tests in a fixed order: the policy, the secrets, the filter's
// export test, then the list or leaf rules. A return without a record leaves the caller's flag
// untouched, so a refused attribute does not count as a specified child.
void AttributeBytesListTranslator::ExportAttributeInstance(
    const Attribute& kroAttribute, const AttributeFilter& kroFilter,
    const SettingIdentifier* kpoParentSettingIdWithContext, ChildIdentifier* poChild,
    AttributeBytesRawListWriter& roOutput, bool& rfListContainsSpecifiedChildren) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  const Policy ePolicy = kroFilter.m_eUnspecifiedAttributePolicy;
  const bool fNoFiltering = kroFilter.IsNoFiltering();
  // Just this policy can drop an unspecified attribute unseen. Under the others an unspecified
  // list must still be opened, since its children may be specified.
  if (!fSpecified && !fNoFiltering && ePolicy == AttributeFilter::E_ALLOW_ONLY_SPECIFIED) return;
  const bool fIsList = kroValue.IsList();
  const SettingIdentifier* kpoChild = nullptr;
  if (poChild != nullptr) {
    // The reference stays good through the nested export below, because the next call to Of for
    // this list comes after that export has returned.
    kpoChild = &poChild->Of(m_roSettings, kroAttribute.GetAttributeId());
    // Secrets stay out of stored exports even when the filter is not asked.
    if (kroFilter.IsSecretKeptOut(*kpoChild)) return;
    // The filter's own test is skipped under no filtering, in contrast to the secrets test above,
    // which applies in both cases.
    if (!fNoFiltering && !kroFilter.MayParticipateInExport(*kpoChild, fIsList)) return;
  }
  if (fIsList) {
    ExportListAttribute(kroAttribute, kroFilter, kpoChild, roOutput, rfListContainsSpecifiedChildren);
    return;
  }
  // For a leaf, any policy but the widest means that it must be specified. What sets the remaining
  // policies apart shows in ExportListAttribute alone.
  if (!fSpecified && ePolicy != AttributeFilter::E_ALLOW_ANY_UNSPECIFIED) return;
  // A filter that tests items of lists of features has the identifiers.
  if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
      kroAttribute.GetAttributeId().GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM &&
      kroFilter.FiltersFeatureListItems()) {
    // An item of a list of values may hold a feature as its choice. Such an item is put to the
    // filter with the chosen feature, so one entry can be left out while the rest of the list is
    // written.
    const AttributeId& kroOption = static_cast<const OptionValue&>(kroValue).GetValue();
    if (kroOption.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
        !kroFilter.MayFeatureListItemParticipateInExport(*kpoParentSettingIdWithContext, *kpoChild,
                                                         static_cast<const FeatureId&>(kroOption)))
      return;
  }
  AppendAttributeBytes(kroAttribute, roOutput);
  // Tells the enclosing list that something specified lies in it, which can keep that list even
  // when it is unspecified itself.
  if (fSpecified) rfListContainsSpecifiedChildren = true;
}

// Writes a list by opening its record, letting the children follow and deciding afterwards. The
// decision needs to know whether any child was written and whether one was specified, and neither
// is known before the walk.
void AttributeBytesListTranslator::ExportListAttribute(const Attribute& kroAttribute, const AttributeFilter& kroFilter,
                                                       const SettingIdentifier* kpoSettingIdWithContext,
                                                       AttributeBytesRawListWriter& roOutput,
                                                       bool& rfListContainsSpecifiedChildren) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  const Policy ePolicy = kroFilter.m_eUnspecifiedAttributePolicy;
  const BYTE bKindOfList = kroValue.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES
                               ? kListOfAttributes
                               : kListOfValues;
  // The children land behind the list's head; a list not to be written is
  // taken back whole, also when a child cannot be written.
  const std::optional<AttributeBytesRawListWriter::NumberedId> oId = NumberedIdOf(kroAttribute.GetAttributeId());
  // The handle marks where this record begins. Each way out of the method must either close or
  // drop it, or the records that follow would land in an unfinished list.
  const AttributeBytesRawListWriter::OpenRecord oRecord =
      oId ? roOutput.OpenListRecord(*oId, bKindOfList, fSpecified)
          : roOutput.OpenListRecord(*ConvertToAttributeBytesId(kroAttribute.GetAttributeId()), bKindOfList,
                                    fSpecified);
  // A flag of its own for this list: the caller's may already be true from an earlier sibling and
  // would make an unspecified list look as if it had specified children.
  bool fChildrenSpecified = false;
  try {
    ExportAttributeList(kroValue.GetListValue(), kroFilter, kpoSettingIdWithContext, roOutput, fChildrenSpecified);
  } catch (...) {
    // Takes back the head and whatever children were written before the failure, then lets the
    // exception go on. Enclosing lists do the same in turn, so no half-written list is left
    // behind.
    roOutput.DropListRecord(oRecord);
    throw;
  }
  // A list without written children is dropped even when it is specified. An unspecified list with
  // one specified integer is kept under the policies that look at children, and dropped under
  // E_ALLOW_ONLY_SPECIFIED. Under E_ALLOW_ANY_UNSPECIFIED a single written child is enough,
  // specified or not.
  const bool fWrite =
      roOutput.HasNestedRecords(oRecord) &&
      (fSpecified || ePolicy == AttributeFilter::E_ALLOW_ANY_UNSPECIFIED ||
       (fChildrenSpecified && ePolicy != AttributeFilter::E_ALLOW_ONLY_SPECIFIED));
  if (!fWrite) {
    roOutput.DropListRecord(oRecord);
    return;
  }
  roOutput.CloseListRecord(oRecord);
  // Reached just for a list that was written, so a dropped list does not keep its parent alive.
  if (fSpecified || fChildrenSpecified) rfListContainsSpecifiedChildren = true;
}

void AttributeBytesListTranslator::AppendAttributeBytes(const Attribute& kroAttribute,
                                                        AttributeBytesRawListWriter& roOutput) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  // In a walk with identifiers this is the first try at the short form. In a walk without them the
  // try has failed already, and the record object below is what remains.
  if (AddedFromNumbers(kroAttribute, kroValue, kroValue.IsSpecified(), roOutput)) return;
  const AttributeBytes oRecord = ConvertToAttributeBytes(kroAttribute);
  roOutput.AddAttributeBytes(oRecord.GetAttributeBytesId(), oRecord.GetAttributeBytesValue());
}

// Builds a record object for a leaf of any supported type, with its specified state. It returns a
// complete record or throws; ExportListAttribute relies on the exception to take its open record
// back.
AttributeBytes AttributeBytesListTranslator::ConvertToAttributeBytes(const Attribute& kroAttribute) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  std::unique_ptr<AttributeBytesValue> apoValue;
  switch (kroValue.GetAttributeValueType()) {
    // The chosen identifier is converted like an attribute's own, so a value or feature made at
    // run time is carried by name.
    case AttributeValue::AVTE_OPTION:
      apoValue = std::make_unique<AttributeBytesOptionValue>(
          ConvertToAttributeBytesId(static_cast<const OptionValue&>(kroValue).GetValue()), fSpecified);
      break;
    case AttributeValue::AVTE_INTEGER:
      apoValue = std::make_unique<AttributeBytesIntegerValue>(
          static_cast<LONG>(static_cast<const IntegerValue&>(kroValue).GetValue()), fSpecified);
      break;
    case AttributeValue::AVTE_DIMENSION:
      apoValue = std::make_unique<AttributeBytesDimensionValue>(
          static_cast<const DimensionValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_STRING:
      apoValue = std::make_unique<AttributeBytesStringValue>(
          static_cast<const StringValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_BOOLEAN:
      apoValue = std::make_unique<AttributeBytesBooleanValue>(
          static_cast<const BooleanValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_RANGEOFINTEGER: {
      const RangeOfIntegerValue& kro = static_cast<const RangeOfIntegerValue&>(kroValue);
      apoValue = std::make_unique<AttributeBytesRangeValue>(
          static_cast<LONG>(kro.GetLowerBound()), static_cast<LONG>(kro.GetUpperBound()), fSpecified);
      break;
    }
    case AttributeValue::AVTE_RANGEOFDIMENSION: {
      const RangeOfDimensionValue& kro = static_cast<const RangeOfDimensionValue&>(kroValue);
      apoValue = std::make_unique<AttributeBytesRangeOfDimensionValue>(kro.GetLowerBound(),
                                                                       kro.GetUpperBound(), fSpecified);
      break;
    }
    case AttributeValue::AVTE_RESOLUTION: {
      const ResolutionValue& kro = static_cast<const ResolutionValue&>(kroValue);
      // The units are narrowed to a SHORT in the record, and ConvertToAttributeValue widens them
      // to an int again on import.
      apoValue = std::make_unique<AttributeBytesResolutionValue>(
          static_cast<LONG>(kro.GetCrossFeedValue()), static_cast<LONG>(kro.GetFeedValue()),
          static_cast<SHORT>(kro.GetUnits()), fSpecified);
      break;
    }
    case AttributeValue::AVTE_BYTES:
      apoValue = std::make_unique<AttributeBytesDataBlobValue>(
          static_cast<const BytesValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_DATETIME:
      apoValue = std::make_unique<AttributeBytesDateTimeValue>(
          static_cast<const DateTimeValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_PAGESIZE:
      X_THROW(ExceptionUnhandledSyntax,
              u"The case for this type of AttributeValue (%s) has not, yet, been implemented.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    // Lists do not belong here: ExportAttributeInstance sends them to ExportListAttribute, which
    // writes their children in place instead of building a value object.
    case AttributeValue::AVTE_LISTOFVALUES:
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      X_THROW(ExceptionAttributeValueTypeMismatch,
              u"The list-based type of AttributeValue (%s) is not appropriate for this method.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    default:
      X_THROW(ExceptionUnhandledSyntax,
              u"The type of AttributeValue (%s) is not currently handled by this method.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
  }
  return AttributeBytes(ConvertToAttributeBytesId(kroAttribute.GetAttributeId()), std::move(apoValue));
}

std::unique_ptr<AttributeBytesId> AttributeBytesListTranslator::ConvertToAttributeBytesId(
    const AttributeId& kroAttributeId) const {
  // Decides between the two forms of an identifier: a number for built-in ones, a name for those
  // made at run time. ConvertToAttributeId and ConvertToOptionAttributeId look such a name up
  // again on import.
  const bool fRunTime = kroAttributeId.IsDynamicallyGeneratedAttributeId();
  switch (kroAttributeId.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      const FeatureId& kro = static_cast<const FeatureId&>(kroAttributeId);
      if (fRunTime)
        return std::unique_ptr<AttributeBytesId>(new AttributeBytesNewFeatureId(kro.GetUniqueName()));
      return std::unique_ptr<AttributeBytesId>(
          new AttributeBytesFeatureId(static_cast<LONG>(kro.GetFeatureEnum())));
    }
    case AttributeId::AIDTE_CAPABILITY: {
      const CapabilityId& kro = static_cast<const CapabilityId&>(kroAttributeId);
      // The type goes with both forms, since one feature can have several capabilities and the
      // feature alone would not tell which is meant.
      const SHORT sType = static_cast<SHORT>(kro.GetCapabilityTypeEnum());
      if (fRunTime)
        return std::unique_ptr<AttributeBytesId>(
            new AttributeBytesNewCapabilityId(FeatureId(kro.GetFeatureEnum()).GetUniqueName(), sType));
      return std::unique_ptr<AttributeBytesId>(
          new AttributeBytesCapabilityId(static_cast<LONG>(kro.GetFeatureEnum()), sType));
    }
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      return std::unique_ptr<AttributeBytesId>(new AttributeBytesListOfValuesItemId(
          static_cast<LONG>(static_cast<const ListOfValuesItemId&>(kroAttributeId).GetItemIndex())));
    case AttributeId::AIDTE_VALUE: {
      const ValueId& kro = static_cast<const ValueId&>(kroAttributeId);
      // The name goes without its feature. On import ConvertToOptionAttributeId takes the feature
      // from the setting that holds the choice.
      if (fRunTime)
        return std::unique_ptr<AttributeBytesId>(new AttributeBytesNewValueId(kro.GetValueName()));
      return std::unique_ptr<AttributeBytesId>(
          new AttributeBytesValueId(static_cast<LONG>(kro.GetValueEnum())));
    }
    default:
      break;
  }
  // An attribute without an identifier could not be placed on import, so an unknown kind stops the
  // export instead of being left out.
  X_THROW(ExceptionInappropriateAttributeId,
          u"The type of AttributeId (%s) is not currently handled by this method.",
          kroAttributeId.GetDumpDisplayString(true).GetLpcwstr());
}

namespace {

// Features under this are never looked up twice in one import; input-tray's
// identifier depends on its place.
bool IsKnownFeatureNumber(LONG lFeature) {
  return lFeature >= 0 && lFeature < SingleSettingsImportState::kKnownFeatureLimit &&
         lFeature != static_cast<LONG>(DataModelIds::FEAT_INPUT_TRAY);
}

// The identifier the import made for this feature number before, if any.
const OdqSharedPtr<AttributeId>* KnownFeatureId(const SingleSettingsImportState& kroState, LONG lFeature) {
  // A slot holds a place in m_vshpoKnownFeature counted from 1, with 0 for a feature not met yet.
  // A feature whose slot is 3 is thus found at index 2.
  const auto& krvuSlot = kroState.m_vuKnownFeatureSlot;
  const size_t uiFeature = static_cast<size_t>(lFeature);
  // The number is checked before it is used as an index: a negative one becomes a huge size_t
  // above, but the first test ends the condition for it.
  if (!IsKnownFeatureNumber(lFeature) || uiFeature >= krvuSlot.size() || krvuSlot[uiFeature] == 0) return nullptr;
  const OdqSharedPtr<AttributeId>& krshpoKnown = kroState.m_vshpoKnownFeature[krvuSlot[uiFeature] - 1];
  // An empty entry counts as unknown. The pointer leads into the vector and is good until another
  // feature is added to it.
  return krshpoKnown ? &krshpoKnown : nullptr;
}

}  // namespace

// Merges the incoming list into the settings. The order of the steps matters: judge the data,
// prepare the destination, walk the records, settle the parents, report. An unknown or refused
// record is skipped by itself, and the walk goes on with the next.
void AttributeBytesListTranslator::ImportSettings(const AttributeBytesList& kroList,
                                                  SourceOfTranslatorDataEnum eSource,
                                                  ImportListOfValuesActionEnum eAction) {
  static const CXString kcsFunction(u"AttributeBytesListTranslator::ImportSettings");
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, ThisFile(), kcsFunction, static_cast<DWORD>(__LINE__), false,
      std::make_shared<const ImportMessage>(
          eSource, m_roSettings.GetSettingsContext().GetSettingsInstanceDebugString(), GetAttributeFilter(), eAction)));
  // Who wrote the data: kept for the upgrade observers, and told with every
  // report of this import.
  const std::shared_ptr<const DriverVersionAttributes> shpoDriverVersionAttributes =
      std::make_shared<const DriverVersionAttributes>(DriverVersionAttributes::ReadBackFrom(kroList));
  ExecutionContextLifetime oVersionContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, ThisFile(), kcsFunction, static_cast<DWORD>(__LINE__), false,
      DriverVersionAttributes::GetMultiLineDisplayMessage(shpoDriverVersionAttributes,
                                                          DriverVersionAttributes::DSO_DEBUG_OUTPUT,
                                                          DriverVersionAttributes::KODD_RUNNING_DRIVER)));
  // The list is judged whole, nested lists and all, before anything
  // changes: a damaged record deep in it, or an item index no setting
  // holds, throws here, not half-way through.
  AttributeBytesRawListReader::ReadWhole(kroList, SettingIdentifier::kLargestItemIndex);
  // The cast gives null both when there are no upgrade services and when they are of another
  // class, and the version is then not handed on.
  TranslatorUpgradeServices* poUpgradeServices =
      dynamic_cast<TranslatorUpgradeServices*>(m_roSettings.GetSettingsContext().m_poUpgradeServices);
  // Stored before the walk starts, and under the kind of driver that wrote the data, so that
  // versions from different kinds stay apart.
  if (poUpgradeServices != nullptr)
    poUpgradeServices->GetDriverVersionAttributes(shpoDriverVersionAttributes->GetKindOfDriverData()) =
        *shpoDriverVersionAttributes;
  // apoState owns the state and poState merely points to it, so the owner must live until the last
  // step. A null state ends the import before the destination is prepared.
  OdqUniquePtr<ImportState> apoState;
  SingleSettingsImportState* poState = CreateSingleSettingsImportState(apoState);
  if (poState == nullptr) return;
  poState->m_fReusesReplacedObjects = true;
  // Comes before the walk because it works on the destination as it was. Run later, it would act
  // on settings that have just been imported.
  PrepareDestinationForImport(eSource, eAction, *poState);
  ImportWalk oWalk;
  // A raw list is read where its bytes lie; any other list through its
  // iterator, its nested lists again where they lie.
  std::optional<AttributeBytesRawListReader> oRawReader;
  // Asks for the exact class, not for a derived one: a subclass may have its own way of giving out
  // records and is therefore read through its iterator.
  if (typeid(kroList) == typeid(AttributeBytesRawList))
    oRawReader.emplace(static_cast<const AttributeBytesRawList&>(kroList));
  // One of the two incoming pointers is null, and the callee goes by the raw one. The top list
  // counts as specified, and both parent flags start from the same state.
  ImportAttributeBytesList(eSource, eAction, *poState, *poState->m_apoStartingIdentifier,
                           oRawReader ? nullptr : &kroList, oRawReader ? &*oRawReader : nullptr, true,
                           poState->m_fParentsUnspecified, poState->m_fParentsUnspecified, false,
                           poState->m_roDestinationList, oWalk);
  // Must follow the walk: each list that was read has by then removed its own entry from
  // m_oParentSettingsToUnspecifyIfNotFound, which leaves the lists that the data did not hold.
  UnspecifyTheseParents(eSource, eAction, *poState);
  HandOverUnspecifiedByPreparation(*poState);
  ReportImportChanges(*poState);
}

// What every record of one list is imported with.
struct AttributeBytesListTranslator::ListBeingImported {
  SourceOfTranslatorDataEnum eSource;
  ImportListOfValuesActionEnum eAction;
  SingleSettingsImportState& roState;
  // The references lead to locals of ImportAttributeBytesList or its callers, so this object must
  // not outlive the call that made it.
  const SettingIdentifier& kroListId;
  ChildIdentifier& roChild;
  bool fU;
  bool fV;
  bool fTracking;
  // Whether the list holds exactly one record.
  bool fExactlyOne;
  // The size before any record of this list is imported. It is not raised as new members are
  // added, so compare it with care to the list's present size.
  unsigned int uiDestinationCount;
  ListValue& roDestination;
  ImportWalk& roWalk;
};

// Imports one list, the top one or a nested one, record by record. Records come either from the
// raw reader or from an iterator, and both loops hand them to ImportAttributeBytesInstance, which
// calls back here for a list inside the list.
void AttributeBytesListTranslator::ImportAttributeBytesList(
    SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
    SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
    const AttributeBytesList* kpoIncoming, AttributeBytesRawListReader* poRawIncoming,
    bool fIncomingSpecified, bool fParentU, bool fParentV, bool fTracking, ListValue& roDestination,
    ImportWalk& roWalk) {
  bool fU = false;
  bool fV = false;
  // Settles the list's own state before its records are looked at, since the two flags it gives
  // back go along with each of them.
  ProcessListValueSpecifiedState(roState, kroListId, roDestination, fIncomingSpecified, fParentU, fParentV,
                                 fU, fV);
  ChildIdentifier oChild(kroListId);
  ListBeingImported oList{.eSource = eSource,
                          .eAction = eAction,
                          .roState = roState,
                          .kroListId = kroListId,
                          .roChild = oChild,
                          .fU = fU,
                          .fV = fV,
                          .fTracking = fTracking,
                          .fExactlyOne = false,
                          .uiDestinationCount = roDestination.GetSize(),
                          .roDestination = roDestination,
                          .roWalk = roWalk};
  // Whether the first record is the only one shows once it is read: a
  // record is read once, not once more to count the list. One record
  // object serves the whole list: each record that is not read as numbers
  // is read into it.
  struct Leaving {
    ImportWalk& m_roWalk;
    // Runs on an exception as well, so the depth count cannot stay too high and make a later list
    // use the wrong slot.
    ~Leaving() { m_roWalk.Leave(); }
  };
  if (poRawIncoming != nullptr) {
    // An empty list takes no slot and reads nothing, but still goes on to the parent entry at the
    // end of the method.
    if (!poRawIncoming->IsAtEnd()) {
      const size_t uiDepth = roWalk.Enter();
      const Leaving oLeaving{roWalk};
      AttributeBytesRawListReader::NumberedRecord oNumbers;
      // True means the record is in oNumbers; false means it was read into this depth's record
      // object. oNumbers is a local, so a nested list fills its own and leaves this one alone.
      bool fNumbers = poRawIncoming->ReadNext(oNumbers, roWalk.RecordAt(uiDepth));
      // Set once, after the first read, and left so for the rest: with three records it is false
      // for all of them, with one record it is true.
      oList.fExactlyOne = poRawIncoming->IsAtEnd();
      for (;;) {
        // The slot is asked for anew in each round, because a nested list in the round before may
        // have grown the vector.
        ImportAttributeBytesInstance(oList, fNumbers ? Entry(oNumbers) : Entry(*roWalk.RecordAt(uiDepth)));
        if (poRawIncoming->IsAtEnd()) break;
        fNumbers = poRawIncoming->ReadNext(oNumbers, roWalk.RecordAt(uiDepth));
      }
    }
  } else {
    const AttributeBytesList& kroIncoming = *kpoIncoming;
    const std::unique_ptr<AttributeBytesListIterator> apoIt = kroIncoming.GetIterator();
    if (kroIncoming.IsValid(*apoIt)) {
      const size_t uiDepth = roWalk.Enter();
      const Leaving oLeaving{roWalk};
      std::unique_ptr<AttributeBytes>& rapoFirst = roWalk.RecordAt(uiDepth);
      // An earlier list at this depth may have left its record here. It is then overwritten in
      // place, and an object is made just for an empty slot.
      if (!rapoFirst)
        rapoFirst = std::make_unique<AttributeBytes>(kroIncoming.GetNextAttributeBytes(*apoIt));
      else
        kroIncoming.ReadNextAttributeBytes(*apoIt, *rapoFirst);
      // Refers to the record object, not to the slot. The object keeps its place when a nested
      // list makes the vector grow, so this reference holds for the whole loop.
      AttributeBytes& roRecord = *rapoFirst;
      oList.fExactlyOne = !kroIncoming.IsValid(*apoIt);
      for (;;) {
        ImportAttributeBytesInstance(oList, Entry(roRecord));
        if (!kroIncoming.IsValid(*apoIt)) break;
        kroIncoming.ReadNextAttributeBytes(*apoIt, roRecord);
      }
    }
  }
  SingleSettingsImportState::ParentListMap& roParents = roState.m_oParentSettingsToUnspecifyIfNotFound;
  if (!roParents.empty()) {
    // Reached after an empty list too: a list that is present in the data counts as found,
    // whatever it holds. Its entry goes so that the list is not treated as missing after the walk.
    const auto it = roParents.find(kroListId);
    if (it != roParents.end()) roParents.erase(it);
  }
}

// Imports one record: finds its identifier, asks the filter, then stores a leaf or goes down into
// a list. Each early return gives up this record alone, with its nested records if it is a list.
void AttributeBytesListTranslator::ImportAttributeBytesInstance(const ListBeingImported& kroList,
                                                                const Entry& kroEntry) {
  const SourceOfTranslatorDataEnum eSource = kroList.eSource;
  const ImportListOfValuesActionEnum eAction = kroList.eAction;
  SingleSettingsImportState& roState = kroList.roState;
  const SettingIdentifier& kroParentId = kroList.kroListId;
  ListValue& roDestination = kroList.roDestination;
  const bool fV = kroList.fV;
  const AttributeBytesRawListReader::NumberedRecord* kpoNumbers = kroEntry.m_kpoNumbers;
  const AttributeBytesValue::AttributeBytesValueEnum eValueType = kroEntry.m_eValueType;
  const bool fSpecified = kroEntry.m_fSpecified;
  const AttributeFilter& kroFilter = roState.GetFilter();
  // A record's identifier as its kind and, for a feature, its number; the
  // object only for a record not read as numbers, and for a capability read
  // as numbers, made here.
  std::optional<AttributeBytesCapabilityId> oCapability;
  // A capability read as numbers gets its identifier object here, where its type is at hand;
  // ConvertToAttributeIdOnce receives one number and could not make it. Values and list items are
  // left null and made there.
  const AttributeBytesId* kpoId =
      kpoNumbers == nullptr ? &kroEntry.m_kpoRecord->GetAttributeBytesId()
      : kpoNumbers->bIdType == AttributeBytesId::ABIDE_CAPABILITY
          ? &oCapability.emplace(kpoNumbers->lId, kpoNumbers->sCapabilityType)
          : nullptr;
  const AttributeBytesId::AttributeBytesIdEnum eIdType =
      kpoNumbers != nullptr ? static_cast<AttributeBytesId::AttributeBytesIdEnum>(kpoNumbers->bIdType)
                            : kpoId->GetAttributeBytesIdType();
  // Stays 0 for a record object that is not a feature. The number is not read in that case, since
  // kpoId is set and the conversion goes by the object.
  LONG lNumber = 0;
  if (kpoNumbers != nullptr)
    lNumber = kpoNumbers->lId;
  else if (eIdType == AttributeBytesId::ABIDE_FEATURE)
    lNumber = static_cast<const AttributeBytesFeatureId*>(kpoId)->GetFeatureId();
  // A Boolean stored under FEAT_JOB_SHEETS is taken as FEAT_DEVICE_EXCEL_FORMID_FALLBACK when the
  // filter admits that feature. The number has to change before the identifier is made, because
  // features are converted from lNumber and not from the record's own identifier.
  if (eIdType == AttributeBytesId::ABIDE_FEATURE &&
      lNumber == static_cast<LONG>(DataModelIds::FEAT_JOB_SHEETS) &&
      kroFilter.MayParticipateInImport(
          SettingIdentifier(DataModelIds::FEAT_DEVICE_EXCEL_FORMID_FALLBACK), false)) {
    if (AttributeBytesValue::ABVTE_BOOLEAN == eValueType)
      lNumber = static_cast<LONG>(DataModelIds::FEAT_DEVICE_EXCEL_FORMID_FALLBACK);
    else
      X_VERIFY_AS(AttributeBytesValue::ABVTE_BOOLEAN == eValueType,
                  "AttributeBytesValue::ABVTE_BOOLEAN == kroValueToImport.GetAttributeBytesValueType()");
  }
  // A shared pointer made empty still takes a count block: made only for
  // an identifier that is not the import's already.
  std::optional<OdqSharedPtr<AttributeId>> oshpoMade;
  // The reference leads either into the features known to the import or to oshpoMade, which is why
  // oshpoMade is declared out here and lives as long as the record is worked on.
  const OdqSharedPtr<AttributeId>& krshpoId =
      ConvertToAttributeIdOnce(roState, roDestination, eIdType, lNumber, kpoId, kroParentId, oshpoMade);
  // Empty for a deprecated or unrecognised identifier: the record is skipped and its siblings are
  // still imported.
  if (!krshpoId) return;
  // Good until the next record of this list. A nested list makes its identifiers with a child
  // maker of its own and leaves this one as it is.
  const SettingIdentifier& oChild = kroList.roChild.Of(m_roSettings, *krshpoId);
  const bool fIsList = eValueType == AttributeBytesValue::ABVTE_LIST;
  if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInImport(oChild, fIsList)) return;
  // Noted before the value is converted, so a setting counts as imported for the upgrade even when
  // its value is refused further down. Data that is not marked as external is not noted.
  if (roState.m_roSettings.GetSettingsContext().m_poUpgradeServices != nullptr &&
      eSource == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION && DestinationReportsChanges(roState))
    roState.m_shpoImportedFeatures->InsertSetting(oChild);
  if (!fIsList) {
    // Integers and Booleans go on as plain numbers with no value object made here. An option
    // cannot, since its choice must first be turned into an identifier.
    if (kpoNumbers != nullptr && eValueType != AttributeBytesValue::ABVTE_OPTION) {
      // An integer or a boolean, as ConvertToAttributeValue makes them.
      const AttributeValue::AttributeValueEnum eKind = eValueType == AttributeBytesValue::ABVTE_INTEGER
                                                           ? AttributeValue::AVTE_INTEGER
                                                           : AttributeValue::AVTE_BOOLEAN;
      if (!kroList.roWalk.FitsSyntax(oChild, eKind)) return;
      ImportNewNumber(eAction, roState, kroParentId, roDestination, oChild, kroList.fU, fV, kroList.fTracking,
                      krshpoId, eKind, static_cast<int32_t>(kpoNumbers->lValue), fSpecified);
      return;
    }
    OdqUniquePtr<AttributeValue> apoValue;
    if (kpoNumbers != nullptr) {
      // A choice read as numbers: its identifier made here, of the kind read.
      std::optional<AttributeBytesFeatureId> oFeature;
      std::optional<AttributeBytesValueId> oValue;
      std::optional<AttributeBytesListOfValuesItemId> oItem;
      const LONG klChosen = kpoNumbers->lValue;
      // One of the three optionals is filled and the reference points into it, so they must live
      // until the conversion below is done. Whatever is neither a feature nor a value is taken as
      // a list item.
      const AttributeBytesId& kroChosen =
          kpoNumbers->bChosenType == AttributeBytesId::ABIDE_FEATURE ? static_cast<const AttributeBytesId&>(oFeature.emplace(klChosen))
          : kpoNumbers->bChosenType == AttributeBytesId::ABIDE_VALUE ? static_cast<const AttributeBytesId&>(oValue.emplace(klChosen))
                                                                     : oItem.emplace(klChosen);
      apoValue = ConvertToOptionValue(roDestination, oChild, kroChosen, eSource);
    } else {
      apoValue =
          ConvertToAttributeValue(roDestination, oChild, kroEntry.m_kpoRecord->GetAttributeBytesValue(), eSource);
    }
    // No value means that the choice is unknown or the value's type does not suit the setting.
    // What the setting holds stays as it is.
    if (!apoValue) return;
    // The conversions leave the specified state aside, so it is copied from the record here,
    // before the value is handed over.
    apoValue->SetIsSpecified(fSpecified);
    ImportNewAttribute(eAction, roState, kroParentId, roDestination, oChild, kroList.fU, fV,
                       kroList.fTracking, krshpoId, std::move(apoValue));
    return;
  }
  // Held here: the nested import may grow the known features that krshpoId
  // may stand in.
  const OdqSharedPtr<AttributeId> shpoId = krshpoId;
  const AttributeBytesListValue* kpoIncomingList =
      kpoNumbers != nullptr
          ? nullptr
          : static_cast<const AttributeBytesListValue*>(&kroEntry.m_kpoRecord->GetAttributeBytesValue());
  // The kind comes from the stored byte on both paths. It decides which list type the setting must
  // take and which type a new list is made with.
  const BYTE bKindOfList = kpoNumbers != nullptr ? kpoNumbers->bKindOfList : kpoIncomingList->GetKindOfList();
  const bool fListOfAttributes = bKindOfList == kListOfAttributes;
  // A list lands only where the setting holds that kind of list.
  if (!kroList.roWalk.FitsSyntax(oChild, fListOfAttributes ? AttributeValue::AVTE_LISTOFATTRIBUTES
                                                           : AttributeValue::AVTE_LISTOFVALUES))
    return;
  // fFound tells that the setting already had this list. Otherwise apoNewList may hold a new one,
  // which is filled first and joins the destination at the end.
  bool fFound = false;
  OdqUniquePtr<AttributeValue> apoNewList;
  ListValue* poChildList = GetOrCreateChildAttributeList(
      roDestination, kroList.uiDestinationCount, *shpoId,
      fListOfAttributes ? AttributeValue::AVTE_LISTOFATTRIBUTES : AttributeValue::AVTE_LISTOFVALUES, eAction,
      kroList.fExactlyOne, fFound, apoNewList, true, &roState);
  // The answer is kept for the whole record: it goes along with the nested import and decides
  // whether the closing step at the end is due, so the two must stay paired.
  const bool fTracked = PrepareToImportListOfFeatures(roState, oChild, *poChildList);
  // Old content needs preparing just where a list was found. Under E_ACTION_REPLACE this applies
  // to a list of values, while a list of attributes keeps its members and has the incoming ones
  // merged in.
  if (fFound) {
    if (!fListOfAttributes && eAction == E_ACTION_REPLACE)
      PrepareToReplaceListOfValues(roState, oChild, *poChildList, fTracked);
    if (kroFilter.IsManagedParentToResetToDefaults(oChild))
      PrepareAttributeListForImport(kroFilter, eSource, eAction, roState, oChild, *poChildList, false, true);
  }
  AttributeBytesRawListReader oNested = kpoNumbers != nullptr
                                            ? AttributeBytesRawListReader::Nested(*kpoNumbers)
                                            : AttributeBytesRawListReader(kpoIncomingList->GetRawList());
  // Noted ahead of the children, so that the record of the new list comes before those of the
  // settings inside it.
  if (apoNewList) RecordImportedNewList(roState, roDestination, oChild, fV, fSpecified);
  // Nested lists are read raw even when the top list came through an iterator, hence the null for
  // the list object. The recursion goes as deep as the data is nested.
  ImportAttributeBytesList(eSource, eAction, roState, oChild, nullptr, &oNested, fSpecified, kroList.fU, fV,
                           fTracked, *poChildList, kroList.roWalk);
  // Runs after the children, so that the incoming state has the last word over what their import
  // did to the list, and before the new list is handed over.
  TakeIncomingSpecifiedState(roState, oChild, *poChildList, fSpecified, fV);
  if (apoNewList) {
    X_ASSERT(apoNewList->IsSpecified() == fSpecified);
    // Ownership passes to the destination here, with the list already filled and its state set. If
    // the nested import throws, the new list is destroyed without having joined the settings.
    AddImportedNewList(roState, kroParentId, roDestination, oChild, fV, shpoId, std::move(apoNewList), true);
  }
  if (fTracked) DoPostProcessingForImportOfListOfFeatures(roState, oChild);
}

const OdqSharedPtr<AttributeId>& AttributeBytesListTranslator::ConvertToAttributeIdOnce(
    SingleSettingsImportState& roState, const ListValue& kroDestination,
    AttributeBytesId::AttributeBytesIdEnum eIdType, LONG lNumber, const AttributeBytesId* kpoId,
    const SettingIdentifier& kroParentId, std::optional<OdqSharedPtr<AttributeId>>& roshpoMade) const {
  // Identifiers other than features are made afresh for each record, since the table of known
  // features has slots for feature numbers alone.
  if (eIdType != AttributeBytesId::ABIDE_FEATURE) {
    // A record read as numbers has its identifier made here.
    std::optional<AttributeBytesValueId> oValue;
    std::optional<AttributeBytesListOfValuesItemId> oItem;
    if (kpoId == nullptr)
      kpoId = eIdType == AttributeBytesId::ABIDE_VALUE
                  ? static_cast<const AttributeBytesId*>(&oValue.emplace(lNumber))
                  : &oItem.emplace(lNumber);
    // An identifier that could not be made becomes an empty shared pointer, which the caller tests
    // before it uses it.
    return roshpoMade.emplace(ConvertToAttributeId(kroDestination, *kpoId, &kroParentId).release());
  }
  if (const OdqSharedPtr<AttributeId>* kpshpoKnown = KnownFeatureId(roState, lNumber)) return *kpshpoKnown;
  const OdqSharedPtr<AttributeId>& krshpoMade = roshpoMade.emplace(
      ConvertToAttributeId(kroDestination, AttributeBytesFeatureId(lNumber), &kroParentId).release());
  // Kept just when the conversion gave back a feature of the very number asked for. A deprecated
  // or unknown one is not kept, so each further record with it goes through the conversion again.
  if (IsKnownFeatureNumber(lNumber) && krshpoMade &&
      krshpoMade->GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
      static_cast<LONG>(static_cast<const FeatureId&>(*krshpoMade).GetFeatureEnum()) == lNumber) {
    auto& rvuSlot = roState.m_vuKnownFeatureSlot;
    auto& rvshpoKnown = roState.m_vshpoKnownFeature;
    const size_t uiFeature = static_cast<size_t>(lNumber);
    if (uiFeature >= rvuSlot.size()) rvuSlot.resize(uiFeature + 1, 0);
    // A slot can be taken although KnownFeatureId found nothing, when its entry is empty. The
    // entry is then filled in place and the others keep their positions.
    if (rvuSlot[uiFeature] != 0) {
      rvshpoKnown[rvuSlot[uiFeature] - 1] = krshpoMade;
    } else {
      rvshpoKnown.push_back(krshpoMade);
      // Stored after the push, so the size is the position counted from 1: the first feature kept
      // gets slot 1 and stands at index 0. The slots have 16 bits, which the number of kept
      // features must not exceed.
      rvuSlot[uiFeature] = static_cast<uint16_t>(rvshpoKnown.size());
    }
  }
  // Returns the caller's own pointer and not the vector's entry, so this reference does not suffer
  // when the vector grows.
  return krshpoMade;
}

// Gives the settings' identifier for a stored one, or null when the record is to be ignored.
// Existence is asked before an identifier is made from a stored number or name, since the data may
// name things these settings do not know.
OdqUniquePtr<AttributeId> AttributeBytesListTranslator::ConvertToAttributeId(const ListValue& kroDestination,
                                                                             const AttributeBytesId& kroId,
                                                                             const SettingIdentifier* kpoParentId) const {
  switch (kroId.GetAttributeBytesIdType()) {
    case AttributeBytesId::ABIDE_FEATURE: {
      const auto eFeature =
          static_cast<DataModelIds::tagFeatureEnum>(static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId());
      // Tested before the existence check, so that a deprecated feature in old data is dropped
      // without a report.
      if (FeatureId::IsDeprecatedFeature(eFeature)) return OdqUniquePtr<AttributeId>();
      // input-tray outside media-col took the number 803.
      if (kpoParentId != nullptr && eFeature == DataModelIds::FEAT_INPUT_TRAY &&
          (kpoParentId->IsFeatJob() || kpoParentId->GetLeafFeatureEnum() != DataModelIds::FEAT_MEDIA_COL))
        return OdqUniquePtr<AttributeId>(
            new FeatureId(DataModelIds::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED));
      if (FeatureId::DoesFeatureIdExist(eFeature)) return OdqUniquePtr<AttributeId>(new FeatureId(eFeature));
      const CXString& krcsName = FeatureId::GetFeatureEnumDumpString(eFeature, false);
      X_UNREACHABLE(u"The specified FeatureEnum (%s%s%ld) in the incoming format is not recognized as a valid "
                    u"feature. Possible Scenarios: 1) the DataSource that defines it has not had a chance to make "
                    u"its Define...Feature() calls yet; 2) this is a deprecated feature met in old data; 3) this "
                    u"is data from a newer driver that knows a feature this version does not.",
                    krcsName.GetLpcwstr(), krcsName.IsEmpty() ? u"" : u", ", static_cast<LONG>(eFeature));
      return OdqUniquePtr<AttributeId>();
    }
    case AttributeBytesId::ABIDE_NEWFEATURE: {
      const CXString csName = static_cast<const AttributeBytesNewFeatureId&>(kroId).GetNewFeatureId();
      if (FeatureId::DoesFeatureIdExist(csName)) return OdqUniquePtr<AttributeId>(new FeatureId(csName));
      X_UNREACHABLE(u"The specified feature name (%s) in the incoming format is not recognized as a valid "
                    u"feature. Perhaps a DataSource didn't get a chance to make its Define...Feature() calls or "
                    u"maybe Capabilities haven't been processed, yet. This attribute will be ignored.",
                    csName.GetLpcwstr());
      return OdqUniquePtr<AttributeId>();
    }
    case AttributeBytesId::ABIDE_LISTOFVALUESITEM:
      X_ASSERT(kroDestination.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES,
               u"The parent list is NOT ListOfValues when we encounter a AttributeBytesListOfValuesItemId. This "
               u"doesn't make sense.");
      // ReadWhole has checked the item indexes against the largest one a setting can hold before
      // the walk began, so the index is taken over as it stands.
      return OdqUniquePtr<AttributeId>(new ListOfValuesItemId(
          static_cast<uint32_t>(static_cast<const AttributeBytesListOfValuesItemId&>(kroId).GetIndexValue())));
    case AttributeBytesId::ABIDE_CAPABILITY: {
      const auto& kro = static_cast<const AttributeBytesCapabilityId&>(kroId);
      const auto eFeature = static_cast<DataModelIds::tagFeatureEnum>(kro.GetFeatureId());
      const auto eType = static_cast<DataModelIds::CapabilityTypeEnum>(static_cast<int32_t>(kro.GetCapabilityTypeEnum()));
      if (FeatureId::IsDeprecatedFeature(eFeature)) return OdqUniquePtr<AttributeId>();
      // The feature is asked for first, because the second question builds a FeatureId from its
      // number.
      if (FeatureId::DoesFeatureIdExist(eFeature) && CapabilityId::DoesCapabilityIdExist(FeatureId(eFeature), eType))
        return OdqUniquePtr<AttributeId>(new CapabilityId(eFeature, eType));
      X_UNREACHABLE(u"The specified FeatureEnum (%s) and CapabilityType (%s) in the incoming format are not "
                    u"recognized as a valid capability. Perhaps a DataSource didn't get a chance to make its "
                    u"Define...Feature() calls or maybe Capabilities haven't been processed, yet. Another "
                    u"possibility is that this is data from a newer driver and this version of the driver doesn't "
                    u"know about this new capability, yet. This attribute will be ignored.",
                    FeatureId::GetFeatureEnumDumpString(eFeature, false).GetLpcwstr(),
                    CXString::FormatString(u"%ld", static_cast<LONG>(eType)).GetLpcwstr());
      return OdqUniquePtr<AttributeId>();
    }
    case AttributeBytesId::ABIDE_NEWCAPABILITY: {
      const auto& kro = static_cast<const AttributeBytesNewCapabilityId&>(kroId);
      const CXString csName = kro.GetNewFeatureId();
      const auto eType = static_cast<DataModelIds::CapabilityTypeEnum>(static_cast<int32_t>(kro.GetCapabilityTypeEnum()));
      // The stored name is turned into the feature's number, from which the capability's
      // identifier is then made.
      if (FeatureId::DoesFeatureIdExist(csName))
        return OdqUniquePtr<AttributeId>(new CapabilityId(FeatureId(csName).GetFeatureEnum(), eType));
      X_UNREACHABLE(u"The specified feature name (%s) in the CapabilityId (%s) in the incoming format is not "
                    u"recognized as a valid feature. Perhaps a DataSource didn't get a chance to make its "
                    u"Define...Feature() calls or maybe Capabilities haven't been processed, yet. This attribute "
                    u"will be ignored.",
                    csName.GetLpcwstr(), kroId.GetDumpDisplayString(true).GetLpcwstr());
      return OdqUniquePtr<AttributeId>();
    }
    default:
      break;
  }
  // A value as a record's own identifier ends here, since values are choices and do not name
  // attributes. The record is reported and ignored.
  X_UNREACHABLE(u"The type for this AttributeBytesId (%s) is inappropriate or unexpected for this method.",
                kroId.GetDumpDisplayString(true).GetLpcwstr());
  return OdqUniquePtr<AttributeId>();
}

// Gives the identifier of an option's choice, or null to drop the record. Features go through
// ConvertToAttributeId; values are handled here, because a named value can be found just together
// with its feature.
OdqUniquePtr<AttributeId> AttributeBytesListTranslator::ConvertToOptionAttributeId(
    const ListValue& kroDestination, const SettingIdentifier& kroSetting, const AttributeBytesId& kroId,
    SourceOfTranslatorDataEnum eSource) const {
  switch (kroId.GetAttributeBytesIdType()) {
    case AttributeBytesId::ABIDE_FEATURE:
    case AttributeBytesId::ABIDE_NEWFEATURE:
      return ConvertToAttributeId(kroDestination, kroId, nullptr);
    case AttributeBytesId::ABIDE_VALUE: {
      // The replacement is made before the existence check, so that an old value is judged by the
      // number that took its place.
      const LONG lValue =
          ConvertDeprecatedValueEnumToReplacementEnum(static_cast<const AttributeBytesValueId&>(kroId).GetValueId());
      const auto eValue = static_cast<DataModelIds::tagValueEnum>(lValue);
      if (ValueId::DoesValueIdExist(eValue)) return OdqUniquePtr<AttributeId>(new ValueId(eValue));
      X_UNREACHABLE(u"The specified ValueEnum %s (%ld/0x%lx) in the incoming format is not recognized as a valid "
                    u"value. Perhaps a DataSource didn't get a chance to make its GetValueId() calls or maybe "
                    u"Capabilities haven't been processed, yet. Another possibility is that this is data from a "
                    u"newer driver and this version of the driver doesn't know about this new value, yet. This "
                    u"attribute will be ignored.",
                    u"", lValue, static_cast<DWORD>(lValue));
      return OdqUniquePtr<AttributeId>();
    }
    case AttributeBytesId::ABIDE_NEWVALUE: {
      const CXString csKeyword = static_cast<const AttributeBytesNewValueId&>(kroId).GetNewValueId();
      // A value's name is stored without its feature, so the feature comes from the setting the
      // choice is for. The same keyword under another setting is looked up as a different value.
      const FeatureId oFeature(kroSetting.GetLeafFeatureEnum());
      if (ValueId::DoesValueIdExist(oFeature, csKeyword))
        return OdqUniquePtr<AttributeId>(new ValueId(oFeature, csKeyword));
      // Our own data only names values it made; outside data may make one
      // only for a feature that takes run-time values.
      if (eSource == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION && !TakesRunTimeValuesFromOutsideData(oFeature)) {
        X_UNREACHABLE(u"The value keyword (%s) in the incoming format is not a value of the feature %s, which takes "
                      u"no user-defined or run-time values. This attribute will be ignored.",
                      csKeyword.GetLpcwstr(), oFeature.GetUniqueName().GetLpcwstr());
        return OdqUniquePtr<AttributeId>();
      }
      // Makes the missing value: a keyword unknown to the feature gets here from data that is not
      // marked external, or from external data when the feature takes run-time values.
      return OdqUniquePtr<AttributeId>(
          new ValueId(ValueId::CreateNewValue(oFeature, csKeyword, DataModelIds::VAL_UNSPECIFIED)));
    }
    // A list item as a choice also ends here, although the import can build such an identifier: it
    // is reported, and the option is dropped.
    default:
      break;
  }
  X_UNREACHABLE(u"The type for this AttributeBytesId (%s) is inappropriate or unexpected for this method.",
                kroId.GetDumpDisplayString(true).GetLpcwstr());
  return OdqUniquePtr<AttributeId>();
}

OdqUniquePtr<AttributeValue> AttributeBytesListTranslator::ConvertToOptionValue(const ListValue& kroDestination,
                                                                               const SettingIdentifier& kroSetting,
                                                                               const AttributeBytesId& kroChosen,
                                                                               SourceOfTranslatorDataEnum eSource) const {
  OdqUniquePtr<AttributeValue> apoResult;
  OdqUniquePtr<AttributeId> apoId = ConvertToOptionAttributeId(kroDestination, kroSetting, kroChosen, eSource);
  if (apoId) apoResult.reset(new OptionValue(std::move(apoId)));
  // Checked after the value is made, in the same way as for the other types. Null therefore stands
  // for both an unknown choice and a setting that takes no option.
  if (apoResult && !FitsSettingSyntax(kroSetting, apoResult->GetAttributeValueType())) apoResult.reset();
  return apoResult;
}

// Makes the settings' value for a record object, without its specified state, which the caller
// sets. Null means that the record is to be skipped.
OdqUniquePtr<AttributeValue> AttributeBytesListTranslator::ConvertToAttributeValue(
    const ListValue& kroDestination, const SettingIdentifier& kroSetting, const AttributeBytesValue& kroValue,
    SourceOfTranslatorDataEnum eSource) const {
  OdqUniquePtr<AttributeValue> apoResult;
  switch (kroValue.GetAttributeBytesValueType()) {
    case AttributeBytesValue::ABVTE_OPTION:
      // Returns at once, since ConvertToOptionValue has made the syntax check itself.
      return ConvertToOptionValue(kroDestination, kroSetting,
                                  static_cast<const AttributeBytesOptionValue&>(kroValue).GetValue(), eSource);
    case AttributeBytesValue::ABVTE_INTEGER:
      apoResult.reset(new IntegerValue(static_cast<int>(static_cast<const AttributeBytesIntegerValue&>(kroValue).GetValue())));
      break;
    case AttributeBytesValue::ABVTE_STRING:
      apoResult.reset(new StringValue(static_cast<const AttributeBytesStringValue&>(kroValue).GetValue()));
      break;
    case AttributeBytesValue::ABVTE_BOOLEAN:
      apoResult.reset(new BooleanValue(static_cast<const AttributeBytesBooleanValue&>(kroValue).GetValue()));
      break;
    case AttributeBytesValue::ABVTE_RANGE: {
      LONG lLow = 0, lHigh = 0;
      static_cast<const AttributeBytesRangeValue&>(kroValue).GetValue(lLow, lHigh);
      apoResult.reset(new RangeOfIntegerValue(static_cast<int>(lLow), static_cast<int>(lHigh)));
      break;
    }
    case AttributeBytesValue::ABVTE_RANGEOFDIMENSION: {
      Dimension oLow, oHigh;
      static_cast<const AttributeBytesRangeOfDimensionValue&>(kroValue).GetValue(oLow, oHigh);
      apoResult.reset(new RangeOfDimensionValue(oLow, oHigh));
      break;
    }
    case AttributeBytesValue::ABVTE_DIMENSION:
      apoResult.reset(new DimensionValue(static_cast<const AttributeBytesDimensionValue&>(kroValue).GetValue()));
      break;
    case AttributeBytesValue::ABVTE_RESOLUTION: {
      LONG lCross = 0, lFeed = 0;
      SHORT sUnits = 0;
      static_cast<const AttributeBytesResolutionValue&>(kroValue).GetValue(lCross, lFeed, sUnits);
      apoResult.reset(new ResolutionValue(static_cast<int>(lCross), static_cast<int>(lFeed), static_cast<int>(sUnits)));
      break;
    }
    case AttributeBytesValue::ABVTE_DATABLOB: {
      ByteBuffer oBytes;
      static_cast<const AttributeBytesDataBlobValue&>(kroValue).GetValue(oBytes);
      apoResult.reset(new BytesValue(oBytes));
      break;
    }
    case AttributeBytesValue::ABVTE_DATETIME:
      apoResult.reset(new DateTimeValue(static_cast<const AttributeBytesDateTimeValue&>(kroValue).GetValue()));
      break;
    // Lists are taken apart by ImportAttributeBytesInstance, so one that comes here is reported
    // and yields no value.
    case AttributeBytesValue::ABVTE_LIST:
      X_UNREACHABLE(u"The list-based type of AttributeBytesValue (%s) is not appropriate for this method.",
                    kroValue.GetTypeDebugDisplayString().GetLpcwstr());
      return apoResult;
    default:
      X_UNREACHABLE(u"The type of AttributeBytesValue (%s) is not currently handled by this method.",
                    kroValue.GetTypeDebugDisplayString().GetLpcwstr());
      return apoResult;
  }
  // A value of the wrong type is thrown away after it was made: a string for a setting with
  // integer syntax is reset here, and the null makes the caller skip the record.
  if (apoResult && !FitsSettingSyntax(kroSetting, apoResult->GetAttributeValueType())) apoResult.reset();
  return apoResult;
}
