#pragma once
// Printers of the maker with a product CAB written at test time, for the
// unpacking, file-loading and clean-up tests of ProductData.
#include <string>
#include <utility>
#include <vector>

#include "../../platform/cabinet/tests/CabinetTestSupport.h"
#include "../../utilities/configuration/tests/ConfigurationTestSupport.h"
#include "CXString.h"
#include "PlatformTypes.h"

namespace pdtest {

using Member = std::pair<std::string, std::string>;  // stored name, bytes

// A cabinet of the members, written by the project's cabinet writer.
cabtest::Bytes MakeCab(const std::vector<Member>& krvecMembers);
void WriteFile(const CXString& krcsPath, const std::string& krstrBytes);
void WriteFile(const CXString& krcsPath, const cabtest::Bytes& krBytes);
std::string ReadFile(const CXString& krcsPath);
bool Exists(const CXString& krcsPath);
std::u16string Multi(std::initializer_list<std::u16string> names);

// The map file of one model "Ordan Test 1" whose files lie in "TST".
std::string ModelsMap();

class ProductCabTest : public configtest::FreshPlatformRoot {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A local printer of a driver of the maker (data file "x<id>Q06Z.gpd"),
  // with "xProdUID" set to the product id.
  HANDLE AddPrinter(const std::u16string& krstrName, const std::u16string& krstrProductId = u"ABCD",
                    const std::u16string& krstrDependentFiles = std::u16string(),
                    const std::u16string& krstrManufacturer = u"Ordan",
                    const std::u16string& krstrPersonality = u"pclxl");
  // Installs a driver only; its data file and dependent files as given.
  void AddDriver(const std::u16string& krstrDriver, const std::u16string& krstrDataFile,
                 const std::u16string& krstrDependentFiles, const std::u16string& krstrManufacturer = u"Ordan");
  static CXString ProductCabPath(const std::u16string& krstrProductId = u"ABCD");
  // The public DCP folder of the product, with "V5.0" when asked.
  static CXString PublicFolder(const std::u16string& krstrProductId = u"ABCD", bool fVersioned = true);
  static std::u16string DefaultDependentFiles();

  std::vector<HANDLE> m_vecHandles;
};

}  // namespace pdtest
