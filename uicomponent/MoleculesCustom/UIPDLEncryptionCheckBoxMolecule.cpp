/*
 * The check box exists only if its base class allows it and a self test passes, run afresh on each
 * query.
 */
#include "UIPDLEncryptionCheckBoxMolecule.h"

#include "MarrowEncryption.h"
#include "OrdanAssert.h"

namespace pdlencryption {
bool (*g_pfnSelfTest)() = nullptr;
}  // namespace pdlencryption

UIPDLEncryptionCheckBoxMolecule::UIPDLEncryptionCheckBoxMolecule(const _UIMoleculeInitStruct& krInit)
    : UICheckBoxMolecule(krInit) {}

UIPDLEncryptionCheckBoxMolecule::~UIPDLEncryptionCheckBoxMolecule() = default;

void UIPDLEncryptionCheckBoxMolecule::setSelfTestForTesting(bool (*pfnSelfTest)()) {
  pdlencryption::g_pfnSelfTest = pfnSelfTest;
}

int UIPDLEncryptionCheckBoxMolecule::needsToExist() {
  // The base answer must be exactly 1; any other value ends here as 0, before a self test is run.
  // A replacement test, when set, keeps MarrowEncryption from being constructed.
  if (UICheckBoxMolecule::needsToExist() != 1) return 0;
  if (pdlencryption::g_pfnSelfTest != nullptr) return pdlencryption::g_pfnSelfTest() ? 1 : 0;
  MarrowEncryption oEncryption(true, true, 1);
  return oEncryption.SelfTest() ? 1 : 0;
}

void UIPDLEncryptionCheckBoxMolecule::dump() const {
  dumpFrame("UIPDLEncryptionCheckBoxMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
  UICheckBoxMolecule::dump();
}
