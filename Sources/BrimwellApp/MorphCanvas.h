#pragma once

#include "Segment.h"

#include <QList>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The drawing of the sunburst chart: `to` as ring sectors, morphing from `from` while `progress` runs
// from 0 to 1. `from` and `to` are lists of `Segment` values (as SunburstState hands them out); an empty
// `hoverID` means no sector is hovered. Repaints whenever a value changes, so every animation frame.
class MorphCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QVariantList from READ fromValue WRITE setFromValue NOTIFY fromChanged)
    Q_PROPERTY(QVariantList to READ toValue WRITE setToValue NOTIFY toChanged)
    Q_PROPERTY(QString hoverID READ hoverID WRITE setHoverID NOTIFY hoverIDChanged)
    Q_PROPERTY(bool light READ light WRITE setLight NOTIFY lightChanged)

public:
    explicit MorphCanvas(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    const QList<Segment>& from() const { return m_from; }
    void setFrom(const QList<Segment>& segments);
    const QList<Segment>& to() const { return m_to; }
    void setTo(const QList<Segment>& segments);
    QVariantList fromValue() const { return variantsFromSegments(m_from); }
    void setFromValue(const QVariantList& value);
    QVariantList toValue() const { return variantsFromSegments(m_to); }
    void setToValue(const QVariantList& value);

    // Segment lists as QML carries them: one QVariant holding a Segment per element.
    static QList<Segment> segmentsFromVariants(const QVariantList& values);
    static QVariantList variantsFromSegments(const QList<Segment>& segments);
    QString hoverID() const { return m_hoverID; }
    void setHoverID(const QString& id);
    bool light() const { return m_light; }
    void setLight(bool light);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void fromChanged();
    void toChanged();
    void hoverIDChanged();
    void lightChanged();

private:
    double m_progress = 1;
    QList<Segment> m_from;
    QList<Segment> m_to;
    QString m_hoverID;
    bool m_light = false;
};
