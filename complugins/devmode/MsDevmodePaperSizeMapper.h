#pragma once
// The paper-size operations of the DEVMODE value mapper: the DEVMODE's paper
// (dmPaperSize, width, length, dmFormName and the dmFields bits that say
// which of them count) read into the model's media size, and a model page
// size written into the DEVMODE so that applications reading its fields see
// one consistent paper. It keeps no state: it works on the mapper's
// strategy (its DEVMODE and public paper features) and its application
// feature services, both borrowed, so a mapper makes one for each call with
// what it holds at that moment.
//
// Failures: a write with inconsistent dimensions throws
// ExceptionInvalidPaperSizeData, a form name of 32 or more characters
// ExceptionInvalidFormName; the DEVMODE is then left as it was. A read that
// finds no candidate page size leaves the model unchanged.
#include "DataModelIds.h"
#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class ListOfFeaturesRef;
class MediaHandler;
class MsDevmodeBase;

class MsDevmodePaperSizeMapper {
 public:
  // The printer handle given to the normalisation is that of the services
  // (the invalid handle without them).
  MsDevmodePaperSizeMapper(MsDevmodeBase& roStrategy, ApplicationFeatureServicesBase* pApplicationFeatureServices);
  MsDevmodePaperSizeMapper(const MsDevmodePaperSizeMapper&) = delete;
  MsDevmodePaperSizeMapper& operator=(const MsDevmodePaperSizeMapper&) = delete;

  // The DEVMODE's paper into the target settings (the default settings when
  // the target's instance is SETTINGS_DEFAULT, else the current ones): a
  // page size chosen by id (1 to 118), form name, dimensions, or other id,
  // rated by id, millimetre sides and form name; none rated falls back to the
  // model's own size or the best match of the sides.
  void ApplyPaperSettings(ListOfFeaturesRef& roTarget, MediaHandler& roMediaHandler);

  // A paper size into the strategy's DEVMODE: a transient type (or a
  // DEVMODE already holding a user size by dimensions) as paper 256 with
  // dimensions; otherwise the id with its sides and, for a changed id, the
  // form name (maker-custom sizes keep the dimension bits and lose the
  // name). With fNormalize the normalisation runs afterwards. Width and
  // length in tenths of a millimetre; the form name may be null (empty).
  void SetMsPaperSizeFeaturesCurrentValues(DataModelIds::PageSizeTypeEnum eType, SHORT sMsPaperId, SHORT sWidth,
                                           SHORT sLength, LPCWSTR pszFormName, bool fNormalize);
  // The same, normalising; the form name is copied first, so it may point
  // into the DEVMODE itself.
  void SetMsPaperSizeFeaturesCurrentValues(DataModelIds::PageSizeTypeEnum eType, SHORT sMsPaperId, SHORT sWidth,
                                           SHORT sLength, LPCWSTR pszFormName);

  // XDevmode::NormalizeAndMakeDevmodePaperSizeSettingsValid on the
  // strategy's current DEVMODE (wrapped, so its names are cut at character
  // 31); its result. A strategy without a DEVMODE throws
  // ExceptionInvalidArgumentNullPointer.
  bool NormalizeDevmodePaperSizeSettings();

 private:
  MsDevmodeBase& m_roStrategy;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServices;
};
