/*
 * Converts text between UTF-16 and numbered code pages, following the platform's two conversion
 * calls and their last-error protocol. A call checks its counts, resolves the page number through
 * a process-wide registry that builds a page on first request and keeps it, checks the flags for
 * that kind of page, then runs ICU's UTF-8 functions, a table lookup or a newly opened ICU
 * converter. A single-byte page gets its table to Unicode when it is made, but the one from
 * Unicode waits for text the ASCII path cannot finish. The ANSI and OEM pages are atomic pointers
 * into the registry, which stay valid because pages are not destroyed.
 */
#include "CodePages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "CodePageInternal.h"
#include "LastError.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One code page as the converters use it. Single-byte pages are turned into
// tables once, so the hot paths (ANSI text in formats and strings) never
// touch ICU; other pages convert through a clone of an ICU converter.
struct CodePageInfo {
  // Selects both the conversion routine and the set of flags the public calls accept. Icu is the
  // default, left in place for pages that do not qualify for tables.
  enum class Kind { Utf8, Utf7, SingleByte, Icu };
  CodePageInfo() = default;
  CodePageInfo(UINT idIn, Kind kindIn) : id(idIn), kind(kindIn) {}
  UINT id = 0;
  Kind kind = Kind::Icu;
  std::string icuName;
  // Single-byte tables.
  char16_t toUnicode[256] = {};
  // Needed beside toUnicode because an unmapped byte holds U+FFFD there, and strict conversion
  // asks for the mapping itself.
  bool toUnicodeMapped[256] = {};
  // Per BMP code point: 0 = none, kRoundTrip|byte or kBestFit|byte. Made
  // on the first conversion that needs it (FromUnicode): a process that
  // only reads ANSI text, or writes ASCII, never does.
  mutable std::unique_ptr<uint16_t[]> fromUnicode;
  // Mutable because pages are shared as const. It also makes the struct neither copyable nor
  // movable, so pages live behind a unique_ptr or are constructed in place.
  mutable std::once_flag fromUnicodeMade;
  // Every ASCII byte and unit maps to itself both ways (false for EBCDIC).
  bool asciiIdentity = false;
  // The marks lie above the low byte, so a mapping to byte 0 (0x100) still differs from 0, no
  // mapping. On windows-1252, U+00E9 has the entry 0x1E9: round trip, byte 0xE9.
  static constexpr uint16_t kRoundTrip = 0x100;
  static constexpr uint16_t kBestFit = 0x200;
};

struct IcuCloseConverter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, IcuCloseConverter>;

// Null when ICU does not know the name. Warnings pass, since U_FAILURE is true for errors only.
ConverterPtr OpenConverter(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// ICU's name for a platform code-page number.
std::string IcuNameFor(UINT id) {
  // 28591, 28603 and 28605 would also fit the subtraction below but lie outside its range, so they
  // are listed here.
  switch (id) {
    case 20127: return "US-ASCII";
    case 28591: return "ISO-8859-1";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 51932: return "EUC-JP";
    case 50220: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 54936: return "GB18030";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default: break;
  }
  // The part number is the distance from 28590: 28592 gives ISO-8859-2 and 28599 gives ISO-8859-9.
  if (id >= 28592 && id <= 28599) return "ISO-8859-" + std::to_string(id - 28590);
  // Other numbers are tried by opening a converter, so a name is returned only if ICU has it.
  // Where both prefixes would open, "windows-" wins.
  for (const char* prefix : {"windows-", "ibm-"}) {
    const std::string name = prefix + std::to_string(id);
    if (OpenConverter(name) != nullptr) return name;
  }
  // The empty name is how MakeCodePage learns that the page is unknown.
  return {};
}

// The page's table from Unicode, from its converter's round-trip set and
// then its fallbacks.
void BuildFromUnicode(const CodePageInfo& page, UConverter* converter) {
  // make_unique zeroes the 65536 entries, and both the "already set" test below and the meaning
  // "no mapping" rely on that.
  page.fromUnicode = std::make_unique<uint16_t[]>(0x10000);
  auto fill = [&](UConverterUnicodeSet which, uint16_t mark) {
    UErrorCode status = U_ZERO_ERROR;
    USet* set = uset_openEmpty();
    ucnv_getUnicodeSet(converter, set, which, &status);
    // Fallback mappings are switched on for the second pass only. The STOP callback turns an
    // unmappable unit into an error; a substitute byte would otherwise be recorded as a mapping.
    ucnv_setFallback(converter, mark == CodePageInfo::kBestFit);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const int32_t ranges = uset_getItemCount(set);
    for (int32_t i = 0; i < ranges; ++i) {
      UChar32 start = 0;
      UChar32 end = 0;
      UErrorCode itemStatus = U_ZERO_ERROR;
      if (uset_getItem(set, i, &start, &end, nullptr, 0, &itemStatus) != 0) continue;  // strings
      for (UChar32 cp = start; cp <= end && cp < 0x10000; ++cp) {
        // The first pass wins: a unit marked kRoundTrip keeps that mark although the second set
        // contains it too, so kBestFit lands only in the gaps. Swapping the two fill calls would
        // break this.
        if (page.fromUnicode[cp] != 0) continue;
        const UChar unit = static_cast<UChar>(cp);
        char out[4];
        UErrorCode convStatus = U_ZERO_ERROR;
        ucnv_reset(converter);
        // Each unit is converted alone and kept only when it gives exactly one byte, the most an
        // entry can hold.
        if (ucnv_fromUChars(converter, out, 4, &unit, 1, &convStatus) == 1 && U_SUCCESS(convStatus))
          page.fromUnicode[cp] = static_cast<uint16_t>(mark | static_cast<uint8_t>(out[0]));
      }
    }
    uset_close(set);
  };
  fill(UCNV_ROUNDTRIP_SET, CodePageInfo::kRoundTrip);
  fill(UCNV_ROUNDTRIP_AND_FALLBACK_SET, CodePageInfo::kBestFit);
  ucnv_setFallback(converter, false);
}

// Fills toUnicode and asciiIdentity. It writes to the page without a lock, so it has to run before
// the page is shared; fromUnicode is left to FromUnicode.
void BuildSingleByteTables(CodePageInfo& page, UConverter* converter) {
  // Every byte in one conversion, each unit's offset naming the byte it came
  // from: a byte maps when it gives exactly one unit, and an unmapped one is
  // skipped (the page is stateless: a byte reads alone as among the others).
  char bytes[256];
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
  UChar units[512];
  int32_t offsets[512];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter);
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
  const char* source = bytes;
  UChar* target = units;
  ucnv_toUnicode(converter, &target, units + 512, &source, bytes + 256, offsets, true, &status);
  // Units are counted per byte in a pass of their own, because the storing pass must know at a
  // byte's first unit whether a second one follows.
  int cUnits[256] = {};
  // A failed conversion counts as no units: every byte then stays unmapped and asciiIdentity ends
  // up false.
  const ptrdiff_t kcUnits = U_SUCCESS(status) ? target - units : 0;
  for (ptrdiff_t i = 0; i < kcUnits; ++i)
    if (offsets[i] >= 0 && offsets[i] < 256) ++cUnits[offsets[i]];
  for (ptrdiff_t i = 0; i < kcUnits; ++i) {
    if (offsets[i] < 0 || offsets[i] >= 256 || cUnits[offsets[i]] != 1) continue;
    page.toUnicode[offsets[i]] = units[i];
    page.toUnicodeMapped[offsets[i]] = true;
  }
  // With U+FFFD in the gaps, a conversion that is not strict can index the table without testing
  // the mapped flags.
  for (int b = 0; b < 256; ++b)
    if (!page.toUnicodeMapped[b]) page.toUnicode[b] = kReplacement;
  // ASCII maps to itself both ways when every ASCII byte reads as itself
  // and every ASCII unit is in the round-trip set and writes as itself (its
  // entry in the table from Unicode is kRoundTrip|unit): the 128 units
  // written in one go, each to one byte at its own offset, none refused.
  status = U_ZERO_ERROR;
  USet* roundTrip = uset_openEmpty();
  ucnv_getUnicodeSet(converter, roundTrip, UCNV_ROUNDTRIP_SET, &status);
  ucnv_setFallback(converter, false);
  ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  UChar ascii[0x80];
  for (int c = 0; c < 0x80; ++c) ascii[c] = static_cast<UChar>(c);
  char written[0x100];
  int32_t writtenFrom[0x100];
  UErrorCode convStatus = U_ZERO_ERROR;
  ucnv_reset(converter);
  const UChar* from = ascii;
  char* to = written;
  ucnv_fromUnicode(converter, &to, written + sizeof written, &from, ascii + 0x80, writtenFrom, true, &convStatus);
  // Exactly 128 bytes must come out before the loop compares them one by one. An EBCDIC page fails
  // there: it keeps 'A' at byte 0xC1, so byte 0x41 does not read as 0x41.
  page.asciiIdentity = U_SUCCESS(convStatus) && to - written == 0x80;
  for (int c = 0; c < 0x80 && page.asciiIdentity; ++c)
    page.asciiIdentity = page.toUnicodeMapped[c] && page.toUnicode[c] == c && uset_contains(roundTrip, c) &&
                         writtenFrom[c] == c && static_cast<uint8_t>(written[c]) == c;
  uset_close(roundTrip);
}

// Atomic because each page has its own once_flag, so two threads can be building tables for
// different pages at the same time.
std::atomic<size_t> g_fromUnicodeTablesMade{0};

// The first caller builds the table while others for the same page wait; afterwards it is read
// without a lock because nothing changes it. The result is not null even if the converter fails to
// open, so callers index it directly.
const uint16_t* FromUnicode(const CodePageInfo& page) {
  std::call_once(page.fromUnicodeMade, [&page] {
    ++g_fromUnicodeTablesMade;
    ConverterPtr converter = OpenConverter(page.icuName);
    if (converter != nullptr) {
      BuildFromUnicode(page, converter.get());
    } else {
      page.fromUnicode = std::make_unique<uint16_t[]>(0x10000);  // opened before: nothing maps
    }
  });
  return page.fromUnicode.get();
}

// Builds a page completely before anyone else can see it. Null means that no name was found or ICU
// could not open it.
std::unique_ptr<CodePageInfo> MakeCodePage(UINT id) {
  auto page = std::make_unique<CodePageInfo>();
  page->id = id;
  if (id == CP_UTF8) {
    page->kind = CodePageInfo::Kind::Utf8;
    return page;
  }
  // UTF-7 goes through ICU as well but has its own kind, because the public calls allow it no
  // flags and no default character.
  page->icuName = id == CP_UTF7 ? std::string("UTF-7") : IcuNameFor(id);
  if (page->icuName.empty()) return nullptr;
  ConverterPtr converter = OpenConverter(page->icuName);
  if (converter == nullptr) return nullptr;
  if (id == CP_UTF7) {
    page->kind = CodePageInfo::Kind::Utf7;
    return page;
  }
  const UConverterType type = ucnv_getType(converter.get());
  // A maximum of one byte per character is not enough: the converter must also be of a type in
  // which a byte reads the same wherever it stands, since the tables look bytes up one at a time.
  if (ucnv_getMaxCharSize(converter.get()) == 1 &&
      (type == UCNV_SBCS || type == UCNV_LATIN_1 || type == UCNV_US_ASCII)) {
    page->kind = CodePageInfo::Kind::SingleByte;
    BuildSingleByteTables(*page, converter.get());
  }
  return page;
}

// Owns the pages and hands out plain pointers, which callers may keep without counting references.
// A published page does not change except for its table from Unicode, which call_once guards.
class CodePageRegistry {
 public:
  static CodePageRegistry& Instance() {
    static CodePageRegistry* registry = new CodePageRegistry();  // lives until exit, never torn down
    return *registry;
  }

  // Null for an unknown code page. Pages are never freed.
  const CodePageInfo* Find(UINT id) {
    if (id == CP_UTF8) return &m_utf8;
    // Held while a page is being made, so that two threads do not build the same one; lookups of
    // other pages wait meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_pages.find(id);
    // A null result is stored too, so an unknown number is probed in ICU once and answered from
    // the map afterwards.
    if (it == m_pages.end()) it = m_pages.emplace(id, MakeCodePage(id)).first;
    return it->second.get();
  }

  const CodePageInfo* Ansi() {
    const CodePageInfo* page = m_ansi.load(std::memory_order_acquire);
    if (page == nullptr) {
      page = Find(1252);
      const CodePageInfo* expected = nullptr;
      // If SetAnsi stores a page between the load and this exchange, the exchange fails and puts
      // that page in expected. The default therefore cannot overwrite an explicit choice, and the
      // caller gets the page now in force.
      if (!m_ansi.compare_exchange_strong(expected, page)) page = expected;
    }
    return page;
  }
  // Works as Ansi does, with 437 as the default and a pointer of its own, so setting one page
  // leaves the other alone.
  const CodePageInfo* Oem() {
    const CodePageInfo* page = m_oem.load(std::memory_order_acquire);
    if (page == nullptr) {
      page = Find(437);
      const CodePageInfo* expected = nullptr;
      if (!m_oem.compare_exchange_strong(expected, page)) page = expected;
    }
    return page;
  }
  // The release store pairs with the acquire load in Ansi, so a reader that sees the pointer also
  // sees the filled tables. The page must not be null, because null means "not chosen yet" and
  // would bring the default back.
  void SetAnsi(const CodePageInfo* page) { m_ansi.store(page, std::memory_order_release); }
  void SetOem(const CodePageInfo* page) { m_oem.store(page, std::memory_order_release); }

  // Turns the selector numbers into real pages; other numbers are looked up as they are. Null
  // comes back for an unknown page, and both public calls test for it.
  const CodePageInfo* Resolve(UINT id) {
    switch (id) {
      case CP_UTF8:
        return &m_utf8;  // the common explicit page, without the lock
      case CP_ACP:
      case CP_THREAD_ACP:
        return Ansi();
      case CP_OEMCP:
        return Oem();
      case CP_MACCP:
        return Find(10000);
      default:
        return Find(id);
    }
  }

 private:
  // Guards m_pages only. The two pointers below are atomic, so text in the ANSI or OEM page takes
  // no lock once its page is settled.
  std::mutex m_mutex;
  std::map<UINT, std::unique_ptr<CodePageInfo>> m_pages;
  std::atomic<const CodePageInfo*> m_ansi{nullptr};
  std::atomic<const CodePageInfo*> m_oem{nullptr};
  // Kept outside the map so that it is found without the lock and without opening a converter.
  const CodePageInfo m_utf8{CP_UTF8, CodePageInfo::Kind::Utf8};
};

// True when the arguments are unusable. An input count of -1 passes but 0 does not; a null output
// passes only with capacity 0, the size query; and the same pointer for input and output is
// refused.
bool BadCounts(const void* in, int inCount, const void* out, int outCap) {
  return in == nullptr || inCount == 0 || inCount < -1 || outCap < 0 || (out == nullptr && outCap != 0) ||
         (out != nullptr && out == in);
}

// Returns 0, the failure result of both public calls, so that a caller can set the error and leave
// in one statement.
int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Maps an ICU status after a conversion to the platform's result.
int FinishIcu(UErrorCode status, int32_t length, bool sizeQuery) {
  // With capacity 0 ICU reports an overflow along with the full length, which is just what a size
  // query wants: a result of 5 units comes back as 5. With a real buffer the same status is an
  // error.
  if (status == U_BUFFER_OVERFLOW_ERROR) return sizeQuery ? length : Fail(ERROR_INSUFFICIENT_BUFFER);
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND || status == U_TRUNCATED_CHAR_FOUND)
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  return length;
}

// One byte gives one unit, so count is both the size needed and the size written.
int SingleByteToWide(const CodePageInfo& page, DWORD flags, const char* in, int count, LPWSTR out, int cap) {
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(in);
  // The whole input is checked before the size is answered or anything is stored, so a bad byte
  // fails a size query too and leaves the output untouched.
  if (strict) {
    for (int i = 0; i < count; ++i)
      if (!page.toUnicodeMapped[bytes[i]]) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  }
  if (cap == 0) return count;
  // A short buffer is still filled before the call fails: with count 5 and capacity 3, three units
  // are stored and 0 is returned.
  if (cap < count) {
    for (int i = 0; i < cap; ++i) out[i] = page.toUnicode[bytes[i]];
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  int i = 0;
  // ASCII runs widen eight bytes at a time, without the table.
  if (page.asciiIdentity) {
    for (; i + 8 <= count; i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      // Tests the top bit of all eight bytes together. One byte such as 0xE9 ends the run, and its
      // whole block goes to the table loop.
      if ((word & 0x8080808080808080ULL) != 0) break;
      uint8_t narrow[8];
      char16_t wide[8];
      std::memcpy(narrow, &word, 8);
      for (int k = 0; k < 8; ++k) wide[k] = narrow[k];
      std::memcpy(out + i, wide, sizeof(wide));
    }
  }
  // Carries on where the blocks stopped: of 20 ASCII bytes, 16 went in two blocks and the last 4
  // are looked up here.
  for (; i < count; ++i) out[i] = page.toUnicode[bytes[i]];
  return count;
}

// A character gives one byte, but a surrogate pair uses up two units for it, so written can fall
// behind i. usedDefault is set only on success, size queries included.
int WideToSingleByte(const CodePageInfo& page, DWORD flags, LPCWCH in, int count, LPSTR out, int cap,
                     LPCCH defaultChar, LPBOOL usedDefault) {
  const bool bestFit = (flags & WC_NO_BEST_FIT_CHARS) == 0;
  const char substitute = defaultChar != nullptr ? defaultChar[0] : '?';
  bool used = false;
  int written = 0;
  int i = 0;
  // The plain ASCII run a text mostly is, on a page that keeps ASCII as it
  // is and when the room holds every unit (or only the size is asked): no
  // table, no per-unit room check, no surrogate test.
  if (page.asciiIdentity && (cap == 0 || cap >= count)) {
    for (; i + 8 <= count; i += 8) {
      uint64_t words[2];
      std::memcpy(words, in + i, sizeof(words));
      // 0xFF80 in each 16-bit lane catches any unit of 0x80 or more: U+00E9 leaves 0x0080, which
      // ends the run.
      if (((words[0] | words[1]) & 0xFF80FF80FF80FF80ULL) != 0) break;
      if (cap != 0) {
        char16_t wide[8];
        char narrow[8];
        std::memcpy(wide, words, sizeof(wide));
        for (int k = 0; k < 8; ++k) narrow[k] = static_cast<char>(wide[k]);
        std::memcpy(out + i, narrow, 8);
      }
    }
    // One byte per unit so far, so both positions agree. The loop after it takes the ASCII units
    // left before the first other one.
    written = i;
    for (; i < count && in[i] < 0x80; ++i) {
      if (cap != 0) out[written] = static_cast<char>(in[i]);
      ++written;
    }
  }
  // Asked for only when units remain, so text that is wholly ASCII does not cause the 65536-entry
  // table to be built.
  const uint16_t* kpFromUnicode = i < count ? FromUnicode(page) : nullptr;
  for (; i < count; ++i) {
    const char16_t unit = in[i];
    char byte = substitute;
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A surrogate pair is one character, and this page has none of them.
      if (unit <= 0xDBFF && i + 1 < count && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) ++i;
      // A pair and a lone surrogate each give one default byte; the pair's second unit was skipped
      // above.
      used = true;
    } else {
      // A kRoundTrip entry is used whatever the flags, a kBestFit entry unless
      // WC_NO_BEST_FIT_CHARS is set, and 0 leaves the substitute in place.
      const uint16_t entry = kpFromUnicode[unit];
      if ((entry & CodePageInfo::kRoundTrip) != 0 || ((entry & CodePageInfo::kBestFit) != 0 && bestFit))
        byte = static_cast<char>(entry & 0xFF);
      else
        used = true;
    }
    if (cap != 0) {
      // Checked before each store, so on failure the first cap bytes are already written while
      // *usedDefault keeps its old value.
      if (written == cap) return Fail(ERROR_INSUFFICIENT_BUFFER);
      out[written] = byte;
    }
    ++written;
  }
  if (usedDefault != nullptr) *usedDefault = used ? TRUE : FALSE;
  return written;
}

void NoteDefaultCharUse(const void* context, UConverterFromUnicodeArgs* args, const UChar* units, int32_t length,
                        UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* status) {
  // The reasons after UCNV_IRREGULAR announce a reset, close or clone of the converter, not a
  // character, and must not set the flag.
  if (reason > UCNV_IRREGULAR) return;
  *static_cast<bool*>(const_cast<void*>(context)) = true;
  // ICU's callback reads its context as an option string, so it gets null, meaning "always
  // substitute", and not the bool.
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, status);
}

// Opens a new converter for each call: a converter carries state from one conversion to the next,
// so threads cannot share one.
ConverterPtr CloneConverter(const CodePageInfo& page) { return OpenConverter(page.icuName); }

// Without the strict flag ICU's default callback stays in place and writes U+FFFD for bytes it
// cannot convert.
int IcuToWide(const CodePageInfo& page, DWORD flags, const char* in, int count, LPWSTR out, int cap) {
  ConverterPtr converter = CloneConverter(page);
  if (converter == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  UErrorCode status = U_ZERO_ERROR;
  if ((flags & MB_ERR_INVALID_CHARS) != 0)
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const int32_t length = ucnv_toUChars(converter.get(), out, cap, in, count, &status);
  // ICU gives this warning when the text fills the buffer exactly, such as 5 units in 5, which is
  // a success here. With room to spare it adds a terminator that the returned length leaves out.
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  return FinishIcu(status, length, cap == 0);
}

int IcuToMulti(const CodePageInfo& page, DWORD flags, LPCWCH in, int count, LPSTR out, int cap, LPCCH defaultChar,
               LPBOOL usedDefault) {
  ConverterPtr converter = CloneConverter(page);
  if (converter == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  UErrorCode status = U_ZERO_ERROR;
  bool used = false;
  if (page.kind != CodePageInfo::Kind::Utf7) {
    // A default character of two bytes only where the page has lead bytes.
    const char* substitute = defaultChar != nullptr ? defaultChar : "?";
    // The second byte is looked at only when the first is 0x80 or more, so an ordinary "?" counts
    // as one byte.
    const bool twoBytes = ucnv_getMaxCharSize(converter.get()) > 1 && static_cast<uint8_t>(substitute[0]) >= 0x80 &&
                          substitute[1] != 0;
    const int8_t substituteLength = static_cast<int8_t>(twoBytes ? 2 : 1);
    ucnv_setSubstChars(converter.get(), substitute, substituteLength, &status);
    if (U_FAILURE(status)) {  // a default character the page cannot hold
      status = U_ZERO_ERROR;
      ucnv_setSubstChars(converter.get(), "?", 1, &status);
    }
    ucnv_setFallback(converter.get(), (flags & WC_NO_BEST_FIT_CHARS) == 0);
    // The callback reports through the address of used, which must stay alive until the conversion
    // below is done.
    ucnv_setFromUCallBack(converter.get(), NoteDefaultCharUse, &used, nullptr, nullptr, &status);
  }
  const int32_t length = ucnv_fromUChars(converter.get(), out, cap, in, count, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  const int result = FinishIcu(status, length, cap == 0);
  // On failure the caller's flag keeps its old value, as in WideToSingleByte.
  if (result != 0 && usedDefault != nullptr) *usedDefault = used ? TRUE : FALSE;
  return result;
}

// U_SENTINEL makes ICU stop at ill-formed input with U_INVALID_CHAR_FOUND, which FinishIcu reports
// as ERROR_NO_UNICODE_TRANSLATION. Otherwise U+FFFD takes its place.
int Utf8ToWide(DWORD flags, const char* in, int count, LPWSTR out, int cap) {
  const UChar32 sub = (flags & MB_ERR_INVALID_CHARS) != 0 ? U_SENTINEL : static_cast<UChar32>(kReplacement);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8WithSub(out, cap, &length, in, count, sub, nullptr, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  return FinishIcu(status, length, cap == 0);
}

// Works as Utf8ToWide does; here the ill-formed input is a lone surrogate, which becomes the three
// bytes EF BF BD unless the strict flag is set.
int WideToUtf8(DWORD flags, LPCWCH in, int count, LPSTR out, int cap) {
  const UChar32 sub = (flags & WC_ERR_INVALID_CHARS) != 0 ? U_SENTINEL : static_cast<UChar32>(kReplacement);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(out, cap, &length, in, count, sub, nullptr, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  return FinishIcu(status, length, cap == 0);
}

}  // namespace

// The order of the checks decides which error is reported when several things are wrong: counts
// first, then the page, then the flags.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  if (BadCounts(lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar)) return Fail(ERROR_INVALID_PARAMETER);
  const CodePageInfo* page = CodePageRegistry::Instance().Resolve(CodePage);
  if (page == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD known = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if ((dwFlags & ~known) != 0 || (dwFlags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE))
    return Fail(ERROR_INVALID_FLAGS);
  // The terminator is counted in, so "abc" with -1 converts four bytes.
  const int count = cbMultiByte == -1 ? static_cast<int>(std::strlen(lpMultiByteStr)) + 1 : cbMultiByte;
  switch (page->kind) {
    case CodePageInfo::Kind::Utf8:
      if ((dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) return Fail(ERROR_INVALID_FLAGS);
      return Utf8ToWide(dwFlags, lpMultiByteStr, count, lpWideCharStr, cchWideChar);
    case CodePageInfo::Kind::Utf7:
      if (dwFlags != 0) return Fail(ERROR_INVALID_FLAGS);
      return IcuToWide(*page, dwFlags, lpMultiByteStr, count, lpWideCharStr, cchWideChar);
    case CodePageInfo::Kind::SingleByte:
      return SingleByteToWide(*page, dwFlags, lpMultiByteStr, count, lpWideCharStr, cchWideChar);
    case CodePageInfo::Kind::Icu:
      return IcuToWide(*page, dwFlags, lpMultiByteStr, count, lpWideCharStr, cchWideChar);
  }
  return Fail(ERROR_INVALID_PARAMETER);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCCH lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (BadCounts(lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte)) return Fail(ERROR_INVALID_PARAMETER);
  const CodePageInfo* page = CodePageRegistry::Instance().Resolve(CodePage);
  if (page == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  int count = cchWideChar;
  if (count == -1) {
    count = 0;
    while (lpWideCharStr[count] != 0) ++count;
    ++count;
  }
  switch (page->kind) {
    case CodePageInfo::Kind::Utf8:
      // Tested before the flags, so a call wrong in both ways reports ERROR_INVALID_PARAMETER.
      if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) return Fail(ERROR_INVALID_PARAMETER);
      if ((dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) return Fail(ERROR_INVALID_FLAGS);
      return WideToUtf8(dwFlags, lpWideCharStr, count, lpMultiByteStr, cbMultiByte);
    case CodePageInfo::Kind::Utf7:
      if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) return Fail(ERROR_INVALID_PARAMETER);
      if (dwFlags != 0) return Fail(ERROR_INVALID_FLAGS);
      return IcuToMulti(*page, dwFlags, lpWideCharStr, count, lpMultiByteStr, cbMultiByte, nullptr, nullptr);
    case CodePageInfo::Kind::SingleByte:
    case CodePageInfo::Kind::Icu: {
      // These flags are all accepted, but only WC_NO_BEST_FIT_CHARS changes what the two routines
      // below do.
      const DWORD known = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
      if ((dwFlags & ~known) != 0) return Fail(ERROR_INVALID_FLAGS);
      if (page->kind == CodePageInfo::Kind::SingleByte)
        return WideToSingleByte(*page, dwFlags, lpWideCharStr, count, lpMultiByteStr, cbMultiByte, lpDefaultChar,
                                lpUsedDefaultChar);
      return IcuToMulti(*page, dwFlags, lpWideCharStr, count, lpMultiByteStr, cbMultiByte, lpDefaultChar,
                        lpUsedDefaultChar);
    }
  }
  return Fail(ERROR_INVALID_PARAMETER);
}

// Gives the real page number, 1252 by default, and not the selector CP_ACP.
UINT GetACP() { return CodePageRegistry::Instance().Ansi()->id; }

UINT GetOEMCP() { return CodePageRegistry::Instance().Oem()->id; }

BOOL IsValidCodePage(UINT CodePage) {
  // Numbers 0 to 3 are selectors that stand for another page, so they are not valid as pages
  // themselves; both setters below refuse them as well.
  if (CodePage <= CP_THREAD_ACP) return FALSE;
  return CodePageRegistry::Instance().Find(CodePage) != nullptr ? TRUE : FALSE;
}

namespace plat {

bool SetAnsiCodePage(UINT codePage) {
  if (codePage <= CP_THREAD_ACP) return false;
  const CodePageInfo* page = CodePageRegistry::Instance().Find(codePage);
  if (page == nullptr) return false;
  // Conversions already running keep the page they resolved; later ones see the new page.
  CodePageRegistry::Instance().SetAnsi(page);
  return true;
}

bool SetOemCodePage(UINT codePage) {
  if (codePage <= CP_THREAD_ACP) return false;
  const CodePageInfo* page = CodePageRegistry::Instance().Find(codePage);
  if (page == nullptr) return false;
  CodePageRegistry::Instance().SetOem(page);
  return true;
}

namespace detail {

// Null means the caller needs a real conversion, for example when UTF-8 was made the ANSI page. A
// table obtained earlier stays readable after SetAnsiCodePage but still describes the former page.
const char16_t* AnsiSingleByteTable() {
  const CodePageInfo* page = CodePageRegistry::Instance().Ansi();
  return page->kind == CodePageInfo::Kind::SingleByte ? page->toUnicode : nullptr;
}

void AppendAnsiToWide(std::u16string& out, const char* text, size_t count) {
  if (count == 0) return;
  const int n = static_cast<int>(std::min<size_t>(count, 0x7FFFFFFF));
  const DWORD savedError = GetLastError();
  // The first call only measures. The length is explicit, so zero bytes inside the text are
  // converted like any others.
  const int needed = MultiByteToWideChar(CP_ACP, 0, text, n, nullptr, 0);
  if (needed > 0) {
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(needed));
    const int written = MultiByteToWideChar(CP_ACP, 0, text, n, out.data() + base, needed);
    // Cuts the string to what was really written; if the second call fails, out is back to its
    // former text.
    out.resize(base + static_cast<size_t>(written > 0 ? written : 0));
  }
  // The conversions may set the last error, and a caller that is only formatting text should not
  // see that.
  SetLastError(savedError);
}

size_t FromUnicodeTablesMade() { return g_fromUnicodeTablesMade.load(); }

}  // namespace detail
// The ranges give one to four bytes: U+20AC falls in the third and becomes E2 82 AC. Surrogate
// values are not filtered here, so Utf8Of replaces them before calling.
void AppendUtf8(char32_t c, std::string& rstr) {
  if (c < 0x80) {
    rstr.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    rstr.push_back(static_cast<char>(0xC0 | (c >> 6)));
    rstr.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    rstr.push_back(static_cast<char>(0xE0 | (c >> 12)));
    rstr.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    rstr.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    rstr.push_back(static_cast<char>(0xF0 | (c >> 18)));
    rstr.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    rstr.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    rstr.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8Of(std::u16string_view text) {
  std::string str;
  // A lower bound, since no unit yields less than one byte on average; other text makes the string
  // grow.
  str.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes the low half, so
    // the loop does not meet it again as a lone surrogate.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    AppendUtf8(c, str);
  }
  return str;
}

std::u16string Utf16Of(std::string_view text) {
  // MultiByteToWideChar refuses a count of 0 and would set the last error, so empty text is
  // answered here.
  if (text.empty()) return std::u16string();
  const int kcch = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string str(static_cast<size_t>(kcch > 0 ? kcch : 0), u'\0');
  if (kcch > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), str.data(), kcch);
  return str;
}

}  // namespace plat
