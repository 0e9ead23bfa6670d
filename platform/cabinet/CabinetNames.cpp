// Names from cabinet data that may be joined to a destination folder.
#include "CabinetNames.h"

#include <cstring>

namespace plat {

bool CabinetNameIsContained(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  const char* component = name;
  for (const char* p = name;; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\\' || c == '/' || c == '\0') {
      size_t length = static_cast<size_t>(p - component);
      if (length == 0) return false;
      // ".", ".." and the forms the platform trims to them ("...", ". .").
      bool onlyDotsAndBlanks = true;
      for (const char* q = component; q != p; ++q) {
        if (*q != '.' && *q != ' ') onlyDotsAndBlanks = false;
      }
      if (onlyDotsAndBlanks) return false;
      if (c == '\0') return true;
      component = p + 1;
    } else if (c < 0x20 || c == ':') {
      return false;
    }
  }
}

}  // namespace plat
