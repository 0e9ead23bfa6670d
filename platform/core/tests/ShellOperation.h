#pragma once
// One shell file operation, quietly, as the tests ask for it: the source and
// target each a list of one name (no target when empty).
#include <string>

#include "PlatformShell.h"

inline int ShellOperation(UINT wFunc, const std::u16string& from, const std::u16string& to) {
  const std::u16string f = from + u'\0', t = to + u'\0';
  SHFILEOPSTRUCTW op{};
  op.wFunc = wFunc;
  op.pFrom = f.c_str();
  op.pTo = to.empty() ? nullptr : t.c_str();
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
  return SHFileOperationW(&op);
}
