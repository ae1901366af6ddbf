#include "support/testshell.h"

#include "platform/display/text.h"

namespace {

class StandIn final : public Scene {
 public:
  explicit StandIn(SceneParams& record) : pRecord(record) {}
  void create(const SceneParams& params) override { pRecord = params; }

 private:
  SceneParams& pRecord;
};

}  // namespace

void ShellTest::standInFor(const std::string& name) {
  gScenes->define(name, [this] { return std::make_unique<StandIn>(openedWith); });
}

void ShellTest::tapPicture(std::string_view part) {
  const Image* picture = image(part);
  ASSERT_TRUE(picture) << "nothing shows " << part;
  tap(*picture);
}

void ShellTest::tapText(std::string_view text) {
  for (const Text* label : all<Text>()) {
    if (label->shown() && label->text() == text) return tap(*label);
  }
  FAIL() << "nothing says " << text;
}

bool ShellTest::arrivesAt(const std::string& scene) {
  return waitUntil([&] { return gScenes->sceneName() == scene && !gScenes->inTransition(); });
}
