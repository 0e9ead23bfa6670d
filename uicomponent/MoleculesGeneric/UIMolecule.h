#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>
// The base of every molecule: a small group of platform controls bound to
// one feature of the model. The base keeps what the creating container
// hands over (definition, id generator, services, the container's path),
// the molecule's place and size and its flags, and offers the shared
// handling of its controls' messages; it creates no control and observes
// nothing itself. The virtual operations' order is the contract of every
// molecule class.
#include "CXString.h"
#include "GdiTypes.h"
#include "IObserver.h"
#include "ListOfFeaturesRef.h"
// dumpFrame callers pass their file's ORDAN_FILE_CATEGORIES.
#include "OrdanAssert.h"
#include "PanelkitExport.h"
#include "UIMessageHandler.h"

class DataModelFeatureServices;
class DebugMessageCategories;
class IDataUpdater;
class InfoButton;
class InterpretedState;
class SettingIdentifier;
class ProductData;
class SetOfSettingIds;
class UIControl;
class UIControlIdGenerator;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMoleculeContainer;
class UIMoleculeData;
class UIServices;
class UIToolTips;

struct PANELKIT_API _UIMoleculeInitStruct {
  const UIMoleculeData* pDefinition;
  UIControlIdGenerator* pControlIdGenerator;
  UIEventProcessor* pEventProcessor;
  UIServices* pServices;
  IDataUpdater* pDataUpdater;
  DataModelFeatureServices* pFeatureServices;
  UIDataDrivenStringGenerator* pStringGenerator;
  ProductData* pProductData;
  ListOfFeaturesRef oContext;
  UIMoleculeContainer* pContainer;
};

struct tagDRAWITEMSTRUCT;

class PANELKIT_API UIMolecule : public UIMessageHandler, public IObserver {
 public:
  explicit UIMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  virtual bool hasImage();
  virtual void setLocation(POINT ptLocation);
  virtual void setSize(SIZE sizeMolecule);
  virtual void setLocationAndWidth(POINT ptLocation, int iWidth);
  virtual void setThemeEnabled(bool fEnabled);
  virtual void setToolTips(UIToolTips* pToolTips);
  virtual void setReadOnly(bool fReadOnly);
  virtual void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) = 0;
  // Shared handling of the molecule's controls' messages: owner-drawn list
  // entries, bitmap buttons and links, the colours of combo, list and edit
  // controls, palette and theme changes (those two are never consumed, so
  // every molecule sees them).
  virtual bool handleControlMessage(const _UIWindowsMessage& krMessage, UIControl* pControl);
  virtual bool validateData();
  virtual void commitData();
  virtual void activate();
  virtual void deactivate();
  // 0 not wanted, 1 exists and makes its container needed, 2 exists.
  virtual int needsToExist();
  virtual void setShow(bool fShow);
  virtual void setFocus();
  virtual void collectReachableTargets(SetOfSettingIds& roFeatures);
  // The dialogs and property sheets its pictures open (none in the base).
  virtual void collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets);
  virtual void doConstruction() = 0;
  virtual ListOfFeaturesRef getContext();
  // A bitmap drawn before an owner-drawn list entry (none in the base).
  virtual HBITMAP getItemBitmap(const tagDRAWITEMSTRUCT* kpItem);
  virtual SIZE getItemBitmapSize(const tagDRAWITEMSTRUCT* kpItem);

  // An entry's text as drawn: at most 1023 characters. Its length is asked
  // first, so that a longer entry (a run-time value's text) is read whole
  // into room of its size and then cut, never past a buffer.
  static std::u16string readListEntryText(HWND hwndList, bool fComboBox, int iItem);

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The info button beside the anchor follows the state's messages: made
  // when one shows up (the definition allowing it and the tooltips there),
  // its kind updated while they stay, deleted when they go.
  virtual void updateInfoButton(SettingIdentifier oFeature, const InterpretedState& kroState, UIControl* pAnchor);
  // The same after the feature's current state in the model; nothing
  // without an anchor or for the wildcard.
  void updateInfoButtonFromModel(const SettingIdentifier& kroFeature, UIControl* pAnchor);
  // Removes the info button and its tool.
  void deleteInfoButton();
  virtual bool hasInfoButtonMessage(const InterpretedState& kroState);
  virtual bool hasRestrictionMessage(const InterpretedState& kroState);
  // The text shown for the button: its feature's restriction message when
  // there is one, else its information message.
  virtual CXString getInfoButtonMessage(InfoButton* pButton);
  virtual CXString adjustInfoButtonMessage(const CXString& krcsText);
  // Whether the molecule's column indents its content for it (a molecule
  // with a picture beside it); the base asks for none.
  virtual bool needsColumnIndent() const { return false; }

  // The report of a control descriptor whose kind the class does not build.
  static void reportUnknownControl(const char16_t* kpszClass);

  InfoButton* getInfoButton() const { return m_pInfoButton; }
  const UIMoleculeData* getMoleculeData() const { return m_pMoleculeData; }
  int getKind() const;
  POINT getLocation() const { return m_location; }
  SIZE getSize() const { return m_size; }
  int getWidth() const { return m_width; }
  bool isShown() const { return m_bShown; }
  bool isThemeEnabled() const { return m_bThemeEnabled; }

 protected:
  // The dump every custom molecule writes: "<class> dump" from <class>::dump,
  // then one indent deeper the children under "Molecules" (composites pass
  // them), the location and size lines, and the controls under "Controls"
  // (classes with controls of their own pass them; null entries are not yet
  // made). The lines carry the caller's categories and the interface's.
  void dumpFrame(const char* kpszClass, const char* kpszFile, const DebugMessageCategories& kroCategories,
                 const std::vector<const UIMessageHandler*>* kpvChildren,
                 const std::vector<const UIMessageHandler*>& kvControls) const;
  // Calls krfnChange(true) for each current-value change in a notification
  // bundle and krfnChange(false) for each capability state change; other
  // notifications call nothing.
  static void forEachFeatureChange(const INotification& kroNotification,
                                   const std::function<void(bool fValueChanged)>& krfnChange);
  const UIMoleculeData* m_pMoleculeData;
  UIControlIdGenerator* m_pControlIdGenerator;
  POINT m_location{};
  int m_width = 0;
  SIZE m_size{};
  UIEventProcessor* m_pEventProcessor;
  UIServices* m_pServices;
  IDataUpdater* m_pDataUpdater;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ProductData* m_pProductData;
  bool m_bThemeEnabled = false;
  bool m_bReadOnly = false;
  UIToolTips* m_pToolTips = nullptr;
  UIMoleculeContainer* m_pContainer;
  ListOfFeaturesRef m_context;
  bool m_bShown = true;
  InfoButton* m_pInfoButton = nullptr;

 private:
  // The messages handleControlMessage shares, apart from its common path.
  __attribute__((noinline)) bool handleSharedControlMessage(const _UIWindowsMessage& krMessage, UIControl* pControl);
  // A click of this molecule's info button shows the button's message.
  __attribute__((noinline)) bool handleInfoButtonClick(const _UIWindowsMessage& krMessage);
};
