#include "DataModelObserverInterfaces.h"

DataModelObserverInterfaces::~DataModelObserverInterfaces() = default;
