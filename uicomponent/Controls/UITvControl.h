#pragma once
// The items of the advanced (tree-view) page. A tree-view control has no
// window: it describes its item to the common property-sheet UI as one
// OPTITEM (with its OPTTYPE and OPTPARAM records), shows one setting of the
// model and writes the user's choice back through the page's data updater.
// The type record's control id carries the leaf feature number: that is how
// a control knows its own item in a callback.
#include <memory>
#include <set>
#include <vector>

#include "CXString.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class IDataUpdater;
class SetOfSettingIds;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UITvControlData;
struct _OPTITEM;
struct _OPTTYPE;
struct _OPTPARAM;
struct _CPSUICBPARAM;
struct _EXTPUSH;

// What one notification bundle told a tree-view control about its setting.
struct UITvChanges {
  bool fValue = false;        // the current value
  bool fState = false;        // the capability's state
  bool fList = false;         // the capability's values
  bool fOptions = false;      // the options' states
  bool fUnspecified = false;  // the unspecified value's state
};

class PANELKIT_API UITvControl : public IObserver {
 public:
  UITvControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
              DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvControl() override;
  UITvControl(const UITvControl&) = delete;
  UITvControl& operator=(const UITvControl&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // Stores the item; derived controls fill it.
  virtual void initializeOptItem(_OPTITEM* pItem);
  virtual LONG activate();
  virtual LONG deactivate();
  virtual LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd);
  virtual LONG processItemFocus(_CPSUICBPARAM* pParam);
  virtual bool isToBeShown();
  // The setting (unless the wildcard); buttons add the dialogs and sheets
  // they open.
  virtual void collectObservedSettings(SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs,
                                       std::set<int32_t>& roSheets);
  virtual void dump() const;

  int32_t getKind() const;
  int getLevel() const;
  _OPTITEM* getOptItem() const { return m_pOptItem; }
  const SettingIdentifier& getSettingId() const { return m_oSetting; }
  // The leaf feature number, FEAT_ANY (1) for none.
  int32_t getLeafFeature() const;

 protected:
  // The definition's name: a text, or a text of the library.
  CXString definitionName() const;
  // The text the definition's string request generates, else its name.
  CXString requestedName() const;
  // A list option's text: its name, else the value's display string.
  static CXString optionText(const struct UITvOptionRecord& krOption);
  // The current item is this control's own (its type record naming the
  // control's feature).
  bool isOwnItem(const _OPTITEM* kpItem) const;
  bool isWildcard() const;
  // Observation of the setting while the page is active (any settings
  // instance), logged with the class name.
  void registerSetting(const char16_t* kpszClass);
  void unregisterSetting(const char16_t* kpszClass);
  // The item's enabled state from the capability (not read-only unless a
  // state-only feature, and not disabled): 1 when it changed.
  LONG updateItemState();
  void setItemDisabled(bool fDisabled);
  // Reads the bundle's feature-change notifications (logging each kind);
  // false, with the assertion, when it is no bundle.
  bool readBundle(const INotification& kroNotification, UITvChanges& roChanges, bool fAssert = true) const;
  // An extended push button beside the item (flags no trailing dots, the
  // title, a callback that does nothing).
  void attachEmptyExtPush(const CXString& krcsTitle);
  // The type record of a typed item: its kind, parameter count and
  // parameters, the control id naming the leaf feature.
  void fillOptType(_OPTTYPE& roType, int iType, int iCount, _OPTPARAM* pParams) const;
  // The fields every item shares: a callback item of this level with the
  // name, type record (none for a header) and help index.
  void fillOptItem(_OPTITEM* pItem, const CXString& krcsName, _OPTTYPE* pType) const;

  const UITvControlData& m_krData;
  SettingIdentifier m_oSetting;
  IDataUpdater* m_pDataUpdater;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  UIEventProcessor* m_pEventProcessor;
  _OPTITEM* m_pOptItem = nullptr;
  bool m_fEnabled = true;
  std::unique_ptr<_EXTPUSH> m_apoExtPush;
  CXString m_csPushTitle;
};

// A header item (kind 1): the platform shows it without a type record; a
// top-level header starts expanded, deeper ones collapsed.
class PANELKIT_API UITvNodeControl : public UITvControl {
 public:
  using UITvControl::UITvControl;
  ~UITvNodeControl() override;
  void initializeOptItem(_OPTITEM* pItem) override;
  void dump() const override;

 private:
  CXString m_csName;
};

// An edit box item (kind 4) for a string setting: the text buffer holds the
// model's value, at most the record's maximum length.
class PANELKIT_API UITvEditControl : public UITvControl {
 public:
  UITvEditControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                  DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvEditControl() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void initializeOptItem(_OPTITEM* pItem) override;
  LONG activate() override;
  LONG deactivate() override;
  LONG processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) override;
  void dump() const override;

  int32_t getMaxLength() const { return m_iMaxLength; }
  const std::vector<char16_t>& getBuffer() const { return m_vBuffer; }

 private:
  void readValue();

  CXString m_csName;
  int32_t m_iMaxLength;
  std::vector<char16_t> m_vBuffer;
  std::unique_ptr<_OPTTYPE> m_apoType;
  std::unique_ptr<_OPTPARAM[]> m_apoParams;
};

// The control of a definition's kind (1 to 9); null for any other kind.
PANELKIT_API std::unique_ptr<UITvControl> UICreateTvControl(const UITvControlData& krData,
                                                            UIEventProcessor* pEventProcessor,
                                                            IDataUpdater* pDataUpdater,
                                                            DataModelFeatureServices* pFeatureServices,
                                                            UIDataDrivenStringGenerator* pStringGenerator);
