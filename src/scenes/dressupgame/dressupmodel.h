#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/scenelayer.h"
#include "platform/display/image.h"
#include "platform/time/job.h"

/// A colour group's pictures and its colour, as the rooms hand them to each other.
using GroupColors = std::map<std::string, std::optional<Color>>;

/// A picture of the model, as the make-up room's mirror shows it.
struct MirrorPicture {
  enum class Depth { BehindHead, UnderFace, OverFace };

  std::shared_ptr<Picture> picture;
  /// Its size and centre in the model's own coordinates, and its colour and brightness there.
  Vec2 size;
  Vec2 center;
  Color tint = kWhite;
  Filter filter;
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
