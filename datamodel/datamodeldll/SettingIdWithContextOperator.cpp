/*
 * Supplies the do-nothing defaults of the three call forms, so that a derived operator need
 * override only the form its walk uses.
 */
#include "SettingIdWithContextOperator.h"

#include "SettingIdentifier.h"

SettingIdWithContextOperator::~SettingIdWithContextOperator() = default;

bool SettingIdWithContextOperator::operator()(const SettingIdentifier&,
                                              OdqUniquePtr<SettingIdentifier>&) const {
  return false;
}

void SettingIdWithContextOperator::operator()(const SettingIdentifier&, bool& rfAnswer) const {
  rfAnswer = false;
}

void SettingIdWithContextOperator::operator()(const SettingIdentifier&) const {}
