/*
 * Keeps one table row of texts and layout widths per language and answers from the row that fits
 * the user's UI language. The text and width functions go through UserWords, so a dialog's words
 * and its column widths come from the same row. The row is looked up on each call; nothing is
 * cached here.
 */
#include "UiSystemWords.h"

#include "MessageText.h"
#include "PlatformResources.h"

namespace uidialogs {

namespace {

constexpr WORD kLanguageGerman = 0x07;
constexpr int kcWords = static_cast<int>(SystemWord::Count);

// A new SystemWord needs its string at the same position in each row. A row with too few strings
// still compiles and ends in null pointers.
struct Words {
  WORD wPrimaryLanguage;
  const char16_t* apszWords[kcWords];  // in SystemWord order
  SystemDialogWidths oWidths;
};

// The languages the suite ships; the first row is the fallback.
constexpr Words kWords[] = {
    {LANG_ENGLISH,
     {u"OK", u"Cancel", u"&Apply",
      u"Font", u"&Font:", u"&Size:", u"&Bold", u"&Italic",
      u"Color", u"&Red:", u"&Green:", u"&Blue:",
      u"Open", u"Save As", u"Look &in:", u"Save &in:", u"File &name:", u"Files of &type:", u"Save as &type:",
      u"&Open", u"&Save",
      u"%1\nThe folder does not exist.", u"%1\nFile not found.", u"%1 already exists.\nDo you want to replace it?",
      u"Error",
      u"&Restore", u"&Move", u"&Size", u"Mi&nimize", u"Ma&ximize", u"&Close\tAlt+F4",
      u"Printing Preferences", u"%1 Properties", u"Printer"},
     {50, 40, 30, 56}},
    {kLanguageGerman,
     {u"OK", u"Abbrechen", u"\u00DC&bernehmen",
      u"Schriftart", u"Schrift&art:", u"Schrift&grad:", u"&Fett", u"&Kursiv",
      u"Farbe", u"&Rot:", u"&Gr\u00FCn:", u"Bla&u:",
      u"\u00D6ffnen", u"Speichern unter", u"Suchen &in:", u"Speichern &in:", u"Datei&name:", u"Datei&typ:",
      u"Datei&typ:",
      u"\u00D6&ffnen", u"&Speichern",
      u"%1\nDer Ordner ist nicht vorhanden.", u"%1\nDie Datei wurde nicht gefunden.",
      u"%1 ist bereits vorhanden.\nM\u00F6chten Sie sie ersetzen?",
      u"Fehler",
      u"&Wiederherstellen", u"&Verschieben", u"&Gr\u00F6\u00DFe \u00E4ndern", u"Mi&nimieren", u"Ma&ximieren",
      u"&Schlie\u00DFen\tAlt+F4",
      u"Druckeinstellungen", u"Eigenschaften von %1", u"Drucker"},
     {58, 50, 30, 56}},
};

const Words& UserWords() {
  // The sublanguage is dropped, so German as used in Austria or Switzerland finds the same row as
  // German in Germany.
  const WORD kwLanguage = PRIMARYLANGID(GetUserDefaultUILanguage());
  for (const Words& kr : kWords)
    if (kr.wPrimaryLanguage == kwLanguage) return kr;
  return kWords[0];
}

}  // namespace

const char16_t* SystemWordText(SystemWord eWord) {
  const int ki = static_cast<int>(eWord);
  // Count and values outside the enum give an empty string, not a read beyond the row.
  return ki >= 0 && ki < kcWords ? UserWords().apszWords[ki] : u"";
}

std::u16string SystemWordWith(SystemWord eWord, const std::u16string& krstrName) {
  std::u16string str = SystemWordText(eWord);
  // For PrinterProperties and the name "Office", English gives "Office Properties" and German
  // "Eigenschaften von Office". A word without the mark comes back unchanged.
  const size_t kn = str.find(u"%1");
  if (kn != std::u16string::npos) str.replace(kn, 2, krstrName);
  return str;
}

const SystemDialogWidths& SystemWidths() { return UserWords().oWidths; }

long SystemButtonWidth() { return SystemWidths().lFrameButton; }

}  // namespace uidialogs
