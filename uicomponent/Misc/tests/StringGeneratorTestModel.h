#pragma once
// A model and a string generator for the display-string tests: the handler
// tests' model (fresh platform root, English texts, a product from map data)
// with the generator over it, and the texts as comparable strings.
#include <memory>
#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "RecordedReports.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"

namespace stringgentest {

using namespace handlertest;

inline std::u16string T(ULONGLONG ull) { return recordedreports::Str(TextResourceLoader::LoadStringW(ull)); }
inline std::u16string S(const CXString& kcs) { return recordedreports::Str(kcs); }

// The generator with its protected members open to the tests.
class TestGenerator : public UIDataDrivenStringGenerator {
 public:
  using UIDataDrivenStringGenerator::UIDataDrivenStringGenerator;
  using UIDataDrivenStringGenerator::generatePageRangeString;
  using UIDataDrivenStringGenerator::generateRangeString;
  using UIDataDrivenStringGenerator::GetDraftModeOrTonerSaverString;
  using UIDataDrivenStringGenerator::IsManualFeedPrivateTray;
  using UIDataDrivenStringGenerator::LookupTray;
  using UIDataDrivenStringGenerator::requiresFinisherSpecificString;
};

class GeneratorModel {
 public:
  // pszMapData: the product's map data ("FAMPATH=FA01;" gives its code).
  explicit GeneratorModel(const char16_t* pszMapData = u"FAMPATH=X0X0;CONTROLLERFAMILY=W;") : m_oModel(pszMapData) {}
  // The generator over the model as built; rebuilt on every call.
  TestGenerator& Build(std::function<void(SourceDataIntegratorInterfaces&)> fnFacts) {
    m_oModel.Build(std::move(fnFacts));
    m_apoLoader = std::make_unique<ProductStringLoader>(m_oModel.Product());
    m_apoGenerator = std::make_unique<TestGenerator>(&m_oModel.Model(), m_apoLoader.get(), &m_oModel.Product());
    return *m_apoGenerator;
  }
  HandlerModel& M() { return m_oModel; }
  DataModelManager& Model() { return m_oModel.Model(); }
  ListOfFeaturesRef Root() { return m_oModel.Model().GetFeatures(); }
  TestGenerator& G() { return *m_apoGenerator; }
  // A request's text at the top of the model.
  std::u16string Request(int iRequest, const CXString& krcsText = CXString(), int iFeature = 1) {
    return S(m_apoGenerator->generateString(Root(), krcsText, iRequest, iFeature));
  }

 private:
  HandlerModel m_oModel;
  std::unique_ptr<ProductStringLoader> m_apoLoader;
  std::unique_ptr<TestGenerator> m_apoGenerator;
};

}  // namespace stringgentest
