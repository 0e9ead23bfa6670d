#pragma once
// The one option of a complex condition: whether rectifying changes the
// sub-condition whose features rank lowest (the only mode carried out) or
// all of them. Unspecified reads as CHANGE_LOWEST_PRIORITY but compares
// unequal to it. Copies share the value; a change puts a new value in place.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class HUBMODEL_API ComplexConditionOptions {
 public:
  enum ChangePreferenceEnum : int32_t { CHANGE_LOWEST_PRIORITY = 0, CHANGE_ALL = 1 };

  ComplexConditionOptions();
  explicit ComplexConditionOptions(ChangePreferenceEnum ePreference);
  ComplexConditionOptions(const ComplexConditionOptions& kroOther);
  ComplexConditionOptions& operator=(const ComplexConditionOptions& kroOther);
  ~ComplexConditionOptions();

  ChangePreferenceEnum GetChangePreferenceEnum() const;
  // Null when no preference was specified.
  const ChangePreferenceEnum* GetChangePreferencePtr() const { return m_shpePreference.get(); }
  // Puts a newly allocated value in place (copies keep theirs).
  void SetChangePreferenceEnum(ChangePreferenceEnum ePreference);

  bool operator==(const ComplexConditionOptions& kroOther) const;
  bool operator<(const ComplexConditionOptions&) const { return false; }
  // Empty for an implicit preference unless defaults are shown.
  CXString GetDumpDisplayString(bool fShowDefaults) const;
  void Dump(bool, uint64_t) const {}

 private:
  OdqSharedPtr<ChangePreferenceEnum> m_shpePreference;
};
