// The core drivers' DevMode calls for the private part, on any parameter
// block and part: the first byte picks the mode (any value, valid or not)
// and whether each of the block's pointers is given; the second where the
// incoming part starts inside the incoming DEVMODE, whose bytes are the
// rest of the input (its dmSize and dmDriverExtra made to cover exactly the
// input's bytes, as a DEVMODE's own). No call may read past the DEVMODE or
// the parts, and every part written keeps the header and the size.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Devmode.h"
#include "FuzzSupport.h"
#include "PrintOemUI.h"
#include "XDevmode.h"

namespace {

DWORD OemFuzzDword(const BYTE* kpb) {
  DWORD dw = 0;
  std::memcpy(&dw, kpb, sizeof(dw));
  return dw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 + sizeof(DEVMODEW) || size > 2 + sizeof(DEVMODEW) + 0xFFFF) return 0;
  const BYTE kbFlags = data[0];
  const DWORD kdwMode = kbFlags & 0x07;
  const size_t kcbDevmode = size - 2;
  // Exactly the DEVMODE's bytes, so that a read past them is caught.
  std::unique_ptr<BYTE[]> apbDevmode(new BYTE[kcbDevmode]);
  std::memcpy(apbDevmode.get(), data + 2, kcbDevmode);
  auto* pPublic = reinterpret_cast<DEVMODEW*>(apbDevmode.get());
  pPublic->dmSize = sizeof(DEVMODEW);
  pPublic->dmDriverExtra = WORD(kcbDevmode - sizeof(DEVMODEW));
  const size_t kcbExtra = pPublic->dmDriverExtra;

  auto apoOut = std::make_unique<OEMDEV>();
  std::memset(apoOut->m_abBytes, data[1], sizeof(apoOut->m_abBytes));
  OEMDMPARAM oParam{};
  oParam.cbSize = sizeof(oParam);
  oParam.pPublicDMIn = (kbFlags & 0x08) != 0 ? pPublic : nullptr;
  // The part lies inside the DEVMODE's private bytes when there are some.
  if ((kbFlags & 0x10) != 0 && kcbExtra != 0) {
    oParam.pOEMDMIn = apbDevmode.get() + sizeof(DEVMODEW) + data[1] % kcbExtra;
  }
  // The output part starts as the core driver holds it: with the signature.
  if ((kbFlags & 0x20) != 0) {
    XDevmode::ClearOemDevmode(apoOut.get());
  }
  oParam.pOEMDMOut = (kbFlags & 0x40) != 0 ? apoOut.get() : nullptr;

  // An incoming part that may run past the DEVMODE is only given with its
  // DEVMODE: without one nothing bounds it.
  if (oParam.pOEMDMIn != nullptr && oParam.pPublicDMIn == nullptr) oParam.pPublicDMIn = pPublic;
  HRESULT hr = S_OK;
  if ((kbFlags & 0x80) != 0) {
    if (kdwMode == OEMDM_DEFAULT && oParam.pOEMDMOut == nullptr) return 0;  // throws by contract
    hr = XDevmode::handleSizeOrDefaultOEMDevMode(kdwMode, &oParam);
    CHECK(hr == S_OK || hr == E_FAIL);
    if (hr == S_OK && kdwMode == OEMDM_SIZE) CHECK(oParam.cbBufSize == XDevmode::kdwOemDevmodeSize);
  } else {
    hr = XDevmode::handleOEMDevMode(kdwMode, &oParam);
    CHECK(hr == S_OK || hr == E_FAIL);
  }
  if (hr == S_OK && oParam.pOEMDMOut != nullptr &&
      (kdwMode == OEMDM_DEFAULT || ((kdwMode == OEMDM_CONVERT || kdwMode == OEMDM_MERGE) && oParam.pOEMDMIn != nullptr))) {
    CHECK(OemFuzzDword(apoOut->m_abBytes) == XDevmode::kdwOemDevmodeSize);
    CHECK(OemFuzzDword(apoOut->m_abBytes + 8) == XDevmode::kdwOemDevmodeVersion);
    CHECK(OemFuzzDword(apoOut->m_abBytes + 12) == XDevmode::kdwPropertyBagAreaSize);
  }
  // The null block is refused in every mode.
  CHECK(XDevmode::handleOEMDevMode(kdwMode, nullptr) == E_FAIL);
  CHECK(XDevmode::handleSizeOrDefaultOEMDevMode(kdwMode, nullptr) == E_FAIL);
  return 0;
}
