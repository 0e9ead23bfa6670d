#pragma once
// Read-only views of the definition records of the controls that offer a
// feature's values (combo and list boxes, radio groups, check boxes) and of
// the controls that frame other molecules (group boxes, tab controls), and
// of the list not fed by the model. Like UIDescriptors.h, small views of one
// record tree share this header; the records outlive them.
#include <memory>
#include <vector>

#include "CXString.h"
#include "UIDescriptors.h"

// One option of a pick-one control.
class PANELKIT_API UIOptionData {
 public:
  explicit UIOptionData(const UIOptionDataRecord* pRecord) : m_pRecord(pRecord) {}
  virtual ~UIOptionData();
  int32_t getValueEnum() const { return m_pRecord->iValue; }
  UITextField getText() const { return m_pRecord->text; }
  int32_t getAction() const { return m_pRecord->iAction; }
  int32_t getActionParameter() const { return m_pRecord->iActionParameter; }
  int32_t getOptionFlags() const { return m_pRecord->iOptionFlags; }
  uint64_t getImage() const { return m_pRecord->image; }
  int32_t getPosition() const { return m_pRecord->iPosition; }
  int32_t getStringRequest() const { return m_pRecord->iStringRequest; }

 private:
  const UIOptionDataRecord* m_pRecord;
};

typedef std::vector<UIOptionData*> UIOptionDataList;

// The option list every pick-one control definition carries.
class PANELKIT_API UIOptionListControlData : public UIControlData {
 public:
  UIOptionListControlData(const UIControlRecord* pRecord, const UIOptionDataRecord* pOptions, int32_t iCount);
  ~UIOptionListControlData() override;
  const UIOptionDataList& getOptionData() const { return m_vpOptions; }

 private:
  std::vector<std::unique_ptr<UIOptionData>> m_vapoOptions;
  UIOptionDataList m_vpOptions;
};

// Control kind 1.
class PANELKIT_API UIComboControlData : public UIOptionListControlData {
 public:
  explicit UIComboControlData(const UIControlRecord* pRecord);
  const UIComboRecord& kind() const { return *m_pKind; }

 private:
  const UIComboRecord* m_pKind;
};

// Control kind 2.
class PANELKIT_API UIListControlData : public UIOptionListControlData {
 public:
  explicit UIListControlData(const UIControlRecord* pRecord);
  const UIListRecord& kind() const { return *m_pKind; }

 private:
  const UIListRecord* m_pKind;
};

// Control kinds 3, 4 and 5.
class PANELKIT_API UIRadioControlData : public UIOptionListControlData {
 public:
  explicit UIRadioControlData(const UIControlRecord* pRecord);
  const UIRadioRecord& kind() const { return *m_pKind; }

 private:
  const UIRadioRecord* m_pKind;
};

class PANELKIT_API UIRadioPushControlData : public UIRadioControlData {
 public:
  explicit UIRadioPushControlData(const UIControlRecord* pRecord) : UIRadioControlData(pRecord) {}
};

class PANELKIT_API UIRadioImageControlData : public UIRadioControlData {
 public:
  explicit UIRadioImageControlData(const UIControlRecord* pRecord) : UIRadioControlData(pRecord) {}
};

// Control kind 6.
class PANELKIT_API UICheckControlData : public UIOptionListControlData {
 public:
  explicit UICheckControlData(const UIControlRecord* pRecord);
  const UICheckRecord& kind() const { return *m_pKind; }
  bool isBold() const { return m_pKind->bBold != 0; }
  int getPlacement() const { return m_pKind->iPlacement; }
  int getStringRequest() const { return m_pKind->iStringRequest; }
  CXString getText() const { return UIDecodeTextField(m_pKind->text); }

 private:
  const UICheckRecord* m_pKind;
};

// Control kind 20.
class PANELKIT_API UIGroupBoxControlData : public UIControlData {
 public:
  explicit UIGroupBoxControlData(const UIControlRecord* pRecord);
  const UIGroupBoxRecord& kind() const { return *m_pKind; }

 private:
  const UIGroupBoxRecord* m_pKind;
};

// One sub-tab of a tab control definition.
class PANELKIT_API UITabData {
 public:
  explicit UITabData(const UISubTabRecord* pRecord);
  virtual ~UITabData();
  const UIMoleculeData* getMoleculeData() const { return m_apoMolecule.get(); }
  CXString getTitle() const { return UIDecodeTextField(m_pRecord->title); }
  CXString getHelpId() const { return CXString(m_pRecord->pszHelpId); }
  const UIContainerData* getContainer() const { return m_apoContainer.get(); }

 private:
  const UISubTabRecord* m_pRecord;
  std::unique_ptr<UIMoleculeData> m_apoMolecule;
  std::unique_ptr<UIContainerData> m_apoContainer;
};

// Control kind 32.
class PANELKIT_API UITabControlData : public UIControlData {
 public:
  explicit UITabControlData(const UIControlRecord* pRecord);
  ~UITabControlData() override;
  int32_t getHeight() const { return m_pKind->iHeight; }
  const std::vector<std::unique_ptr<UITabData>>& getTabs() const { return m_vapoTabs; }

 private:
  const UITabControlRecord* m_pKind;
  std::vector<std::unique_ptr<UITabData>> m_vapoTabs;
};

// Control kind 24.
class PANELKIT_API UINonDataModelListControlData : public UIControlData {
 public:
  explicit UINonDataModelListControlData(const UIControlRecord* pRecord);
  const UINonDataModelListRecord& kind() const { return *m_pKind; }

 private:
  const UINonDataModelListRecord* m_pKind;
};
