/*
 * Vets a run's script before anything is written. ReadScriptFile loads the file within a size
 * limit and hands the text to ParseScript; CheckPressNames then compares the parsed press commands
 * with the widgets of a scene built just for that purpose. Either one reports a problem by
 * throwing UsageError.
 */
#include "app/runner/InputChecks.h"

#include <fstream>
#include <set>
#include <string>

#include "app/runner/UsageError.h"
#include "host/input/UiInput.h"
#include "platform/Services.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

std::string Quoted(const std::filesystem::path& path) {
  return "'" + Printable(path.string()) + "'";
}

}  // namespace

std::vector<ScriptLine> ReadScriptFile(const std::filesystem::path& path, std::int64_t maxFrames) {
  // With an error code the call reports failure through the status instead of throwing a
  // filesystem error that RunHeadless does not catch.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    throw UsageError("option --script: cannot read " + Quoted(path));
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw UsageError("option --script: " + Quoted(path) + " is not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  // One byte over the limit tells a full file from an oversized one: 1048576 bytes pass, 1048577
  // are refused.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets both eof and fail, which is normal; failure without eof
  // means the open or read failed.
  if (in.bad() || (!in && !in.eof())) {
    throw UsageError("option --script: cannot read " + Quoted(path));
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    throw UsageError("option --script: " + Quoted(path) + " is larger than 1 MiB");
  }
  return ParseScript(text, path.string(), maxFrames);
}

void CheckPressNames(const std::vector<ScriptLine>& lines, std::string_view scriptName,
                     const Scene::Builder& scene) {
  Services none;
  Scene inert(none);
  inert.BuildInert(scene);
  std::set<std::string, std::less<>> widgets;
  for (const auto& object : inert.Objects()) {
    if (UiInput::IsWidget(*object)) widgets.insert(object->Name());
  }
  for (const ScriptLine& line : lines) {
    const auto* press = std::get_if<script::Press>(&line.command);
    if (press == nullptr || widgets.contains(press->name)) continue;
    throw UsageError(Printable(scriptName) + ":" + std::to_string(line.number) +
                     ": no button or toggle named '" + Printable(press->name) + "'");
  }
}

}  // namespace rollway
