#pragma once

#include "chart/Segment.h"
#include "model/Route.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The state behind SunburstView.qml: the current ring set of the model's route, the old set and
// progress of the morph that runs on every route change, the hovered sector with its tooltip, the
// centre label's case, and the taps. QML only lays the pieces out and binds them.
class SunburstState : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // The size of the chart area in points.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)

    Q_PROPERTY(double morphProgress READ morphProgress NOTIFY morphProgressChanged)
    // The hovered sector's id; empty when none.
    Q_PROPERTY(QString hoverID READ hoverIDText NOTIFY hoverChanged)

    // The tooltip: shown while the hovered id names a sector of the current set.
    Q_PROPERTY(bool tooltipShown READ tooltipShown NOTIFY hoverChanged)
    Q_PROPERTY(QPointF tooltipCenter READ tooltipCenter NOTIFY hoverChanged)
    Q_PROPERTY(QString tooltipTitle READ tooltipTitle NOTIFY hoverChanged)
    Q_PROPERTY(QString tooltipBytes READ tooltipBytes NOTIFY hoverChanged)
    // Empty when the sector has no hint.
    Q_PROPERTY(QString tooltipHint READ tooltipHint NOTIFY hoverChanged)

    // The centre label. `centerEmpty`: nothing is shown (a rule route whose result is gone);
    // `centerBusy`: the progress row is shown under the number.
    Q_PROPERTY(bool centerEmpty READ centerEmpty NOTIFY centerChanged)
    Q_PROPERTY(bool centerBusy READ centerBusy NOTIFY centerChanged)
    Q_PROPERTY(double centerBytes READ centerBytes NOTIFY centerChanged)
    Q_PROPERTY(bool centerGradient READ centerGradient NOTIFY centerChanged)
    Q_PROPERTY(QString centerText READ centerText NOTIFY centerChanged)
    // Written by the view with the natural widths of the number and of the caption row under it (as
    // wrapped); each shrinks by the label scale rule of its own width, so a wide number leaves the
    // caption at its size, and a caption wrapped within `captionWrapWidth` keeps its own.
    Q_PROPERTY(double centerLabelNaturalWidth READ centerLabelNaturalWidth WRITE setCenterLabelNaturalWidth
                   NOTIFY labelScaleChanged)
    Q_PROPERTY(double labelScale READ labelScale NOTIFY labelScaleChanged)
    Q_PROPERTY(double captionNaturalWidth READ captionNaturalWidth WRITE setCaptionNaturalWidth NOTIFY
                   labelScaleChanged)
    Q_PROPERTY(double captionScale READ captionScale NOTIFY labelScaleChanged)
    // The width the caption row may take at its own size: a longer caption wraps onto a second line
    // instead of shrinking, so no caption is drawn smaller than the idle one.
    Q_PROPERTY(double captionWrapWidth READ captionWrapWidth NOTIFY labelScaleChanged)

public:
    // The morph's spring.
    static constexpr double morphResponse = 0.55;
    static constexpr double morphDampingFraction = 0.85;

    explicit SunburstState(QObject* parent = nullptr);

    AppModel* model() const;
    void setModel(AppModel* model);
    QSizeF viewSize() const { return m_size; }
    void setViewSize(const QSizeF& size);

    // The current set and the old one of the morph (MorphCanvas follows them through segmentsChanged
    // and morphFromChanged): made once per change of the model's results, selection, empty-rule switch
    // or route; hover and morph frames reuse them.
    const QList<Segment>& segments() const { return m_segments; }
    const QList<Segment>& morphFrom() const { return m_morphFrom; }
    double morphProgress() const { return m_morphProgress; }
    const std::optional<QString>& hoverID() const { return m_hoverID; }
    QString hoverIDText() const { return m_hoverID.value_or(QString()); }
    QPointF hoverLocation() const { return m_hoverLocation; }

    bool tooltipShown() const { return tooltipSegment() != nullptr; }
    QPointF tooltipCenter() const;
    QString tooltipTitle() const;
    QString tooltipBytes() const;
    QString tooltipHint() const;

    bool centerEmpty() const;
    bool centerBusy() const;
    double centerBytes() const;
    bool centerGradient() const;
    QString centerText() const;
    double centerLabelNaturalWidth() const { return m_naturalWidth; }
    void setCenterLabelNaturalWidth(double width);
    double labelScale() const;
    double captionNaturalWidth() const { return m_captionWidth; }
    void setCaptionNaturalWidth(double width);
    double captionScale() const;
    double captionWrapWidth() const;

    // The top-left corner of the tooltip, `tipSize` large, around `center` (its centre as
    // `tooltipCenter` places it, mapped into the window's top layer), kept inside `windowSize`.
    Q_INVOKABLE QPointF tooltipTopLeft(const QPointF& center, const QSizeF& tipSize,
                                       const QSizeF& windowSize) const;

    // The pointer moved to (x, y) in the view, or left it.
    Q_INVOKABLE void hover(double x, double y);
    Q_INVOKABLE void leave();
    // A single tap at (x, y): navigates (without animation) or toggles an entry (in the spring).
    Q_INVOKABLE void tap(double x, double y);

    // The morph's easing and length: the spring above from 0 to 1.
    static QEasingCurve morphEasing();
    static int morphDurationMs();

signals:
    void modelChanged();
    void viewSizeChanged();
    void segmentsChanged();
    void morphFromChanged();
    void morphProgressChanged();
    void hoverChanged();
    void centerChanged();
    void labelScaleChanged();

private:
    void refreshSegments();
    void morphToRoute();
    void setMorphProgress(double progress);
    const Segment* tooltipSegment() const;
    QList<Segment> segmentsFor(const Route& route) const;

    QPointer<AppModel> m_model;
    QSizeF m_size;
    QList<Segment> m_segments;
    QList<Segment> m_morphFrom;
    double m_morphProgress = 1;
    std::optional<QString> m_hoverID;
    QPointF m_hoverLocation;
    double m_naturalWidth = 0;
    double m_captionWidth = 0;
    QVariantAnimation m_morph;
};
