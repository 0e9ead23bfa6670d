// The MSZIP decoder of the decompressor on cabinets built here block by
// block: files of a folder in any order, and streams that reach back before
// the folder's first byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "CabinetInternal.h"
#include "CabinetTestSupport.h"

using namespace cabtest;
using plat::cab::PutLe16;
using plat::cab::PutLe32;

namespace {

struct Entry {
  std::string name;
  uint32_t size;
  uint32_t offset;
};

// One raw deflate stream of `data`, optionally primed with a dictionary.
Bytes Deflate(const uint8_t* data, size_t size, const Bytes& dictionary) {
  z_stream z{};
  EXPECT_EQ(Z_OK, deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY));
  if (!dictionary.empty()) {
    EXPECT_EQ(Z_OK, deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size())));
  }
  Bytes out(deflateBound(&z, static_cast<uLong>(size)) + 16);
  z.next_in = const_cast<uint8_t*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A frame of a folder: its bytes, compressed against the dictionary.
struct Frame {
  Bytes data;
  Bytes dictionary;
};

// A cabinet of one MSZIP folder of the frames, one data block each.
Bytes MszipCabinetOfFrames(const std::vector<Frame>& frames, const std::vector<Entry>& files) {
  Bytes fileTable;
  for (const Entry& f : files) {
    uint8_t entry[16] = {};
    PutLe32(entry, f.size);
    PutLe32(entry + 4, f.offset);
    fileTable.insert(fileTable.end(), entry, entry + 16);
    fileTable.insert(fileTable.end(), f.name.begin(), f.name.end());
    fileTable.push_back(0);
  }
  Bytes blocks;
  for (const Frame& frame : frames) {
    Bytes payload = {'C', 'K'};
    Bytes stream = Deflate(frame.data.data(), frame.data.size(), frame.dictionary);
    payload.insert(payload.end(), stream.begin(), stream.end());
    uint8_t header[8] = {};  // checksum 0: none
    PutLe16(header + 4, static_cast<uint16_t>(payload.size()));
    PutLe16(header + 6, static_cast<uint16_t>(frame.data.size()));
    blocks.insert(blocks.end(), header, header + 8);
    blocks.insert(blocks.end(), payload.begin(), payload.end());
  }
  Bytes out(36 + 8);
  std::memcpy(out.data(), "MSCF", 4);
  out[24] = 3;
  out[25] = 1;
  PutLe32(&out[16], 36 + 8);  // the file table
  PutLe16(&out[26], 1);
  PutLe16(&out[28], static_cast<uint16_t>(files.size()));
  PutLe32(&out[36], static_cast<uint32_t>(36 + 8 + fileTable.size()));
  PutLe16(&out[40], static_cast<uint16_t>(frames.size()));
  PutLe16(&out[42], tcompTYPE_MSZIP);
  out.insert(out.end(), fileTable.begin(), fileTable.end());
  out.insert(out.end(), blocks.begin(), blocks.end());
  PutLe32(&out[8], static_cast<uint32_t>(out.size()));
  return out;
}

// A cabinet of one MSZIP folder holding `data` in 32 KiB frames, each
// compressed against the one before; the first against `firstDictionary`.
Bytes MszipCabinet(const Bytes& data, const std::vector<Entry>& files, const Bytes& firstDictionary = Bytes()) {
  std::vector<Frame> frames;
  for (size_t at = 0; at < data.size(); at += 32768) {
    const size_t n = std::min<size_t>(32768, data.size() - at);
    frames.push_back({Bytes(data.begin() + at, data.begin() + at + n),
                      at == 0 ? firstDictionary : Bytes(data.begin() + (at - 32768), data.begin() + at)});
  }
  return MszipCabinetOfFrames(frames, files);
}

Bytes Slice(const Bytes& data, const Entry& e) { return Bytes(data.begin() + e.offset, data.begin() + e.offset + e.size); }

TEST(CabinetMszip, FilesOfAFolderInAnyOrder) {
  const Bytes data = MixedData(200000, 9);
  // Backwards, overlapping, empty, and ending on a frame boundary: each
  // file behind the decoder starts the folder again.
  const std::vector<Entry> files = {
      {"tail", 40000, 160000}, {"head", 100, 0},        {"empty", 0, 65536},
      {"frame", 32768, 32768}, {"across", 70000, 30000}, {"again", 100, 0},
  };
  ReadResult r = ReadCabinetBytes(MszipCabinet(data, files));
  ASSERT_TRUE(r.ok) << r.erf.erfOper;
  ASSERT_EQ(files.size(), r.files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].name);
    EXPECT_TRUE(r.files[i].closed);
    EXPECT_TRUE(r.files[i].data == Slice(data, files[i]));
  }
  EXPECT_EQ(0, r.leakedAllocations);
  EXPECT_EQ(0, r.leakedHandles);
}

TEST(CabinetMszip, AReferenceBeforeTheFolderFails) {
  // The first frame refers to bytes before the folder: there are none, so
  // the data is damaged, and nothing is handed over as complete.
  const Bytes data = MixedData(40000, 4);
  const Bytes dictionary(data.begin() + 20000, data.begin() + 40000);
  // A copy of part of the dictionary compresses to references into it.
  const Bytes first(data.begin() + 20000, data.begin() + 30000);
  ReadResult r = ReadCabinetBytes(MszipCabinet(first, {{"f", 10000, 0}}, dictionary));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(FDIERROR_MDI_FAIL, r.erf.erfOper);
  for (const auto& f : r.files) EXPECT_FALSE(f.closed);
  EXPECT_EQ(0, r.leakedAllocations);
  EXPECT_EQ(0, r.leakedHandles);
}

// A frame after a short one reads the window as the decoder holds it: the
// short frame's bytes, then zeros up to 32 KiB, whatever the frames decoded
// before the folder started again left there.
TEST(CabinetMszip, AFrameAfterAShortOneSeesZerosPastItWhateverCameBefore) {
  const Bytes first = MixedData(10000, 3), last = MixedData(32768, 5);
  Bytes window = first;
  window.resize(32768, 0);
  // The middle frame refers back to both parts of the window: a copy of the
  // short frame's bytes, then zeros; the last frame fills the window with
  // bytes of its own before the folder starts again for "middle".
  Bytes middle(first.begin() + 2000, first.end());
  middle.resize(32768, 0);
  const std::vector<Frame> frames = {{first, {}}, {middle, window}, {last, middle}};
  const std::vector<Entry> files = {{"last", 100, 10000 + 32768 + 20000}, {"middle", 32768, 10000}};
  ReadResult r = ReadCabinetBytes(MszipCabinetOfFrames(frames, files));
  ASSERT_TRUE(r.ok) << r.erf.erfOper;
  ASSERT_EQ(2u, r.files.size());
  EXPECT_TRUE(r.files[0].data == Bytes(last.begin() + 20000, last.begin() + 20100));
  EXPECT_TRUE(r.files[1].data == middle);
  EXPECT_EQ(0, r.leakedAllocations);
  EXPECT_EQ(0, r.leakedHandles);
}

}  // namespace
