#pragma once

class QWindow;

// The window's title bar hidden over its content: on macOS a transparent title bar over full-size
// content (the traffic lights stay, the top bar leaves room for them); elsewhere the window manager's
// decorations stay, since a frameless window would lose them, and the top bar drags the window.
void applyHiddenTitleBar(QWindow* window);
