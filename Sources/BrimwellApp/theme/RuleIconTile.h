#pragma once

#include "rules/CleanRule.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ThemeAttached;

// The square icon of a rule: its brand logo, or its style symbol in white on a blue rounded tile
// when it has none. Monochrome logos are tinted in the primary colour in light windows. A logo whose
// colour is too close to the window's surfaces sits on a rounded backing tile that sets it off.
class RuleIconTile : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ruleId READ ruleId WRITE setRuleId NOTIFY ruleIdChanged)
    Q_PROPERTY(qreal size READ tileSize WRITE setTileSize NOTIFY sizeChanged)
    // Whether the tile shows the logo (as of the last drawing or rule change).
    Q_PROPERTY(bool showsLogo READ showsLogo NOTIFY showsLogoChanged)
    // Whether the logo sits on a backing tile (as of the last drawing).
    Q_PROPERTY(bool showsBacking READ showsBacking NOTIFY showsBackingChanged)

public:
    explicit RuleIconTile(QQuickItem* parent = nullptr);

    QString ruleId() const { return m_rule.id; }
    void setRuleId(const QString& id);
    qreal tileSize() const { return m_size; }
    void setTileSize(qreal size);
    bool showsLogo() const { return m_showsLogo; }
    bool showsBacking() const { return m_showsBacking; }

    void paint(QPainter* painter) override;

    // A logo is drawn as a template (tinted) when it is monochrome and the appearance is light.
    static bool drawsAsTemplate(const CleanRule& rule, bool darkAppearance);
    // The tile drawn into an image of `side` pixels.
    static QImage render(const CleanRule& rule, bool darkAppearance, int side);

    // The smallest contrast a logo's colour keeps with every surface of the window (both ends of
    // the background and a card over it) before it gets a backing. The light appearance asks for
    // less: the ratio understates how saturated colours stand out from a light ground.
    static constexpr double darkLogoMinimum = 3.0;
    static constexpr double lightLogoMinimum = 2.0;
    // The lowest contrast of `color` with the window's surfaces in an appearance.
    static double surfaceContrast(const QColor& color, bool darkAppearance);
    // The backing tile's colour for a logo of colour `logoColor` (as drawn) in an appearance: absent
    // while the logo stands out from the surfaces by itself, else the light or the dark tile,
    // whichever sets the logo off more.
    static std::optional<QColor> backing(const QColor& logoColor, bool darkAppearance);

signals:
    void ruleIdChanged();
    void sizeChanged();
    void showsLogoChanged();
    void showsBackingChanged();

private:
    void setShowsLogo(bool shows);
    void setShowsBacking(bool shows);

    ThemeAttached* m_theme = nullptr;
    CleanRule m_rule;
    qreal m_size = 22;
    bool m_showsLogo = false;
    bool m_showsBacking = false;
};
