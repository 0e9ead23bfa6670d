/*
 * Keeps the page sizes as entries of one dictionary and searches them through indexes. Those by
 * value, dimensions and type exist from construction; those by form number and by name are made at
 * their first search. The constructor loads the table rows and then, outside the spooler, the
 * user's saved custom sizes. A setter copies the stored entry, changes the copy and hands both to
 * the dictionary, so callers go on with the reference it returns. The value ORDANCUSTOM stands
 * apart: its entry is held in m_apoCustomPageSizeEntry and made when first needed.
 */
#include "PageSizeDictionary.h"

#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PageSize.h"
#include "PageSizeDimensionIndex.h"
#include "PageSizeMsFormNameIndex.h"
#include "PageSizeMsIdIndex.h"
#include "PageSizeOptionNameIndex.h"
#include "PageSizeOrdanNameIndex.h"
#include "PageSizeTableRows.h"
#include "PageSizeTypeIndex.h"
#include "PageSizeValueEnumIndex.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "ValueId.h"
#include "ThreadOwned.h"

namespace {

// These three texts say where a user's sizes and form numbers lie in the registry. With a changed
// text, what is already stored would no longer be found.
const char16_t kszCustomPaperSizesKey[] = u"Ordan Custom Paper Sizes";
const char16_t kszGeneratedFormIdsKey[] = u"Generated Custom Form Ids";
const char16_t kszNextCustomFormId[] = u"Next Custom Form Id";
const UINT kuiGeneratedNameId = 713;
// A stored number below this counts as not given, both for a single name and for the counter.
const int kiFirstCustomFormId = 10000;

// The table, the registry and the code below give sides as whole thousandths of a millimeter:
// 215900 is 215.9 mm.
Dimension Thousandths(int iValue) { return Dimension(static_cast<double>(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS); }

// AddNewEntry asks this to decide between changing an entry of the same dimensions and adding one:
// a size of these kinds gets an entry of its own, and an entry of these kinds is not taken over by
// a named size.
bool IsCustomKind(DataModelIds::PageSizeTypeEnum eType) {
  return eType == DataModelIds::PAGE_SIZE_TYPE_ODQ_CUSTOM || eType == DataModelIds::PAGE_SIZE_TYPE_MS_CUSTOM ||
         eType == DataModelIds::PAGE_SIZE_TYPE_TRANSIENT;
}

const FeatureId& MediaSizeFeature() {
  // Each thread has its own holder, so the returned reference belongs to the calling thread.
  static thread_local plat::ThreadOwned<const FeatureId> koFeature;
  return koFeature.Get(DataModelIds::FEAT_MEDIA_SIZE_OPTION);
}

// One search of the index; an absent key builds nothing.
template <class TIndex, class TKey>
PageSizeDictionary::EntryVector EntriesUnder(const TIndex* kpoIndex, const TKey& kroKey) {
  if (kpoIndex == nullptr) return {};
  const auto& krvEntries = kpoIndex->GetEntriesUnder(kroKey);
  // The list of pointers is copied, not the entries, so a caller can change the dictionary while
  // it walks its own list. Entries flagged for deletion are left in.
  return PageSizeDictionary::EntryVector(krvEntries.begin(), krvEntries.end());
}

// Unlike EntriesUnder, this walks the index's own list without a copy and leaves out the entries
// flagged for deletion. Nothing done in the loop may therefore change that list.
template <class TIndex, class TKey>
void AppendLivePageSizes(PageSizeDictionary& roDictionary, const TIndex* kpoIndex, const TKey& kroKey,
                         std::vector<PageSize>& rvPageSizes) {
  if (kpoIndex == nullptr) return;
  for (const PageSizeDictionaryEntry* kpEntry : kpoIndex->GetEntriesUnder(kroKey))
    if (!kpEntry->IsFlaggedForDeletion()) rvPageSizes.emplace_back(roDictionary, *kpEntry);
}

}  // namespace

// Members are initialised in the order the class declares them, so m_oInitialMarginValue has to be
// declared before m_aoDefaultMargins, which copies it four times.
PageSizeDictionary::PageSizeDictionary(ProductStringLoader* poProductStringLoader, bool fAllNamedSizes)
    : m_poProductStringLoader(poProductStringLoader),
      m_poPageSizeValueEnumIndex(nullptr),
      m_poPageSizeDimensionIndex(nullptr),
      m_poPageSizeTypeIndex(nullptr),
      m_poPageSizeMsIdIndex(nullptr),
      m_poPageSizeMsFormNameIndex(nullptr),
      m_poPageSizeOptionNameIndex(nullptr),
      m_poPageSizeOrdanNameIndex(nullptr),
      m_oInitialMarginValue(1.0, Dimension::UNITS_THOUSANDTHS_OF_MMS),
      m_aoDefaultMargins{m_oInitialMarginValue, m_oInitialMarginValue, m_oInitialMarginValue, m_oInitialMarginValue} {
  // The value index must be there before the saved sizes are added: AddCustomSize calls Exists,
  // which reads it without a null test.
  m_poPageSizeValueEnumIndex = m_oDictionary.AddIndex(std::make_unique<PageSizeValueEnumIndex>());
  m_poPageSizeDimensionIndex = m_oDictionary.AddIndex(std::make_unique<PageSizeDimensionIndex>());
  m_poPageSizeTypeIndex = m_oDictionary.AddIndex(std::make_unique<PageSizeTypeIndex>());
  const PageSizeTableRow* kpRows = GetPageSizeTableRows();
  // Without fAllNamedSizes only rows 0 and 1 are loaded, so the order of the table decides which
  // sizes a reduced dictionary offers.
  const size_t cRows = fAllNamedSizes ? GetPageSizeTableRowCount() : 2;
  for (size_t i = 0; i < cRows; ++i) {
    const PageSizeTableRow& kr = kpRows[i];
    AddEntry(static_cast<DataModelIds::tagValueEnum>(kr.nValue), kr.nWidth, kr.nLength,
             static_cast<DataModelIds::tagValueEnum>(kr.nUnits), static_cast<DataModelIds::PageSizeTypeEnum>(kr.nType),
             CXString(kr.pszAdobeName), CXString(kr.pszOptionName), kr.nPredefined != 0, kr.nMsId);
  }
  if (!DriverLoadedContext().IsSpoolerContext()) AddSavedCustomSizes();
}

// The body runs before any member is destroyed, so the separate custom entry goes while
// m_oDictionary still exists.
PageSizeDictionary::~PageSizeDictionary() { m_apoCustomPageSizeEntry.reset(); }

void PageSizeDictionary::AddEntry(DataModelIds::tagValueEnum eValue, int iWidth, int iLength,
                                  DataModelIds::tagValueEnum eUnits, DataModelIds::PageSizeTypeEnum eType,
                                  const CXString& krcsAdobeName, const CXString& krcsOptionName, bool fPredefined,
                                  int iMsId) {
  // Without a loader the override text stays empty and the entry's last argument is false.
  const CXString csOverride =
      m_poProductStringLoader != nullptr ? m_poProductStringLoader->GetStringForValue(eValue) : CXString();
  Store(std::make_unique<PageSizeDictionaryEntry>(
            ValueId(eValue), Thousandths(iWidth), Thousandths(iLength), ValueId(eUnits), csOverride, iMsId, CXString(),
            m_oInitialMarginValue, m_oInitialMarginValue, m_oInitialMarginValue, m_oInitialMarginValue, eType,
            krcsAdobeName, krcsOptionName, fPredefined, m_poProductStringLoader != nullptr),
        false);
}

// The dictionary takes the entry over in both branches, and the result refers to the stored one.
// fLock says whether the dictionary's lock is taken here, around the insertion alone.
const PageSizeDictionaryEntry& PageSizeDictionary::Store(std::unique_ptr<PageSizeDictionaryEntry> apoEntry, bool fLock) {
  PageSizeDictionaryEntry* poStored = nullptr;
  if (fLock) {
    OwnedCriticalResource oLock(m_oDictionary.GetLock());
    poStored = m_oDictionary.AddEntry(std::move(apoEntry));
  } else {
    poStored = m_oDictionary.AddEntry(std::move(apoEntry));
  }
  return *poStored;
}

void PageSizeDictionary::AddSavedCustomSizes() {
  User oUser(CXString(u"PrinterDriver"));
  std::vector<CXString> vNames;
  try {
    oUser.EnumUserKeyNames(CXString(kszCustomPaperSizesKey), vNames, false);
  } catch (const ExceptionUserFailure&) {
    // A failed listing counts as having no saved sizes, so construction of the dictionary goes on.
    return;
  }
  for (const CXString& krcsName : vNames) {
    // Each saved size is a subkey named after it, with its sides and units as values.
    const CXString csKey = CXString(kszCustomPaperSizesKey) + CXString(u"\\") + krcsName;
    const LONG lWidth = oUser.GetUserDataLongFromRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), 0, false);
    const LONG lLength = oUser.GetUserDataLongFromRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), 0, false);
    const bool fMetric = oUser.GetUserDataBooleanFromRegistry(csKey, CXString(u"IsMetricUnits"), false, false);
    // The registry is outside data: a side no sheet can have is not a size.
    const bool fUsable = lWidth >= kMinimumCustomSide && lWidth <= kMaximumCustomSide &&
                         lLength >= kMinimumCustomSide && lLength <= kMaximumCustomSide;
    X_VERIFY(fUsable,
             u"The saved custom paper size '%s' (%ld x %ld thousandths of a millimeter) has a side outside 1 to "
             u"32766000 thousandths of a millimeter; it is skipped.",
             krcsName.GetLpcwstr(), static_cast<LONG>(lWidth), static_cast<LONG>(lLength));
    // The skip is made here and does not rest on what X_VERIFY does; one unusable size leaves the
    // others to be loaded.
    if (!fUsable) continue;
    // The units say only how the size is shown, as both sides are in thousandths of a millimeter
    // either way. The arguments are worked out before the call, so a form number is looked up or
    // given even when the size turns out to exist already.
    AddCustomSize(krcsName, Thousandths(lWidth), Thousandths(lLength),
                  fMetric ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS : DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES,
                  GetCustomSizeMsId(krcsName));
  }
}

// ORDANCUSTOM always exists, because its entry is made on demand and not searched for in the
// index.
bool PageSizeDictionary::Exists(const ValueId& kroValue) const {
  return kroValue.GetValueEnum() == DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM ||
         m_poPageSizeValueEnumIndex->FindEntry(kroValue.GetValueEnum()) != nullptr;
}

// Never reports a missing value: an unknown one gets the entry of NA_LETTER. A caller that has to
// tell the two apart asks Exists first.
const PageSizeDictionaryEntry& PageSizeDictionary::GetPageSizeEntryRef(const ValueId& kroValue) const {
  if (kroValue.GetValueEnum() == DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM) return GetCustomPageSizeDictionaryEntryRef();
  if (m_poPageSizeValueEnumIndex->FindEntry(kroValue.GetValueEnum()) != nullptr) {
    try {
      return m_poPageSizeValueEnumIndex->GetEntryRef(kroValue.GetValueEnum());
    } catch (const OrdanException&) {
      // After the report, control leaves the handler and reaches the NA_LETTER fallback below.
      X_ASSERT(false, u"Couldn't find the requested PageSize (%s) in the PageSizeDictionary.",
               kroValue.GetDumpDisplayString(true).GetLpcwstr());
    }
  }
  return m_poPageSizeValueEnumIndex->GetEntryRef(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
}

bool PageSizeDictionary::AnyExist(const Dimension& kroWidth, const Dimension& kroLength) const {
  // Both sides are turned into one int, and sizes count as the same when their keys are equal.
  return m_poPageSizeDimensionIndex->HasEntries(PageSizeDimensionIndex::GetDimensionKey(kroWidth, kroLength));
}

bool PageSizeDictionary::AnyExist(DataModelIds::PageSizeTypeEnum eType) const {
  return m_poPageSizeTypeIndex->HasEntries(static_cast<int>(eType));
}

bool PageSizeDictionary::AnyExist(int iMsId) const {
  // 0 means no form number and is what new entries start with, so it matches nothing. The test
  // comes first, so a search for 0 does not make the index either.
  return iMsId != 0 && GetPageSizeMsIdIndex()->HasEntries(iMsId);
}

bool PageSizeDictionary::AnyExist(const CXString& krcsName) const {
  // The index of form names is made only if the first index does not have the name.
  return GetPageSizeOrdanNameIndex()->HasEntries(krcsName) || GetPageSizeMsFormNameIndex()->HasEntries(krcsName);
}

// Has a name of its own because AnyExist with a single CXString already searches the other two
// names.
bool PageSizeDictionary::AnyExists(const CXString& krcsOptionName) const {
  return GetPageSizeOptionNameIndex()->HasEntries(krcsOptionName);
}

PageSizeDictionary::EntryVector PageSizeDictionary::GetPageSizeEntryRefs(const Dimension& kroWidth,
                                                                         const Dimension& kroLength) const {
  return EntriesUnder(m_poPageSizeDimensionIndex, PageSizeDimensionIndex::GetDimensionKey(kroWidth, kroLength));
}

PageSizeDictionary::EntryVector PageSizeDictionary::GetPageSizeEntryRefs(DataModelIds::PageSizeTypeEnum eType) const {
  return EntriesUnder(m_poPageSizeTypeIndex, static_cast<int>(eType));
}

PageSizeDictionary::EntryVector PageSizeDictionary::GetPageSizeEntryRefs(int iMsId) const {
  if (iMsId == 0) return {};
  return EntriesUnder(GetPageSizeMsIdIndex(), iMsId);
}

PageSizeDictionary::EntryVector PageSizeDictionary::GetPageSizeEntryRefs(const CXString& krcsName) const {
  // Matches by Ordan name come before those by form name. Nothing removes duplicates, so an entry
  // found under the name in both indexes is listed twice.
  EntryVector v = EntriesUnder(GetPageSizeOrdanNameIndex(), krcsName);
  const EntryVector vForms = EntriesUnder(GetPageSizeMsFormNameIndex(), krcsName);
  v.insert(v.end(), vForms.begin(), vForms.end());
  return v;
}

PageSizeDictionary::EntryVector PageSizeDictionary::GetPageSizeOptionEntryRefs(const CXString& krcsOptionName) const {
  return EntriesUnder(GetPageSizeOptionNameIndex(), krcsOptionName);
}

void PageSizeDictionary::AppendPageSizes(int iMsId, std::vector<PageSize>& rvPageSizes) {
  // Same rule as in GetPageSizeEntryRefs: 0 is no form number and adds nothing. The vector is only
  // added to, so what the caller already collected stays.
  if (iMsId == 0) return;
  // Once made, the index is read directly: only the first search makes it.
  AppendLivePageSizes(*this, m_poPageSizeMsIdIndex != nullptr ? m_poPageSizeMsIdIndex : GetPageSizeMsIdIndex(), iMsId,
                      rvPageSizes);
}

// The key has to come from GetDimensionKey, so that it is formed as the index forms its own; a
// caller with many searches for one size can work it out once.
void PageSizeDictionary::AppendPageSizesWithDimensionKey(int iDimensionKey, std::vector<PageSize>& rvPageSizes) {
  AppendLivePageSizes(*this, m_poPageSizeDimensionIndex, iDimensionKey, rvPageSizes);
}

int PageSizeDictionary::GetDimensionKey(const Dimension& kroWidth, const Dimension& kroLength) {
  return PageSizeDimensionIndex::GetDimensionKey(kroWidth, kroLength);
}

void PageSizeDictionary::GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const {
  ro1 = m_aoDefaultMargins[0];
  ro2 = m_aoDefaultMargins[1];
  ro3 = m_aoDefaultMargins[2];
  ro4 = m_aoDefaultMargins[3];
}

// These values are read back by GetDefaultMargins. The entries made here start with
// m_oInitialMarginValue, so a change does not reach them.
void PageSizeDictionary::SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                                           const Dimension& kro4) {
  m_aoDefaultMargins[0] = kro1;
  m_aoDefaultMargins[1] = kro2;
  m_aoDefaultMargins[2] = kro3;
  m_aoDefaultMargins[3] = kro4;
}

// Defines the getter of an index made on demand, so a dictionary that is never searched by form
// number or name does without these indexes. The getter is const yet assigns the member, which the
// class therefore has to declare mutable.
#define ORDAN_LAZY_INDEX_(Type, member)                                                          \
  Type* PageSizeDictionary::Get##Type() const {                                                  \
    if (member == nullptr) {                                                                     \
      OwnedCriticalResource oLock(m_oDictionary.GetLock());                                      \
      member = m_oDictionary.AddIndex(std::make_unique<Type>());                                 \
    }                                                                                            \
    X_ASSERT((0 != member), u"Somehow failed to create the " #Type "!");                         \
    return member;                                                                               \
  }
ORDAN_LAZY_INDEX_(PageSizeMsIdIndex, m_poPageSizeMsIdIndex)
ORDAN_LAZY_INDEX_(PageSizeMsFormNameIndex, m_poPageSizeMsFormNameIndex)
ORDAN_LAZY_INDEX_(PageSizeOrdanNameIndex, m_poPageSizeOrdanNameIndex)
ORDAN_LAZY_INDEX_(PageSizeOptionNameIndex, m_poPageSizeOptionNameIndex)
#undef ORDAN_LAZY_INDEX_

const PageSizeDictionaryEntry& PageSizeDictionary::AddNewEntry(const Dimension& kroWidth, const Dimension& kroLength,
                                                               const ValueId& kroDisplayUnits,
                                                               DataModelIds::PageSizeTypeEnum eType,
                                                               const CXString& krcsDisplayName, int iMsId,
                                                               const CXString& krcsMsFormName) {
  // The display name goes first; the form name serves only when there is none. If both are empty,
  // a generated name is used below.
  const CXString csBaseName = krcsDisplayName.IsEmpty() ? krcsMsFormName : krcsDisplayName;
  // A named size with the dimensions of an existing non-custom entry does not become a second
  // entry: the first such entry is changed instead.
  if (!IsCustomKind(eType)) {
    for (const PageSizeDictionaryEntry* kpo : GetPageSizeEntryRefs(kroWidth, kroLength)) {
      if (IsCustomKind(kpo->GetType())) continue;
      // Only the texts and the form number that were given are written over. The entry keeps its
      // own value, units and type, whatever the caller passed for units and type.
      PageSizeDictionaryEntry oCopy(*kpo);
      if (!krcsDisplayName.IsEmpty()) oCopy.SetOverrideDisplayString(krcsDisplayName);
      if (!krcsMsFormName.IsEmpty()) oCopy.SetMsFormName(krcsMsFormName);
      if (iMsId != 0) oCopy.SetMsId(iMsId);
      // Returning at once matters: kpo and the rest of the copied list were read before the
      // replacement and are not used after it.
      return *m_oDictionary.ReplaceEntryAndReIndex(*kpo, oCopy);
    }
  }
  const CXString csGenerated = csBaseName.IsEmpty() ? TextResourceLoader::LoadStringW(kuiGeneratedNameId) : CXString();
  ValueId oValue;
  // Counts up until a candidate gives a value not in use. With "Label" taken, it tries "Label 2"
  // and then "Label 3"; a generated name has its number from the start, so it begins with 1.
  for (int n = 1;; ++n) {
    CXString csCandidate;
    if (csBaseName.IsEmpty())
      csCandidate = CXString::FormatString(u"%s %d", csGenerated.GetLpcwstr(), n);
    else if (n == 1)
      csCandidate = csBaseName;
    else
      csCandidate = CXString::FormatString(u"%s %d", csBaseName.GetLpcwstr(), n);
    oValue = ValueId::GetValueIdForStringValue(MediaSizeFeature(), csCandidate);
    // A candidate that leads to ORDANCUSTOM is passed over as well, since that value belongs to
    // the separate custom entry.
    if (oValue.GetValueEnum() != DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM && !Exists(oValue)) break;
  }
  auto apoEntry = std::make_unique<PageSizeDictionaryEntry>(
      oValue, kroWidth, kroLength, kroDisplayUnits, krcsDisplayName, 0, CXString(), m_oInitialMarginValue,
      m_oInitialMarginValue, m_oInitialMarginValue, m_oInitialMarginValue, eType, CXString(), CXString(), false, true);
  if (!krcsDisplayName.IsEmpty()) apoEntry->SetOverrideDisplayString(krcsDisplayName);
  if (!krcsMsFormName.IsEmpty()) apoEntry->SetMsFormName(krcsMsFormName);
  // The entry was made with 0 and empty texts, so whatever the caller left out stays unset.
  if (iMsId != 0) apoEntry->SetMsId(iMsId);
  return Store(std::move(apoEntry), false);
}

// Stores a copy, so the caller keeps its own entry. Unlike the other overload it looks for no
// entry of equal dimensions and no unused value, and it takes the lock.
const PageSizeDictionaryEntry& PageSizeDictionary::AddNewEntry(const PageSizeDictionaryEntry& kroEntry) {
  return Store(std::make_unique<PageSizeDictionaryEntry>(kroEntry), true);
}

// The common end of the setters that may change a key. kroStored must be the dictionary's own
// entry, not a copy, since it is the one being replaced.
const PageSizeDictionaryEntry& PageSizeDictionary::ReplaceEntry(const PageSizeDictionaryEntry& kroStored,
                                                                const PageSizeDictionaryEntry& kroReplacement) {
  return *m_oDictionary.ReplaceEntryAndReIndex(kroStored, kroReplacement);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetDimensions(const PageSizeDictionaryEntry& kroPageSizeDictionaryEntry,
                                                                 const Dimension& kroWidth, const Dimension& kroLength) {
  X_ASSERT_AS((kroPageSizeDictionaryEntry.GetType() == DataModelIds::PAGE_SIZE_TYPE_ODQ_CUSTOM),
              "(kroPageSizeDictionaryEntry.GetType() == PAGE_SIZE_TYPE_ODQ_CUSTOM )",
              u"An attempt has been made to change the dimensions on something other than a user defined "
              u"page size. Only "
              u"user defined page sizes can have their dimensions change.");
  // Width and length form the key of the dimension index. Changed in place, the entry would still
  // be filed under its old key, so a changed copy is put in its place.
  PageSizeDictionaryEntry oCopy(kroPageSizeDictionaryEntry);
  oCopy.SetDimensions(kroWidth, kroLength);
  return ReplaceEntry(kroPageSizeDictionaryEntry, oCopy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetDisplayUnits(const PageSizeDictionaryEntry& kroEntry,
                                                                   const ValueId& kroUnits) {
  PageSizeDictionaryEntry oCopy(kroEntry);
  oCopy.SetDisplayUnits(kroUnits);
  return ReplaceEntry(kroEntry, oCopy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetOverrideDisplayString(const PageSizeDictionaryEntry& kroEntry,
                                                                            const CXString& krcs) {
  PageSizeDictionaryEntry oCopy(kroEntry);
  oCopy.SetOverrideDisplayString(krcs);
  return ReplaceEntry(kroEntry, oCopy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetMsId(const PageSizeDictionaryEntry& kroEntry, int iMsId) {
  PageSizeDictionaryEntry oCopy(kroEntry);
  oCopy.SetMsId(iMsId);
  // The form number is a key of PageSizeMsIdIndex, hence the replacement with new filing.
  return ReplaceEntry(kroEntry, oCopy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetMsFormName(const PageSizeDictionaryEntry& kroEntry,
                                                                 const CXString& krcs) {
  PageSizeDictionaryEntry oCopy(kroEntry);
  oCopy.SetMsFormName(krcs);
  return ReplaceEntry(kroEntry, oCopy);
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetMargins(const PageSizeDictionaryEntry& kroEntry,
                                                              const Dimension& kro1, const Dimension& kro2,
                                                              const Dimension& kro3, const Dimension& kro4) {
  PageSizeDictionaryEntry oCopy(kroEntry);
  oCopy.SetMargins(kro1, kro2, kro3, kro4);
  // Margins are not a key of any index, so the entry need not be filed again.
  const PageSizeDictionaryEntry* kpoStored = m_oDictionary.ChangeNonKeyValuesInEntry(kroEntry, oCopy);
  // If the call hands back the local copy, a reference to it would dangle after the return; the
  // caller's own entry is returned instead.
  return kpoStored != &oCopy ? *kpoStored : kroEntry;
}

const PageSizeDictionaryEntry& PageSizeDictionary::SetPageSizeType(const PageSizeDictionaryEntry& kroEntry,
                                                                   DataModelIds::PageSizeTypeEnum eType) {
  PageSizeDictionaryEntry oCopy(kroEntry);
  // The type is a key of PageSizeTypeIndex, so this change too goes through ReplaceEntry.
  oCopy.SetType(eType);
  return ReplaceEntry(kroEntry, oCopy);
}

// "Label" becomes "custom_size[Label]". AddNewEntry takes its value from the bare name, so the two
// ways of adding a size start from different texts for the same name.
CXString PageSizeDictionary::CreateCustomSizeValueString(const CXString& krcsName) {
  return CXString(u"custom_size[") + krcsName + CXString(u"]");
}

bool PageSizeDictionary::AddCustomSize(const CXString& krcsName, const Dimension& kroWidth, const Dimension& kroLength,
                                       DataModelIds::tagValueEnum eUnits, int iMsId) {
  const ValueId oValue = ValueId::GetValueIdForStringValue(MediaSizeFeature(), CreateCustomSizeValueString(krcsName));
  // An existing size stays as it is, even if the sides given here differ; false tells the caller
  // that nothing was added.
  if (Exists(oValue)) return false;
  Store(std::make_unique<PageSizeDictionaryEntry>(oValue, kroWidth, kroLength, ValueId(eUnits), krcsName, iMsId,
                                                  CXString(), m_oInitialMarginValue, m_oInitialMarginValue,
                                                  m_oInitialMarginValue, m_oInitialMarginValue,
                                                  DataModelIds::PAGE_SIZE_TYPE_ODQ_CUSTOM, CXString(), CXString(), false,
                                                  true),
        true);
  return true;
}

int PageSizeDictionary::GetCustomSizeMsId(const CXString& krcsName) {
  User oUser(CXString(u"PrinterDriver"));
  const CXString csKey(kszGeneratedFormIdsKey);
  const LONG lKnown = oUser.GetUserDataLongFromRegistry(csKey, krcsName, 0, false);
  // A name that already has a number keeps it, so a saved size has the same form number each time
  // it is loaded.
  if (lKnown >= kiFirstCustomFormId) return lKnown;
  LONG lNext = oUser.GetUserDataLongFromRegistry(csKey, CXString(kszNextCustomFormId), 0, false);
  // For a user with no counter yet, the first name gets 10000 and the counter is stored as 10001;
  // the next new name gets 10001.
  if (lNext < kiFirstCustomFormId) lNext = kiFirstCustomFormId;
  // The counter cannot go past the last 32-bit number: no number is given.
  X_VERIFY(lNext < INT32_MAX,
           u"The custom form numbers of this user are used up (\"Next Custom Form Id\" is %ld); '%s' gets none.",
           static_cast<LONG>(lNext), krcsName.GetLpcwstr());
  // The highest number given is 2147483646, because lNext + 1 must still fit in 32 bits. The 0
  // returned here means no form number, and nothing is stored.
  if (lNext >= INT32_MAX) return 0;
  oUser.StoreUserDataLongInRegistry(csKey, krcsName, false, lNext, false);
  oUser.StoreUserDataLongInRegistry(csKey, CXString(kszNextCustomFormId), false, lNext + 1, false);
  return lNext;
}

void PageSizeDictionary::DefaultCustomSizeUnitsChanged(const ValueId& kroUnits) {
  // Any unit other than inches counts as metric. Inches give 215.9 x 279.4 mm, which is 8.5 x 11
  // inches; the others give 210 x 297 mm.
  const bool fInches = kroUnits.GetValueEnum() == DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES;
  const CXString csOverride = m_poProductStringLoader != nullptr
                                  ? m_poProductStringLoader->GetStringForValue(DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)
                                  : CXString();
  // The assignment destroys the previous custom entry, so references obtained from
  // GetCustomPageSizeDictionaryEntryRef before this call must not be used after it.
  m_apoCustomPageSizeEntry = std::make_unique<PageSizeDictionaryEntry>(
      ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM), Thousandths(fInches ? 215900 : 210000),
      Thousandths(fInches ? 279400 : 297000), kroUnits, csOverride, 0, CXString(), m_oInitialMarginValue,
      m_oInitialMarginValue, m_oInitialMarginValue, m_oInitialMarginValue, DataModelIds::PAGE_SIZE_TYPE_PRIVATE,
      CXString(), CXString(), false, true);
}

const PageSizeDictionaryEntry& PageSizeDictionary::GetCustomPageSizeDictionaryEntryRef() const {
  // Made at the first request, with units that follow the operating system's paper sizes, unless
  // DefaultCustomSizeUnitsChanged has already set it. The const_cast requires that the dictionary
  // object itself is not defined const.
  if (!m_apoCustomPageSizeEntry)
    const_cast<PageSizeDictionary*>(this)->DefaultCustomSizeUnitsChanged(
        ValueId(OperatingSystem().UseEnglishPaperSizes() ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES
                                                         : DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS));
  return *m_apoCustomPageSizeEntry;
}
