#pragma once

#include "services/token_protector.h"

#include <memory>

// The store of this platform: DPAPI and the settings store on Windows, the OS credential store
// (QtKeychain) elsewhere.
std::unique_ptr<TokenProtector> makePlatformTokenProtector();
