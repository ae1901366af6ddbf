/*
 * Ties the text names of the games to functions that build them. One function template supplies
 * the builders: each entry of the table names an instantiation with its class and, for some, a
 * constant that picks a variant. A game comes into being only when its builder is called, not when
 * the table is made. The builders keep nothing between calls, so one name can yield as many
 * separate games as are asked for.
 */
#include "games.h"

#include "core/booksystem/scenegames/arcade/airhockey.h"
#include "core/booksystem/scenegames/arcade/catchfallingobjects.h"
#include "core/booksystem/scenegames/arcade/catchfallingobjectsplus.h"
#include "core/booksystem/scenegames/arcade/crosstheriver.h"
#include "core/booksystem/scenegames/arcade/platformrunner.h"
#include "core/booksystem/scenegames/arcade/slingshot.h"
#include "core/booksystem/scenegames/arcade/tapmovingobjects.h"
#include "core/booksystem/scenegames/direction/fillthegaps.h"
#include "core/booksystem/scenegames/direction/matchsymmetricobjects.h"
#include "core/booksystem/scenegames/direction/mazewitharrows.h"
#include "core/booksystem/scenegames/direction/mazewithexample.h"
#include "core/booksystem/scenegames/direction/mazewithgravity.h"
#include "core/booksystem/scenegames/direction/moles.h"
#include "core/booksystem/scenegames/direction/onebyonesquarepuzzle.h"
#include "core/booksystem/scenegames/direction/placeincoordinates.h"
#include "core/booksystem/scenegames/direction/shortestpath.h"
#include "core/booksystem/scenegames/direction/silouettes.h"
#include "core/booksystem/scenegames/direction/simetrycolordots.h"
#include "core/booksystem/scenegames/direction/traceshapes.h"
#include "core/booksystem/scenegames/maths/abacus.h"
#include "core/booksystem/scenegames/maths/additionanditemscount.h"
#include "core/booksystem/scenegames/maths/additionpuzzle.h"
#include "core/booksystem/scenegames/maths/countitemsanddragnumber.h"
#include "core/booksystem/scenegames/maths/couplesandmeasures.h"
#include "core/booksystem/scenegames/maths/domino.h"
#include "core/booksystem/scenegames/maths/fromlisttocontainers.h"
#include "core/booksystem/scenegames/maths/operationwithimages.h"
#include "core/booksystem/scenegames/maths/placeholder.h"
#include "core/booksystem/scenegames/maths/sameobjectsincontainers.h"
#include "core/booksystem/scenegames/maths/series.h"
#include "core/booksystem/scenegames/maths/sortimagebynumbers.h"
#include "core/booksystem/scenegames/maths/sortnumbersbyobjectsize.h"
#include "core/booksystem/scenegames/memory/findthedifferences.h"
#include "core/booksystem/scenegames/memory/hideandseek.h"
#include "core/booksystem/scenegames/memory/memorizepositions.h"
#include "core/booksystem/scenegames/memory/memorizesequence.h"
#include "core/booksystem/scenegames/memory/memory.h"
#include "core/booksystem/scenegames/memory/repeatsequence.h"
#include "core/booksystem/scenegames/memory/shoplist.h"
#include "core/booksystem/scenegames/music/listenandrecognize.h"
#include "core/booksystem/scenegames/music/pianola.h"
#include "core/booksystem/scenegames/music/recordinstrument.h"
#include "core/booksystem/scenegames/music/sortbyvolume.h"
#include "core/booksystem/scenegames/music/xylophone.h"

namespace {

/// Twins are one class, told apart by its arguments.
template <class Module, auto... kArguments>
std::unique_ptr<GameItem> make() {
  // The constructor arguments sit in the template arguments, so an instantiation is a function
  // that takes nothing, and builders of different classes share one signature and fit in one
  // table. `make<Memory, Memory::Faces::WithSounds>()` thus runs
  // `std::make_unique<Memory>(Memory::Faces::WithSounds)`, while `make<Abacus>()` has an empty
  // pack and passes no arguments. The result turns into a pointer to `GameItem`, which a module
  // must therefore derive from publicly, and through which the caller owns and deletes it.
  return std::make_unique<Module>(kArguments...);
}

}  // namespace

// Builds the table anew at each call and constructs no game while doing so. A new game needs its
// header above and an entry below; a class that cannot be built from the constants given fails at
// compile time.
GameModules allGames() {
  using Operation = OperationWithImages::Operation;
  // Nothing checks a key against its class, and its prefix need not match the folder of the
  // header: `TapMovingObjects` lies under arcade but has the key "tapmovingobjects". Three classes
  // appear twice, and there the constant decides: "arcade.slingshot" gives `Twin::Paper` and
  // "slingshot" gives `Twin::Snow`, just as "memory.memory" and "music.memory" both build a
  // `Memory`, with different faces. Keys are matched as text, so changing one, even its spelling,
  // loses the game for whatever still asks by the old key.
  return {
      {"abacus", make<Abacus>},
      {"additionanditemscount", make<AdditionAndItemsCount>},
      {"additionpuzzle", make<AdditionPuzzle>},
      {"additionwithimages", make<OperationWithImages, Operation::Addition>},
      {"arcade.airhockey", make<AirHockey>},
      {"arcade.catchfallingobjects", make<CatchFallingObjects>},
      {"arcade.catchfallingobjectsplus", make<CatchFallingObjectsPlus>},
      {"arcade.crosstheriver", make<CrossTheRiver>},
      {"arcade.platformrunner", make<PlatformRunner>},
      {"arcade.slingshot", make<Slingshot, Slingshot::Twin::Paper>},
      {"countitemsanddragnumber", make<CountItemsAndDragNumber>},
      {"direction.fillthegaps", make<FillTheGaps>},
      {"direction.mazewithexample", make<MazeWithExample>},
      {"direction.moles", make<Moles>},
      {"domino", make<Domino>},
      {"findthedifferences", make<FindTheDifferences>},
      {"matchsymmetricobjects", make<MatchSymmetricObjects>},
      {"maths.couplesandmeasures", make<CouplesAndMeasures>},
      {"maths.fromlisttocontainers", make<FromListToContainers>},
      {"mazewitharrows", make<MazeWithArrows>},
      {"mazewithgravity", make<MazeWithGravity>},
      {"memory.hideandseek", make<HideAndSeek>},
      {"memory.memorizepositions", make<MemorizePositions>},
      {"memory.memorizesequence", make<MemorizeSequence>},
      {"memory.memory", make<Memory, Memory::Faces::Pictures>},
      {"memory.repeatsequence", make<RepeatSequence>},
      {"memory.shoplist", make<ShopList>},
      {"music.listenandrecognize", make<ListenAndRecognize>},
      {"music.memory", make<Memory, Memory::Faces::WithSounds>},
      {"music.pianola", make<Pianola>},
      {"music.recordinstrument", make<RecordInstrument>},
      {"music.sortbyvolume", make<SortByVolume>},
      {"music.xylophone", make<Xylophone>},
      {"onebyonesquarepuzzle", make<OneByOneSquarePuzzle>},
      {"placeholder", make<Placeholder>},
      {"placeincoordinates", make<PlaceInCoordinates>},
      {"sameobjectsincontainers", make<SameObjectsInContainers>},
      {"series", make<Series>},
      {"silouettes", make<Silouettes>},
      {"shortestpath", make<ShortestPath>},
      {"simetrycolordots", make<SimetryColorDots>},
      {"slingshot", make<Slingshot, Slingshot::Twin::Snow>},
      {"sortimagebynumbers", make<SortImageByNumbers>},
      {"sortnumbersbyobjectsize", make<SortNumbersByObjectSize>},
      {"substractionwithimages", make<OperationWithImages, Operation::Subtraction>},
      {"tapmovingobjects", make<TapMovingObjects>},
      {"traceshapes", make<TraceShapes>},
  };
}
