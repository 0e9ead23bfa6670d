#pragma once
// One setting of one settings instance changed in one way: what observers
// register for (wildcards allowed) and what a feature-change notification is
// about (no wildcards). A capability identifier is stored as its feature
// form, with a value change turned into the capability's own kind of change.
// The hash is fixed at construction. Objects live in the calling thread's
// pool of the model library.
#include <cstddef>
#include <memory>

#include "FeatureChangeId.h"
#include "HubmodelExport.h"
#include "IObserverSubject.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"

class HUBMODEL_API FeatureChangeObserverSubject : public IObserverSubject {
 public:
  FeatureChangeObserverSubject(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                               const FeatureChangeId& kroChange);
  FeatureChangeObserverSubject(const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                               const FeatureChangeId& kroChange);
  FeatureChangeObserverSubject(const FeatureChangeObserverSubject&) = default;
  FeatureChangeObserverSubject& operator=(const FeatureChangeObserverSubject&) = default;
  ~FeatureChangeObserverSubject() override;

  DWORD GetHashValue() const override { return m_uiHashValue; }
  bool IsEqual(const IObserverSubject& kroOther) const override;
  bool IsEqualWithWildcards(const IObserverSubject& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& kroOther) const override;
  bool LessThan(const IObserverSubject& kroOther) const override;
  std::unique_ptr<IObserverSubject> Clone() const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;
  DWORD GetSubjectEnum() const override { return static_cast<DWORD>(m_oSettingWithContext.GetLeafFeatureEnum()); }
  // The setting's last item (SettingIdentifier::GetLastMatchItem).
  bool GetWildcardMatchKey(ULONGLONG& ruiKey) const override;

  const SettingIdentifier& GetSettingIdWithContext() const { return m_oSettingWithContext; }
  const FeatureChangeId& GetFeatureChangeId() const { return m_oFeatureChangeId; }
  const SettingsInstanceId& GetSettingsInstanceId() const { return m_oSettingsInstanceId; }
  // A copy with another instance and change, hash and wildcard flag anew.
  FeatureChangeObserverSubject WithInstanceAndChange(const SettingsInstanceId& kroInstance,
                                                     const FeatureChangeId& kroChange) const;

  // The hash of a triple; one Park-Miller step over checksum, change and instance.
  static DWORD CalculateHashValue(unsigned int uiSettingChecksum, const FeatureChangeId& kroChange,
                                  const SettingsInstanceId& kroInstance);

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  void Initialize();
  bool CheckSameKind(const IObserverSubject& kroOther, int iWhich) const;

  SettingIdentifier m_oSettingWithContext;
  FeatureChangeId m_oFeatureChangeId;
  SettingsInstanceId m_oSettingsInstanceId;
  DWORD m_uiHashValue;
};
