#pragma once
// Reversible scrambling of single characters and strings (a nibble swap and
// a key nibble). Each operation is its own inverse; 0 and '"' are never
// produced from anything else and are returned unchanged.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API DataObscurer {
 public:
  DataObscurer();
  virtual ~DataObscurer();

  static char ObscureUnobscureChar(char ch, int iKey);
  static WCHAR ObscureUnobscureWchar(WCHAR ch, int iKey);
  // Character i is scrambled with the key i plus a fixed start offset.
  static CXString ObscureUnobscureCXString(CXString csText);
};
