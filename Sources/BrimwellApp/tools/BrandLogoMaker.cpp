// Build tool: renders the brand logo PNGs of the application from the simple-icons SVGs, each in
// its brand colour (single-colour marks in white, so they show on dark windows and take a tint on
// light ones), and draws the three marks simple-icons does not have.
//   brand-logo-maker SIMPLE_ICONS_DIR OUTPUT_DIR

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Width and height of each image in pixels. With the margin of 6 on both sides, 116 pixels remain
// for the mark.
constexpr int side = 128;
constexpr int margin = 6;

// One image to make. The asset is the output file name without its extension, and main() also
// compares it to choose a drawing function; the slug names the source SVG and the entry in the
// colour data.
struct Logo
{
    const char* asset;
    const char* slug; // empty: drawn here
    // Draws the mark in white and ignores its brand colour; it also rules out the light disk.
    bool monochrome;
};

// Asset and slug may differ: the "pip" row reads icons/pypi.svg and writes pip.png. A new row with
// an empty slug also needs its own branch in main(), or it would be looked up as an SVG without a
// name.
constexpr Logo logos[] = {
    {"npm", "npm", false},
    {"yarn", "yarn", false},
    {"pnpm", "pnpm", false},
    {"bun", "bun", false},
    {"pip", "pypi", false},
    {"uv", "uv", true},
    {"cargo", "rust", true},
    {"go-build", "go", false},
    {"gradle", "gradle", true},
    {"maven", "apachemaven", true},
    {"homebrew", "homebrew", false},
    {"cocoapods", "cocoapods", false},
    {"swiftpm", "swift", false},
    {"docker", "docker", false},
    {"electron", "electron", false},
    {"playwright", "", false},
    {"puppeteer", "puppeteer", true},
    {"ollama", "ollama", true},
    {"git", "git", false},
    {"claude", "claude", false},
    {"codex", "", true},
    {"chrome", "googlechrome", false},
    {"arc", "arc", true},
    {"edge", "", false},
    {"firefox", "firefoxbrowser", false},
};

QImage blank()
{
    QImage image(side, side, QImage::Format_ARGB32);
    // A QImage made from a size starts with uninitialised pixels, so it has to be cleared before
    // painting.
    image.fill(Qt::transparent);
    return image;
}

QRectF content()
{
    return QRectF(margin, margin, side - 2 * margin, side - 2 * margin);
}

// Returns nullopt when the file cannot be opened or the SVG cannot be parsed, which main() counts
// as a failure.
std::optional<QImage> renderSvg(const QString& path, const QColor& color, bool onCreamDisk)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray svg = file.readAll();
    // Puts the colour on the root element, from where shapes without a fill of their own inherit
    // it: white turns the tag into one starting with fill="#ffffff". The root must not have a fill
    // attribute already, since a repeated attribute is malformed XML.
    svg.replace("<svg ", "<svg fill=\"" + color.name().toLatin1() + "\" ");
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return std::nullopt;
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disk is painted before the mark so that it lies beneath it. Its insets turn the
    // 116-pixel square into an ellipse 104 wide and 96 high, from (12, 20) to (116, 116).
    if (onCreamDisk) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFB, 0xF0, 0xDF));
        painter.drawEllipse(content().adjusted(6, 14, -6, -6));
    }
    renderer.render(&painter, content());
    return image;
}

// Two overlapping masks: green and red.
QImage drawPlaywright()
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = content();
    // Draws one mask into the given rectangle, with all sizes as fractions of it, so both masks
    // share one shape.
    auto mask = [&](const QRectF& r, const QColor& color) {
        QPainterPath path;
        path.moveTo(r.left(), r.top());
        // The top edge sags: with both control points 12% down, the curve is lowest in the middle,
        // at 0.75 * 12% = 9% of the height.
        path.cubicTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.12, r.right() - r.width() * 0.35,
                     r.top() + r.height() * 0.12, r.right(), r.top());
        // The two sides curve inwards to meet at the middle of the bottom edge, forming the chin.
        path.cubicTo(r.right(), r.bottom() - r.height() * 0.1, r.center().x() + r.width() * 0.2, r.bottom(),
                     r.center().x(), r.bottom());
        path.cubicTo(r.center().x() - r.width() * 0.2, r.bottom(), r.left(), r.bottom() - r.height() * 0.1,
                     r.left(), r.top());
        painter.fillPath(path, color);
        // Pen and brush matter only to the eyes; fillPath() above takes its colour as an argument.
        painter.setBrush(QColor(0x1F, 0x2D, 0x3D));
        painter.setPen(Qt::NoPen);
        const double eye = r.width() * 0.16;
        painter.drawEllipse(QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.28, eye, eye * 0.8));
        painter.drawEllipse(
            QRectF(r.right() - r.width() * 0.22 - eye, r.top() + r.height() * 0.28, eye, eye * 0.8));
    };
    // Red goes first so that green covers it where they overlap. Red spans x from 6 to about 78
    // and green from about 50 to 122, an overlap of some 28 pixels.
    mask(QRectF(area.left(), area.top() + area.height() * 0.12, area.width() * 0.62, area.height() * 0.7),
         QColor(0xD6, 0x53, 0x48));
    mask(QRectF(area.left() + area.width() * 0.38, area.top() + area.height() * 0.22, area.width() * 0.62,
                area.height() * 0.7),
         QColor(0x2E, 0xAD, 0x33));
    return image;
}

// A terminal prompt in a rounded frame, in white.
QImage drawCodex()
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A frame 108 wide and 96 high. The pen is 9 wide and centred on the outline, so it reaches
    // 4.5 pixels beyond this rectangle and still fits the image.
    const QRectF area = content().adjusted(4, 10, -4, -10);
    QPen pen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // No brush is set, so the frame and the chevron stay outlines with a transparent inside.
    painter.setPen(pen);
    painter.drawRoundedRect(area, 22, 22);
    QPainterPath chevron;
    // The chevron points right: its tip is at about (55, 64), and its ends are at x of about 36,
    // roughly 17 pixels above and below the tip.
    chevron.moveTo(area.left() + area.width() * 0.24, area.top() + area.height() * 0.32);
    chevron.lineTo(area.left() + area.width() * 0.42, area.center().y());
    chevron.lineTo(area.left() + area.width() * 0.24, area.bottom() - area.height() * 0.32);
    painter.drawPath(chevron);
    // The cursor line sits near the height of the chevron's lower end and starts about 11 pixels
    // to the right of its tip.
    painter.drawLine(QPointF(area.left() + area.width() * 0.52, area.bottom() - area.height() * 0.3),
                     QPointF(area.right() - area.width() * 0.22, area.bottom() - area.height() * 0.3));
    return image;
}

// A wave closing into a disk, blue into green.
QImage drawEdge()
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = content();
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, QColor(0x0C, 0x59, 0xA4));
    fill.setColorAt(0.6, QColor(0x1B, 0x9D, 0xE2));
    fill.setColorAt(1, QColor(0x3B, 0xC3, 0x6E));
    QPainterPath disk;
    disk.addEllipse(area);
    QPainterPath hole;
    const QRectF inner(area.left() + area.width() * 0.30, area.top() + area.height() * 0.36,
                       area.width() * 0.44, area.height() * 0.34);
    hole.addEllipse(inner);
    QPainterPath cut;
    // The bar starts inside the hole and runs past the right edge of the disk, from x of about 66
    // to 124 against the disk's 122, so the hole opens out to the rim.
    cut.addRect(QRectF(area.left() + area.width() * 0.52, area.top() + area.height() * 0.53,
                       area.width() * 0.5, area.height() * 0.2));
    // Hole and bar are removed from the path rather than painted over, which leaves those places
    // transparent.
    painter.fillPath(disk.subtracted(hole).subtracted(cut.intersected(disk)), fill);
    return image;
}

// Maps each slug to its brand colour. If the file cannot be read or is not valid JSON the map is
// empty, and main() falls back to gray for the coloured marks.
QHash<QString, QColor> brandColours(const QString& simpleIconsDir)
{
    QHash<QString, QColor> colours;
    QFile file(simpleIconsDir + QStringLiteral("/data/simple-icons.json"));
    if (!file.open(QIODevice::ReadOnly))
        return colours;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Accepts both layouts of the data, a bare array or an object holding it under "icons"; other
    // content gives an empty array.
    const QJsonArray icons =
        document.isArray() ? document.array() : document.object().value(QStringLiteral("icons")).toArray();
    for (const QJsonValue& value : icons) {
        const QJsonObject icon = value.toObject();
        // The hex value is stored without its leading '#', which QColor needs to read it as a
        // number. A slug that occurs twice keeps the later colour.
        colours.insert(icon.value(QStringLiteral("slug")).toString(),
                       QColor(QLatin1Char('#') + icon.value(QStringLiteral("hex")).toString()));
    }
    return colours;
}

} // namespace

// Exits with 2 for wrong arguments, 1 if at least one image could not be made and 0 otherwise, so
// a build can stop on the result.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: brand-logo-maker SIMPLE_ICONS_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QString iconsDir = QString::fromLocal8Bit(argv[1]);
    const QString outputDir = QString::fromLocal8Bit(argv[2]);
    // The result is not checked here: a directory that cannot be created shows up below as failed
    // saves.
    QDir().mkpath(outputDir);
    const QHash<QString, QColor> colours = brandColours(iconsDir);

    int failures = 0;
    for (const Logo& logo : logos) {
        const QString asset = QString::fromLatin1(logo.asset);
        const QString slug = QString::fromLatin1(logo.slug);
        std::optional<QImage> image;
        if (asset == QLatin1String("playwright"))
            image = drawPlaywright();
        else if (asset == QLatin1String("codex"))
            image = drawCodex();
        else if (asset == QLatin1String("edge"))
            image = drawEdge();
        else {
            // The gray used for a slug without an entry has a lightness far above 40, so such a
            // mark gets no disk; pure black has lightness 0 and does.
            const QColor brand = colours.value(slug, QColor(Qt::gray));
            const QColor colour = logo.monochrome ? QColor(Qt::white) : brand;
            // A black mark would vanish on a dark window: it goes on a light disk.
            const bool onDisk = !logo.monochrome && brand.lightness() < 40;
            image = renderSvg(iconsDir + QStringLiteral("/icons/") + slug + QStringLiteral(".svg"), colour,
                              onDisk);
        }
        // The test for an image comes first, so save() is not called on an empty optional. A
        // failure is reported and counted but the loop goes on, so one run names every logo that
        // cannot be made.
        if (!image || !image->save(outputDir + QLatin1Char('/') + asset + QStringLiteral(".png"))) {
            std::fprintf(stderr, "brand-logo-maker: cannot make %s\n", logo.asset);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
