#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rollway {

// A shared sound asset: interleaved samples in -1..1, one per channel for each frame. A clip
// made in code may make its samples only when a backend first asks for them, so a host that
// sounds nothing never pays for them.
class AudioClip {
 public:
  using Maker = std::function<std::vector<float>()>;

  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // `make` must return frames × channels samples.
  AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Maker make);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  std::size_t FrameCount() const { return frames_; }
  double Length() const { return static_cast<double>(frames_) / sampleRate_; }
  // Makes the samples on the first call; safe from any thread.
  const std::vector<float>& Samples() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frames_;
  mutable Maker make_;
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rollway
