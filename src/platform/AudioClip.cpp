/*
 * Holds a clip's sound data, either given outright or produced by a maker that Samples runs once,
 * with concurrent callers waiting for it.
 */
#include "platform/AudioClip.h"

#include <cassert>
#include <utility>

namespace rollway {

// frames_ is declared before samples_, so the size is read before the vector is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Maker make)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      make_(std::move(make)) {}

const std::vector<float>& AudioClip::Samples() const {
  std::call_once(made_, [this] {
    if (!make_) return;
    // Emptying make_ releases whatever the maker captured once it has run.
    samples_ = std::exchange(make_, nullptr)();
    assert(samples_.size() == frames_ * static_cast<std::size_t>(channels_));
  });
  return samples_;
}

}  // namespace rollway
