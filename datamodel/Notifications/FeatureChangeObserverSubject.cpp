/*
 * Holds what an observer registers for and what a notification is about: an instance, a setting
 * and a change. Construction rewrites a capability as the feature it belongs to, then derives the
 * wildcard flag and the hash from the final parts. Exact equality and order start with that hash,
 * while the wildcard comparisons go part by part. Each comparison first checks that the other
 * subject is of the same kind, since the cast after it relies on that.
 */
#include "FeatureChangeObserverSubject.h"

#include "CoreDllPerThreadStorage.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace DM = DataModelIds;

FeatureChangeObserverSubject::FeatureChangeObserverSubject(const SettingsInstanceId& kroInstance,
                                                           const SettingIdentifier& kroSetting,
                                                           const FeatureChangeId& kroChange)
    : IObserverSubject(IOSET_FEATURECHANGE, false),
      m_oSettingWithContext(kroSetting),
      m_oFeatureChangeId(kroChange),
      m_oSettingsInstanceId(kroInstance),
      m_uiHashValue(0) {
  // The flag and the hash given above are placeholders; the subject is not usable before this
  // call.
  Initialize();
}

FeatureChangeObserverSubject::FeatureChangeObserverSubject(const SettingsInstanceId& kroInstance,
                                                           SettingIdentifier&& rroSetting,
                                                           const FeatureChangeId& kroChange)
    : IObserverSubject(IOSET_FEATURECHANGE, false),
      m_oSettingWithContext(std::move(rroSetting)),
      m_oFeatureChangeId(kroChange),
      m_oSettingsInstanceId(kroInstance),
      m_uiHashValue(0) {
  Initialize();
}

FeatureChangeObserverSubject::~FeatureChangeObserverSubject() = default;

// The order matters: the change is chosen from the capability's type, then the setting is
// replaced, and the flag and hash are taken last so that they describe the stored parts.
void FeatureChangeObserverSubject::Initialize() {
  if (m_oSettingWithContext.IsCapabilityIdentifier()) {
    // Only a changed value is translated, and only for three capability types. A value change of
    // CAPTYPE_REQUIRED_FEATURES, say, becomes FEAT_CHANGE_REQUIRED_FEATURES_CHANGED on the
    // feature; other types and other changes keep the change they came with.
    if (m_oFeatureChangeId.GetFeatureChangeEnum() == DM::FEAT_CHANGE_VALUE_CHANGED) {
      switch (m_oSettingWithContext.GetCapabilityTypeEnum()) {
        case DM::CAPTYPE_SUPPORTED_FEATURES:
          m_oFeatureChangeId = FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED);
          break;
        case DM::CAPTYPE_REQUIRED_FEATURES:
          m_oFeatureChangeId = FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED);
          break;
        case DM::CAPTYPE_USER_DEFINABLE:
          m_oFeatureChangeId = FeatureChangeId(DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED);
          break;
        default:
          break;
      }
    }
    // The capability's type can no longer be read from the setting after this, so the switch has
    // to come first.
    m_oSettingWithContext = m_oSettingWithContext.GetFeatureIdWithContextFromCapability();
  }
  SetHasWildcards(m_oSettingsInstanceId.IsWildcard() || m_oFeatureChangeId.IsWildcard() ||
                  m_oSettingWithContext.ContainsWildcards());
  m_uiHashValue =
      CalculateHashValue(m_oSettingWithContext.GetSettingIdWithContextChecksum(), m_oFeatureChangeId, m_oSettingsInstanceId);
}

// Static, so that the manager can work out a subject's hash without building it. The caller must
// pass parts that are already normalised.
DWORD FeatureChangeObserverSubject::CalculateHashValue(unsigned int uiSettingChecksum, const FeatureChangeId& kroChange,
                                                       const SettingsInstanceId& kroInstance) {
  // The 32-bit wrap is taken in unsigned arithmetic; the step itself reads
  // the sum as signed.
  const uint32_t e = uiSettingChecksum + kroChange.GetValueForChecksum() * 13312u + kroInstance.GetValueForChecksum() * 7168u;
  const int64_t es = static_cast<int32_t>(e);
  // Computes 16807 times the sum modulo 2147483647 by splitting the sum at 127773. A sum of 127774
  // gives q = 1, r = 1 and 16807 - 2836 = 13971.
  const int64_t q = es / 127773;
  const int64_t r = es % 127773;
  int64_t h = 16807 * r - 2836 * q;
  // One addition is enough to bring a negative result into range: a sum of 127773 gives q = 1, r =
  // 0 and -2836, which becomes 2147480811.
  if (h < 0) h += 2147483647;
  return static_cast<DWORD>(h);
}

bool FeatureChangeObserverSubject::CheckSameKind(const IObserverSubject& kroRightHandSide, int) const {
  X_ASSERT((IObserverSubject::IOSET_FEATURECHANGE == kroRightHandSide.GetIObserverSubjectType()),
           u"Not expecting to get called with different types of IObserverSubjects in this method. Events and "
           u"FeatureChanges are not mixed in Marrow. If you see this assertion see Selvo or Dorrin and perhaps this "
           u"test needs to be returned to free builds. The subjects are '%s' and '%s'.",
           kroRightHandSide.GetDumpDisplayString(true).GetLpcwstr(), GetDumpDisplayString(true).GetLpcwstr());
  // The answer repeats the asserted condition, so a subject of another kind makes the comparison
  // false instead of being cast to the wrong class.
  return IObserverSubject::IOSET_FEATURECHANGE == kroRightHandSide.GetIObserverSubjectType();
}

bool FeatureChangeObserverSubject::IsEqual(const IObserverSubject& kroOther) const {
  if (!CheckSameKind(kroOther, 0)) return false;
  const auto& ko = static_cast<const FeatureChangeObserverSubject&>(kroOther);
  // Different hashes settle most unequal pairs at once. Equal hashes prove nothing, as different
  // subjects can share one, so the parts are still compared.
  return m_uiHashValue == ko.m_uiHashValue && m_oFeatureChangeId == ko.m_oFeatureChangeId &&
         m_oSettingsInstanceId == ko.m_oSettingsInstanceId && m_oSettingWithContext == ko.m_oSettingWithContext;
}

bool FeatureChangeObserverSubject::IsEqualWithWildcards(const IObserverSubject& kroOther) const {
  if (!CheckSameKind(kroOther, 1)) return false;
  const auto& ko = static_cast<const FeatureChangeObserverSubject&>(kroOther);
  // The hash must stay out of this: a subject with FEAT_CHANGE_ANY and one with
  // FEAT_CHANGE_VALUE_CHANGED may match although they hash differently.
  return m_oFeatureChangeId.IsEqualWithWildcards(ko.m_oFeatureChangeId) &&
         m_oSettingsInstanceId.IsEqualWithWildcards(ko.m_oSettingsInstanceId) &&
         m_oSettingWithContext.IsEqualWithWildcards(ko.m_oSettingWithContext);
}

bool FeatureChangeObserverSubject::IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& kroOther) const {
  if (!CheckSameKind(kroOther, 2)) return false;
  // The flag, set once from all three parts, spares testing each when clear.
  if (HasWildcards()) {
    // These assertions report which part holds the wildcard; they do not change the answer, which
    // the parts' own rules give below.
    X_ASSERT((!m_oSettingsInstanceId.IsWildcard()),
             u"Only expect to see a wildcard in the right-hand object of this method, not on the left "
             u"('this' object): %s",
             m_oSettingsInstanceId.GetEnumDebugDisplayString().GetLpcwstr());
    X_ASSERT((!m_oFeatureChangeId.IsWildcard()),
             u"Only expect to see a wildcard in the right-hand object of this method, not on the left "
             u"('this' object): %s",
             m_oFeatureChangeId.GetDumpDisplayString(true).GetLpcwstr());
    X_ASSERT((!m_oSettingWithContext.ContainsWildcards()),
             u"Only expect to see a wildcard in the right-hand object of this method, not on the left "
             u"('this' object): %s",
             m_oSettingWithContext.GetDumpDisplayString().GetLpcwstr());
  }
  const auto& ko = static_cast<const FeatureChangeObserverSubject&>(kroOther);
  return m_oFeatureChangeId.IsEqualWithWildcardsOnlyOnRight(ko.m_oFeatureChangeId) &&
         m_oSettingsInstanceId.IsEqualWithWildcardsOnlyOnRight(ko.m_oSettingsInstanceId) &&
         m_oSettingWithContext.IsEqualWithWildcardsOnlyOnRight(ko.m_oSettingWithContext);
}

bool FeatureChangeObserverSubject::GetWildcardMatchKey(ULONGLONG& ruiKey) const {
  bool fFeature = false;
  int32_t iValue = 0;
  if (!m_oSettingWithContext.GetLastMatchItem(fFeature, iValue)) return false;
  // Packs the kind from bit 40 up, the feature flag in bit 32 and the value in the low 32 bits. A
  // feature with value 5 gives 0x100000005 below the kind. The cast to uint32_t keeps a negative
  // value from spreading its sign into the upper fields.
  ruiKey = (static_cast<ULONGLONG>(GetIObserverSubjectType()) << 40) | (static_cast<ULONGLONG>(fFeature) << 32) |
           static_cast<uint32_t>(iValue);
  return true;
}

bool FeatureChangeObserverSubject::LessThan(const IObserverSubject& kroOther) const {
  if (!CheckSameKind(kroOther, 3)) return false;
  const auto& ko = static_cast<const FeatureChangeObserverSubject&>(kroOther);
  // The order is by hash first and so has no meaning for a reader; it serves sorted look-up. The
  // parts break ties, which keeps subjects with equal hashes apart, in step with IsEqual.
  if (m_uiHashValue != ko.m_uiHashValue) return m_uiHashValue < ko.m_uiHashValue;
  if (m_oSettingsInstanceId != ko.m_oSettingsInstanceId) return m_oSettingsInstanceId < ko.m_oSettingsInstanceId;
  if (m_oFeatureChangeId != ko.m_oFeatureChangeId) return m_oFeatureChangeId < ko.m_oFeatureChangeId;
  return m_oSettingWithContext < ko.m_oSettingWithContext;
}

std::unique_ptr<IObserverSubject> FeatureChangeObserverSubject::Clone() const {
  return std::unique_ptr<IObserverSubject>(new FeatureChangeObserverSubject(*this));
}

CXString FeatureChangeObserverSubject::GetDumpDisplayString(bool fVerbose) const {
  return OrdanUtilities::SafeFormatString(u"FeatureChangeObserverSubject: %s | %s | %s",
                                          m_oSettingsInstanceId.GetEnumDebugDisplayString().GetLpcwstr(),
                                          m_oFeatureChangeId.GetDumpDisplayString(fVerbose).GetLpcwstr(),
                                          m_oSettingWithContext.GetDumpDisplayString().GetLpcwstr());
}

FeatureChangeObserverSubject FeatureChangeObserverSubject::WithInstanceAndChange(const SettingsInstanceId& kroInstance,
                                                                                 const FeatureChangeId& kroChange) const {
  // Goes through the constructor so that the flag and hash fit the new parts. The stored setting
  // is already a feature, so the given change is not translated again. The setting is copied, as a
  // registration makes many subjects from one.
  return FeatureChangeObserverSubject(kroInstance, m_oSettingWithContext, kroChange);
}

void* FeatureChangeObserverSubject::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_FEATURECHANGEOBSERVERSUBJECT, size);
}

// Must name the pool that operator new took the block from, with the block's size.
void FeatureChangeObserverSubject::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_FEATURECHANGEOBSERVERSUBJECT, pBlock, size);
}
