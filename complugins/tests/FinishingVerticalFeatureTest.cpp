// The finishing feature: which output delivery units staple, from the
// model's finisher document read as a product file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FeatureId.h"
#include "FinishingVerticalFeature.h"
#include "FreshPlatformRoot.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace finishingverticalfeaturetest {

namespace DM = DataModelIds;

// Builds a product from a finisher document on disk and asks the finishing feature which output
// units staple. The fixture writes the document under a fresh platform root, points the static
// mappings of ProductData at it and only then creates the product, which the feature receives
// through SetProductData. OutputUnit turns a keyword such as office-finisher into the enum value
// the feature is asked about. The mappings are static, so the fixture clears them before and after
// a test.
DM::tagValueEnum OutputUnit(const char16_t* pszKeyword) {
  return ValueId(FeatureId(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL), CXString(pszKeyword))
      .GetValueEnum();
}

// The two units that list a finishing beside 3 are expected to staple; the tray lists 3 alone and
// is not. The names have to equal the keywords of the test's table, or a case would ask about a
// unit that is not listed.
const char kFinisherDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<finisher-capabilities>
  <installable-output-delivery-unit-actual>
    <name>oct-mailbox-stapler</name>
    <finishings><value>3</value><value>20</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <name>offset-catch-tray</name>
    <finishings><value>3</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <name>office-finisher</name>
    <finishings><value>3</value><value>2000</value></finishings>
  </installable-output-delivery-unit-actual>
</finisher-capabilities>
)";

class FinishingVerticalFeatureTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-finishing", u"finishing-user", true));
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\FinishingProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Finishing Test"),
                                                                         CXString(u"FDB=TST\\finisher.xml;"));
    const std::filesystem::path oPath(plat::ToHostPath(u"C:\\FinishingProduct\\V5.0\\TST\\finisher.xml"));
    std::filesystem::create_directories(oPath.parent_path());
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the product is built from it.
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << kFinisherDocument;
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Finishing Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
  }
  void TearDown() override {
    m_apoProduct.reset();
    ResetProductData();
    m_oRoot.Leave();
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::unique_ptr<ProductData> m_apoProduct;
};

TEST_F(FinishingVerticalFeatureTest, OnlyUnitsWithAStapleFinishingStaple) {
  FinishingVerticalFeature oFeature;
  // The feature gets a bare pointer; the fixture keeps ownership and releases the product only in
  // TearDown, after this local feature is gone.
  oFeature.SetProductData(m_apoProduct.get());
  const struct {
    const char* pszName;
    DM::tagValueEnum eUnit;
    bool fStaples;
  } kCases[] = {
      {"a stapling mailbox", OutputUnit(u"oct-mailbox-stapler"), true},
      {"a quad-staple finisher", OutputUnit(u"office-finisher"), true},
      {"a catch tray", OutputUnit(u"offset-catch-tray"), false},
      {"a unit the document does not list", OutputUnit(u"hcs"), false},
      {"unspecified", DM::VAL_UNSPECIFIED, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(oFeature.DoesFinisherSupportStapling(c.eUnit), c.fStaples);
  }
}

}  // namespace finishingverticalfeaturetest
