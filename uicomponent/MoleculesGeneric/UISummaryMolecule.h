#pragma once
// A read-only text that summarises the current settings of a group of
// features, typically beside the button that opens their dialog. The text
// comes from the summary generator the definition's generator kind names;
// the molecule observes every summarised feature and makes the text again
// when one changes value or state. It copies its text to the clipboard on
// the model's request (never a blank text) and keeps the finishing
// summary's trimming and pad-printing flags consistent.
#include <set>
#include <memory>
#include <vector>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class IButtonControl;
class UIControl;
class UIControlData;
class UIEditControl;
class UINeedsToExistOrObserveRequestProcessor;
class UISummaryControlData;
class UISummaryGenerator;
class UITextControl;
class UITextControlData;

class UIImageControl;

class PANELKIT_API UISummaryMolecule : public UIMolecule {
 public:
  explicit UISummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISummaryMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override { return m_fHasImage; }
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void doConstruction() override;
  ListOfFeaturesRef getContext() override;
  // The button's dialog (actions 27, 28) or property sheet (37).
  void collectReachableTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets);
  using UIMolecule::collectReachableTargets;
  void collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) override;
  IButtonControl* getButton() const { return m_pButton; }
  // A control kind this class does not know; false here.
  virtual bool initializeOtherControl(const UIControlData* pDefinition, int iBaseId, HWND hwndParent, HFONT hFont,
                                      HFONT hBoldFont, UIToolTips* pToolTips);

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateSummary();
  void updateState();
  void CopyEditContentsToClipboard();

  // The generator made for a generator kind, with the kind's settings.
  static std::unique_ptr<UISummaryGenerator> createGenerator(int iKind, const UISummaryControlData* pControlData,
                                                             DataModelFeatureServices* pFeatureServices,
                                                             UIDataDrivenStringGenerator* pStringGenerator,
                                                             const ListOfFeaturesRef& kroContext,
                                                             ProductData* pProductData);

  UIEditControl* getEditControl() const { return m_pEditControl.get(); }
  UISummaryGenerator* getGenerator() const { return m_pGenerator.get(); }
  const std::vector<SettingIdentifier>& getSummaryFeatures() const { return m_summaryFeatures; }
  const SettingIdentifier& getHeaderFeatureId() const { return m_headerFeatureId; }

 protected:
  void readButtonTarget(int iAction, uint64_t uTarget);
  void clearTrimConflict(int32_t iFeature, bool fBoolean, bool fTrimDialog, bool fTrimUnspecified);
  void clearPadConflict(int32_t iFeature, bool fBoolean, bool fPadDisabled);
  void updateFinishingFlags();

  std::unique_ptr<UIEditControl> m_pEditControl;
  // The push or bitmap button at the right end, and what it does.
  std::unique_ptr<UIControl> m_apoButtonControl;
  IButtonControl* m_pButton = nullptr;
  const UIControlData* m_pButtonControlData = nullptr;
  const UIControlData* m_pBitmapButtonControlData = nullptr;
  int m_buttonAction = 0;
  SettingIdentifier m_buttonFeatureId{DataModelIds::CAPTYPE_NO_MORE_ENUMS};  // nothing named until a button target is read
  int m_buttonDialogId = 0;
  std::unique_ptr<UITextControl> m_pLabel;
  const UISummaryControlData* m_pSummaryControlData = nullptr;
  const UITextControlData* m_pLabelControlData = nullptr;
  std::vector<SettingIdentifier> m_summaryFeatures;
  SettingIdentifier m_headerFeatureId;
  std::unique_ptr<UISummaryGenerator> m_pGenerator;
  bool m_fHasLabel = false;
  bool m_fHasImage = false;
  int m_summaryHeight = 0;
  std::unique_ptr<UINeedsToExistOrObserveRequestProcessor> m_pRequestProcessor;
  // The pictures at the left, parallel to their definitions; owned.
  std::vector<std::unique_ptr<UIImageControl>> m_vImageControls;
  std::vector<const UIControlData*> m_vImageControlData;

  void updatePictures();
  // What a click on a picture with an action does (the owner window, its definition).
  virtual void processImageClick(HWND hwndOwner, const UIControlData* kpPicture);
};
