// The headless program's HTTP exchange: the real one over libcurl, so that
// a run can submit to a server on loopback, unless --http-missing plays a
// machine without it.
#pragma once
#include <string>

namespace headless {

// The name of a call to report the library as lacking, for tests of an
// incomplete library; empty: none.
extern std::string httpMissingFunction;

} // namespace headless
