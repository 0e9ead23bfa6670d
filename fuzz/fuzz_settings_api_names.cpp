// Every name operation of the driver settings interface on an open DEVMODE
// session, with any name and value text: the input is "name=value" (bytes
// widened to UTF-16; a first "=" splits, a missing one leaves the value
// empty; the integer is the value read as a decimal number). One session on
// a DEVMODE of the sample product's printer, whose model the real workflow
// plug-in builds, serves every input: made once (a model takes a good part
// of a second), it starts each input from the printer's defaults. Beyond
// "no crash": every call
// answers S_OK or a failure code, an answer's text and list are there, a
// list ends with its null pointer after its count, and a write-only setting
// never hands out a text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "IOrdanDriverSettingsHelper.h"
#include "SettingsSessionRig.h"

namespace {

namespace R = OrdanSettingsApiResult;

bool Answered(HRESULT hr) { return hr == S_OK || FAILED(hr); }

void CheckList(HRESULT hr, LPCWSTR* ppsz, LONG lCount) {
  CHECK(Answered(hr));
  if (hr != S_OK) return;
  CHECK(ppsz != nullptr && lCount >= 0);
  for (LONG i = 0; i < lCount; ++i) CHECK(ppsz[i] != nullptr);
  CHECK(ppsz[lCount] == nullptr);
}

LONG Decimal(const std::u16string& krstr) {
  long long ll = 0;
  bool fNegative = false;
  size_t i = 0;
  if (i < krstr.size() && krstr[i] == u'-') {
    fNegative = true;
    ++i;
  }
  for (; i < krstr.size() && krstr[i] >= u'0' && krstr[i] <= u'9' && ll < 0x7fffffffLL; ++i)
    ll = ll * 10 + (krstr[i] - u'0');
  return LONG(fNegative ? -ll : ll);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string strName, strValue;
  bool fValue = false;
  for (size_t i = 0; i < size; ++i) {
    const char16_t kc = char16_t(data[i]);
    if (!fValue && kc == u'=') {
      fValue = true;
      continue;
    }
    (fValue ? strValue : strName).push_back(kc);
  }
  const LPCWSTR kpszName = strName.c_str();
  const LPCWSTR kpszValue = strValue.c_str();

  IOrdanDriverSettingsHelper* poHelper = fuzzsupport::SampleSettingsSession("settings-api-names").poHelper;
  CHECK(poHelper->RestoreDefaults() == S_OK);

  LPCWSTR pszText = nullptr;
  BOOLEAN fSpecified = 0, fBoolean = 0, fSupported = 0;
  LONG lValue = 0, lMinimum = 0, lMaximum = 0, lCount = 0;
  LPCWSTR* ppszList = nullptr;

  HRESULT hr = poHelper->GetStringOrKeywordValue(kpszName, &pszText, &fSpecified);
  CHECK(Answered(hr));
  if (hr == S_OK) CHECK(pszText != nullptr);
  if (hr == R::kWriteOnly) CHECK(pszText == nullptr);
  CHECK(Answered(poHelper->IsFeatureSupported(kpszName, &fSupported)));
  hr = poHelper->GetSupportedKeywordValues(kpszName, &ppszList, &lCount);
  CheckList(hr, ppszList, lCount);
  CHECK(Answered(poHelper->GetIntValue(kpszName, &lValue, &fSpecified)));
  CHECK(Answered(poHelper->GetBooleanValue(kpszName, &fBoolean, &fSpecified)));
  CHECK(Answered(poHelper->GetSupportedIntValues(kpszName, &lMinimum, &lMaximum)));
  hr = poHelper->GetSupportedCharacters(kpszName, &pszText);
  CHECK(Answered(hr));
  if (hr == S_OK) CHECK(pszText != nullptr);
  CHECK(Answered(poHelper->StartMassFeatureSetOperation()));
  bool fChanged = false;
  for (const HRESULT khrSet : {poHelper->SetStringOrKeywordValue(kpszName, kpszValue),
                               poHelper->SetIntValue(kpszName, Decimal(strValue)),
                               poHelper->SetBooleanValue(kpszName, BOOLEAN(strValue.size() & 1))}) {
    CHECK(Answered(khrSet));
    fChanged = fChanged || khrSet == S_OK;
  }
  CHECK(Answered(poHelper->CompleteMassFeatureSetOperation()));
  // After the changes: read again, then unspecify and, when a change was
  // taken, write the DEVMODE (most names are no setting's: writing the
  // whole DEVMODE for each was half of an input's time).
  hr = poHelper->GetStringOrKeywordValue(kpszName, &pszText, &fSpecified);
  CHECK(Answered(hr));
  if (hr == S_OK) CHECK(pszText != nullptr);
  fChanged = poHelper->UnspecifyAttribute(kpszName) == S_OK || fChanged;
  if (fChanged) CHECK(Answered(poHelper->Apply()));
  hr = poHelper->GetSupportedFeatures(kpszName, &ppszList, &lCount);
  CheckList(hr, ppszList, lCount);
  return 0;
}
