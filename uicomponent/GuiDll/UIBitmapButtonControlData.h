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
};

class PANELKIT_API UIBitmapButtonControlData : public UIControlData {
 public:
  explicit UIBitmapButtonControlData(const UIControlRecord* pRecord);
  const UIBitmapButtonRecord& kind() const { return *m_pKind; }

 private:
  const UIBitmapButtonRecord* m_pKind;
};
