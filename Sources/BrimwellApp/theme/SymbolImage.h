#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A symbol drawn in one colour, the size of a text of `pointSize` points; weights from semibold
// up draw the bold icon. `SymbolImage { name: "trash"; pointSize: 14; color: Theme.primary }`.
class SymbolImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    // A QFont weight (Font.Normal, Font.DemiBold, …).
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    // False when the name has no icon.
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)

public:
    explicit SymbolImage(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal pointSize() const { return m_pointSize; }
    void setPointSize(qreal size);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    bool valid() const;

    void paint(QPainter* painter) override;

    // The icon rendered at `pixelSize` in `color` (transparent where the icon is not drawn); a null
    // image for an unknown name.
    static QImage render(const QString& name, bool bold, const QColor& color, const QSize& pixelSize);

signals:
    void nameChanged();
    void colorChanged();
    void pointSizeChanged();
    void weightChanged();

private:
    void updateImplicitSize();

    QString m_name;
    QColor m_color = Qt::black;
    qreal m_pointSize = 13;
    int m_weight = 400;
};
