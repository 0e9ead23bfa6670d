// The administrator's source files and the per-user caches made from them:
// the custom media types text and cache, the account-ID text and cache. The
// first byte chooses (modulo 4); the rest is the file's bytes (UTF-16LE, as
// the managers read them) or the cache's bytes. Beyond "no crash": what is
// read keeps the rules of the lists (ids in range and unique, valid and
// unique account IDs of at most 32 characters), and every list read from a
// text or a cache comes back unchanged through the cache layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AccountIDSourceText.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CustomMediaType.h"
#include "CustomMediaTypesSourceText.h"
#include "FuzzSupport.h"

namespace {

std::u16string Str(const CXString& cs) { return std::u16string(cs.GetLpcwstr(), cs.GetLength()); }

bool Holds(const CXString& cs, char16_t c) { return Str(cs).find(c) != std::u16string::npos; }

bool SameTypes(const std::vector<_CustomMediaType>& a, const std::vector<_CustomMediaType>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || Str(a[i].name) != Str(b[i].name) || a[i].visible != b[i].visible ||
        a[i].sortOrder != b[i].sortOrder || Str(a[i].keyword) != Str(b[i].keyword))
      return false;
  }
  return true;
}

bool SameIds(const std::vector<CXString>& a, const std::vector<CXString>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Str(a[i]) != Str(b[i])) return false;
  return true;
}

void CheckTypesRoundTrip(const std::vector<_CustomMediaType>& all,
                         const std::vector<_CustomMediaType>& visible) {
  std::vector<_CustomMediaType> shown;
  for (const _CustomMediaType& t : all)
    if (t.visible) shown.push_back(t);
  CHECK(SameTypes(shown, visible));
  std::vector<_CustomMediaType> all2, visible2;
  CustomMediaTypesSourceText::ReadCacheBytes(CustomMediaTypesSourceText::BuildCacheBytes(all), all2,
                                             visible2);
  CHECK(SameTypes(all, all2));
  CHECK(SameTypes(visible, visible2));
}

void MediaText(const ByteBuffer& buf) {
  const CXString csText = buf.getAsStringValue();
  std::vector<_CustomMediaType> all, visible;
  const bool fHoldsText = CustomMediaTypesSourceText::Parse(csText, all, visible);
  if (!fHoldsText) CHECK(all.empty());
  std::set<LONG> ids;
  for (const _CustomMediaType& t : all) {
    CHECK(t.id >= 1 && t.id <= 150);
    CHECK(ids.insert(t.id).second);
    CHECK(!Holds(t.name, u'\t') && !Holds(t.name, u'\n') && !Holds(t.name, 0));
    CHECK(Str(t.keyword) ==
          u"custom-media-type-" + std::u16string(Str(CXString(std::to_string(t.id).c_str()))));
  }
  CustomMediaTypesSourceText::Sort(all);
  CustomMediaTypesSourceText::Sort(visible);
  for (size_t i = 1; i < all.size(); ++i) CHECK(all[i - 1].sortOrder <= all[i].sortOrder);
  CheckTypesRoundTrip(all, visible);
}

void MediaCache(const ByteBuffer& buf) {
  std::vector<_CustomMediaType> all, visible;
  CustomMediaTypesSourceText::ReadCacheBytes(buf, all, visible);
  CHECK(all.size() <= buf.size() / 11);  // every record takes at least 11 bytes
  CheckTypesRoundTrip(all, visible);
}

void AccountText(const ByteBuffer& buf, const CXString& krcsAllowed) {
  const std::vector<CXString> ids = AccountIDSourceText::BuildList(buf.getAsStringValue(), krcsAllowed);
  CHECK(ids.size() <= 150);
  std::set<std::u16string> seen;
  for (const CXString& id : ids) {
    CHECK(id.GetLength() >= 1 && id.GetLength() <= 32);
    CHECK(AccountIDSourceText::IsValidWith(id, krcsAllowed));
    CHECK(seen.insert(Str(id)).second);
  }
  CHECK(SameIds(ids, AccountIDSourceText::ReadCacheBytes(AccountIDSourceText::BuildCacheBytes(ids))));
}

void AccountCache(const ByteBuffer& buf) {
  const std::vector<CXString> ids = AccountIDSourceText::ReadCacheBytes(buf);
  for (const CXString& id : ids) CHECK(!id.IsEmpty() && !Holds(id, 0));
  CHECK(SameIds(ids, AccountIDSourceText::ReadCacheBytes(AccountIDSourceText::BuildCacheBytes(ids))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const ByteBuffer buf(data + 1, static_cast<DWORD>(size - 1));
  switch (data[0] % 4) {
    case 0:
      MediaText(buf);
      break;
    case 1:
      MediaCache(buf);
      break;
    case 2:
      // The allowed characters of the shipped texts, and a set with
      // characters outside ASCII and a tab, which the columns split on.
      AccountText(buf, (data[0] & 4)
                           ? CXString(u"AB\u00e9\u00c9\t1 ")
                           : CXString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"));
      break;
    default:
      AccountCache(buf);
      break;
  }
  return 0;
}
