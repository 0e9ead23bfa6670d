#pragma once
// The job choices the universal driver's basic set-up cannot carry, a row
// each of BasicSetUpChoices.tsv: for the Tarvos family the universal
// driver's product id gets the fallback generator, which sends a few page
// device requests and no job ticket. printjob says each from these rows,
// the sheets of such a printer offer none of the ones the rows name features
// for, and the UI plug-in refuses a job asking for a refused one (a secure
// print) at its start. The table is compiled into each library that reads it (the build
// generates BasicSetUpChoices.inc into its folder); this header has no code
// of its own to link.
namespace basicsetup {

// The universal driver's product id and the family whose set-up it is.
inline constexpr char16_t kszProductId[] = u"UPD0";
inline constexpr char16_t kszFamily[] = u"kvnd-tarvos";

struct Choice {
  const char16_t* pszSetting;  // the settings interface's name of the choice
  const char* pszNone;         // its value that asks for nothing
  const char* pszWhat;         // the choice in words ("a staple")
  bool fRefused;               // a job that asks for it is not printed
  bool fLeftUnset;             // a keyword of it is not set at all
  const char* pszValue;        // the one value left out; null: any but pszNone
  const char* pszHow;          // why, when not the missing ticket ("%s": pszWhat); or null
  const char* pszPrints;       // what the job does instead; null: prints without it
  const char16_t* pszSheets;   // the sheets' features of it ("a/b" paths, "feature=value" for one value); null: none
};

constexpr const char* Given(const char* psz) { return psz[0] == '-' && psz[1] == '\0' ? nullptr : psz; }
constexpr const char16_t* Given(const char16_t* psz) { return psz[0] == u'-' && psz[1] == u'\0' ? nullptr : psz; }
constexpr const char* Text(const char* psz) { return Given(psz) == nullptr ? "" : psz; }

#define ORDAN_BASIC_SET_UP_CHOICE(setting, none, what, refused, unset, value, how, prints, sheets) \
  {setting, ::basicsetup::Text(none), what, (refused) != 0, (unset) != 0, ::basicsetup::Given(value),   \
   ::basicsetup::Given(how), ::basicsetup::Given(prints), ::basicsetup::Given(sheets)},
inline constexpr Choice kaChoices[] = {
#include "BasicSetUpChoices.inc"
};
#undef ORDAN_BASIC_SET_UP_CHOICE

}  // namespace basicsetup
