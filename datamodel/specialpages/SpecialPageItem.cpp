#include "SpecialPageItem.h"

SpecialPageItem::SpecialPageItem(unsigned int uiIndexInSettings) : m_uiIndexInSettings(uiIndexInSettings) {}

SpecialPageItem::~SpecialPageItem() = default;
