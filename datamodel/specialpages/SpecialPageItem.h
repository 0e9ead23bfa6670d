#pragma once
// One special page of a settings object (an exception, an insert, a cover):
// the settings it lives in, its address there (the list's root identifier
// with the item's list-of-values index as the leaf), that index, and what
// the current edit has done to it. The status means something only between
// the start of an edit and the rebuild of the list that ends it.
// Summary rows refer to items and never own them.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class Dimension;
class FeatureId;
class Settings;

class HUBMODEL_API SpecialPageItem {
 public:
  // The status values and their dump marks are fixed.
  enum ProcessingStatus : int32_t {
    PROCESSING_STATUS_UNCHANGED = 1,
    PROCESSING_STATUS_NEW = 2,
    PROCESSING_STATUS_MODIFIED = 3,
    PROCESSING_STATUS_TO_BE_DELETED = 4,
  };

  virtual ~SpecialPageItem();

  // "Settings Index: %ld, <identifier>" with the status mark.
  virtual CXString GetDumpDisplayString(bool fVerbose) const;
  virtual void Dump(bool fVerbose) const = 0;
  virtual const SettingIdentifier& GetRootFeatureIdWithContext() const = 0;
  virtual const FeatureId& GetRootFeatureId() const = 0;
  // The feature inside an item that says where the special page goes; null
  // for a kind without one.
  virtual const FeatureId* GetLocationFeatureIdPtr() const = 0;
  virtual const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const = 0;

  uint32_t GetIndexInSettings() const { return m_uiIndexInSettings; }
  const SettingIdentifier& GetFeatureIdWithContext() const { return m_oFeatureIdWithContext; }
  ProcessingStatus GetProcessingStatus() const { return m_eProcessingStatus; }
  void SetProcessingStatus(ProcessingStatus eStatus) { m_eProcessingStatus = eStatus; }
  // Also takes the index from the identifier's leaf.
  void SetFeatureIdWithContext(const SettingIdentifier& kroFeatureIdWithContext);

  // The leaf's list-of-values index; 0 after a report when the leaf has none.
  static uint32_t DeriveIndexInSettingsFromFeatureIdWithContext(
      const SettingIdentifier& kroFeatureIdWithContext);

  // True when the item's paper size is known ("media" specified, or both
  // "media-col" dimensions); otherwise writes both dimensions and answers false.
  bool EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight);

 protected:
  SpecialPageItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext);
  SpecialPageItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext,
                  uint32_t uiIndexInSettings);
  SpecialPageItem(const SpecialPageItem& kroOther);
  // The target keeps its own settings.
  SpecialPageItem& operator=(const SpecialPageItem& kroOther);
  // Equal addresses.
  bool operator==(const SpecialPageItem& kroOther) const;
  // Items have no order: reported, false.
  bool operator<(const SpecialPageItem& kroOther) const;

  Settings& GetSettings() { return m_roSettings; }
  const Settings& GetSettings() const { return m_roSettings; }

  // Reloads the derived item's members from the settings at its address.
  virtual void ReinitializeFromSettings() = 0;

  SettingIdentifier m_oFeatureIdWithContext;

 private:
  uint32_t DeriveIndexInSettingsFromFeatureIdWithContext() const;

  Settings& m_roSettings;
  uint32_t m_uiIndexInSettings;
  ProcessingStatus m_eProcessingStatus;
};
