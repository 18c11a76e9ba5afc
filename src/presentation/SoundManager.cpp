/*
 * Turns game events into sound. Creation subscribes the handlers, the first frame publishes the
 * stored sound setting, and from then on events start effects, pause or start the music and set
 * the master volume. The chosen music is read from the preferences, both when the choice changes
 * and each time the music starts.
 */
#include "presentation/SoundManager.h"

#include <cstddef>
#include <cstdint>

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "platform/TextForm.h"
#include "store/SkinAt.h"

namespace rollway {

void SoundManager::OnCreate() {
  EventManager::SoundOn.Subscribe(ROLLWAY_CALLBACK(SoundOn));
  EventManager::SoundOff.Subscribe(ROLLWAY_CALLBACK(SoundOff));
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(PlaySoundGameOver));
  EventManager::StarTaken.Subscribe(ROLLWAY_CALLBACK(PlaySoundStar));
  // Hitting the ground and hitting a wall share one handler and so one clip.
  EventManager::HitGround.Subscribe(ROLLWAY_CALLBACK(PlaySoundHit));
  EventManager::Resume.Subscribe(ROLLWAY_CALLBACK(PlayAmbient));
  EventManager::Pause.Subscribe(ROLLWAY_CALLBACK(PauseAmbient));
  // After the game-over effect: the effect starts before the music pauses.
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(PauseAmbient));
  EventManager::AmbientChanged.Subscribe(ROLLWAY_CALLBACK(ChangeAmbient));
  EventManager::HitWall.Subscribe(ROLLWAY_CALLBACK(PlaySoundHit));
}

// Mirrors OnCreate line by line, with both GameOver handlers removed separately. A subscription
// added there needs its partner here, or the event would still call into a destroyed component.
void SoundManager::OnDestroy() {
  EventManager::SoundOn.Unsubscribe(ROLLWAY_CALLBACK(SoundOn));
  EventManager::SoundOff.Unsubscribe(ROLLWAY_CALLBACK(SoundOff));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(PlaySoundGameOver));
  EventManager::StarTaken.Unsubscribe(ROLLWAY_CALLBACK(PlaySoundStar));
  EventManager::HitGround.Unsubscribe(ROLLWAY_CALLBACK(PlaySoundHit));
  EventManager::Resume.Unsubscribe(ROLLWAY_CALLBACK(PlayAmbient));
  EventManager::Pause.Unsubscribe(ROLLWAY_CALLBACK(PauseAmbient));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(PauseAmbient));
  EventManager::AmbientChanged.Unsubscribe(ROLLWAY_CALLBACK(ChangeAmbient));
  EventManager::HitWall.Unsubscribe(ROLLWAY_CALLBACK(PlaySoundHit));
}

void SoundManager::OnFirstFrame() {
  // With nothing stored the sound is on; only a stored 0 turns it off, and any other number counts
  // as on.
  const std::int32_t v = Prefs().GetInt(PrefsManager::VOLUME, 1);
  if (v == 0) {
    // Published instead of calling SoundOff directly, so that other subscribers learn the stored
    // state as well. This object's own handler hears it because OnCreate has already subscribed.
    EventManager::SoundOff.Publish();
  } else {
    EventManager::SoundOn.Publish();
  }
  Log::Info("Preferences loaded. volume = " + ToText(v));
}

void SoundManager::SoundOn() { SetSound(1.0f); }

void SoundManager::SoundOff() { SetSound(0.0f); }

// Only the volume changes: neither source is paused or started by the sound switch.
void SoundManager::SetSound(float v) { Services::Require(Host().audio).SetMasterVolume(v); }

void SoundManager::PlaySoundGameOver() { audioSourceFX->PlayOneShot(gameOver); }

void SoundManager::PlaySoundStar() { audioSourceFX->PlayOneShot(star); }

void SoundManager::PlaySoundHit() { audioSourceFX->PlayOneShot(hit); }

void SoundManager::ChangeAmbient() {
  // With no stored choice, entry 0 is used. Only the clip is replaced here; starting playback is
  // left to StartAmbient.
  const std::int32_t index = Prefs().GetInt(PrefsManager::AMBIENT, 0);
  // A stored index that names no clip (a damaged or foreign store) keeps the current music.
  if (AudioClipPtr clip = SkinAt(ambient, index)) audioSourceAmbient->clip = std::move(clip);
}

// Returns without having started the music, as the task waits for the next frame first.
void SoundManager::PlayAmbient() { StartTask(StartAmbient()); }

void SoundManager::PauseAmbient() { audioSourceAmbient->Pause(); }

Task SoundManager::StartAmbient() {
  co_await NextFrame{};
  // Must come before Play, so that the music starts with the stored choice even if no
  // AmbientChanged event was heard.
  ChangeAmbient();
  audioSourceAmbient->Play();
}

}  // namespace rollway
