#pragma once
// Remembers, per user, printer and dialog, that the user chose not to see a
// conditional dialog again (the value "ShowDialog<number>" under the
// printer's key of the user's "PrinterDriver" store; absent means show), and
// writes the choice back when the dialog's check box setting changes.
// Registry failures never reach the caller: reading falls back to "show",
// writing is skipped.
#include <set>

#include "CXString.h"
#include "IObserver.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class SetOfSettingIds;
class UIMoleculeContainer;
class UIPopupLauncher;

class PANELKIT_API UIDoNotShowProcessor : public IObserver {
 public:
  explicit UIDoNotShowProcessor(DataModelFeatureServices* pFeatureServices);
  ~UIDoNotShowProcessor() override;

  // True when the dialog is to be shown; then its check box starts clear.
  bool shouldShowDialog(int32_t iDialogId);
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 protected:
  void initialize();
  CXString getKey() const;
  CXString getPath() const;

 private:
  DataModelFeatureServices* m_pFeatureServices;
  bool m_fRegistered = false;
  int32_t m_iDialogId = 0;
};

// What the walk over reachable dialogs asks of the one that owns the dialog
// and sheet descriptors: build the dialog's container (or each tab's and
// off-tab's of the sheet) without showing it, let it add the settings of its
// molecules and list the dialogs and sheets it can open. False when there is
// no such dialog or sheet.
class PANELKIT_API IReachableDialogSource {
 public:
  virtual ~IReachableDialogSource();
  virtual bool collectFromDialog(int32_t iDialog, const ListOfFeaturesRef& kroFeatures, SetOfSettingIds& roSettings,
                                 std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) = 0;
  virtual bool collectFromSheet(int32_t iSheet, const ListOfFeaturesRef& kroFeatures, SetOfSettingIds& roSettings,
                                std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) = 0;
};

// The source over the pop-up launcher's definition and containers.
class PANELKIT_API UIReachableDialogSource : public IReachableDialogSource {
 public:
  explicit UIReachableDialogSource(UIPopupLauncher& roLauncher) : m_roLauncher(roLauncher) {}
  bool collectFromDialog(int32_t iDialog, const ListOfFeaturesRef& kroFeatures, SetOfSettingIds& roSettings,
                         std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) override;
  bool collectFromSheet(int32_t iSheet, const ListOfFeaturesRef& kroFeatures, SetOfSettingIds& roSettings,
                        std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) override;
  // A container's settings and the dialogs and sheets its buttons open.
  static void collectFromContainer(UIMoleculeContainer& roContainer, SetOfSettingIds& roSettings,
                                   std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets);

 private:
  UIPopupLauncher& m_roLauncher;
};

// Gathers the settings of every dialog and sheet reachable from the work
// sets (emptied by the call), smallest number first; dialog 0 is skipped. A
// dialog or sheet is marked visited only after its own collection, so one
// that lists itself is entered twice at most.
PANELKIT_API void collectReachableDialogs(SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs,
                                          std::set<int32_t>& roSheets, IReachableDialogSource& roSource,
                                          ListOfFeaturesRef oFeatures);
