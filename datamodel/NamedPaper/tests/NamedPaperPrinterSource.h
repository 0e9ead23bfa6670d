/*
 * Tells a data-model manager what an invented printer supports, so that named-paper services can
 * run without a real device. A test describes the printer in a plain struct, the source keeps a
 * copy, and the manager has the source turn it into capabilities when it is populated. Supported
 * features are declared from the job downwards, then the features that take free values, then the
 * options and ranges on offer. No current values are set here; tests write those afterwards. The
 * import handler joins the same manager as a second source.
 */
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
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace namedpaperservicestests {

namespace DM = DataModelIds;

// What the printer offers; every test picks its own.
struct NamedPaperPrinter {
  // These three switches each add or leave out a feature: the first two at the job, fHoleCount in
  // the media collection of every context alike.
  bool fMedia = true;
  bool fPrivUiNamedPaper = false;
  bool fHoleCount = true;
  // Offered for the job's media colour only. The collections of the papers get no list of colours,
  // so a paper can hold one that is missing here.
  std::vector<DM::tagValueEnum> vColors{DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_PINK};
  // Concerns the job's collection only; the papers of both lists take colours of their own either
  // way.
  bool fUserDefinedColors = false;
  // A list, so a test can leave gaps between ranges. With the default, an order count of 11 is
  // outside the offer.
  std::vector<RangeOfInteger> vOrderCounts{RangeOfInteger(1, 10)};
  // The source does not read this. The rig writes it to the model after populating it, and a null
  // pointer makes the rig skip that.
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
    // A default-made identifier stands for the job itself; IsFeatJob recognises it in the loop
    // below.
    const SettingIdentifier koRoot;
    FeatureIdList oRoot = NamedPaperFeatures(
        {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
         DM::FEAT_NAMED_PAPER_LIST_ORIGIN, DM::FEAT_DEVICE_BIDI_IP_ADDRESS, DM::FEAT_COVER_FRONT,
         DM::FEAT_MEDIA_COL_DATABASE, DM::FEAT_USER_PAPER_COL, DM::FEAT_ACTIVE_NAMED_PAPER_LIST,
         DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, DM::FEAT_USE_MEDIA_BY_NAME,
         DM::FEAT_UI_PCL_TRAY_TEMP_COL});
    // Left out, the media feature is unknown to the model until a test adds the capability itself.
    if (m_ko.fMedia) oRoot.AddFeature(DM::FEAT_MEDIA);
    if (m_ko.fPrivUiNamedPaper) oRoot.AddFeature(DM::FEAT_PRIV_UI_NAMED_PAPER);
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, oRoot, true);
    // A cover is a special page that names its paper.
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_COVER_FRONT),
        NamedPaperFeatures({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL,
                            DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_NAMED_PAPER_LIST_ORIGIN}),
        true);
    // The tray being edited names its paper too.
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_UI_PCL_TRAY_TEMP_COL),
        NamedPaperFeatures(
            {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_NAMED_PAPER_LIST_ORIGIN}),
        true);
    // The collections of the job, of a cover, of the tray being edited and
    // of the papers alike.
    const SettingIdentifier koPrinterPapers(DM::FEAT_MEDIA_COL_DATABASE);
    // The user's papers sit one level deeper than the printer's, but both paths end in the same
    // feature. The loop below relies on that to recognise either list by its leaf.
    const SettingIdentifier koUserPapers(DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_COL_DATABASE);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_USER_PAPER_COL),
                                                NamedPaperFeatures({DM::FEAT_MEDIA_COL_DATABASE}), true);
    FeatureIdList oMediaCol = NamedPaperFeatures(
        {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_ORDER_COUNT,
         DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIDES_COATED,
         DM::FEAT_MEDIA_COATING, DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING,
         DM::FEAT_MEDIA_RECYCLED});
    if (m_ko.fHoleCount) oMediaCol.AddFeature(DM::FEAT_MEDIA_HOLE_COUNT);
    const SettingIdentifier koTray(DM::FEAT_UI_PCL_TRAY_TEMP_COL);
    // Each pass declares one context's whole subtree. For the cover that includes cover, media
    // collection, size, and then the x and y dimensions. A context left out of this list would
    // have collections without members.
    for (const SettingIdentifier& kroContext :
         {koRoot, SettingIdentifier(DM::FEAT_COVER_FRONT), koTray, koPrinterPapers, koUserPapers}) {
      // Only the two paper lists need this step, as the job, the cover and the tray had both
      // collections declared above. The job is ruled out first, so its leaf is never asked for.
      if (!kroContext.IsFeatJob() && kroContext.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL_DATABASE)
        roCaps.AddListOfFeaturesSupportedCapability(
            kroContext, NamedPaperFeatures({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL}), true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL),
                                                  oMediaCol, true);
      roCaps.AddListOfFeaturesSupportedCapability(
          SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
          NamedPaperFeatures({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}), true);
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL),
                                                  NamedPaperFeatures({DM::FEAT_MEDIA_COL}), true);
      // The effective values lie in a media collection inside the effective collection, one level
      // further down than the plain ones. They cover size, type and size option, with no key and
      // no colour.
      const SettingIdentifier koEffective(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
      roCaps.AddListOfFeaturesSupportedCapability(
          koEffective,
          NamedPaperFeatures({DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION}),
          true);
      roCaps.AddListOfFeaturesSupportedCapability(
          SettingIdentifier(koEffective, DM::FEAT_MEDIA_SIZE),
          NamedPaperFeatures({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}), true);
    }
    // Names and effective values the printer or the user make.
    for (const SettingIdentifier& kroList : {koPrinterPapers, koUserPapers}) {
      // Free values for the key are what let a paper bear a name such as beta, which is no
      // predefined value.
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(kroList, DM::FEAT_MEDIA_COL),
          NamedPaperFeatures({DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_KEY,
                              DM::FEAT_MEDIA_COLOR}),
          true);
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(kroList, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
          NamedPaperFeatures({DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION}), true);
    }
    // The job and the cover refer to a paper by its name, so this feature must take free values
    // too. The tray is absent because it does not support the feature.
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        koRoot, NamedPaperFeatures({DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}), true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(DM::FEAT_COVER_FRONT), NamedPaperFeatures({DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}),
        true);
    if (m_ko.fUserDefinedColors)
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
          SettingIdentifier(DM::FEAT_MEDIA_COL), NamedPaperFeatures({DM::FEAT_MEDIA_COLOR}), true);

    // The device's offers.
    std::vector<ValueId> vColors;
    for (DM::tagValueEnum e : m_ko.vColors) vColors.emplace_back(e);
    // From here on the identifiers mostly start at the job, so these offers describe what the
    // device can print, not what a stored paper may hold.
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR), vColors, true);
    std::vector<ValueId> vTypes{ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY),
                                ValueId(DM::VAL_MEDIA_TYPE_LABELS)};
    // A type of the printer's own has no predefined value, so its id is made from the string for
    // this very feature. Two such strings give five types in all, the three fixed ones first.
    for (const char16_t* psz : m_ko.vRunTimeTypes)
      vTypes.push_back(ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(psz)));
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vTypes, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIDES_COATED),
                                {ValueId(DM::VAL_MEDIA_SIDES_COATED_UNCOATED), ValueId(DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_FRONT_COATING),
                                {ValueId(DM::VAL_MEDIA_FRONT_COATING_GLOSSY)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_RECYCLED),
                                {ValueId(DM::VAL_MEDIA_RECYCLED_STANDARD), ValueId(DM::VAL_MEDIA_RECYCLED_NONE)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST),
                                {ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER)},
                                true);
    // The origin uses the value ids of the shown-list setting, so code that compares or sets an
    // origin must use those as well.
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_NAMED_PAPER_LIST_ORIGIN),
                                {ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER)},
                                true);
    for (const SettingIdentifier& kroOrigin :
         {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_NAMED_PAPER_LIST_ORIGIN),
          SettingIdentifier(DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_NAMED_PAPER_LIST_ORIGIN)})
      roCaps.AddOptionsCapability(
          kroOrigin, {ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER)}, true);
    roCaps.AddListOfRangesCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT),
                                     m_ko.vOrderCounts, true);
    // Ordered stock is offered as an effective type only; the list of plain media types above does
    // not have it. The tray gets no effective types here.
    for (const SettingIdentifier& kroContext : {koRoot, SettingIdentifier(DM::FEAT_COVER_FRONT)})
      roCaps.AddOptionsCapability(
          SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
          {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY), ValueId(DM::VAL_MEDIA_TYPE_LABELS),
           ValueId(DM::VAL_MEDIA_TYPE_ORDERED_STOCK)},
          true);
  }
  // Left empty on purpose of the interface: the source brings capabilities only, so the shown list
  // and the address have no value until someone writes them.
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  // A copy, so the source can outlive the description it was made from, which may be a temporary
  // such as the default argument of the rig's Build.
  NamedPaperPrinter m_ko;
};

// The handler controller's import handler, for a model built from a printer
// alone (without the built-in data sources): it completes every stock file
// the services read. Its page sizes come from the handler tests'
// application feature services. Must outlive the model it joins.
class NamedPaperImportCompletion {
 public:
  // Gives a reference to a member; ownership stays here, and the rig hands the manager a plain
  // pointer to it.
  DataSource& Source() { return m_oHandler; }

 private:
  // Must stay declared before the handler, which is given its address. Members are made in this
  // order and destroyed in reverse, so the page sizes exist for as long as the handler does.
  portiontests::ApplicationFeatureServicesDouble m_oPageSizes;
  NamedPaperImportEventHandler m_oHandler{&m_oPageSizes};
};

}  // namespace namedpaperservicestests
