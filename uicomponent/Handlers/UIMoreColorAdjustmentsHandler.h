#pragma once
// The colour-adjustment dialogs' helper (dialogs 188-193, 195-204): it
// prepares the path the dialog is bound to and applies the adjustments when
// the dialog ends with OK. This portion binds the dialog to the path it is
// given and has nothing to apply; the colour library's adjustments come
// with the colour handlers.
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;

class PANELKIT_API UIMoreColorAdjustmentsHandler {
 public:
  UIMoreColorAdjustmentsHandler(int32_t iDialog, DataModelFeatureServices* pFeatureServices, ListOfFeaturesRef oFeatures);
  virtual ~UIMoreColorAdjustmentsHandler();
  // The path the dialog is bound to.
  ListOfFeaturesRef getPreparedPath() const { return m_oFeatures; }
  virtual void applyAdjustments();
  int32_t getDialog() const { return m_iDialog; }
  int getApplyCount() const { return m_iApplied; }

  static bool isColorAdjustmentDialog(int32_t iDialog) {
    return (iDialog >= 188 && iDialog <= 193) || (iDialog >= 195 && iDialog <= 204);
  }

 private:
  int32_t m_iDialog;
  [[maybe_unused]] DataModelFeatureServices* m_pFeatureServices;
  ListOfFeaturesRef m_oFeatures;
  int m_iApplied = 0;
};
