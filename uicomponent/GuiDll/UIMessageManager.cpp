/*
 * Removes the newest handler of a list, or nothing when it is empty, so handlers must unregister
 * in reverse order of registration.
 */
#include "UIMessageManager.h"

UIMessageManager::~UIMessageManager() = default;

void UIMessageManager::dump() const {}

void UIMessageManager::removeLastPrimaryHandler() {
  if (!m_vPrimary.empty()) m_vPrimary.pop_back();
}

void UIMessageManager::removeLastSecondaryHandler() {
  if (!m_vSecondary.empty()) m_vSecondary.pop_back();
}

void UIMessageManager::removeLastDialogHandler() {
  if (!m_vDialog.empty()) m_vDialog.pop_back();
}
