/*
 * Runs SQL on a database file with SQLite's C interface; an error is recorded as a non-fatal
 * failure, so the test goes on.
 */
#include "support/SqlFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace rollway::testing {

void ExecSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
  }
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace rollway::testing
