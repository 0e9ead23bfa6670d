#pragma once
// The check every features-only filter makes first: a capability identifier
// is reported under the asking operation's name and gets the given answer.
// The operation's identifier argument must be named kroSettingIdWithContext.
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

#define ATTRIBUTE_FILTER_FEATURES_ONLY(fAnswer)                                                             \
  do {                                                                                                      \
    if (!kroSettingIdWithContext.IsFeatureIdentifier()) {                                                   \
      X_VERIFY((kroSettingIdWithContext.IsFeatureIdentifier()),                                             \
               u"This filter is only compatible with Features. The incoming SettingIdWithContext is not a " \
               u"FeatureIdWithContext. It is: %s",                                                          \
               kroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());                                \
      return (fAnswer);                                                                                     \
    }                                                                                                       \
  } while (0)
