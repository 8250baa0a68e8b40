// The schema as numbered steps. A database records the steps it has taken
// in schema_migrations; each backend runs the steps it lacks, in order, each
// in one transaction with its record.
#pragma once
#include <string>
#include <vector>

struct Migration {
    int version;
    std::vector<std::string> sqlite;
    std::vector<std::string> postgresql;
};

const std::vector<Migration>& migrations();
