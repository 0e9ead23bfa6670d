#include "IStream.h"

IStream::IStream() = default;
IStream::~IStream() = default;
