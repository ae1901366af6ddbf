#pragma once

#include <vector>

#include "core/booksystem/triggeraction.h"

class EditorScene;
class SceneLayer;

/// A window that opens the actions creator for one place of the book: an event of an item, or a
/// task of a sequence. The creator fills in one record of that place and hands the rest back.
class ActionsParent {
 public:
  /// Drops the place's records that lack an affected list, a callback or a source. Called first
  /// when the author confirms, and alone when the creator is left without confirming.
  virtual void beforeSavingActions() = 0;
  /// Writes the place's records back into the `actions` attribute of its element.
  virtual void modifyActionsXML() = 0;
  /// Rebuilds the window's lists.
  virtual void afterSavingActions() = 0;

 protected:
  ~ActionsParent() = default;

  /// Opens the actions creator on the record. Should it fail to open, the record is dropped as
  /// one left unfinished in it would be, rather than stay without a callback.
  void openActionsCreator(EditorScene& editorScene, const std::shared_ptr<TriggerAction>& action);
};

/// What the actions creator is opened with; all four are always given.
struct ActionsCreatorParams {
  EditorScene* editorScene = nullptr;
  /// Filled in place: its affected list, callback and parameters are read at opening and
  /// replaced when the author confirms. Its event and source are never touched.
  std::shared_ptr<TriggerAction> action;
  ActionsParent* parentWindow = nullptr;
  /// The scene's layers in order, whose items can be acted on.
  std::vector<SceneLayer*> layers;
};
