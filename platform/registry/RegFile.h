#pragma once
// Registry files: the "Windows Registry Editor Version 5.00" text that an
// administrator writes to set up keys and values.
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Ordan\MarrowDebugConfig]
//   "LogFileName"="C:\\temp\\debug.log"
//   "PerfMaxLevelInOutput"=dword:000000ff
//   "MessagesEnabled"=hex:01
//   "PerfSessionStartTime64"=hex(b):00,00,00,00,00,00,00,00
//   @="the default value"
//   "Obsolete"=-
//   [-HKEY_CURRENT_USER\Software\Old]
#include <string>
#include <vector>

#include "PlatformTypes.h"
#include "PlatregExport.h"

namespace platreg {

class PLATREG_API RegFile {
 public:
  struct Value {
    std::u16string name;  // empty: the key's default value (@)
    bool erase = false;   // "name"=-
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  struct Section {
    std::u16string path;  // with its root: "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    bool erase = false;   // [-path]: the key and all below it go
    std::vector<Value> values;
    size_t line = 0;
  };

  // Reads the text: UTF-16LE with its byte-order mark, or UTF-8. Nothing is
  // written to the registry. On a fault: false and a message with the line.
  static bool Parse(const void* text, size_t size, std::vector<Section>* sections, std::string* error);

  // Writes the sections in order. Stops at the first failure and returns its code.
  static LONG Apply(const std::vector<Section>& sections, std::string* error);

  // The text (UTF-8, CRLF line ends) of the key `path` and everything below it.
  // A key or value name that Parse would refuse fails the export.
  static LONG Export(const std::u16string& path, std::string* text, std::string* error);

  // One value as Export writes it: "name"=data, long hex data wrapped over lines.
  // False when the name is one Parse refuses (it holds a NUL, a line break or
  // an unpaired surrogate): the text would read back as another name or not at all.
  static bool FormatValue(const Value& value, std::string* line);

  // Command lines and files give names in UTF-8; false when `text` is not.
  static bool FromUtf8(const std::string& text, std::u16string* out);

  // "HKEY_LOCAL_MACHINE\rest" (or HKLM, HKCU, HKU, HKCR, HKCC) into the
  // predefined key and the rest.
  static bool SplitRoot(const std::u16string& path, HKEY* root, std::u16string* rest);
};

}  // namespace platreg
