#pragma once
// The handle on one named paper (a stock): an entry of the printer's list
// ("media-col-database") or of the user's list ("kvnd-user-paper-col" /
// "media-col-database") in the current settings. The item keeps where its
// entry lives, the paper's name and what the last device check found; the
// paper's attributes stay in the store and are read and written there.
// Items compare by the display strings of their names, without regard to
// letter case. Store failures pass through as the store's exceptions.
#include <vector>

#include "CXString.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

class FeatureServices;
class Settings;

// Nothing derives from an item: its destructor is not virtual.
class HUBMODEL_API NamedPaperItem final {
 public:
  // The entry at the path; the name is read from the store.
  NamedPaperItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext);
  // Entry uiIndex of the user's or the printer's list; the name is read.
  NamedPaperItem(Settings& roSettings, unsigned int uiIndex, bool fUserPaper);
  // Path, name and temporary flag; the in-job flag and the device findings
  // belong to the original alone.
  NamedPaperItem(const NamedPaperItem& kroOther);
  ~NamedPaperItem();
  // Takes the other's store contents (nothing when both share one store),
  // path and name; flags and findings stay.
  NamedPaperItem& operator=(const NamedPaperItem& kroOther);

  // A new user paper with the name, created at the end of the user list.
  static OdqUniquePtr<NamedPaperItem> CreateNewItem(Settings& roSettings, const ValueId& kroName);
  // A new user paper at the end of the user list with every attribute of the
  // source entry (of either list) and the given name.
  static OdqUniquePtr<NamedPaperItem> CreateCopyButWithDifferentName(const NamedPaperItem& kroSource,
                                                                     const ValueId& kroName);

  // The path of a list without item index.
  static SettingIdentifier GetListFeatureIdWithContext(bool fUserPaper);

  virtual CXString GetDumpDisplayString(bool fDetail) const;
  virtual void Dump(bool) const {}

  const ValueId& GetName() const { return m_oName; }
  const SettingIdentifier& GetFeatureIdWithContext() const { return m_oFeatureIdWithContext; }
  // Points the item at another entry; the store is not touched.
  void SetFeatureIdWithContext(const SettingIdentifier& kroFeatureIdWithContext);
  // Names the item and writes the name ("media-key") into its entry.
  void SetNameInSettings(const ValueId& kroName);
  // Reads the name from the entry; unspecified when the entry has none.
  void ReinitializeFromSettings();

  bool IsTemporary() const { return m_fTemporary; }
  void SetIsTemporary(bool fTemporary) { m_fTemporary = fTemporary; }
  bool IsUsedInJob() const { return m_fUsedInJob; }
  void SetIsUsedInJob(bool fUsedInJob) { m_fUsedInJob = fUsedInJob; }

  // The entry holds its name and nothing that describes a paper.
  bool IsNameOnly() const;

  bool ContainsUnsupportedFeatures() const;
  bool ContainsUnsupportedValues() const;
  // Null until something was marked.
  const std::vector<FeatureId>* GetUnsupportedFeatures() const { return m_apvUnsupportedFeatures.get(); }
  const std::vector<FeatureId>* GetFeaturesWithUnsupportedValues() const {
    return m_apvFeaturesWithUnsupportedValues.get();
  }
  // A feature marked twice is listed twice.
  void IdentifyFeatureAsUnsupported(const FeatureId& kroFeature);
  void IdentifyFeatureAsHavingAnUnsupportedValue(const FeatureId& kroFeature);
  // Forgets the last findings (the lists stay allocated); the check proper
  // fills them again.
  void ValidateAgainstCurrentDevice(FeatureServices& roFeatureServices);

  bool operator==(const NamedPaperItem& kroOther) const;
  bool operator<(const NamedPaperItem& kroOther) const;

 private:
  // A new entry at the end of a list, named.
  NamedPaperItem(Settings& roSettings, const ValueId& kroName, bool fUserPaper);
  // A new user entry at the end of the user list, copied from the source.
  NamedPaperItem(const NamedPaperItem& kroSource, const ValueId& kroName);

  // The entry's "media-col" member, or its effective one.
  SettingIdentifier GetMediaColMember(DataModelIds::tagFeatureEnum eFeature) const;
  SettingIdentifier GetEffectiveMediaColMember(DataModelIds::tagFeatureEnum eFeature) const;
  // The list path with the index of the entry the list will add next.
  static SettingIdentifier GetNextEntryOfList(const Settings& kroSettings, bool fUserPaper);

  Settings& m_roSettings;
  SettingIdentifier m_oFeatureIdWithContext;
  ValueId m_oName;
  bool m_fTemporary = false;
  bool m_fUsedInJob = false;
  OdqUniquePtr<std::vector<FeatureId>> m_apvUnsupportedFeatures;
  OdqUniquePtr<std::vector<FeatureId>> m_apvFeaturesWithUnsupportedValues;
};
