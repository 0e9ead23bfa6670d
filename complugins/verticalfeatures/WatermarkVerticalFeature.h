#pragma once
// The watermark job feature: the user's watermark store file, the current
// and the selected watermark of the model, and the value changes and UI
// events of the watermark pages it watches once the model's current
// settings exist. The watermark list and its types come with the rendering
// toolkit's watermark store.
#include "CXString.h"
#include "DataSource.h"
#include "IObserver.h"
#include "ValueId.h"

class WatermarkVerticalFeature : public DataSource, public IObserver {
 public:
  WatermarkVerticalFeature();
  ~WatermarkVerticalFeature() override;
  WatermarkVerticalFeature(const WatermarkVerticalFeature&) = delete;
  WatermarkVerticalFeature& operator=(const WatermarkVerticalFeature&) = delete;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Value changes of kvnd-watermark, kvnd-ui-saved-watermark-setting,
  // kvnd-ms-copies, kvnd-ms-collation and the media-size options under
  // kvnd-effective-col and kvnd-application-col; the watermark pages' events.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;

  // IObserver: the reactions belong to the watermark store.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // "<user application directory>\Ordan\OdqWmV5.ini" of the user store
  // "PrinterDriver", computed on the first call and kept; while the file is
  // missing its folder is created.
  const CXString& GetWatermarkINIPath();
  // kvnd-watermark of the current settings; unspecified without the model.
  ValueId GetCurrentWatermarkValue() const;
  void SetSelectedWatermarkValue(const ValueId& kroValue) { m_oSelectedWatermarkValue = kroValue; }
  const ValueId& GetSelectedWatermarkValue() const { return m_oSelectedWatermarkValue; }
  // Sets kvnd-watermark of the model's current settings to the selected value.
  void SetWatermarkFeatureToSelectedValue(FeatureServices& roFeatureServices);

  // The property sheets drop both model references when a sheet closes.
  void ClearDataModelReferences();

  SourceDataIntegratorInterfaces* GetSourceDataIntegratorInterfaces() const { return m_pSourceDataIntegrator; }
  FeatureServices* GetFeatureServices() const { return m_pFeatureServices; }

 private:
  void RegisterOrUnregister(DataModelObserverInterfaces& roObserverInterfaces, bool fRegister);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegrator;
  FeatureServices* m_pFeatureServices;
  CXString m_csWatermarkINIPath;
  ValueId m_oSelectedWatermarkValue;
};
