#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/scenelayer.h"
#include "platform/audio/sound.h"
#include "platform/display/bitmap.h"
#include "platform/display/image.h"
#include "platform/scene/scene.h"
#include "platform/widgets/scrollview.h"

class ParentalGate;

/// A colour group's pictures and its colour, as the rooms hand them to each other.
using GroupColors = std::map<std::string, std::optional<Color>>;

/// A picture of the model, as the make-up room's mirror shows it.
struct MirrorPicture {
  enum class Depth { BehindHead, UnderFace, OverFace };

  std::shared_ptr<Picture> picture;
  /// Its size and centre in the model's own coordinates, and its colour there.
  Vec2 size;
  Vec2 center;
  Color tint = kWhite;
  /// The colour group that tints it, if any.
  std::optional<std::string> group;
  Depth depth = Depth::OverFace;
};

/// The model of the dressing room: Pompom with what she wears, her colours and her faces.
struct DressUpModel {
  /// A picture that is worn, or an empty place where a category was taken off.
  struct Worn {
    Handle<Image> picture;
    std::string id;
  };

  /// The pictures that one colour tints, and that colour once it has been chosen.
  struct ColorGroup {
    /// The first four are kept free for worn pictures; the hair uses 1 and 2 for its layers.
    std::vector<Handle<Image>> pictures = std::vector<Handle<Image>>(kReservedSlots);
    std::optional<Color> color;
  };

  struct Expression {
    /// Per face part, the ids of the pictures to pick from; none leaves the part as it is.
    std::optional<std::vector<std::string>> eyes, lips, eyebrows;
    Milliseconds time = 0;
  };

  static constexpr std::size_t kReservedSlots = 4;

  Group& group() const { return layer->pDisplayGroup; }

  Handle<SceneLayer> layer;
  /// Where its group stands in the room, in content coordinates.
  Vec2 home;
  /// By category, newest first: the first entry is what is worn.
  std::map<std::string, std::vector<Worn>> complements;
  std::map<std::string, std::vector<Handle<EmitterItem>>> emitters;
  std::map<std::string, ColorGroup> colorizeGroups;
  std::map<std::string, Expression> expressions;
  /// Spoken lines, by file name.
  std::vector<std::string> sounds;
  /// The temporary expression that is showing, if any.
  Ticket expressionTimer;
};

/// The dress-up activity's main screen: Pompom beside a list of categories and a list of what
/// each holds. The child dresses her, does her hair and make-up, tints her, starts again and
/// saves a picture of her.
class DressingRoom final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

  // Reached by no control of the room itself.

  /// Shares a picture of the model by mail, once an adult has passed the gate.
  void onShareButton();
  /// Lends the model to the scenario chooser, which gives it back through `recoverModel`.
  void onNextButton();
  void recoverModel();
  /// Opens the make-up room, as the menu's category "makeup" does.
  void openMakeUpRoom();

 private:
  struct Category {
    std::string id;
    std::shared_ptr<XmlNode> xml;
    Handle<Group> icon;
    Handle<Image> normalIcon;
    Handle<Image> selectedIcon;
    Handle<ScrollView> list;
    float listWidth = 0;
  };

  void buildModel(XmlNode& modelXML);
  void collectColorGroups();
  void readExpressions(const XmlNode& modelXML);
  void buildMenu(const XmlNode& gameXML);
  void createCategory(Category& category, const XmlNode& gameXML);
  void addSliders(Category& category, Group& content);
  void addThumbnails(Category& category, Group& content);
  void selectCategory(std::size_t index);
  std::vector<MirrorPicture> mirrorPictures() const;

  void putOnHairstyle(const XmlNode& hairstyle, const Path& folder, bool feedback);
  /// Puts an item on, or takes it off when it is worn; gives the new picture. Without an element
  /// the category is left empty.
  Image* chooseItem(const XmlNode* xml, const Path& folder, const std::string& category,
                    bool feedback = true);
  void flushBuffer(std::vector<DressUpModel::Worn>& worn);
  void colorizeModel(const std::string& group, std::optional<Color> color = {});
  Group& createSpecialSlider(const XmlNode& slider, Group& parent);
  /// Turns the hue of a picture, all the way round at 100.
  static void turnHue(float value, Image& picture);
  void correctZIndex();

  void setModelExpression(const std::string& id, bool permanent = false);
  void onTapModel();
  void sayLine();
  void startBlinking();

  void onTouchBackground(const Touch& touch);
  void onResetButton();
  void resetModel();
  void onSaveButton();
  /// The model's rectangle, wherever it stands; also written to the temporary directory when a
  /// name is given.
  Bitmap captureScenario(const std::optional<std::string>& fileName = {});
  void onShareButton2();

  /// Scrolls the list that is showing by a step, as a scroll button would.
  void moveScroll(const Touch& touch, DisplayObject& button, float step);
  ScrollView* getCurrentObjectsScroll() const;

  std::shared_ptr<XmlNode> pXML;
  Handle<SceneLayer> pLayer;
  std::optional<DressUpModel> pModel;
  std::vector<Category> pCategories;
  Handle<EmitterItem> pTrail;
  Handle<ParentalGate> pGate;
  SoundHandle pMagicSpell;
  /// Whatever the model does by itself: blinks, smiles and lines. Ends when the room is left.
  Scope pMoments{pScope};
  Ticket pSave;
  bool pEnteredBefore = false;
};

/// For `scenes::kMakeUpRoom`.
struct MakeUpParams {
  /// The dressing room's colour groups and their colours.
  GroupColors colorize;
  /// What she wears and is dressed in around her face, bottom to top.
  std::vector<MirrorPicture> mirror;
  /// Told each group's colour on OK.
  std::function<void(const std::string&, Color)> callback;
};

/// For `scenes::kChooseScenario` and `scenes::kScenario`.
struct ScenarioParams {
  /// The backdrop, from 1.
  int scenarioId = 1;
  /// The dressing room's model, lent until `callback` gives it back.
  Handle<SceneLayer> model;
  Vec2 home;
  Callback callback;
};
