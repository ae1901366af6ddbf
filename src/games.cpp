#include "games.h"

#include "core/booksystem/scenegames/abacus.h"
#include "core/booksystem/scenegames/additionanditemscount.h"
#include "core/booksystem/scenegames/additionpuzzle.h"
#include "core/booksystem/scenegames/countitemsanddragnumber.h"
#include "core/booksystem/scenegames/maths/couplesandmeasures.h"
#include "core/booksystem/scenegames/maths/fromlisttocontainers.h"
#include "core/booksystem/scenegames/operationwithimages.h"
#include "core/booksystem/scenegames/placeholder.h"
#include "core/booksystem/scenegames/sortimagebynumbers.h"
#include "core/booksystem/scenegames/sortnumbersbyobjectsize.h"

namespace {

/// Twins are one class, told apart by its arguments.
template <class Module, auto... kArguments>
std::unique_ptr<GameItem> make() {
  return std::make_unique<Module>(kArguments...);
}

}  // namespace

GameModules allGames() {
  using Operation = OperationWithImages::Operation;
  return {
      {"abacus", make<Abacus>},
      {"additionanditemscount", make<AdditionAndItemsCount>},
      {"additionpuzzle", make<AdditionPuzzle>},
      {"additionwithimages", make<OperationWithImages, Operation::Addition>},
      {"countitemsanddragnumber", make<CountItemsAndDragNumber>},
      {"maths.couplesandmeasures", make<CouplesAndMeasures>},
      {"maths.fromlisttocontainers", make<FromListToContainers>},
      {"placeholder", make<Placeholder>},
      {"sortimagebynumbers", make<SortImageByNumbers>},
      {"sortnumbersbyobjectsize", make<SortNumbersByObjectSize>},
      {"substractionwithimages", make<OperationWithImages, Operation::Subtraction>},
  };
}
