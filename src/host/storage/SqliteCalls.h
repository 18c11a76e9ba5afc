#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rollway::sqlite {

// SQLite's refusals of a file are the file's fault, except these, which blame the machine or
// another program: the file is then left as it is.
bool BlamesTheMachine(int rc);

// Line breaks in `text` (SQLite's findings come on several) joined with "; ".
std::string OneLine(std::string_view text);
// `path` in double quotes, as the error lines name files.
std::string Quoted(const std::filesystem::path& path);
std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix);

// A connection with extended result codes; throws PreferencesError naming the file.
sqlite3* Open(const std::filesystem::path& path, int flags);
// Throw PreferencesError with SQLite's message.
void Exec(sqlite3* db, const char* sql);
void Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt);
// Runs a prepared statement to its end and resets it; false (with the message, unless one is
// there already) on failure.
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string& failure);

}  // namespace rollway::sqlite
