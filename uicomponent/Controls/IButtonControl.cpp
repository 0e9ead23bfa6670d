#include "IButtonControl.h"

#include "UIControl.h"

IButtonControl::~IButtonControl() = default;

void IButtonControl::dump() const {
  if (m_pControl != nullptr) m_pControl->dump();
}

HWND IButtonControl::getHwnd() const { return m_pControl != nullptr ? m_pControl->getHwnd() : nullptr; }

SIZE IButtonControl::getDimensionInPixels() {
  return m_pControl != nullptr ? m_pControl->getDimensionInPixels() : SIZE{};
}

int IButtonControl::getId() const { return m_pControl != nullptr ? m_pControl->getId() : 0; }

void IButtonControl::move(POINT ptOffset) {
  if (m_pControl != nullptr) m_pControl->move(ptOffset, false);
}

void IButtonControl::setEnable(bool fEnable) {
  if (m_pControl != nullptr) m_pControl->setEnable(fEnable);
}

void IButtonControl::setShow(bool fShow) {
  if (m_pControl != nullptr) m_pControl->setShow(fShow);
}
