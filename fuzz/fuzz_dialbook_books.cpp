// Phone book files of any content through the phone book library's open
// and find, as PhonebookDB drives them: every entry listed stays inside its
// record's fields.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "CXString.h"
#include "FuzzSupport.h"
#include "PhonebookDB.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CXString s_csPath = [] {
    fuzzsupport::MakePlatformRoot("fuzz_dialbook_books", false);
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    return CXString(sz) + CXString(u"fuzz.qbk2");
  }();
  {
    std::ofstream o(plat::ToHostPath(s_csPath.GetLpcwstr()), std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PhonebookDB oBook;
  if (!oBook.Initialize(nullptr, CXString(), false) || !oBook.IsReady()) std::abort();
  if (!oBook.OpenPhonebook(s_csPath, true)) return 0;
  FaxRecipientList vList;
  oBook.SetPhonebookFilter(size > 0 && data[0] % 2 ? CXString(u"a b") : CXString());
  oBook.LoadPhonebook(vList, true);
  if (static_cast<int>(vList.size()) > oBook.GetMaxEntryLimit() + 1) std::abort();
  for (const auto& krshpo : vList)
    if (krshpo->szName[31] != 0 || krshpo->szFaxNumber[46] != 0) std::abort();
  if (!vList.empty()) oBook.SetCurrentGroupId(vList.back()->sId);
  FaxRecipientList vMembers;
  oBook.LoadGroupMembers(vMembers);
  return 0;
}
