#pragma once
// Completes a named-paper list just imported into the current settings when
// the named-paper services announce the import of the printer's or the
// user's stock file: every paper's colour, hole count and recycled attribute
// are brought in line with the device, its page-size option and effective
// media type are derived, its weight option is cleared, and the coating
// summary (sides coated, coating) follows its front and back coatings. Each
// write is a transaction of its own. Made by the handler controller with the
// plug-in's application feature services; keeps no state between imports.
#include <functional>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "PageSize.h"

class ApplicationFeatureServicesBase;
class DataModelFeatureServices;
class Dimension;
class ICapabilitiesIntegrator;
class ValueId;

class HUBMODEL_API NamedPaperImportEventHandler : public IObserver, public DataSource {
 public:
  // How much of the device a completion consults.
  enum ImportFormEnum : int {
    // Colour and hole count checked against the device, a recycled "none"
    // cleared, the effective media type chosen among the offered ones.
    IMPORT_RECONCILED_WITH_DEVICE,
    // The paper's attributes left as imported; the effective media type is
    // its own media type, else the pre-printed or recycled stationery.
    IMPORT_AS_STORED,
  };
  // The page size that best fits width and length for the media type.
  typedef std::function<PageSize(const Dimension&, const Dimension&, const ValueId&)> BestMatchFunction;

  // The services are the plug-in's, not owned; may be null (reported when a
  // paper with a width needs a page size).
  explicit NamedPaperImportEventHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~NamedPaperImportEventHandler() override;
  NamedPaperImportEventHandler(const NamedPaperImportEventHandler&) = delete;
  NamedPaperImportEventHandler& operator=(const NamedPaperImportEventHandler&) = delete;

  // IObserver: the printer's or the user's import event; anything else is ignored.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Completes every paper of the printer's or the user's list in the given
  // form; a missing or empty list writes nothing. Shared with the media
  // handler, which completes without consulting the device.
  static void CompleteImportedPapers(DataModelFeatureServices& roServices, bool fPrinterPapers,
                                     ImportFormEnum eForm, const BestMatchFunction& krfnBestMatch);

 private:
  void ImportNamedPaperList(bool fPrinterPapers);
  // Without the regional fallback and without candidates.
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroMediaType);

  FeatureServices* m_pFeatureServices = nullptr;
  [[maybe_unused]] SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  [[maybe_unused]] ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
