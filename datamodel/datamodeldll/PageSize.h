#pragma once
// A light handle on one entry of a page-size dictionary: every getter reads
// the entry and every setter asks the dictionary to change it, so all page
// sizes on one entry see a change at once. Two pointers wide; copied freely.
// A page size made by the default constructor is only to be assigned a real
// one: asked anything else it reports and answers neutral values (an
// unspecified value, zero lengths, empty texts) and changes nothing.
#include "CXString.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "HubmodelExport.h"

class PageSizeDictionary;
class PageSizeDictionaryEntry;
class ValueId;

class HUBMODEL_API PageSize {
 public:
  PageSize() : m_poPageSizeDictionary(nullptr), m_kpoPageSizeDictionaryEntry(nullptr) {}
  PageSize(PageSizeDictionary& roDictionary, const PageSizeDictionaryEntry& kroEntry)
      : m_poPageSizeDictionary(&roDictionary), m_kpoPageSizeDictionaryEntry(&kroEntry) {}
  PageSize(const PageSize&) = default;
  PageSize& operator=(const PageSize&) = default;

  const ValueId& GetValueId() const;
  const CXString GetDefaultDisplayString() const;
  // The override display string, else the platform form name, else the default one.
  const CXString GetDisplayString() const;
  const Dimension& GetWidth() const;
  const Dimension& GetLength() const;
  const ValueId& GetDisplayUnits() const;
  int GetMsId() const;
  const CXString& GetMsFormName() const;
  const CXString& GetMsPageMediaSizeOptionName() const;
  bool IsPredefinedMsOptionName() const;
  DataModelIds::PageSizeTypeEnum GetType() const;
  const CXString GetAdobeNameString() const;
  // The entry's margins; those equal to the dictionary's unset marker are
  // replaced by the dictionary's default margins.
  void GetMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const;
  CXString GetDumpDisplayString(bool fVerbose) const;

  void SetDimensions(const Dimension& kroWidth, const Dimension& kroLength);
  void SetDisplayUnits(const ValueId& kroUnits);
  void SetOverrideDisplayString(const CXString& krcs);
  void SetMsId(int iMsId);
  void SetMsFormName(const CXString& krcs);
  void SetMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3, const Dimension& kro4);
  void SetType(DataModelIds::PageSizeTypeEnum eType);

  // The same entry, or entries with the same page-size value.
  bool operator==(const PageSize& kroOther) const;
  // By page-size value, those without an entry first.
  bool operator<(const PageSize& kroOther) const;

 private:
  bool HasDictionaryAndEntry() const {
    return m_poPageSizeDictionary != nullptr && m_kpoPageSizeDictionaryEntry != nullptr;
  }

  PageSizeDictionary* m_poPageSizeDictionary;
  const PageSizeDictionaryEntry* m_kpoPageSizeDictionaryEntry;
};
