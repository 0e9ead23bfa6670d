#pragma once
// Checks the exception pages and inserts a special-pages dialog or sheet
// holds before it closes. This portion keeps what it is made from and
// accepts every state; the page-range rules come with the special-page
// molecules.
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class DataModelFeatureServices;

class PANELKIT_API UIExceptionsDialogValidator {
 public:
  UIExceptionsDialogValidator(DataModelFeatureServices* pFeatureServices, ListOfFeaturesRef oFeatures,
                              void* pvCustomData, HWND hwnd);
  virtual ~UIExceptionsDialogValidator();
  virtual bool validate();
  const ListOfFeaturesRef& getFeatures() const { return m_oFeatures; }
  void* getCustomData() const { return m_pvCustomData; }
  HWND getWindow() const { return m_hwnd; }

 private:
  [[maybe_unused]] DataModelFeatureServices* m_pFeatureServices;
  ListOfFeaturesRef m_oFeatures;
  void* m_pvCustomData;
  HWND m_hwnd;
};
