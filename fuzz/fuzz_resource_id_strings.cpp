// TextResourceLoader::LoadStringFromResourceIdString over any text (UTF-16LE
// input), with a text library whose ids sit at the edges of the 32-bit
// range. The text is read as the platform's wide-string-to-integer
// conversion reads it (leading white space, one sign, decimal digits up to
// the first other character, the nearest 32-bit limit when out of range),
// and the number, taken as an unsigned 32-bit id, chooses the string. The
// answer must be the library's text of that id, or empty.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"
#include "TextResourceLoader.h"
#include "WideString.h"

namespace {

std::string g_folder;

const std::map<uint32_t, std::string> kStrings = {
    {0, "zero"},
    {1, "one"},
    {42, "forty-two"},
    {65535, "word max"},
    {65536, "word over"},
    {2147483647, "int max"},
    {2147483648u, "int min as id"},
    {4294967295u, "all bits"},
    {4294967254u, "minus 42 as id"},
};

// The id the text names, as the Part's conversion reads it.
uint32_t ExpectedId(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && plat::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > int64_t(1) << 32) value = int64_t(1) << 32;  // already out of range
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<uint32_t>(static_cast<int32_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzzsupport::MakePrivateFolder("resourceids");
  std::filesystem::create_directories(g_folder + "/V5.0/en-us");
  {
    std::ofstream table(g_folder + "/V5.0/en-us/textpack.dll", std::ios::binary);
    table << "ORDAN-RESOURCES\t1\n";
    for (const auto& row : kStrings) table << "S\t" << row.first << "\t" << row.second << "\n";
  }
  const std::u16string path = plat::ToWindowsPath(g_folder + "/V5.0/en-us/textpack.dll");
  if (!TextResourceLoader::Initialize(CXString(path.data(), static_cast<int>(path.size())), true))
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetDebugMessageManager().ClearRecordedLines();
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
  const CXString csText(text.data(), static_cast<int>(text.size()));
  const CXString csLoaded = TextResourceLoader::LoadStringFromResourceIdString(csText);

  // The id is read from the text as a C string: up to its first NUL.
  const uint32_t id = ExpectedId(text.substr(0, text.find(u'\0')));
  const auto it = kStrings.find(id);
  const std::string expected = it != kStrings.end() ? it->second : std::string();
  CHECK(csLoaded.GetLength() == static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) CHECK(csLoaded[static_cast<int>(i)] == char16_t(expected[i]));
  return 0;
}
