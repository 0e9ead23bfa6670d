#pragma once
// Control kind 16 (a large button with a picture, a title and a
// description).
#include "UIDescriptors.h"

// The kind record: action and parameter, the picture, title and description
// texts, and the layout (row height, width, rows).
struct UIBitmapButtonTextRecord {
  int32_t iAction;
  uint64_t parameter;  // a number or a feature reference, as the action needs
  uint64_t image;
  UITextField title;
  UITextField description;
  int32_t iRowHeight;
  int32_t iWidth;
  int32_t iRowCount;
};

class PANELKIT_API UIBitmapButtonTextControlData : public UIControlData {
 public:
  explicit UIBitmapButtonTextControlData(const UIControlRecord* pRecord)
      : UIControlData(pRecord), m_pKind(static_cast<const UIBitmapButtonTextRecord*>(pRecord->pKindRecord)) {}
  ~UIBitmapButtonTextControlData() override;
  // Null when the record has no kind part.
  const UIBitmapButtonTextRecord* kind() const { return m_pKind; }
  // The parameter taken as a feature reference under the path; the wildcard
  // feature without a kind part.
  SettingIdentifier getSettingIdentifier(ListOfFeaturesRef oPath) const;

 private:
  const UIBitmapButtonTextRecord* m_pKind;
};
