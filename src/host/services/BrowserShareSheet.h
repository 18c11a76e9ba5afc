#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/ShareSheet.h"

namespace rollway {

class Notices;

// Sharing as the browser allows it: the picture and the text through the phone's share sheet
// where the browser can share files, else the text alone through it, else the picture as a
// download and the text on the clipboard, which a notice tells the player.
class BrowserShareSheet final : public ShareSheet {
 public:
  static constexpr const char* kSavedNotice = "Screenshot downloaded, text copied";

  // A name for the picture the browser downloads or shares, a new one each time.
  using NameGiver = std::function<std::string()>;

  BrowserShareSheet(Notices& notices, NameGiver freshName)
      : notices_(notices), freshName_(std::move(freshName)) {}

  void Share(const std::string& text, const std::string& filePath, const std::string& link,
             const std::string& subject, const std::string& mimeType, bool offerChooser,
             const std::string& chooserTitle) override;

 private:
  Notices& notices_;
  NameGiver freshName_;
};

}  // namespace rollway
