#pragma once
// Control kind 15 (a bitmap button): the bitmaps of its enabled and
// disabled faces and their size in dialog units. This portion holds what a
// combo box's option button reads.
#include "UIDescriptors.h"

struct UIBitmapButtonRecord {
  uint64_t enabledBitmap;
  uint64_t disabledBitmap;
  int32_t iBitmapWidth;
  int32_t iBitmapHeight;
  // The bitmap-button molecule's part: label width (-2 measures the label),
  // action and parameter, image source (2: chosen from the settings) and the
  // features whose changes choose another image.
  int32_t iLabelWidth = -2;
  int32_t iAction = 0;
  uint64_t parameter = 0;
  int32_t iImageSource = 0;
  const UIOptionRecord* pImageFeatures = nullptr;  // each entry's value is a feature number
  int32_t iImageFeatureCount = 0;
  // The option-bitmap kind: one entry per value, its text field the value's bitmap.
  const UIOptionRecord* pValueBitmaps = nullptr;
  int32_t iValueBitmapCount = 0;
  // The button's tip (and window text) as a text field; 0 none.
  uint64_t toolTipText = 0;
};

class PANELKIT_API UIBitmapButtonControlData : public UIControlData {
 public:
  explicit UIBitmapButtonControlData(const UIControlRecord* pRecord);
  const UIBitmapButtonRecord& kind() const { return *m_pKind; }
  // The parameter taken as a feature reference under the path.
  SettingIdentifier getSettingIdentifier(ListOfFeaturesRef oPath) const;

 private:
  const UIBitmapButtonRecord* m_pKind;
};
