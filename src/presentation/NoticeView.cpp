#include "presentation/NoticeView.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Notices.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/Text.h"

namespace rollway {
namespace {

// Advance of a wide bold glyph (digits are 0.7 em), as a share of the font size: lines of digits
// and capitals still wrap before the edge.
constexpr float kGlyphWidth = 0.66f;

// Breaks lines at spaces, and a word longer than a line (a file path) inside it, so that no line
// is longer than `width` characters. The message's own line breaks are kept.
std::string Wrap(const std::string& message, std::size_t width) {
  std::string out;
  std::istringstream lines(message);
  std::string line;
  for (bool firstLine = true; std::getline(lines, line); firstLine = false) {
    if (!firstLine) out += '\n';
    std::size_t column = 0;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (column > 0 && column + 1 + word.size() > width) {
        out += '\n';
        column = 0;
      } else if (column > 0) {
        out += ' ';
        ++column;
      }
      for (; word.size() > width; word.erase(0, width)) out += word.substr(0, width) + '\n';
      out += word;
      column = word.size();
    }
  }
  return out;
}

}  // namespace

void NoticeView::OnCreate() {
  panelAlpha_ = panel->color.a;
  panel->Object().SetActive(false);
}

void NoticeView::OnFrame() {
  if (showing_) {
    shownFor_ += Time().RealDeltaTime();
    const float left = showSeconds - shownFor_;
    SetAlpha(fadeSeconds > 0.0f ? std::clamp(left / fadeSeconds, 0.0f, 1.0f) : 1.0f);
    if (left > 0.0f) return;
    showing_ = false;
    panel->Object().SetActive(false);
  }
  if (auto next = Services::Require(Host().notices).TakeNext()) Show(*next);
}

void NoticeView::Show(const std::string& message) {
  auto* layout = panel->Object().GetComponent<RectTransform>();
  const auto width = static_cast<std::size_t>(
      std::max(1.0f, (layout->size.x - label->fontSize) / (label->fontSize * kGlyphWidth)));
  const std::string text = Wrap(message, width);
  label->text = text;
  // One line of panel per line of text, so a two-line notice still sits inside it.
  const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  // The panel grows upwards from where its foot was laid out.
  const float height = label->fontSize * (0.8f + 1.25f * lines);
  layout->offset.y += (height - layout->size.y) * 0.5f;
  layout->size.y = height;
  SetAlpha(1.0f);
  panel->Object().SetActive(true);
  shownFor_ = 0.0f;
  showing_ = true;
}

void NoticeView::SetAlpha(float alpha) {
  panel->color.a = panelAlpha_ * alpha;
  label->color.a = alpha;
}

}  // namespace rollway
