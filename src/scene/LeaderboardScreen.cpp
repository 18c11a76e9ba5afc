/*
 * Builds the leaderboard's widget tree under the canvas and hands the parts that change to one
 * LeaderboardView, which the buttons call back into. The screen holds a panel, and the panel holds
 * the tabs, the rows, the account buttons and the confirmation dialog. Positions in the list come
 * from one running y, so moving or resizing a row shifts what follows it. Pictures are fetched
 * through SpriteOnShow callbacks rather than during the build.
 */
#include "scene/LeaderboardScreen.h"

#include <functional>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "presentation/SpriteOnShow.h"
#include "scene/UiElements.h"
#include "scene/assets/LeaderboardSprites.h"
#include "scene/assets/Palette.h"
#include "services/LeaderboardView.h"

namespace rollway {
namespace {

// Also the text colour on the pills, so changing it recolours the panel and their labels together.
constexpr Color kPanelColor{0.2f, 0.16f, 0.4f, 1.0f};
// Both the height of a row's labels and the step between rows, so neighbouring rows touch without
// overlapping.
constexpr float kRowHeight = 48.0f;

// A pill with a label, drawn when the board is first opened, not while the game starts.
Image& PillButton(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor,
                  Vector2 offset, Vector2 size, float fontSize, const std::string& text,
                  SpritePtr LeaderboardSprites::*sprite, std::function<void()> action) {
  GameObject& object = Element(scene, name, &parent, anchor, offset, size);
  auto& image = object.AddComponent<Image>();
  // `sprite` is a pointer to member: the callback stores only which field to read, and calls
  // GetLeaderboardSprites when it runs.
  object.AddComponent<SpriteOnShow>().make = [sprite] { return GetLeaderboardSprites().*sprite; };
  object.AddComponent<Button>().onClick = std::move(action);
  Text& label = Label(scene, name + "Label", &object, {0.5f, 0.5f}, {0, 0}, size, fontSize);
  label.text = text;
  label.color = kPanelColor;
  // Returned so that the caller can tint it, as the Delete button does, or register it with the
  // view, as the tabs do.
  return image;
}

// Makes one line of the board from three labels sharing the same y. The right-aligned rank ends at
// x -190 (-235 plus half of 90) and the left-aligned name starts at -180, which leaves 10 units
// between them.
LeaderboardView::Place Row(Scene& scene, GameObject& panel, const std::string& number, float y) {
  const Vector2 at{0, y};
  LeaderboardView::Place row;
  row.rank = &Label(scene, "LeaderboardRank" + number, &panel, {0.5f, 1.0f}, at + Vector2{-235, 0},
                    {90, kRowHeight}, 36);
  row.rank->alignment = TextAlignment::Right;
  row.name = &Label(scene, "LeaderboardName" + number, &panel, {0.5f, 1.0f}, at + Vector2{-15, 0},
                    {330, kRowHeight}, 32);
  row.name->alignment = TextAlignment::Left;
  row.score = &Label(scene, "LeaderboardScore" + number, &panel, {0.5f, 1.0f}, at + Vector2{205, 0},
                     {150, kRowHeight}, 36);
  row.score->alignment = TextAlignment::Right;
  return row;
}

// Both buttons capture `view` by reference, so the view has to outlive them.
void BuildConfirmation(Scene& scene, GameObject& panel, LeaderboardView& view) {
  GameObject& dialog =
      Element(scene, "LeaderboardConfirm", &panel, {0.5f, 0.5f}, {0, 0}, {560, 400});
  dialog.AddComponent<Image>().color = {0.12f, 0.09f, 0.26f, 1.0f};
  dialog.AddComponent<SpriteOnShow>().make = [] { return GetLeaderboardSprites().dialog; };
  Label(scene, "LeaderboardConfirmText", &dialog, {0.5f, 1.0f}, {0, -120}, {500, 180}, 34).text =
      "Delete your name and\nyour scores on every\nonline board?";
  PillButton(scene, "LeaderboardConfirmDelete", dialog, {0.5f, 0.0f}, {-125, 70}, {220, 70}, 30,
             "Delete", &LeaderboardSprites::dialogButton, [&view] { view.ConfirmDelete(); })
      .color = palette::kGold;
  PillButton(scene, "LeaderboardConfirmKeep", dialog, {0.5f, 0.0f}, {125, 70}, {220, 70}, 30,
             "Keep", &LeaderboardSprites::dialogButton, [&view] { view.KeepAccount(); });
  dialog.SetActive(false);
  view.confirmation = &dialog;
}

}  // namespace

void BuildLeaderboardScreen(Scene& scene, GameObject& canvas) {
  constexpr int kTopPlaces = 10;
  constexpr int kAroundPlaces = 3;
  // The view sits on the canvas, not on the screen object, so hiding the screen does not
  // deactivate the view's own object.
  auto& view = canvas.AddComponent<LeaderboardView>();
  view.rowColor = palette::kInk;
  view.mineColor = palette::kGold;

  GameObject& screen = scene.CreateObject("LeaderboardScreen", &canvas);
  screen.AddComponent<RectTransform>().stretch = true;
  screen.AddComponent<Image>().color = {0.04f, 0.03f, 0.12f, 0.9f};
  // Switched off before any child is added, so the SpriteOnShow components below are created under
  // an inactive screen.
  screen.SetActive(false);
  view.screen = &screen;

  GameObject& panel =
      Element(scene, "LeaderboardPanel", &screen, {0.5f, 0.5f}, {0, 0}, {640, 1200});
  panel.AddComponent<Image>().color = kPanelColor;
  panel.AddComponent<SpriteOnShow>().make = [] { return GetLeaderboardSprites().panel; };
  Label(scene, "LeaderboardTitle", &panel, {0.5f, 1.0f}, {0, -62}, {600, 80}, 60).text =
      "Leaderboard";
  view.player = &Label(scene, "LeaderboardPlayer", &panel, {0.5f, 1.0f}, {0, -122}, {600, 50}, 36);

  const struct {
    const char* name;
    const char* text;
    BoardSpan span;
  } kTabs[] = {{"LeaderboardToday", "Today", BoardSpan::Today},
               {"LeaderboardWeek", "This week", BoardSpan::ThisWeek},
               {"LeaderboardAllTime", "All time", BoardSpan::AllTime}};
  // Tab centres are 204 apart and each tab is 196 wide, which leaves 8 units between them: -204, 0
  // and 204.
  float x = -204.0f;
  for (const auto& tab : kTabs) {
    // `span` is copied into the callback because kTabs is local and gone by the time a tab is
    // pressed.
    Image& look =
        PillButton(scene, tab.name, panel, {0.5f, 1.0f}, {x, -190}, {196, 64}, 28, tab.text,
                   &LeaderboardSprites::tab, [&view, span = tab.span] { view.ShowTab(span); });
    view.tabs.push_back({tab.span, &look});
    x += 204.0f;
  }
  view.status = &Label(scene, "LeaderboardStatus", &panel, {0.5f, 1.0f}, {0, -252}, {600, 40}, 28);
  // Shares the space of the top rows, whose centres run from -305 down to -737.
  view.emptyLine =
      &Label(scene, "LeaderboardEmpty", &panel, {0.5f, 1.0f}, {0, -480}, {580, 200}, 40);

  float y = -305.0f;
  for (int place = 1; place <= kTopPlaces; ++place, y -= kRowHeight) {
    view.topPlaces.push_back(Row(scene, panel, std::to_string(place), y));
  }
  // Ten rows of 48 take y from -305 to -785, so the separator lands at -793 and the first row
  // after it at -841.
  Text& separator =
      Label(scene, "LeaderboardSeparator", &panel, {0.5f, 1.0f}, {0, y - 8}, {560, kRowHeight}, 36);
  separator.text = ". . .";
  view.separator = &separator.Object();
  y -= kRowHeight + 8.0f;
  for (int place = 1; place <= kAroundPlaces; ++place, y -= kRowHeight) {
    view.aroundPlaces.push_back(Row(scene, panel, "Around" + std::to_string(place), y));
  }

  // One parent for both buttons, so the view can treat them as a unit through accountActions.
  GameObject& account =
      Element(scene, "LeaderboardAccount", &panel, {0.5f, 0.0f}, {0, 180}, {600, 70});
  PillButton(scene, "LeaderboardNewName", account, {0.5f, 0.5f}, {-190, 0}, {210, 70}, 28,
             "New name", &LeaderboardSprites::nameButton, [&view] { view.DrawNewName(); });
  PillButton(scene, "LeaderboardDelete", account, {0.5f, 0.5f}, {110, 0}, {370, 70}, 26,
             "Delete my online scores", &LeaderboardSprites::deleteButton,
             [&view] { view.AskToDelete(); });
  view.accountActions = &account;

  PillButton(scene, "LeaderboardClose", panel, {0.5f, 0.0f}, {0, 80}, {300, 100}, 46, "Close",
             &LeaderboardSprites::button, [&view] { view.Close(); });
  // Comes last so that the dialog is drawn over the panel's other children.
  BuildConfirmation(scene, panel, view);
}

}  // namespace rollway
