#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A symbol filled with the accent gradient, running from its leading to its trailing edge; sized
// like `SymbolImage` for the same point size. `AccentSymbol { name: "checkmark.circle.fill";
// pointSize: 16; dark: Theme.dark }`.
class AccentSymbol : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit AccentSymbol(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    qreal pointSize() const { return m_pointSize; }
    void setPointSize(qreal size);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void pointSizeChanged();
    void darkChanged();

private:
    QString m_name;
    qreal m_pointSize = 13;
    bool m_dark = false;
};
