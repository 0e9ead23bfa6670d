#pragma once
// An ordered collection of contexts (setting identifiers naming where a
// feature lives; the empty path is the job level), duplicates kept. Once a
// wildcard context was added, Contains answers by wildcard comparison for
// good. The 51 predefined sets are built once per thread on first use and
// live as long as the thread's storage.
#include <cstddef>
#include <vector>

#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class ContextSetIterator;

// One context of a predefined set: its features, 0 after the last.
struct PredefinedContextSetRow {
  int32_t nKey;
  const char* pszName;
  int32_t anFeatures[4];
};

class HUBMODEL_API ContextSet {
 public:
  ContextSet() = default;
  ContextSet(const ContextSet&) = default;
  ContextSet(ContextSet&& rroOther) noexcept;
  ContextSet& operator=(const ContextSet& kroOther);
  ContextSet& operator=(ContextSet&& rroOther) noexcept;
  ~ContextSet() = default;

  // Appends; a context with a list item id is reported and added all the same.
  void Add(SettingIdentifier&& rroContextToAdd);
  // Item ids of the query are ignored.
  bool Contains(const SettingIdentifier& kroContext) const;
  // Contains(kroSetting.GetContextCopy()), without making the copies: rules
  // ask it of every setting whose value changes.
  bool ContainsContextOf(const SettingIdentifier& kroSetting) const;
  void Erase(const SettingIdentifier& kroContext);
  void Clear() { m_vContexts.clear(); }
  unsigned int GetSize() const { return static_cast<unsigned int>(m_vContexts.size()); }
  ContextSetIterator GetIterator() const;
  ContextSet operator|(const ContextSet& kroOther) const;
  bool operator==(const ContextSet& kroOther) const;
  bool operator<(const ContextSet& kroOther) const;
  void Dump() const {}

  static const ContextSet& Job();
  static const ContextSet& FrontCover();
  static const ContextSet& BackCover();
  static const ContextSet& AnyCover();
  static const ContextSet& AnyInsert();
  static const ContextSet& AnyException();
  static const ContextSet& AnyUIException();
  static const ContextSet& JobEffectiveMediaCol();
  static const ContextSet& FrontCoverEffectiveMediaCol();
  static const ContextSet& BackCoverEffectiveMediaCol();
  static const ContextSet& AnyCoverMediaCol();
  static const ContextSet& AnyCoverEffectiveMediaCol();
  static const ContextSet& AnyInsertMediaCol();
  static const ContextSet& AnyInsertEffectiveMediaCol();
  static const ContextSet& AnyExceptionEffectiveMediaCol();
  static const ContextSet& AnyJobOrSpecialPage();
  static const ContextSet& AnySpecialPage();
  static const ContextSet& AnyJobOrUISpecialPage();
  static const ContextSet& AnyJobOrSpecialPageMediaCol();
  static const ContextSet& AnyJobOrSpecialPageEffectiveMediaCol();
  static const ContextSet& AnySpecialPageEffectiveMediaCol();
  static const ContextSet& AnyJobOrCoverOrException();
  static const ContextSet& AnyJobOrCoverOrExceptionEffectiveMediaCol();
  static const ContextSet& AnyJobOrException();
  static const ContextSet& AnyJobOrUIException();
  static const ContextSet& AnyJobOrCover();
  static const ContextSet& AnyJobOrCoverMediaCol();
  static const ContextSet& AnyJobOrCoverEffectiveMediaCol();
  static const ContextSet& AnyEditableMediaColParent();
  static const ContextSet& AnyEditableMediaCol();
  static const ContextSet& AnyEditableEffectiveCol();
  static const ContextSet& AnyEditableEffectiveMediaCol();
  static const ContextSet& AnyEditableMediaColExceptJob();
  static const ContextSet& AnyEditableMediaColParentExceptJob();
  static const ContextSet& AnyEditableEffectiveMediaColExceptJob();
  static const ContextSet& AnyColorAdjustmentsCol();
  static const ContextSet& AnyAdjustCustomColorCol();
  static const ContextSet& AnyJobSpecialPagePadPrinting();
  static const ContextSet& AnyJobSpecialPagePadPrintingMediaCol();
  static const ContextSet& AnyJobSpecialPagePadPrintingEffectiveMediaCol();
  static const ContextSet& AnyJobOrExceptionMediaCol();
  static const ContextSet& AnyJobOrExceptionEffectiveMediaCol();
  static const ContextSet& AnyInputTrayMediaCol();
  static const ContextSet& AnyInputTrayEffectiveMediaCol();
  static const ContextSet& AnyHighlightMapCustomCol();
  static const ContextSet& AnyHighlightMapCustomUICol();
  static const ContextSet& AnyHighlightMapSrgbCol();
  static const ContextSet& AnyHighlightMapHsvCol();
  static const ContextSet& AnySpecialPagePadPrintingMediaColExceptJob();
  static const ContextSet& AnyEditableMediaColParentExceptInputTraysCol();
  static const ContextSet& AnySpecialPageMediaCol();

  // The predefined set of a key (0 to 52, not 20 and 30), built on first use.
  static const ContextSet& GetPredefined(int iKey);
  // One row per context, in the order the sets add them.
  static const PredefinedContextSetRow* GetPredefinedContextSetRows();
  static size_t GetPredefinedContextSetRowCount();

 private:
  friend class ContextSetIterator;
  std::vector<SettingIdentifier> m_vContexts;
  bool m_fHasWildcards = false;
};
