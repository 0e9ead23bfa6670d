#pragma once
// Owned by the UI data source: keeps a few interface features in step with
// the job - the booklet dialog's media remembered and restored, two flags
// derived from two-sided printing and booklet finishing, and, on models whose
// front cover prints on both sides but not on the back alone, the covers'
// printed/not-printed choice mapped to and from their cover type.
#include "DataModelIds.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;
class ListOfFeaturesRef;
class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;

class PANELKIT_API UIMiscHandler : public IObserver {
 public:
  UIMiscHandler() = default;
  ~UIMiscHandler() override;
  UIMiscHandler(const UIMiscHandler&) = delete;
  UIMiscHandler& operator=(const UIMiscHandler&) = delete;

  void setStringGenerator(UIDataDrivenStringGenerator* p) { m_pStringGenerator = p; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

  // Once, with the current settings (not used) and the model's services.
  void initialize(const ListOfFeaturesRef& kroCurrent, FeatureServices* pFeatureServices);
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  bool isPrintedCoverMappingOn() const { return m_bPrintedCoverMapping; }
  bool isInitialized() const { return m_pFeatureServices != nullptr; }

 private:
  void rememberBookletMedia();
  void restoreBookletMedia();
  void syncBookletFinishingNotAllowed();
  void syncDuplexOneSidedAndDisabled();
  void applyPrintedCoverToCoverType();
  void applyCoverTypeToPrintedCover();
  bool isSidesLockedOneSided();

  FeatureServices* m_pFeatureServices = nullptr;
  bool m_bPrintedCoverMapping = false;
  DataModelIds::tagValueEnum m_eBookletMediaSize = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eBookletMediaType = DataModelIds::VAL_UNSPECIFIED;
  UIDataDrivenStringGenerator* m_pStringGenerator = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
