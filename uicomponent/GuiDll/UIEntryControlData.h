#pragma once
// Descriptors of the entry controls' definition records
// (UIEntryDefinitionRecords.h), with the pick-one ones: read-only
// views, one per control kind.
#include "UIPickOneControlData.h"
#include "UIDescriptors.h"
#include "UIEntryDefinitionRecords.h"

// Control kind 9.
class PANELKIT_API UIEditControlData : public UIControlData {
 public:
  explicit UIEditControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIEditRecord*>(pRecord->pKindRecord)) {}
  const UIEditRecord& kind() const { return *m_pKind; }
  int getWidth() const { return m_pKind->iWidth; }
  int getHeight() const { return m_pKind->iHeight; }
  int getTextLimit() const { return m_pKind->iTextLimit; }
  DWORD getStyle() const { return m_pKind->uStyle; }
  DWORD getOptions() const { return m_pKind->uOptions; }
  CXString getCharacters() const { return UIDecodeTextField(m_pKind->characters); }
  CXString getFontFace() const { return CXString(m_pKind->pszFontFace != nullptr ? m_pKind->pszFontFace : u""); }
  CXString getUnspecifiedText() const { return UIDecodeTextField(m_pKind->unspecifiedText); }
  int getCommitEvent() const { return m_pKind->iCommitEvent; }

 private:
  const UIEditRecord* m_pKind;
};

// Control kind 7: the spin record's four integers in record order
// (minimum, maximum, UDS_ style bits, flags).
class PANELKIT_API UISpinControlData : public UIControlData {
 public:
  explicit UISpinControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord),
        m_pKind(pRecord->iKind == 21 ? nullptr : static_cast<const UISpinRecord*>(pRecord->pKindRecord)) {}
  ~UISpinControlData() override;
  virtual int getSpinParameter1() const { return m_pKind->iMinimum; }
  virtual int getSpinParameter2() const { return m_pKind->iMaximum; }
  virtual int getSpinParameter3() const { return static_cast<int>(m_pKind->uStyle); }
  virtual int getSpinParameter4() const { return static_cast<int>(m_pKind->uFlags); }

 private:
  const UISpinRecord* m_pKind;
};

// Control kind 21: the base's record stays null; the four integers are the
// dimension record's spin part, followed by its units.
class PANELKIT_API UIDimensionSpinControlData final : public UISpinControlData {
 public:
  explicit UIDimensionSpinControlData(const UIControlRecord* pRecord)
      : UISpinControlData(pRecord), m_pKind(static_cast<const UIDimensionSpinRecord*>(pRecord->pKindRecord)) {}
  int getSpinParameter1() const override { return m_pKind->spin.iMinimum; }
  int getSpinParameter2() const override { return m_pKind->spin.iMaximum; }
  int getSpinParameter3() const override { return static_cast<int>(m_pKind->spin.uStyle); }
  int getSpinParameter4() const override { return static_cast<int>(m_pKind->spin.uFlags); }
  UIFeatureReference getUnitsFeature() const { return m_pKind->unitsFeature; }
  int getInchUnits() const { return m_pKind->iInchUnits; }
  int getMetricUnits() const { return m_pKind->iMetricUnits; }

 private:
  const UIDimensionSpinRecord* m_pKind;
};

// Control kind 8.
class PANELKIT_API UISliderControlData : public UIControlData {
 public:
  explicit UISliderControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UISliderRecord*>(pRecord->pKindRecord)) {}
  const UISliderRecord& kind() const { return *m_pKind; }

 private:
  const UISliderRecord* m_pKind;
};

// Control kind 22.
class PANELKIT_API UIEditableListControlData : public UIControlData {
 public:
  explicit UIEditableListControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIEditableListRecord*>(pRecord->pKindRecord)) {}
  const UIEditableListRecord& kind() const { return *m_pKind; }

 private:
  const UIEditableListRecord* m_pKind;
};

// Control kind 10.
class PANELKIT_API UISummaryControlData : public UIControlData {
 public:
  explicit UISummaryControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UISummaryRecord*>(pRecord->pKindRecord)) {}
  const UISummaryRecord& kind() const { return *m_pKind; }
  // The first item, in list order, whose feature (a path's last number) is
  // iFeature; null when none is. The list is not read.
  const UISummaryItemRecord* findItemForFeature(const ListOfFeaturesRef& kroUnused, int32_t iFeature) const;

 private:
  const UISummaryRecord* m_pKind;
};

// Control kind 26.
class PANELKIT_API UIMRUControlData : public UIControlData {
 public:
  explicit UIMRUControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIMRURecord*>(pRecord->pKindRecord)) {}
  const UIMRURecord& kind() const { return *m_pKind; }

 private:
  const UIMRURecord* m_pKind;
};
