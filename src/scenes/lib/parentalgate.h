#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"

/// Keeps a young child from an action meant for an adult: it names four digits in words, which
/// must be tapped in order.
///
/// A screen attaches one, hidden, and shows it when the action is asked for. It is laid out in the
/// design area from its group's origin, so it belongs in a layer's group, or at `designOrigin()`.
class ParentalGate final : public Component {
 public:
  ParentalGate();

  /// Asks a new question, without coming to the front. `listener` runs once the answer is right
  /// and the gate has hidden itself. A gate whose layout could not be read lets nobody through.
  void show(Callback listener);
  void hide();

 private:
  static constexpr std::size_t kDigitsAsked = 4;

  void wire(SceneLayer& layer);
  void reset();
  void onTapButton(int digit);

  Handle<SimpleTextItem> pTextNumbers;
  std::vector<Handle<SimpleTextItem>> pNumbers;
  /// The words for 1 to 9.
  std::vector<std::string> pStringNumbers;
  std::array<int, kDigitsAsked> pSolution{};
  /// The place that the next tap fills, from 0.
  std::size_t pCurrentNumber = 0;
  bool pActive = false;
  Ticket pTimer;
  Callback pListener;
};
