#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The four-part capsule bar of a disk breakdown: other used space, report-only space, cleanable
// space and free space, left to right, each as wide as its share of the total, 1 point apart,
// clipped to a capsule. Takes the full width it is given.
class DiskSegmentedBar : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double otherUsed READ otherUsed WRITE setOtherUsed NOTIFY partsChanged)
    Q_PROPERTY(double reportOnly READ reportOnly WRITE setReportOnly NOTIFY partsChanged)
    Q_PROPERTY(double cleanable READ cleanable WRITE setCleanable NOTIFY partsChanged)
    Q_PROPERTY(double available READ available WRITE setAvailable NOTIFY partsChanged)
    Q_PROPERTY(double total READ total WRITE setTotal NOTIFY partsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY partsChanged)

public:
    explicit DiskSegmentedBar(QQuickItem* parent = nullptr);

    double otherUsed() const { return m_otherUsed; }
    void setOtherUsed(double bytes);
    double reportOnly() const { return m_reportOnly; }
    void setReportOnly(double bytes);
    double cleanable() const { return m_cleanable; }
    void setCleanable(double bytes);
    double available() const { return m_available; }
    void setAvailable(double bytes);
    double total() const { return m_total; }
    void setTotal(double bytes);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter* painter) override;

signals:
    void partsChanged();

private:
    void set(double& field, double value);

    double m_otherUsed = 0;
    double m_reportOnly = 0;
    double m_cleanable = 0;
    double m_available = 0;
    double m_total = 0;
    bool m_dark = false;
};
