#pragma once
// The common part of every molecule whose main control is a push button:
// an optional label, an optional bound feature whose state the button
// follows, and the action a click performs. The kinds read their own
// definition records, create the platform button and answer the parameter
// queries.
#include <exception>
#include <set>

#include "SettingIdentifier.h"
#include "UIEventProcessor.h"
#include "UIMolecule.h"

class IButtonControl;
class ITextControl;
class UIControlData;
class UIToolTips;

class PANELKIT_API UIButtonBaseMolecule : public UIMolecule {
 public:
  explicit UIButtonBaseMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIButtonBaseMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual int getButtonHeight();
  virtual void createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) = 0;
  virtual void updateState();
  virtual int getLabelWidth();
  virtual int getParam() = 0;
  virtual CXString getParamString() = 0;
  virtual ButtonAction getAction() = 0;
  virtual SettingIdentifier getParamFeatureId() = 0;
  virtual DataModelIds::EventEnum getEventId() = 0;

  // The dialogs (actions 27, 28) and sheets (37) a click can open.
  void collectReachableTargets(std::set<int>& roDialogs, std::set<int>& roSheets);
  using UIMolecule::collectReachableTargets;
  bool handleButtonClick(const _UIWindowsMessage& krMessage);
  void setControlsVisible(bool fVisible);

  IButtonControl* getButtonControl() const { return m_pButtonControl; }
  ITextControl* getLabelControl() const { return m_pLabelControl; }
  const SettingIdentifier& getFeatureId() const { return m_featureId; }

 protected:
  // The kinds' common reading: label presence, placement and height (8, or
  // the definition's below the button) and the bound feature; the button's
  // definition of that kind, null when there is none.
  const UIControlData* readButtonDefinition(int iButtonKind, int& riLabelHeight);
  // The control-id seeds from the action and its parameter.
  void setControlIdSeeds(int iAction, uint64_t parameter, bool fOptionButton);
  // A Boolean feature's value; the fallback when it is unsupported or unset.
  static bool readBooleanFeature(DataModelFeatureServices* p, int iFeature, bool fUnreadable);
  // A caption too wide for the text area keeps what fits, less three
  // characters, and ends in the ellipsis text.
  void shortenCaption(HFONT hFont, const CXString& krcsCaption, LONG lAvailable);
  // Loads the driver's default saved settings in one transaction.
  void loadDefaultSavedSettings();
  // Custom colour correction in a sheet or a dialog; kept only on OK.
  void customColorCorrection(bool fSheet, HWND hwnd);
  // Writes the settings to a job-ticket file the user names; the current
  // settings end as they were, also when the export fails.
  void exportSettings(HWND hwnd);
  // The save dialog; false when the user cancels.
  virtual bool chooseExportFile(HWND hwnd, CXString& rcsPath);
  virtual void reportExportFailure(HWND hwnd, const CXString& krcsPath, const std::exception& kro);
  // The message box of an action without a meaning.
  virtual void showUnknownAction(HWND hwnd);

  IButtonControl* m_pButtonControl = nullptr;
  ITextControl* m_pLabelControl = nullptr;
  UIToolTips* m_pButtonToolTips = nullptr;
  const UIControlData* m_pLabelControlData = nullptr;
  SettingIdentifier m_featureId;
  int m_hasLabel = 0;
  int m_labelPlacement = 0;
  bool m_visible = true;
  int m_idAction = -1;
  int m_idParam = 0;
};
