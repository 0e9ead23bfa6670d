#include "AttributeValueLessComparison.h"

#include "AttributeValue.h"

bool AttributeValueLessComparison::operator()(const AttributeValue& kroFirst, const AttributeValue& kroSecond) const {
  return kroFirst.LessThan(kroSecond);
}
