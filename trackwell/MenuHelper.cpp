#include "MenuHelper.h"

#include "AboutBox.h"
#include "DataModelIds.h"
#include "OrdanUtilities.h"
#include "ProductData.h"
#include "TextResourceLoader.h"

const char16_t kszTrackwellVersion[] = u"5.979.3.0N 2023.12.14";

namespace {
constexpr UINT kuVersionText = 1821;
constexpr UINT kuCopyrightText = 4825;
}  // namespace

bool MakeTrackerAboutBoxParameters(const CXString& krcsModelName, ProductData& roProductData,
                                   _AboutBoxParameters& rParameters, std::vector<CXString>& rvLines) {
  bool fBrand = false;
  switch (static_cast<int>(roProductData.GetCompanyName())) {
    case 8725:
    case 8727:
    case 8728:
      fBrand = false;
      break;
    case 8726:
      fBrand = true;
      break;
    default:
      return false;
  }
  rvLines.assign(1, OrdanUtilities::SafeFormatString(TextResourceLoader::LoadStringW(kuCopyrightText).GetLpcwstr(), u"2000"));
  rParameters.title = krcsModelName;
  rParameters.version =
      OrdanUtilities::SafeFormatString(TextResourceLoader::LoadStringW(kuVersionText).GetLpcwstr(), kszTrackwellVersion);
  rParameters.lines = &rvLines;
  rParameters.link = CXString();
  rParameters.layout = fBrand ? 1 : 0;
  rParameters.closeOnAnyCommand = true;
  return true;
}

void ShowTrackerAboutBox(const CXString& krcsModelName, ProductData& roProductData, HWND hwndTracker) {
  _AboutBoxParameters oParameters;
  std::vector<CXString> vLines;
  if (!MakeTrackerAboutBoxParameters(krcsModelName, roProductData, oParameters, vLines)) return;
  AboutBox oBox(hwndTracker);
  oBox.Display(&oParameters);
}
