#pragma once

#include <memory>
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
#include "scenes/dressupgame/dressupmodel.h"

class ParentalGate;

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
  /// The handler of a scroll button: the button holds the touch while pressed, and on release the
  /// list scrolls by `step`, never past its ends. Without a list it does nothing.
  void moveScroll(const Touch& touch, DisplayObject& button, ScrollView* list, float step);
  ScrollView* getCurrentObjectsScroll() const;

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
