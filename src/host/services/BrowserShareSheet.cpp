#include "host/services/BrowserShareSheet.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <emscripten/emscripten.h>

#include "platform/Notices.h"

namespace rollway {
namespace {

// Returns 1 when the share sheet took the picture and the text, 2 when it took the text alone,
// 3 when the picture was downloaded and the text copied. The share sheet's outcome is not
// waited for.
constexpr int kSavedAndCopied = 3;

// clang-format off
EM_JS(int, ShareThroughBrowser, (const char* text, const unsigned char* bytes, int size,
                                 const char* name, const char* type), {
  const body = UTF8ToString(text);
  const file = size > 0
    ? new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name), { type: UTF8ToString(type) })
    : null;
  if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file], text: body }).catch(() => {});
    return 1;
  }
  if (navigator.share) {
    navigator.share({ text: body }).catch(() => {});
    return 2;
  }
  if (file) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(body).catch(() => {});
  }
  return 3;
});
// clang-format on

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void BrowserShareSheet::Share(const std::string& text, const std::string& filePath,
                              const std::string&, const std::string&, const std::string& mimeType,
                              bool, const std::string&) {
  const std::vector<unsigned char> picture = ReadFile(filePath);
  const std::string name = freshName_();
  const int path =
      ShareThroughBrowser(text.c_str(), picture.data(), static_cast<int>(picture.size()),
                          name.c_str(), mimeType.c_str());
  if (path == kSavedAndCopied) notices_.Post(kSavedNotice);
}

}  // namespace rollway
