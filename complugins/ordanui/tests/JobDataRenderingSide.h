#pragma once
// A rendering side for the UI plug-in's job-data escapes on a device
// context: it keeps the items stored by escape and answers them back.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "JobDataEscape.h"
#include "PlatformTypes.h"

namespace jobdatatest {

// What the rendering side holds: items stored by escape, answered back as
// the rendering PDEV answers (E_FAIL for an item it does not hold).
struct RenderingSide {
  // A context whose driver takes no job-data escapes: every one answers 0.
  bool fSilent = false;
  // A 32-bit item as the rendering side stores it.
  void SetLong(LONG lId, LONG lValue) {
    std::vector<BYTE> v(4);
    std::memcpy(v.data(), &lValue, 4);
    mapItems[lId] = v;
  }
  std::map<LONG, std::vector<BYTE>> mapItems;
  int Answer(int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) {
    if (fSilent) return 0;
    if (DWORD(iEscape) == ODQ_ESC_PERSIST_DATA && cjIn >= 8) {
      LONG lId = 0;
      DWORD cb = 0;
      std::memcpy(&lId, pIn, 4);
      std::memcpy(&cb, pIn + 4, 4);
      mapItems[lId].assign(pIn + 8, pIn + 8 + cb);
      return 1;
    }
    if (cjIn < 4) return 0;
    LONG lId = 0;
    std::memcpy(&lId, pIn, 4);
    auto it = mapItems.find(lId);
    if (DWORD(iEscape) == ODQ_ESC_RETRIEVE_DATA_SIZE && cjOut >= 4) {
      const DWORD cb = it != mapItems.end() ? DWORD(it->second.size()) : 0;
      std::memcpy(pOut, &cb, 4);
      return it != mapItems.end() ? 1 : int(E_FAIL);
    }
    if (DWORD(iEscape) == ODQ_ESC_RETRIEVE_DATA) {
      std::memset(pOut, 0, size_t(cjOut));
      if (it == mapItems.end() || it->second.size() > size_t(cjOut)) return int(E_FAIL);
      std::memcpy(pOut, it->second.data(), it->second.size());
      return 1;
    }
    return 0;
  }
  std::u16string Text(LONG lId) const {
    auto it = mapItems.find(lId);
    if (it == mapItems.end()) return u"<none>";
    std::u16string str(it->second.size() / 2, u'\0');
    std::memcpy(str.data(), it->second.data(), str.size() * 2);
    if (!str.empty() && str.back() == 0) str.pop_back();
    return str;
  }
  LONG Long(LONG lId) const {
    auto it = mapItems.find(lId);
    LONG l = -12345;
    if (it != mapItems.end() && it->second.size() == 4) std::memcpy(&l, it->second.data(), 4);
    return l;
  }
};

}  // namespace jobdatatest
