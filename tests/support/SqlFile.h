#pragma once

#include <filesystem>
#include <string>

namespace rollway::testing {

// Runs `sql` on the SQLite file at `file`, from outside the game, as a fixture is made; a
// refusal fails the test.
void ExecSql(const std::filesystem::path& file, const std::string& sql);

}  // namespace rollway::testing
