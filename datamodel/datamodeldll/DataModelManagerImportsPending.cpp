// Stand-ins for the manager's state, document and Kmsf members until their
// own sources land (they replace this file): each refuses the call.
#include "AttributeBytesListTranslator.h"
#include "DataModelManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"

namespace {

// Refuses a set of manager calls by throwing ExceptionUnsupportedFeatureRequest with the name of
// the method that was called. Each definition forwards straight to this helper without reading its
// arguments, so the model is unchanged when the exception leaves. The noreturn attribute lets the
// methods that have a result end without a return statement.
[[noreturn]] void NotYetThere(const char16_t* kpszMethod) {
  X_THROW(ExceptionUnsupportedFeatureRequest, u"%s is not available in this build.", kpszMethod);
}

}  // namespace

// The parameters stay unnamed because none is read; the document is not even looked at before the
// throw.
void DataModelManager::ImportKmsfDocument(const ByteBuffer&, bool, const std::vector<CXString>&,
                                          const ValueId&, AttributeTranslator::SourceOfTranslatorDataEnum,
                                          AttributeTranslator::ImportListOfValuesActionEnum) {
  NotYetThere(u"DataModelManager::ImportKmsfDocument");
}

// No null translator can come back from here: the call ends in the exception, so callers need a
// handler, not a null test.
OdqUniquePtr<DvcfTranslator> DataModelManager::GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum) {
  NotYetThere(u"DataModelManager::GetDvcfTranslator");
}

void DataModelManager::ImportCBRs(const ByteBuffer&) { NotYetThere(u"DataModelManager::ImportCBRs"); }

// Both overloads report the same name, so the message does not tell a path import from a buffer
// import.
void DataModelManager::ImportXmlConstraints(const CXString&) {
  NotYetThere(u"DataModelManager::ImportXmlConstraints");
}

void DataModelManager::ImportXmlConstraints(const ByteBuffer&) {
  NotYetThere(u"DataModelManager::ImportXmlConstraints");
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelManager::GetAttributeBytesListTranslatorForCapabilities(
    DataModelIds::FeaturesParticipatingInFormatEnum) {
  NotYetThere(u"DataModelManager::GetAttributeBytesListTranslatorForCapabilities");
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelManager::GetAttributeBytesListTranslatorForActiveDefaults(
    DataModelIds::FeaturesParticipatingInFormatEnum) {
  NotYetThere(u"DataModelManager::GetAttributeBytesListTranslatorForActiveDefaults");
}

// The throw comes before any setting is touched, so there is no partly imported state to undo.
void DataModelManager::ImportDataModelState(const ByteBuffer&,
                                            AttributeTranslator::SourceOfTranslatorDataEnum,
                                            AttributeTranslator::ImportListOfValuesActionEnum,
                                            DataModelIds::FeaturesParticipatingInFormatEnum,
                                            DataModelIds::IncludeOrExcludeContextsEnum,
                                            DataModelIds::IncludeOrExcludeFeaturesEnum) {
  NotYetThere(u"DataModelManager::ImportDataModelState");
}
