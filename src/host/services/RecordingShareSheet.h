#pragma once

#include <string>
#include <vector>

#include "platform/ShareSheet.h"

namespace rollway {

// A share sheet that only keeps what it was asked to share: it writes no file and touches no
// clipboard. For tests and the headless runner.
class RecordingShareSheet final : public ShareSheet {
 public:
  struct Call {
    std::string text;
    std::string path;
    std::string link;
    std::string subject;
    std::string mime;
    bool chooser = false;
    std::string title;
    bool operator==(const Call&) const = default;
  };

  void Share(const std::string& text, const std::string& filePath, const std::string& link,
             const std::string& subject, const std::string& mimeType, bool offerChooser,
             const std::string& chooserTitle) override {
    calls_.push_back({text, filePath, link, subject, mimeType, offerChooser, chooserTitle});
  }
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  std::vector<Call> calls_;
};

}  // namespace rollway
