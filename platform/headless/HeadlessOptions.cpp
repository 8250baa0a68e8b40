/*
 * Holds the switch that makes exchangeLive report the HTTP library as missing.
 */
#include "platform/headless/HeadlessOptions.h"

namespace headless {

bool httpMissing = false;

} // namespace headless
