#pragma once
// The base of tabs, off-tabs, the tree-view tab and pop-up dialogs: it
// creates the molecules of a container descriptor in their columns, gives
// them a window, fonts and tooltips once its window exists, and drives them
// together (show, activate, commit, deactivate, validate). It is also the
// molecules' IDataUpdater. Control ids come from its own generator (fallback
// ids from the base id + 50000).
#include <memory>
#include <vector>

#include "IDataUpdater.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "UIControlIdGenerator.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class SetOfSettingIds;
class SettingIdentifier;
class UIColumn;
class UIContainerData;
class UIDataDrivenStringGenerator;
class UIDialogActionData;
class UIEventProcessor;
class UIMolecule;
class UIMoleculeData;
class UIServices;
class UIToolTips;
struct _UIMoleculeInitStruct;
struct _UIWindowsMessage;

class PANELKIT_API UIMoleculeContainer : public IDataUpdater {
 public:
  // Molecule kinds of the definition records this factory makes.
  enum MoleculeKindEnum : int32_t { MOLECULE_TEXT = 16, MOLECULE_HYPERLINK_TEXT = 17 };
  // The dialog action that switches the watermark preview off.
  static constexpr int32_t kActionWatermarkPreviewOff = 49;
  // The dialog action that raises the custom colour event for the action's
  // feature, its value the event's parameter (0 before the dialog, 1 after).
  static constexpr int32_t kActionCustomColorEvent = 960;

  UIMoleculeContainer(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                      UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
                      ProductData* pProductData, int32_t iBaseId);
  virtual ~UIMoleculeContainer();
  UIMoleculeContainer(const UIMoleculeContainer&) = delete;
  UIMoleculeContainer& operator=(const UIMoleculeContainer&) = delete;

  virtual void dump() const;
  // The molecule for the descriptor (null when none is made or it is not
  // wanted), appended to the column.
  virtual UIMolecule* createMolecule(const UIMoleculeData& krDefinition, UIColumn& roColumn, IDataUpdater* pUpdater);
  // A derived container's own molecule for a descriptor; none by default.
  virtual UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& krInit);
  // When the number is the container's own: adopts the message's window,
  // runs the pre-launch actions, makes tooltips, fonts and the molecules'
  // windows, and answers true.
  virtual bool initializeWindow(const _UIWindowsMessage& krMessage, int32_t iContainerNumber);
  virtual void show();
  // Whether some molecule is shown.
  virtual bool isVisible();
  virtual void activate();
  virtual void commit();
  virtual void deactivate();
  // False when a molecule holds invalid data.
  virtual bool validate();
  // Runs the container's dialog actions; false when one fails.
  virtual bool processDialogActions();
  // The molecules' settings and the extra features, wildcards left out.
  virtual void collectSettings(SetOfSettingIds& roSettings);
  virtual int32_t getId() const;
  virtual void handleLostFocus();
  // Clears the single finishing choices that conflict with what was just
  // set (never the changed setting's own feature, never an unsupported one).
  void reconcileFinishingSelections(const SettingIdentifier& kroChanged, bool fForceReset, bool fMultiRule);
  // The finishing dialog actions: the setting takes the action's value, then
  // the choices are reconciled with the flags of the action's kind.
  static constexpr int32_t kActionFinishingForceReset = 901;
  static constexpr int32_t kActionFinishingMultiRule = 902;
  static constexpr int32_t kActionFinishingPadOrTrim = 903;
  static bool isFinishingAction(int32_t iCode) { return iCode >= kActionFinishingForceReset && iCode <= kActionFinishingPadOrTrim; }
  // The generator the molecules made here draw their ids from: the
  // container's own; a composite molecule's children take their page's.
  virtual UIControlIdGenerator* childControlIdGenerator();

  // Fields read by the tab manager and layout.
  const UIContainerData* getContainerData() const { return m_pContainerData; }
  int32_t getNumber() const { return m_iNumber; }
  HWND getWindow() const { return m_hwnd; }
  int32_t getWidth() const { return m_iWidth; }
  int32_t getHeight() const { return m_iHeight; }
  // The layout's size of the container when it sizes it to its content.
  void setContainerSize(int32_t iWidth, int32_t iHeight) {
    m_iWidth = iWidth;
    m_iHeight = iHeight;
  }
  int32_t getLayoutOffset1() const { return m_iLayoutOffset1; }
  int32_t getLayoutOffset2() const { return m_iLayoutOffset2; }
  const std::vector<std::unique_ptr<UIColumn>>& getColumns() const { return m_vColumns; }
  const std::vector<std::unique_ptr<UIMolecule>>& getMolecules() const { return m_vMolecules; }
  UIControlIdGenerator& getControlIdGenerator() { return m_oIdGenerator; }
  UIToolTips* getToolTips() const { return m_apoToolTips.get(); }
  // The molecule whose descriptor asks for the focus when the container is
  // activated (the later of two).
  UIMolecule* getInitialFocusMolecule() const { return m_pInitialFocus; }
  HFONT getFont() const { return m_hFont; }

 protected:
  // Columns and molecules of the descriptor (the tab and off-tab build step).
  void buildMolecules(const UIContainerData& krData);
  void makeFonts();
  void makeMoleculeWindows(HWND hwndParent);
  bool runAction(const UIDialogActionData& krAction);
  bool runFinishingAction(const UIDialogActionData& krAction);

  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  UIEventProcessor* m_pEventProcessor;
  UIServices* m_pServices;
  ListOfFeaturesRef m_oFeaturePath;
  ProductData* m_pProductData;
  UIControlIdGenerator m_oIdGenerator;
  const UIContainerData* m_pContainerData = nullptr;
  int32_t m_iNumber = 0;
  HWND m_hwnd = nullptr;
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  int32_t m_iLayoutOffset1 = 0;
  int32_t m_iLayoutOffset2 = 0;
  std::vector<std::unique_ptr<UIColumn>> m_vColumns;
  std::vector<std::unique_ptr<UIMolecule>> m_vMolecules;
  std::unique_ptr<UIToolTips> m_apoToolTips;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  UIMolecule* m_pInitialFocus = nullptr;
};
