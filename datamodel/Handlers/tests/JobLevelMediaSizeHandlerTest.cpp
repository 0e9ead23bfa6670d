// The job's three paper sizes in step: the job-level size, the application's
// and the effective one, the output size that is or is not honoured, and the
// output size restored after saved settings were imported.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "JobLevelMediaSizeHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace joblevelsizetests {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using ordantest::F;

// The job, application and effective sizes share the same last two features and differ only in
// what comes before them. A handler that looked at the tail alone could not tell them apart.
const SettingIdentifier kJob(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
const SettingIdentifier kApp(DataModelIds::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
const SettingIdentifier kEff(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
// Holds the application size that was last taken over into the effective size. An application size
// equal to it is not taken over again.
const SettingIdentifier kLast(DataModelIds::FEAT_LAST_UI_APP_MEDIA_SIZE_OPTION);
const SettingIdentifier kHonor(DataModelIds::FEAT_HONOR_OUTPUT_SIZE);
const SettingIdentifier kFit(DataModelIds::FEAT_FIT_FORCE_TO_PAGE);
const SettingIdentifier kPdl(DM::FEAT_DRIVER_PDL);
const SettingIdentifier kAdv(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);

// An ordered list and not a map: the starting values are set one after another in the order
// written, each with its own release of changes.
typedef std::vector<std::pair<SettingIdentifier, DM::tagValueEnum>> Values;

// Serves only the failure messages. Settings that no row checks afterwards, the scaling and the
// printer language, come out as "?".
const char* NameOf(const SettingIdentifier& kro) {
  if (kro == kJob) return "JOB";
  if (kro == kApp) return "APP";
  if (kro == kEff) return "EFF";
  if (kro == kLast) return "LAST";
  if (kro == kHonor) return "HONOR";
  if (kro == kAdv) return "ADV";
  return "?";
}

struct JobLevelRig {
  JobLevelRig() {
    // The dimensions the saved-settings import reads and writes.
    Settings& roCapabilities = m_oModel.Capabilities();
    capabilitiestests::Support(roCapabilities, SettingIdentifier(), {477, 478});
    // Support is declared level by level, since each list names only the direct members of its
    // context: the collection, the media collection, the media size and finally its two
    // dimensions.
    for (int32_t iCol : {477, 478}) {
      capabilitiestests::Support(roCapabilities, SettingIdentifier(F(iCol)), {DM::FEAT_MEDIA_COL});
      capabilitiestests::Support(roCapabilities, SettingIdentifier(F(iCol), DM::FEAT_MEDIA_COL),
                                 {DM::FEAT_MEDIA_SIZE});
      capabilitiestests::Support(
          roCapabilities, SettingIdentifier(F(iCol), DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE), {172, 173});
    }
  }
  // The starting values are set before the handler registers, so it does not react to them one by
  // one. Rows can thus begin from combinations that the handler would otherwise have brought into
  // step already.
  void StartUp(const Values& kvBefore) {
    for (const auto& [koSetting, eValue] : kvBefore) Set(koSetting, eValue);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    // The last step of the start-up evaluates the current settings once, so a row's starting
    // values must also survive this call before the change under test is made.
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // Sets the value and releases the change at once; with the handler registered, its reaction can
  // be read with Get straight after the call.
  void Set(const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // An option without a value reads as VAL_UNSPECIFIED, which the rows use to say that a size was
  // cleared or not set at all.
  DM::tagValueEnum Get(const SettingIdentifier& kroSetting) {
    return m_oModel.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
  }
  // Takes thousandths of a millimetre, so 210000 is 210 mm. Unlike Set it does not release the
  // change; in the import test the first Set inside StartUp does that, still before the handler
  // registers.
  void SetDimension(const SettingIdentifier& kroSetting, int iThousandths) {
    m_oModel.GetDimensionFeature(kroSetting)
        .SetValue(Dimension(static_cast<double>(iThousandths), Dimension::UNITS_THOUSANDTHS_OF_MMS));
  }
  int GetDimension(const SettingIdentifier& kroSetting) {
    Dimension o;
    // A failed read gives -1, which matches none of the expected sizes and so fails the comparison
    // instead of passing unnoticed.
    if (!m_oModel.GetDimensionFeature(kroSetting).GetValue(o, DM::E_ASSERT_IF_UNSUPPORTED)) return -1;
    return static_cast<int>(o.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999));
  }

  // The integrator's initializer uses the model, so the model has to be declared first; the
  // handler, declared last, is destroyed before both.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  JobLevelMediaSizeHandler m_oHandler;
};

class JobLevelMediaSizeHandlerTest : public recordedreports::RecordingTest {};

TEST_F(JobLevelMediaSizeHandlerTest, AChangedSizeBringsTheOthersIntoStep) {
  // Each row starts from vBefore, makes a single change and checks only the settings listed in
  // vAfter. Settings that must stay as they were are therefore listed too, such as the application
  // size when the job is set.
  struct Case {
    const char* pszWhat;
    Values vBefore;
    // Which of the sizes changes decides the direction. Setting the job to NA_LETTER moves the
    // effective size to NA_LETTER and leaves the application at ISO_A4; clearing the job moves the
    // effective size back to the application's ISO_A4.
    SettingIdentifier oChanged;
    // With an honoured NA_LETTER output, a new application size of NA_LEGAL puts NA_LETTER on the
    // job. If the application becomes NA_LETTER as well, the scaling decides: without scaling the
    // job is cleared and the output is no longer honoured, with automatic scaling the job takes
    // NA_LETTER and the output stays honoured.
    DM::tagValueEnum eNew;
    // When the output is not honoured, the last size taken matters. With NA_LETTER as the last
    // one, ISO_A4 is taken into the effective size and recorded as the new last size. With
    // NA_LEGAL as the last one, a change to NA_LEGAL leaves the effective size at NA_LETTER and
    // puts that on the job.
    Values vAfter;
  } kaCases[] = {
      {"effective Mixed_Sizes makes the application's Mixed_Sizes",
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, {kEff, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}},
       kEff,
       DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES,
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES}, {kEff, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES}}},
      {"the job cleared: the effective size takes the application's, the output is no longer honoured",
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kJob,
       DM::VAL_UNSPECIFIED,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE},
        {kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}}},
      {"the job set: the effective size follows, the application's stays",
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kEff, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kJob,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, {kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}}},
      {"another application size under an honoured output: the job takes the output size",
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kFit, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kApp,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL,
       {{kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE},
        {kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}}},
      {"application and output equal without scaling: the job is cleared",
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL},
        {kFit, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kApp,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       {{kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE}, {kJob, DM::VAL_UNSPECIFIED}}},
      {"application and output equal with automatic scaling: the job takes the size",
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL},
        {kFit, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kApp,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       {{kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}, {kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}}},
      {"an honoured output size does not follow the application",
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kLast, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kApp,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kLast, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}}},
      {"the application size taken last is not taken again",
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kLast, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE}},
       kApp,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kLast, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL}, {kJob, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}}},
      {"an output size not honoured follows the application",
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kLast, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}},
       kApp,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kLast, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE},
        {kJob, DM::VAL_UNSPECIFIED}}},
      {"without scaling, a printer language but PostScript and XPS asks for advanced printing",
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kEff, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kPdl, DM::VAL_DRIVER_PDL_PCLXL},
        {kFit, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kJob,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kAdv, DM::VAL_MS_ADV_PRINTING_FEAT_ON}}},
      {"PostScript never asks for advanced printing",
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kEff, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kPdl, DM::VAL_DRIVER_PDL_PS},
        {kFit, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       kJob,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       {{kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kAdv, DM::VAL_UNSPECIFIED}}},
      {"a size of the media database is not the job's",
       {{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
        {kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
        {kPdl, DM::VAL_DRIVER_PDL_PCLXL},
        {kFit, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE},
        {kHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE}},
       SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE, 0u, DM::FEAT_MEDIA_COL,
                         DM::FEAT_MEDIA_SIZE_OPTION),
       DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL,
       {{kAdv, DM::VAL_UNSPECIFIED}, {kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER}, {kJob, DM::VAL_UNSPECIFIED}}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Each row needs its own rig, because the handler writes to several of the settings and would
    // carry them over into the next row.
    JobLevelRig r;
    r.StartUp(c.vBefore);
    // The last row changes a size inside the media database, whose path ends like the job's. Its
    // expected values are the starting ones, so the handler must compare the whole path.
    r.Set(c.oChanged, c.eNew);
    for (const auto& [koSetting, eValue] : c.vAfter) EXPECT_EQ(r.Get(koSetting), eValue) << NameOf(koSetting);
  }
  // Counted once after the loop, so a failure reported in any row is caught, though the message
  // does not say which.
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(JobLevelMediaSizeHandlerTest, AfterASavedSettingsImportTheOutputSizeIsTheApplicationsAgain) {
  // These paths end in the media size itself, which holds the two dimensions, while the constants
  // at the top end in the size option. The import has to restore both kinds.
  const SettingIdentifier koAppSize(DataModelIds::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                    DM::FEAT_MEDIA_SIZE);
  const SettingIdentifier koEffSize(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                    DM::FEAT_MEDIA_SIZE);
  // The effective size starts as NA_LETTER with 215900 by 279400 and the application's is ISO_A4
  // with 210000 by 297000, so option and dimensions each show whether they were copied.
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eHonor;
    bool fBothApplicationSides;
    DM::tagValueEnum eEffective;
    int iEffectiveWidth;
  } kaCases[] = {
      {"not honoured: option and dimensions", DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE, true, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       210000},
      {"not honoured, one side readable: the option alone", DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE, false,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 215900},
      {"honoured: nothing", DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE, true, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    JobLevelRig r;
    r.SetDimension(SettingIdentifier(koAppSize, DataModelIds::FEAT_X_DIMENSION), 210000);
    r.SetDimension(SettingIdentifier(koAppSize, DataModelIds::FEAT_Y_DIMENSION), 297000);
    // Takes the value of one application side away. The dimensions are copied only as a pair: the
    // option still becomes ISO_A4, but the effective width stays 215900 instead of mixing a new
    // width with an old height.
    if (!c.fBothApplicationSides)
      r.m_oModel.GetDimensionFeature(SettingIdentifier(koAppSize, DataModelIds::FEAT_Y_DIMENSION)).SetIsSpecified(false, false);
    r.SetDimension(SettingIdentifier(koEffSize, DataModelIds::FEAT_X_DIMENSION), 215900);
    r.SetDimension(SettingIdentifier(koEffSize, DataModelIds::FEAT_Y_DIMENSION), 279400);
    // The last size taken already equals the application's, which on an ordinary application
    // change would stop it from being taken again. The import is expected to restore it all the
    // same, provided the output is not honoured.
    r.StartUp({{kApp, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
               {kEff, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
               {kLast, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
               {kHonor, c.eHonor}});
    // The event makes the handler write the sizes; the release after it lets the resulting changes
    // take effect before anything is read.
    r.m_oModel.ProcessEvent(EventNotification(EventId(DM::EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION)));
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(r.Get(kEff), c.eEffective);
    EXPECT_EQ(r.GetDimension(SettingIdentifier(koEffSize, DataModelIds::FEAT_X_DIMENSION)), c.iEffectiveWidth);
    // The height follows from the expected width, as both sides change together or not at all:
    // 210000 goes with 297000, and 215900 with 279400.
    EXPECT_EQ(r.GetDimension(SettingIdentifier(koEffSize, DataModelIds::FEAT_Y_DIMENSION)), c.iEffectiveWidth == 210000 ? 297000 : 279400);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

}  // namespace joblevelsizetests
