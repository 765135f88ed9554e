#include "platform/WindowChrome.h"

#include <QWindow>

#import <AppKit/AppKit.h>

void applyHiddenTitleBar(QWindow* window)
{
    if (!window)
        return;
    NSView* view = reinterpret_cast<NSView*>(window->winId());
    NSWindow* nativeWindow = view.window;
    if (!nativeWindow)
        return;
    nativeWindow.titlebarAppearsTransparent = YES;
    nativeWindow.titleVisibility = NSWindowTitleHidden;
    nativeWindow.styleMask |= NSWindowStyleMaskFullSizeContentView;
}
