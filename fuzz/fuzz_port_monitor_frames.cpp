// The frames between the spooler's channel and the broker process, of any
// shape. The first byte chooses the reader: a request body, a reply body or
// a frame head. A body that decodes must encode back to a frame whose body
// decodes to the same fields; nothing is read outside the input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "PortMonitorBrokerFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  using plat::PortMonitorBrokerFrame;
  const BYTE* body = data + 1;
  const size_t cbBody = size - 1;
  switch (data[0] % 3) {
    case 0: {
      PortMonitorBrokerFrame::Request request;
      if (!PortMonitorBrokerFrame::DecodeRequest(body, cbBody, request)) return 0;
      const std::vector<BYTE> frame = PortMonitorBrokerFrame::EncodeRequest(request);
      uint32_t cb = 0;
      PortMonitorBrokerFrame::Request again;
      if (!PortMonitorBrokerFrame::DecodeHead(frame.data(), true, cb) || cb + 8 != frame.size() ||
          !PortMonitorBrokerFrame::DecodeRequest(frame.data() + 8, cb, again) ||
          again.caller.Sid() != request.caller.Sid() || again.command != request.command ||
          again.input != request.input || again.cbOutput != request.cbOutput ||
          again.proof != request.proof ||
          again.caller.IsAdministrator() != request.caller.IsAdministrator() ||
          again.caller.IntegrityLevel() != request.caller.IntegrityLevel())
        std::abort();
      break;
    }
    case 1: {
      PortMonitorBrokerFrame::Reply reply;
      if (!PortMonitorBrokerFrame::DecodeReply(body, cbBody, reply)) return 0;
      const std::vector<BYTE> frame = PortMonitorBrokerFrame::EncodeReply(reply);
      PortMonitorBrokerFrame::Reply again;
      if (!PortMonitorBrokerFrame::DecodeReply(frame.data() + 8, frame.size() - 8, again) ||
          again.status != reply.status || again.cbNeeded != reply.cbNeeded || again.output != reply.output)
        std::abort();
      break;
    }
    default: {
      if (cbBody < 8) return 0;
      uint32_t cb = 0;
      if (PortMonitorBrokerFrame::DecodeHead(body, cbBody % 2 == 0, cb) && cb > PortMonitorBrokerFrame::kMaxBody)
        std::abort();
      break;
    }
  }
  return 0;
}
