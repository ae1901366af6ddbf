#pragma once

#include <string>

// A book's menu has six slots, numbered from 1. The last is the super game.

inline constexpr int kSuperGameSlot = 6;
/// One slot opens the jigsaw, which is not a scene of its book.
inline constexpr char kJigsawBook[] = "games";
inline constexpr int kJigsawSlot = 5;

/// The id of the book scene that a slot plays, and that its win is recorded under.
std::string sceneOfSlot(int slot);

/// Both for the current player.
bool isSlotWon(const std::string& bookId, int slot);
/// Whether all the games before the super game are won, which opens it.
bool allGamesCompleted(const std::string& bookId);
