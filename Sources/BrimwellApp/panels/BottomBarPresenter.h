#pragma once

#include "model/DiskBreakdown.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;

// What the bottom bar, its clean confirmation and the disk views show, computed from the window's
// model: every text and byte count ready for the QML views. Follows the model's changes and every
// change of language (`LanguageSignal`): the texts, the volume's fallback name among them, are looked
// up when read, so the views read them anew in the new language.
class BottomBarPresenter : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)

    // Disk status (absent until the model has read the disk).
    Q_PROPERTY(bool diskPresent READ diskPresent NOTIFY changed)
    Q_PROPERTY(QString volumeName READ volumeName NOTIFY changed)
    Q_PROPERTY(QString diskRemaining READ diskRemaining NOTIFY changed)
    Q_PROPERTY(QString diskRemainingOfTotal READ diskRemainingOfTotal NOTIFY changed)
    Q_PROPERTY(QString diskToolTip READ diskToolTip NOTIFY changed)
    // The clamped breakdown and the free space, as byte counts.
    Q_PROPERTY(double otherUsed READ otherUsed NOTIFY changed)
    Q_PROPERTY(double reportOnly READ reportOnly NOTIFY changed)
    Q_PROPERTY(double cleanable READ cleanable NOTIFY changed)
    Q_PROPERTY(double available READ available NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(QString cleanableLegend READ cleanableLegend NOTIFY changed)
    Q_PROPERTY(QString reportOnlyLegend READ reportOnlyLegend NOTIFY changed)
    // Empty while the breakdown holds no cleanable space.
    Q_PROPERTY(QString hint READ hint NOTIFY changed)

    // The outcome line of the last user operation (empty while there is none).
    Q_PROPERTY(bool hasOutcome READ hasOutcome NOTIFY changed)
    Q_PROPERTY(QString outcome READ outcome NOTIFY changed)
    // The line's symbol and the name of its system colour ("red" for an outcome that reports a
    // failure, else "green").
    Q_PROPERTY(QString outcomeSymbol READ outcomeSymbol NOTIFY changed)
    Q_PROPERTY(QString outcomeColor READ outcomeColor NOTIFY changed)

    // Selection and the clean button.
    Q_PROPERTY(QString selectionStatus READ selectionStatus NOTIFY changed)
    Q_PROPERTY(QString cleanLabel READ cleanLabel NOTIFY changed)
    // At least one byte is selected: the button wears the accent gradient and its shadow.
    Q_PROPERTY(bool hasSelectedBytes READ hasSelectedBytes NOTIFY changed)
    // The button can be pressed: bytes are selected and the model is idle.
    Q_PROPERTY(bool cleanEnabled READ cleanEnabled NOTIFY changed)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY changed)

public:
    explicit BottomBarPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);

    bool diskPresent() const { return m_disk.has_value(); }
    QString volumeName() const;
    QString diskRemaining() const;
    QString diskRemainingOfTotal() const;
    QString diskToolTip() const;
    double otherUsed() const { return double(m_breakdown.otherUsed); }
    double reportOnly() const { return double(m_breakdown.reportOnly); }
    double cleanable() const { return double(m_breakdown.cleanable); }
    double available() const { return double(m_breakdown.disk.available); }
    double total() const { return double(m_breakdown.disk.total); }
    QString cleanableLegend() const;
    QString reportOnlyLegend() const;
    QString hint() const;
    bool hasOutcome() const;
    QString outcome() const;
    QString outcomeSymbol() const;
    QString outcomeColor() const;
    QString selectionStatus() const;
    QString cleanLabel() const;
    bool hasSelectedBytes() const;
    bool cleanEnabled() const;
    QString confirmationTitle() const;

    const DiskBreakdown& breakdown() const { return m_breakdown; }

signals:
    void modelChanged();
    void changed();

private:
    void refresh();

    QPointer<AppModel> m_model;
    std::optional<DiskSpace> m_disk;
    DiskBreakdown m_breakdown;
};
