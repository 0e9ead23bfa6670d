#pragma once
// A spin molecule for a length, kept by the model in a dimension feature or
// in an integer feature of thousandths of a millimetre. It shows the length
// in metric units while its units feature holds millimetres, in inch units
// otherwise: the up-down range, the number shown and the edit's decimals
// follow the unit, and the units label is generated again for it.
#include "UISpinMolecule.h"

class PANELKIT_API UIDimensionSpinMolecule : public UISpinMolecule {
 public:
  explicit UIDimensionSpinMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIDimensionSpinMolecule() override;

  void dump() const override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void updateFromDataModel() override;
  void updateDataModel() override;
  void getRange(int& riMaximum, int& riMinimum) override;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // Re-reads the units feature and gives range, decimals and units label
  // to the controls; an owning molecule sets the units feature first.
  void updateUnits();
  void initializeRange();
  void setUnitsFeature(const SettingIdentifier& kro) { m_unitsFeatureId = kro; }

  int getDisplayUnits() const { return m_displayUnits; }
  int getMinimum() const { return m_minimum; }
  int getMaximum() const { return m_maximum; }
  // A length in thousandths of a millimetre in a unit, rounded half away
  // from zero, and back.
  static int toUnits(double dThousandths, int iUnits);
  static double toThousandths(int iValue, int iUnits);

 private:
  void writeLength(int iValue);

  int m_inchUnits = 2;
  int m_metricUnits = 5;
  int m_displayUnits = 8;
  SettingIdentifier m_unitsFeatureId;
  int m_inchEditFlags = 0;
  int m_metricEditFlags = 0;
  int m_fDimensionFeature = 1;
  bool m_fRangeApplied = false;
  int m_maximum = -111111;
  int m_minimum = 11111;
};
