#include "AttributeValueFactory.h"

#include "BooleanValue.h"
#include "BytesValue.h"
#include "DateTimeValue.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "PageSizeValue.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "StringValue.h"

OdqUniquePtr<AttributeValue> AttributeValueFactory::CreateAttributeValue(AttributeValue::AttributeValueEnum avteSyntax) const {
  X_ASSERT((AttributeValue::AVTE_UNSPECIFIED != avteSyntax),
           u"The specified syntax, AVTE_UNSPECIFIED, doesn't correspond to an AttributeValue-derived class!");
  AttributeValue* po = nullptr;
  switch (avteSyntax) {
    case AttributeValue::AVTE_OPTION: po = new OptionValue(); break;
    case AttributeValue::AVTE_INTEGER: po = new IntegerValue(); break;
    case AttributeValue::AVTE_DIMENSION: po = new DimensionValue(); break;
    case AttributeValue::AVTE_STRING: po = new StringValue(); break;
    case AttributeValue::AVTE_BOOLEAN: po = new BooleanValue(); break;
    case AttributeValue::AVTE_RANGEOFINTEGER: po = new RangeOfIntegerValue(); break;
    case AttributeValue::AVTE_RANGEOFDIMENSION: po = new RangeOfDimensionValue(); break;
    case AttributeValue::AVTE_PAGESIZE: po = new PageSizeValue(); break;
    case AttributeValue::AVTE_RESOLUTION: po = new ResolutionValue(); break;
    case AttributeValue::AVTE_LISTOFVALUES: po = new ListOfValues(); break;
    case AttributeValue::AVTE_LISTOFATTRIBUTES: po = new ListOfAttributes(); break;
    case AttributeValue::AVTE_BYTES: po = new BytesValue(); break;
    case AttributeValue::AVTE_DATETIME: po = new DateTimeValue(); break;
    default:
      X_THROW(ExceptionUnhandledSyntax, u"Unhandled AttributeValue syntax (%ld/0x%lx).", static_cast<LONG>(avteSyntax),
              static_cast<LONG>(avteSyntax));
  }
  return OdqUniquePtr<AttributeValue>(po);
}
