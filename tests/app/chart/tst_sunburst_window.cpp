// The chart's centre caption in English, in the window's layout at its default and its minimum size:
// the label shrinks to fit the innermost ring, and the English captions are short enough that the
// shrunken text stays readable.

#include "AppModelFixture.h"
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

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;

namespace {

// The caption's own size, before the label is scaled.
constexpr double captionPixelSize = 10;
// The smallest size a caption may be shown at in the window's default layout, and at its minimum size.
constexpr double readableAtDefault = 7.5;
constexpr double readableAtMinimum = 6;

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

class TestSunburstCaptions : public QObject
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

    // How large `text` shows in the caption at `route` once the label is scaled to the ring.
    double shownPixelSize(const QString& text, const Route& route) const
    {
        const QFontMetricsF metrics(m_caption->property("font").value<QFont>());
        const double width = metrics.horizontalAdvance(text);
        return captionPixelSize * SunburstInteraction::centerLabelScale(m_view->size(), width, route);
    }

private slots:
    void initTestCase()
    {
        Localization::setLanguage(AppLanguage::english);
        AppDelegate::applyInterfaceFont();
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        makeFile(*m_home, QStringLiteral("Library/Developer/Xcode/DerivedData/Alpha/a"), 40 * 8192);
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

    void captionsStayReadable_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<double>("readable");
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("text");

        const QList<std::tuple<const char*, QSize, double>> sizes{
            {"default", QSize(1200, 760), readableAtDefault},
            {"minimum", QSize(1080, 680), readableAtMinimum},
        };
        for (const auto& [sizeName, size, readable] : sizes) {
            auto row = [&, sizeName = sizeName, size = size,
                        readable = readable](const QString& name, const Route& route, const QString& text) {
                QTest::addRow("%s, %s", sizeName, qPrintable(name)) << size << readable << route << text;
            };
            // The longest totals and progress the overview shows.
            row(QStringLiteral("overview"), Route::overview(), appText(QStringLiteral("点击扇区深入")));
            row(QStringLiteral("selection"), Route::overview(),
                appText(QStringLiteral("已选待清理 · 共 %@"), {QStringLiteral("888.88 GB")}));
            row(QStringLiteral("scanning"), Route::overview(),
                appText(QStringLiteral("扫描中 %@"), {QStringLiteral("38/38")}));
            for (const CleanRule::Category category : allCategories())
                row(displayName(category), Route::category(category), displayName(category));
            for (const CleanRule& rule : BuiltinRules::all())
                row(rule.id, Route::rule(rule.id), rule.name());
        }
    }
    void captionsStayReadable()
    {
        QFETCH(QSize, windowSize);
        QFETCH(double, readable);
        QFETCH(Route, route);
        QFETCH(QString, text);
        m_window->setWidth(windowSize.width());
        m_window->setHeight(windowSize.height());
        QTRY_COMPARE(m_window->contentItem()->size(), QSizeF(windowSize));
        m_window->grabWindow();
        const double shown = shownPixelSize(text, route);
        QVERIFY2(shown >= readable, qPrintable(QStringLiteral("%1 shows at %2 px").arg(text).arg(shown)));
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

QTEST_MAIN(TestSunburstCaptions)
#include "tst_sunburst_captions.moc"
