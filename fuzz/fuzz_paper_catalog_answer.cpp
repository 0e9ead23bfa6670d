// A data-service answer to the paper catalog request from untrusted bytes:
// the cut of the catalog element and the file built and written from it.
// A catalog file is the document frame around one slice of the answer that
// starts with the opening tag and ends with the closing one; any other
// answer builds nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ByteBuffer.h"
#include "DeviceInterface.h"
#include "FuzzSupport.h"
#include "SimpleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("paper-catalog", true);
  ByteBuffer bufFile;
  bufFile.assign(data, data + size);
  const DeviceInterface::_PaperCatalogAnswer keAnswer = DeviceInterface::BuildPaperCatalogFile(bufFile);
  const std::string_view kszvAnswer(reinterpret_cast<const char*>(data), size);
  if (keAnswer != DeviceInterface::PCA_CATALOG) {
    CHECK(bufFile.size() == size && (size == 0 || std::memcmp(bufFile.data(), data, size) == 0));
    CHECK((keAnswer == DeviceInterface::PCA_NOT_AN_ANSWER) ==
          (kszvAnswer.find("<GetPrinterElementsResponse") == std::string_view::npos));
    return 0;
  }
  const std::string_view kszvFile(reinterpret_cast<const char*>(bufFile.data()), bufFile.size());
  constexpr std::string_view kszvTail = "</media-col-database></current-settings></dvcf>";
  CHECK(kszvFile.size() > kszvTail.size());
  CHECK(kszvFile.substr(kszvFile.size() - kszvTail.size()) == kszvTail);
  const size_t kiStart = kszvFile.find("<current-settings>") + 18;
  const std::string_view kszvSlice = kszvFile.substr(kiStart, kszvFile.size() - kiStart - 26);
  CHECK(kszvSlice.substr(0, 19) == "<media-col-database");
  CHECK(kszvAnswer.find(kszvSlice) != std::string_view::npos);
  SimpleFile(CXString(u"C:\\catalog.dvcf"), SimpleFile::CEM_AS_STORED)
      .WriteTheFile(bufFile, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  return 0;
}
