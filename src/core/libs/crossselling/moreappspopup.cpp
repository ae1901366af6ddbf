/*
 * Fills an overlay with a two-column scrolling list of apps. create() loads the layout and puts up
 * a waiting text, then takes the list from the shared gMoreAppsXML or from the network; both ways
 * end in parseXML(), which has createBanner() build an entry for each app that can be read. An
 * icon that is not cached yet is added to its entry when its download ends. parseXML() uses pLayer
 * and pLoadingText, so both must be set before it runs.
 */
#include "core/libs/crossselling/moreappspopup.h"

#include "core/booksystem/scenelayer.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/libs/crossselling/moreappsbutton.h"
#include "core/libs/crossselling/remotelist.h"
#include "platform/display/image.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"
#include "platform/widgets/scrollview.h"
#include "util/localize.h"

namespace {

const Path kFolder = "resource/marketingpopups/";
constexpr Color kPlum = Color::hex(0x7c2e58);
constexpr Color kYellow = Color::hex(0xffeb39);

constexpr Rect kListArea{200, 181, 1120, 776};
constexpr float kListMargin = 15;
constexpr float kLeftColumn = 232;
constexpr float kRightColumn = 692;
constexpr float kFirstRow = 80;
constexpr float kRowHeight = 160;

constexpr Vec2 kEntrySize{444, 146};
constexpr Vec2 kIconSize{119, 119};
constexpr Vec2 kIconPlace{-145, 0};
constexpr Vec2 kTitlePlace{-70, -63};
constexpr Vec2 kFreePlace{125, 34};
/// What the label may fill of the yellow pill under it, which is 150 wide.
constexpr float kFreeWidth = 128;

/// The k-th place, from 0, in two columns.
Vec2 placeOf(std::size_t k) {
  // The integer division gives the row: k = 3 lies in the right column of row 1, at (692, 80 + 160
  // * 1) = (692, 240).
  return {k % 2 == 0 ? kLeftColumn : kRightColumn, kFirstRow + kRowHeight * (k / 2)};
}

}  // namespace

void MoreAppsPopup::create(const SceneParams& params) {
  const Callback onClose = params.as<MoreAppsPopupParams>().onClose;
  addBackdrop(pDisplayGroup, 0.8f);
  pLayer = loadLayout(pDisplayGroup, kFolder + "marketingpopup.xml", kFolder);
  if (!pLayer) return trace("[Login Scene] - Error: Login XML file doesn't exist");
  const float middle = visibleDesignArea().center().x;
  pLoadingText = pLayer->pDisplayGroup.add<Text>(
      _->t("Loading..."),
      TextStyle{.size = 60, .color = kPlum, .align = Align::Center, .width = 600},
      Vec2{middle, 470});

  // Only a set that keeps its list reads the shared one, so other sets fetch theirs at each
  // opening.
  const bool known = pSet.keepsList && gMoreAppsXML;
  if (known) {
    parseXML(appsOf(*gMoreAppsXML));
  } else {
    gNetwork->request(listRequest(pSet.popupList), pScope,
                      [this](const HttpReply& reply) { onGetMoreAppsButton(reply); });
  }
  pLayer->onButton("closebutton", [this, onClose] {
    // The callback runs first and may put up another overlay, so the popup hides the overlay only
    // while it is still the current one.
    if (onClose) onClose();
    if (gScenes->overlay() == this) gScenes->hideOverlay();
  });
  pSet.report("open_moreapps_popup", "from", gScenes->sceneName());
}

void MoreAppsPopup::onGetMoreAppsButton(const HttpReply& reply) {
  const auto list = readList(reply, "moreapps");
  if (!list || appsOf(*list).empty()) {
    pLoadingText->setText(_->t("Connection failed. Check your internet connection."));
    return;
  }
  // Kept only after the checks above, so a failed fetch is not remembered and the next opening
  // asks again.
  if (pSet.keepsList) gMoreAppsXML = list;
  parseXML(appsOf(*list));
}

void MoreAppsPopup::parseXML(const std::vector<XmlNode*>& apps) {
  pLoadingText->visible = false;
  auto& view = pLayer->pDisplayGroup.attach<ScrollView>(ScrollViewOptions{
      .area = kListArea, .paddingBefore = kListMargin, .paddingAfter = kListMargin});
  // The view goes to the back first and the background after it, which leaves the background
  // behind the list and the rest of the layer in front.
  view.pDisplayGroup.toBack();
  pLayer->group("background").toBack();
  std::size_t built = 0;
  for (std::size_t position = 0; position < apps.size(); ++position) {
    const auto app = pSet.readApp(*apps[position]);
    if (!app) continue;
    // If the second of three apps cannot be read, the third takes place 1 when counted by entries
    // built, or place 2 by its position, which leaves a gap.
    const Vec2 place = placeOf(pSet.placesByCount ? built : position);
    if (createBanner(view.content(), *app, place)) ++built;
  }
}

Group* MoreAppsPopup::createBanner(Group& list, const MoreApp& app, Vec2 position) {
  // The prefix keeps these files apart from those of the corner button, which caches under the
  // bare id. An id that cannot name a file gets no entry at all.
  const auto icon = cacheFile("moreapp-", app.id, ".png");
  if (!icon) return nullptr;
  auto& entry = list.add<Group>();
  entry.setPosition(position);
  entry.add<Image>(kFolder + "moreappbg.png", kEntrySize);
  const std::string title = app.title ? _->getTranslationFromXML(*app.title).value_or("") : "";
  auto& name =
      entry.add<Text>(title, TextStyle{.size = 25, .color = kYellow, .width = 270}, kTitlePlace);
  name.anchor = {0, 0};
  name.setPosition(kTitlePlace);
  // One line that shrinks to fit the pill, for the word is far longer in some languages.
  auto& label = entry.add<Text>(
      _->t("FREE"), TextStyle{.size = 20, .color = kPlum, .align = Align::Center}, kFreePlace);
  // A label 160 wide is scaled to 128 / 160 = 0.8, while one of 100 keeps its size. The lower
  // bound of 1 prevents a division by zero for an empty word.
  label.setScale(std::min(1.f, kFreeWidth / std::max(label.lines().front().width, 1.f)));
  if (gFiles->exists(*icon)) {
    placeIcon(*icon, entry);
  } else if (isFetchable(app.icon)) {
    // The entry may be gone when the download ends, so the callback holds a handle and tests it
    // before adding the icon.
    Handle<Group> held = entry;
    gNetwork->download(pictureRequest(app.icon), *icon, pScope,
                       [this, held, file = *icon](const DownloadReport& report) {
                         if (report.saved() && held) placeIcon(file, *held);
                       });
  }
  // The app is captured by value, because the one passed in lives only for one turn of the loop in
  // parseXML().
  entry.onTap(pScope, [this, app] {
    pSet.report("click_moreapps_popup", "banner", app.id);
    openRemoteLink(pScope, app.link);
  });
  return &entry;
}

void MoreAppsPopup::placeIcon(const Path& image, Group& entry) {
  entry.add<Image>(image, kIconSize, kIconPlace);
}
