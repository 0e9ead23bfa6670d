#pragma once
// The platform's cryptographic calls in one include.
#include "CryptoHash.h"
#include "CryptoKey.h"
#include "CryptoProvider.h"
#include "CryptoTypes.h"
#include "DataProtection.h"
