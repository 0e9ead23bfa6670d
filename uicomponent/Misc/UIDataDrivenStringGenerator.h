#pragma once
// Display strings made from the model: a record of the model's feature
// services, the product string loader and the product data (none owned).
// Every call reads the model afresh. A control's string request computes its
// text (model and printer names, ranges in the user's unit, passcode hints,
// the eco counter, the fax send time...); options, menu items, trays and fold
// types get their product's names. Misuse (an unknown request or value) is a
// reported check and an empty text.
#include "CXString.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class ListOfFeaturesRef;
class ProductData;
class ProductStringLoader;
class RangeCapability;
class UIFeatureObserverData;
class UIMenuItemBaseData;
class UIOptionData;

class PANELKIT_API UIDataDrivenStringGenerator {
 public:
  enum StringRequestId : int32_t {
    STRING_REQUEST_NONE = 0,
    STRING_REQUEST_UNSPECIFIED = 1,
    STRING_REQUEST_RANGE = 6,
    STRING_REQUEST_MODEL_NAME = 7,
    STRING_REQUEST_PRINTER_NAME = 8,
    STRING_REQUEST_FAX_SEND_TIME = 17,
    STRING_REQUEST_INPUT_TRAY = 26,
    STRING_REQUEST_PASSCODE_LENGTH = 72,
    STRING_REQUEST_SHEETS_SAVED = 83,
    // The units label of a length: "mm" or "in" after the units feature.
    STRING_REQUEST_UNITS_LABEL = 40,
    // The same with the text as a template ("%s" takes the unit).
    STRING_REQUEST_UNITS_IN_TEXT = 41,
  };

  UIDataDrivenStringGenerator(DataModelFeatureServices* pFeatureServices, ProductStringLoader* pStringLoader,
                              ProductData* pProductData)
      : m_pFeatureServices(pFeatureServices), m_pStringLoader(pStringLoader), m_pProductData(pProductData) {}

  // The text of a control: its own text unless the request computes one.
  CXString generateString(const ListOfFeaturesRef& kroContext, const CXString& krcsText, int32_t iRequest,
                          int32_t iFeature) const;
  // A definition's option as the pick-one molecules fill their rows: by its
  // string request when it has one; without one its own text, else the
  // value's display string (the product's, else the dictionary's).
  CXString generateString(const ListOfFeaturesRef& kroContext, const UIOptionData& kroOption) const;
  // One value of a feature-observer list; "" for no data.
  CXString generateString(const ListOfFeaturesRef& kroContext, const UIFeatureObserverData* kpData,
                          DataModelIds::tagValueEnum eValue) const;
  // One option by its request (value, text field, request).
  CXString generateOptionString(const ListOfFeaturesRef& kroContext, int32_t iValue, uint64_t ullText,
                                int32_t iRequest) const;
  // One pop-up menu item.
  CXString generateString(const ListOfFeaturesRef& kroContext, const UIMenuItemBaseData* kpItem) const;
  CXString generateStringForTonerAdjustmentOptions(const CXString& krcsProductCode, DataModelIds::tagValueEnum eValue) const;

  // The word for a setting without value, after where the context lies.
  CXString generateUnspecifiedString(const ListOfFeaturesRef& kroContext, bool fAlternative,
                                     const UIMenuItemBaseData* kpMenuItem) const;
  // The text with text 2575 after it when choosing the media type opens a
  // further dialog.
  CXString addEllipsesIfNecessary(const ListOfFeaturesRef& kroContext, const CXString& krcsText,
                                  DataModelIds::tagValueEnum eValue) const;
  // Fills the first delimited token when it is "%APPNAME%".
  CXString replaceTokens(WCHAR chDelimiter, CXString csText) const;

  // The name of an output bin after the installed finishing units; rfFound
  // says whether there is one.
  CXString generateFinisherSpecificString(DataModelIds::tagValueEnum eValue, bool& rfFound) const;
  // The same name, "" where the product has none or there is no generator.
  static CXString finisherSpecificStringOf(const UIDataDrivenStringGenerator* p, DataModelIds::tagValueEnum eValue);
  CXString generateProductSpecificString(DataModelIds::tagValueEnum eValue) const;
  // The label, a blank and one "*" per passcode character.
  static CXString generateMultiPasscodeString(const CXString& krcsLabel, const CXString& krcsPasscode);
  CXString getPrinterName() const;

  // The name of a tray value; with fMapPrivateTrays an interface tray the
  // device does not offer is named after the device tray it stands for.
  CXString GetInputTrayDisplayString(int32_t iTray, bool fMapPrivateTrays) const;
  static CXString GetCFoldDisplayString(DataModelFeatureServices& roServices);
  static CXString GetZFoldDisplayString(DataModelFeatureServices& roServices);
  static CXString GetBiFoldMultipleDisplayString(DataModelFeatureServices& roServices);

  DataModelFeatureServices* getFeatureServices() const { return m_pFeatureServices; }
  ProductData* getProductData() const { return m_pProductData; }

 protected:
  CXString generateRangeString(const ListOfFeaturesRef& kroContext, DataModelIds::tagFeatureEnum eFeature) const;
  // Text 2253 with the bounds of the page ranges; a capability without
  // ranges (none at all) is reported and shows 0 and 0.
  static CXString generatePageRangeString(const RangeCapability* kpCapability);
  bool requiresFinisherSpecificString() const;
  DataModelIds::tagValueEnum LookupTray(DataModelIds::tagValueEnum eTray) const;
  static bool IsManualFeedPrivateTray(DataModelIds::tagValueEnum eTray);
  CXString GetDraftModeOrTonerSaverString() const;

 private:
  CXString productCode() const;
  CXString productText(UINT uId) const;
  CXString productValueString(int32_t iValue) const;
  CXString valueText(int32_t iValue, int32_t iRequest, const CXString& krcsOwnText, int iOverload,
                     const ListOfFeaturesRef& kroContext, const UIMenuItemBaseData* kpItem) const;
  CXString modelName() const;
  CXString faxSendTime(const ListOfFeaturesRef& kroContext) const;
  CXString passcodeLength(int32_t iFeature) const;
  CXString sheetsSaved() const;

  DataModelFeatureServices* m_pFeatureServices;
  ProductStringLoader* m_pStringLoader;
  ProductData* m_pProductData;
};
