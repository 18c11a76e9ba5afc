/*
 * Drives the store screen of the full scene in a headless engine and checks its pictures, its
 * locked items and its layout. SetUp loads the scene and runs one frame; a test then activates
 * StoreScreen itself and runs a further frame before it looks at the opened store. Rectangles are
 * computed from the engine's current screen, and touches are aimed at their centres, so layout and
 * hit testing are checked together.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/input/ScriptedTouchInput.h"
#include "host/input/UiInput.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "scene/SceneZero.h"
#include "scene/assets/StorePreviews.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class StoreScreenTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }

  // Measures against the screen as it is at the call, so a rectangle taken before a change of
  // screen size must be taken again.
  ScreenRect RectOf(const GameObject& object) {
    return object.GetComponent<RectTransform>()->Rect(GetEngine().GetScreen());
  }

  // Every widget of the store that a player reads or presses: the header's, each row and each
  // item card with its name.
  std::vector<const GameObject*> Widgets(std::vector<const GameObject*>& cards) {
    std::vector<const GameObject*> widgets;
    for (const char* name : {"StoreTitle", "StoreClose", "StoreStars"}) {
      widgets.push_back(GetScene().Find(name));
    }
    for (const auto& object : GetScene().Objects()) {
      // A card is recognised by its Toggle alone, so a toggle added elsewhere in the scene would
      // be counted as a card too.
      if (object->GetComponent<Toggle>() == nullptr) continue;
      cards.push_back(object.get());
      widgets.push_back(object.get());
      widgets.push_back(object->FindChild("Name"));
      // A row is added once for each of its cards; the repeats only repeat the bounds check.
      widgets.push_back(object->Parent());  // its row
    }
    return widgets;
  }
};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  constexpr float kSlack = 0.5f;  // pixels: touching edges are not an overlap
  // With a ending at x = 100, a neighbour starting at 99.6 is clear of it (99.6 is not below
  // 99.5), while one starting at 99.4 overlaps if the y ranges do too.
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

TEST_F(StoreScreenTest, ItemPicturesAreDrawnWhenTheStoreIsFirstOpened) {
  // References into the scene, so the sprite read after the store opens is the live one.
  const Image& ball = *GetScene().Find("BallSkin2")->FindChild("Preview")->GetComponent<Image>();
  const Image& wall = *GetScene().Find("WallSkin1")->FindChild("Preview")->GetComponent<Image>();
  EXPECT_EQ(ball.sprite, nullptr) << "not while the game starts";
  GetScene().Find("StoreScreen")->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(ball.sprite, GetStorePreviews().balls[2]);
  EXPECT_EQ(wall.sprite, GetStorePreviews().walls[1]);
}

TEST_F(StoreScreenTest, TouchingALockedItemSaysHowToUnlockItAndChoosesNothing) {
  ScriptedTouchInput touch;
  GetEngine().AttachTouch(touch);
  // The lambda holds a reference to touch, which must therefore outlive the frames run below.
  GetEngine().OnInput([&touch] { touch.BeginFrame(); });
  GetScene().Find("StoreScreen")->SetActive(true);
  RunFrames(1);
  const Screen& screen = GetEngine().GetScreen();
  GameObject& card = *GetScene().Find("BallSkin3");
  const std::string notice = "Take a star in a run to unlock Galaxy";
  // Its padlock, over the preview, where a person taps; then the card beside it, while the
  // first notice still shows.
  touch.Began(screen.ToTouchUnits(RectOf(*card.FindChild("Lock")).Center()));
  touch.Ended();
  RunFrames(2);
  EXPECT_EQ(GetScene().Find("Toast")->GetComponent<Text>()->text, notice);
  touch.Began(screen.ToTouchUnits(RectOf(card).Center()));
  touch.Ended();
  RunFrames(2);
  // The second notice is taken from the queue: the toast shows the same words after the first
  // touch and would prove nothing about this one.
  EXPECT_EQ(GetEngine().GetNotices().TakeNext(), notice);
  EXPECT_FALSE(GetScene().Find("BallSkin3")->GetComponent<Toggle>()->IsOn());
  // The default of -1 makes a missing key fail here instead of passing as skin 0.
  EXPECT_EQ(GetPrefs().GetInt("skin_ball", -1), 0);
}

TEST_F(StoreScreenTest, EveryShapeShowsTheWholeStoreWithNothingClippedOrOverlapping) {
  GetScene().Find("StoreScreen")->SetActive(true);  // as the menu's Store button does
  // A notice of three lines, as long as a shared picture's: it shows at the foot, over no row.
  GetEngine().GetNotices().Post(
      "Saved to /home/player/Pictures/rollway-2026-12-24-084655.png, text copied");
  struct Shape {
    const char* name;
    float width, height;
  };
  for (const Shape shape :
       {Shape{"9:21", 540, 1260}, Shape{"9:16", 720, 1280}, Shape{"3:4", 768, 1024},
        Shape{"1:1", 900, 900}, Shape{"16:9", 1280, 720}, Shape{"21:9", 2520, 1080}}) {
    Screen& screen = GetEngine().GetScreen();
    screen.width = shape.width;
    screen.height = shape.height;
    // The size is written straight into the engine's screen, so a frame runs before anything is
    // measured.
    RunFrames(1);
    std::vector<const GameObject*> cards;
    const auto widgets = Widgets(cards);
    // Fatal, because with no cards the loops below would pass without checking anything and
    // cards.front() would be invalid.
    ASSERT_EQ(cards.size(), 17u);
    for (const GameObject* widget : widgets) {
      const ScreenRect rect = RectOf(*widget);
      // Half a pixel of rounding is allowed: at 9:16 a right edge at 720.4 passes and one at 720.6
      // fails.
      EXPECT_TRUE(rect.min.x >= -0.5f && rect.min.y >= -0.5f && rect.max.x <= shape.width + 0.5f &&
                  rect.max.y <= shape.height + 0.5f)
          << shape.name << ": " << widget->Name() << " is clipped";
    }
    ScriptedTouchInput touch;
    // HitAt is asked directly, with the centre as RectOf gives it; only scripted touches need
    // ToTouchUnits.
    const UiInput input(GetScene(), touch, screen);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(input.HitAt(RectOf(*cards[i]).Center()), cards[i])
          << shape.name << ": a touch on " << cards[i]->Name() << " reaches it";
      // Starting at i + 1 compares each pair once, 136 pairs for 17 cards.
      for (std::size_t j = i + 1; j < cards.size(); ++j) {
        EXPECT_FALSE(Overlap(RectOf(*cards[i]), RectOf(*cards[j])))
            << shape.name << ": " << cards[i]->Name() << " and " << cards[j]->Name();
      }
      EXPECT_FALSE(Overlap(RectOf(*cards[i]->Parent()), RectOf(*GetScene().Find("Toast"))))
          << shape.name << ": a notice covers the row of " << cards[i]->Name();
      for (const char* header : {"StoreTitle", "StoreClose", "StoreStars"}) {
        EXPECT_FALSE(Overlap(RectOf(*cards[i]->Parent()), RectOf(*GetScene().Find(header))))
            << shape.name << ": the row of " << cards[i]->Name() << " and " << header;
      }
    }
    // A card is large enough to read at every shape: its name at 12 pixels or more.
    const GameObject& label = *cards.front()->FindChild("Name");
    // Font size is in layout units: 24 units at 0.5 pixels per unit make exactly 12 pixels and
    // pass.
    EXPECT_GE(label.GetComponent<RectTransform>()->PixelsPerUnit(screen) *
                  label.GetComponent<Text>()->fontSize,
              12.0f)
        << shape.name;
  }
}

}  // namespace
}  // namespace rollway
