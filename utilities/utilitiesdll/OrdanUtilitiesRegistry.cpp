// Single registry values in one call, well-known key names, storage paths.
#include <memory>

#include "ExceptionClasses.h"
#include "OrdanUtilities.h"
#include "RegistryKey.h"
#include "ResourceAccessControl.h"

namespace {

constexpr DWORD kdwReadAccess = 0x20019;
constexpr DWORD kdwWriteAccess = 0x20006;

// Opens the key for reading below a fresh root of the hive; null when absent.
std::unique_ptr<RegistryKey> OpenForReading(RegistryKey& roRoot, const CXString& krcsKeyPath) {
  // Callers test only the pointer, so a failed open must end as null even if the call left
  // something in it. The status is dropped here: readers cannot tell why a key did not open.
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  if (!RegistryKey::OpenRegistryKey(apoKey, roRoot, krcsKeyPath, kdwReadAccess, lStatus)) apoKey.reset();
  return apoKey;
}

}  // namespace

namespace OrdanUtilities {

bool GetEnabledState(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath, const CXString& krcsValueName,
                     bool fDefault, bool fDirectAccess) {
  // The switch in the list refers to fState instead of holding a copy, so GetEnabledStates
  // delivers the answer straight into this variable.
  bool fState = false;
  GetEnabledStates(eHive, krcsKeyPath, {{krcsValueName, fDefault, fState}}, fDirectAccess);
  return fState;
}

// Opens the key once and reads each switch from it. There are three outcomes: an absent key gives
// each switch its own default, a request that throws while opening leaves them all false, and a
// value that throws turns only its own switch false. A caller passing fDefault = true must
// therefore still expect false after a failure.
void GetEnabledStates(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                      std::initializer_list<EnabledSwitch> switches, bool fDirectAccess) {
  // A failed request answers false, for the switches it leaves unread.
  for (const EnabledSwitch& krSwitch : switches) krSwitch.rfState = false;
  // Declared outside the try block because the loop below still reads through it after oRoot has
  // gone out of scope.
  std::unique_ptr<RegistryKey> apoKey;
  try {
    RegistryKey oRoot(eHive, false, fDirectAccess);
    apoKey = OpenForReading(oRoot, krcsKeyPath);
  } catch (const ExceptionRegistryRequest&) {
    // The switches keep the false set above; their defaults are not applied on this path.
    return;
  }
  for (const EnabledSwitch& krSwitch : switches) {
    // The try block sits inside the loop so that one unreadable value does not stop the switches
    // after it from being read.
    try {
      krSwitch.rfState =
          apoKey ? apoKey->GetBooleanValue(krSwitch.krcsValueName, krSwitch.fDefault) : krSwitch.fDefault;
    } catch (const ExceptionRegistryRequest&) {
      krSwitch.rfState = false;
    }
  }
}

// Unlike the switches, a failed request answers the default here, just as an absent key does. The
// value passes through LONG and back without losing bits: a default of 0xFFFFFFFF goes in as -1
// and comes out as 0xFFFFFFFF.
UINT Get32BitValueFromRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                               const CXString& krcsValueName, UINT uDefault, bool fDirectAccess) {
  try {
    RegistryKey oRoot(eHive, false, fDirectAccess);
    const std::unique_ptr<RegistryKey> apoKey = OpenForReading(oRoot, krcsKeyPath);
    return apoKey ? UINT(apoKey->GetLongValue(krcsValueName, LONG(uDefault))) : uDefault;
  } catch (const ExceptionRegistryRequest&) {
    return uDefault;
  }
}

// Same outcomes as the 32-bit reader, but the value is signed from end to end and needs no casts.
LONGLONG Get64BitValueFromRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                   const CXString& krcsValueName, LONGLONG llDefault, bool fDirectAccess) {
  try {
    RegistryKey oRoot(eHive, false, fDirectAccess);
    const std::unique_ptr<RegistryKey> apoKey = OpenForReading(oRoot, krcsKeyPath);
    return apoKey ? apoKey->GetLong64Value(krcsValueName, llDefault) : llDefault;
  } catch (const ExceptionRegistryRequest&) {
    return llDefault;
  }
}

// krcsDefault is used only for the lookup inside an opened key. An absent key or a failed request
// answers an empty string instead, so a caller cannot take an empty result to mean that an empty
// value was stored.
CXString GetStringValueFromRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                    const CXString& krcsValueName, const CXString& krcsDefault,
                                    bool fDirectAccess) {
  try {
    RegistryKey oRoot(eHive, false, fDirectAccess);
    const std::unique_ptr<RegistryKey> apoKey = OpenForReading(oRoot, krcsKeyPath);
    return apoKey ? apoKey->GetStringValue(krcsValueName, krcsDefault) : CXString();
  } catch (const ExceptionRegistryRequest&) {
    return CXString();
  }
}

// The writers create the key; the key's own writers take the port monitor's
// route when the key is served by it.
void SetEnabledState(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath, const CXString& krcsValueName,
                     bool fValue, bool fDirectAccess) {
  // Nothing is caught in the writers, so an exception from opening the hive, creating the key or
  // setting the value reaches the caller. The readers above turn ExceptionRegistryRequest into a
  // result instead.
  RegistryKey oRoot(eHive, false, fDirectAccess);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, krcsKeyPath, kdwWriteAccess, false);
  oKey.SetBooleanValue(krcsValueName, fValue);
}

void Write32BitValueIntoRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                 const CXString& krcsValueName, UINT uValue, bool fDirectAccess) {
  RegistryKey oRoot(eHive, false, fDirectAccess);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, krcsKeyPath, kdwWriteAccess, false);
  // Values above 0x7FFFFFFF are handed over as negative numbers, 3000000000 as -1294967296;
  // Get32BitValueFromRegistry casts them back to the same UINT.
  oKey.SetLongValue(krcsValueName, LONG(uValue));
}

void Write64BitValueIntoRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                 const CXString& krcsValueName, LONGLONG llValue, bool fDirectAccess) {
  RegistryKey oRoot(eHive, false, fDirectAccess);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, krcsKeyPath, kdwWriteAccess, false);
  oKey.SetLong64Value(krcsValueName, llValue);
}

void WriteStringValueIntoRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                  const CXString& krcsValueName, const CXString& krcsValue,
                                  bool fDirectAccess) {
  RegistryKey oRoot(eHive, false, fDirectAccess);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, krcsKeyPath, kdwWriteAccess, false);
  oKey.SetStringValue(krcsValueName, krcsValue);
}

bool DeleteRegistryKey(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath, bool fDirectAccess) {
  // An empty path would name the hive's root, and the tree deletion would
  // empty the whole hive: refused.
  if (krcsKeyPath.IsEmpty()) return false;
  RegistryKey oRoot(eHive, false, fDirectAccess);
  // The hive's root is opened again with write access through an empty path, because the deletion
  // is asked of a parent key and takes krcsKeyPath relative to it.
  std::unique_ptr<RegistryKey> apoRoot;
  LONG lStatus = 0;
  if (!RegistryKey::OpenRegistryKey(apoRoot, oRoot, CXString(), kdwWriteAccess, lStatus) || !apoRoot)
    return false;
  // Any nonzero status becomes false, so the caller learns that the deletion failed but not why.
  return apoRoot->DeleteKeyAndSubkeys(krcsKeyPath) == 0;
}

bool DeleteRegistryValue(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath, const CXString& krcsValueName,
                         bool fDirectAccess) {
  RegistryKey oRoot(eHive, false, fDirectAccess);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  // The key is opened and not created, so asking to delete a value below an absent key returns
  // false and leaves no new empty key behind.
  if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, krcsKeyPath, kdwWriteAccess, lStatus) || !apoKey)
    return false;
  return apoKey->DeleteValue(krcsValueName) == 0;
}

// Joins two path parts, either of which may be null. "C:\Data" and "Sub" give "C:\Data\Sub", while
// "C:\Data" and ".bak" give "C:\Data.bak", since a part starting with a dot is attached as a
// suffix. A null or empty part returns the base unchanged.
CXString MakeStoragePath(LPCWSTR pszBase, LPCWSTR pszPart) {
  CXString csPath(pszBase != nullptr ? pszBase : u"");
  if (pszPart != nullptr && pszPart[0] != 0) {
    // The emptiness test must come before GetAt, which would otherwise be asked for index -1. It
    // also keeps an empty base from turning a relative part into one that starts with a backslash.
    if (pszPart[0] != u'.' && !csPath.IsEmpty() && csPath.GetAt(csPath.GetLength() - 1) != u'\\')
      csPath += u'\\';
    csPath += pszPart;
  }
  return csPath;
}

CXString GetUniqueMutexName(const CXString& krcsFirst, const CXString& krcsSecond) {
  // The temporary string behind the first pointer lives until the whole return expression is
  // evaluated, so the pointer stays valid while formatString reads it.
  return formatString(u"%s_%s_%s",
                      ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false).GetLpcwstr(),
                      krcsFirst.GetLpcwstr(), krcsSecond.GetLpcwstr());
}

// Stored entries are found by these exact spellings; changing a literal would leave whatever was
// saved under the old name unread.
CXString GetLastChosenLanguageKey() { return CXString(u"LastChosenLanguage"); }
CXString GetAdminKey() { return CXString(u"Admin"); }
CXString GetBWSyncKey() { return CXString(u"BWSync"); }
CXString GetColorAccessGroupNameKey() { return CXString(u"ColorAccessGroupName"); }
CXString GetLastChosenTabKey() { return CXString(u"LastChosenTab"); }

}  // namespace OrdanUtilities
