// An older phone book of any bytes converted into the latest format beside
// it, as the LAN fax preferences convert the user's book. The first byte
// picks the book's name (among them one that already ends in ".qbk2", the
// conversion's own target) and whether a latest-format book already lies
// under the new name (bit 3; bit 4 makes it read-only); the rest is the
// book's file. Whatever the bytes: the book converted keeps its bytes, no
// part of a new book stays behind, and a conversion that fails leaves the
// file under the new name as it was (or none). One that succeeds names the
// new book, which opens in the latest format and lists what the old book
// listed: the same people and groups, each group with the same members (a
// group stored without a name gets one).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "CXString.h"
#include "FuzzSupport.h"
#include "MessageBoxPresenter.h"
#include "PhonebookDB.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformShell.h"

namespace {

using Listed = std::tuple<int32_t, std::u16string, std::u16string, std::vector<std::u16string>>;

std::u16string Text(const WCHAR* psz, size_t cMax) {
  size_t n = 0;
  while (n < cMax && psz[n] != 0) ++n;
  return std::u16string(psz, n);
}

// What a book lists: each entry's kind, name and fax number, and for a
// group its members' names and numbers, in order of their names.
std::vector<Listed> ListOf(const CXString& krcsPath) {
  PhonebookDB oBook;
  std::vector<Listed> v;
  if (!oBook.Initialize(nullptr, CXString(), false) || !oBook.OpenPhonebook(krcsPath, true)) return v;
  FaxRecipientList vList;
  oBook.SetPhonebookFilter(CXString());
  oBook.LoadPhonebook(vList, true);
  for (const auto& krshpo : vList) {
    std::vector<std::u16string> vMembers;
    const bool kfGroup = krshpo->iKind == DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ||
                         krshpo->iKind == DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP;
    if (kfGroup && oBook.SetCurrentGroupId(krshpo->sId)) {
      FaxRecipientList vGroup;
      oBook.LoadGroupMembers(vGroup);
      for (const auto& krshpoMember : vGroup)
        vMembers.push_back(Text(krshpoMember->szName, 32) + u'|' + Text(krshpoMember->szFaxNumber, 47));
      std::sort(vMembers.begin(), vMembers.end());
    }
    v.emplace_back(krshpo->iKind, Text(krshpo->szName, 32), Text(krshpo->szFaxNumber, 47), vMembers);
  }
  oBook.ClosePhonebook();
  std::sort(v.begin(), v.end());
  return v;
}

bool Exists(const std::string& krstr) {
  std::error_code oError;
  return std::filesystem::exists(std::filesystem::symlink_status(krstr, oError));
}

std::string Bytes(const std::string& krstr) {
  std::ifstream in(krstr, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& krstr, const uint8_t* p, size_t n) {
  std::ofstream out(krstr, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("phonebook-conversion", false);
  // Every warning takes its default answer, silently.
  plat::SetMessageBoxPresenter([](const plat::MessageBoxRequest& kro) { return plat::DefaultMessageBoxAnswer(kro.uType); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const CXString s_csFolder = [] {
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    return CXString(sz);
  }();
  static const char16_t* const kapszNames[] = {u"book.qbk", u"Book.QBK", u"book", u"book.v1.qbk",
                                               u"book.qbk2", u"Book.QBK2", u"book.pb", u"b.qbk.qbk"};
  const CXString kcsOld = s_csFolder + CXString(kapszNames[data[0] & 7]);
  const int kiDot = kcsOld.ReverseFind(u'.');
  const CXString kcsNew = (kiDot >= 0 ? kcsOld.Left(kiDot + 1) : kcsOld + CXString(u".")) + CXString(u"qbk2");
  const std::string kstrOld = plat::ToHostPath(kcsOld.GetLpcwstr());
  const std::string kstrNew = plat::ToHostPath(kcsNew.GetLpcwstr());
  const bool kfSelf = kcsOld.CompareNoCase(kcsNew) == 0;
  Write(kstrOld, data + 1, size - 1);
  // A book already under the new name, made by the library.
  std::string strTargetBefore;
  const bool kfTarget = !kfSelf && (data[0] & 8) != 0;
  if (kfTarget) {
    PhonebookDB oTarget;
    CHECK(oTarget.Initialize(nullptr, CXString(), false));
    CHECK(oTarget.CreatePhonebook(kcsNew, true));
    CHECK(oTarget.AddEntry(u"Kept", u"+1 5", u"", u"", u"", u"", false));
    oTarget.ClosePhonebook();
    strTargetBefore = Bytes(kstrNew);
    if (data[0] & 16) CHECK(SetFileAttributesW(kcsNew.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  }
  const std::string kstrBefore = Bytes(kstrOld);
  const std::vector<Listed> kvOld = ListOf(kcsOld);
  CHECK(Bytes(kstrOld) == kstrBefore);

  PhonebookDB oBook;
  CHECK(oBook.Initialize(nullptr, CXString(), false));
  oBook.SetPhonebook(kcsOld);
  const bool kfConverted = oBook.ConvertPhonebook(false);
  CHECK(Exists(kstrOld) && Bytes(kstrOld) == kstrBefore);
  CHECK(!Exists(kstrNew + ".part"));
  if (kfConverted) {
    CHECK(!kfSelf);
    CHECK(oBook.GetPhonebook().Compare(kcsNew) == 0);
    PhonebookDB oNew;
    CHECK(oNew.Initialize(nullptr, CXString(), false));
    CHECK(oNew.OpenPhonebook(kcsNew, true));
    CHECK(oNew.IsPhonebookLatestQBK());
    oNew.ClosePhonebook();
    // A group stored without a name is given one.
    std::vector<Listed> vNew = ListOf(kcsNew), vOld = kvOld;
    if (std::any_of(vOld.begin(), vOld.end(), [](const Listed& kr) { return std::get<1>(kr) == u"[]"; }))
      for (std::vector<Listed>* pv : {&vNew, &vOld})
        for (Listed& r : *pv)
          if (std::get<2>(r).empty() && !std::get<1>(r).empty() && std::get<1>(r)[0] == u'[') std::get<1>(r).clear();
    std::sort(vNew.begin(), vNew.end());
    std::sort(vOld.begin(), vOld.end());
    CHECK(vNew == vOld);
  } else {
    // A failed conversion never names the new book (one the old book's
    // open refused names none).
    CHECK(kfSelf || oBook.GetPhonebook().CompareNoCase(kcsNew) != 0);
    if (kfTarget)
      CHECK(Bytes(kstrNew) == strTargetBefore);
    else if (!kfSelf)
      CHECK(!Exists(kstrNew));
  }
  SetFileAttributesW(kcsNew.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
  std::error_code oError;
  std::filesystem::remove(kstrOld, oError);
  std::filesystem::remove(kstrNew, oError);
  return 0;
}
