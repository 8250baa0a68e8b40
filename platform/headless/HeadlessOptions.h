// Switches of the headless program that more than one backend module reads.
#pragma once

namespace headless {

// --http-missing: the HTTP library cannot be loaded.
extern bool httpMissing;

} // namespace headless
