// The colour-by-words display sentence of any stored string (the strings
// come from any DEVMODE's sentence list). Input: a byte choosing the last-row
// format, then the stored string as UTF-16LE. Whatever the input: the
// sentence is built (damage is reported, not thrown), it is built the same
// way twice, and nothing reads beyond the components or the phrase table.
#include <cstdint>

#include "CXString.h"
#include "FuzzSupport.h"
#include "TextResourceLoader.h"
#include "UINaturalLanguageListMolecule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfTexts = TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  (void)kfTexts;
  if (size == 0) return 0;
  const bool kfLast = (data[0] & 1) != 0;
  const CXString kcsStored = fuzzsupport::Utf16Text(data + 1, size - 1);
  const CXString kcsFirst = UINaturalLanguageListMolecule::BuildCBWSentence(kcsStored, kfLast);
  const CXString kcsSecond = UINaturalLanguageListMolecule::BuildCBWSentence(kcsStored, kfLast);
  CHECK(kcsFirst.Compare(kcsSecond) == 0);
  CHECK(!kcsFirst.IsEmpty());
  return 0;
}
