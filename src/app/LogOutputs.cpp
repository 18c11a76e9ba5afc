/*
 * Sets up the log outputs in turn and keeps the first failure as a message instead of throwing, so
 * the caller has to look at Problem() after construction.
 */
#include "app/LogOutputs.h"

#include "host/engine/LogSinks.h"
#include "platform/TextForm.h"

namespace rollway {

LogOutputs::LogOutputs(const std::optional<std::filesystem::path>& file,
                       const std::optional<std::filesystem::path>& frameFile)
    : stderr_(std::make_shared<StderrLogSink>(/*errorsOnly=*/true)) {
  if (file) {
    auto sink = std::make_shared<FileLogSink>(*file);
    if (!sink->IsOpen()) {
      problem_ = "option --log: cannot write '" + Printable(file->string()) + "'";
      // The frame log is not opened once the log file has failed.
      return;
    }
    // Only a sink that opened is put into a ScopedLogSink.
    file_ = std::make_unique<ScopedLogSink>(std::move(sink));
  }
  if (frameFile) {
    frames_ = std::make_unique<FrameLog>(*frameFile);
    if (!frames_->IsOpen()) {
      problem_ = "option --frame-log: cannot write '" + Printable(frameFile->string()) + "'";
    }
  }
}

}  // namespace rollway
