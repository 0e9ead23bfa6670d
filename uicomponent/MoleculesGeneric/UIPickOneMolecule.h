#pragma once
// The base of the molecules that pick one value of one option or Boolean
// feature (combo and list boxes, radio groups): the feature, the cache of
// its option capability, the flag by which a controlling molecule keeps it
// disabled, and the rule by which such a molecule exists. Its further
// operations let another molecule (the pick-one radio molecule) drive any
// of them without knowing its family. It creates no control, observes
// nothing and writes nothing.
#include <set>
#include <vector>

#include "SettingIdentifier.h"
#include "UIMolecule.h"
#include "UIPickOneControlData.h"

class UIOptionCapabilityCache;

class PANELKIT_API UIPickOneMolecule : public UIMolecule {
 public:
  explicit UIPickOneMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPickOneMolecule() override;

  void dump() const override;
  // 0 for a feature the model does not support, for a hidden one when
  // removeWhenHidden, and with too few options; else 1.
  int needsToExist() override;
  bool hasInfoButtonMessage(const InterpretedState& kroState) override;
  bool hasRestrictionMessage(const InterpretedState& kroState) override;
  CXString getInfoButtonMessage(InfoButton* pButton) override;

  virtual SettingIdentifier getFeatureId();
  // An index at or past the number of entries does nothing.
  virtual void setSelectedIndex(int iIndex) = 0;
  virtual int getSelectionChangeCode() = 0;
  // -1 when nothing carries the selection.
  virtual int getSelectedControlId(HWND hwndDialog) = 0;
  // 5001 for a Boolean feature.
  virtual int getCurrentValueEnum();
  virtual void enableControls(bool fEnable) = 0;
  virtual bool updateState() = 0;
  virtual bool removeWhenHidden();
  virtual const UIOptionDataList& getOptionDataList() = 0;
  virtual bool hasTooFewOptions();

  // The feature, then the dialogs (actions 27, 28) and property sheets (37)
  // of the options the capability offers, of values 5001 to 21000.
  void collectReachableTargets(SetOfSettingIds& roFeatures, std::set<int>& rsiDialogs, std::set<int>& rsiSheets);
  void collectOptionTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets);
  using UIMolecule::collectReachableTargets;

  InterpretedState GetFeatureState();
  bool optionIsRestricted(int iValueEnum);

  bool m_bForcedDisabled = false;

 protected:
  // The cache of the option feature named by m_featureId (refreshed).
  void createOptionFeatureHelper();

  SettingIdentifier m_featureId;
  UIOptionCapabilityCache* m_pOptionFeatureHelper = nullptr;
  int m_fOptionFeature = 1;
};
