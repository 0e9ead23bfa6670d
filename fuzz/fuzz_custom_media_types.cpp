// The custom media types source handler over whatever the user's registry
// and the source file hold. The input gives, in order: five recently used
// entries (each a length byte, then that many characters; a character byte
// 0x80-0x9F names one of the built-in custom media type keywords instead),
// the recorded "Source" (a flag byte: 0 the source's own path, 1 none, else
// a text as above), a byte of flags (bit 0: the source is also the default,
// so that integration loads it), four choices of a media type (a byte each:
// one of the types made from the source, a built-in custom type or a plain
// media type), and then the source file's bytes.
//
// The handler integrates the source, sees the source set in the current
// settings and the choices made, and must keep to: the custom types come
// first, in order, in the job's media types, which hold none of custom1 to
// custom7; a source path other than the recorded one leaves no recent entry
// behind; "Source" names the source afterwards; a chosen custom type is
// among the five recent entries and is the current recent choice, while any
// other choice leaves the entries as they were.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "AdministratorConfiguration.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CustomMediaTypesSourceHandler.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FuzzSupport.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "User.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr char16_t kFuzzPrinter[] = u"Custom Types Desk";

// Entries of keywords no model knows make run-time values, of which a
// process has a few thousand: past the cap such entries become known ones.
int gnFuzzValuesMade = 0;
constexpr int kFuzzMaxValuesMade = 3000;

std::u16string FuzzText(fuzzsupport::Input& in) {
  const size_t cLength = in.Byte() % 48u;
  std::u16string str;
  for (size_t i = 0; i < cLength; ++i) {
    const uint8_t b = in.Byte();
    if (b >= 0x80 && b < 0xA0) {
      const std::string s = "custom-media-type-" + std::to_string(b - 0x80 + 1);
      str.append(s.begin(), s.end());
    } else {
      str.push_back(static_cast<char16_t>(b == 0 ? u'?' : b));
    }
  }
  return str;
}

// An entry whose keyword would be new, once the cap is reached, names a known type.
std::u16string CappedEntry(std::u16string str) {
  const size_t iBar = str.find(u'|');
  if (iBar == std::u16string::npos || str.find(u'|', iBar + 1) != std::u16string::npos) return str;
  const std::u16string strKeyword = str.substr(0, iBar);
  if (strKeyword.empty()) return str;
  const CXString csKeyword(strKeyword.c_str(), static_cast<int>(strKeyword.size()));
  if (ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA_TYPE), csKeyword)) return str;
  if (gnFuzzValuesMade < kFuzzMaxValuesMade) {
    ++gnFuzzValuesMade;
    return str;
  }
  return u"stationery" + str.substr(iBar);
}

CXString FuzzCx(const std::u16string& kr) { return CXString(kr.c_str(), static_cast<int>(kr.size())); }

CXString MruName(int i) {
  CXString cs;
  cs.Format(u"MRU%d", i);
  return cs;
}

struct FuzzState {
  FuzzState() {
    root = fuzzsupport::MakePlatformRoot("custom-media-types", true);
    folder = fuzzsupport::RootTempFolder() + "/configuration";
    CHECK(ordantest::MakeAdministratorConfigurationFolder(folder));
    PRINTER_INFO_2W info{};
    std::u16string strName = kFuzzPrinter, strPort = u"LPT1:", strDriver = u"Ordan Driver";
    info.pPrinterName = strName.data();
    info.pPortName = strPort.data();
    info.pDriverName = strDriver.data();
    hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    CHECK(hPrinter != nullptr);
    source = plat::ToWindowsPath(folder + "/types.txt");
    key = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kFuzzPrinter), nullptr) +
          CXString(u"\\MRUCustomMediaType");
  }
  std::string root, folder;
  HANDLE hPrinter = nullptr;
  std::u16string source;
  CXString key;
};

std::vector<std::u16string> RecentEntries(User& roUser, const CXString& krcsKey) {
  std::vector<std::u16string> v;
  for (int i = 0; i < 5; ++i) {
    const CXString cs = roUser.GetUserDataStringFromRegistry(krcsKey, MruName(i), CXString(), true);
    if (cs.IsBlank()) break;
    v.emplace_back(cs.GetLpcwstr(), static_cast<size_t>(cs.GetLength()));
  }
  return v;
}

std::vector<ValueId> Offered(capabilitiestests::CapabilitiesTestModel& roModel, const SettingIdentifier& kro) {
  std::vector<ValueId> v;
  roModel.m_oCapabilities.GetSupportedValues(kro, v);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzState s;
  if (size > 8192) return 0;
  fuzzsupport::Input in{data, size};
  User oUser(Hkey_Current_User, CXString(u"PrinterDriver"));

  // The registry as the input gives it.
  oUser.DeleteUserKeyInRegistry(s.key, true);
  for (int i = 0; i < 5; ++i) {
    const std::u16string strEntry = CappedEntry(FuzzText(in));
    if (!strEntry.empty()) oUser.StoreUserDataStringInRegistry(s.key, MruName(i), false, FuzzCx(strEntry), true);
  }
  const uint8_t kuiSourceKind = in.Byte();
  const std::u16string strRecorded = kuiSourceKind == 0 ? s.source : kuiSourceKind == 1 ? u"" : FuzzText(in);
  if (!strRecorded.empty())
    oUser.StoreUserDataStringInRegistry(s.key, CXString(u"Source"), false, FuzzCx(strRecorded), true);
  const uint8_t kuiFlags = in.Byte();
  uint8_t auiChoices[4];
  for (uint8_t& rui : auiChoices) rui = in.Byte();
  {
    std::ofstream oFile(s.folder + "/types.txt", std::ios::binary | std::ios::trunc);
    oFile.write(reinterpret_cast<const char*>(in.p), static_cast<std::streamsize>(in.n));
  }

  capabilitiestests::CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  ICapabilitiesIntegrator& ro = oModel.m_oCapabilities;
  const SettingIdentifier koJobType(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koCoverType(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  ro.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(),
      FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT, DM::FEAT_KVND_PRINTER_NAME}), true);
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_COVER_FRONT),
                                          FeatureIdList({DM::FEAT_MEDIA_COL}), true);
  std::vector<ValueId> vPrinterTypes;
  for (DM::tagValueEnum e :
       {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_CUSTOM1, DM::VAL_MEDIA_TYPE_CUSTOM7, DM::VAL_MEDIA_TYPE_ENVELOPE})
    vPrinterTypes.emplace_back(e);
  for (const SettingIdentifier& kro : {koJobType, koCoverType}) {
    ro.AddListOfFeaturesSupportedCapability(kro.GetContextCopy(), FeatureIdList({DM::FEAT_MEDIA_TYPE}), true);
    ro.AddOptionsCapability(kro, vPrinterTypes, false);
  }
  const CXString kcsPrinter(kFuzzPrinter);
  oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME))
      .SetValue(ro.GetOrDefineValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME), CXString(u"the-fuzz-printer"),
                                    &kcsPrinter),
                true, false);
  const CXString kcsSource = FuzzCx(s.source);
  if ((kuiFlags & 1) != 0)
    oIntegrator.GetDefaultSettings()
        .GetStringFeature(FeatureId(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE))
        .SetValue(kcsSource);

  CustomMediaTypesSourceHandler oHandler(s.hPrinter);
  oHandler.RegisterForIntegrateSourceDataChanges(oModel);
  oHandler.IntegrateSourceData(oIntegrator);
  oHandler.RegisterForCurrentSettingsChanges(oModel);
  oHandler.UpdateCurrentSettings(oModel);

  // The source change.
  oModel.GetStringFeature(SettingIdentifier(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE)).SetValue(kcsSource);
  const CXString csRecordedAfter = oUser.GetUserDataStringFromRegistry(s.key, CXString(u"Source"), CXString(), true);
  CHECK(csRecordedAfter.Compare(kcsSource.GetLpcwstr()) == 0);
  const bool kfOtherSource = !FuzzCx(strRecorded).IsBlank() && strRecorded != s.source;
  if (kfOtherSource) CHECK(RecentEntries(oUser, s.key).empty());

  // The custom types come first, the built-in custom ones are gone.
  const std::vector<ValueId>& krvCustom = oHandler.GetCustomMediaTypeValues();
  if (!krvCustom.empty()) {
    const std::vector<ValueId> vJob = Offered(oModel, koJobType);
    CHECK(vJob.size() >= krvCustom.size());
    for (size_t i = 0; i < krvCustom.size() && i < vJob.size(); ++i) CHECK(vJob[i] == krvCustom[i]);
    for (const ValueId& kro : vJob)
      CHECK(kro.GetValueEnum() < DM::VAL_MEDIA_TYPE_CUSTOM1 || kro.GetValueEnum() > DM::VAL_MEDIA_TYPE_CUSTOM7);
    for (const ValueId& kro : krvCustom) {
      const CXString& krcsName = kro.GetValueName();
      CHECK(krcsName.Find(u"custom-media-type-") == 0);
    }
  }

  // The choices.
  for (uint8_t uiChoice : auiChoices) {
    ValueId oChosen;
    if (!krvCustom.empty() && uiChoice < 0x80)
      oChosen = krvCustom[uiChoice % krvCustom.size()];
    else
      oChosen = vPrinterTypes[uiChoice % vPrinterTypes.size()];
    const std::vector<std::u16string> vBefore = RecentEntries(oUser, s.key);
    OptionFeatureRef oTarget = oModel.GetOptionFeature((uiChoice & 0x40) != 0 ? koCoverType : koJobType);
    // The same type again is no change: nobody hears of it.
    const bool kfChanged = !(oTarget.GetValue() == oChosen);
    oTarget.SetValue(oChosen, true, false);
    const std::vector<std::u16string> vAfter = RecentEntries(oUser, s.key);
    CHECK(vAfter.size() <= 5);
    const bool kfCustom = std::find(krvCustom.begin(), krvCustom.end(), oChosen) != krvCustom.end();
    if (!kfChanged) {
      CHECK(vAfter == vBefore);
      continue;
    }
    if (!kfCustom) {
      CHECK(vAfter == vBefore);
      continue;
    }
    CHECK(oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU)).GetValue() ==
          oChosen);
    const std::u16string strKeyword(oChosen.GetValueName().GetLpcwstr(),
                                    static_cast<size_t>(oChosen.GetValueName().GetLength()));
    bool fListed = false;
    for (const std::u16string& kr : vAfter) fListed = fListed || kr.rfind(strKeyword + u"|", 0) == 0;
    CHECK(fListed);
  }
  return 0;
}
