// The update steps of the remaining records: the media type and colour
// lists, the print-quality and finishing option lists, the media loaded in
// the trays, the dependent files, the scalar capabilities and the staple
// capability. Lists follow the model's order; names come from the product's
// strings, else the values' own display texts.
#include "MSDeviceCapabilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ByteBuffer.h"
#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DebugMessageCategories.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "FinisherDatabase.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaHandler.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "PrintDriver.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

using namespace DevCapsRecords;

namespace {

namespace DM = DataModelIds;

// Text id of the name shown for the unspecified entry that FclNamedMediaList may put first.
constexpr ULONGLONG kullFclUnspecifiedMediaText = 1860;
// Upper bound for the copies field of the scalar record: a model range up to 32000 is reported as
// 9999, one up to 99 stays 99.
constexpr int kiFclMaxCopies = 9999;

// Which finishing list a step builds.
enum class FclFinishingKind { Stapling, HolePunch, BindFold };

// Builds the two-level path of an installable option, so callers name just the member. The value
// behind it is the currently configured state of that unit, read with FclCurrentOption.
SettingIdentifier FclInstalledOption(DM::tagFeatureEnum eMember) {
  return SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, eMember);
}

// A "finishings" value by its keyword (the number of the finishing kind).
DM::tagValueEnum FclFinishing(const char16_t* kpszKeyword) {
  return ValueId(FeatureId(DM::FEAT_FINISHINGS), CXString(kpszKeyword)).GetValueEnum();
}

// The current option value; unspecified when the setting has none.
DM::tagValueEnum FclCurrentOption(DataModelFeatureServices& roCurrent, const SettingIdentifier& kroSetting) {
  ValueId oValue;
  roCurrent.GetOptionFeature(kroSetting).GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  return oValue.GetValueEnum();
}

CXString FclValueName(ProductData& roProductData, DM::tagValueEnum eValue) {
  CXString csName = ProductStringLoader(roProductData).GetStringForValue(eValue);
  if (csName.IsEmpty()) csName = ValueId(eValue).GetDisplayString();
  return csName;
}

// The field is addressed in bytes but cchField counts characters, so a caller that steps over a
// name field has to double the count.
void FclWriteName(BYTE* pbField, DWORD cchField, const CXString& krcsName) {
  WriteNameField(pbField, cchField, krcsName, static_cast<DWORD>(krcsName.GetLength()));
}

// Allocates the header plus dwCount fixed-size entries, all zero, and writes the count. The zero
// fill matters: bytes that no writer touches, such as the rest of a name field, stay the same from
// one build to the next. A count of 0 gives a valid record that consists of the header alone.
std::unique_ptr<ByteBuffer> FclListRecord(DWORD dwCount, DWORD cbRecord) {
  auto apobbRecord = std::make_unique<ByteBuffer>(kcbListHeader + dwCount * cbRecord, BYTE(0));
  WriteDword(apobbRecord->getLpbyte(), apobbRecord->getDword(), kofsListCount, dwCount);
  return apobbRecord;
}

// One value-list record: per entry the value as id and value, and its name.
std::unique_ptr<ByteBuffer> FclValueListRecord(ProductData& roProductData, const std::vector<DM::tagValueEnum>& krv) {
  auto apobbRecord = FclListRecord(static_cast<DWORD>(krv.size()), kcbOptionRecord);
  for (size_t i = 0; i < krv.size(); ++i) {
    BYTE* pbEntry = apobbRecord->getLpbyte() + kcbListHeader + i * kcbOptionRecord;
    // The id field holds only the low 16 bits of the value, while the next field keeps it whole. A
    // value of 70000 would be stored as id 4464 and value 70000.
    WriteWord(pbEntry, kcbOptionRecord, kofsOptionRecId, static_cast<WORD>(krv[i]));
    WriteDword(pbEntry, kcbOptionRecord, kofsOptionRecValue, static_cast<DWORD>(krv[i]));
    FclWriteName(pbEntry + kofsOptionRecName, kcchListName, FclValueName(roProductData, krv[i]));
  }
  return apobbRecord;
}

// The supported values of a setting and its default, the default leading.
std::vector<ValueId> FclSupportedWithDefault(SourceDataIntegratorInterfaces& roIntegrator,
                                             const SettingIdentifier& kroSetting, ValueId& roDefault) {
  // The values are returned in the integrator's order and the default separately through
  // roDefault. Moving it to the front is left to the callers, which do it in different ways:
  // FclNamedMediaList swaps, UpdatePrintQualityLevels rotates.
  std::vector<ValueId> vValues;
  roIntegrator.GetCapabilitiesIntegrator().GetSupportedValues(kroSetting, vValues);
  roIntegrator.GetDefaultSettings().GetOptionFeatureFromContext(kroSetting).GetValue(
      roDefault, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  return vValues;
}

}  // namespace

// ---- media types and colours ----

namespace {

// Builds the media type or colour list; the unspecified entry leads when the
// setting is not required.
std::unique_ptr<ByteBuffer> FclNamedMediaList(SourceDataIntegratorInterfaces& roIntegrator,
                                              FeatureServices* poFeatureServices, ProductData& roProductData,
                                              const SettingIdentifier& kroSetting) {
  ValueId oDefault;
  std::vector<ValueId> vValues = FclSupportedWithDefault(roIntegrator, kroSetting, oDefault);
  const auto itDefault = std::find(vValues.begin(), vValues.end(), oDefault);
  // A swap moves just two entries: with A, B, C, D and default C the list becomes C, B, A, D. A
  // default that is not among the supported values leaves the order alone.
  if (itDefault != vValues.end()) std::iter_swap(vValues.begin(), itDefault);

  bool fOfferUnspecified = false;
  // The cast also gives null for a null pointer. Without current settings the required state can't
  // be asked for, and no unspecified entry is offered.
  if (auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(poFeatureServices)) {
    const OdqUniquePtr<FeatureRef> kapoFeature = poCurrent->GetFeature(kroSetting);
    const OdqUniquePtr<CapabilitiesNode> kapoCapabilities =
        kapoFeature ? kapoFeature->GetCapabilities() : OdqUniquePtr<CapabilitiesNode>();
    // A missing feature or missing capabilities count as not required, so the unspecified entry is
    // offered in those cases too.
    fOfferUnspecified = !(kapoCapabilities && kapoCapabilities->IsRequired());
  }

  // Shifts the real values by one place when the unspecified entry is present. With three values
  // the count is then 4, entry 0 is the unspecified one and the values take entries 1 to 3. The
  // count and the entry address below both have to use it.
  const DWORD dwFirst = fOfferUnspecified ? 1 : 0;
  auto apobbRecord = FclListRecord(static_cast<DWORD>(vValues.size()) + dwFirst, kcbNamedIdRecord);
  BYTE* pbEntries = apobbRecord->getLpbyte() + kcbListHeader;
  if (fOfferUnspecified) {
    WriteDword(pbEntries, kcbNamedIdRecord, kofsNamedIdRecId, DM::VAL_UNSPECIFIED);
    FclWriteName(pbEntries + kofsNamedIdRecName, kcchListName,
                 TextResourceLoader::LoadStringW(kullFclUnspecifiedMediaText));
  }
  for (size_t i = 0; i < vValues.size(); ++i) {
    BYTE* pbEntry = pbEntries + (i + dwFirst) * kcbNamedIdRecord;
    const DM::tagValueEnum eValue = vValues[i].GetValueEnum();
    WriteDword(pbEntry, kcbNamedIdRecord, kofsNamedIdRecId, static_cast<DWORD>(eValue));
    FclWriteName(pbEntry + kofsNamedIdRecName, kcchListName, FclValueName(roProductData, eValue));
  }
  return apobbRecord;
}

}  // namespace

// An unsupported media type drops the group's record altogether instead of storing an empty list.
// The setting path goes through the effective collection, while the support test asks for the
// plain feature.
void MSDeviceCapabilities::UpdateMediaTypes() {
  if (!IsFeatureSupported(DM::FEAT_MEDIA_TYPE)) {
    ReleaseRecordOfGroup(GROUP_MEDIA_TYPES);
    return;
  }
  StoreComputedRecord(
      GROUP_MEDIA_TYPES,
      FclNamedMediaList(
          *m_poSourceDataIntegratorInterfaces, m_poFeatureServices, m_oProductData,
          SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)));
}

// There is no support test here, unlike in UpdateMediaTypes. With no supported colours a record is
// still stored, holding either no entry or just the unspecified one.
void MSDeviceCapabilities::UpdateMediaColors() {
  StoreComputedRecord(
      GROUP_MEDIA_COLORS,
      FclNamedMediaList(
          *m_poSourceDataIntegratorInterfaces, m_poFeatureServices, m_oProductData,
          SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR)));
}

// The values are listed in the integrator's order, with the default moved to the front when the
// setting is supported and the default is among the values.
void MSDeviceCapabilities::UpdatePrintQualityLevels() {
  const SettingIdentifier koSetting(DM::FEAT_PRINT_QUALITY_LEVEL);
  ValueId oDefault;
  std::vector<ValueId> vValues = FclSupportedWithDefault(*m_poSourceDataIntegratorInterfaces, koSetting, oDefault);
  const auto itDefault = std::find(vValues.begin(), vValues.end(), oDefault);
  if (m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(koSetting, true, true) &&
      itDefault != vValues.end()) {
    // Rotating keeps the order of the other levels, which a swap would not: with A, B, C, D and
    // default C the result is C, A, B, D. The test against end() above is needed because itDefault
    // + 1 would otherwise lie past the end.
    std::rotate(vValues.begin(), itDefault, itDefault + 1);
  }
  std::vector<DM::tagValueEnum> veValues;
  for (const ValueId& kro : vValues) veValues.push_back(kro.GetValueEnum());
  StoreComputedRecord(GROUP_PRINT_QUALITY_LEVELS, FclValueListRecord(m_oProductData, veValues));
}

// ---- finishing lists ----

namespace {

// Collects what the installed hardware could do, before the current settings are considered. The
// currently configured unit is the key into the finisher database; a unit the database doesn't
// know adds nothing. Values of separately installed modules follow, and the result goes to
// FclAllowedFinishings for filtering.
std::vector<DM::tagValueEnum> FclFinishingCandidates(DataModelFeatureServices& roCurrent,
                                                     ICapabilitiesIntegrator& roCapabilities, ProductData& roProductData,
                                                     FclFinishingKind eKind) {
  // The database is built anew from the product data on each call, and the entry pointers taken
  // from it are used only while this local object lives.
  FinisherDatabase oDatabase;
  oDatabase.initialize(roProductData);
  std::vector<DM::tagValueEnum> veCandidates;
  if (eKind == FclFinishingKind::HolePunch) {
    const DM::tagValueEnum ePuncher =
        FclCurrentOption(roCurrent, FclInstalledOption(DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL));
    if (const FinisherDBPunchEntry* kpPuncher = oDatabase.getPuncher(ePuncher))
      kpPuncher->getSupportedHolePunchValues(veCandidates);
  } else {
    // Stapling and bind or fold both depend on the output delivery unit; only hole punching has a
    // unit of its own.
    const DM::tagValueEnum eFinisher =
        FclCurrentOption(roCurrent, FclInstalledOption(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL));
    if (const FinisherDBEntry* kpFinisher = oDatabase.getFinisher(eFinisher)) {
      if (eKind == FclFinishingKind::Stapling)
        kpFinisher->getSupportedStaplingValues(veCandidates);
      else
        kpFinisher->getSupportedBindFoldValues(veCandidates);
    }
  }

  if (eKind == FclFinishingKind::Stapling) {
    const SettingIdentifier koBooklet = FclInstalledOption(DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL);
    // The booklet value is added when the module is both supported and installed, even if the
    // finisher lookup found nothing. The search before the append keeps it from being listed twice
    // when the finisher already brought it.
    if (roCapabilities.IsSupported(koBooklet, true, true) &&
        FclCurrentOption(roCurrent, koBooklet) == DM::VAL_INSTALLABLE_BOOKLET_MODULE_ACTUAL_INSTALLED) {
      const DM::tagValueEnum eBooklet = FclFinishing(u"110");
      if (std::find(veCandidates.begin(), veCandidates.end(), eBooklet) == veCandidates.end())
        veCandidates.push_back(eBooklet);
    }
  } else if (eKind == FclFinishingKind::BindFold) {
    // The three fold values need both an installed tri-fold unit and this controller family. They
    // are appended in the order written, behind the values of the finisher.
    if (FclCurrentOption(roCurrent, FclInstalledOption(DM::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL)) ==
            DM::VAL_INSTALLABLE_TRI_FOLD_ACTUAL_INSTALLED &&
        roProductData.GetControllerFamily(false) == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) {
      for (const char16_t* kpsz : {u"1000", u"1001", u"1011"}) veCandidates.push_back(FclFinishing(kpsz));
    }
  }
  // This value accompanies other candidates and is not offered alone. One candidate X becomes X,
  // 3, while an empty list stays empty, which lets FclFinishingList skip the capability query.
  if (!veCandidates.empty()) veCandidates.push_back(FclFinishing(u"3"));
  return veCandidates;
}

// The candidates the current "finishings" capability allows, in candidate order.
std::vector<DM::tagValueEnum> FclAllowedFinishings(DataModelFeatureServices& roCurrent,
                                                   const std::vector<DM::tagValueEnum>& krveCandidates) {
  std::vector<DM::tagValueEnum> veAllowed;
  // The node is owned here and kpOptions points into it, so it has to outlive the loops below.
  const OdqUniquePtr<CapabilitiesNode> kapoNode =
      roCurrent.GetOptionFeature(SettingIdentifier(DM::FEAT_FINISHINGS)).GetCapabilities();
  const auto* kpOptions = dynamic_cast<const OptionCapability*>(kapoNode.get());
  // Covers both a setting without capabilities and capabilities of another kind than options; in
  // either case nothing is allowed.
  if (kpOptions == nullptr) return veAllowed;
  const int iCount = kpOptions->GetNumberOfValues();
  // Candidates drive the outer loop so that their order decides the result: candidates 20, 21, 3
  // against options 3, 20 give 20, 3. Only the value of an option is compared; the state that
  // comes with it is not looked at.
  for (DM::tagValueEnum eCandidate : krveCandidates) {
    for (int i = 0; i < iCount; ++i) {
      if (kpOptions->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum() == eCandidate) {
        veAllowed.push_back(eCandidate);
        // Stops at the first match, so one candidate is added once even if the capability lists
        // its value more than once.
        break;
      }
    }
  }
  return veAllowed;
}

// The finishing list of the kind: every candidate the current settings allow.
std::unique_ptr<ByteBuffer> FclFinishingList(FclFinishingKind eKind, DataModelFeatureServices& roCurrent,
                                             SourceDataIntegratorInterfaces& roIntegrator,
                                             ProductData& roProductData) {
  std::vector<DM::tagValueEnum> veAllowed;
  const std::vector<DM::tagValueEnum> kveCandidates =
      FclFinishingCandidates(roCurrent, roIntegrator.GetCapabilitiesIntegrator(), roProductData, eKind);
  // With no candidates the capability is not read and the result is a record with count 0. The
  // list is stored in that case too, so an earlier list is replaced by an empty one rather than
  // left standing.
  if (!kveCandidates.empty()) veAllowed = FclAllowedFinishings(roCurrent, kveCandidates);
  return FclValueListRecord(roProductData, veAllowed);
}

}  // namespace

// The finishing lists are read from the current settings; a change that
// arrives before they exist leaves the record and its group bit as they are.
void MSDeviceCapabilities::UpdateStaplingOptions() {
  auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poCurrent == nullptr) return;
  StoreComputedRecord(GROUP_STAPLING_OPTIONS, FclFinishingList(FclFinishingKind::Stapling, *poCurrent,
                                                *m_poSourceDataIntegratorInterfaces, m_oProductData));
}

// Depends on the configured hole punch unit, not on the finisher, so a change of that unit is what
// alters this list.
void MSDeviceCapabilities::UpdateHolePunchOptions() {
  auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poCurrent == nullptr) return;
  StoreComputedRecord(GROUP_HOLE_PUNCH_OPTIONS, FclFinishingList(FclFinishingKind::HolePunch, *poCurrent,
                                                *m_poSourceDataIntegratorInterfaces, m_oProductData));
}

void MSDeviceCapabilities::UpdateBindFoldOptions() {
  auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poCurrent == nullptr) return;
  StoreComputedRecord(GROUP_BIND_FOLD_OPTIONS, FclFinishingList(FclFinishingKind::BindFold, *poCurrent,
                                                *m_poSourceDataIntegratorInterfaces, m_oProductData));
}

// ---- media ready ----

void MSDeviceCapabilities::UpdateMediasReady() {
  // Tray contents are part of the current settings; without them the stored record and its group
  // bit stay as they are.
  auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poCurrent == nullptr) return;
  MediaHandler& roMedia = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetMediaHandlerRef();

  std::vector<std::pair<CXString, CXString>> vPairs;
  // Adds a pair of paper name and media type name unless it is there already, ignoring case. Two
  // trays with A4 and Plain give one entry; A4 with Plain and A4 with Bond give two. Entries keep
  // the order in which the trays first brought them.
  auto Add = [&vPairs](const CXString& krcsPaper, const CXString& krcsMedia) {
    for (const auto& kro : vPairs) {
      if (kro.first.CompareNoCase(krcsPaper) == 0 && kro.second.CompareNoCase(krcsMedia) == 0) return;
    }
    vPairs.emplace_back(krcsPaper, krcsMedia);
  };

  if (IsFeatureSupported(DM::FEAT_INPUT_TRAYS_COL)) {
    const ListOfValuesRef oTrays = poCurrent->GetListOfValues(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL));
    // The items are read as feature lists below, so a list holding anything else is passed over
    // and the fallback entry is used.
    if (oTrays.GetContainedFeatureRefType() == FEATURE_REF_LIST_OF_FEATURES) {
      const unsigned int kuiTrays = oTrays.GetNumItems();
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"MSDeviceCapabilities::UpdateMediasReady - NumTrays = %u",
                  kuiTrays);
      for (unsigned int i = 0; i < kuiTrays; ++i) {
        const ListOfFeaturesRef oTray = oTrays.GetListOfFeatures(i);
        // The size is looked for in the effective collection first and then in the tray's own
        // media collection. oCollection remembers where the search ended, so that the media type
        // is read from the same place as the size.
        SettingIdentifier oCollection(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
        ValueId oSize;
        oTray.GetOptionFeatureFromContext(SettingIdentifier(oCollection, DM::FEAT_MEDIA_SIZE_OPTION))
            .GetValue(oSize, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        if (oSize.GetValueEnum() == DM::VAL_UNSPECIFIED) {
          oCollection = SettingIdentifier(DM::FEAT_MEDIA_COL);
          oTray.GetOptionFeatureFromContext(SettingIdentifier(oCollection, DM::FEAT_MEDIA_SIZE_OPTION))
              .GetValue(oSize, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        }
        // A tray without a size in either collection adds no entry.
        if (oSize.GetValueEnum() == DM::VAL_UNSPECIFIED) continue;

        ValueId oMediaType;
        oTray.GetOptionFeatureFromContext(SettingIdentifier(oCollection, DM::FEAT_MEDIA_TYPE))
            .GetValue(oMediaType, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        // A tray whose media type is unspecified is still listed, with its paper name and an empty
        // type name.
        const CXString csMedia = oMediaType.GetValueEnum() == DM::VAL_UNSPECIFIED
                                     ? CXString()
                                     : FclValueName(m_oProductData, oMediaType.GetValueEnum());

        // A size the media handler knows by its value needs no measuring: its display name is used
        // and the dimensions are not read.
        if (roMedia.Exists(oSize)) {
          Add(roMedia.GetPageSize(oSize).GetDisplayString(), csMedia);
          continue;
        }
        const SettingIdentifier koMediaSize(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
        Dimension oWidth;
        Dimension oLength;
        oTray.GetDimensionFeatureFromContext(SettingIdentifier(koMediaSize, DM::FEAT_X_DIMENSION))
            .GetValue(oWidth, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        oTray.GetDimensionFeatureFromContext(SettingIdentifier(koMediaSize, DM::FEAT_Y_DIMENSION))
            .GetValue(oLength, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        // Several page sizes can share the same dimensions, and each one returned is listed with
        // this tray's media type. If none matches, the name is made from the dimensions
        // themselves.
        if (roMedia.AnyExist(oWidth, oLength)) {
          for (const PageSize& kroPage : roMedia.GetPageSizes(oWidth, oLength, true, false))
            Add(kroPage.GetDisplayString(), csMedia);
        } else {
          Add(FormatPaperSizeText(oWidth, oLength, DM::VAL_UNSPECIFIED), csMedia);
        }
      }
    }
  }
  // Reached when no tray brought an entry. Letter or A4, depending on the system's choice of paper
  // sizes, is then listed with an empty media type, so the stored record has at least one entry.
  if (vPairs.empty()) {
    const bool kfEnglish = m_oOperatingSystem.UseEnglishPaperSizes();
    Add(roMedia.GetPageSize(ValueId(kfEnglish ? DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DM::VAL_MEDIA_SIZE_OPTION_ISO_A4))
            .GetDisplayString(),
        CXString());
  }

  auto apobbRecord = FclListRecord(static_cast<DWORD>(vPairs.size()), kcbMediaReadyRecord);
  for (size_t i = 0; i < vPairs.size(); ++i) {
    BYTE* pbEntry = apobbRecord->getLpbyte() + kcbListHeader + i * kcbMediaReadyRecord;
    FclWriteName(pbEntry, kcchListName, vPairs[i].first);
    // An entry is two name fields back to back. The second begins kcchListName * 2 bytes in,
    // because each character takes two bytes.
    FclWriteName(pbEntry + kcchListName * 2, kcchListName, vPairs[i].second);
  }
  StoreComputedRecord(GROUP_MEDIA_READY, std::move(apobbRecord));
}

// ---- dependent files ----

void MSDeviceCapabilities::UpdateDependentFiles() {
  std::vector<CXString> vFiles;
  // A driver failure is logged and then handled like an empty file list, which drops the record
  // below. Exceptions of other types leave the function with the stored record untouched.
  try {
    vFiles = PrintDriver().GetDriverDependentFiles(m_hPrinter);
  } catch (const ExceptionPrintDriverFailure& kroFailure) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s", static_cast<LPCWSTR>(kroFailure.GetExceptionMesage()));
    vFiles.clear();
  }
  if (vFiles.empty()) {
    ReleaseRecordOfGroup(GROUP_DEPENDENT_FILES);
    return;
  }
  auto apobbRecord = FclListRecord(static_cast<DWORD>(vFiles.size()), kcbDependentFileRecord);
  for (size_t i = 0; i < vFiles.size(); ++i) {
    FclWriteName(apobbRecord->getLpbyte() + kcbListHeader + i * kcbDependentFileRecord, kcchListName, vFiles[i]);
  }
  StoreComputedRecord(GROUP_DEPENDENT_FILES, std::move(apobbRecord));
}

// ---- scalar capabilities and staple ----

void MSDeviceCapabilities::UpdateScalarCapabilities() {
  // Fills one fixed-size record of separate fields. The validity word says which fields mean
  // something: a field that is 0 with its bit set is a real answer, a field whose bit is clear was
  // not determined. Some fields need the current settings and are left out without them.
  ICapabilitiesIntegrator& roCapabilities = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  auto apobbRecord = std::make_unique<ByteBuffer>(kcbDevCaps, BYTE(0));
  BYTE* pb = apobbRecord->getLpbyte();
  DWORD dwValid = 0;
  auto Put = [pb](DWORD dwOffset, DWORD dwValue) { WriteDword(pb, kcbDevCaps, dwOffset, dwValue); };

  // This status has no field of its own; it travels only as a bit in the validity word.
  if (roCapabilities.GetMediaHandlerRef().IsTrayMappingEnabled()) dwValid |= DEVCAPS_TRAY_MAPPING_STATUS;

  if (IsFeatureSupported(DM::FEAT_SHEET_COLLATE)) {
    // The bit is set as soon as the feature is supported. If the collated value is not among its
    // capabilities, the field stays 0, which then reads as no collation.
    dwValid |= DEVCAPS_VALID_COLLATE;
    if (IsValueInFeatureCapabilities(DM::FEAT_SHEET_COLLATE, DM::VAL_MS_COLLATION_COLLATED)) {
      DWORD dwCollate = 1;
      if (poCurrent != nullptr) {
        // The field is 1 when the device does the collating. It drops to 0 for models that require
        // driver collation when three things hold together: job storage is not an SD card, the job
        // is a normal print, and the language is PCL XL, PCL 5 or PostScript.
        if (m_oProductData.IsModelRequireDriverCollation()) {
          const DM::tagValueEnum ePdl =
              FclCurrentOption(*poCurrent, SettingIdentifier(DM::FEAT_DRIVER_PDL));
          if (FclCurrentOption(*poCurrent, FclInstalledOption(DM::FEAT_INSTALLABLE_JOB_STORAGE_ACTUAL)) !=
                  DM::VAL_INSTALLABLE_JOB_STORAGE_ACTUAL_SECURE_DIGITAL_CARD &&
              FclCurrentOption(*poCurrent, SettingIdentifier(DM::FEAT_JOB_TYPE)) ==
                  DM::VAL_JOB_TYPE_NORMAL_PRINT &&
              (ePdl == DM::VAL_DRIVER_PDL_PCLXL || ePdl == DM::VAL_DRIVER_PDL_PCL5 || ePdl == DM::VAL_DRIVER_PDL_PS)) {
            dwCollate = 0;
          }
        }
        // Applies regardless of the test above: a product that supports driver collation reports 0
        // for any job type or language.
        if (m_oProductData.IsDriverCollationSupported()) dwCollate = 0;
      }
      Put(kofsDevCapsCollate, dwCollate);
    }
  }

  if (poCurrent != nullptr && IsFeatureSupported(DM::FEAT_COLOR_SUPPORTED)) {
    dwValid |= DEVCAPS_VALID_COLOR;
    // Starts as false so that the field is 0 if the read brings no value.
    bool fColor = false;
    poCurrent->GetBooleanFeature(SettingIdentifier(DM::FEAT_COLOR_SUPPORTED))
        .GetValue(fColor, DM::E_UNSUPPORTED_OK);
    Put(kofsDevCapsColor, fColor ? 1 : 0);
  }

  if (IsFeatureSupported(DM::FEAT_COPIES)) {
    dwValid |= DEVCAPS_VALID_COPIES;
    int iLower = 0;
    int iUpper = 0;
    // The lower limit is needed for the call only; the record carries the upper one.
    roCapabilities.GetIntegerRange(SettingIdentifier(DM::FEAT_COPIES), iLower, iUpper);
    Put(kofsDevCapsCopies, static_cast<DWORD>(std::min(iUpper, kiFclMaxCopies)));
  }

  if (IsFeatureSupported(DM::FEAT_SIDES)) {
    dwValid |= DEVCAPS_VALID_DUPLEX;
    const SettingIdentifier koDuplexUnit = FclInstalledOption(DM::FEAT_INSTALLABLE_DUPLEX_UNIT_ACTUAL);
    // A configurable duplex unit decides before the sides capability does. If its state is neither
    // installed nor not installed, the field keeps its initial 0 although the validity bit is set.
    // Without such a unit, either of the two-sided values is enough.
    if (poCurrent != nullptr && roCapabilities.IsSupported(koDuplexUnit, true, true)) {
      const DM::tagValueEnum eUnit = FclCurrentOption(*poCurrent, koDuplexUnit);
      if (eUnit == DM::VAL_INSTALLABLE_DUPLEX_UNIT_ACTUAL_NOT_INSTALLED) Put(kofsDevCapsDuplex, 0);
      if (eUnit == DM::VAL_INSTALLABLE_DUPLEX_UNIT_ACTUAL_INSTALLED) Put(kofsDevCapsDuplex, 1);
    } else if (IsValueInFeatureCapabilities(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE) ||
               IsValueInFeatureCapabilities(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)) {
      Put(kofsDevCapsDuplex, 1);
    }
  }

  if (poCurrent != nullptr) {
    // The three integer features are handled alike, each row giving the feature, the field and the
    // validity bit. An unsupported feature leaves both field and bit at 0. The rate unit follows
    // separately because it is an option, stored as its enum value.
    const struct {
      DM::tagFeatureEnum eFeature;
      DWORD dwOffset;
      DWORD dwBit;
    } kaoIntegers[] = {
        {DM::FEAT_DEVICE_PRINTERMEM, kofsDevCapsPrinterMem, DEVCAPS_VALID_PRINTERMEM},
        {DM::FEAT_DEVICE_PRINTRATE, kofsDevCapsPrintRate, DEVCAPS_VALID_PRINTRATE},
        {DM::FEAT_DEVICE_PRINTRATEPPM, kofsDevCapsPagesPerMinute, DEVCAPS_VALID_PAGES_PER_MINUTE},
    };
    for (const auto& kro : kaoIntegers) {
      if (!IsFeatureSupported(kro.eFeature)) continue;
      Put(kro.dwOffset, static_cast<DWORD>(GetIntegerFeatureValue(kro.eFeature)));
      dwValid |= kro.dwBit;
    }
    if (IsFeatureSupported(DM::FEAT_DEVICE_PRINTRATEUNIT)) {
      Put(kofsDevCapsPrintRateUnit, static_cast<DWORD>(FclCurrentOption(
                                        *poCurrent, SettingIdentifier(DM::FEAT_DEVICE_PRINTRATEUNIT))));
      dwValid |= DEVCAPS_VALID_PRINTRATEUNIT;
    }
  }

  if (IsFeatureSupported(DM::FEAT_EFFECTIVE_COL)) {
    const SettingIdentifier koMediaSize(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
    Dimension oLeastX, oGreatestX, oLeastY, oGreatestY;
    roCapabilities.GetDimensionRange(SettingIdentifier(koMediaSize, DM::FEAT_X_DIMENSION), oLeastX,
                                     oGreatestX, false);
    roCapabilities.GetDimensionRange(SettingIdentifier(koMediaSize, DM::FEAT_Y_DIMENSION), oLeastY,
                                     oGreatestY, false);
    // The addend steers the truncation so that the reported limits stay within the real ones: 0.0
    // cuts a maximum down, 0.999 lifts a minimum to the next tenth. The minimum of 0.99166...
    // inches below is 251.88 tenths; with 0.999 added it is 252.88 and becomes 252. The step
    // through LONG avoids converting an out-of-range double straight to WORD.
    auto Tenths = [](const Dimension& kro, double dAddend) {
      return static_cast<WORD>(static_cast<LONG>(std::trunc(kro.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS, 0, dAddend))));
    };
    // Replaces the minimum just read from the model, so it has to come after the range calls and
    // before the extents are written.
    if (m_oProductData.GetControllerFamily(false) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) {
      // These controllers take paper down to just under one inch.
      oLeastX = Dimension(0.9916666666666667, Dimension::UNITS_INCHES);
      oLeastY = oLeastX;
    }
    // Each extent is a pair of words, width first and length two bytes further on.
    WriteWord(pb, kcbDevCaps, kofsDevCapsMaxExtent, Tenths(oGreatestX, 0.0));
    WriteWord(pb, kcbDevCaps, kofsDevCapsMaxExtent + 2, Tenths(oGreatestY, 0.0));
    WriteWord(pb, kcbDevCaps, kofsDevCapsMinExtent, Tenths(oLeastX, 0.999));
    WriteWord(pb, kcbDevCaps, kofsDevCapsMinExtent + 2, Tenths(oLeastY, 0.999));
    dwValid |= DEVCAPS_VALID_EXTENTS;
  }

  // Written last because the bits are gathered along the way; a bit set after this line would not
  // reach the record.
  Put(kofsDevCapsValidity, dwValid);
  StoreComputedRecord(GROUP_SCALAR_CAPS, std::move(apobbRecord));
}

// The record is stored in every case. Without current settings or without the feature it says 0,
// whereas UpdateStaplingOptions leaves its record alone when the settings are missing.
void MSDeviceCapabilities::UpdateStaple() {
  DWORD dwCapable = 0;
  auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poCurrent != nullptr && IsFeatureSupported(DM::FEAT_DEVICE_STAPLE) &&
      FclCurrentOption(*poCurrent, SettingIdentifier(DM::FEAT_DEVICE_STAPLE)) ==
          DM::VAL_DEVICE_STAPLE_STAPLING_CAPABLE) {
    dwCapable = 1;
  }
  auto apobbRecord = std::make_unique<ByteBuffer>(kcbStaple, BYTE(0));
  WriteDword(apobbRecord->getLpbyte(), kcbStaple, kofsStapleCapability, dwCapable);
  StoreComputedRecord(GROUP_STAPLE, std::move(apobbRecord));
}

// Passes both staple groups as one mask, so that the option list and the plain capability are
// refreshed together.
void MSDeviceCapabilities::UpdateStaplingFromFinisher() {
  UpdateCapabilities(GROUP_STAPLING_OPTIONS | GROUP_STAPLE);
}
