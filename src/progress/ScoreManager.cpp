/*
 * Adds 1 point for each obstacle passed and 10 for each star taken, as EventManager reports them,
 * and loads the stored best on the first frame. On game over the score is stored only if it beats
 * that best.
 */
#include "progress/ScoreManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextForm.h"

namespace rollway {

void ScoreManager::OnCreate() {
  EventManager::ObstaclePassed.Subscribe(ROLLWAY_CALLBACK(IncrementScore));
  EventManager::StarTaken.Subscribe(ROLLWAY_CALLBACK(IncrementScoreByStar));
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(SaveScore));
}

void ScoreManager::OnDestroy() {
  EventManager::ObstaclePassed.Unsubscribe(ROLLWAY_CALLBACK(IncrementScore));
  EventManager::StarTaken.Unsubscribe(ROLLWAY_CALLBACK(IncrementScoreByStar));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(SaveScore));
}

void ScoreManager::OnFirstFrame() {
  // Only a damaged store holds a negative best score.
  maxScore = std::max(0, Prefs().GetInt(PrefsManager::SCORE, 0));
  Log::Info("Preferences loaded. score = " + ToText(maxScore));
}

void ScoreManager::IncrementScore() { score += 1; }

void ScoreManager::IncrementScoreByStar() { score += 10; }

void ScoreManager::SaveScore() {
  // A tie writes nothing: with a best of 40, a run of 40 stops here and 41 is saved.
  if (score <= maxScore) return;
  maxScore = score;
  prefsManager->Save(PrefsManager::SCORE, score);
}

}  // namespace rollway
