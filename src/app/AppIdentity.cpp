/*
 * Supplies the fixed window title and the store page address that the build must define.
 */
#include "app/AppIdentity.h"

#ifndef OCTOTAP_STORE_URL
#error "OCTOTAP_STORE_URL must be defined by the build (the store page of the game)"
#endif

namespace octotap {

const char* AppIdentity::windowTitle() { return "Octotap"; }

const char* AppIdentity::storePageUrl() { return OCTOTAP_STORE_URL; }

}  // namespace octotap
