#include "SettingIdentifierIterator.h"

#include "CapabilityId.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "OrdanAssert.h"

namespace {

const char16_t kBeyondTheEndTest[] =
    u"Caller attempted to test the next attribute in a SettingIdentifier when the SettingIdentifierIterator "
    u"was beyond "
    u"the end. See SettingIdentifierIterator in the Marrow online documentation for correct usage.";

}  // namespace

SettingIdentifierIterator::SettingIdentifierIterator(const SettingIdentifier& kroSettingIdentifier)
    : m_kpvFeatIndexPairs(&kroSettingIdentifier.GetFeatIndexPairs()),
      m_eCapabilityType(kroSettingIdentifier.GetCapabilityTypeEnum()),
      m_itCurrentPair(m_kpvFeatIndexPairs->begin()) {}

bool SettingIdentifierIterator::IsBeyondTheEnd() const {
  if (m_itCurrentPair == m_kpvFeatIndexPairs->end()) return true;
  return m_fAtListOfValuesItemId && m_itCurrentPair->second == SettingIdentifier::kNoItemIndex;
}

bool SettingIdentifierIterator::IsSettingId() const {
  if (IsBeyondTheEnd()) X_THROW(ExceptionIndexOutOfBounds, kBeyondTheEndTest);
  return !m_fAtListOfValuesItemId;
}

bool SettingIdentifierIterator::IsListOfValuesItemId() const {
  if (IsBeyondTheEnd()) X_THROW(ExceptionIndexOutOfBounds, kBeyondTheEndTest);
  return m_fAtListOfValuesItemId;
}

const SettingId& SettingIdentifierIterator::GetSettingIdRef() const {
  if (IsBeyondTheEnd())
    X_THROW(ExceptionIndexOutOfBounds,
            u"Caller attempted to retrieve a SettingId from a SettingIdWithContext when the "
            u"SettingIdentifierIterator "
            u"was beyond the end. See SettingIdentifierIterator in the Marrow online documentation for "
            u"correct usage.");
  if (m_fAtListOfValuesItemId)
    X_THROW(ExceptionIndexOutOfBounds,
            u"Caller attempted to retrieve a SettingId from a SettingIdWithContext when the current "
            u"AttributeId at the "
            u"SettingIdentifierIterator is a ListOfValuesItemId. See SettingIdentifierIterator in the Marrow "
            u"online "
            u"documentation for correct usage.");
  const bool fLast = m_itCurrentPair + 1 == m_kpvFeatIndexPairs->end();
  if (m_eCapabilityType != DataModelIds::CAPTYPE_NO_MORE_ENUMS && fLast)
    return CapabilityId::GetCapabilityIdRef(m_itCurrentPair->first, m_eCapabilityType);
  return FeatureId::GetFeatureIdRef(m_itCurrentPair->first);
}

unsigned int SettingIdentifierIterator::GetListOfValuesItemIndex() const {
  if (!IsListOfValuesItemId())
    X_THROW(ExceptionIndexOutOfBounds,
            u"Caller attempted to retrieve an item index when the current AttributeId at the "
            u"SettingIdentifierIterator "
            u"is a SettingId.");
  return static_cast<unsigned int>(static_cast<int32_t>(m_itCurrentPair->second));
}

bool SettingIdentifierIterator::IncrementToNextAttributeId() {
  if (IsBeyondTheEnd())
    X_THROW(
        ExceptionIndexOutOfBounds,
        u"Caller attempted to increment to the next attribute in a SettingIdentifier when the "
        u"SettingIdentifierIterator was beyond the end. See SettingIdentifierIterator in the Marrow online "
        u"documentation for correct usage.");
  if (!m_fAtListOfValuesItemId && m_itCurrentPair->second != SettingIdentifier::kNoItemIndex) {
    m_fAtListOfValuesItemId = true;
    return true;
  }
  m_fAtListOfValuesItemId = false;
  ++m_itCurrentPair;
  return false;
}
