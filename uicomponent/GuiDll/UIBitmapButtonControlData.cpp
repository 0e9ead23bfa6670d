/*
 * Binds a bitmap button's descriptor to its kind record, or to one shared empty record so that
 * kind() has a target.
 */
#include "UIBitmapButtonControlData.h"

namespace {
const UIBitmapButtonRecord kEmptyBitmapButton{};
}  // namespace

UIBitmapButtonControlData::UIBitmapButtonControlData(const UIControlRecord* pRecord)
    : UIControlData(pRecord),
      m_pKind(pRecord->pKindRecord != nullptr ? static_cast<const UIBitmapButtonRecord*>(pRecord->pKindRecord)
                                              : &kEmptyBitmapButton) {}
