#pragma once
// The first image of GIF bytes as 0xAARRGGBB pixels of the image's own size
// (its descriptor's width and height); the transparent index of a graphic
// control extension before it is alpha 0. Used by the GDI+ pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PlatgdiExport.h"

namespace plat::gdi {

// False for bytes that hold no complete first image (signature, truncated
// blocks, codes beyond the table, sizes over the limit).
PLATGDI_API bool DecodeGifFirstImage(const uint8_t* p, size_t cb, uint32_t& uWidth, uint32_t& uHeight,
                         std::vector<uint32_t>& vArgb);

}  // namespace plat::gdi
