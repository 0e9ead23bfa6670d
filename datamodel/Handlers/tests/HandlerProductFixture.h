#pragma once
// A fresh platform root with the sample product package of the handler
// tests as the transient product data; tests make ProductData objects for
// its models by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FreshPlatformRoot.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "SourceTree.h"

namespace portiontests {

class HandlerProductTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("ordan-handlers", u"handlers-user", false));
    ResetProductCaches();
    const std::u16string w =
        plat::ToWindowsPath(ordantest::SourceDir() + "/datamodel/Handlers/tests/data/HandlerProductFixture");
    ProductData::m_sTransientPath = CXString(w.data(), static_cast<int>(w.size()));
    m_oScanner.Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());
    m_oScanner.UpdateRegistryMappings(CXString(), true);
  }
  void TearDown() override {
    ResetProductCaches();
    m_oRoot.Leave();
  }
  static void ResetProductCaches() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oScanner;
};

}  // namespace portiontests
