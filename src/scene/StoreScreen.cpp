/*
 * Turns a table of rows into the store's widgets: each row becomes a shelf with its own toggle
 * group, and each item a card whose toggle hands its position to the row's choose function. That
 * position also picks the item's preview and its place in the StoreManager list the row points at,
 * so the order of items ties names, prices, pictures and skins together. The StoreManager is made
 * before the table, because the choose functions capture it. They also hold references to the
 * scene and the ball, which must outlive the cards.
 */
#include "scene/StoreScreen.h"

#include <functional>
#include <string>
#include <vector>

#include "gameplay/PlayerManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/ToggleGroup.h"
#include "presentation/SpriteOnShow.h"
#include "presentation/StoreItemLook.h"
#include "presentation/StoreLayout.h"
#include "presentation/UIManager.h"
#include "scene/NoticeLayer.h"
#include "scene/UiElements.h"
#include "scene/assets/Icons.h"
#include "scene/assets/Palette.h"
#include "scene/assets/StorePreviews.h"
#include "scene/assets/StoreSprites.h"
#include "store/GroundDetail.h"
#include "store/StoreManager.h"
#include "store/WallDetail.h"

namespace rollway {
namespace {

constexpr Color kShelf{1.0f, 1.0f, 1.0f, 0.07f};
constexpr Color kCard{0.2f, 0.16f, 0.4f, 1.0f};
constexpr Color kChosenCard{0.33f, 0.26f, 0.62f, 1.0f};
constexpr Color kTitle{1.0f, 0.86f, 0.55f, 1.0f};

// Layout, in reference units: cards in rows, which StoreLayout arranges under a header.
constexpr Vector2 kRowSize{690.0f, 206.0f};
constexpr Vector2 kCardSize{150.0f, 150.0f};
// Four cards take 3 * 165 + 150 = 645 of the row's 690 units, so a fifth would need a smaller
// pitch.
constexpr float kCardPitch = 165.0f;

struct Item {
  const char* name;  // what the card reads
  int price;         // 0: given, no price tag
};

// The pointers to members let the same Shelf and Card code serve every row: they say which preview
// list to read and which StoreManager list to fill.
struct Row {
  const char* title;
  const char* itemPrefix;  // item objects are named prefix + position
  std::vector<Item> items;
  std::vector<SpritePtr> StorePreviews::*previews;  // its items' pictures
  std::vector<GameObject*> StoreManager::*list;
  // Run when an item of the row is switched on, with its position.
  std::function<void(int)> choose;
  bool lockedUntilStars;  // the store's balance watch unlocks the priced items
};

// A star and the number of stars, at the card's top left.
void PriceTag(Scene& scene, GameObject& card, int price) {
  Image& tag =
      Picture(scene, "Price", &card, {0.0f, 1.0f}, {46, -20}, {76, 32}, GetStoreSprites().pill);
  tag.color = palette::kGold;
  Text& amount =
      Label(scene, card.Name() + " Amount", &tag.Object(), {0.5f, 0.5f}, {10, 0}, {50, 30}, 22);
  amount.text = std::to_string(price);
  amount.color = palette::Rgb(40, 28, 80);
  Picture(scene, card.Name() + " Star", &tag.Object(), {0.0f, 0.5f}, {14, 0}, {26, 26},
          GameIcons().star);
}

// A gold ring round the card with a check badge on its corner.
GameObject& ChosenMark(Scene& scene, GameObject& card) {
  Image& ring =
      Picture(scene, "Chosen", &card, {0.5f, 0.5f}, {0, 0}, kCardSize, GetStoreSprites().ring);
  ring.color = palette::kGold;
  // The ring is as large as the card, so it must let touches through to the toggle beneath.
  ring.raycastTarget = false;
  Picture(scene, card.Name() + " Check", &ring.Object(), {1.0f, 1.0f}, {-10, -10}, {46, 46},
          GameIcons().check)
      .raycastTarget = false;
  return ring.Object();
}

// Hands the parts it makes to StoreItemLook, which needs the backing, preview, mark and lock of
// this one card. The position must lie inside row.items, as it is not checked here.
GameObject& Card(Scene& scene, GameObject& shelf, const Row& row, int position,
                 ToggleGroup& group) {
  const Icons& icons = GameIcons();
  const StoreSprites& sprites = GetStoreSprites();
  const Item& item = row.items[static_cast<std::size_t>(position)];
  // Centres the cards on the shelf, whatever their number: four stand at -247.5, -82.5, 82.5 and
  // 247.5, three at -165, 0 and 165.
  const float x =
      (static_cast<float>(position) - static_cast<float>(row.items.size() - 1) * 0.5f) * kCardPitch;
  GameObject& card = Element(scene, row.itemPrefix + std::to_string(position), &shelf, {0.5f, 0.0f},
                             {x, kCardSize.y * 0.5f + 6.0f}, kCardSize);
  auto& backing = card.AddComponent<Image>();
  backing.sprite = sprites.card;
  auto& toggle = card.AddComponent<Toggle>();
  toggle.group = &group;
  // In a row with the flag set, an item at 60 starts locked and one at 0 can be touched at once.
  toggle.interactable = !(row.lockedUntilStars && item.price > 0);
  // Copies the function and the position, since the table of rows is gone once the screen is
  // built. An item being switched off reports false, which must not run the row's choice.
  toggle.onValueChanged = [choose = row.choose, position](bool on) {
    if (on) choose(position);
  };

  auto& look = card.AddComponent<StoreItemLook>();
  look.card = &backing;
  look.cardColor = kCard;
  look.chosenCardColor = kChosenCard;
  look.lockedNotice = "Take a star in a run to unlock " + std::string(item.name);
  look.preview = &Picture(scene, "Preview", &card, {0.5f, 1.0f}, {0, -58}, {108, 108}, nullptr);
  // Drawn when the store is first opened, not while the game starts.
  look.preview->Object().AddComponent<SpriteOnShow>().make = [list = row.previews, position] {
    // The index is unchecked, so each preview list needs at least as many pictures as its row has
    // items.
    return (GetStorePreviews().*list)[static_cast<std::size_t>(position)];
  };
  look.preview->raycastTarget = false;
  Label(scene, "Name", &card, {0.5f, 0.0f}, {0, 20}, {146, 34}, 26).text = item.name;

  look.mark = &ChosenMark(scene, card);
  // Shares the preview's place and is made after it, so that the lock is drawn on top of the
  // picture.
  Image& lock = Picture(scene, "Lock", &card, {0.5f, 1.0f}, {0, -58}, {64, 64}, icons.lock);
  lock.raycastTarget = false;
  look.lock = &lock.Object();

  if (item.price > 0) PriceTag(scene, card, item.price);
  return card;
}

// Makes the shelf at {0, 0} and returns its transform, because StoreLayout sets the final place of
// each row.
RectTransform& Shelf(Scene& scene, GameObject& panel, const Row& row, StoreManager& store) {
  Image& shelf = Picture(scene, std::string(row.title) + " Row", &panel, {0.5f, 1.0f}, {0, 0},
                         kRowSize, GetStoreSprites().shelf);
  shelf.color = kShelf;
  shelf.raycastTarget = false;
  // One group to a shelf, so that choosing a ball leaves the chosen track alone.
  auto& group = shelf.Object().AddComponent<ToggleGroup>();
  Text& title = Label(scene, std::string(row.title) + " Title", &shelf.Object(), {0.0f, 1.0f},
                      {190, -26}, {340, 40}, 30);
  title.text = row.title;
  title.color = kTitle;
  title.alignment = TextAlignment::Left;
  // Cards are appended in item order: in a list that starts empty, TrackSkin2 lands at index 2,
  // the same number its toggle passes to choose.
  for (int i = 0; i < static_cast<int>(row.items.size()); ++i) {
    (store.*row.list).push_back(&Card(scene, shelf.Object(), row, i, group));
  }
  return *shelf.Object().GetComponent<RectTransform>();
}

void Header(Scene& scene, GameObject& screen, GameObject& panel, UIManager& ui) {
  const Icons& icons = GameIcons();
  Text& title = Label(scene, "StoreTitle", &panel, {0.5f, 1.0f}, {0, -84}, {360, 110}, 80);
  title.text = "Store";
  Button& close =
      IconButton(scene, "StoreClose", &panel, {1.0f, 1.0f}, {-72, -84}, 96, icons.close);
  // Only hides the screen, so its cards and their state are still there when it is opened again.
  close.onClick = [&screen] { screen.SetActive(false); };
  // The balance, kept up to date with the game screen's other star labels.
  Text& balance = Label(scene, "StoreStars", &panel, {0.0f, 1.0f}, {150, -84}, {150, 70}, 48);
  balance.alignment = TextAlignment::Left;
  Picture(scene, "StoreStar", &balance.Object(), {0.0f, 0.5f}, {-40, 0}, {60, 60}, icons.star);
  ui.stars.push_back(&balance);
}

}  // namespace

void BuildStoreScreen(Scene& scene, GameObject& screen, UIManager& ui, StarManager& stars,
                      PlayerManager& ball) {
  auto& store = scene.CreateObject("StoreManager").AddComponent<StoreManager>();
  store.starManager = &stars;

  Image& backdrop = screen.AddComponent<Image>();
  backdrop.sprite = GetStoreSprites().backdrop;  // takes the touches meant for the menu below
  GameObject& panel =
      Element(scene, "StorePanel", &screen, {0.5f, 0.5f}, {0, 0}, Screen::kReference);
  Header(scene, screen, panel, ui);
  auto& layout = screen.AddComponent<StoreLayout>();
  layout.panel = panel.GetComponent<RectTransform>();
  layout.rowSize = kRowSize;
  layout.footer = kNoticeRoom;  // a touch on a locked item tells of it there

  const std::vector<Row> rows = {
      {"Tracks",
       "TrackSkin",
       {{"Lanes", 0}, {"Chevrons", 60}, {"Checker", 120}, {"Grid", 200}},
       &StorePreviews::tracks,
       &StoreManager::tracks,
       [&scene, &store](int id) {
         store.ChangeTrackSkin(id);
         // Searches at the moment of choice, so it reaches the ground pieces the scene has then,
         // not those present when the store was built.
         for (GroundDetail* piece : scene.FindComponents<GroundDetail>()) piece->ChangeSkin(id);
       },
       true},
      {"Balls",
       "BallSkin",
       {{"Pearl", 0}, {"Beach", 60}, {"Lava", 120}, {"Galaxy", 200}},
       &StorePreviews::balls,
       &StoreManager::balls,
       [&store, &ball](int id) {
         store.ChangeBallSkin(id);
         // The ball is told directly, with the same id that the store has just been given.
         ball.ChangeSkin(id);
       },
       true},
      {"Obstacles",
       "ObstacleSkin",
       {{"Blocks", 0}, {"Crystals", 100}, {"Drums", 180}},
       &StorePreviews::obstacles,
       &StoreManager::obstacles,
       [&store](int id) { store.ChangeObstacleSkin(id); },
       true},
      {"Music",
       "AmbientTrack",
       {{"Dawn", 0}, {"Drift", 80}, {"Deep", 150}},
       &StorePreviews::ambient,
       &StoreManager::ambient,
       [&store](int id) { store.ChangeAmbient(id); },
       true},
      // After the store's choice, so that the walls read the new one.
      {"Walls",
       "WallSkin",
       {{"Neon", 0}, {"Bricks", 60}, {"Hazard", 120}},
       &StorePreviews::walls,
       &StoreManager::walls,
       [&scene, &store](int id) {
         store.ChangeWall(id);
         for (WallDetail* wall : scene.FindComponents<WallDetail>()) wall->ChangeSkin();
       },
       false},
  };
  // The layout receives the shelves in table order, so moving a row in the table moves it in the
  // layout's list too.
  for (const Row& row : rows) layout.rows.push_back(&Shelf(scene, panel, row, store));
}

}  // namespace rollway
