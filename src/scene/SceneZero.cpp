#include "scene/SceneZero.h"

#include "core/ImmortalVariables.h"
#include "core/LevelManager.h"
#include "core/PrefsManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PlayerManager.h"
#include "platform/Scene.h"
#include "scene/Ball.h"
#include "scene/Track.h"
#include "scene/Tuning.h"

namespace rollway {

void BuildSceneZero(Scene& scene) {
  scene.CreateObject("ImmortalVariables").AddComponent<ImmortalVariables>();
  GameObject& game = scene.CreateObject("Game");
  game.AddComponent<LevelManager>();
  game.AddComponent<PrefsManager>();

  GameObject& ball = BuildBall(scene);
  BuildTrack(scene, ball);

  auto& input = game.AddComponent<InputManager>();
  input.player = ball.GetComponent<PlayerManager>();
  input.force = tuning::kSwipeForce;
  input.jumpSwipeSensitivity = tuning::kJumpSwipeSensitivity;
}

}  // namespace rollway
