/*
 * Draws player names from two fixed word lists and a two-digit number, and recognises exactly the
 * names that can be drawn. Both directions read the same lists, so a drawn name passes the check.
 */
#include "protocol/PlayerNames.h"

#include <algorithm>
#include <array>

namespace rollway::protocol {
namespace {

// Removing or respelling a word makes IsPlayerName refuse names already drawn with it, and
// reordering changes which name a given number yields.
constexpr std::array<std::string_view, 48> kAdjectives = {
    "Brisk", "Bold",   "Bright", "Calm",   "Clever", "Cosmic", "Daring",  "Eager",
    "Fast",  "Fierce", "Gentle", "Glad",   "Golden", "Grand",  "Happy",   "Hardy",
    "Jolly", "Keen",   "Kind",   "Lively", "Lucky",  "Merry",  "Mighty",  "Nimble",
    "Noble", "Plucky", "Proud",  "Quick",  "Quiet",  "Rapid",  "Rolling", "Royal",
    "Shiny", "Silent", "Sleek",  "Smart",  "Snappy", "Speedy", "Steady",  "Sunny",
    "Swift", "Tidy",   "Vivid",  "Wild",   "Wise",   "Witty",  "Zany",    "Zesty"};

constexpr std::array<std::string_view, 48> kAnimals = {
    "Otter",   "Badger", "Beaver", "Bison",  "Camel",  "Cheetah", "Crane",  "Deer",
    "Dolphin", "Eagle",  "Falcon", "Ferret", "Finch",  "Fox",     "Gecko",  "Gull",
    "Hare",    "Hawk",   "Heron",  "Ibis",   "Jaguar", "Koala",   "Lark",   "Lemur",
    "Lynx",    "Marten", "Moose",  "Newt",   "Ocelot", "Owl",     "Panda",  "Parrot",
    "Puffin",  "Quail",  "Rabbit", "Raven",  "Robin",  "Seal",    "Sloth",  "Sparrow",
    "Stoat",   "Swan",   "Tiger",  "Toucan", "Turtle", "Walrus",  "Wombat", "Yak"};

constexpr int kFirstNumber = 10;
constexpr int kNumbers = 90;  // 10..99: always two digits

template <size_t N>
bool Contains(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::string DrawPlayerName(std::uint64_t random) {
  // Each remainder picks one part and each division hands the rest on. For 49, the remainder 1
  // picks "Bold", the quotient 1 picks "Badger", and 0 is left, giving "Bold Badger 10".
  const std::string_view adjective = kAdjectives[random % kAdjectives.size()];
  random /= kAdjectives.size();
  const std::string_view animal = kAnimals[random % kAnimals.size()];
  random /= kAnimals.size();
  const int number = kFirstNumber + static_cast<int>(random % kNumbers);
  return std::string(adjective) + " " + std::string(animal) + " " + std::to_string(number);
}

bool IsPlayerName(std::string_view name) {
  const size_t first = name.find(' ');
  // A missing first space carries over into `second`, so one test covers both.
  const size_t second = first == std::string_view::npos ? first : name.find(' ', first + 1);
  if (second == std::string_view::npos) {
    return false;
  }
  const std::string_view number = name.substr(second + 1);
  // Extra spaces end up in the number part, which then fails the length or digit test.
  return Contains(kAdjectives, name.substr(0, first)) &&
         Contains(kAnimals, name.substr(first + 1, second - first - 1)) && number.size() == 2 &&
         number[0] >= '1' && number[0] <= '9' && number[1] >= '0' && number[1] <= '9';
}

}  // namespace rollway::protocol
