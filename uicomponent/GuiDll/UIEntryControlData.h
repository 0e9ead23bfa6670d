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

 private:
  const UIEditRecord* m_pKind;
};

// Control kinds 7 and 21 (the spin part).
class PANELKIT_API UISpinControlData : public UIControlData {
 public:
  explicit UISpinControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord),
        m_pSpin(pRecord->iKind == 21 ? &static_cast<const UIDimensionSpinRecord*>(pRecord->pKindRecord)->spin
                                     : static_cast<const UISpinRecord*>(pRecord->pKindRecord)) {}
  int getMinimum() const { return m_pSpin->iMinimum; }
  int getMaximum() const { return m_pSpin->iMaximum; }
  DWORD getStyle() const { return m_pSpin->uStyle; }
  DWORD getFlags() const { return m_pSpin->uFlags; }

 private:
  const UISpinRecord* m_pSpin;
};

// Control kind 21.
class PANELKIT_API UIDimensionSpinControlData : public UISpinControlData {
 public:
  explicit UIDimensionSpinControlData(const UIControlRecord* pRecord)
      : UISpinControlData(pRecord), m_pKind(static_cast<const UIDimensionSpinRecord*>(pRecord->pKindRecord)) {}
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
