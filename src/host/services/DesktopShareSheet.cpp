/*
 * Turns a share into a local copy of the picture and a clipboard copy of the text, then posts one
 * notice with the outcome. The clipboard comes first and does not depend on the files, so either
 * notice can say that the text was copied.
 */
#include "host/services/DesktopShareSheet.h"

#include <system_error>

#include <SDL.h>

#include "host/services/ShownFolder.h"
#include "platform/Notices.h"

namespace rollway {

DesktopShareSheet::DesktopShareSheet(Notices& notices, std::filesystem::path picturesFolder,
                                     NameGiver freshName, Clipboard clipboard)
    : notices_(notices),
      picturesFolder_(std::move(picturesFolder)),
      freshName_(std::move(freshName)),
      clipboard_(std::move(clipboard)) {}

void DesktopShareSheet::Share(const std::string& text, const std::string& filePath,
                              const std::string&, const std::string&, const std::string&, bool,
                              const std::string&) {
  const bool copied = clipboard_(text);
  std::error_code error;
  std::filesystem::create_directories(picturesFolder_, error);
  const std::filesystem::path picture = picturesFolder_ / freshName_();
  // Skipped when the folder could not be made, so that the first error is the one that counts.
  // Without copy options an existing target is an error, not an overwrite.
  if (!error) std::filesystem::copy_file(filePath, picture, error);
  if (error) {
    notices_.Post("Could not save the picture in " + picturesFolder_.string() +
                  (copied ? ", text copied" : ""));
    return;
  }
  // The folder on a line of its own: the notice breaks lines at spaces, and a path has none.
  notices_.Post("Saved to " + ShownFolder(picturesFolder_) + "\n" + picture.filename().string() +
                (copied ? ", text copied" : ""));
}

// SDL answers 0 for success.
bool CopyToSdlClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace rollway
