/*
 * Draws a rule as a square icon: its logo when BrandIcon yields an image, otherwise a white symbol
 * on a blue gradient. A new rule id is looked up among the built-in rules, and each paint then
 * asks BrandIcon for the image again. For a logo, logoLook() settles tint and backing from the
 * rule and the appearance before drawLogo() paints. The item's paint() and the static render()
 * share these helpers, so both give the same look, but only paint() reports its result through the
 * two shows flags.
 */
#include "theme/RuleIconTile.h"

#include "rules/BuiltinRules.h"
#include "theme/BrandIcon.h"
#include "theme/ColorContrast.h"
#include "theme/RuleStyle.h"
#include "theme/SymbolImage.h"
#include "theme/SystemColor.h"
#include "theme/Theme.h"
#include "theme/ThemeAttached.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace {

// Corner radius as a share of the tile's width, used for both the backing and the symbol tile:
// 5.72 at a width of 22.
constexpr double cornerFraction = 0.26;
// The symbol's point size as a share of the tile's width: 11 points at a width of 22.
constexpr double symbolFraction = 0.5;
// A symbol's box is a little taller than its point size (as in SymbolImage).
constexpr double symbolBoxPerPoint = 1.2;
// A logo on a backing tile keeps this margin to the tile's edges, as a fraction of its side.
constexpr double backedLogoInset = 0.14;
// The two backing tiles: a light one for dark logos, a dark one for light logos.
constexpr double lightBackingGrey = 0.95;
constexpr double darkBackingGrey = 0.17;

// The colours of the logo's drawing: its tint as a template, or its own.
struct LogoLook
{
    // Absent when the logo keeps its own colours.
    std::optional<QColor> tint;
    // Absent when the logo is drawn straight onto the window and may fill the whole frame.
    std::optional<QColor> backing;
};

// The backing depends on the colour that will really be seen, so the tint is settled first and
// takes precedence over the brand's ink colour. With neither, there is nothing to measure and the
// logo gets no backing. The ink is flattened onto the top background because a translucent colour
// has no contrast of its own.
LogoLook logoLook(const CleanRule& rule, bool dark)
{
    LogoLook look;
    if (RuleIconTile::drawsAsTemplate(rule, dark))
        look.tint = Theme::primary().light;
    const std::optional<QColor> ink = look.tint ? look.tint : BrandIcon::inkColor(rule);
    if (ink)
        look.backing =
            RuleIconTile::backing(ColorContrast::composited(*ink, Theme::bgTop().resolved(dark)), dark);
    return look;
}

// The frame and the logo are taken by value because both are changed here: the frame shrinks
// inside a backing and the logo may be recoloured.
void drawLogo(QPainter& painter, QRectF frame, QImage logo, const LogoLook& look)
{
    if (look.backing) {
        QPainterPath tile;
        const double radius = frame.width() * cornerFraction;
        tile.addRoundedRect(frame, radius, radius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(tile, *look.backing);
        const double inset = frame.width() * backedLogoInset;
        // At a side of 22 the margin is 3.08 on each edge, which leaves 15.84 for the logo.
        frame.adjust(inset, inset, -inset, -inset);
    }
    if (const std::optional<QColor>& tint = look.tint) {
        // Tinting works through the alpha channel, so the logo needs a format that has one and
        // that QPainter can draw on. The caller's image keeps its colours, since QImage detaches
        // before it is written to.
        logo = logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tinter(&logo);
        // SourceIn keeps the alpha of the logo and takes the colour from the fill, so the shape
        // and its soft edges survive.
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(logo.rect(), *tint);
    }
    // The logo keeps its proportions and is centred: one of 200 by 100 pixels in a frame of 22
    // becomes 22 by 11.
    QSizeF fitted = QSizeF(logo.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, logo);
}

// The tile is blue for every rule: only the symbol of the rule's style is used here, not its
// colour.
void drawSymbolTile(QPainter& painter, const QRectF& frame, const CleanRule& rule, bool dark)
{
    const QColor blue = systemColor(SystemColor::blue).resolved(dark);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, blue.lighter(118));
    fill.setColorAt(1, blue);
    QPainterPath tile;
    const double radius = frame.width() * cornerFraction;
    tile.addRoundedRect(frame, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(tile, fill);

    // At a width of 22 this is 22 * 0.5 * 1.2 = 13.2.
    const double box = frame.width() * symbolFraction * symbolBoxPerPoint;
    // The symbol is rendered in device pixels to stay sharp on dense screens. Rounding up avoids
    // enlarging it later: a box of 13.2 at ratio 2 needs 26.4 pixels and gets 27.
    const int pixels = int(std::ceil(box * painter.device()->devicePixelRatioF()));
    const QImage symbol =
        SymbolImage::render(RuleStyle::style(rule).symbol, true, Qt::white, QSize(pixels, pixels));
    // Without an image for the symbol, the plain blue tile remains.
    if (!symbol.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(frame.center().x() - box / 2, frame.center().y() - box / 2, box, box),
                          symbol);
    }
}

} // namespace

RuleIconTile::RuleIconTile(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitWidth(m_size);
    setImplicitHeight(m_size);
    // Passing true creates the attached theme object if the item has none yet. The pointer may
    // still be null, and paint() then uses the light appearance.
    m_theme = qobject_cast<ThemeAttached*>(qmlAttachedPropertiesObject<Theme>(this, true));
    // The colours are resolved while painting, so a theme change needs no more than a repaint.
    if (m_theme)
        connect(m_theme, &ThemeAttached::changed, this, [this] { update(); });
}

// An id that matches no built-in rule is still kept, on an otherwise default rule, so ruleId()
// returns what was set.
void RuleIconTile::setRuleId(const QString& id)
{
    if (id == m_rule.id)
        return;
    // Starting from a default rule keeps fields of the previous rule from lingering when the new
    // id is not found.
    m_rule = CleanRule();
    m_rule.id = id;
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == id) {
            m_rule = rule;
            break;
        }
    }
    // Sets the flag ahead of the next drawing, which will update it again. The backing flag waits
    // for that drawing.
    setShowsLogo(BrandIcon::image(m_rule).has_value());
    update();
    emit ruleIdChanged();
}

// Changes only the implicit size. The drawn side follows the item's actual width and height, which
// a layout may set differently.
void RuleIconTile::setTileSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitWidth(size);
    setImplicitHeight(size);
    update();
    emit sizeChanged();
}

// Called on every paint, so the signal must go out only when the value changes.
void RuleIconTile::setShowsLogo(bool shows)
{
    if (shows == m_showsLogo)
        return;
    m_showsLogo = shows;
    emit showsLogoChanged();
}

void RuleIconTile::setShowsBacking(bool shows)
{
    if (shows == m_showsBacking)
        return;
    m_showsBacking = shows;
    emit showsBackingChanged();
}

// The card colour is flattened onto the top background first, so that the contrast is measured
// against the colour seen on screen. The result is the worst case over the three surfaces.
double RuleIconTile::surfaceContrast(const QColor& color, bool darkAppearance)
{
    const QColor top = Theme::bgTop().resolved(darkAppearance);
    const QColor surfaces[] = {top, Theme::bgBottom().resolved(darkAppearance),
                               ColorContrast::composited(Theme::card().resolved(darkAppearance), top)};
    double lowest = ColorContrast::contrastRatio(color, surfaces[0]);
    for (const QColor& surface : surfaces)
        lowest = std::min(lowest, ColorContrast::contrastRatio(color, surface));
    return lowest;
}

// A lowest contrast of 2.5 passes in the light appearance, where 2.0 is enough, but calls for a
// tile in the dark one, which asks for 3.0. If both greys contrast equally, the light one wins.
std::optional<QColor> RuleIconTile::backing(const QColor& logoColor, bool darkAppearance)
{
    if (surfaceContrast(logoColor, darkAppearance) >= (darkAppearance ? darkLogoMinimum : lightLogoMinimum))
        return std::nullopt;
    const QColor light = QColor::fromRgbF(lightBackingGrey, lightBackingGrey, lightBackingGrey);
    const QColor dark = QColor::fromRgbF(darkBackingGrey, darkBackingGrey, darkBackingGrey);
    return ColorContrast::contrastRatio(logoColor, light) >= ColorContrast::contrastRatio(logoColor, dark)
               ? light
               : dark;
}

bool RuleIconTile::drawsAsTemplate(const CleanRule& rule, bool darkAppearance)
{
    return BrandIcon::isMonochrome(rule) && !darkAppearance;
}

QImage RuleIconTile::render(const CleanRule& rule, bool darkAppearance, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF frame(0, 0, side, side);
    if (const std::optional<QImage> logo = BrandIcon::image(rule)) {
        drawLogo(painter, frame, *logo, logoLook(rule, darkAppearance));
    } else {
        drawSymbolTile(painter, frame, rule, darkAppearance);
    }
    return image;
}

void RuleIconTile::paint(QPainter* painter)
{
    // The largest centred square is used: an item of 30 by 22 gets a side of 22, starting at x =
    // 4.
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    const bool dark = m_theme && m_theme->dark();
    const QRectF frame((width() - side) / 2, (height() - side) / 2, side, side);
    // The logo is tried again on every drawing until it loads.
    const std::optional<QImage> logo = BrandIcon::image(m_rule);
    setShowsLogo(logo.has_value());
    if (logo) {
        const LogoLook look = logoLook(m_rule, dark);
        setShowsBacking(look.backing.has_value());
        drawLogo(*painter, frame, *logo, look);
    } else {
        // The blue tile behind a symbol does not count as a backing, so a value left from an
        // earlier logo is cleared.
        setShowsBacking(false);
        drawSymbolTile(*painter, frame, m_rule, dark);
    }
}
