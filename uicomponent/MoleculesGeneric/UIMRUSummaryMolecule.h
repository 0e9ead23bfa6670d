#pragma once
// A summary molecule over a list of recently used entries kept by the
// model: an option feature (the MRU feature) offers the entries of a target
// feature as its values; a chosen entry's display text is written into the
// target. OK, Apply and a pop-up sheet's OK each ask the model once to
// record the target's value, also while the page is not shown; the
// unspecify event clears the target (or its companion) and the MRU feature.
// An integer or Boolean target is never written.
#include "UISummaryMolecule.h"

class UIMRUControlData;

class PANELKIT_API UIMRUSummaryMolecule : public UISummaryMolecule {
 public:
  explicit UIMRUSummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIMRUSummaryMolecule() override;

  void dump() const override;
  void activate() override;
  void deactivate() override;
  bool initializeOtherControl(const UIControlData* pDefinition, int iBaseId, HWND hwndParent, HFONT hFont,
                              HFONT hBoldFont, UIToolTips* pToolTips) override;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void continueConstruction();
  void applyMRUSelection();

  const SettingIdentifier& getTargetFeatureId() const { return m_targetFeatureId; }

 private:
  SettingIdentifier mruFeatureId() const;

  const UIMRUControlData* m_pMRUControlData = nullptr;
  SettingIdentifier m_targetFeatureId;
  SettingIdentifier m_companionFeatureId;
  int m_mruFeature = 1;
};
