// A data-service answer from untrusted bytes through the acceptance and
// normalisation every requester shares and the output-delivery-unit keyword
// repair. An answer without the root element comes out empty; otherwise at
// most one creation-time element goes; the repair only ever removes blanks,
// and repairing twice changes nothing more.
#include <cstddef>
#include <cstdint>

#include "AutoConfigQlnk.h"
#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "QlnkRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("qlnk-answer", false);
  GetDebugMessageManager().ClearRecordedLines();
  ByteBuffer buf;
  buf.assign(data, data + size);
  const CXString csText = QlnkRequest::AcceptAndNormalize(buf);
  const CXString csAnswer = buf.getAsStringValueFromAnsiBuffer();
  if (csAnswer.Find(u"<GetPrinterElementsResponse") < 0) CHECK(csText.IsEmpty());
  else CHECK(csText.GetLength() <= csAnswer.GetLength());
  const CXString csRepaired = AutoConfigQlnk::RepairOutputDeliveryUnitKeyword(csText);
  CHECK(csRepaired.GetLength() <= csText.GetLength());
  CHECK(AutoConfigQlnk::RepairOutputDeliveryUnitKeyword(csRepaired).Compare(csRepaired.GetLpcwstr()) == 0);
  const ByteBuffer bufStored = QlnkRequest::ToAnsiBytes(csRepaired);
  CHECK(bufStored.size() <= 4 * static_cast<size_t>(csRepaired.GetLength()));
  return 0;
}
