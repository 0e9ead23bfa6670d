#pragma once
// The helper of the colour-adjustment dialogs (188-193, 195-204): each edits
// the one entry of the job's custom colour adjustments that belongs to its
// kind of object and colour source space. The helper finds that entry or
// appends it, hands it to the dialog, and on OK removes an appended entry
// that was never put to use. It lives for one run of one dialog.
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "ValueId.h"

class DataModelFeatureServices;

class PANELKIT_API UIMoreColorAdjustmentsHandler {
 public:
  UIMoreColorAdjustmentsHandler(int32_t iDialog, DataModelFeatureServices* pFeatureServices, ListOfFeaturesRef oRoot);
  virtual ~UIMoreColorAdjustmentsHandler();
  UIMoreColorAdjustmentsHandler(const UIMoreColorAdjustmentsHandler&) = delete;
  UIMoreColorAdjustmentsHandler& operator=(const UIMoreColorAdjustmentsHandler&) = delete;

  // The entry the dialog edits, appended when there is none.
  ListOfFeaturesRef GetAdjustmentCollection();
  // The index of the dialog's entry in the adjustment list, or -1; the three
  // values describe the entry (unspecified where the dialog does not care).
  int GetCollectionIndex(ValueId& roObjectType, ValueId& roSpotEmulation, ValueId& roSourceSpace);
  // The dialog was closed with OK.
  void processOK();
  int32_t getDialog() const { return m_iDialog; }

  static bool isColorAdjustmentDialog(int32_t iDialog) {
    return (iDialog >= 188 && iDialog <= 193) || (iDialog >= 195 && iDialog <= 204);
  }

 private:
  int32_t m_iDialog;
  [[maybe_unused]] DataModelFeatureServices* m_pFeatureServices;
  ListOfFeaturesRef m_oRoot;
  ListOfFeaturesRef m_oAdjustment;
};
