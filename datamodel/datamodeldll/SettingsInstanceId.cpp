#include "SettingsInstanceId.h"

#include "OrdanAssert.h"

namespace DM = DataModelIds;
using DataModelIds::BEGIN_SETTINGS_ENUMS;

namespace {

// In the order they are tried; the first match wins. Each instance comes
// first under its full name, which is also its debug name.
struct ParsedName {
  const char16_t* pszName;
  DM::SettingsEnum eSettingsEnum;
  bool fAbbreviation;
};

constexpr ParsedName kaoParsedNames[] = {
    {u"SETTINGS_CURRENT", DM::SETTINGS_CURRENT, false},
    {u"current", DM::SETTINGS_CURRENT, true},
    {u"curr", DM::SETTINGS_CURRENT, true},
    {u"cur", DM::SETTINGS_CURRENT, true},
    {u"SETTINGS_CAPABILITIES", DM::SETTINGS_CAPABILITIES, false},
    {u"capabilities", DM::SETTINGS_CAPABILITIES, true},
    {u"caps", DM::SETTINGS_CAPABILITIES, true},
    {u"cap", DM::SETTINGS_CAPABILITIES, true},
    {u"SETTINGS_DEFAULT", DM::SETTINGS_DEFAULT, false},
    {u"default", DM::SETTINGS_DEFAULT, true},
    {u"defaults", DM::SETTINGS_DEFAULT, true},
    {u"def", DM::SETTINGS_DEFAULT, true},
    {u"SETTINGS_ANY", DM::SETTINGS_ANY, false},
    {u"all", DM::SETTINGS_ANY, false},
    {u"SETTINGS_SUPPLEMENTAL_DEFAULT", DM::SETTINGS_SUPPLEMENTAL_DEFAULT, false},
    {u"SETTINGS_PRINTER_DEFAULT", DM::SETTINGS_PRINTER_DEFAULT, false},
    {u"SETTINGS_CBRS", DM::SETTINGS_CBRS, false},
    {u"SETTINGS_TEMP", DM::SETTINGS_TEMP, false},
};

}  // namespace

SettingsInstanceId::SettingsInstanceId(DM::SettingsEnum eSettingsEnum) : m_eSettingsEnum(eSettingsEnum) {
  X_ASSERT(((BEGIN_SETTINGS_ENUMS <= eSettingsEnum) && (eSettingsEnum <= DataModelIds::SETTINGS_NO_MORE_SETTINGS)),
           u"Invalid SettingsEnum (%ld)! This is probably a parameter ordering issue. The SettingsEnum is not in the "
           u"valid range: BEGIN_SETTINGS_ENUMS (%ld) <-> SETTINGS_NO_MORE_SETTINGS (%ld)",
           static_cast<LONG>(eSettingsEnum), static_cast<LONG>(DM::BEGIN_SETTINGS_ENUMS),
           static_cast<LONG>(DM::SETTINGS_NO_MORE_SETTINGS));
}

SettingsInstanceId SettingsInstanceId::GetParent() const {
  X_ASSERT(m_eSettingsEnum != DataModelIds::SETTINGS_ANY);
  return SettingsInstanceId(DM::SETTINGS_ANY);
}

CXString SettingsInstanceId::GetDebugDisplayString(DM::SettingsEnum eSettingsEnum) {
  for (const ParsedName& o : kaoParsedNames)
    if (o.eSettingsEnum == eSettingsEnum) return CXString(o.pszName);
  X_UNREACHABLE(u"Unrecognized DataModelIds::SettingsEnum of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayString() with a recently added enum value.",
                static_cast<LONG>(eSettingsEnum), static_cast<DWORD>(eSettingsEnum));
  return CXString(u"UNKNOWN!");
}

OdqUniquePtr<SettingsInstanceId> SettingsInstanceId::TryToConstructSettingsInstanceIdFromString(
    const CXString& krcsName, AbbreviationPolicyEnum ePolicy) {
  for (const ParsedName& o : kaoParsedNames) {
    if (o.fAbbreviation && ePolicy != E_ALLOW_ABBREVIATIONS) continue;
    if (krcsName.CompareNoCase(o.pszName) == 0)
      return OdqUniquePtr<SettingsInstanceId>(new SettingsInstanceId(o.eSettingsEnum));
  }
  return OdqUniquePtr<SettingsInstanceId>();
}
