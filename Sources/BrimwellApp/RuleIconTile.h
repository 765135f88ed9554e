#pragma once

#include "CleanRule.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ThemeAttached;

// The square icon of a rule: its brand logo, or its style symbol in white on a blue rounded tile
// when it has none. Monochrome logos are tinted in the primary colour in light windows.
class RuleIconTile : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ruleId READ ruleId WRITE setRuleId NOTIFY ruleIdChanged)
    Q_PROPERTY(qreal size READ tileSize WRITE setTileSize NOTIFY sizeChanged)
    // Whether the tile shows the logo (as of the last drawing or rule change).
    Q_PROPERTY(bool showsLogo READ showsLogo NOTIFY showsLogoChanged)

public:
    explicit RuleIconTile(QQuickItem* parent = nullptr);

    QString ruleId() const { return m_rule.id; }
    void setRuleId(const QString& id);
    qreal tileSize() const { return m_size; }
    void setTileSize(qreal size);
    bool showsLogo() const { return m_showsLogo; }

    void paint(QPainter* painter) override;

    // A logo is drawn as a template (tinted) when it is monochrome and the appearance is light.
    static bool drawsAsTemplate(const CleanRule& rule, bool darkAppearance);
    // The tile drawn into an image of `side` pixels.
    static QImage render(const CleanRule& rule, bool darkAppearance, int side);

signals:
    void ruleIdChanged();
    void sizeChanged();
    void showsLogoChanged();

private:
    void setShowsLogo(bool shows);

    ThemeAttached* m_theme = nullptr;
    CleanRule m_rule;
    qreal m_size = 22;
    bool m_showsLogo = false;
};
