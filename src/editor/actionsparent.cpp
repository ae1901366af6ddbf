/*
 * Shows the actions creator on one record and, when the overlay on show afterwards is not that
 * one, lets the window drop the record and rebuild its lists.
 */
#include "editor/actionsparent.h"

#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "platform/scene/scenemanager.h"

void ActionsParent::openActionsCreator(EditorScene& editorScene,
                                       const std::shared_ptr<TriggerAction>& action) {
  gScenes->showOverlay(scenes::kActionsCreatorOverlay, kAtOnce,
                       ActionsCreatorParams{.editorScene = &editorScene,
                                            .action = action,
                                            .parentWindow = this,
                                            .layers = editorScene.getLayers()});
  // Once open, the creator calls the window back itself.
  if (gScenes->overlayName() == scenes::kActionsCreatorOverlay) return;
  beforeSavingActions();
  afterSavingActions();
}
