// How the media handler takes in what the model delivers: which deliveries
// it answers, the checks on what it does not expect, and the PCL XL length
// limit its first length change applies once.
#include <string>

#include "DimensionFeatureRef.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "NotificationBundle.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

namespace mediatests {
namespace {

using capabilitiestests::Support;

class NotificationTest : public MediaHandlerFixture {
 protected:
  // Support is declared level by level, job first, then media-col, then media-size, so that each
  // step of the path in m_oLength is a supported feature before the range is attached to it.
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_MEDIA_COL, DM::FEAT_PRINTER_PRODUCT_UID, DM::FEAT_DRIVER_PDL,
             DM::FEAT_EFFECTIVE_COL});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_SIZE});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
            {DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION});
    SetLengthRange(1200);
  }
  // Starts the handler as a model does.
  void Start(MediaHandler& roHandler) {
    // The order is that of a start-up: capabilities before current settings. The tests rely on
    // length changes still reaching the handler after the last call, for they change the length
    // after Start() and expect the limit to act.
    roHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    roHandler.IntegrateSourceData(m_oIntegrator);
    roHandler.RegisterForCurrentSettingsChanges(m_oModel);
    roHandler.UpdateCurrentSettings(m_oModel);
    roHandler.UnregisterForCurrentSettingsChanges(m_oModel);
  }
  // Takes millimetres and sets the upper end alone; the lower end stays at 100 mm, which
  // MaximumLength() checks.
  void SetLengthRange(double dMaximum) {
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(m_oLength, Mm(100), Mm(dMaximum));
  }
  // Reads the range back from the capabilities, so it sees a limit the handler applied there. The
  // minimum is checked on each read, as text in thousandths of a millimetre (100 mm gives
  // "100000"): a cap may lower the maximum but must leave the minimum alone.
  int MaximumLength() {
    Dimension oLeast, oGreatest;
    EXPECT_TRUE(m_oModel.m_oCapabilities.GetDimensionRange(m_oLength, oLeast, oGreatest, false));
    EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oLeast), "100000");
    return oGreatest.GetValue(Dimension::UNITS_MMS).GetIntValue(0.499999);
  }
  void ChangeLength(double d) { m_oModel.GetDimensionFeature(m_oLength).SetValue(Mm(d)); }
  // Writes both inputs of the limit's condition, the product code and the driver's language.
  // Neither write is a length change, so the limit waits for ChangeLength() or a bundle that names
  // the length.
  void UseProduct(const char16_t* pszCode, DM::tagValueEnum ePdl) {
    m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
        .SetValue(CXString(pszCode));
    m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DRIVER_PDL)).SetValue(ValueId(ePdl), true, false);
  }

  const SettingIdentifier m_oLength{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION};
};

// Both conditions are needed: S5K0 under PCL XL goes from 1200 to 483, but X1Y2 under PCL XL and
// S5K0 under PCL 5 stay at 1200. The one chance is used up even where nothing was capped.
TEST_F(NotificationTest, TheFirstLengthChangeUnderPclXlOnAListedProductCapsTheLengthOnce) {
  const struct Case {
    const char16_t* pszProduct;
    DM::tagValueEnum ePdl;
    int iFirstMaximum;  // millimetres, after the first length change
  } kaCases[] = {{u"S5K0", DM::VAL_DRIVER_PDL_PCLXL, 483},
                 {u"S7K0", DM::VAL_DRIVER_PDL_PCLXL, 483},
                 {u"X1Y2", DM::VAL_DRIVER_PDL_PCLXL, 1200},
                 {u"S5K0", DM::VAL_DRIVER_PDL_PCL5, 1200}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(c.pszProduct)) + " " + std::to_string(c.ePdl));
    // The cases share one model, so a cap of 483 left by the case before has to be lifted first.
    SetLengthRange(1200);
    UseProduct(c.pszProduct, c.ePdl);
    // A new handler for each case, because the one-time limit is remembered per handler: the
    // second case caps again although the first one already did.
    MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
    Start(oHandler);
    // A width change is no length change.
    m_oModel
        .GetDimensionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION))
        .SetValue(Mm(200));
    // Still 1200 with product and language already set, so it is the length change itself that
    // triggers the limit.
    EXPECT_EQ(MaximumLength(), 1200);
    ChangeLength(300);
    EXPECT_EQ(MaximumLength(), c.iFirstMaximum);
    // Never again, whatever the product is then.
    SetLengthRange(1200);
    // For the last two cases this is the first time the conditions hold, yet 310 leaves 1200,
    // since the change to 300 already counted as the first.
    UseProduct(u"S5K0", DM::VAL_DRIVER_PDL_PCLXL);
    ChangeLength(310);
    EXPECT_EQ(MaximumLength(), 1200);
    UseProduct(u"", DM::VAL_DRIVER_PDL_PCL5);
    // Leaves the length at 320, so the 300 of the next case is again a change of value.
    ChangeLength(320);
  }
}

// The bundles are handed to ProcessNotification() directly and the model's length is not touched,
// so the maximum shows whether the handler acted on the bundle's content.
TEST_F(NotificationTest, OnlyBundlesOfOtherPrioritiesAndEventsAreTakenInAnythingElseIsReported) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  Start(oHandler);
  UseProduct(u"S5K0", DM::VAL_DRIVER_PDL_PCLXL);
  NotificationBundle oLength;
  oLength.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), m_oLength,
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // The same bundle, a length change plus an event, serves all three cases; what differs between
  // them is the priority.
  NotificationBundle oWithEvent(oLength);
  oWithEvent.AddNotification(EventNotification(EventId(DM::EVENT_DRIVER_DEFAULT_ALL)));
  // The order matters, because one handler runs all the cases and its limit works once: the two
  // that must leave 1200 come before the one that caps. In the last case the event is reported,
  // yet the length change beside it is still processed, giving 483.
  const struct Case {
    const char* pszWhat;
    const INotification* kpoNotification;
    unsigned int uiPriority;
    size_t cReports;  // of "poNotification"
    int iMaximum;     // the length limit runs only when the bundle is taken in
  } kaCases[] = {
      {"a bundle at required-feature enforcement", &oWithEvent,
       DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT, 0, 1200},
      {"a bundle at the delayed priority", &oWithEvent, DM::OBSERVER_PRIORITY_DELAYED, 1, 1200},
      {"an event in a bundle", &oWithEvent, DM::OBSERVER_PRIORITY_FEATURE_SYNC, 1, 483},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Reports add up across calls, so they are cleared to make the count belong to this case.
    recordedreports::ClearReports();
    oHandler.ProcessNotification(*c.kpoNotification, c.uiPriority);
    EXPECT_EQ(recordedreports::CountReports(u"poNotification"), c.cReports);
    if (c.cReports != 0) {
      EXPECT_TRUE(Reported(u"poNotification", u"MediaHandler::ProcessNotification"));
    }
    EXPECT_EQ(MaximumLength(), c.iMaximum);
  }
  // A lone event is taken and ignored; a lone feature change is not expected.
  recordedreports::ClearReports();
  oHandler.ProcessNotification(EventNotification(EventId(DM::EVENT_DRIVER_DEFAULT_ALL)),
                               DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_EQ(recordedreports::CountReports(u"poNotification"), 0u);
  // The priority is the one at which the bundle was processed above, so it is the missing bundle
  // that is reported. The count was 0 just before, so the 1 comes from this call.
  oHandler.ProcessNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), m_oLength,
                                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)),
                               DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_EQ(recordedreports::CountReports(u"poNotification"), 1u);
}

// The handler is registered but not started through Start(), so what it receives here comes from
// that one registration.
TEST_F(NotificationTest, TheStartUpRegistrationsDeliverCapabilityAndInstalledOptionChangesAtTheirPriorities) {
  Support(m_oModel.Capabilities(), SettingIdentifier(), {926});
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
          {263, 494, 492});
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_TYPE});
  RecordingMediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
  m_oModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                                                capabilitiestests::Values({6800, 6822}), false);
  // The capability change is sent out by this call, whereas the option values below are expected
  // to arrive without one.
  m_oModel.NotifyObservers();
  EXPECT_TRUE(oHandler.Received(DM::FEAT_MEDIA_TYPE, DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC));
  const struct Option {
    int32_t iFeature, iValue;
  } kaOptions[] = {{DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_INSTALLED},
                   {DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL, DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED},
                   {DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL, DM::VAL_INSTALLABLE_PRINT_ENGINE_ACTUAL_DUAL}};
  // Installed options arrive at the features-supported priority, not at the values-supported
  // priority of the capability change above.
  for (const Option& o : kaOptions) {
    SCOPED_TRACE(o.iFeature);
    const SettingIdentifier koOption(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                     static_cast<DM::tagFeatureEnum>(o.iFeature));
    m_oModel.GetOptionFeature(koOption).SetValue(ValueId(static_cast<DM::tagValueEnum>(o.iValue)), true,
                                                 false);
    EXPECT_TRUE(oHandler.Received(static_cast<DM::tagFeatureEnum>(o.iFeature),
                                  DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC));
  }
}

}  // namespace
}  // namespace mediatests
