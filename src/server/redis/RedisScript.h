#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rollway::server {

// A Lua script that Redis runs by its SHA-1 (EVALSHA), so that its text crosses the wire only
// when a node does not know it yet: a connection answered NOSCRIPT sends that command again as
// EVAL, which also teaches the node the script. Scripts live as long as the program (make them
// function-local statics); every connection knows each one made by its digest.
class RedisScript {
 public:
  explicit RedisScript(std::string text);

  // EVALSHA DIGEST numkeys KEYS... ARGV...
  std::vector<std::string> Command(const std::vector<std::string>& keys,
                                   const std::vector<std::string>& arguments) const;
  // The EVAL form of an EVALSHA command of a script made here; nothing for any other command.
  static std::optional<std::vector<std::string>> AsEval(const std::vector<std::string>& command);

 private:
  std::string digest_;
};

}  // namespace rollway::server
