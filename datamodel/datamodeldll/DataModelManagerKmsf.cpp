// A printer's self-describing reply, imported into the capabilities and the
// current settings inside one transaction.
#include <exception>
#include <memory>

#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "DataModelManager.h"
#include "DefaultSettings.h"
#include "ExecutionContextLifetime.h"
#include "OrdanException.h"
#include "Settings.h"
#include "TransactionRef.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Imports a printer's reply so that the capabilities and the current settings either take it whole
// or return to what they were. ImportKmsfDocument opens a transaction, copies both settings, runs
// a translator over the buffer and, on an exception, reports it and copies the old values back.
// Observers are notified on success and failure alike, with validation around that if asked for,
// and the transaction is closed last with the outcome.
const char16_t kszMethod[] = u"DataModelManager::ImportKmsfDocument";

// A null kpoException stands for something thrown that is not a std::exception. Both handlers pass
// text prepared before the import, so the report does not depend on the failed translator.
void ReportFailedImport(const std::exception* kpoException, int iLine, const CXString& krcsOperation,
                        const CXString& krcsRequested) {
  OrdanException::DisplayExceptionMessage(
      false, false, kpoException, CXString(u"datamodel/datamodeldll/DataModelManager"), iLine,
      CXString(kszMethod), &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr, CXString(),
      CXString::FormatString(u"Importing Kmsf for Operation: %s, Requested Attributes: %s\r\n",
                             krcsOperation.GetLpcwstr(), krcsRequested.GetLpcwstr()));
}

}  // namespace

void DataModelManager::ImportKmsfDocument(const ByteBuffer& kroDocument, bool fValidate,
                                          const std::vector<CXString>& krvcsRequestedAttributes,
                                          const ValueId& kroOperation,
                                          AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                          AttributeTranslator::ImportListOfValuesActionEnum eAction) {
  CXString csRequested;
  for (const CXString& krcs : krvcsRequestedAttributes) {
    // The space is added only once there is text: "A" and "B" give "A B", with no blank at either
    // end. An empty list becomes "<None>" below.
    if (!csRequested.IsEmpty()) csRequested += CXString(u" ");
    csRequested += krcs;
  }
  if (csRequested.IsEmpty()) csRequested = CXString(u"<None>");
  const CXString kcsOperation = kroOperation.GetDumpDisplayString(false);
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_IMPORT_KMSF, CXString(__FILE__), CXString(kszMethod), static_cast<DWORD>(__LINE__), false,
      CXString::FormatString(u"Operation: %s, Requested Attributes: %s", kcsOperation.GetLpcwstr(),
                             csRequested.GetLpcwstr())));
  // The printer's answer is no user's change: a cancel of the sheets open
  // meanwhile, or an undo, leaves it (a failed one is undone here).
  const OdqUniquePtr<TransactionRef> kapoTransaction = GetOpenApartTransactionRef();

  Settings& roCapabilities = GetCapabilitiesRef().GetCapabilitiesSettings();
  Settings& roCurrent = GetCurrentSettingsRef();
  // A reply that fails half-way must not leave half of it in the model: the
  // two instances it may change are put back from these copies.
  const Settings koCapabilitiesBefore(roCapabilities);
  // Both copies must be taken before the translator runs, since it writes into the live objects.
  const Settings koCurrentBefore(roCurrent);
  OdqUniquePtr<DvcfTranslator> apoTranslator;
  bool fSucceeded = false;
  try {
    // Unlike GetDvcfTranslator, this uses the active defaults and does not fully populate.
    apoTranslator = CreateDvcfTranslator(DvcfTranslator::EDVCF_KMSF, krvcsRequestedAttributes, kroOperation,
                                         DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
                                         DvcfTranslator::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT);
    apoTranslator->ImportFromBuffer(kroDocument, eSource, eAction);
    // Reached only if nothing threw, so this one flag decides both the restore and how the
    // transaction closes.
    fSucceeded = true;
  } catch (const std::exception& kroException) {
    ReportFailedImport(&kroException, __LINE__, kcsOperation, csRequested);
  } catch (...) {
    // Catching everything else keeps any other exception type from skipping the restore below.
    ReportFailedImport(nullptr, __LINE__, kcsOperation, csRequested);
  }
  if (!fSucceeded) {
    // The old values are assigned into the existing objects, so references to them held elsewhere
    // stay valid.
    roCapabilities = koCapabilitiesBefore;
    roCurrent = koCurrentBefore;
  }

  if (fValidate) {
    // This runs after a failed import too, on the restored settings. Observers told of the first
    // pass may change settings again, so a second pass and a second notification follow.
    ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
    NotifyObservers();
    ExecutionContextLifetime oAfterEngine(std::make_unique<BasicExecutionContext>(
        ECIE_CURRENT_SETTINGS_CAPABILITIES_VALIDATION_AFTER_CONSTRAINT_ENGINE, CXString(__FILE__),
        CXString(kszMethod), static_cast<DWORD>(__LINE__), false, CXString()));
    ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
    NotifyObservers();
  } else {
    NotifyObservers();
  }
  // The pointer can be null, in which case there is nothing to close. Closing comes last so that
  // changes made by validation and observers fall inside the transaction.
  if (kapoTransaction) kapoTransaction->Close(fSucceeded);
}
