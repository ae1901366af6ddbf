#pragma once

#include "platform/scene/scenemanager.h"

/// The names by which scenes open one another. The back key and the suspend rule go by pieces of
/// them, so they are not free to change.
namespace scenes {

inline constexpr char kBuildInItems[] = "scenes.buildinitems";
inline constexpr char kMakerSplash[] = "scenes.mbksplash";
inline constexpr char kTitle[] = "scenes.licensesplash";
inline constexpr char kSelectUser[] = "scenes.users.selectuser";
inline constexpr char kCreateUser[] = "scenes.users.createuser";
inline constexpr char kChooseUserLevel[] = "scenes.users.chooseuserlevel";
inline constexpr char kTakeAvatarPicture[] = "scenes.users.takeavatarpicture";
inline constexpr char kMainMenu[] = "scenes.mainmenu";
inline constexpr char kActivities[] = "scenes.activities";
inline constexpr char kChooseGameLevel[] = "scenes.choosegamelevel";
inline constexpr char kGameCompleted[] = "scenes.gamecompleted";
inline constexpr char kGenericPopup[] = "scenes.genericpopup";
inline constexpr char kGamePopup[] = "scenes.gamepopup";
inline constexpr char kCameraPopup[] = "scenes.lib.camerapopup";
inline constexpr char kChooseLanguage[] = "scenes.lib.chooselanguage";
inline constexpr char kLanguageReload[] = "scenes.languagereload";
inline constexpr char kParentsArea[] = "scenes.parentsarea";

inline constexpr char kPaint[] = "scenes.paintgame.paint";
inline constexpr char kDressingRoom[] = "scenes.dressupgame.dressingroom";
inline constexpr char kMakeUpRoom[] = "scenes.dressupgame.makeuproom";
inline constexpr char kChooseScenario[] = "scenes.dressupgame.choosescenario";
inline constexpr char kScenario[] = "scenes.dressupgame.scenario";
inline constexpr char kChoosePuzzle[] = "scenes.puzzlegame.choosepuzzle";
inline constexpr char kPuzzle[] = "scenes.puzzlegame.puzzle";
inline constexpr char kPuzzleCreator[] = "scenes.puzzlegame.puzzlecreator";
inline constexpr char kChooseLevelPopup[] = "scenes.puzzlegame.chooselevelpopup";
inline constexpr char kFinishPuzzlePopup[] = "scenes.puzzlegame.finishpuzzlepopup";
/// The card game of its own, apart from the book "memory" and the jigsaw's popups.
inline constexpr char kMemoryGame[] = "scenes.memorygame.memory";
inline constexpr char kMemoryChooseLevel[] = "scenes.memorygame.chooselevelpopup";
inline constexpr char kFinishMemoryPopup[] = "scenes.memorygame.finishmemorypopup";

inline constexpr char kAdCard[] = "core.ads.adcard";
inline constexpr char kCrossSellingBannerPopup[] = "core.libs.crossselling.singlebannerpopup";
inline constexpr char kCrossSellingMoreApps[] = "core.libs.crossselling.moreappspopup";
inline constexpr char kMarketingBannerPopup[] = "scenes.lib.singlebannerpopup";
inline constexpr char kMarketingMoreApps[] = "scenes.lib.moreappspopup";

/// Followed by a book scene's `type`, this names the scene that plays it.
inline constexpr char kBookScenePrefix[] = "core.booksystem.scenes.";
inline constexpr char kLoading[] = "core.booksystem.scenes.loading";
inline constexpr char kBookScene[] = "core.booksystem.scenes.bookscene";
inline constexpr char kBrowser[] = "core.booksystem.scenes.browser";
inline constexpr char kEditor[] = "core.booksystem.scenes.editorscene";
inline constexpr char kTextFieldInputOverlay[] = "editor.lib.textfieldinputoverlay";
/// Opened with `ActionsCreatorParams`.
inline constexpr char kActionsCreatorOverlay[] = "editor.actionscreatoroverlay";

}  // namespace scenes

inline constexpr Transition kSceneFade = fade(300);
/// Between the scenes of a book.
inline constexpr Transition kBookFade = fade(200);
