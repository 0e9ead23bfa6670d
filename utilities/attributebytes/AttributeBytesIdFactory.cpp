#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesIdFactory.h"

#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesNewCapabilityId.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"

AttributeBytesIdFactory::AttributeBytesIdFactory() = default;

AttributeBytesIdFactory::~AttributeBytesIdFactory() = default;

std::unique_ptr<AttributeBytesId> AttributeBytesIdFactory::CreateAttributeBytesId(
    AttributeBytesId::AttributeBytesIdEnum abideType) const {
  std::unique_ptr<AttributeBytesId> poId;
  switch (abideType) {
    case AttributeBytesId::ABIDE_FEATURE:
      poId = std::make_unique<AttributeBytesFeatureId>();
      break;
    case AttributeBytesId::ABIDE_NEWFEATURE:
      poId = std::make_unique<AttributeBytesNewFeatureId>();
      break;
    case AttributeBytesId::ABIDE_VALUE:
      poId = std::make_unique<AttributeBytesValueId>();
      break;
    case AttributeBytesId::ABIDE_NEWVALUE:
      poId = std::make_unique<AttributeBytesNewValueId>();
      break;
    case AttributeBytesId::ABIDE_LISTOFVALUESITEM:
      poId = std::make_unique<AttributeBytesListOfValuesItemId>();
      break;
    case AttributeBytesId::ABIDE_CAPABILITY:
      poId = std::make_unique<AttributeBytesCapabilityId>();
      break;
    case AttributeBytesId::ABIDE_NEWCAPABILITY:
      poId = std::make_unique<AttributeBytesNewCapabilityId>();
      break;
    case AttributeBytesId::ABIDE_NAMESPACE:
      poId = std::make_unique<AttributeBytesNameSpacesId>();
      break;
    case AttributeBytesId::ABIDE_UNSPECIFIED:
    default: {
      X_ASSERT(
          (AttributeBytesId::ABIDE_UNSPECIFIED != abideType),
          u"The specified type, ABIDE_UNSPECIFIED, doesn't correspond to an AttributeBytesId-derived class!");
      const LONG lType = static_cast<LONG>(abideType);
      X_THROW(ExceptionUnhandledSyntax, u"Unhandled AttributeBytesId type, %s (%ld/0x%lx).",
              AttributeBytesId::GetDebugDisplayString(abideType).GetLpcwstr(), lType, lType);
    }
  }
  poId->Dump(false);
  return poId;
}

#undef ORDAN_FILE_CATEGORIES
