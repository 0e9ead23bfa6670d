#pragma once
// One or more pictures on a page (molecule kind 18), with an optional
// label. The pictures may follow features of the model (redrawn when their
// values change, enabled and shown by their state) and may carry an action
// that a click runs: a dialog, a property sheet, the about box, a browser,
// the job-status monitor, or an event to the model.
#include <set>
#include <vector>

#include "UIMolecule.h"

class ITextControl;
class UIControlData;
class UIImageControl;
class UIImageControlData;

class PANELKIT_API UIImageMolecule : public UIMolecule {
 public:
  explicit UIImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIImageMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  // The dialogs (actions 27, 28) and property sheets (37) the pictures
  // open; no feature is added.
  void collectReachableTargets(std::set<int>& roDialogs, std::set<int>& roSheets);
  using UIMolecule::collectReachableTargets;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  const std::vector<UIImageControl*>& getImageControls() const { return m_vImageControls; }
  ITextControl* getLabel() const { return m_pLabel; }
  const std::vector<SettingIdentifier>& getImageFeatureIds() const { return m_vImageFeatureIds; }
  SIZE getImageSize() const { return SIZE{m_imageWidth, m_imageHeight}; }

 protected:
  // A click on a picture with an action (the message's window is the parent).
  virtual void runAction(const UIImageControlData& krDefinition, HWND hwndParent);
  void refreshPictures();
  void updateState();

 private:
  SettingIdentifier resolve(int64_t reference);

  ITextControl* m_pLabel = nullptr;
  std::vector<UIImageControl*> m_vImageControls;
  const UIControlData* m_pLabelControlData = nullptr;
  std::vector<const UIImageControlData*> m_vImageControlData;
  std::vector<SettingIdentifier> m_vImageFeatureIds;
  int m_fHasLabel = 0;
  int m_labelPosition = 0;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  int64_t m_firstImageResource = -1;
  bool m_fActive = false;
};
