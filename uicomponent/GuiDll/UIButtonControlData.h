#pragma once
// Control kind 14 (a push button): caption, action and its parameter, the
// width (-1: the granted width) and the row of the alternative layout.
#include "UIDescriptors.h"

struct UIButtonRecord {
  UITextField name;
  int32_t iAction;
  int32_t iWidth;
  uint64_t parameter;  // a number, a text field or a feature reference, as the action needs
  int32_t iRow;
};

class PANELKIT_API UIButtonControlData : public UIControlData {
 public:
  explicit UIButtonControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIButtonRecord*>(pRecord->pKindRecord)) {}
  const UIButtonRecord& kind() const { return *m_pKind; }
  // The parameter taken as a feature reference under the path.
  SettingIdentifier getSettingIdentifier(ListOfFeaturesRef oPath) const;

 private:
  const UIButtonRecord* m_pKind;
};

// Control kind 17 (a button captioned with the bound option's current value).
struct UIOptionButtonRecord {
  int32_t iAction;
  int32_t iWidth;
  uint64_t parameter;
  const UIOptionRecord* pOptions;  // value and its display text
  int32_t iOptionCount;
};

class PANELKIT_API UIOptionButtonControlData : public UIControlData {
 public:
  explicit UIOptionButtonControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIOptionButtonRecord*>(pRecord->pKindRecord)) {}
  const UIOptionButtonRecord& kind() const { return *m_pKind; }
  SettingIdentifier getSettingIdentifier(ListOfFeaturesRef oPath) const;

 private:
  const UIOptionButtonRecord* m_pKind;
};
