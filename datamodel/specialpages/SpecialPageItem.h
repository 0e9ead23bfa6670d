#pragma once
// One special page of a settings instance (an exception page entry, an
// insert): the entry's index in its settings list. The summary rows refer
// to it and never own it.
#include "HubmodelExport.h"

class HUBMODEL_API SpecialPageItem {
 public:
  explicit SpecialPageItem(unsigned int uiIndexInSettings);
  virtual ~SpecialPageItem();

  // The entry's index in "page-overrides" or "insert-sheet".
  unsigned int GetIndexInSettings() const { return m_uiIndexInSettings; }

  SpecialPageItem(const SpecialPageItem&) = delete;
  SpecialPageItem& operator=(const SpecialPageItem&) = delete;

 private:
  unsigned int m_uiIndexInSettings;
};
