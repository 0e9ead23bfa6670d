#pragma once
// What a transaction manager asks of the model that owns it (the model's
// feature services): where the undo-state event goes, and the observer
// manager through which an undo announces the settings it restored. Both may
// be absent: a null observer manager means no one is told of restores.
#include <cstdint>

class FeatureChangeObserverManager;

class ITransactionManagerOwner {
 public:
  virtual ~ITransactionManagerOwner() = default;
  // An event without payload, by its number (EVENT_SETTINGS_UNDO_STATE_CHANGED, 21065).
  virtual void ProcessEvent(int32_t iEvent) = 0;
  // The model's "DataModelFeatureChangeObserverManager", or null.
  virtual FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() = 0;
};
