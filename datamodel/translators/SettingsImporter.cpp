/*
 * Walks a source list recursively and copies what the filter admits into a destination list of a
 * settings instance. Each run works on an import state that carries the filter, the destination
 * and the notes about parents not yet met. The order is fixed: prepare the destination, copy the
 * members, settle the parents that were not met, hand over what preparation unspecified, then
 * report. ImportAttributeList handles one list and calls ImportAttributeInstance for its members,
 * which calls back for nested lists. The source is only read; ids and values are cloned on the
 * way.
 */
#include "SettingsImporter.h"

#include <memory>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"

namespace {

// Searches depth first and stops at the first hit. A nested list that is itself specified counts,
// whatever it holds. The state of kroList itself is not looked at, and an empty list gives false.
bool HasSpecifiedDescendant(const ListValue& kroList) {
  for (OdqUniquePtr<ListValueIterator> apoIt = kroList.GetIterator(); kroList.IsValid(*apoIt);
       kroList.Increment(*apoIt)) {
    const AttributeValue& kroValue = kroList.GetAttribute(*apoIt).GetAttributeValue();
    if (kroValue.IsSpecified()) return true;
    if (kroValue.IsList() && HasSpecifiedDescendant(kroValue.GetListValue())) return true;
  }
  return false;
}

CXString StartingListText(const SettingIdentifier& kroId) { return kroId.GetDumpDisplayString(false); }

}  // namespace

// An empty identifier stands for the top level, and no parent is unspecified because nothing lies
// above it.
SettingsImporter::SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings)
    : SettingsImporter(std::move(apoFilter), roSettings, SettingIdentifier(), false,
                       GetListOfAttributesFromSettings(roSettings)) {}

// The settings and the destination list are kept as references, so both must outlive the importer.
// The starting identifier is copied, so the caller's may be a temporary.
SettingsImporter::SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings,
                                   const SettingIdentifier& kroStartingList, bool fParentsUnspecified,
                                   ListValue& roDestinationList)
    : AttributeTranslator(FilterOrEveryFeature(std::move(apoFilter), roSettings, nullptr)),
      m_roSettings(roSettings),
      m_apoStartingIdentifier(new SettingIdentifier(kroStartingList)),
      m_fParentsUnspecified(fParentsUnspecified),
      m_roDestinationList(roDestinationList) {}

// Defined here because the header only declares SettingIdentifier, and deleting the owned
// identifier needs the complete type.
SettingsImporter::~SettingsImporter() = default;

// The state gets both the top-level list of the whole instance and the destination list. The two
// are the same list unless the importer was made for a nested one.
OdqUniquePtr<ImportState> SettingsImporter::CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) {
  return OdqUniquePtr<ImportState>(new SingleSettingsImportState(
      this, std::move(apoFilter), m_roSettings, GetListOfAttributesFromSettings(m_roSettings),
      *m_apoStartingIdentifier, m_fParentsUnspecified, m_roDestinationList));
}

SettingIdentifier SettingsImporter::GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                                  const AttributeId& kroAttributeId, bool fFlag) const {
  // The destination instance works out the context, so source members are identified, filtered and
  // looked up by the destination's ids.
  return m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttributeId, fFlag);
}

void SettingsImporter::ImportSettings(const Settings& kroSource) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, CXString(__FILE__), CXString(u"SettingsImporter::ImportSettings"),
      static_cast<DWORD>(__LINE__), false,
      OrdanUtilities::SafeFormatString(
          u"ImportSettings(): Importing %s attributes into %s from %s starting at list %s with filter %s & "
          u"ListOfValues Handling=%s (fApplyOnlySpecifiedSettings=%s)",
          GetDebugDisplayString(E_INTERNAL_DATA_CURRENT_VERSION).GetLpcwstr(),
          m_roSettings.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr(),
          kroSource.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr(),
          StartingListText(*m_apoStartingIdentifier).GetLpcwstr(),
          GetAttributeFilter().GetDebugDisplayString().GetLpcwstr(), GetDebugDisplayString(E_ACTION_REPLACE).GetLpcwstr(),
          u"False")));
  // Passing false means that the destination is prepared, so settings which the source lacks do
  // not keep their old state.
  ImportSettings(GetListOfAttributesFromSettings(kroSource), false);
}

void SettingsImporter::ImportSettings(const ListValue& kroListToImport, bool fApplyOnlySpecifiedSettings) {
  // Source kind and action are fixed for this importer; naming them once keeps the logged text and
  // the calls below in agreement.
  const SourceOfTranslatorDataEnum eSource = E_INTERNAL_DATA_CURRENT_VERSION;
  const ImportListOfValuesActionEnum eAction = E_ACTION_REPLACE;
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_NOT_SPECIFIED, CXString(__FILE__), CXString(u"SettingsImporter::ImportSettings"),
      static_cast<DWORD>(__LINE__), false,
      OrdanUtilities::SafeFormatString(
          u"ImportSettings(): Importing %s attributes from another list into %s starting at list %s with filter %s & "
          u"ListOfValues Handling=%s (fApplyOnlySpecifiedSettings=%s)",
          GetDebugDisplayString(eSource).GetLpcwstr(),
          m_roSettings.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr(),
          StartingListText(*m_apoStartingIdentifier).GetLpcwstr(),
          GetAttributeFilter().GetDebugDisplayString().GetLpcwstr(), GetDebugDisplayString(eAction).GetLpcwstr(),
          fApplyOnlySpecifiedSettings ? u"True" : u"False")));
  OdqUniquePtr<ImportState> apoState;
  SingleSettingsImportState* poState = CreateSingleSettingsImportState(apoState);
  // Without a state the import ends before anything in the destination has been touched, and
  // nothing is reported.
  if (poState == nullptr) return;
  // Preparation must come before the copy, since it would otherwise act on values that have just
  // arrived. The mode that applies only specified settings leaves it out and therefore expects a
  // starting list that is not a list of values, because such a list is replaced and not merged.
  if (!fApplyOnlySpecifiedSettings)
    PrepareDestinationForImport(eSource, eAction, *poState);
  else
    X_ASSERT((AttributeValue::AVTE_LISTOFVALUES != kroListToImport.GetAttributeValueType()));
  // Both parent flags start from the same value; ProcessListValueSpecifiedState then yields a
  // separate pair for each list on the way down.
  ImportAttributeList(eSource, eAction, fApplyOnlySpecifiedSettings, *poState, *poState->m_apoStartingIdentifier,
                      kroListToImport, poState->m_fParentsUnspecified, poState->m_fParentsUnspecified, false,
                      poState->m_roDestinationList);
  // Must follow the whole copy: each list that was reached has removed itself from the map of
  // parents to unspecify, so what remains is what the source did not bring. The report comes last
  // so that it covers these changes too.
  UnspecifyTheseParents(eSource, eAction, *poState);
  HandOverUnspecifiedByPreparation(*poState);
  ReportImportChanges(*poState);
}

// Either the caller or the filter can demand specified attributes only. The filter's policy counts
// only when it really filters: with IsNoFiltering true and the flag false, unspecified attributes
// take part.
bool SettingsImporter::SkipsUnspecified(const AttributeFilter& kroFilter, bool fApplyOnlySpecifiedSettings) const {
  return fApplyOnlySpecifiedSettings ||
         (!kroFilter.IsNoFiltering() && kroFilter.m_eUnspecifiedAttributePolicy == AttributeFilter::E_ALLOW_ONLY_SPECIFIED);
}

void SettingsImporter::ImportAttributeList(SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                                           bool fApplyOnlySpecifiedSettings, SingleSettingsImportState& roState,
                                           const SettingIdentifier& kroListId, const ListValue& kroSource,
                                           bool fParentU, bool fParentV, bool fTracking, ListValue& roDestination) {
  // ImportAttributeInstance applies the same rule to members before it descends, so this test
  // matters above all for the starting list, which nobody has tested yet.
  if (kroSource.IsSpecified() || !SkipsUnspecified(roState.GetFilter(), fApplyOnlySpecifiedSettings)) {
    bool fU = false;
    bool fV = false;
    ProcessListValueSpecifiedState(roState, kroListId, roDestination, kroSource.IsSpecified(), fParentU, fParentV, fU,
                                   fV);
    // Both sizes are taken before the loop. Members added on the way do not change the count that
    // later members are handled with.
    const unsigned int uiSourceCount = kroSource.GetSize();
    const unsigned int uiDestinationCount = roDestination.GetSize();
    for (OdqUniquePtr<ListValueIterator> apoIt = kroSource.GetIterator(); kroSource.IsValid(*apoIt);
         kroSource.Increment(*apoIt))
      ImportAttributeInstance(eSource, eAction, fApplyOnlySpecifiedSettings, roState, kroListId,
                              kroSource.GetAttribute(*apoIt), fU, fV, fTracking, uiSourceCount, uiDestinationCount,
                              roDestination);
  }
  // This stands outside the test above: a list that was reached counts as found even when its
  // content was skipped. The entry may be missing, hence the search before the erase.
  SingleSettingsImportState::ParentListMap& roParents = roState.m_oParentSettingsToUnspecifyIfNotFound;
  const auto it = roParents.find(kroListId);
  if (it != roParents.end()) roParents.erase(it);
}

void SettingsImporter::ImportAttributeInstance(SourceOfTranslatorDataEnum eSource,
                                               ImportListOfValuesActionEnum eAction, bool fApplyOnlySpecifiedSettings,
                                               SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                                               const Attribute& kroAttribute, bool fU, bool fV, bool fTracking,
                                               unsigned int uiSourceCount, unsigned int uiDestinationCount,
                                               ListValue& roDestination) {
  const AttributeFilter& kroFilter = roState.GetFilter();
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  // Comes first because it needs neither the child's identifier nor the filter's lists.
  if (!fSpecified && SkipsUnspecified(kroFilter, fApplyOnlySpecifiedSettings)) return;
  const SettingIdentifier oChild = GetUpdatedContextForAttribute(kroParentId, kroAttribute.GetAttributeId(), false);
  const bool fIsList = kroValue.IsList();
  // Refusing a list leaves out everything below it, because its members are visited only through
  // the call further down. A filter that wants a nested setting must therefore admit the lists
  // above it.
  if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInImport(oChild, fIsList)) return;
  // A single value ends the recursion here. An unspecified one that got this far is passed on
  // without the policy test below, which concerns lists only.
  if (!fIsList) {
    ImportNewAttribute(eAction, roState, kroParentId, roDestination, oChild, fU, fV, fTracking,
                       kroAttribute.GetAttributeId().Clone(), kroValue.Clone());
    return;
  }
  const ListValue& kroSourceList = kroValue.GetListValue();
  // Under the policy for parents with specified children, a list holding two unspecified values
  // stays out, and it goes in as soon as one of them is specified. A list turned away here never
  // reaches the erase in ImportAttributeList, so a note about it stays for UnspecifyTheseParents.
  if (!fSpecified) {
    const AttributeFilter::UnspecifiedAttributePolicyEnumType ePolicy = kroFilter.m_eUnspecifiedAttributePolicy;
    const bool fTakes =
        ePolicy == AttributeFilter::E_ALLOW_ANY_UNSPECIFIED ||
        (ePolicy == AttributeFilter::E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN &&
         HasSpecifiedDescendant(kroSourceList));
    if (!fTakes) return;
  }
  const AttributeValue::AttributeValueEnum eKind = kroSourceList.GetAttributeValueType();
  bool fFound = false;
  OdqUniquePtr<AttributeValue> apoNewList;
  // The list kind comes from the source. When a new list is made, apoNewList owns it until it is
  // attached to the destination below; for an existing list it stays empty.
  ListValue* poChildList = GetOrCreateChildAttributeList(roDestination, uiDestinationCount,
                                                         kroAttribute.GetAttributeId(), eKind, eAction,
                                                         uiSourceCount == 1, fFound, apoNewList, true);
  // The result replaces the caller's fTracking for the members of this list, so tracking is
  // decided anew at each level and not inherited.
  const bool fTracked = PrepareToImportListOfFeatures(roState, oChild, *poChildList);
  // Only a list that was already there can hold old content to clear. Both steps must precede the
  // copy of the members.
  if (fFound) {
    if (eKind == AttributeValue::AVTE_LISTOFVALUES) PrepareToReplaceListOfValues(roState, oChild, *poChildList, fTracked);
    // Resetting a managed parent would change settings the source does not mention, so it is left
    // out when only specified settings are applied.
    if (!fApplyOnlySpecifiedSettings && kroFilter.IsManagedParentToResetToDefaults(oChild))
      PrepareAttributeListForImport(kroFilter, eSource, eAction, roState, oChild, *poChildList, false, true);
  }
  ImportAttributeList(eSource, eAction, fApplyOnlySpecifiedSettings, roState, oChild, kroSourceList, fU, fV, fTracked,
                      *poChildList);
  // The list's own specified state is settled after its members have been imported into it.
  TakeIncomingSpecifiedState(roState, oChild, *poChildList, fSpecified, fV);
  // A new list is attached only once it is filled. The move gives up ownership, so poChildList is
  // not used after this point.
  if (apoNewList)
    AddImportedNewList(roState, kroParentId, roDestination, oChild, fV, kroAttribute.GetAttributeId().Clone(),
                       std::move(apoNewList));
  // Closes what PrepareToImportListOfFeatures opened, and comes last so that a new list is already
  // part of the destination.
  if (fTracked) DoPostProcessingForImportOfListOfFeatures(roState, oChild);
}
