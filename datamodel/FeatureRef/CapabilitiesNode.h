#pragma once
// A snapshot of what one setting may hold and how the user interface shows
// it: required, read-only and state-only, and the constraint engine's states
// for the setting and for its unspecified state. Filled once, in the
// constructor, for the identifier without its job-ticket context levels;
// never updated afterwards (ask the reference for a new node). Without a
// state-information manager both states are neutral.
#include <cstdint>

#include "HubmodelExport.h"
#include "InterpretedState.h"
#include "SettingIdentifier.h"

class CapabilitiesManager;
class FeaturePolicies;
class IStateInfoManager;

// The kind of a node; each derived class answers its own.
enum CapabilityEnum : int32_t {
  CAPABILITY_LIST_OF_FEATURES = 1,
  CAPABILITY_OPTION = 2,
  CAPABILITY_RANGE = 3,
  CAPABILITY_RANGE_OF_DIMENSION = 4,
  CAPABILITY_BOOLEAN = 5,
  CAPABILITY_RESOLUTION = 6,
  CAPABILITY_STRING = 7,
};

class HUBMODEL_API CapabilitiesNode {
 public:
  virtual ~CapabilitiesNode();
  virtual CapabilityEnum GetCapabilityType() const = 0;
  virtual void Dump() const {}

  bool IsRequired() const { return m_fIsRequired; }
  bool IsReadOnly() const { return m_fIsReadOnly; }
  // Always false.
  bool IsUnknownFeature() const { return m_fIsUnknownFeature; }
  bool IsStateOnlyFeature() const { return m_fIsStateOnlyFeature; }
  const InterpretedState& GetInterpretedState() const { return m_oInterpretedState; }
  const InterpretedState& GetUnspecifiedInterpretedState() const { return m_oUnspecifiedInterpretedState; }

 protected:
  CapabilitiesNode(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                   CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  CapabilitiesNode(const CapabilitiesNode&) = default;
  CapabilitiesNode& operator=(const CapabilitiesNode&) = delete;

  // The reduced identifier, for the derived classes' own queries.
  const SettingIdentifier& GetFeatureIdWithContextRef() const { return m_oFeatureIdWithContext; }

 private:
  bool IsDisabled() const { return m_oInterpretedState.IsDisabled(); }

  SettingIdentifier m_oFeatureIdWithContext;
  bool m_fIsRequired;
  bool m_fIsReadOnly;
  bool m_fIsUnknownFeature;
  bool m_fIsStateOnlyFeature;
  InterpretedState m_oInterpretedState;
  InterpretedState m_oUnspecifiedInterpretedState;
};
