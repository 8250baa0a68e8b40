// The headless program's HTTP library: the real one over libcurl, so that a
// run can submit to a server on loopback, unless --http-missing plays a
// machine without it.
#pragma once
#include <string>

namespace headless {

// The name of one of the seven entry points to report as missing, for
// tests of an incomplete library; empty: none.
extern std::string httpMissingFunction;

} // namespace headless
