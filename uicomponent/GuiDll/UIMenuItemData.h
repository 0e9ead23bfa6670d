#pragma once
// The data of pop-up menu items: the base (children's storage, the wildcard
// setting), the items of the definition (UIMenuItemData over a record, with
// their sub-menu sections), header items and items built at run time. The
// classes share this header as the descriptor families do.
#include <memory>
#include <vector>

#include "CXString.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"
#include "UIDefinitionRecords.h"

class UIMenuSectionData;

class PANELKIT_API UIMenuItemBaseData {
 public:
  UIMenuItemBaseData() = default;
  // Releases the children's storage; deleting them is the derived classes'.
  virtual ~UIMenuItemBaseData();
  UIMenuItemBaseData(const UIMenuItemBaseData&) = delete;
  UIMenuItemBaseData& operator=(const UIMenuItemBaseData&) = delete;

  virtual int getKind() const { return 0; }
  virtual int getValue() const { return 0; }
  virtual CXString getDisplayText() const { return CXString(); }
  virtual ULONG_PTR getImageName() const { return 0; }
  virtual ULONG_PTR getTextField() const { return 0; }
  virtual int getActionCode() const { return 0; }
  virtual int getActionParameter() const { return 0; }
  virtual int getSecondActionParameter() const { return 0; }
  virtual int getActionEvent() const;
  virtual SettingIdentifier getActionParameterSetting(ListOfFeaturesRef oPath) const;
  virtual SettingIdentifier getActionFeatureSetting(ListOfFeaturesRef oPath) const;
  virtual bool isCheckable() const { return false; }
  // The wildcard feature unless a class says otherwise.
  virtual SettingIdentifier getFeatureSetting(ListOfFeaturesRef oPath) const;
  virtual int getStringRequestId() const { return 0; }
  virtual int getImageRequest() const { return 0; }
  virtual int getExtraNumber1() const { return 0; }
  virtual int getExtraNumber2() const { return 0; }

 protected:
  std::vector<void*> m_vpChildren;
};

class PANELKIT_API UIMenuItemData : public UIMenuItemBaseData {
 public:
  explicit UIMenuItemData(const UIMenuItemRecord* pRecord);
  ~UIMenuItemData() override;
  const UIMenuItemRecord& record() const { return *m_pRecord; }
  const UIMenuSectionData* getSection(size_t i) const;
  size_t getSectionCount() const { return m_vpChildren.size(); }

  int getKind() const override { return m_pRecord->iKind; }
  int getValue() const override { return static_cast<int>(m_pRecord->value); }
  CXString getDisplayText() const override;
  ULONG_PTR getImageName() const override { return static_cast<ULONG_PTR>(m_pRecord->image); }
  ULONG_PTR getTextField() const override { return static_cast<ULONG_PTR>(m_pRecord->text); }
  int getActionCode() const override { return m_pRecord->iActionCode; }
  int getActionParameter() const override { return m_pRecord->iActionParameter; }
  int getActionEvent() const override { return m_pRecord->iActionParameter; }
  SettingIdentifier getActionParameterSetting(ListOfFeaturesRef oPath) const override;
  SettingIdentifier getActionFeatureSetting(ListOfFeaturesRef oPath) const override;
  bool isCheckable() const override { return m_pRecord->bCheckable != 0; }
  SettingIdentifier getFeatureSetting(ListOfFeaturesRef oPath) const override;
  int getStringRequestId() const override { return m_pRecord->iStringRequest; }
  int getImageRequest() const override { return m_pRecord->iImageRequest; }
  int getExtraNumber1() const override { return m_pRecord->iExtraNumber1; }
  int getExtraNumber2() const override { return m_pRecord->iExtraNumber2; }

 private:
  const UIMenuItemRecord* m_pRecord;
  // A literal text, taken once: every opening of the menu shares it. A
  // text-library id is looked up at each call.
  CXString m_csLiteralText;
};

class PANELKIT_API UIMenuSectionData {
 public:
  explicit UIMenuSectionData(const UIMenuSectionRecord* pRecord);
  virtual ~UIMenuSectionData();
  const std::vector<std::unique_ptr<UIMenuItemData>>& getItems() const { return m_vapoItems; }
  int getKind() const { return m_pRecord->iKind; }
  UITextField getTitle() const { return m_pRecord->title; }
  bool getAddCapabilityValues() const { return m_pRecord->bAddCapabilityValues != 0; }
  int getMaxVisibleValues() const { return m_pRecord->iMaxVisible; }
  bool hasMore() const { return m_pRecord->bMore != 0; }
  int getCheckMode() const { return m_pRecord->iCheckMode; }

 private:
  const UIMenuSectionRecord* m_pRecord;
  std::vector<std::unique_ptr<UIMenuItemData>> m_vapoItems;
};

// A header item (kind 8) with a text of its own.
class PANELKIT_API UIMenuItemHeaderData : public UIMenuItemBaseData {
 public:
  explicit UIMenuItemHeaderData(const CXString& krcsText) : m_csText(krcsText) {}
  ~UIMenuItemHeaderData() override;
  int getKind() const override { return 8; }
  CXString getDisplayText() const override { return m_csText; }

 private:
  CXString m_csText;
};

// An item built at run time: its own kind, value, text, setting and actions.
class PANELKIT_API UIDynamicMenuItemData : public UIMenuItemBaseData {
 public:
  UIDynamicMenuItemData(int iKind, int iValue, const CXString& krcsText, const SettingIdentifier& kroSetting,
                        int iActionCode = 0, int iActionParameter = 0, int iSecondActionParameter = 0,
                        bool fCheckable = false);
  ~UIDynamicMenuItemData() override;
  int getKind() const override { return m_iKind; }
  int getValue() const override { return m_iValue; }
  CXString getDisplayText() const override { return m_csText; }
  int getActionCode() const override { return m_iActionCode; }
  int getActionParameter() const override { return m_iActionParameter; }
  int getSecondActionParameter() const override { return m_iSecondActionParameter; }
  bool isCheckable() const override { return m_fCheckable; }
  SettingIdentifier getFeatureSetting(ListOfFeaturesRef) const override { return m_oSetting; }

 private:
  int m_iKind;
  int m_iValue;
  CXString m_csText;
  SettingIdentifier m_oSetting;
  int m_iActionCode;
  int m_iActionParameter;
  int m_iSecondActionParameter;
  bool m_fCheckable;
};
