#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ShareSheet.h"

namespace rollway {

class Notices;

// Sharing on a desktop, where there is no share sheet: the picture is copied into the pictures
// folder under a new dated name, the text goes to the clipboard, and a notice says where the
// picture went. Nothing is sent anywhere.
class DesktopShareSheet final : public ShareSheet {
 public:
  using Clipboard = std::function<bool(const std::string& text)>;
  // A new file name for the pictures folder, never one already taken there.
  using NameGiver = std::function<std::string()>;

  DesktopShareSheet(Notices& notices, std::filesystem::path picturesFolder, NameGiver freshName,
                    Clipboard clipboard);

  void Share(const std::string& text, const std::string& filePath, const std::string& link,
             const std::string& subject, const std::string& mimeType, bool offerChooser,
             const std::string& chooserTitle) override;

 private:
  Notices& notices_;
  std::filesystem::path picturesFolder_;
  NameGiver freshName_;
  Clipboard clipboard_;
};

// The system clipboard through SDL (its video subsystem must be running).
bool CopyToSdlClipboard(const std::string& text);

}  // namespace rollway
