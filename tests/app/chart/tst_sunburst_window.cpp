// The chart in the window's layout, at the window's default and minimum size: the centre caption
// keeps the idle caption's size and wraps instead of shrinking, in both languages, and the tooltip of
// a long entry name draws above the right-hand panel, wrapped and inside the window.

#include "AppModelFixture.h"
#include "PlateSurface.h"
#include "QuickItemSearch.h"
#include "TestSupport.h"
#include "app/AppDelegate.h"
#include "chart/SunburstInteraction.h"
#include "chart/SunburstState.h"
#include "model/AppModel.h"
#include "rules/BuiltinRules.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "text/Localization.h"
#include "theme/Theme.h"
#include "theme/ToolTipLook.h"

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;

namespace {

// The caption's own size, before the label is scaled.
constexpr double captionPixelSize = 10;

const QString derivedData = QStringLiteral("xcode.derived-data");
// A build folder whose name makes a tooltip wider than a tooltip may be.
const QString longFolder =
    QStringLiteral("CustomerPortalAndBillingServiceMonorepoWithSharedTooling_InstrumentedBuildWorkspace");

const char* windowSource = R"(
    import QtQuick
    import QtQuick.Window
    import Brimwell
    Window {
        id: window
        width: 1200
        height: 760
        visible: true
        property AppModel model
        property bool darkAppearance: false
        ContentView {
            anchors.fill: parent
            model: window.model
            language: "en"
        }
    }
)";

} // namespace

Q_DECLARE_METATYPE(Route)

class TestSunburstWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    std::unique_ptr<PoolDrain> m_drain;
    std::unique_ptr<AppModel> m_model;
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_view = nullptr;
    SunburstState* m_state = nullptr;
    QQuickItem* m_caption = nullptr;

    void resize(const QSize& size)
    {
        m_window->setWidth(size.width());
        m_window->setHeight(size.height());
        QTRY_COMPARE(m_window->contentItem()->size(), QSizeF(size));
        m_window->grabWindow();
    }

    // The size the caption's glyphs are drawn at.
    double drawnPixelSize() const
    {
        QQuickItem* caption = QuickItemSearch::findItem(m_view, QStringLiteral("centerCaption"));
        return m_caption->property("font").value<QFont>().pixelSize() * caption->scale();
    }

    // The chart's caption component, standing alone in the window with `text`.
    std::unique_ptr<QQuickItem> makeCaption(const QString& text, bool busy, double wrapWidth)
    {
        QQmlComponent component(m_engine);
        component.setData("import Brimwell\nCenterCaption {}", QUrl());
        std::unique_ptr<QQuickItem> caption(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"text", text}, {"busy", busy}, {"wrapWidth", wrapWidth}})));
        if (caption)
            caption->setParentItem(m_window->contentItem());
        return caption;
    }

    // Whether `above` is drawn over `below`: at the first item that holds both, the child holding
    // `above` stands higher (by z, then by order).
    static bool drawnAbove(QQuickItem* above, QQuickItem* below)
    {
        QList<QQuickItem*> aboveChain;
        for (QQuickItem* item = above; item; item = item->parentItem())
            aboveChain.prepend(item);
        QList<QQuickItem*> belowChain;
        for (QQuickItem* item = below; item; item = item->parentItem())
            belowChain.prepend(item);
        qsizetype depth = 0;
        while (depth < aboveChain.size() && depth < belowChain.size() &&
               aboveChain.at(depth) == belowChain.at(depth))
            ++depth;
        if (depth == 0 || depth == aboveChain.size() || depth == belowChain.size())
            return false;
        QQuickItem* a = aboveChain.at(depth);
        QQuickItem* b = belowChain.at(depth);
        if (a->z() != b->z())
            return a->z() > b->z();
        const QList<QQuickItem*> siblings = aboveChain.at(depth - 1)->childItems();
        return siblings.indexOf(a) > siblings.indexOf(b);
    }

private slots:
    void initTestCase()
    {
        Localization::setLanguage(AppLanguage::english);
        AppDelegate::applyInterfaceFont();
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        makeFile(*m_home, QStringLiteral("Library/Developer/Xcode/DerivedData/Alpha/a"), 40 * 8192);
        makeFile(*m_home,
                 QStringLiteral("Library/Developer/Xcode/DerivedData/") + longFolder + QStringLiteral("/a"),
                 60 * 8192);
        makeFile(*m_home, QStringLiteral(".npm/_cacache/a"), 30 * 8192);
        m_drain = std::make_unique<PoolDrain>();
        m_model = std::make_unique<AppModel>();
        scanAndWait(*m_model);
        QVERIFY(!QTest::currentTestFailed());

        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine);
        component.setData(windowSource, QUrl());
        QObject* created =
            component.createWithInitialProperties({{"model", QVariant::fromValue(m_model.get())}});
        QVERIFY2(created, qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow*>(created));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_view = QuickItemSearch::findItem(m_window->contentItem(), QStringLiteral("sunburstView"));
        QVERIFY(m_view);
        m_state = m_view->property("chartState").value<SunburstState*>();
        m_caption = QuickItemSearch::findItem(m_view, QStringLiteral("centerText"));
        QVERIFY(m_state && m_caption);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_model.reset();
        m_drain.reset();
        m_home.reset();
        Localization::setLanguage(AppLanguage::system);
    }

    // Every caption the chart shows, in both languages, at the window's default and minimum size:
    // laid out by the chart's caption component for the ring of its route, it keeps its own size
    // (the size of the idle caption) and takes at most two lines, whole, within the ring.
    void captionsKeepTheIdleSize_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("busy");

        const QList<std::pair<const char*, QSize>> sizes{{"default", QSize(1200, 760)},
                                                         {"minimum", QSize(1080, 680)}};
        for (const AppLanguage language : {AppLanguage::chinese, AppLanguage::english}) {
            Localization::setLanguage(language);
            const char* languageName = language == AppLanguage::chinese ? "zh" : "en";
            for (const auto& [sizeName, size] : sizes) {
                auto row = [&, sizeName = sizeName, size = size](const QString& name, const Route& route,
                                                                 const QString& text, bool busy = false) {
                    QTest::addRow("%s, %s, %s", languageName, sizeName, qPrintable(name))
                        << language << size << route << text << busy;
                };
                // The longest totals and progress the overview shows.
                row(QStringLiteral("overview"), Route::overview(), appText(QStringLiteral("点击扇区深入")));
                row(QStringLiteral("selection"), Route::overview(),
                    appText(QStringLiteral("已选待清理 · 共 %@"), {QStringLiteral("888.88 GB")}));
                row(QStringLiteral("scanning"), Route::overview(),
                    appText(QStringLiteral("扫描中 %@"), {QStringLiteral("38/38")}), true);
                for (const CleanRule::Category category : allCategories())
                    row(displayName(category), Route::category(category), displayName(category));
                for (const CleanRule& rule : BuiltinRules::all())
                    row(rule.id, Route::rule(rule.id), rule.name());
            }
        }
        Localization::setLanguage(AppLanguage::english);
    }
    void captionsKeepTheIdleSize()
    {
        QFETCH(QSize, windowSize);
        QFETCH(Route, route);
        QFETCH(QString, text);
        QFETCH(bool, busy);
        resize(windowSize);
        const double fit = SunburstInteraction::centerLabelFitWidth(m_view->size(), route);
        const std::unique_ptr<QQuickItem> caption = makeCaption(text, busy, fit);
        QVERIFY(caption);
        QQuickItem* label = QuickItemSearch::findItem(caption.get(), QStringLiteral("centerText"));
        QVERIFY(label);
        const QString where = QStringLiteral("%1 (%2 lines, %3 px of %4)")
                                  .arg(text)
                                  .arg(label->property("lineCount").toInt())
                                  .arg(caption->width())
                                  .arg(fit);
        QVERIFY2(!label->property("truncated").toBool(), qPrintable(where));
        QVERIFY2(label->property("lineCount").toInt() <= 2, qPrintable(where));
        QVERIFY2(caption->width() <= fit + 0.5, qPrintable(where));
        // So the chart shows it unscaled, at the caption's own size.
        QCOMPARE(SunburstInteraction::centerLabelScale(m_view->size(), caption->width(), route), 1.0);
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), int(captionPixelSize));
    }

    // The overview with a selection in Chinese, in the window's default layout: its caption is
    // drawn at the idle caption's size and takes a second line, breaking after its separator.
    void chineseSelectionCaptionWraps()
    {
        Localization::setLanguage(AppLanguage::chinese);
        resize(QSize(1200, 760));
        m_model->setRoute(Route::overview());
        const RuleScanResult result = *m_model->result(derivedData);
        m_model->toggleEntry(result, result.entries.first().id());
        m_model->toggleEntry(result, result.entries.first().id());
        m_window->grabWindow();
        QCOMPARE(m_caption->property("text").toString(), QString::fromUtf8("点击扇区深入"));
        const double idle = drawnPixelSize();
        QCOMPARE(m_caption->property("lineCount").toInt(), 1);

        m_model->toggleEntry(result, result.entries.first().id());
        m_window->grabWindow();
        const QString selection =
            appText(QStringLiteral("已选待清理 · 共 %@"), {Formatting::bytes(m_model->totalBytes())});
        QCOMPARE(m_state->centerText(), selection);
        const double shown = drawnPixelSize();
        const int lines = m_caption->property("lineCount").toInt();
        const bool truncated = m_caption->property("truncated").toBool();
        const QString drawn = m_caption->property("text").toString();
        QQuickItem* caption = QuickItemSearch::findItem(m_view, QStringLiteral("centerCaption"));
        const double width = caption->width() * caption->scale();
        m_model->toggleEntry(result, result.entries.first().id());
        Localization::setLanguage(AppLanguage::english);

        QVERIFY2(shown >= idle,
                 qPrintable(QStringLiteral("%1 px beside the idle %2 px").arg(shown).arg(idle)));
        QCOMPARE(lines, 2);
        QVERIFY(!truncated);
        QCOMPARE(drawn, QString(selection).replace(" · ", " ·\n"));
        QVERIFY(width <= SunburstInteraction::centerLabelFitWidth(m_view->size(), Route::overview()) + 0.5);
    }

    // Hovering the long build folder's sector at the chart's right edge, on the rule's page: the
    // tooltip reaches over the right-hand panel and draws above it (in the window's stacking and in
    // the grabbed window, where the panel shows nothing through its surface), at most as wide as
    // every tooltip, its lines wrapped, and inside the window; in both schemes.
    void tooltipDrawsAboveThePanel_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void tooltipDrawsAboveThePanel()
    {
        QFETCH(bool, dark);
        resize(QSize(1200, 760));
        m_window->setProperty("darkAppearance", dark);
        m_model->setRoute(Route::rule(derivedData));
        QTRY_COMPARE_WITH_TIMEOUT(m_state->morphProgress(), 1.0, 10000);
        const QList<Segment>& segments = m_state->segments();
        const auto sector = std::find_if(segments.cbegin(), segments.cend(), [](const Segment& segment) {
            return segment.id.endsWith(QLatin1Char('/') + longFolder);
        });
        QVERIFY(sector != segments.cend());
        // A little above three o'clock, near the sector's outer edge: the tooltip reaches over the
        // panel's list of entries.
        const double angle = -0.3;
        QVERIFY(sector->start < angle && sector->end > angle);
        const double distance =
            (sector->band.outer - 0.04) * SunburstInteraction::chartRadius(m_view->size());
        const QPointF inView(m_view->width() / 2 + std::cos(angle) * distance,
                             m_view->height() / 2 + std::sin(angle) * distance);
        const QPointF inWindow = m_view->mapToScene(inView);
        QTest::mouseMove(m_window.get(), (inWindow - QPointF(4, 0)).toPoint());
        QTest::mouseMove(m_window.get(), inWindow.toPoint());
        QTRY_COMPARE(m_state->hoverID(), std::optional<QString>(sector->id));

        QQuickItem* tooltip = QuickItemSearch::findItem(m_window->contentItem(), QStringLiteral("tooltip"));
        QQuickItem* panel = QuickItemSearch::findItem(m_window->contentItem(), QStringLiteral("rightPanel"));
        QVERIFY(tooltip && panel);
        QTRY_VERIFY(tooltip->isVisible());
        const QImage image = m_window->grabWindow();
        const auto inScene = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF tip = inScene(tooltip);
        const QRectF windowRect(QPointF(0, 0), m_window->contentItem()->size());
        const QString where = QStringLiteral("the tooltip at %1,%2 %3 x %4")
                                  .arg(tip.x())
                                  .arg(tip.y())
                                  .arg(tip.width())
                                  .arg(tip.height());
        QVERIFY2(tip.width() <= ToolTipLook::tooltipMaximumWidth + 0.5, qPrintable(where));
        QVERIFY2(windowRect.contains(tip), qPrintable(where));
        QQuickItem* title = QuickItemSearch::findItem(tooltip, QStringLiteral("tooltipTitle"));
        QVERIFY(title && title->property("lineCount").toInt() >= 2);
        QVERIFY(!title->property("truncated").toBool());
        QVERIFY(drawnAbove(tooltip, panel));

        // Where the panel's list of entries lies under it, the tooltip shows only its opaque surface
        // around its own texts (inside its rounded corners).
        QQuickItem* entries = QuickItemSearch::findItem(panel, QStringLiteral("entriesCard"));
        QVERIFY(entries);
        const QRectF over = tip.adjusted(0, 9, -9, -9).intersected(inScene(entries));
        QVERIFY2(over.width() >= 10 && over.height() >= 10, qPrintable(where));
        const TestSupport::PlateSurface shown =
            TestSupport::plateSurface(image, m_window->devicePixelRatio(), tooltip, m_window->contentItem(),
                                      over, Theme::popover().resolved(dark));
        QVERIFY2(shown.mismatch.isEmpty(), qPrintable(shown.mismatch));
        QVERIFY2(shown.checked >= 50, qPrintable(QString::number(shown.checked)));

        QTest::mouseMove(m_window.get(),
                         m_view->mapToScene(QPointF(m_view->width() / 2, m_view->height() / 2)).toPoint());
        QTRY_COMPARE(m_state->hoverID(), std::nullopt);
        m_model->setRoute(Route::overview());
        m_window->setProperty("darkAppearance", false);
    }

    // In the window's default layout the overview's captions show at their own size: the caption
    // shrinks only for its own width, and the English texts are short enough for the innermost ring
    // (the scanning row carries the spinner beside its text).
    void captionsKeepTheirSizeAtDefault_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("beside");
        const double spinner = 10 + 6;
        QTest::newRow("overview") << Route::overview() << appText(QStringLiteral("点击扇区深入")) << 0.0;
        QTest::newRow("selection") << Route::overview()
                                   << appText(QStringLiteral("已选待清理 · 共 %@"),
                                              {QStringLiteral("888.88 GB")})
                                   << 0.0;
        QTest::newRow("scanning") << Route::overview()
                                  << appText(QStringLiteral("扫描中 %@"), {QStringLiteral("38/38")})
                                  << spinner;
    }
    void captionsKeepTheirSizeAtDefault()
    {
        QFETCH(Route, route);
        QFETCH(QString, text);
        QFETCH(double, beside);
        m_window->setWidth(1200);
        m_window->setHeight(760);
        QTRY_COMPARE(m_window->contentItem()->size(), QSizeF(1200, 760));
        m_window->grabWindow();
        const QFontMetricsF metrics(m_caption->property("font").value<QFont>());
        const double width = beside + metrics.horizontalAdvance(text);
        const double shown =
            captionPixelSize * SunburstInteraction::centerLabelScale(m_view->size(), width, route);
        QVERIFY2(
            shown >= captionPixelSize,
            qPrintable(QStringLiteral("%1 (%2 px wide) shows at %3 px").arg(text).arg(width).arg(shown)));

        // The caption as the chart shows it: scaled for its own row alone.
        m_model->setRoute(route);
        m_window->grabWindow();
        QQuickItem* caption = QuickItemSearch::findItem(m_view, QStringLiteral("centerCaption"));
        QVERIFY(caption);
        QCOMPARE(caption->scale(),
                 SunburstInteraction::centerLabelScale(m_view->size(), caption->width(), route));
        m_model->setRoute(Route::overview());
    }

    // The captions checked above are the chart's own: the label shows the caption function's text.
    void captionIsTheChartsText_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("text");
        QTest::newRow("overview") << Route::overview() << false << appText(QStringLiteral("点击扇区深入"));
        QTest::newRow("category") << Route::category(CleanRule::Category::packageManager) << false
                                  << displayName(CleanRule::Category::packageManager);
    }
    void captionIsTheChartsText()
    {
        QFETCH(Route, route);
        QFETCH(QString, text);
        m_model->setRoute(route);
        QCOMPARE(m_state->centerText(), text);
        QCOMPARE(m_caption->property("text").toString(), text);
        m_model->setRoute(Route::overview());
    }
};

QTEST_MAIN(TestSunburstWindow)
#include "tst_sunburst_window.moc"
