/*
 * Passes text to and from SDL's clipboard; SDL allocates the text it returns, so `SDL_free`
 * releases it.
 */
#include "platform/desktop/desktopclipboard.h"

#include <SDL.h>

#include <memory>

std::string DesktopClipboard::text() const {
  const std::unique_ptr<char, decltype(&SDL_free)> held(SDL_GetClipboardText(), &SDL_free);
  return held ? std::string(held.get()) : std::string();
}

void DesktopClipboard::setText(std::string text) { SDL_SetClipboardText(text.c_str()); }
