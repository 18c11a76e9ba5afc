#pragma once

namespace rollway {

// ALSA writes every failed probe of a machine without a sound card straight to stderr, a dozen
// lines before SDL reports the one failure the game tells of. Mutes them; call before the sound
// device is opened. Does nothing where ALSA is not installed.
void MuteAlsaMessages();

}  // namespace rollway
