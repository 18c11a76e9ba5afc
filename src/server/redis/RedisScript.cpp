/*
 * Keeps a process-wide table from digest to script text. Making a script fills it, Command refers
 * to the script by digest alone, and AsEval looks the text up again when a node lacks it. The
 * table's mutex lets scripts be made while connections look others up.
 */
#include "server/redis/RedisScript.h"

#include <map>
#include <mutex>

#include "server/Tokens.h"

namespace rollway::server {
namespace {

// Every script made, by digest: a connection's NOSCRIPT fallback needs the text back.
struct Known {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> texts;
};

Known& KnownScripts() {
  // Built on first use, so it exists before the first script, even one made during static
  // initialisation.
  static Known known;
  return known;
}

}  // namespace

RedisScript::RedisScript(std::string text) : digest_(tokens::Sha1Hex(text)) {
  Known& known = KnownScripts();
  std::lock_guard lock(known.mutex);
  // The digest was taken before the text is moved away. Making the same text twice keeps the first
  // entry.
  known.texts.emplace(digest_, std::move(text));
}

std::vector<std::string> RedisScript::Command(const std::vector<std::string>& keys,
                                              const std::vector<std::string>& arguments) const {
  std::vector<std::string> command;
  command.reserve(3 + keys.size() + arguments.size());
  command.push_back("EVALSHA");
  command.push_back(digest_);
  // The key count tells Redis where keys end: two keys and one argument give EVALSHA, digest, 2,
  // k1, k2, a1.
  command.push_back(std::to_string(keys.size()));
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

std::optional<std::vector<std::string>> RedisScript::AsEval(
    const std::vector<std::string>& command) {
  if (command.size() < 3 || command[0] != "EVALSHA") {
    return std::nullopt;
  }
  Known& known = KnownScripts();
  std::lock_guard lock(known.mutex);
  const auto text = known.texts.find(command[1]);
  if (text == known.texts.end()) {
    return std::nullopt;
  }
  // EVAL has the same layout, so just the first two words change.
  std::vector<std::string> eval = command;
  eval[0] = "EVAL";
  eval[1] = text->second;
  return eval;
}

}  // namespace rollway::server
