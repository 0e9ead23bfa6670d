// Any bytes as an animated GIF: loading splits and decodes what frames there
// are or refuses the data; the frames that load render, dispose and cycle
// on the work surface without reading or writing outside it.
#include <cstdint>
#include <cstdlib>

#include "ByteBuffer.h"
#include "TestWindowClass.h"
#include "UIAnimatedGifControl.h"
#include "UiWindows.h"

namespace {

class FuzzGifControl : public UIAnimatedGifControl {
 public:
  void PlayOnce() {
    for (int i = 0; i < GetFrameCount() + 1; ++i) {
      RenderCurrentFrame();
      DisposeCurrentFrame();
      AdvanceFrame();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteBuffer oBuffer;
  oBuffer.assign(data, data + size);
  // The surfaces are made compatible with the control's window.
  static HWND s_hWnd = [] {
    ordantest::RegisterDefaultWindowClass(u"FuzzGifWindow", nullptr);
    return CreateWindowExW(0, u"FuzzGifWindow", u"", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
  }();
  FuzzGifControl oControl;
  oControl.Initialize(s_hWnd);
  if (oControl.Load(&oBuffer)) {
    if (oControl.GetFrameCount() < 1) std::abort();
    oControl.PlayOnce();
  } else if (oControl.GetFrameCount() != 0) {
    std::abort();
  }
  return 0;
}
