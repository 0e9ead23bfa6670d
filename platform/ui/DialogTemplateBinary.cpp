// The binary dialog templates: the extended form (DLGTEMPLATEEX) and the
// classic one, as resource compilers lay them out and as callers build them
// in memory. Every read is checked against the end of the bytes.
#include <cstring>

#include "DialogInternals.h"

namespace {

// A cursor over bytes it doesn't own. m_i never passes m_cb, and Skip relies on that for its
// subtraction. A failed read may already have moved the cursor, so the caller gives up instead of
// trying again.
class TemplateReader {
 public:
  TemplateReader(const uint8_t* pb, size_t cb) : m_pb(pb), m_cb(cb) {}
  // Puts the word together from single bytes, low byte first (0x34, 0x12 gives 0x1234), so the
  // data needs no alignment in memory.
  bool Word(WORD& rw) {
    if (m_cb - m_i < 2 || m_i > m_cb) return false;
    rw = static_cast<WORD>(m_pb[m_i] | (m_pb[m_i + 1] << 8));
    m_i += 2;
    return true;
  }
  bool Dword(DWORD& rdw) {
    WORD wLow = 0, wHigh = 0;
    if (!Word(wLow) || !Word(wHigh)) return false;
    rdw = static_cast<DWORD>(wLow) | (static_cast<DWORD>(wHigh) << 16);
    return true;
  }
  // Sign-extends through int16_t: 0xFFFF becomes -1, not 65535, so a control may start left of or
  // above the origin.
  bool Short(LONG& rl) {
    WORD w = 0;
    if (!Word(w)) return false;
    rl = static_cast<int16_t>(w);
    return true;
  }
  // Passes over one byte and drops its value.
  bool Byte() {
    if (m_i >= m_cb) return false;
    ++m_i;
    return true;
  }
  // A zero-terminated text of at most kMaxTemplateText units.
  bool Text(std::u16string& rstr) {
    rstr.clear();
    for (;;) {
      WORD w = 0;
      if (!Word(w)) return false;
      if (w == 0) return true;
      // Tested before the push, so a text of exactly kMaxTemplateText units passes; the closing
      // zero doesn't count.
      if (rstr.size() == uidialogs::kMaxTemplateText) return false;
      rstr.push_back(static_cast<char16_t>(w));
    }
  }
  // sz_Or_Ord: none (0), an ordinal (0xFFFF, n) or a text.
  bool NameOrOrdinal(std::u16string& rstr, WORD& rwOrdinal) {
    rwOrdinal = 0;
    rstr.clear();
    WORD w = 0;
    if (!Word(w)) return false;
    if (w == 0) return true;
    if (w == 0xFFFF) return Word(rwOrdinal);
    // The word was already the first unit of a text, so step back and let Text read it again.
    m_i -= 2;
    return Text(rstr);
  }
  bool Skip(size_t cb) {
    if (m_cb - m_i < cb) return false;
    m_i += cb;
    return true;
  }
  // Aligns to the offset from the template's start, not to the memory address. At offset 5 it
  // skips (4 - 1) & 3 = 3 bytes to 8; at offset 8 it skips (4 - 0) & 3 = 0.
  bool AlignDword() { return Skip((4 - (m_i & 3)) & 3); }

 private:
  const uint8_t* m_pb;
  size_t m_cb;
  size_t m_i = 0;
};

// Null for other ordinals, which makes the parser refuse the whole template.
const char16_t* ClassOfOrdinal(WORD w) {
  switch (w) {
    case 0x80: return u"BUTTON";
    case 0x81: return u"EDIT";
    case 0x82: return u"STATIC";
    case 0x83: return u"LISTBOX";
    case 0x85: return u"COMBOBOX";
    default: return nullptr;
  }
}

constexpr DWORD kDsSetFont = 0x40;

bool ReadRect(TemplateReader& r, RECT& rrc) {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  if (!r.Short(x) || !r.Short(y) || !r.Short(cx) || !r.Short(cy)) return false;
  // A negative position is fine, a negative size is not.
  if (cx < 0 || cy < 0) return false;
  rrc = RECT{x, y, x + cx, y + cy};
  return true;
}

}  // namespace

// Fills a local template and moves it out at the end, so on failure the caller's template is
// empty, not half filled.
bool uidialogs::ParseBinaryDialogTemplate(const uint8_t* pb, size_t cb, DialogTemplate& rTemplate) {
  rTemplate = DialogTemplate{};
  if (pb == nullptr || cb > 1024 * 1024) return false;
  TemplateReader r(pb, cb);
  DialogTemplate t;
  WORD wVersion = 0, wSignature = 0, wCount = 0, wOrdinal = 0;
  DWORD dwHelp = 0;
  if (!r.Word(wVersion) || !r.Word(wSignature)) return false;
  const bool fExtended = wVersion == 1 && wSignature == 0xFFFF;
  if (fExtended) {
    if (!r.Dword(dwHelp) || !r.Dword(t.dwExStyle) || !r.Dword(t.dwStyle)) return false;
  } else {
    // The classic form has no version or signature: the two words just read are the low and high
    // halves of its style.
    t.dwStyle = static_cast<DWORD>(wVersion) | (static_cast<DWORD>(wSignature) << 16);
    if (!r.Dword(t.dwExStyle)) return false;
  }
  std::u16string strMenu, strClass;
  // The menu and the dialog class are read only to get past them to the caption.
  if (!r.Word(wCount) || wCount > kMaxControls || !ReadRect(r, t.rcUnits) || !r.NameOrOrdinal(strMenu, wOrdinal) ||
      !r.NameOrOrdinal(strClass, wOrdinal) || !r.Text(t.strCaption))
    return false;
  if ((t.dwStyle & kDsSetFont) != 0) {
    WORD wWeight = 0;
    if (!r.Word(t.wPointSize)) return false;
    if (fExtended && (!r.Word(wWeight) || !r.Byte() || !r.Byte())) return false;
    if (!r.Text(t.strFont)) return false;
  }
  for (WORD i = 0; i < wCount; ++i) {
    ControlTemplate ct;
    DWORD dwExStyle = 0, dwId = 0;
    WORD wId = 0, wExtra = 0;
    // Padding comes before a control, not after the last one, so a template may end without it.
    if (!r.AlignDword()) return false;
    // The two forms store the style and extended style in opposite order, and the id as a dword or
    // a word.
    if (fExtended) {
      if (!r.Dword(dwHelp) || !r.Dword(dwExStyle) || !r.Dword(ct.dwStyle) || !ReadRect(r, ct.rcUnits) ||
          !r.Dword(dwId))
        return false;
    } else {
      if (!r.Dword(ct.dwStyle) || !r.Dword(dwExStyle) || !ReadRect(r, ct.rcUnits) || !r.Word(wId)) return false;
      dwId = wId;
    }
    // A control id is a word: 0xFFFF is "no id" (-1), every other value
    // stays positive (ids from 32768 up, such as the info buttons', too).
    const WORD kwId = static_cast<WORD>(dwId);
    ct.id = kwId == 0xFFFF ? -1 : static_cast<int>(kwId);
    if (!r.NameOrOrdinal(ct.strClass, wOrdinal)) return false;
    // An empty name means an ordinal or nothing at all; for nothing wOrdinal is 0, which
    // ClassOfOrdinal refuses.
    if (ct.strClass.empty()) {
      const char16_t* psz = ClassOfOrdinal(wOrdinal);
      if (psz == nullptr) return false;
      ct.strClass = psz;
    }
    WORD wTextOrdinal = 0;
    if (!r.NameOrOrdinal(ct.strText, wTextOrdinal)) return false;
    if (wTextOrdinal != 0) {
      std::u16string strDigits;
      // Digits come out last first, so each goes in at the front: 107 gives "7", "07", "107", and
      // the text becomes "#107".
      for (WORD w = wTextOrdinal; w != 0; w /= 10) strDigits.insert(strDigits.begin(), static_cast<char16_t>(u'0' + w % 10));
      ct.strText = u"#" + strDigits;
    }
    if (!r.Word(wExtra) || !r.Skip(wExtra)) return false;
    t.vControls.push_back(std::move(ct));
  }
  rTemplate = std::move(t);
  return true;
}

namespace {

void PutWord(std::vector<uint8_t>& rv, WORD w) {
  rv.push_back(static_cast<uint8_t>(w & 0xFF));
  rv.push_back(static_cast<uint8_t>(w >> 8));
}
void PutDword(std::vector<uint8_t>& rv, DWORD dw) {
  PutWord(rv, static_cast<WORD>(dw & 0xFFFF));
  PutWord(rv, static_cast<WORD>(dw >> 16));
}
void PutText(std::vector<uint8_t>& rv, const std::u16string& krs) {
  for (char16_t c : krs) PutWord(rv, static_cast<WORD>(c));
  PutWord(rv, 0);
}
// The reverse of ReadRect: edges 10 and 60 are stored as position 10 and size 50. A negative
// position keeps its low 16 bits, which Short turns back into the same value.
void PutRect(std::vector<uint8_t>& rv, const RECT& krc) {
  PutWord(rv, static_cast<WORD>(krc.left));
  PutWord(rv, static_cast<WORD>(krc.top));
  PutWord(rv, static_cast<WORD>(krc.right - krc.left));
  PutWord(rv, static_cast<WORD>(krc.bottom - krc.top));
}

}  // namespace

// Writes the extended form in the field order ParseBinaryDialogTemplate reads; a change to one
// needs the same change in the other.
std::vector<uint8_t> uidialogs::WriteDialogTemplateEx(const DialogTemplate& krTemplate) {
  std::vector<uint8_t> v;
  PutWord(v, 1);
  PutWord(v, 0xFFFF);
  PutDword(v, 0);
  PutDword(v, krTemplate.dwExStyle);
  const bool fFont = !krTemplate.strFont.empty();
  // The font bit follows strFont, not the stored style. Set without a font block, it would make
  // the reader take the first control's bytes for a font.
  PutDword(v, fFont ? krTemplate.dwStyle | kDsSetFont : krTemplate.dwStyle & ~kDsSetFont);
  PutWord(v, static_cast<WORD>(krTemplate.vControls.size()));
  PutRect(v, krTemplate.rcUnits);
  PutWord(v, 0);  // no menu
  PutWord(v, 0);  // the dialog class
  PutText(v, krTemplate.strCaption);
  if (fFont) {
    PutWord(v, krTemplate.wPointSize);
    PutWord(v, 400);
    v.push_back(0);
    v.push_back(1);
    PutText(v, krTemplate.strFont);
  }
  for (const ControlTemplate& ct : krTemplate.vControls) {
    while ((v.size() & 3) != 0) v.push_back(0);
    PutDword(v, 0);
    PutDword(v, 0);
    PutDword(v, ct.dwStyle);
    PutRect(v, ct.rcUnits);
    // An id of -1 is written as 0xFFFFFFFF; the reader keeps the low word, 0xFFFF, and gets -1
    // again.
    PutDword(v, static_cast<DWORD>(ct.id));
    PutText(v, ct.strClass);
    PutText(v, ct.strText);
    PutWord(v, 0);
  }
  return v;
}
