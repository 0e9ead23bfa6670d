/*
 * Runs data sources through the phases of a data-model manager and checks who takes part, in which
 * order, and what the base class does by default. A recording source writes its name and the phase
 * into a log owned by the test, so the order of the entries is the order of the calls. A source
 * may hand out a further source, and that one has to join before the first phase starts. The log
 * must outlive the sources, as their destructors write to it too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "DataSource.h"

// The model library owns these; a source only passes references along.
class SourceDataIntegratorInterfaces {};
class DataModelObserverInterfaces {};
class FeatureServices {};

namespace {

// Takes part only in the two phases every source must implement, records
// them, and may hand out one further source.
class RecordingSource : public DataSource {
 public:
  // Keeps a reference to the log and a plain pointer to the child. The child is not owned: it
  // enters the list of sources through ProvideAdditionalDataSourceObjects and is deleted from
  // there, so deleting it here as well would free it twice.
  RecordingSource(std::string sName, std::vector<std::string>& rvLog, RecordingSource* poChild = nullptr)
      : m_sName(std::move(sName)), m_rvLog(rvLog), m_poChild(poChild) {}
  ~RecordingSource() override { m_rvLog.push_back(m_sName + ":destroyed"); }

  void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoSources) override {
    if (m_poChild != nullptr) rvpoSources.push_back(m_poChild);
  }
  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override { m_rvLog.push_back(m_sName + ":integrate"); }
  void UpdateCurrentSettings(FeatureServices&) override { m_rvLog.push_back(m_sName + ":update"); }

 private:
  std::string m_sName;
  std::vector<std::string>& m_rvLog;
  RecordingSource* m_poChild;
};

// The phases as the data-model manager drives them, each over all sources.
void DrivePhases(std::vector<DataSource*>& rvpoSources) {
  // Goes by index and reads the size anew on each turn, because the list grows inside the loop: an
  // insert may move the elements, and added sources must be asked for more sources in their turn.
  for (size_t i = 0; i < rvpoSources.size(); ++i) {
    // Additions are collected in a list of their own and appended afterwards, so a source never
    // sees or changes the main list.
    std::vector<DataSource*> vpoAdded;
    rvpoSources[i]->ProvideAdditionalDataSourceObjects(vpoAdded);
    rvpoSources.insert(rvpoSources.end(), vpoAdded.begin(), vpoAdded.end());
  }
  // RecordingSource ignores the arguments of the phases it overrides, so empty objects are enough.
  SourceDataIntegratorInterfaces oIntegrator;
  DataModelObserverInterfaces oObservers;
  FeatureServices oServices;
  // Each phase finishes for all sources before the next begins; one loop calling every phase per
  // source would give a different log.
  for (DataSource* p : rvpoSources) p->RegisterForIntegrateSourceDataChanges(oObservers);
  for (DataSource* p : rvpoSources) p->SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(oIntegrator);
  for (DataSource* p : rvpoSources) p->IntegrateSourceData(oIntegrator);
  for (DataSource* p : rvpoSources) p->UnregisterForIntegrateSourceDataChanges(oObservers);
  for (DataSource* p : rvpoSources) p->RegisterForCurrentSettingsChanges(oObservers);
  for (DataSource* p : rvpoSources) p->SaveFeatureServicesReferenceForUpgradeHandling(oServices);
  for (DataSource* p : rvpoSources) p->UpdateCurrentSettings(oServices);
  for (DataSource* p : rvpoSources) p->UnregisterForCurrentSettingsChanges(oObservers);
  for (DataSource* p : rvpoSources) p->Dump();
}

}  // namespace

TEST(DataSourceTest, SourcesAddedOnTheWayTakePartInEveryPhase) {
  std::vector<std::string> vLog;
  auto* poGrandChild = new RecordingSource("grandchild", vLog);
  auto* poChild = new RecordingSource("child", vLog, poGrandChild);
  auto* poRoot = new RecordingSource("root", vLog, poChild);
  auto* poOther = new RecordingSource("other", vLog);
  std::vector<DataSource*> vpoSources = {poRoot, poOther};
  DrivePhases(vpoSources);
  ASSERT_EQ(vpoSources.size(), 4u);
  // Added sources come after those already listed: root puts child behind other, and child then
  // adds grandchild. The phases that RecordingSource does not override leave no entry.
  const std::vector<std::string> vExpected = {"root:integrate",  "other:integrate", "child:integrate",
                                              "grandchild:integrate", "root:update", "other:update",
                                              "child:update",    "grandchild:update"};
  EXPECT_EQ(vLog, vExpected);
  // Deleting through the base runs the most derived destructor.
  for (DataSource* p : vpoSources) delete p;
  // One entry for each of the four sources; a source deleted twice or left out would change the
  // count.
  EXPECT_EQ(vLog.size(), vExpected.size() + 4);
  EXPECT_EQ(vLog.back(), "grandchild:destroyed");
}

TEST(DataSourceTest, ExportSettingsByDefaultAddsNothing) {
  // Declared before the source, so that it is destroyed after it: the destructor of oSource still
  // appends to it.
  std::vector<std::string> vLog;
  RecordingSource oSource("s", vLog);
  AttributeBytesNameSpacesId oNameSpace(42);
  AttributeBytesRawList oList;
  const AttributeBytesRawList oEmptyList;
  // The default returns false and leaves both arguments as they were passed in, which the id 42
  // and the comparison with an untouched list show.
  EXPECT_FALSE(oSource.ExportSettings(oNameSpace, oList));
  EXPECT_EQ(oNameSpace.GetNameSpaceId(), 42);
  EXPECT_TRUE(oList == oEmptyList);
  std::vector<DataSource*> vpoAdded;
  oSource.ProvideAdditionalDataSourceObjects(vpoAdded);
  EXPECT_TRUE(vpoAdded.empty());
}
