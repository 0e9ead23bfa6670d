#pragma once
// How molecules write the user's changes into the model: the container's
// updater writes a setting (as a rule only when it changes) and signals
// that the user changed the model (userChangedDataModel, which containers
// override). Nothing is done for the feature wildcard. No virtual
// destructor: nobody deletes through it.
#include "CXString.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"

class ByteBuffer;
class DataModelFeatureServices;
class Dimension;
class SettingIdentifier;

class PANELKIT_API IDataUpdater {
 public:
  explicit IDataUpdater(DataModelFeatureServices* pFeatureServices) : m_pFeatureServices(pFeatureServices) {}

  virtual void updateOptionValue(SettingIdentifier oSetting, DataModelIds::tagValueEnum eValue);
  virtual void updateOptionValueByKeyword(SettingIdentifier oSetting, const CXString& krcsKeyword);
  virtual void updateStringValue(SettingIdentifier oSetting, const CXString& krcsText, bool fNotify);
  virtual void updateIntegerValue(SettingIdentifier oSetting, int iValue);
  virtual void updateBytesValue(SettingIdentifier oSetting, const ByteBuffer& krbufValue);
  virtual void integerValueChanged(SettingIdentifier oSetting);
  virtual void updateDimensionValue(SettingIdentifier oSetting, const Dimension& kroValue);
  virtual void updateRangeValue(SettingIdentifier oSetting, int iLow, int iHigh);
  virtual void updateBooleanValue(SettingIdentifier oSetting, bool fValue);
  virtual void booleanValueChanged(SettingIdentifier oSetting);
  virtual void notifyDataChanged();
  // The offered option whose display text is the text, then the signal; a
  // text no offered option shows changes nothing and signals nothing.
  void setOptionValueByText(SettingIdentifier oSetting, const CXString& krcsText);
  // Default: EVENT_USER_CHANGED_DATA_MODEL (21019) to the model.
  virtual void userChangedDataModel();

 protected:
  IDataUpdater(const IDataUpdater&) = default;
  IDataUpdater& operator=(const IDataUpdater&) = default;
  ~IDataUpdater() = default;

  DataModelFeatureServices* m_pFeatureServices;
};
