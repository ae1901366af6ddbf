#pragma once

#include <string_view>
#include <vector>

#include "scenes/puzzlegame/puzzlelevels.h"
#include "support/testgame.h"

/// How long the jigsaw takes to answer a touch.
inline constexpr Milliseconds kJigsawSettling = 500;
/// The knob's track of the piece-count popup, in its layout.
inline constexpr float kTrackStart = 705;
inline constexpr float kTrackEnd = 1010;
inline constexpr float kTrackY = 480;

/// A picture in which every point tells where it lies: red grows to the right, green downwards.
Bitmap pictureMap(int width, int height);

/// Plays the jigsaw by touch, knowing only what the screen shows. To tell by the look of a piece
/// where it goes, as a child does, it needs the pictures of `addPictures`.
class JigsawHand {
 public:
  explicit JigsawHand(Driver& driver) : pDriver(driver), pBoard(driver) {}

  /// Puts pictures made by `pictureMap` in front of the collection's.
  void addPictures() const;

  /// Slides the knob of the piece-count popup to where that level begins.
  void slideTo(int level);
  /// From the chooser: picture, piece count, play, until the board is ready.
  void startPuzzle(int picture, int level);
  /// Taps a button, and waits for what it does.
  void press(std::string_view button);

  Rect pictureArea() const;
  /// The pieces still in the tray, which lies left of the picture, from the top.
  std::vector<Seen> trayPieces() const;
  /// Where a piece belongs: its middle shows the colour of the middle of its place.
  std::vector<Vec2> placesOf(const std::vector<Seen>& pieces) const;
  /// Which piece of the grid that is, from 1, by the colour of its middle.
  int numberOf(Vec2 place, PuzzleGrid grid) const;

  /// Lifts the piece out of the tray sideways, and leaves the finger down on it.
  void lift(Vec2 piece, int finger = 0);
  /// Brings a lifted piece's middle to a point: it hangs as far left of the finger as it was
  /// lifted.
  void carry(Vec2 to, int finger = 0);
  /// Takes a piece out of the tray and lets it go at a point.
  void dropOn(Vec2 piece, Vec2 to);
  /// Moves a piece that lies on the board by as much as the finger moves.
  void slide(Vec2 from, Vec2 to);
  /// Places every piece, one after the other. False when a piece found no place.
  bool solve(int pieces);
  /// Places every piece as a child who cannot yet tell where one goes: takes one from the tray and
  /// moves it from free place to free place until it locks. Needs no stand-in pictures.
  bool solveByTrying(PuzzleGrid grid);

  static constexpr Vec2 kLift{12, 0};

 private:
  Driver& pDriver;
  Board pBoard;
};
