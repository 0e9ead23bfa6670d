#pragma once
// The display strings of data-model features and values for one printer
// model: which string of the thread's text library a feature or value
// shows, with the model's own wording where it has one. Strings set at run
// time (SetStringForValue) come first.
#include <map>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ProductData;
namespace DataModelIds {
enum tagFeatureEnum : int32_t;
enum tagValueEnum : int32_t;
}  // namespace DataModelIds

class TOOLBASE_API ProductStringLoader {
 public:
  // The product data is not owned and must outlive the loader.
  explicit ProductStringLoader(ProductData& roProductData);
  ProductStringLoader(const ProductStringLoader& kroOther);
  ProductStringLoader(ProductStringLoader&& rroOther) noexcept;
  ~ProductStringLoader();
  ProductStringLoader& operator=(const ProductStringLoader&) = delete;

  // The product data once it has been initialised, else null.
  ProductData* GetProductDataPointer();

  // The text of a string id; empty (after a failed check) when the library
  // has none.
  CXString LoadStringW(UINT uId);
  CXString GetStringForFeature(DataModelIds::tagFeatureEnum eFeature);
  CXString GetStringForValue(DataModelIds::tagValueEnum eValue);
  // The text id of a colour mode (colour, or black and white) as the sheets'
  // options name it, for the device's restrictions and the sheets' colour
  // wording alike: a product of the Tarvos family that prints no colour
  // words its colour option otherwise.
  static UINT ColourModeTextId(DataModelIds::tagValueEnum eValue, DataModelIds::tagValueEnum eFamily,
                               bool fColorSupported);
  // The first text set for a value stays for the life of the loader.
  void SetStringForValue(DataModelIds::tagValueEnum eValue, CXString csText);

 private:
  CXString GetFeederTrayString(UINT uFeeder, UINT uTray);

  ProductData* m_pProductData;
  std::map<DataModelIds::tagValueEnum, CXString> m_mapValueStrings;
};
