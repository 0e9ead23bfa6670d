#pragma once
// The option capability of one feature as a pick-one molecule last read it,
// and the questions of its restriction and information buttons. The
// capability is replaced by each refresh and owned here.
#include "CXString.h"
#include "OdqUniquePtr.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class InterpretedState;
class OptionCapability;

class PANELKIT_API UIOptionCapabilityCache {
 public:
  // Refreshed at once.
  UIOptionCapabilityCache(const SettingIdentifier& kroFeature, DataModelFeatureServices& roServices);
  ~UIOptionCapabilityCache();
  UIOptionCapabilityCache(const UIOptionCapabilityCache&) = delete;
  UIOptionCapabilityCache& operator=(const UIOptionCapabilityCache&) = delete;

  void refresh();
  // Null only when the feature is no option feature the model can read.
  const OptionCapability* getOptionCapability() const { return m_apoCapability.get(); }
  const SettingIdentifier& getFeatureId() const { return m_oFeature; }

  // The feature's restriction message when it or one of its options has
  // one, else (unless restrictionOnly) its information message; when that
  // is empty, the options' combined restriction message, then (unless
  // restrictionOnly) their combined information message. The feature's own
  // state is read afresh.
  void getRestrictionMessage(CXString& rcsText, bool fRestrictionOnly);
  // The first option with the value carries a restriction message.
  bool hasOptionRestrictionMessage(int iValue) const;
  // Some option carries a restriction message.
  bool hasAnyOptionRestrictionMessage() const;
  // The state or some option carries an information message.
  bool hasInfoMessage(const InterpretedState& kroState) const;

 private:
  SettingIdentifier m_oFeature;
  DataModelFeatureServices& m_roServices;
  OdqUniquePtr<const OptionCapability> m_apoCapability;
};
