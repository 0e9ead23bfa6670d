/*
 * Finds the picture that shows the printer as configured by searching the text of a mapping file.
 * A query names a section header; ParseMimicMappings decodes the stored bytes, skips to that
 * header and walks the mapping lines below it, each a picture name followed by conditions
 * separated by semicolons. The first line whose conditions all agree with the values from
 * GetValueForMimicFeature gives the result, so file order is priority. The "[MED_MIMIC]" section
 * instead collects its names without looking at conditions. The file's bytes are the only state,
 * and queries leave them unchanged.
 */
#include "UIPrinterMimic.h"

#include <string_view>

#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace printermimic {

using View = std::u16string_view;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

View TrimRight(View v) {
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  return v;
}
View Trim(View v) {
  v = TrimRight(v);
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  return v;
}

// The next line of the rest (up to its line feed), trimmed on the right.
View NextLine(View& rvRest) {
  // With no line feed left, the whole rest is the line and the rest becomes empty, which is what
  // ends the callers' loops. A carriage return before the line feed goes with the right trim.
  const size_t kn = rvRest.find(u'\n');
  View vLine = rvRest.substr(0, kn);
  rvRest = kn == View::npos ? View() : rvRest.substr(kn + 1);
  return TrimRight(vLine);
}

// The section's next mapping line: empty and comment lines are passed over,
// a line that opens a section ends it (also right after a mapping line).
bool NextMappingLine(View& rvRest, View& rvLine) {
  while (!rvRest.empty()) {
    const View kvLine = NextLine(rvRest);
    if (kvLine.empty() || kvLine.front() == u'%') continue;
    // The header line is already consumed here, so a further call would read on into the next
    // section; callers stop at the first false.
    if (kvLine.front() == u'[') return false;
    rvLine = kvLine;
    return true;
  }
  return false;
}

// Only A to Z are folded; other characters must match exactly.
bool EqualsNoCase(View a, View b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// A picture name names a file of the product's folder only; a control
// character (a NUL above all) would cut it short for every reader of it as
// a C string.
bool IsPlainFileName(View v) {
  if (v.empty() || v == u"." || v == u"..") return false;
  for (char16_t c : v)
    if (c < 0x20 || c == 0x7F) return false;
  return v.find_first_of(u"\\/:") == View::npos;
}

// The installable options read under "installable-options-actual-col".
bool IsInstallableOption(int i) {
  static const int kaOptions[] = {239, 262, 263, 264, 265, 266, 267,  269,  270,  271,  458,  489,  492,  493, 494, 546,
                                  593, 651, 653, 756, 757, 826, 928, 933, 1007, 1012, 1022, 1069, 1109, 1122, 1125, 1173};
  for (int k : kaOptions)
    if (k == i) return true;
  return false;
}

// The length is passed because a view into the file text has no terminating NUL of its own.
CXString ToCXString(View v) { return CXString(v.data(), static_cast<int>(v.size())); }

}  // namespace printermimic

using printermimic::View;

UIPrinterMimic::UIPrinterMimic(ProductData& roProductData, DataModelFeatureServices*) {
  if (!roProductData.LoadFile(ProductData::PD_PMM, m_oFile)) {
    // An empty buffer stands for a failed load: ParseMimicMappings then answers with an empty
    // name.
    m_oFile.clear();
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Unable to load PMMFILE file for %s",
                roProductData.GetPrinterProductUniqueId().GetLpcwstr());
  }
}

UIPrinterMimic::UIPrinterMimic(const ByteBuffer& krFile) : m_oFile(krFile) {}

UIPrinterMimic::~UIPrinterMimic() = default;

void UIPrinterMimic::dump() const {}

CXString UIPrinterMimic::getImage(DataModelFeatureServices& roFeatureServices) {
  return ParseMimicMappings(&roFeatureServices, CXString(u"[BASE_MIMIC]"), nullptr);
}

CXString UIPrinterMimic::getTrayOverlay(DataModelFeatureServices& roFeatureServices) {
  return ParseMimicMappings(&roFeatureServices, CXString(u"[TRAY_OVERLAY]"), nullptr);
}

CXString UIPrinterMimic::getOutputOverlay(DataModelFeatureServices& roFeatureServices) {
  return ParseMimicMappings(&roFeatureServices, CXString(u"[OUTPUT_OVERLAY]"), nullptr);
}

void UIPrinterMimic::getMEDMimics(DataModelFeatureServices* pFeatureServices, std::vector<CXString>* pvNames) {
  if (pvNames == nullptr) return;
  ParseMimicMappings(pFeatureServices, CXString(u"[MED_MIMIC]"), pvNames);
}

CXString UIPrinterMimic::ParseMimicMappings(DataModelFeatureServices* pFeatureServices, const CXString& krcsSection,
                                            std::vector<CXString>* pvNames) {
  if (m_oFile.empty()) return CXString();
  // The views of the file text below point into this string, so it has to live until the function
  // returns.
  const CXString kcsText(reinterpret_cast<const char*>(m_oFile.data()), static_cast<int>(m_oFile.size()));
  View vRest(kcsText.GetLpcwstr(), static_cast<size_t>(kcsText.GetLength()));
  const View kvSection(krcsSection.GetLpcwstr(), static_cast<size_t>(krcsSection.GetLength()));
  // A missing header leaves the rest empty, and so does a header on the last line; the mapping
  // loop finds nothing in either case.
  View vLine = printermimic::NextLine(vRest);
  while (!vRest.empty() && !printermimic::EqualsNoCase(vLine, kvSection)) vLine = printermimic::NextLine(vRest);
  const bool kfMed = printermimic::EqualsNoCase(kvSection, u"[MED_MIMIC]");
  View vMapping;
  while (printermimic::NextMappingLine(vRest, vMapping)) {
    // "a.png; x=1; y=2" gives the name "a.png" and two conditions. A line without a semicolon is
    // all name; if that name is plain, it matches at once and hides the lines after it.
    const size_t knName = vMapping.find(u';');
    const View kvName = printermimic::Trim(vMapping.substr(0, knName));
    const bool kfPlainName = printermimic::IsPlainFileName(kvName);
    if (kfMed) {
      if (kfPlainName && pvNames != nullptr) pvNames->push_back(printermimic::ToCXString(kvName));
      continue;
    }
    bool fMatch = kfPlainName;
    View vConditions = knName == View::npos ? View() : vMapping.substr(knName + 1);
    while (!vConditions.empty()) {
      const size_t knEnd = vConditions.find(u';');
      const View kvCondition = printermimic::Trim(vConditions.substr(0, knEnd));
      vConditions = knEnd == View::npos ? View() : vConditions.substr(knEnd + 1);
      if (kvCondition.empty()) continue;
      const size_t knEqual = kvCondition.find(u'=');
      // A condition that cannot be evaluated counts as failed. The null test also has to stand
      // before the services are dereferenced below.
      if (knEqual == View::npos || pFeatureServices == nullptr) {
        fMatch = false;
        continue;
      }
      const CXString kcsFeature = printermimic::ToCXString(printermimic::Trim(kvCondition.substr(0, knEqual)));
      // The split is at the first equals sign, so "x=a=b" compares feature "x" with "a=b". The
      // comparison below is exact, case included.
      const View kvValue = printermimic::Trim(kvCondition.substr(knEqual + 1));
      const CXString kcsCurrent = GetValueForMimicFeature(*pFeatureServices, kcsFeature).GetAsQtsyString();
      if (View(kcsCurrent.GetLpcwstr(), static_cast<size_t>(kcsCurrent.GetLength())) != kvValue) fMatch = false;
    }
    if (fMatch) return printermimic::ToCXString(kvName);
  }
  return CXString();
}

bool UIPrinterMimic::GetMimicMappingLine(CXString& rcsRest, CXString& rcsLine) {
  View vRest(rcsRest.GetLpcwstr(), static_cast<size_t>(rcsRest.GetLength()));
  View vLine;
  const bool kfFound = printermimic::NextMappingLine(vRest, vLine);
  // The line is taken before the rest is written back, because both views point into the text that
  // rcsRest holds until then. On false rcsLine keeps its old value.
  if (kfFound) rcsLine = printermimic::ToCXString(vLine);
  rcsRest = printermimic::ToCXString(vRest);
  return kfFound;
}

ValueId UIPrinterMimic::GetValueForMimicFeature(DataModelFeatureServices& roFeatureServices, CXString csKeyword) {
  FeatureId oFeature(DataModelIds::FEAT_ANY);
  // Only features the dictionaries know: a keyword of the file creates none.
  if (!FeatureId::FindFeatureId(csKeyword, oFeature)) return ValueId(DataModelIds::VAL_UNSPECIFIED);
  const int kiFeature = static_cast<int>(oFeature.GetFeatureEnum());
  try {
    // The input tray is read as a member of the media collection and an installable option as a
    // member of its own collection; other features are read at the top level.
    if (kiFeature == DataModelIds::FEAT_INPUT_TRAY) {
      SettingIdentifier o(DataModelIds::FEAT_MEDIA_COL);
      o.PushFeature(oFeature);
      return roFeatureServices.GetOptionFeature(o).GetValue();
    }
    if (printermimic::IsInstallableOption(kiFeature)) {
      SettingIdentifier o(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL);
      o.PushFeature(oFeature);
      return roFeatureServices.GetOptionFeature(o).GetValue();
    }
    return roFeatureServices.GetFeatures().GetOptionFeature(oFeature).GetValue();
  } catch (const OrdanException&) {
    // A feature that is no option reads as nothing.
    return ValueId(DataModelIds::VAL_UNSPECIFIED);
  }
}
