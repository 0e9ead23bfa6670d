#pragma once
// The image shift of both sides of a sheet: a composite of four dimension
// spins (front x, front y, back x, back y in child order) whose back-side
// spins turn read-only where the image shift options make them follow the
// front side.
#include "SettingIdentifier.h"
#include "UICompositeMolecule.h"

class UIDimensionSpinMolecule;

class PANELKIT_API UIImageShiftMolecule : public UICompositeMolecule {
 public:
  explicit UIImageShiftMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIImageShiftMolecule() override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // The spins' read-only flags from the options (none without all four).
  void updateSpinStates();

  UIDimensionSpinMolecule* getSpin(int i) const { return i >= 0 && i < 4 ? m_apSpins[i] : nullptr; }

 private:
  bool hasAllSpins() const;
  SettingIdentifier m_optionsFeatureId;
  UIDimensionSpinMolecule* m_apSpins[4] = {nullptr, nullptr, nullptr, nullptr};
};
