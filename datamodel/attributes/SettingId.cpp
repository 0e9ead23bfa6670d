/*
 * Recognises a list of collections by its outer and item syntaxes.
 */
#include "SettingId.h"

bool SettingId::IsListOfValuesOfListOfAttributes() const {
  return GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES;
}
