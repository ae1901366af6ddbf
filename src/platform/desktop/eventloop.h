#pragma once

class Platform;
class Window;

/// Runs the platform in real time until the window is closed, Ctrl+Q is pressed or the app asks to
/// end. The mouse is a finger, Escape is the back key, and minimising the window is a suspend.
void runEventLoop(Platform& platform, Window& window);
