#pragma once
// The check box definition (control kind 6): bold flag, label text, its
// placement beside other controls, a string request for a generated label,
// the three-state-off flag, and for an option feature its option list (the
// unchecked box's value first, the checked box's second).
#include "UIDescriptors.h"

struct UICheckRecord {
  uint8_t bBold;
  UITextField text;
  int32_t iPlacement;
  int32_t iStringRequest;
  uint8_t bThreeStateOff;
  const UIOptionRecord* pOptions;
  int32_t iOptionCount;
};

class PANELKIT_API UICheckControlData : public UIControlData {
 public:
  explicit UICheckControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UICheckRecord*>(pRecord->pKindRecord)) {}
  const UICheckRecord& kind() const { return *m_pKind; }
  bool isBold() const { return m_pKind->bBold != 0; }
  int getPlacement() const { return m_pKind->iPlacement; }
  int getStringRequest() const { return m_pKind->iStringRequest; }
  CXString getText() const { return UIDecodeTextField(m_pKind->text); }

 private:
  const UICheckRecord* m_pKind;
};
