#pragma once

#include <string>

#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"
#include "support/testbook.h"
#include "support/testgame.h"

/// A whole-scene game "one" in the test book, with its pictures in "books/test/one/assets/" and
/// the sound "tick" in its "sound/".
class WholeSceneTest : public BookTest {
 protected:
  struct Menu final : Scene {};

  WholeSceneTest() {
    gScenes->define(scenes::kActivities, [] { return std::make_unique<Menu>(); });
    addSound("books/test/one/sound/tick.wav", 200);
  }

  void addPictures(const std::vector<std::string>& names, Color color = kWhite) const {
    for (const std::string& name : names)
      addPicture("books/test/one/assets/" + name + ".png", color);
  }

  static std::string itemXml(const std::string& tag, const std::string& file,
                             const std::string& attributes = "") {
    return fmt::format(R"(<{0} type="image" {2}>{1}.png</{0}>)", tag, file, attributes);
  }

  /// Opens a scene of that type with the game's own element, and lets it deal.
  void openWholeScene(const std::string& type, const std::string& game) {
    openBook(fmt::format(
        R"x(<scene id="one" type="{}" actions="enterScene:(playFX,[soundmanager],[tick])">
      <preloading><sound id="tick">tick.wav</sound></preloading>
      <layer id="place"/>{}</scene>)x",
        type, game));
    wait(600);
  }

  bool popupShown() const { return image("playbutton_big") != nullptr; }
  /// Answers the popup by touch: play again, or back to the book.
  void playAgain() {
    wait(2500);
    tap(*image("playbutton_big"));
    wait(800);
  }

  Board board{*this};
};
