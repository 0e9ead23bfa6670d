#include "UISpecialPagesDialogs.h"

UIInsertsDialog::~UIInsertsDialog() = default;

UIExceptionsDialog::~UIExceptionsDialog() = default;

bool UIExceptionsDialog::onOk() {
  if (m_apoValidator && !m_apoValidator->validate()) return false;
  return UIPopupDialog::onOk();
}

UIExceptionsPropertySheet::~UIExceptionsPropertySheet() = default;

bool UIExceptionsPropertySheet::handleMessage(const _UIWindowsMessage& krMessage) {
  return UIPopupTabManager::handleMessage(krMessage);
}
