#pragma once
// Converts between the platform features of a DEVMODE (the FEAT_MS_ rows of a
// strategy's vector of features) and the settings of a model: declares their
// values and defaults, copies the DEVMODE into the current or default
// settings, and writes the current settings, or a saved-settings list, back.
// Input bin, duplex, edge-to-edge and colour mode follow rules of their own;
// the paper fields follow the paper-size rules (ApplyPaperSettings and the
// paper-size setters). Strategy, XDevmode and services are not owned.
//
// Failures: a platform bin without a tray value throws
// ExceptionMicrosoftDevmodeValueMappingFailed; an impossible paper size
// ExceptionInvalidPaperSizeData, a form name of 32 characters or more
// ExceptionInvalidFormName (the DEVMODE unchanged). Unknown feature rows are
// reported and skipped; exceptions of the strategy and the model propagate.
#include <set>

#include "DataModelIds.h"
#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class AttributeBytesReader;
class CXString;
class DataModelFeatureServices;
class ICapabilitiesIntegrator;
class ListOfFeaturesRef;
class MediaHandler;
class MsDevmodeBase;
class SourceDataIntegratorInterfaces;
class XDevmode;
struct MsFeatureRow;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class MsDevmodeValueMapper {
 public:
  // Write-back modes: every in-model feature, only public fields, only the
  // core driver's private ones, every feature but the paper size.
  enum : int { MODE_ALL = 0, MODE_PUBLIC_ONLY = 1, MODE_PRIVATE_ONLY = 2, MODE_ALL_BUT_PAPER = 3 };

  MsDevmodeValueMapper(MsDevmodeBase& roStrategy, XDevmode& roDevmode,
                       ApplicationFeatureServicesBase* pApplicationFeatureServices);
  MsDevmodeValueMapper(const MsDevmodeValueMapper&) = delete;
  MsDevmodeValueMapper& operator=(const MsDevmodeValueMapper&) = delete;

  // Slot order is fixed: 15 slots.
  virtual ~MsDevmodeValueMapper();
  virtual LONG GetMsOptionFeatureDefaultValueAsDmValue(DataModelIds::tagFeatureEnum eFeature, bool& rfFound);
  virtual LONG GetMsOptionFeatureDefaultValueAsValueEnum(DataModelIds::tagFeatureEnum eFeature, bool& rfFound);
  // iWhich as the strategy's: 0 the DEVMODE value, 1 the value enumerator.
  virtual LONG GetMsOptionFeatureDefaultValue(DataModelIds::tagFeatureEnum eFeature, int iWhich, bool& rfFound);
  virtual LONG GetMsOptionFeatureCurrentValue(DataModelIds::tagFeatureEnum eFeature);
  virtual LONG GetMsIntegerFeatureCurrentValue(DataModelIds::tagFeatureEnum eFeature);
  // Copies the form name (it may be the DEVMODE's own) and writes with
  // normalisation on.
  virtual void SetMsPaperSizeFeaturesCurrentValues(DataModelIds::PageSizeTypeEnum eType, SHORT sMsPaperId,
                                                   SHORT sWidth, SHORT sLength, LPCWSTR pszFormName);
  // Width and length in tenths of a millimetre.
  virtual void SetMsPaperSizeFeaturesCurrentValues(DataModelIds::PageSizeTypeEnum eType, SHORT sMsPaperId,
                                                   SHORT sWidth, SHORT sLength, LPCWSTR pszFormName,
                                                   bool fNormalize);
  // The strategy's write (as value enumerator), then the colour synchronisation.
  virtual void SetMsOptionFeatureValue(DataModelIds::tagFeatureEnum eFeature, LONG lValueEnum);
  virtual void SetMsIntegerFeatureValue(DataModelIds::tagFeatureEnum eFeature, LONG lValue);
  virtual void SetApplicationFeatureServices(ApplicationFeatureServicesBase* pApplicationFeatureServices);
  // Points the strategy, the services and the XDevmode at another DEVMODE;
  // false without one (nothing changes) or when the XDevmode finds no
  // private part.
  virtual bool Reinitialize(DEVMODEW* pPublicDevmode);
  virtual void Dump();
  // Model to DEVMODE; fUseDefaults makes unspecified values take their defaults.
  virtual void GetCurrentSettingsAndWriteToMsDevmode(DataModelFeatureServices& roFeatureServices, int iMode,
                                                     bool fUseDefaults);
  // A saved-settings list to DEVMODE; the paper size is never written.
  virtual void GetCurrentSettingsFromSavedSettingsAttributeBytesAndWriteToMsDevmode(AttributeBytesReader& roReader,
                                                                                     int iMode);

  // dmDefaultSource 15 (automatic) or a tray the services support stays;
  // another becomes 15 and the answer is false.
  bool NormalizeAndMakeDevmodeInputBinValid();
  // The paper normalisation of the XDevmode over the strategy's DEVMODE.
  bool NormalizeDevmodePaperSizeSettings();
  // The DEVMODE's paper into the target settings (default or current).
  void ApplyPaperSettings(ListOfFeaturesRef& roTarget, MediaHandler& roMediaHandler);
  DataModelIds::tagValueEnum GetValuEnumFromMsInputBinId(unsigned int uiMsBinId);
  bool IsMsFeatureAvailable(DataModelIds::tagFeatureEnum eFeature);
  void AddMsFeaturesAsSupportedAndRequired(ICapabilitiesIntegrator& roCapabilities);
  void AddMsFeatureValueCapabilities(ICapabilitiesIntegrator& roCapabilities);
  void SetMsFeatureDefaults(SourceDataIntegratorInterfaces& roIntegrator);
  // The booklet constraint (when negative image is supported).
  void AddMsFeatureConstraints(SourceDataIntegratorInterfaces& roIntegrator);
  // DEVMODE to current settings; mode 1 only orientation, scale and
  // resolution (and the paper, read in every mode).
  void SetMsFeatureCurrentSettings(DataModelFeatureServices& roFeatureServices, int iMode);
  void SetInputTrayFromDevmode(DataModelFeatureServices& roFeatureServices);
  // One colour per job, once the DEVMODE's dmColor is in the model: where
  // the colour mode or the colour effects ask for monochrome, both do.
  static void OneColorForTheJob(DataModelFeatureServices& roFeatureServices);
  // Mirrors a colour-mode write into the other colour feature.
  void SynchronizeMsColorModeFeatures(DataModelIds::tagFeatureEnum eFeature, LONG lValue);

  // The job's settings (a model's export, as item 1 carries it) answer the
  // current value of every feature the model holds that has a public field
  // (sides, copies, collation, orientation, colour, resolution), so that
  // every part reading through here says what the model says, whatever the
  // public fields say. A feature the settings leave unspecified, or that
  // was written here since, is read from the DEVMODE; so are the paper and
  // the tray, which the pages change. Null unbinds; not owned.
  void AnswerFromJobSettings(const AttributeBytesReader* kpoJob);
  // The current value as the DEVMODE counts it (dmDuplex, dmColor, dmCopies,
  // dmPrintQuality in the high word of the resolution); lWithout when it
  // cannot be read, a value the driver's table lacks among them.
  LONG GetMsFeatureCurrentDmValue(DataModelIds::tagFeatureEnum eFeature, LONG lWithout);

  MsDevmodeBase& GetStrategy() const { return m_roStrategy; }
  XDevmode& GetXDevmode() const { return m_roDevmode; }
  ApplicationFeatureServicesBase* GetApplicationFeatureServices() const { return m_pApplicationFeatureServices; }

 protected:
  // The feature's name from the vector, or "(unrecognized feature)".
  CXString FeatureName(DataModelIds::tagFeatureEnum eFeature) const;
  bool VectorHolds(DataModelIds::tagFeatureEnum eFeature) const;
  // A row the tables name but the model cannot handle: reported with the
  // format (feature name, number) and passed over by the caller.
  bool SkipsUnrecognizedRow(const MsFeatureRow& krRow, LPCWSTR pszFormat) const;
  // Whether a write-back in the mode takes the row (unrecognized rows reported).
  bool WriteBackTakesRow(const MsFeatureRow& krRow, int iMode) const;
  // dmDefaultSource for a tray value: 15 for unspecified or automatic.
  DWORD MsTrayIdForTray(DataModelIds::tagValueEnum eTray, bool fThroughServices, MediaHandler* pMediaHandler);

  MsDevmodeBase& m_roStrategy;
  XDevmode& m_roDevmode;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServices;

 private:
  // The job's value of the feature, when its settings hold one.
  bool JobSettingsValue(DataModelIds::tagFeatureEnum eFeature, LONG& rlValue) const;
  // The value a model's export (the job's settings, item 1) holds for a
  // feature with a public field, when it holds one.
  static bool HeldValue(const AttributeBytesReader& kroJob, DataModelIds::tagFeatureEnum eFeature, LONG& rlValue);
  // The DEVMODE's own private part's (item 1's) value, as HeldValue reads
  // it, and its media-col/input-tray; false when it holds none or does not
  // decode.
  bool PrivatePartValue(DataModelIds::tagFeatureEnum eFeature, LONG& rlValue) const;
  void WrittenHere(DataModelIds::tagFeatureEnum eFeature);

  const AttributeBytesReader* m_kpoJobSettings = nullptr;
  std::set<DataModelIds::tagFeatureEnum> m_setWrittenHere;
};
