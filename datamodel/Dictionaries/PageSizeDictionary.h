#pragma once
// The model's vocabulary of named paper sizes, owned by whoever builds it
// (not per thread). Built from the named page-size table (in full, or Letter
// and A4 alone) plus the custom sizes the current user saved; sizes found at
// run time are added to it. Entries are only added and changed, never
// removed, and stay valid as long as the dictionary. Value 6730 (the custom
// page size) answers from an entry kept outside the store.
//
// Found by value (Letter for a value it does not hold), by the dimension
// key, by type, and through indexes made on first use by platform paper
// number, form name, the maker's name and the Print Schema option name.
#include <memory>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "Dictionary.h"
#include "Dimension.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class PageSize;
class PageSizeDimensionIndex;
class PageSizeMsFormNameIndex;
class PageSizeMsIdIndex;
class PageSizeOptionNameIndex;
class PageSizeOrdanNameIndex;
class PageSizeTypeIndex;
class PageSizeValueEnumIndex;
class ProductStringLoader;
class ValueId;

class HUBMODEL_API PageSizeDictionary {
 public:
  typedef std::vector<const PageSizeDictionaryEntry*> EntryVector;

  // The loader (may be null) gives the override display strings.
  PageSizeDictionary(ProductStringLoader* poProductStringLoader, bool fAllNamedSizes);
  virtual ~PageSizeDictionary();
  PageSizeDictionary(const PageSizeDictionary&) = delete;
  PageSizeDictionary& operator=(const PageSizeDictionary&) = delete;
  virtual void Dump() const {}

  bool Exists(const ValueId& kroValue) const;
  const PageSizeDictionaryEntry& GetPageSizeEntryRef(const ValueId& kroValue) const;

  // None of these raise: an absent key gives false or an empty vector.
  bool AnyExist(const Dimension& kroWidth, const Dimension& kroLength) const;
  bool AnyExist(DataModelIds::PageSizeTypeEnum eType) const;
  // Always false for 0.
  bool AnyExist(int iMsId) const;
  // The maker's name or the platform form name.
  bool AnyExist(const CXString& krcsName) const;
  bool AnyExists(const CXString& krcsOptionName) const;
  EntryVector GetPageSizeEntryRefs(const Dimension& kroWidth, const Dimension& kroLength) const;
  EntryVector GetPageSizeEntryRefs(DataModelIds::PageSizeTypeEnum eType) const;
  EntryVector GetPageSizeEntryRefs(int iMsId) const;
  // Those under the maker's name, then those under the form name.
  EntryVector GetPageSizeEntryRefs(const CXString& krcsName) const;
  EntryVector GetPageSizeOptionEntryRefs(const CXString& krcsOptionName) const;

  // The page sizes of the entries GetPageSizeEntryRefs gives, in its order,
  // less those flagged for deletion, appended: one search of the index and
  // no vector of entries. Nothing for 0.
  void AppendPageSizes(int iMsId, std::vector<PageSize>& rvPageSizes);
  // The same by a key of GetDimensionKey, so that one rounding of the sides
  // serves several dictionaries.
  void AppendPageSizesWithDimensionKey(int iDimensionKey, std::vector<PageSize>& rvPageSizes);
  // The key under which sizes of these sides are found (either orientation).
  static int GetDimensionKey(const Dimension& kroWidth, const Dimension& kroLength);

  const Dimension& GetInitialMarginValue() const { return m_oInitialMarginValue; }
  void GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const;
  void SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3, const Dimension& kro4);

  // A size found outside the table: custom kinds always get a new entry;
  // other types complete the first non-custom entry of the same size, or
  // get a new value named after the display name (or form name, or text 713).
  const PageSizeDictionaryEntry& AddNewEntry(const Dimension& kroWidth, const Dimension& kroLength,
                                             const ValueId& kroDisplayUnits, DataModelIds::PageSizeTypeEnum eType,
                                             const CXString& krcsDisplayName, int iMsId, const CXString& krcsMsFormName);
  // A copy, under the store's lock; a value already held raises
  // ExceptionDuplicateDictionaryIndexEntry.
  const PageSizeDictionaryEntry& AddNewEntry(const PageSizeDictionaryEntry& kroEntry);
  const PageSizeDictionaryEntry& ReplaceEntry(const PageSizeDictionaryEntry& kroStored,
                                              const PageSizeDictionaryEntry& kroReplacement);

  // Each changes one field of a stored entry and files it again.
  const PageSizeDictionaryEntry& SetDimensions(const PageSizeDictionaryEntry& kroEntry, const Dimension& kroWidth,
                                               const Dimension& kroLength);
  const PageSizeDictionaryEntry& SetDisplayUnits(const PageSizeDictionaryEntry& kroEntry, const ValueId& kroUnits);
  const PageSizeDictionaryEntry& SetOverrideDisplayString(const PageSizeDictionaryEntry& kroEntry, const CXString& krcs);
  const PageSizeDictionaryEntry& SetMsId(const PageSizeDictionaryEntry& kroEntry, int iMsId);
  const PageSizeDictionaryEntry& SetMsFormName(const PageSizeDictionaryEntry& kroEntry, const CXString& krcs);
  const PageSizeDictionaryEntry& SetMargins(const PageSizeDictionaryEntry& kroEntry, const Dimension& kro1,
                                            const Dimension& kro2, const Dimension& kro3, const Dimension& kro4);
  const PageSizeDictionaryEntry& SetPageSizeType(const PageSizeDictionaryEntry& kroEntry,
                                                 DataModelIds::PageSizeTypeEnum eType);

  // A user-defined size; false when its value ("custom_size[<name>]") is held.
  bool AddCustomSize(const CXString& krcsName, const Dimension& kroWidth, const Dimension& kroLength,
                     DataModelIds::tagValueEnum eUnits, int iMsId);
  // Rebuilds the custom page-size entry: Letter for inches, else A4.
  void DefaultCustomSizeUnitsChanged(const ValueId& kroUnits);

  static CXString CreateCustomSizeValueString(const CXString& krcsName);
  // The platform paper number of a named custom size, from 10000 up, kept in
  // the user's registry data. 0 (after a report) when the counter is spent.
  static int GetCustomSizeMsId(const CXString& krcsName);

  // Sides of saved custom sizes must lie in this range (thousandths of a millimetre).
  static constexpr int32_t kMinimumCustomSide = 1;
  static constexpr int32_t kMaximumCustomSide = 32766000;

 private:
  void AddEntry(DataModelIds::tagValueEnum eValue, int iWidth, int iLength, DataModelIds::tagValueEnum eUnits,
                DataModelIds::PageSizeTypeEnum eType, const CXString& krcsAdobeName, const CXString& krcsOptionName,
                bool fPredefined, int iMsId);
  void AddSavedCustomSizes();
  PageSizeMsIdIndex* GetPageSizeMsIdIndex() const;
  PageSizeMsFormNameIndex* GetPageSizeMsFormNameIndex() const;
  PageSizeOrdanNameIndex* GetPageSizeOrdanNameIndex() const;
  PageSizeOptionNameIndex* GetPageSizeOptionNameIndex() const;
  const PageSizeDictionaryEntry& GetCustomPageSizeDictionaryEntryRef() const;
  const PageSizeDictionaryEntry& Store(std::unique_ptr<PageSizeDictionaryEntry> apoEntry, bool fLock);

  mutable Dictionary<PageSizeDictionaryEntry> m_oDictionary;
  ProductStringLoader* m_poProductStringLoader;
  PageSizeValueEnumIndex* m_poPageSizeValueEnumIndex;
  PageSizeDimensionIndex* m_poPageSizeDimensionIndex;
  PageSizeTypeIndex* m_poPageSizeTypeIndex;
  mutable PageSizeMsIdIndex* m_poPageSizeMsIdIndex;
  mutable PageSizeMsFormNameIndex* m_poPageSizeMsFormNameIndex;
  mutable PageSizeOptionNameIndex* m_poPageSizeOptionNameIndex;
  mutable PageSizeOrdanNameIndex* m_poPageSizeOrdanNameIndex;
  Dimension m_oInitialMarginValue;
  Dimension m_aoDefaultMargins[4];
  mutable std::unique_ptr<PageSizeDictionaryEntry> m_apoCustomPageSizeEntry;
};
