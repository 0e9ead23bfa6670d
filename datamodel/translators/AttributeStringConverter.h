#pragma once
// Attribute strings: paths of feature keywords and list item numbers joined
// by "/" ("media-col/media-size", "insert-sheet/2/media-col"), as constraint
// files, feature tables and the settings programming interface write them.
// Bad text never throws: it gives false and an empty identifier. A number
// that no item index can hold (beyond 32767, and so anything beyond the int
// range) makes the string bad rather than wrapping or aliasing "no index".
#include "HubmodelExport.h"

class CXString;
class SettingIdentifier;

class HUBMODEL_API AttributeStringConverter {
 public:
  AttributeStringConverter() {}
  ~AttributeStringConverter() {}
  AttributeStringConverter& operator=(const AttributeStringConverter&) { return *this; }

  // True for "x.helper" and "x.alias" style names: a "." that is not the
  // first character, followed by exactly "helper" or "alias".
  bool IsHelperAttribute(const CXString& krcsName) const;
  // "sides", whatever it is given.
  CXString ExpandAliases(const CXString& krcsName) const;
  // Fills roSettingIdWithContext from the attribute string; false (and an
  // empty identifier) when a segment is neither a keyword of the calling
  // thread's feature dictionary nor an item number.
  bool CreateFeatureIdWithContextFromAttributeString(const CXString& krcsAttribute,
                                                     SettingIdentifier& roSettingIdWithContext) const;
};
