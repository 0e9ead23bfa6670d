#pragma once
// The resources of a resource library: its string table and its custom
// resources, read from the library's data file. A resource library is data,
// never code.
//
// The data file is UTF-8 text (a byte-order mark at the start is skipped):
//
//   ORDAN-RESOURCES<TAB>1
//   # a comment; blank lines are skipped too
//   S<TAB><id><TAB><text>
//   R<TAB><type><TAB><name><TAB><base64 bytes>
//
// Lines end with LF; a CR just before it is dropped. The first line is the
// signature. `id` is a decimal string id from 0 to 4294967295 (digits only).
// In `text`, "\\" stands for a backslash, "\t", "\n" and "\r" for tab, line
// feed and carriage return; any other backslash sequence or a raw control
// character is an error. A text holds at most 65535 UTF-16 units.
// `type` and `name` of a custom resource are either "#<number>" (an integer
// resource, 0 to 65535) or a name of printable characters, compared without
// regard to ASCII case; the bytes are standard base64 with padding.
// Duplicate string ids or resources, malformed UTF-8 (overlong forms,
// surrogates) and files over 16 MiB are errors; a file with any error gives
// no table at all.
//
// A program reads a few of a text library's thousand strings: the whole
// file is checked when it is read, each text is decoded when first asked for.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PlatformExport.h"

namespace plat {

// Standard base64 with padding into bytes; false (and no bytes) for any other
// character, a length not a multiple of four or padding before the end.
PLATCORE_API bool DecodeBase64(std::string_view s, std::vector<uint8_t>& out);

class PLATCORE_API ResourceTable {
 public:
  static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
  static constexpr size_t kMaxTextUnits = 65535;

  // Replaces the content; false (and an empty table, and a reason with its
  // line number in `error` when given) for any fault in the data.
  bool Parse(const uint8_t* data, size_t size, std::string* error = nullptr);
  // The same, the table taking the text itself rather than a copy of it
  // (left as it was when the data has a fault).
  bool Parse(std::string&& rText, std::string* error = nullptr);

  // Null when the table has no string of that id. The text stays put while
  // the table holds its content.
  const std::u16string* FindString(uint32_t id) const;
  // Names as the file writes them ("#12" or a name, any case); null when absent.
  const std::vector<uint8_t>* FindResource(const std::u16string& type, const std::u16string& name) const;

  size_t StringCount() const { return m_rows.size(); }
  size_t ResourceCount() const { return m_resources.size(); }
  // Every string, decoded.
  std::map<uint32_t, std::u16string> Strings() const;

  // The key form of a type or name: "#<number>" without leading zeros, or
  // the name in upper case; empty when the name is not valid.
  static std::u16string NormalizeName(const std::u16string& name);

 private:
  // Checks the data and fills the table, the rows placed in the data as
  // given; false (the table empty) for a fault, fNoData one. The text is
  // left to the caller.
  bool ParseRows(std::string_view data, bool fNoData, std::string* error);
  // A string row: its text's place in m_text, still in the file's form.
  struct Row {
    uint32_t id;
    uint32_t offset;
    uint32_t size;
  };
  // String ids to their rows, in open addressing: a library holds thousands
  // of strings, and a node of its own for each was most of reading one.
  class IdIndex {
   public:
    void Clear();
    void Reserve(size_t cIds);
    // False when the id is there already.
    bool Insert(uint32_t id, uint32_t row);
    // False when the id is not there.
    bool Find(uint32_t id, uint32_t& rRow) const;

   private:
    void Grow(size_t cSlots);
    // Each used slot: the row in the high half, the id in the low; the row
    // is kept plus one, so that an empty slot is 0.
    std::vector<uint64_t> m_slots;
    size_t m_cIds = 0;
  };
  std::string m_text;
  std::vector<Row> m_rows;  // in the file's order
  IdIndex m_index;  // id: its row
  // The texts decoded so far, by row.
  mutable std::vector<std::unique_ptr<std::u16string>> m_decoded;
  std::map<std::pair<std::u16string, std::u16string>, std::vector<uint8_t>> m_resources;
};

}  // namespace plat
