#pragma once

#include <string>

namespace rollway {

// The system's share sheet. Its outcome (shared, cancelled, failed) is not reported back.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& text, const std::string& filePath, const std::string& link,
                     const std::string& subject, const std::string& mimeType, bool offerChooser,
                     const std::string& chooserTitle) = 0;
};

}  // namespace rollway
