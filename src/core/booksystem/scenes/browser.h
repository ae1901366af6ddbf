#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/util/carouselmotion.h"
#include "platform/display/image.h"
#include "platform/scene/scene.h"

/// An overlay with the covers of the open book's browsable scenes, to jump to one of them. Whoever
/// shows it may pause the music and the ambience: closing it resumes them.
class Browser final : public Scene {
 public:
  void create(const SceneParams&) override;
  void enter() override;

 private:
  struct Cover {
    std::string id;
    Image& displayObject;
  };

  void addCover(const std::string& sceneId);
  void drawByDistance() const;
  static void onItemTap(const std::string& sceneId);
  static void close();

  Handle<Group> pCarousel;
  std::vector<Cover> pCovers;
  std::optional<CarouselMotion> pMotion;
};
