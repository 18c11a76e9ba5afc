/*
 * Loads the game's scene into an engine fed by scripted touches and follows which widget the UI
 * reports as selected. A touch selects the menu's sound button; the selection must then outlast
 * unrelated objects and end with the button itself.
 */
#include <gtest/gtest.h>

#include "host/input/ScriptedTouchInput.h"
#include "host/input/UiInput.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/UiSelection.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class UiSelectionTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().AttachTouch(touch_);
    GetEngine().OnInput([this] { touch_.BeginFrame(); });
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }
  const UiSelection& Selection() { return *GetEngine().GetServices().uiSelection; }

  ScriptedTouchInput touch_;
};

TEST_F(UiSelectionTest, ATouchedWidgetStaysSelectedWhileOthersGoAndIsDroppedOnceDestroyed) {
  GameObject* found = nullptr;  // the menu's sound button, not the object that plays sounds
  for (const auto& object : GetScene().Objects()) {
    if (object->Name() == "Sound" && UiInput::IsWidget(*object)) found = object.get();
  }
  ASSERT_NE(found, nullptr);
  GameObject& sound = *found;
  // The cast needs the engine's selection service to be a UiInput, which turns a widget into the
  // point to touch.
  const auto& input = static_cast<const UiInput&>(Selection());
  touch_.Began(input.TouchPointAtCentre(sound));
  touch_.Hold(20);
  RunFrames(1);
  ASSERT_EQ(Selection().SelectedElement(), &sound);

  // Objects made and freed around it leave it selected.
  for (int i = 0; i < 3; ++i) {
    GetScene().Destroy(GetScene().CreateObject("Passing"));
    RunFrames(1);
    EXPECT_EQ(Selection().SelectedElement(), &sound) << "after " << i + 1 << " frees";
  }
  // No frame runs between this and the next check, so the selection has to go at Destroy itself
  // and cannot wait until the object is freed.
  GetScene().Destroy(sound);
  EXPECT_EQ(Selection().SelectedElement(), nullptr) << "destroyed, not yet freed";
  RunFrames(2);
  EXPECT_EQ(Selection().SelectedElement(), nullptr);
}

}  // namespace
}  // namespace rollway
