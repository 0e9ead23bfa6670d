#include "UiMenuResources.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "UiMenuBar.h"
#include "PlatformResources.h"

namespace {

struct SubMenuTable {
  std::mutex mutex;
  std::map<std::pair<HMENU, int>, HMENU> subMenus;
};

SubMenuTable& SubMenus() {
  static SubMenuTable* s_p = new SubMenuTable;
  return *s_p;
}

std::vector<std::string> SplitMenuLine(const std::string& krs) {
  std::vector<std::string> v;
  size_t i = 0;
  for (;;) {
    const size_t j = krs.find('\t', i);
    v.push_back(krs.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) return v;
    i = j + 1;
  }
}

bool ParseMenuCommand(const std::string& krs, UINT& ru) {
  if (krs.empty() || krs.size() > 5) return false;
  ru = 0;
  for (char c : krs) {
    if (c < '0' || c > '9') return false;
    ru = ru * 10 + static_cast<UINT>(c - '0');
  }
  return ru <= 0xFFFF;
}

// False for text that is not UTF-8.
bool MenuTextOfUtf8(const std::string& krs, std::u16string& rstr) {
  rstr.clear();
  if (krs.empty()) return true;
  const int kcch = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, krs.data(), static_cast<int>(krs.size()), nullptr, 0);
  if (kcch <= 0) return false;
  rstr.resize(static_cast<size_t>(kcch));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, krs.data(), static_cast<int>(krs.size()), rstr.data(), kcch) == kcch;
}

}  // namespace

HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  HRSRC hRes = FindResourceW(hInstance, lpMenuName, MAKEINTRESOURCEW(RT_MENU_ID));
  HGLOBAL hData = hRes != nullptr ? LoadResource(hInstance, hRes) : nullptr;
  const char* kpc = hData != nullptr ? static_cast<const char*>(LockResource(hData)) : nullptr;
  if (kpc == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const std::string kstrText(kpc, SizeofResource(hInstance, hRes));
  struct Entry {
    bool fPopup;
    bool fSeparator;
    UINT uCommand;
    std::u16string strText;
  };
  std::vector<Entry> vEntries;
  size_t i = 0;
  while (i <= kstrText.size()) {
    size_t j = kstrText.find('\n', i);
    if (j == std::string::npos) j = kstrText.size();
    std::string strLine = kstrText.substr(i, j - i);
    i = j + 1;
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.empty() || strLine[0] == '#') continue;
    const std::vector<std::string> kv = SplitMenuLine(strLine);
    Entry e{false, false, 0, {}};
    if (kv[0] == "POPUP" && kv.size() == 2 && MenuTextOfUtf8(kv[1], e.strText)) {
      e.fPopup = true;
    } else if (kv[0] == "ITEM" && kv.size() == 3 && ParseMenuCommand(kv[1], e.uCommand) && MenuTextOfUtf8(kv[2], e.strText)) {
    } else if (kv[0] == "SEPARATOR" && kv.size() == 1) {
      e.fSeparator = true;
    } else {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    if (!e.fPopup && (vEntries.empty())) {
      SetLastError(ERROR_INVALID_DATA);  // an item outside any drop-down
      return nullptr;
    }
    vEntries.push_back(std::move(e));
  }
  HMENU hBar = CreateMenu();
  HMENU hPopup = nullptr;
  int iPosition = 0;
  for (const Entry& k : vEntries) {
    if (k.fPopup) {
      hPopup = CreatePopupMenu();
      AppendMenuW(hBar, MF_STRING | MF_POPUP, 0, k.strText.c_str());
      std::lock_guard<std::mutex> lock(SubMenus().mutex);
      SubMenus().subMenus[{hBar, iPosition++}] = hPopup;
    } else if (k.fSeparator) {
      AppendMenuW(hPopup, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(hPopup, MF_STRING, k.uCommand, k.strText.c_str());
    }
  }
  return hBar;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  std::lock_guard<std::mutex> lock(SubMenus().mutex);
  const auto it = SubMenus().subMenus.find({hMenu, nPos});
  return it != SubMenus().subMenus.end() && IsMenu(it->second) ? it->second : nullptr;
}
