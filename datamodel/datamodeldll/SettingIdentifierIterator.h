#pragma once
// Walks the attribute ids a setting identifier names: each component's
// SettingId (the CapabilityId for a capability's leaf), then its item id when
// it has an index. The iterator refers to the identifier's components and
// must not outlive them or be used after they change. Used beyond the end it
// throws ExceptionIndexOutOfBounds and stays where it is.
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class SettingId;

class HUBMODEL_API SettingIdentifierIterator {
 public:
  explicit SettingIdentifierIterator(const SettingIdentifier& kroSettingIdentifier);

  bool IsBeyondTheEnd() const;
  bool IsSettingId() const;
  bool IsListOfValuesItemId() const;
  const SettingId& GetSettingIdRef() const;
  // The current component's item index, on an item-id item.
  unsigned int GetListOfValuesItemIndex() const;
  // True when it now stands on an item-id item.
  bool IncrementToNextAttributeId();

 private:
  const SettingIdentifier::FeatIndexPairVector* m_kpvFeatIndexPairs;
  DataModelIds::CapabilityTypeEnum m_eCapabilityType;
  SettingIdentifier::FeatIndexPairVector::const_iterator m_itCurrentPair;
  bool m_fAtListOfValuesItemId = false;
};
