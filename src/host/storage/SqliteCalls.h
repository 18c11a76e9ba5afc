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

// Empty when the folder that holds `file` can be written; else why not, in the system's words.
std::string WhyFolderUnwritable(const std::filesystem::path& file);
// In a folder that cannot be written SQLite can make neither a log nor the index that readers of
// a log share, and reading a file in WAL mode needs both. A file with no log beside it holds all
// its rows, so it is read as from read-only media instead (immutable): nothing is locked and
// nothing is made beside it. A file with a log is read as usual, which works while its index is
// there too.
bool ReadsAsReadOnlyMedium(const std::filesystem::path& path);
// `path` as a URI filename for that reading; open it with SQLITE_OPEN_READONLY | SQLITE_OPEN_URI.
std::string ReadOnlyMediumUri(const std::filesystem::path& path);

// A connection with extended result codes; throws PreferencesError naming the file.
sqlite3* Open(const std::filesystem::path& path, int flags);
// Likewise, read as from read-only media.
sqlite3* OpenReadOnlyMedium(const std::filesystem::path& path);
// Throw PreferencesError with SQLite's message.
void Exec(sqlite3* db, const char* sql);
void Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt);
// Runs a prepared statement to its end and resets it; false (with the message, unless one is
// there already) on failure.
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string& failure);

}  // namespace rollway::sqlite
