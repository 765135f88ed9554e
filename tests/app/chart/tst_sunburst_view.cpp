// The chart as the window shows it: a real model scanning a fixture home, the QML view with its
// drawing, centre label and tooltip, driven by pointer events.

#include "AppModelFixture.h"
#include "PlateSurface.h"
#include "ScanHold.h"
#include "TestSupport.h"
#include "chart/MorphCanvas.h"
#include "chart/SunburstDraw.h"
#include "chart/SunburstInteraction.h"
#include "chart/SunburstSegments.h"
#include "chart/SunburstState.h"
#include "model/AppModel.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "text/Localization.h"
#include "theme/Theme.h"
#include "theme/ToolTipLook.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

// Drives a live SunburstView with synthetic mouse events and checks what the chart state, the
// canvas and the grabbed pixels show. One scan of a fixture home in initTestCase feeds one model
// and one QML window, which the tests share; init puts route, selection and colour scheme back
// before each test function and data row. Expected sectors are recomputed from the model through
// SunburstSegments, so the tests compare the canvas with the same source of truth instead of fixed
// angles. Many checks follow a route change with no wait, because they look at the first moment of
// a morph; others call waitForRest first.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;

namespace {

// The rule that owns the four build folders. Its entries serve as the selectable ones in these
// tests, and init relies on that when it clears the selection.
const QString derivedData = QStringLiteral("xcode.derived-data");
const QString npm = QStringLiteral("pm.npm");

// Four build folders of different sizes, an npm cache and a pip cache.
void makeChartFixture(const TestSupport::TemporaryHome& home)
{
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/Alpha/a"), 40 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/Beta/a"), 24 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/Gamma/a"), 12 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/Delta/a"), 6 * 8192);
    makeFile(home, QStringLiteral(".npm/_cacache/a"), 30 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/pip/a"), 10 * 8192);
}

// Root window for the view under test. The tests reach the view by its objectName, and they switch
// colour scheme by flipping darkAppearance, which changes the window's own colour. The view fills
// the window, so view coordinates equal window coordinates and can go straight into mouse events.
const char* windowSource = R"(
    import QtQuick
    import QtQuick.Window
    import Brimwell
    Window {
        id: window
        width: 640
        height: 480
        visible: true
        property AppModel model
        property bool darkAppearance: false
        color: darkAppearance ? "#232326" : "#f0f5fb"
        SunburstView {
            objectName: "view"
            anchors.fill: parent
            model: window.model
        }
    }
)";

// A point in the middle of a segment's sector.
QPointF pointIn(const Segment& segment, const QSizeF& size)
{
    // Bands are fractions of the chart radius and angles are radians with y growing downwards.
    // With radius 200, a band of 0.4 to 0.6 and angles from 0 to π/2, the distance is 100 and the
    // angle π/4, so in a 640 by 480 view the point is about (390.7, 310.7), right of and below the
    // centre.
    const double radius = SunburstInteraction::chartRadius(size);
    const double angle = (segment.start + segment.end) / 2;
    const double distance = (segment.band.inner + segment.band.outer) / 2 * radius;
    return {size.width() / 2 + std::cos(angle) * distance, size.height() / 2 + std::sin(angle) * distance};
}

// Returns the first segment with this id, or null when there is none, so callers verify the result
// before use. The pointer refers into the list passed in and is good only while that list's
// storage lives unchanged.
const Segment* findSegment(const QList<Segment>& segments, const QString& id)
{
    for (const Segment& segment : segments) {
        if (segment.id == id)
            return &segment;
    }
    return nullptr;
}

} // namespace

// Registers Route with Qt's meta-type system, which addColumn<Route> and QFETCH use to store and
// fetch the routes of the data rows. The macro has to stand at global scope, hence its place
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Route)

class TestSunburstView : public QObject
{
    Q_OBJECT

private:
    // Declared in the order they are built, so that destruction runs the other way: window, model,
    // drain, home. cleanupTestCase keeps the same order when it resets them by hand.
    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    std::unique_ptr<PoolDrain> m_drain;
    std::unique_ptr<AppModel> m_model;
    // Owned through its QObject parent, the test object. That parent deletes its children after
    // its members are gone, so the engine outlives the window created from it.
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // This pointer and the two below are borrowed from the window's object tree; they must not be
    // used once m_window is reset.
    SunburstState* m_state = nullptr;
    MorphCanvas* m_canvas = nullptr;
    QQuickItem* m_view = nullptr;

    QSizeF viewSize() const { return m_view->size(); }
    // QTest takes whole pixels, so an event can land up to half a pixel from the computed point on
    // either axis. Position checks allow a tolerance for this.
    QPoint at(const QPointF& point) const { return point.toPoint(); }
    void click(const QPointF& point) { QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at(point)); }
    QPointF centre() const { return {viewSize().width() / 2, viewSize().height() / 2}; }
    // Waits until the morph has run to its end, where progress is 1. Tests need this before they
    // read settled pixels, or before they use a progress of 1 as proof that no new morph began.
    void waitForRest() { QTRY_COMPARE_WITH_TIMEOUT(m_canvas->progress(), 1.0, 10000); }
    // Builds the set for any given route from the model's present results and selection, not from
    // the present route. This lets a test ask for the set of a level it has already left, as
    // restartsFromTheNewOldSet does.
    QList<Segment> expected(const Route& route) const
    {
        return SunburstSegments::segments(route, m_model->visibleGroups(), m_model->results(),
                                          m_model->selectedEntryIDs());
    }

private slots:
    void initTestCase()
    {
        // Set before the model and the QML are created, so that the texts they build and the ones
        // the tests get from appText come from the same language.
        Localization::setLanguage(AppLanguage::chinese);
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        makeChartFixture(*m_home);
        // Created before the model and reset after it, so it spans the model's whole life.
        m_drain = std::make_unique<PoolDrain>();
        m_model = std::make_unique<AppModel>();
        scanAndWait(*m_model);
        // A failed check inside a helper returns from that helper alone. This line stops the setup
        // too, instead of going on with an unfinished scan.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_model->result(derivedData));
        // One entry for each build folder of the fixture. centerLabel takes the entry at index 1
        // and relies on there being more than one.
        QCOMPARE(m_model->result(derivedData)->entries.size(), 4);

        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine);
        component.setData(windowSource, QUrl());
        // The model is passed as an initial property, so it is in place before the bindings are
        // first evaluated; setting it after creation would let the view start with a null model.
        QObject* created =
            component.createWithInitialProperties({{"model", QVariant::fromValue(m_model.get())}});
        QVERIFY2(created, qPrintable(component.errorString()));
        // The created object has no parent, so the test takes ownership. The cast gives null if
        // the root is not a window, which the next check catches.
        m_window.reset(qobject_cast<QQuickWindow*>(created));
        QVERIFY(m_window);
        // Pointer events and grabs need a window that is really on screen, so nothing goes on
        // before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_view = m_window->findChild<QQuickItem*>("view");
        m_canvas = m_window->findChild<MorphCanvas*>("morphCanvas");
        QVERIFY(m_view && m_canvas);
        m_state = m_view->property("chartState").value<SunburstState*>();
        QVERIFY(m_state);
    }

    void init()
    {
        // Going back to the overview can itself start a morph, when the previous test ended on
        // another level. The canvas has its target set at once, but a test that depends on a
        // finished drawing has to wait for rest.
        m_model->setRoute(Route::overview());
        // Toggling a selected entry deselects it. Ids are looked up in the derived-data result, so
        // a test that selected an entry of another rule would leave it behind and fail the check
        // after the loop.
        for (const QString& id : m_model->selectedEntryIDs()) {
            if (const auto result = m_model->result(derivedData))
                m_model->toggleEntry(*result, id);
        }
        QVERIFY(m_model->selectedEntryIDs().isEmpty());
        m_window->setProperty("darkAppearance", false);
    }

    void cleanupTestCase()
    {
        // The window goes first because its QML holds the model, and the home goes last because
        // the model was scanning it. The borrowed view, canvas and state pointers dangle from here
        // on.
        m_window.reset();
        m_model.reset();
        m_drain.reset();
        m_home.reset();
        Localization::setLanguage(AppLanguage::system);
    }

    void drawsTheCurrentSet_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("overview") << Route::overview();
        QTest::newRow("category") << Route::category(CleanRule::Category::xcode);
        QTest::newRow("rule") << Route::rule(derivedData);
        // An id that matches no rule, as when a rule disappears while its level is open.
        QTest::newRow("vanished rule") << Route::rule(QStringLiteral("no.such-rule"));
    }
    void drawsTheCurrentSet()
    {
        QFETCH(Route, route);
        m_model->setRoute(route);
        QCOMPARE(m_canvas->to(), expected(route));
        // Two empty lists would also compare equal above. This check makes sure that the real
        // routes draw something and that the unknown rule draws nothing.
        QCOMPARE(m_canvas->to().isEmpty(), route == Route::rule(QStringLiteral("no.such-rule")));
        QCOMPARE(m_canvas->size(), viewSize());
    }

    void tapsDrillInAndMorph()
    {
        // Kept as a copy, since the tap replaces the canvas's target set and this list is compared
        // with it afterwards.
        const QList<Segment> overview = m_canvas->to();
        const Segment* xcode = findSegment(overview, QStringLiteral("cat:xcode"));
        QVERIFY(xcode);
        click(pointIn(*xcode, viewSize()));
        QCOMPARE(m_model->route(), Route::category(CleanRule::Category::xcode));
        // Changing level does not raise the model's animated flag; the canvas runs the morph
        // itself. Tapping an entry does raise it, as entryTapTogglesInTheSpring shows.
        QVERIFY(!m_model->animated());
        // The morph starts at once from the old level's set and springs to rest.
        QCOMPARE(m_canvas->from(), overview);
        // QCOMPARE on doubles is relative, so against 0.0 it accepts exactly zero: a morph that
        // had already moved a little would fail.
        QCOMPARE(m_canvas->progress(), 0.0);
        QCOMPARE(m_canvas->to(), expected(m_model->route()));
        waitForRest();
        QCOMPARE(m_canvas->from(), overview);

        const Segment* rule = findSegment(m_canvas->to(), derivedData);
        QVERIFY(rule);
        click(pointIn(*rule, viewSize()));
        QCOMPARE(m_model->route(), Route::rule(derivedData));
        // The second tap starts over from zero, although the first morph had come to rest at 1.
        QCOMPARE(m_canvas->progress(), 0.0);

        // The centre disc goes up one level at a time; at the overview it does nothing.
        click(centre());
        QCOMPARE(m_model->route(), Route::category(CleanRule::Category::xcode));
        click(centre());
        QCOMPARE(m_model->route(), Route::overview());
        // Rest is needed before the last click: a progress still at 1 after it then proves that no
        // morph was started.
        waitForRest();
        click(centre());
        QCOMPARE(m_model->route(), Route::overview());
        QCOMPARE(m_canvas->progress(), 1.0);
    }

    // Changes route twice without a wait, so the second change arrives while the first morph is at
    // its start. The new morph must leave from the full category set, neither from the overview
    // nor from a half-way shape.
    void restartsFromTheNewOldSet()
    {
        m_model->setRoute(Route::category(CleanRule::Category::xcode));
        QCOMPARE(m_canvas->from(), expected(Route::overview()));
        m_model->setRoute(Route::rule(derivedData));
        QCOMPARE(m_canvas->from(), expected(Route::category(CleanRule::Category::xcode)));
        QCOMPARE(m_canvas->progress(), 0.0);
    }

    void entryTapTogglesInTheSpring()
    {
        m_model->setRoute(Route::rule(derivedData));
        waitForRest();
        // Copied by value, because the tap rebuilds the canvas's set and the same entry is needed
        // for the second tap.
        const Segment entry = m_canvas->to().first();
        QVERIFY(!entry.active);
        // Records the animated flag at the moment of each signal, since its value after the click
        // would not tell what listeners saw. Comparing with a list of one true also proves that
        // the tap emitted exactly one change.
        QList<bool> animatedAtChange;
        connect(m_model.get(), &AppModel::selectedEntryIDsChanged, this,
                [&] { animatedAtChange.append(m_model->animated()); });
        click(pointIn(entry, viewSize()));
        QVERIFY(m_model->selectedEntryIDs().contains(entry.id));
        QCOMPARE(animatedAtChange, QList<bool>{true});
        QVERIFY(m_canvas->to().first().active);
        // A selection change redraws at once, without a morph.
        QCOMPARE(m_canvas->progress(), 1.0);
        QVERIFY(m_state->centerGradient());
        click(pointIn(entry, viewSize()));
        QVERIFY(!m_model->selectedEntryIDs().contains(entry.id));
        QVERIFY(!m_state->centerGradient());
        // The lambda refers to a local list, so the connection is ended here, before that list
        // goes out of scope.
        disconnect(m_model.get(), &AppModel::selectedEntryIDsChanged, this, nullptr);
    }

    void hoverShowsTooltip()
    {
        const Segment* npmSector = findSegment(m_canvas->to(), npm);
        QVERIFY(npmSector);
        auto* tooltip = m_window->findChild<QQuickItem*>("tooltip");
        QVERIFY(tooltip);
        QVERIFY(!tooltip->isVisible());

        const QPointF point = pointIn(*npmSector, viewSize());
        QTest::mouseMove(m_window.get(), at(point));
        // The state reports hover as an optional id, while the canvas uses a plain string that is
        // empty when nothing is hovered. Both forms are checked, here and after the pointer
        // leaves.
        QTRY_COMPARE(m_state->hoverID(), std::optional<QString>(npm));
        QCOMPARE(m_canvas->hoverID(), npm);
        QVERIFY(tooltip->isVisible());
        QCOMPARE(m_state->tooltipTitle(), npmSector->title);
        QCOMPARE(m_state->tooltipBytes(), Formatting::bytes(npmSector->bytes));
        QCOMPARE(m_state->tooltipHint(), appText(QStringLiteral("点击进入")));
        // A short tooltip is as wide as its lines, each on one line.
        for (const char* name : {"tooltipTitle", "tooltipHint"}) {
            QQuickItem* line = m_window->findChild<QQuickItem*>(name);
            QVERIFY(line);
            QCOMPARE(line->property("lineCount").toInt(), 1);
        }
        QVERIFY(tooltip->width() < ToolTipLook::tooltipMaximumWidth);
        const QPointF tooltipCentre =
            tooltip->mapToItem(m_view, QPointF(tooltip->width() / 2, tooltip->height() / 2));
        const QPointF wanted = SunburstInteraction::tooltipCenter(point, viewSize());
        // The wanted centre comes from the exact point, but the pointer was sent to the rounded
        // one, so a difference below one pixel is accepted.
        QVERIFY(std::abs(tooltipCentre.x() - wanted.x()) < 1 && std::abs(tooltipCentre.y() - wanted.y()) < 1);

        // Into the centre hole: nothing hovered, no tooltip.
        QTest::mouseMove(m_window.get(), at(centre()));
        QTRY_COMPARE(m_state->hoverID(), std::nullopt);
        QVERIFY(!tooltip->isVisible());
        QCOMPARE(m_canvas->hoverID(), QString());
    }

    // Hovering the category ring straight below the centre puts the tooltip over the centre label:
    // around its own text the tooltip shows only its opaque surface, in both schemes.
    void tooltipHidesTheCentreLabel_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void tooltipHidesTheCentreLabel()
    {
        QFETCH(bool, dark);
        waitForRest();
        m_window->setProperty("darkAppearance", dark);
        // Positive y points down, so this lies a fifth of the chart radius straight below the
        // centre. The hover check that follows confirms that the xcode category's sector is there.
        const QPointF point = centre() + QPointF(0, 0.2 * SunburstInteraction::chartRadius(viewSize()));
        QTest::mouseMove(m_window.get(), at(point));
        QTRY_COMPARE(m_state->hoverID(), std::optional<QString>(QStringLiteral("cat:xcode")));
        auto* tooltip = m_window->findChild<QQuickItem*>("tooltip");
        auto* label = m_window->findChild<QQuickItem*>("centerLabel");
        QVERIFY(tooltip && label && tooltip->isVisible() && label->isVisible());

        const QImage image = m_window->grabWindow();
        // The grab is in device pixels while item geometry is in logical units; the ratio lets the
        // surface check convert between them.
        const qreal ratio = m_window->devicePixelRatio();
        const auto inView = [this](QQuickItem* item) {
            return item->mapRectToItem(m_view, QRectF(0, 0, item->width(), item->height()));
        };
        // Inside the rounded corners and the hairline border.
        const QRectF plate = inView(tooltip).adjusted(9, 9, -9, -9);
        const QRectF labelBox =
            inView(label).united(inView(m_window->findChild<QQuickItem*>("centerCaption")));
        // Without an overlap the pixel check below would look at places where no label could show
        // through, and so prove nothing.
        QVERIFY2(plate.intersects(labelBox), "the tooltip is not over the centre label");
        const TestSupport::PlateSurface shown = TestSupport::plateSurface(
            image, ratio, tooltip, m_view, plate.intersected(labelBox), Theme::popover().resolved(dark));
        QVERIFY2(shown.mismatch.isEmpty(), qPrintable(shown.mismatch));
        // Guards against an empty success: no mismatch means little if hardly any pixels were
        // compared.
        QVERIFY2(shown.checked >= 100, qPrintable(QString::number(shown.checked)));
        // init does not move the pointer, so the hover is cleared here to keep the tooltip out of
        // the next row or test.
        QTest::mouseMove(m_window.get(), at(centre()));
        QTRY_COMPARE(m_state->hoverID(), std::nullopt);
    }

    void centerLabel_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("textKey");
        QTest::addColumn<bool>("gradient");

        // The text key is filled in for the overview rows alone; the other levels take their text
        // from the category or rule name, so it stays empty there.
        QTest::newRow("overview") << Route::overview() << false << "点击扇区深入" << false;
        QTest::newRow("overview with a selection")
            << Route::overview() << true << "已选待清理 · 共 %@" << true;
        // The selection made by this row lies in derived data, outside the category shown, so the
        // number must stay without its gradient.
        QTest::newRow("category") << Route::category(CleanRule::Category::packageManager) << true << ""
                                  << false;
        QTest::newRow("rule") << Route::rule(derivedData) << false << "" << false;
        QTest::newRow("rule with a selection") << Route::rule(derivedData) << true << "" << true;
    }
    void centerLabel()
    {
        QFETCH(Route, route);
        QFETCH(bool, select);
        QFETCH(QString, textKey);
        QFETCH(bool, gradient);

        // Result and entry are copied, so they stay as they were when the selection changes the
        // model.
        const RuleScanResult result = *m_model->result(derivedData);
        const ScanEntry entry = result.entries.at(1);
        if (select)
            m_model->toggleEntry(result, entry.id());
        m_model->setRoute(route);

        QString text;
        qint64 bytes = 0;
        if (route.isOverview()) {
            text = select ? appText(textKey, {Formatting::bytes(m_model->totalBytes())}) : appText(textKey);
            // With a selection the large number is the selected size and the total moves into the
            // caption. On category and rule levels the number is the whole size, selected or not.
            bytes = select ? entry.size : m_model->totalBytes();
        } else if (const auto category = route.categoryValue()) {
            text = displayName(*category);
            bytes = m_model->categoryBytes(*category);
        } else {
            text = result.rule.name();
            bytes = result.totalSize();
        }
        QCOMPARE(m_state->centerText(), text);
        // The state hands bytes to QML as a double, which holds whole numbers exactly up to 2^53,
        // far above the fixture's sizes.
        QCOMPARE(m_state->centerBytes(), double(bytes));
        QCOMPARE(m_state->centerGradient(), gradient);
        QVERIFY(!m_state->centerEmpty());
        auto* caption = m_window->findChild<QQuickItem*>("centerCaption");
        auto* label = m_window->findChild<QQuickItem*>("centerText");
        QVERIFY(caption && label);
        QCOMPARE(caption->property("text").toString(), text);
        // Drawn whole, on one line or broken after its separator.
        QCOMPARE(label->property("text").toString().replace(QStringLiteral(" ·\n"), QStringLiteral(" · ")),
                 text);
        auto* number = m_window->findChild<QQuickItem*>("centerBytes");
        QCOMPARE(number->property("bytes").toDouble(), double(bytes));
        QCOMPARE(number->property("gradient").toBool(), gradient);
    }

    void vanishedRuleHasNoLabel()
    {
        m_model->setRoute(Route::rule(QStringLiteral("no.such-rule")));
        QVERIFY(m_state->centerEmpty());
        auto* label = m_window->findChild<QQuickItem*>("centerLabel");
        QVERIFY(!label->isVisible());
        // From a rule with no known category there is no level between, so one click on the centre
        // goes straight to the overview, unlike the two steps from a real rule.
        click(centre());
        QCOMPARE(m_model->route(), Route::overview());
        QVERIFY(label->isVisible());
    }

    void labelScaleFollowsTheLabel()
    {
        auto* label = m_window->findChild<QQuickItem*>("centerLabel");
        QVERIFY(label);
        QVERIFY(m_state->centerLabelNaturalWidth() > 0);
        // An item's width does not include its scale, so this compares the unscaled size. Feeding
        // a scaled width back into the scale would make each depend on the other.
        QCOMPARE(m_state->centerLabelNaturalWidth(), label->width());
        const double scale =
            SunburstInteraction::centerLabelScale(viewSize(), label->width(), m_model->route());
        QCOMPARE(label->scale(), scale);
        // The overview's inner ring is small: the label shrinks to fit it.
        QVERIFY(scale < 1);
        // The scale is compared right after the route change, so it has to follow the route itself
        // and not the progress of the morph.
        m_model->setRoute(Route::rule(derivedData));
        QCOMPARE(label->scale(),
                 SunburstInteraction::centerLabelScale(viewSize(), label->width(), Route::rule(derivedData)));
    }

    // A number wider than the innermost ring shrinks, the caption under it keeps its own size; the
    // pair stays centred in the hole, the caption below the number.
    void captionKeepsItsSizeBesideAWideNumber()
    {
        auto* label = m_window->findChild<QQuickItem*>("centerLabel");
        auto* caption = m_window->findChild<QQuickItem*>("centerCaption");
        QVERIFY(label && caption);
        // The image is not used. Grabbing makes the window lay out and render a frame, so the
        // geometry read below is up to date.
        m_window->grabWindow();
        QVERIFY(label->scale() < 1);
        QCOMPARE(caption->scale(),
                 SunburstInteraction::centerLabelScale(viewSize(), caption->width(), Route::overview()));
        QCOMPARE(caption->scale(), 1.0);
        // Mapping into the view applies the item's scale, so this is the number's box as drawn,
        // not its natural size.
        const QRectF number = label->mapRectToItem(m_view, QRectF(0, 0, label->width(), label->height()));
        const QRectF text = caption->mapRectToItem(m_view, QRectF(0, 0, caption->width(), caption->height()));
        QVERIFY(number.bottom() <= text.top());
        QVERIFY(std::abs(number.center().x() - centre().x()) < 1);
        QVERIFY(std::abs(text.center().x() - centre().x()) < 1);
        // Measures the pair as one block: in a view 480 high, a number starting at 215 and a
        // caption ending at 265 give a middle of 240, the centre.
        QVERIFY(std::abs((number.top() + text.bottom()) / 2 - centre().y()) < 1);
    }

    void busyLabel()
    {
        m_model->scan();
        // Checked with no wait, so the model must be busy, and the label must show it, as soon as
        // scan returns.
        QVERIFY(m_model->isBusy());
        QVERIFY(m_state->centerBusy());
        QCOMPARE(m_state->centerText(), appText(QStringLiteral("扫描中 %@"), {m_model->scanProgressText()}));
        QCOMPARE(m_state->centerBytes(), double(m_model->totalBytes()));
        QVERIFY(!m_state->centerGradient());
        // Waits for the scan to end, so that the following tests find an idle model with complete
        // results.
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->isBusy(), 60000);
        QVERIFY(!m_state->centerBusy());
    }

    void rendersInBothSchemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersInBothSchemes()
    {
        QFETCH(bool, dark);
        waitForRest();
        m_window->setProperty("darkAppearance", dark);
        QCOMPARE(m_canvas->light(), !dark);
        const Segment* npmSector = findSegment(m_canvas->to(), npm);
        QVERIFY(npmSector);
        const QImage image = m_window->grabWindow();
        // Scaled from logical units to device pixels: at a ratio of 2, the point (400, 200) is
        // read at (800, 400) in the image.
        const QPointF point = pointIn(*npmSector, viewSize()) * m_window->devicePixelRatio();
        const QColor drawn = image.pixelColor(point.toPoint());
        // rgb() drops the alpha, so just the colour channels are compared, with the fill that the
        // drawing code gives for this scheme.
        QCOMPARE(drawn.rgb(), SunburstDraw::fillColor(*npmSector, false, !dark).rgb());
    }

    // While a scan runs, the progress row shows its spinner drawn and turning beside the text; the
    // row stands centred in the chart's hole, clear of the innermost ring.
    void busySpinnerTurns()
    {
        // Taken before the scan starts. The model then stays busy even after its rules have all
        // been counted, which gives the test a steady busy state until release.
        ScanHold hold(*m_home);
        waitForRest();
        auto* spinner = m_window->findChild<QQuickItem*>("centerSpinner");
        auto* text = m_window->findChild<QQuickItem*>("centerText");
        QVERIFY(spinner && text);
        QVERIFY(!spinner->isVisible());
        m_model->scan();
        QTRY_COMPARE_WITH_TIMEOUT(m_model->scannedRuleCount(), qlonglong(m_model->scanRules().size()), 60000);
        QVERIFY(m_model->isBusy());
        QVERIFY(spinner->isVisible());
        QVERIFY(spinner->width() > 0 && spinner->height() > 0);
        // The angle itself does not matter; any later change shows that the spinner turns.
        const qreal first = spinner->rotation();
        QTRY_VERIFY(spinner->rotation() != first);

        // Laid out before the text, the pair centred on the chart's centre and inside the hole.
        QQuickItem* row = spinner->parentItem();
        // Mapped from the row and not from the spinner, whose own mapping would include its
        // rotation and give a box that grows and shrinks as it turns.
        const QRectF spinnerBox = row->mapRectToItem(
            m_view, QRectF(spinner->x(), spinner->y(), spinner->width(), spinner->height()));
        const QRectF textBox =
            row->mapRectToItem(m_view, QRectF(text->x(), text->y(), text->width(), text->height()));
        QVERIFY(spinnerBox.right() <= textBox.left());
        QVERIFY(qAbs((spinnerBox.left() + textBox.right()) / 2 - centre().x()) < 1);
        // Starts at 1, the outer edge of the chart, and drops to the smallest inner radius found.
        // With 0.3 and a chart radius of 200 the hole has a radius of 60.
        double innermost = 1;
        for (const Segment& segment : m_canvas->to())
            innermost = std::min(innermost, segment.band.inner);
        const double hole = innermost * SunburstInteraction::chartRadius(viewSize());
        const double middle = textBox.center().y();
        // Tests the two far ends of the row at the text's mid-height; both must lie nearer the
        // centre than the innermost ring.
        for (const QPointF& end : {QPointF(spinnerBox.left(), middle), QPointF(textBox.right(), middle)})
            QVERIFY(QLineF(end, centre()).length() < hole);

        // Something is drawn where the spinner stands: its spokes stand out from the hole behind.
        const QImage image = m_window->grabWindow();
        const qreal ratio = m_window->devicePixelRatio();
        // Rounded outwards to whole pixels, so the box covers the spinner's edges at fractional
        // positions too.
        const QRect pixels = QRectF(spinnerBox.topLeft() * ratio, spinnerBox.size() * ratio).toAlignedRect();
        // A reference for the background, taken two pixels to the left of the spinner's box.
        const QColor hollow = image.pixelColor(pixels.topLeft() - QPoint(2, 0));
        // Sums the differences of the three channels. From (240, 245, 251) to (200, 210, 220) it
        // is 40 + 35 + 31 = 106, above the threshold of 60, so that pixel counts as marked; faint
        // shades near the background do not.
        const auto distance = [&](const QColor& pixel) {
            return std::abs(pixel.red() - hollow.red()) + std::abs(pixel.green() - hollow.green()) +
                   std::abs(pixel.blue() - hollow.blue());
        };
        int marked = 0;
        // QRect's bottom and right are the last pixels inside the rectangle, so both loops include
        // them.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                marked += distance(image.pixelColor(x, y)) > 60 ? 1 : 0;
        }
        QVERIFY2(marked >= 4, qPrintable(QString::number(marked)));

        // Lets the held scan finish; the spinner must then disappear, and the model is idle again
        // when the test ends.
        hold.release();
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->isBusy(), 60000);
        QVERIFY(!spinner->isVisible());
    }
};

QTEST_MAIN(TestSunburstView)
#include "tst_sunburst_view.moc"
