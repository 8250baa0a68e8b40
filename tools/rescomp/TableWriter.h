// Writes the compiled resources as a C++ source file that defines
// platform::findResource over a constant table, so that every program and
// test finds its resources inside its own file; and the names the script
// gives its ids as a header of constants, so that the code names them.
#pragma once
#include <string>
#include <vector>

#include "tools/rescomp/ResourceScript.h"

// Both write only when the text differs from what the file holds already, so an
// unchanged script does not rebuild everything that links the table.
bool writeResourceTable(const std::vector<CompiledResource>& resources, const std::string& path, std::string& error);
bool writeResourceIds(const std::vector<NamedId>& names, const std::string& path, std::string& error);
