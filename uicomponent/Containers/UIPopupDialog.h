#pragma once
// The molecule container that becomes a pop-up dialog's window content. OK
// commits the molecules, keeps the dialog open while one is invalid (for the
// validation kinds that ask), sends one "user changed the model" event when
// something changed, and runs the dialog's actions; Cancel and the close box
// end it as cancelled; command 1000 ends it as OK without those steps.
// Restore Defaults resets its own settings and those of every dialog and
// sheet it can open.
#include <cstdint>

#include "IObserver.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SetOfSettingIds.h"
#include "UIMessageHandler.h"
#include "UIMoleculeContainer.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class UIContainerData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIServices;

// What a dialog's validation update carries to its observers: the invalid
// molecules and the dialog's window.
struct UIPopupDialogValidationUpdate {
  int32_t iInvalidCount;
  HWND hwnd;
};

struct PANELKIT_API UIPopupDialogParams {
  DataModelFeatureServices* pFeatureServices = nullptr;
  UIDataDrivenStringGenerator* pStringGenerator = nullptr;
  ListOfFeaturesRef oFeaturePath;
  ProductData* pProductData = nullptr;
  const UIContainerData* pContainerData = nullptr;
  UIEventProcessor* pEventProcessor = nullptr;
  UIServices* pServices = nullptr;
  void* pvCustomData = nullptr;
  bool fBuildForDisplay = false;
  bool fRunAsDialog = false;
  HWND hwndParent = nullptr;
};

class PANELKIT_API UIPopupDialog : public UIMoleculeContainer, public UIMessageHandler, public IObserver {
 public:
  // The containers whose changes never count as the user's.
  static bool neverMarksChanged(int32_t iNumber) { return iNumber == 326 || iNumber == 331 || iNumber == 332; }

  explicit UIPopupDialog(const UIPopupDialogParams& krParams);
  ~UIPopupDialog() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void notifyDataChanged() override;
  void userChangedDataModel() override;
  // True lets the dialog close.
  virtual bool onOk();

  bool isChanged() const { return m_fChanged; }
  void* getCustomData() const { return m_pvCustomData; }
  const SetOfSettingIds& getSettings() const { return m_oSettings; }

 protected:
  int countInvalidMolecules();
  void sendValidationUpdate();
  int32_t validationKind() const;
  void collectReachableSettings();

 private:
  void* m_pvCustomData;
  bool m_fChanged = false;
  SetOfSettingIds m_oSettings;
  bool m_fRunAsDialog;
  HWND m_hwndParent = nullptr;
  bool m_fRegistered = false;
  bool m_fReachableCollected = false;
};
