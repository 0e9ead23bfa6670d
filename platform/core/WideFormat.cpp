#include "WideFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CodePageInternal.h"
#include "CodePages.h"

namespace plat {
namespace {

// Widths and precisions beyond this are refused: no message needs them, and
// they would only let a bad format exhaust memory.
constexpr int kMaxFieldWidth = kMaxFormatFieldWidth;

// Where formatted text goes. Each sink takes units, runs of one unit and
// runs of text; the engine never looks back at what it wrote.

// Writes into a caller's buffer of `cap` units, remembering whether more
// would have come.
class BoundedSink {
 public:
  BoundedSink(char16_t* dest, size_t cap) : m_dest(dest), m_cap(cap) {}
  void Put(char16_t c) {
    ++m_total;
    if (m_len < m_cap)
      m_dest[m_len++] = c;
    else
      m_overflow = true;
  }
  void Write(const char16_t* text, size_t n) {
    if (n == 0) return;
    m_total += n;
    const size_t room = m_cap - m_len;
    if (n > room) {
      n = room;
      m_overflow = true;
    }
    std::memcpy(m_dest + m_len, text, n * sizeof(char16_t));
    m_len += n;
  }
  void Fill(char16_t c, size_t n) {
    m_total += n;
    const size_t room = m_cap - m_len;
    if (n > room) {
      n = room;
      m_overflow = true;
    }
    for (size_t i = 0; i < n; ++i) m_dest[m_len + i] = c;
    m_len += n;
  }
  void WriteAscii(const char* text, size_t n) {
    m_total += n;
    const size_t room = m_cap - m_len;
    if (n > room) {
      n = room;
      m_overflow = true;
    }
    for (size_t i = 0; i < n; ++i) m_dest[m_len + i] = static_cast<unsigned char>(text[i]);
    m_len += n;
  }
  size_t Length() const { return m_len; }
  bool Overflow() const { return m_overflow; }
  // Units the text has had so far, kept or not.
  size_t Total() const { return m_total; }

 private:
  char16_t* m_dest;
  size_t m_cap;
  size_t m_len = 0;
  size_t m_total = 0;
  bool m_overflow = false;
};

// Appends to a string through a small local buffer, so that most output is
// plain stores and the string grows in few steps. Units past
// kMaxFormattedUnits are counted and dropped.
class StringSink {
 public:
  explicit StringSink(std::u16string& out) : m_out(out) {}
  ~StringSink() { Flush(); }
  void Put(char16_t c) {
    if (Keep(1) == 0) return;
    if (m_used == kChunk) Flush();
    m_buf[m_used++] = c;
  }
  void Write(const char16_t* text, size_t n) {
    n = Keep(n);
    if (n > kChunk - m_used) {
      Flush();
      if (n > kChunk) {
        m_out.append(text, n);
        return;
      }
    }
    std::memcpy(m_buf + m_used, text, n * sizeof(char16_t));
    m_used += n;
  }
  void Fill(char16_t c, size_t n) {
    n = Keep(n);
    if (n > kChunk - m_used) {
      Flush();
      if (n > kChunk) {
        m_out.append(n, c);
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) m_buf[m_used + i] = c;
    m_used += n;
  }
  void WriteAscii(const char* text, size_t n) {
    n = Keep(n);
    while (n > 0) {
      if (m_used == kChunk) Flush();
      const size_t step = std::min(n, kChunk - m_used);
      for (size_t i = 0; i < step; ++i) m_buf[m_used + i] = static_cast<unsigned char>(text[i]);
      m_used += step;
      text += step;
      n -= step;
    }
  }
  void Flush() {
    if (m_used != 0) m_out.append(m_buf, m_used);
    m_used = 0;
  }
  size_t Total() const { return m_total; }

 private:
  // How many of `n` more units still fit under the cap.
  size_t Keep(size_t n) {
    const size_t room = m_total < kMaxFormattedUnits ? kMaxFormattedUnits - m_total : 0;
    m_total += n;
    return std::min(n, room);
  }

  static constexpr size_t kChunk = 256;
  std::u16string& m_out;
  char16_t m_buf[kChunk];
  size_t m_used = 0;
  size_t m_total = 0;
};

enum class SizePrefix : uint8_t { None, hh, h, l, ll, L, I, I32, I64, w, z, j, t };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
  SizePrefix size = SizePrefix::None;
};

// Reads the formatter's arguments in order and says why one does not fit.
class ArgReader {
 public:
  explicit ArgReader(FormatArgList args) : m_args(args) {}
  // Null when the list is exhausted.
  const FormatArg* Next() {
    if (m_next >= m_args.count || m_args.args == nullptr) return nullptr;
    return &m_args.args[m_next++];
  }
  size_t NextIndex() const { return m_next; }

 private:
  FormatArgList m_args;
  size_t m_next = 0;
};

bool IsInteger(const FormatArg& a) {
  return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned;
}

bool IsAddress(const FormatArg& a) {
  return a.kind == FormatArg::Kind::Pointer || a.kind == FormatArg::Kind::WideStr ||
         a.kind == FormatArg::Kind::NarrowStr;
}

// Bits of the integer a conversion reads; 0 when the prefix does not apply.
int IntegerBits(SizePrefix size) {
  switch (size) {
    case SizePrefix::None:
    case SizePrefix::l:
    case SizePrefix::I32:
    case SizePrefix::L:
      return 32;
    case SizePrefix::hh:
      return 8;
    case SizePrefix::h:
      return 16;
    case SizePrefix::ll:
    case SizePrefix::I:
    case SizePrefix::I64:
    case SizePrefix::z:
    case SizePrefix::j:
    case SizePrefix::t:
      return 64;
    case SizePrefix::w:
      return 0;
  }
  return 0;
}

template <class Sink>
class Engine {
 public:
  Engine(Sink& sink, FormatArgList args, FormatProblem* problem) : m_sink(sink), m_args(args), m_problem(problem) {}

  bool Run(const char16_t* format) {
    const char16_t* p = format;
    for (;;) {
      const char16_t* literal = p;
      while (*p != 0 && *p != u'%') ++p;
      if (p != literal) m_sink.Write(literal, static_cast<size_t>(p - literal));
      if (m_sink.Total() > kMaxFormattedUnits) return Report(FormatProblem::Kind::TooLong, m_args.NextIndex());
      if (*p == 0) return true;
      m_position = static_cast<size_t>(p - format);
      ++p;
      if (*p == u'%') {
        m_sink.Put(u'%');
        ++p;
        continue;
      }
      if (!Conversion(p)) return false;
      if (m_sink.Total() > kMaxFormattedUnits) return Report(FormatProblem::Kind::TooLong, m_args.NextIndex());
    }
  }

 private:
  bool Report(FormatProblem::Kind kind, size_t argIndex) {
    if (m_problem != nullptr) {
      m_problem->kind = kind;
      m_problem->argIndex = argIndex;
      m_problem->position = m_position;
    }
    return false;
  }
  bool BadSpec() { return Report(FormatProblem::Kind::BadSpec, m_args.NextIndex()); }

  bool ReadNumber(const char16_t*& p, int& value) {
    int v = 0;
    while (*p >= u'0' && *p <= u'9') {
      v = v * 10 + (*p - u'0');
      if (v > kMaxFieldWidth) return false;
      ++p;
    }
    value = v;
    return true;
  }

  // The integer of a '*': any integer argument, read as a 32-bit int.
  bool StarArgument(int& value) {
    const size_t index = m_args.NextIndex();
    const FormatArg* a = m_args.Next();
    if (a == nullptr) return Report(FormatProblem::Kind::MissingArgument, index);
    if (!IsInteger(*a)) return Report(FormatProblem::Kind::Mismatch, index);
    value = static_cast<int32_t>(static_cast<uint32_t>(a->u));
    return true;
  }

  bool Conversion(const char16_t*& p) {
    Spec spec;
    for (;; ++p) {
      if (*p == u'-')
        spec.left = true;
      else if (*p == u'+')
        spec.plus = true;
      else if (*p == u' ')
        spec.space = true;
      else if (*p == u'#')
        spec.alt = true;
      else if (*p == u'0')
        spec.zero = true;
      else
        break;
    }
    if (*p == u'*') {
      ++p;
      int w = 0;
      if (!StarArgument(w)) return false;
      if (w < 0) {
        spec.left = true;
        w = w == INT32_MIN ? kMaxFieldWidth + 1 : -w;
      }
      if (w > kMaxFieldWidth) return BadSpec();
      spec.width = w;
    } else if (!ReadNumber(p, spec.width)) {
      return BadSpec();
    }
    if (*p == u'.') {
      ++p;
      if (*p == u'*') {
        ++p;
        int prec = 0;
        if (!StarArgument(prec)) return false;
        if (prec > kMaxFieldWidth) return BadSpec();
        spec.precision = prec < 0 ? -1 : prec;
      } else {
        if (!ReadNumber(p, spec.precision)) return BadSpec();
      }
    }
    switch (*p) {
      case u'h':
        ++p;
        spec.size = SizePrefix::h;
        if (*p == u'h') {
          ++p;
          spec.size = SizePrefix::hh;
        }
        break;
      case u'l':
        ++p;
        spec.size = SizePrefix::l;
        if (*p == u'l') {
          ++p;
          spec.size = SizePrefix::ll;
        }
        break;
      case u'L':
        ++p;
        spec.size = SizePrefix::L;
        break;
      case u'w':
        ++p;
        spec.size = SizePrefix::w;
        break;
      case u'z':
        ++p;
        spec.size = SizePrefix::z;
        break;
      case u'j':
        ++p;
        spec.size = SizePrefix::j;
        break;
      case u't':
        ++p;
        spec.size = SizePrefix::t;
        break;
      case u'I':
        ++p;
        if (p[0] == u'6' && p[1] == u'4') {
          p += 2;
          spec.size = SizePrefix::I64;
        } else if (p[0] == u'3' && p[1] == u'2') {
          p += 2;
          spec.size = SizePrefix::I32;
        } else {
          spec.size = SizePrefix::I;
        }
        break;
      default:
        break;
    }
    const char16_t conversion = *p;
    if (conversion == 0) return BadSpec();
    ++p;
    switch (conversion) {
      case u'd':
      case u'i':
        return Integer(spec, true, 10, false);
      case u'u':
        return Integer(spec, false, 10, false);
      case u'x':
        return Integer(spec, false, 16, false);
      case u'X':
        return Integer(spec, false, 16, true);
      case u'o':
        return Integer(spec, false, 8, false);
      case u'p':
        return Pointer(spec);
      case u'c':
        return Character(spec, false);
      case u'C':
        return Character(spec, true);
      case u's':
        return String(spec, false);
      case u'S':
        return String(spec, true);
      case u'e':
      case u'E':
      case u'f':
      case u'F':
      case u'g':
      case u'G':
      case u'a':
      case u'A':
        return Floating(spec, static_cast<char>(conversion));
      case u'n':
        return Report(FormatProblem::Kind::PercentN, m_args.NextIndex());
      default:
        return BadSpec();
    }
  }

  void PadTo(size_t length, const Spec& spec, char16_t fill) {
    if (static_cast<size_t>(spec.width) > length) m_sink.Fill(fill, static_cast<size_t>(spec.width) - length);
  }

  bool Integer(const Spec& spec, bool isSigned, unsigned base, bool upper) {
    const int bits = IntegerBits(spec.size);
    if (bits == 0) return BadSpec();
    const size_t index = m_args.NextIndex();
    const FormatArg* a = m_args.Next();
    if (a == nullptr) return Report(FormatProblem::Kind::MissingArgument, index);
    if (!IsInteger(*a) && a->kind != FormatArg::Kind::Pointer) return Report(FormatProblem::Kind::Mismatch, index);
    uint64_t raw = a->u;
    bool negative = false;
    uint64_t magnitude = 0;
    if (isSigned) {
      int64_t v = 0;
      switch (bits) {
        case 8: v = static_cast<int8_t>(raw); break;
        case 16: v = static_cast<int16_t>(raw); break;
        case 32: v = static_cast<int32_t>(raw); break;
        default: v = static_cast<int64_t>(raw); break;
      }
      negative = v < 0;
      magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
      switch (bits) {
        case 8: magnitude = static_cast<uint8_t>(raw); break;
        case 16: magnitude = static_cast<uint16_t>(raw); break;
        case 32: magnitude = static_cast<uint32_t>(raw); break;
        default: magnitude = raw; break;
      }
    }
    char16_t prefix[2];
    size_t prefixLength = 0;
    if (isSigned) {
      if (negative)
        prefix[prefixLength++] = u'-';
      else if (spec.plus)
        prefix[prefixLength++] = u'+';
      else if (spec.space)
        prefix[prefixLength++] = u' ';
    } else if (spec.alt && base == 16 && magnitude != 0) {
      prefix[prefixLength++] = u'0';
      prefix[prefixLength++] = upper ? u'X' : u'x';
    }
    EmitDigits(spec, magnitude, base, upper, prefix, prefixLength, spec.precision, spec.alt && base == 8);
    return true;
  }

  void EmitDigits(const Spec& spec, uint64_t magnitude, unsigned base, bool upper, const char16_t* prefix,
                  size_t prefixLength, int precision, bool octalAlt) {
    static const char kLower[] = "0123456789abcdef";
    static const char kUpper[] = "0123456789ABCDEF";
    const char* digitSet = upper ? kUpper : kLower;
    char16_t digits[24];
    size_t count = 0;
    char16_t* end = digits + sizeof(digits) / sizeof(digits[0]);
    if (!(magnitude == 0 && precision == 0)) {
      do {
        *--end = static_cast<char16_t>(digitSet[magnitude % base]);
        magnitude /= base;
        ++count;
      } while (magnitude != 0);
    }
    size_t zeros = precision > 0 && static_cast<size_t>(precision) > count ? static_cast<size_t>(precision) - count : 0;
    if (octalAlt && zeros == 0 && (count == 0 || *end != u'0')) zeros = 1;
    if (spec.zero && !spec.left && precision < 0) {
      const size_t body = prefixLength + zeros + count;
      if (static_cast<size_t>(spec.width) > body) zeros += static_cast<size_t>(spec.width) - body;
    }
    const size_t total = prefixLength + zeros + count;
    if (!spec.left) PadTo(total, spec, u' ');
    if (prefixLength != 0) m_sink.Write(prefix, prefixLength);
    if (zeros != 0) m_sink.Fill(u'0', zeros);
    m_sink.Write(end, count);
    if (spec.left) PadTo(total, spec, u' ');
  }

  // 16 upper-case hexadecimal digits, as the 64-bit platform prints pointers.
  bool Pointer(const Spec& spec) {
    if (spec.size == SizePrefix::w) return BadSpec();
    const size_t index = m_args.NextIndex();
    const FormatArg* a = m_args.Next();
    if (a == nullptr) return Report(FormatProblem::Kind::MissingArgument, index);
    if (!IsInteger(*a) && !IsAddress(*a)) return Report(FormatProblem::Kind::Mismatch, index);
    EmitDigits(spec, a->u, 16, true, nullptr, 0, 16, false);
    return true;
  }

  // Text is padded with '0' under the '0' flag, as the platform's runtime does.
  char16_t TextFill(const Spec& spec) const { return spec.zero && !spec.left ? u'0' : u' '; }

  bool Character(const Spec& spec, bool narrowByDefault) {
    bool narrow = narrowByDefault;
    switch (spec.size) {
      case SizePrefix::None: break;
      case SizePrefix::h: narrow = true; break;
      case SizePrefix::l:
      case SizePrefix::w: narrow = false; break;
      default: return BadSpec();
    }
    const size_t index = m_args.NextIndex();
    const FormatArg* a = m_args.Next();
    if (a == nullptr) return Report(FormatProblem::Kind::MissingArgument, index);
    if (!IsInteger(*a)) return Report(FormatProblem::Kind::Mismatch, index);
    // A one-byte argument is a narrow character whatever the conversion.
    char16_t c = 0;
    if (narrow || a->size == 1) {
      const char byte = static_cast<char>(a->u & 0xFF);
      c = NarrowChar(byte);
    } else {
      c = static_cast<char16_t>(a->u & 0xFFFF);
    }
    if (!spec.left) PadTo(1, spec, TextFill(spec));
    m_sink.Put(c);
    if (spec.left) PadTo(1, spec, u' ');
    return true;
  }

  static char16_t NarrowChar(char byte) {
    if (const char16_t* table = detail::AnsiSingleByteTable()) return table[static_cast<uint8_t>(byte)];
    std::u16string wide;
    detail::AppendAnsiToWide(wide, &byte, 1);
    return wide.empty() ? char16_t(0xFFFD) : wide[0];
  }

  bool String(const Spec& spec, bool narrowByDefault) {
    bool narrow = narrowByDefault;
    switch (spec.size) {
      case SizePrefix::None: break;
      case SizePrefix::h: narrow = true; break;
      case SizePrefix::l:
      case SizePrefix::w: narrow = false; break;
      default: return BadSpec();
    }
    const size_t index = m_args.NextIndex();
    const FormatArg* a = m_args.Next();
    if (a == nullptr) return Report(FormatProblem::Kind::MissingArgument, index);
    const bool isNull = (a->kind == FormatArg::Kind::Pointer || a->kind == FormatArg::Kind::WideStr ||
                         a->kind == FormatArg::Kind::NarrowStr) &&
                        a->p == nullptr;
    if (isNull) {
      static const char16_t kNull[] = u"(null)";
      EmitText(spec, kNull, spec.precision >= 0 && spec.precision < 6 ? static_cast<size_t>(spec.precision) : 6);
      return true;
    }
    if (narrow) {
      if (a->kind != FormatArg::Kind::NarrowStr) return Report(FormatProblem::Kind::Mismatch, index);
      const size_t bytes = spec.precision >= 0 ? strnlen(a->ns, static_cast<size_t>(spec.precision)) : strlen(a->ns);
      if (const char16_t* table = detail::AnsiSingleByteTable()) {
        if (!spec.left) PadTo(bytes, spec, TextFill(spec));
        const auto* src = reinterpret_cast<const uint8_t*>(a->ns);
        for (size_t i = 0; i < bytes; ++i) m_sink.Put(table[src[i]]);
        if (spec.left) PadTo(bytes, spec, u' ');
      } else {
        std::u16string wide;
        detail::AppendAnsiToWide(wide, a->ns, bytes);
        EmitText(spec, wide.data(), wide.size());
      }
      return true;
    }
    if (a->kind != FormatArg::Kind::WideStr) return Report(FormatProblem::Kind::Mismatch, index);
    size_t length = 0;
    if (spec.precision >= 0) {
      const size_t limit = static_cast<size_t>(spec.precision);
      while (length < limit && a->ws[length] != 0) ++length;
    } else {
      length = std::char_traits<char16_t>::length(a->ws);
    }
    EmitText(spec, a->ws, length);
    return true;
  }

  void EmitText(const Spec& spec, const char16_t* text, size_t length) {
    if (!spec.left) PadTo(length, spec, TextFill(spec));
    m_sink.Write(text, length);
    if (spec.left) PadTo(length, spec, u' ');
  }

  bool Floating(const Spec& spec, char conversion) {
    switch (spec.size) {
      case SizePrefix::None:
      case SizePrefix::l:
      case SizePrefix::L:
        break;
      default:
        return BadSpec();
    }
    const size_t index = m_args.NextIndex();
    const FormatArg* a = m_args.Next();
    if (a == nullptr) return Report(FormatProblem::Kind::MissingArgument, index);
    if (a->kind != FormatArg::Kind::Double) return Report(FormatProblem::Kind::Mismatch, index);
    const double value = a->d;
    const bool upper = conversion >= 'A' && conversion <= 'Z';
    const char lowerConversion = static_cast<char>(upper ? conversion - 'A' + 'a' : conversion);

    char sign = 0;
    if (std::signbit(value))
      sign = '-';
    else if (spec.plus)
      sign = '+';
    else if (spec.space)
      sign = ' ';

    if (!std::isfinite(value)) {
      EmitNonFinite(spec, value, sign, upper);
      return true;
    }

    // The digits of |value|, without sign; the sign and padding come after.
    char small[512];
    std::vector<char> large;
    char* body = small;
    size_t capacity = sizeof(small);
    const int precision = spec.precision;
    const size_t needed = static_cast<size_t>(precision < 0 ? 0 : precision) + 340;
    if (needed > capacity) {
      large.resize(needed);
      body = large.data();
      capacity = large.size();
    }
    const double magnitude = std::fabs(value);
    size_t length = FormatMagnitude(body, capacity, magnitude, lowerConversion, precision, spec.alt);
    if (upper)
      for (size_t i = 0; i < length; ++i)
        if (body[i] >= 'a' && body[i] <= 'z') body[i] = static_cast<char>(body[i] - 'a' + 'A');

    const char* prefix = lowerConversion == 'a' ? (upper ? "0X" : "0x") : "";
    const size_t prefixLength = std::strlen(prefix);
    const size_t signLength = sign != 0 ? 1 : 0;
    const size_t total = signLength + prefixLength + length;
    size_t zeros = 0;
    if (spec.zero && !spec.left && static_cast<size_t>(spec.width) > total)
      zeros = static_cast<size_t>(spec.width) - total;
    if (!spec.left) PadTo(total + zeros, spec, u' ');
    if (sign != 0) m_sink.Put(static_cast<char16_t>(sign));
    m_sink.WriteAscii(prefix, prefixLength);
    if (zeros != 0) m_sink.Fill(u'0', zeros);
    m_sink.WriteAscii(body, length);
    if (spec.left) PadTo(total, spec, u' ');
    return true;
  }

  // Formats a non-negative finite value as the conversion asks, '#' included.
  static size_t FormatMagnitude(char* out, size_t capacity, double v, char conversion, int precision, bool alt) {
    char* const end = out + capacity;
    std::to_chars_result r{};
    switch (conversion) {
      case 'f':
        r = std::to_chars(out, end, v, std::chars_format::fixed, precision < 0 ? 6 : precision);
        if (alt && (precision == 0)) *r.ptr++ = '.';
        return static_cast<size_t>(r.ptr - out);
      case 'e':
        r = std::to_chars(out, end, v, std::chars_format::scientific, precision < 0 ? 6 : precision);
        if (alt && precision == 0) return InsertPointAfterFirstDigit(out, r.ptr);
        return static_cast<size_t>(r.ptr - out);
      case 'a':
        // The platform prints all 13 fraction digits of a double by default.
        r = std::to_chars(out, end, v, std::chars_format::hex, precision < 0 ? 13 : precision);
        if (alt && precision == 0) return InsertPointAfterFirstDigit(out, r.ptr);
        return static_cast<size_t>(r.ptr - out);
      default: {  // 'g'
        const int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
        if (!alt) {
          r = std::to_chars(out, end, v, std::chars_format::general, p);
          return static_cast<size_t>(r.ptr - out);
        }
        // '#': the style %g picks, keeping trailing zeros and the point.
        int exponent = 0;
        if (v != 0) {
          r = std::to_chars(out, end, v, std::chars_format::scientific, p - 1);
          const char* e = out;
          while (e < r.ptr && *e != 'e') ++e;
          std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exponent);
        }
        if (exponent >= -4 && exponent < p) {
          r = std::to_chars(out, end, v, std::chars_format::fixed, p - 1 - exponent);
          if (std::memchr(out, '.', static_cast<size_t>(r.ptr - out)) == nullptr) *r.ptr++ = '.';
          return static_cast<size_t>(r.ptr - out);
        }
        r = std::to_chars(out, end, v, std::chars_format::scientific, p - 1);
        if (p == 1) return InsertPointAfterFirstDigit(out, r.ptr);
        return static_cast<size_t>(r.ptr - out);
      }
    }
  }

  static size_t InsertPointAfterFirstDigit(char* out, char* end) {
    std::memmove(out + 2, out + 1, static_cast<size_t>(end - out - 1));
    out[1] = '.';
    return static_cast<size_t>(end - out + 1);
  }

  // The platform's spellings: inf, nan, and -nan(ind) for the indefinite NaN
  // that invalid operations produce.
  void EmitNonFinite(const Spec& spec, double value, char sign, bool upper) {
    char text[16];
    size_t length = 0;
    if (sign != 0) text[length++] = sign;
    const char* word = "inf";
    if (std::isnan(value)) {
      uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof(bits));
      const uint64_t payload = bits & 0x0007FFFFFFFFFFFFULL;
      const bool quiet = (bits & 0x0008000000000000ULL) != 0;
      if (!quiet)
        word = "nan(snan)";
      else if (std::signbit(value) && payload == 0)
        word = "nan(ind)";
      else
        word = "nan";
    }
    for (const char* w = word; *w != 0; ++w)
      text[length++] = upper && *w >= 'a' && *w <= 'z' ? static_cast<char>(*w - 'a' + 'A') : *w;
    if (!spec.left) PadTo(length, spec, u' ');
    m_sink.WriteAscii(text, length);
    if (spec.left) PadTo(length, spec, u' ');
  }

  Sink& m_sink;
  ArgReader m_args;
  FormatProblem* m_problem;
  size_t m_position = 0;
};

bool Reset(FormatProblem* problem) {
  if (problem != nullptr) *problem = FormatProblem{};
  return true;
}

template <class Sink>
bool RunEngine(Sink& sink, const char16_t* format, FormatArgList args, FormatProblem* problem) {
  Reset(problem);
  if (format == nullptr) {
    if (problem != nullptr) problem->kind = FormatProblem::Kind::BadSpec;
    return false;
  }
  Engine<Sink> engine(sink, args, problem);
  return engine.Run(format);
}

}  // namespace

bool FormatWide(std::u16string& out, const char16_t* format, FormatArgList args, FormatProblem* problem) {
  out.clear();
  StringSink sink(out);
  return RunEngine(sink, format, args, problem);
}

HRESULT FormatWideBounded(LPWSTR dest, size_t cchDest, LPCWSTR format, FormatArgList args, size_t* pcchWritten,
                          FormatProblem* problem) {
  constexpr size_t kMaxCch = 2147483647;
  if (pcchWritten != nullptr) *pcchWritten = 0;
  Reset(problem);
  if (dest == nullptr || cchDest == 0 || cchDest > kMaxCch) {
    if (problem != nullptr) problem->kind = FormatProblem::Kind::BadSpec;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  BoundedSink sink(dest, cchDest - 1);
  const bool ok = RunEngine(sink, format, args, problem);
  dest[sink.Length()] = 0;
  if (pcchWritten != nullptr) *pcchWritten = sink.Length();
  if (!ok) return STRSAFE_E_INVALID_PARAMETER;
  if (sink.Overflow()) {
    if (problem != nullptr) problem->kind = FormatProblem::Kind::Truncated;
    return STRSAFE_E_INSUFFICIENT_BUFFER;
  }
  return S_OK;
}

HRESULT StringCchVPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, FormatArgList args) {
  return FormatWideBounded(dest, cchDest, format, args, nullptr, nullptr);
}

int _vsnwprintf(LPWSTR buffer, size_t count, LPCWSTR format, FormatArgList args, FormatProblem* problem) {
  Reset(problem);
  if (buffer == nullptr && count != 0) {
    if (problem != nullptr) problem->kind = FormatProblem::Kind::BadSpec;
    return -1;
  }
  BoundedSink sink(buffer, count);
  if (!RunEngine(sink, format, args, problem)) return -1;
  if (sink.Overflow()) {
    if (problem != nullptr) problem->kind = FormatProblem::Kind::Truncated;
    return -1;
  }
  if (sink.Length() < count) buffer[sink.Length()] = 0;
  return static_cast<int>(sink.Length());
}

bool FormatNarrowToWide(std::u16string& out, const char* format, FormatArgList args, FormatProblem* problem) {
  if (format == nullptr) {
    out.clear();
    Reset(problem);
    if (problem != nullptr) problem->kind = FormatProblem::Kind::BadSpec;
    return false;
  }
  std::u16string wideFormat;
  detail::AppendAnsiToWide(wideFormat, format, std::strlen(format));
  return FormatWide(out, wideFormat.c_str(), args, problem);
}

}  // namespace plat
