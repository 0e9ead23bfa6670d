#pragma once
// A printer that knows named papers, as a data source of a data-model
// manager, for the tests and the fuzz target, and the import handler such a
// model needs beside it.
#include <initializer_list>
#include <vector>

#include "../../Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "NamedPaperImportEventHandler.h"
#include "NamedPaperItemList.h"
#include "NamedPaperServices.h"
#include "NamedPaperServicesTestAccess.h"
#include "NamedPaperVocabulary.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"


namespace namedpaperservicestests {

namespace DM = DataModelIds;
namespace NPV = NamedPaperVocabulary;

constexpr DM::tagFeatureEnum NpsFeature(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }
constexpr DM::tagValueEnum NpsValue(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

// Values of the built-in dictionary the tests name.
constexpr DM::tagValueEnum kWhite = DataModelIds::VAL_WHITE_6751, kPink = DataModelIds::VAL_PINK, kYellow = DataModelIds::VAL_YELLOW_6753, kBlue = DataModelIds::VAL_BLUE_6754;
constexpr DM::tagValueEnum kStationery = DataModelIds::VAL_STATIONERY_6800, kTransparency = DataModelIds::VAL_TRANSPARENCY_6801, kLabels = DataModelIds::VAL_LABELS_6805;
constexpr DM::tagValueEnum kRecycledStandard = DataModelIds::VAL_STANDARD_6910, kRecycledNone = DataModelIds::VAL_NONE_6911;
constexpr DM::tagValueEnum kUncoated = DataModelIds::VAL_UNCOATED, kOneSided = DataModelIds::VAL_ONE_SIDED_6981;
constexpr DM::tagValueEnum kGlossy = DataModelIds::VAL_GLOSSY, kHighGloss = DataModelIds::VAL_HIGH_GLOSS_6932;
constexpr DM::tagValueEnum kNaLetter = DM::VAL_NA_LETTER_6430, kIsoA4 = DataModelIds::VAL_ISO_A4_6436;
constexpr DM::tagFeatureEnum kCoverFront = DataModelIds::FEAT_COVER_FRONT;

// What the printer offers; every test picks its own.
struct NamedPaperPrinter {
  bool fMedia = true;
  bool fPrivUiNamedPaper = false;
  bool fHoleCount = true;
  std::vector<DM::tagValueEnum> vColors{kWhite, kPink};
  bool fUserDefinedColors = false;
  std::vector<RangeOfInteger> vOrderCounts{RangeOfInteger(1, 10)};
  const char16_t* pszAddress = u"10.1.2.3";
  // Media types of the printer's own making the job offers besides.
  std::vector<const char16_t*> vRunTimeTypes;
};

inline FeatureIdList NamedPaperFeatures(std::initializer_list<DM::tagFeatureEnum> k) {
  FeatureIdList o;
  for (DM::tagFeatureEnum e : k) o.AddFeature(e);
  return o;
}

class NamedPaperPrinterSource : public DataSource {
 public:
  explicit NamedPaperPrinterSource(const NamedPaperPrinter& kro) : m_ko(kro) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const SettingIdentifier koRoot;
    FeatureIdList oRoot = NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol, NPV::kMediaOrMediaKeyName,
                                              NPV::kNamedPaperListOrigin, NPV::kDeviceBidiIpAddress, kCoverFront,
                                              NPV::kMediaColDatabase, NPV::kUserPaperCol, NPV::kActiveNamedPaperList,
                                              NPV::kNewEditNamedPaperCol, NPV::kUseMediaByName, NPV::kPclTrayTempCol});
    if (m_ko.fMedia) oRoot.AddFeature(NPV::kMedia);
    if (m_ko.fPrivUiNamedPaper) oRoot.AddFeature(NPV::kPrivUiNamedPaper);
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, oRoot, true);
    // A cover is a special page that names its paper.
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(kCoverFront),
        NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol, NPV::kMediaOrMediaKeyName, NPV::kNamedPaperListOrigin}),
        true);
    // The tray being edited names its paper too.
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(NPV::kPclTrayTempCol),
        NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol, NPV::kNamedPaperListOrigin}), true);
    // The collections of the job, of a cover, of the tray being edited and
    // of the papers alike.
    const SettingIdentifier koPrinterPapers(NPV::kMediaColDatabase);
    const SettingIdentifier koUserPapers(NPV::kUserPaperCol, NPV::kMediaColDatabase);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(NPV::kUserPaperCol),
                                                NamedPaperFeatures({NPV::kMediaColDatabase}), true);
    FeatureIdList oMediaCol =
        NamedPaperFeatures({NPV::kMediaKey, NPV::kMediaType, NPV::kMediaColor, NPV::kMediaOrderCount,
                            NPV::kMediaSize, NPV::kMediaSizeOption, NPV::kMediaSidesCoated, NPV::kMediaCoating,
                            NPV::kMediaFrontCoating, NPV::kMediaBackCoating, NPV::kMediaRecycled});
    if (m_ko.fHoleCount) oMediaCol.AddFeature(NPV::kMediaHoleCount);
    const SettingIdentifier koTray(NPV::kPclTrayTempCol);
    for (const SettingIdentifier& kroContext :
         {koRoot, SettingIdentifier(kCoverFront), koTray, koPrinterPapers, koUserPapers}) {
      if (!kroContext.IsFeatJob() && kroContext.GetLeafFeatureEnum() == NPV::kMediaColDatabase)
        roCaps.AddListOfFeaturesSupportedCapability(kroContext, NamedPaperFeatures({NPV::kMediaCol, NPV::kEffectiveCol}),
                                                    true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, NPV::kMediaCol), oMediaCol, true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, NPV::kMediaCol, NPV::kMediaSize),
                                                  NamedPaperFeatures({NPV::kXDimension, NPV::kYDimension}), true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, NPV::kEffectiveCol),
                                                  NamedPaperFeatures({NPV::kMediaCol}), true);
      const SettingIdentifier koEffective(kroContext, NPV::kEffectiveCol, NPV::kMediaCol);
      roCaps.AddListOfFeaturesSupportedCapability(
          koEffective, NamedPaperFeatures({NPV::kMediaSize, NPV::kMediaType, NPV::kMediaSizeOption}), true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(koEffective, NPV::kMediaSize),
                                                  NamedPaperFeatures({NPV::kXDimension, NPV::kYDimension}), true);
    }
    // Names and effective values the printer or the user make.
    for (const SettingIdentifier& kroList : {koPrinterPapers, koUserPapers}) {
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(kroList, NPV::kMediaCol),
          NamedPaperFeatures({NPV::kMediaType, NPV::kMediaSizeOption, NPV::kMediaKey, NPV::kMediaColor}), true);
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(kroList, NPV::kEffectiveCol, NPV::kMediaCol),
          NamedPaperFeatures({NPV::kMediaType, NPV::kMediaSizeOption}), true);
    }
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(koRoot, NamedPaperFeatures({NPV::kMediaOrMediaKeyName}),
                                                                  true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(kCoverFront), NamedPaperFeatures({NPV::kMediaOrMediaKeyName}), true);
    if (m_ko.fUserDefinedColors)
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(NPV::kMediaCol),
                                                                    NamedPaperFeatures({NPV::kMediaColor}), true);

    // The device's offers.
    std::vector<ValueId> vColors;
    for (DM::tagValueEnum e : m_ko.vColors) vColors.emplace_back(e);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaColor), vColors, true);
    std::vector<ValueId> vTypes{ValueId(kStationery), ValueId(kTransparency), ValueId(kLabels)};
    for (const char16_t* psz : m_ko.vRunTimeTypes)
      vTypes.push_back(ValueId::GetValueIdForStringValue(FeatureId(NPV::kMediaType), CXString(psz)));
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaType), vTypes, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaSidesCoated),
                                {ValueId(kUncoated), ValueId(kOneSided)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaFrontCoating), {ValueId(kGlossy)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaRecycled),
                                {ValueId(kRecycledStandard), ValueId(kRecycledNone)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kActiveNamedPaperList),
                                {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(NPV::kNamedPaperListOrigin),
                                {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
    for (const SettingIdentifier& kroOrigin : {SettingIdentifier(kCoverFront, NPV::kNamedPaperListOrigin),
                                                SettingIdentifier(NPV::kPclTrayTempCol, NPV::kNamedPaperListOrigin)})
      roCaps.AddOptionsCapability(kroOrigin, {ValueId(NPV::kNamedPaperPrinter), ValueId(NPV::kNamedPaperUser)}, true);
    roCaps.AddListOfRangesCapability(SettingIdentifier(NPV::kMediaCol, NPV::kMediaOrderCount), m_ko.vOrderCounts, true);
    for (const SettingIdentifier& kroContext : {koRoot, SettingIdentifier(kCoverFront)})
      roCaps.AddOptionsCapability(SettingIdentifier(kroContext, NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaType),
                                  {ValueId(kStationery), ValueId(kTransparency), ValueId(kLabels),
                                   ValueId(DataModelIds::VAL_KVND_ORDERED_STOCK_6865)},
                                  true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  NamedPaperPrinter m_ko;
};

// The handler controller's import handler, for a model built from a printer
// alone (without the built-in data sources): it completes every stock file
// the services read. Its page sizes come from the handler tests'
// application feature services. Must outlive the model it joins.
class NamedPaperImportCompletion {
 public:
  DataSource& Source() { return m_oHandler; }

 private:
  portiontests::ApplicationFeatureServicesDouble m_oPageSizes;
  NamedPaperImportEventHandler m_oHandler{&m_oPageSizes};
};

}  // namespace namedpaperservicestests
