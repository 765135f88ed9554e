#pragma once

// The contrast arithmetic of the views' tests: the app's own, applied to colours as they are drawn,
// and measured from the pixels of a grabbed window.

#include "theme/ColorContrast.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// The contrast ratio of two colours as they are drawn (8 bits a channel), by the sRGB relative
// luminance.
inline double drawnContrast(const QColor& a, const QColor& b)
{
    const auto drawn = [](const QColor& color) { return QColor(color.red(), color.green(), color.blue()); };
    return ColorContrast::contrastRatio(drawn(a), drawn(b));
}

// `top` (with its alpha) over the opaque `bottom`.
inline QColor composite(const QColor& top, const QColor& bottom)
{
    return ColorContrast::composited(top, bottom);
}

// The pixels `item` covers in its window's grab (device pixel ratio 1).
inline QRect pixelBox(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// The strongest contrast a pixel of `image` inside `box` has with `ground`: for a text, its
// strongest glyph pixel against the fill beside it; for a symbol or a ring, its strongest stroke.
inline double strongestInk(const QImage& image, const QRect& box, const QColor& ground)
{
    double strongest = 1;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, drawnContrast(image.pixelColor(x, y), ground));
    }
    return strongest;
}

// Whether `window` draws through the OpenGL scene graph, as the application's window does on a
// screen (text in distance-field glyphs); otherwise through the software renderer, which draws
// every glyph whole and so cannot show what the glyphs' soft edges cost.
inline bool drawsThroughOpenGL(QQuickWindow* window)
{
    return window && window->rendererInterface() &&
           window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

// Call first in main(): runs the test program again on a virtual X server (xvfb-run) with the
// OpenGL scene graph, keeping the offscreen platform, and returns only where that cannot be done
// (no xvfb-run, or this is that run already); the tests then draw through the software renderer.
inline void drawThroughOpenGL(int argc, char** argv)
{
    constexpr const char* marker = "BRIMWELL_DRAWN_THROUGH_OPENGL";
    if (qEnvironmentVariableIsSet(marker))
        return;
    const QByteArray runner = QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).toLocal8Bit();
    if (runner.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xauth")).isEmpty())
        return;
    qputenv(marker, "1");
    qputenv("QT_QUICK_BACKEND", "rhi");
    qputenv("QSG_RHI_BACKEND", "opengl");
    std::vector<char*> arguments = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                    const_cast<char*>("-s"), const_cast<char*>("-screen 0 1600x1200x24")};
    arguments.insert(arguments.end(), argv, argv + argc);
    arguments.push_back(nullptr);
    execv(runner.constData(), arguments.data());
    qunsetenv(marker);
    qunsetenv("QT_QUICK_BACKEND");
    qunsetenv("QSG_RHI_BACKEND");
}

} // namespace TestSupport
