// The handler controller: no handler before the model gathers its data
// sources, then every joined handler made once, in creation order, which
// also orders their observer ids, and handed over again on each request;
// the handlers that ask the plug-in get its application services.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "../../NamedPaper/tests/NamedPaperTestRig.h"
#include "AppMediaTypeHandler.h"
#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"
#include "CoatingCapabilitiesHandler.h"
#include "CustomMediaTypesHandler.h"
#include "CustomMediaTypesSourceHandler.h"
#include "CustomSizeDimensionsDefaultHandler.h"
#include "CustomSizeEventHandler.h"
#include "DataModelVocabulary.h"
#include "DimensionValue.h"
#include "EffectiveCapabilitiesHandler.h"
#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"
#include "EffectiveMediaTypeHandler.h"
#include "FeatureCloningHandler.h"
#include "FitToNewSizeCapabilitiesHandler.h"
#include "HandlerController.h"
#include "IObserver.h"
#include "InstallableOptionsCapabilityHandler.h"
#include "JobLevelMediaSizeHandler.h"
#include "JobNotificationHandler.h"
#include "JtkfImportedMediaColHandler.h"
#include "MediaCoatingChangedSettingsHandler.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaNameChangedSettingsHandler.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTestRig.h"
#include "MediaSizeTypeConditionHandler.h"
#include "NamedPaperImportEventHandler.h"
#include "ProcessPageSizeChangeHandler.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TonerSaverHandler.h"
#include "TrayMediaTypeHandler.h"
#include "UpdateScaleValueHandler.h"
#include "UserDefinableFeaturesChangedHandler.h"

namespace DM = DataModelIds;

namespace handlercontrollertests {

// The handlers that have joined, in creation order.
std::vector<std::string> JoinedHandlers() {
  // The names come from typeid and differ between compilers, so they are only good for comparing
  // with other typeid names from the same build. Position counts: the range, type and tray
  // handlers stand at 12, 13 and 14, and the creation test uses those indexes directly, so a
  // handler added ahead of them shifts both places.
  return {typeid(EffectiveCapabilitiesHandler).name(),
          typeid(CoatingCapabilitiesHandler).name(),
          typeid(EffectiveMediaTypeHandler).name(),
          typeid(CustomMediaTypesSourceHandler).name(),
          typeid(CustomMediaTypesHandler).name(),
          typeid(MediaNameCapabilitiesHandler).name(),
          typeid(FeatureCloningHandler).name(),
          typeid(UserDefinableFeaturesChangedHandler).name(),
          typeid(EffectiveColRequiredFeatureCapabilitiesHandler).name(),
          typeid(JtkfImportedMediaColHandler).name(),
          typeid(JobLevelMediaSizeHandler).name(),
          typeid(ClearMediaNameIfMediaColAttributeChangedHandler).name(),
          typeid(MediaSizeRangeConditionHandler).name(),
          typeid(MediaSizeTypeConditionHandler).name(),
          typeid(TrayMediaTypeHandler).name(),
          typeid(InstallableOptionsCapabilityHandler).name(),
          typeid(MediaCoatingChangedSettingsHandler).name(),
          typeid(MediaNameChangedSettingsHandler).name(),
          typeid(CustomSizeDimensionsDefaultHandler).name(),
          typeid(UpdateScaleValueHandler).name(),
          typeid(ProcessPageSizeChangeHandler).name(),
          typeid(NamedPaperImportEventHandler).name(),
          typeid(CustomSizeEventHandler).name(),
          typeid(JobNotificationHandler).name(),
          typeid(FitToNewSizeCapabilitiesHandler).name(),
          typeid(AppMediaTypeHandler).name(),
          typeid(TonerSaverHandler).name()};
}

struct ControllerRig {
  // The controller is built from the loader and the loader from the product data, so the three
  // members must stay declared in this order. Without an argument the controller gets null
  // services, which is enough for the tests that only create handlers.
  explicit ControllerRig(ApplicationFeatureServicesBase* pServices = nullptr) : m_oController(m_oLoader, pServices) {}
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  HandlerController m_oController;
};

TEST(HandlerControllerTest, BeforeTheModelGathersItsSourcesThereIsNoHandler) {
  ControllerRig r;
  EXPECT_EQ(r.m_oController.GetMediaSizeRangeConditionHandler(), nullptr);
  EXPECT_EQ(r.m_oController.GetMediaSizeTypeConditionHandler(), nullptr);
  EXPECT_EQ(r.m_oController.GetTrayMediaTypeHandler(), nullptr);
  // Goes through the whole slot range instead of a chosen few, so a slot that is added later is
  // covered too.
  for (int i = 0; i < HandlerController::HANDLER_SLOT_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.m_oController.GetHandler(static_cast<HandlerController::HandlerSlotEnum>(i)), nullptr);
  }
}

TEST(HandlerControllerTest, HandlersAreMadeOnceInCreationOrderAndHandedOverOnEachRequest) {
  ControllerRig r;
  std::vector<DataSource*> vFirst, vBoth;
  r.m_oController.ProvideAdditionalDataSourceObjects(vFirst);
  // The second request gets a vector that already holds the first answer. The result must be that
  // answer twice over, which shows that the call appends without clearing and hands out the same
  // pointers again.
  vBoth = vFirst;
  r.m_oController.ProvideAdditionalDataSourceObjects(vBoth);

  std::vector<std::string> vKinds;
  for (DataSource* poSource : vFirst) vKinds.push_back(typeid(*poSource).name());
  EXPECT_EQ(vKinds, JoinedHandlers());
  // The next check cuts the vector at vFirst.size(), so a wrong length has to end the test here.
  // With the 27 joined handlers the expected size is 54.
  ASSERT_EQ(vBoth.size(), 2 * vFirst.size());
  EXPECT_EQ(std::vector<DataSource*>(vBoth.begin() + vFirst.size(), vBoth.end()), vFirst) << "made once";

  // The accessors answer the handlers handed over.
  EXPECT_EQ(static_cast<DataSource*>(r.m_oController.GetMediaSizeRangeConditionHandler()), vFirst[12]);
  // The accessors return the handler's own type while the list holds DataSource pointers; the cast
  // brings both to the same base, so that the comparison is about one object.
  EXPECT_EQ(static_cast<DataSource*>(r.m_oController.GetMediaSizeTypeConditionHandler()), vFirst[13]);
  EXPECT_EQ(static_cast<DataSource*>(r.m_oController.GetTrayMediaTypeHandler()), vFirst[14]);

  // Within one priority the model delivers by ascending observer id: the
  // ids follow the creation order.
  DWORD uiPrevious = dynamic_cast<IObserver&>(r.m_oController).GetObserverId();
  // Starts from the controller's own id, so the first handler must already lie above it. The
  // comparison is strict, which means that two handlers sharing an id fail as well.
  for (DataSource* poSource : vFirst) {
    SCOPED_TRACE(typeid(*poSource).name());
    // A cast from one base to the other: the list knows the handlers as data sources, and the id
    // belongs to their observer side.
    IObserver* poObserver = dynamic_cast<IObserver*>(poSource);
    ASSERT_NE(poObserver, nullptr);
    EXPECT_GT(poObserver->GetObserverId(), uiPrevious);
    uiPrevious = poObserver->GetObserverId();
  }
}

// Follows one import from the event to the services: the controller passes its services to the
// handler it creates, the event makes the handler complete the paper in the printer's list, and
// the completion calls the recorded services.
TEST(HandlerControllerTest, TheNamedPaperImportHandlerAsksTheApplicationServicesTheControllerWasGiven) {
  mediasizetests::MediaSizeRig rModel;
  ASSERT_TRUE(rModel.RootEntered());
  const SettingIdentifier koPrinterList(DM::FEAT_MEDIA_COL_DATABASE);
  // Support is given level by level, from the database down to the two dimensions, so the whole
  // path to the size set below is supported.
  rModel.Support(SettingIdentifier(), {DM::FEAT_MEDIA_COL_DATABASE});
  rModel.Support(koPrinterList, {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL});
  rModel.Support(SettingIdentifier(koPrinterList, DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_SIZE});
  rModel.Support(SettingIdentifier(koPrinterList, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
                 {DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION});
  SettingIdentifier oSize(namedpapertests::NamedPaperRig::Entry(false, 0), DM::FEAT_MEDIA_COL,
                          DM::FEAT_MEDIA_SIZE);
  // The width and height go straight into the current settings before the handler exists, so the
  // paper is already there when the handler starts to watch.
  for (const auto& kr : {std::pair{DM::FEAT_X_DIMENSION, 210000}, std::pair{DM::FEAT_Y_DIMENSION, 297000}})
    rModel.m_oModel.m_oCurrent.SetValue(
        SettingIdentifier(oSize, kr.first),
        OdqUniquePtr<AttributeValue>(new DimensionValue(mediasizetests::Thousandths(kr.second))));

  // A printer paper with a width: its completion asks for the best page size.
  ControllerRig r(&rModel.m_oServices);
  std::vector<DataSource*> vpo;
  // The slots stay empty until this call, so it has to come before GetHandler.
  r.m_oController.ProvideAdditionalDataSourceObjects(vpo);
  DataSource* poSlot = r.m_oController.GetHandler(HandlerController::SLOT_NAMED_PAPER_IMPORT_EVENT_HANDLER);
  // A dynamic_cast of null gives null, so this one check covers both an empty slot and a slot that
  // holds another kind of handler.
  ASSERT_NE(dynamic_cast<NamedPaperImportEventHandler*>(poSlot), nullptr);
  poSlot->RegisterForCurrentSettingsChanges(rModel.m_oModel);
  poSlot->UpdateCurrentSettings(rModel.m_oModel);
  // Forgets the calls made during start-up, so that what is counted below belongs to the import
  // event.
  rModel.m_oServices.ClearCalls();
  rModel.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  std::vector<std::string> vAsked;
  // rfind with position 0 can match only at the start, so this is a prefix test: whatever follows
  // the method's name in the recorded call is ignored.
  for (const std::string& krs : rModel.m_oServices.Calls())
    if (krs.rfind("GetBestMatchPageSize", 0) == 0) vAsked.push_back(krs);
  EXPECT_EQ(vAsked.size(), 1u);
}

}  // namespace handlercontrollertests
