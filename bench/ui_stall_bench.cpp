// Starts the application's window as the application does (same QML, same model) and measures how
// long its UI thread stalls: during the first full scan of the home folder; then, in the overview,
// while the group with the most rules is expanded, all entries of the rule with the most entries
// are selected and unselected, and the group is collapsed; then while that rule's page opens, all
// its entries are selected and unselected there, and the overview comes back. Run with HOME (and TMPDIR)
// pointing at the home to scan; see bench/README.md and the driver script bench/ui_stall.
//
//   brimwell_ui_stall [--settle MS] [--timeout MS] [--trace MS]
//
// --trace MS prints every stall longer than MS to standard error, with the time it ended.
//
// Standard output holds one "name: value" line per figure (milliseconds); context goes to
// standard error.

#include "FrameWatch.h"
#include "StallMeter.h"
#include "app/AppDelegate.h"
#include "chart/MorphCanvas.h"
#include "model/AppModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

namespace {

double msSince(const QElapsedTimer& clock, qint64 startNs)
{
    return double(clock.nsecsElapsed() - startNs) / 1e6;
}

void printFigure(const char* name, double ms)
{
    std::printf("%s: %.1f\n", name, ms);
    std::fflush(stdout);
}

// True when `item` or one of its descendants in the visual tree is shown, has an object name
// starting with `prefix` and takes room.
bool showsItemNamed(const QQuickItem* item, const QString& prefix, double opacity = 1)
{
    if (!item->isVisible())
        return false;
    opacity *= item->opacity();
    if (opacity <= 0)
        return false;
    if (item->objectName().startsWith(prefix) && item->width() > 0 && item->height() > 0)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children) {
        if (showsItemNamed(child, prefix, opacity))
            return true;
    }
    return false;
}

QQuickItem* findItemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItemNamed(child, name))
            return found;
    }
    return nullptr;
}

// One step of the run: `action` runs, then the UI thread is measured for `settleMs`.
struct Step
{
    const char* figure;
    std::function<void()> action;
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    clock.start();

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Brimwell"));
    QGuiApplication::setApplicationName(QStringLiteral("Brimwell"));
    AppDelegate::applyInterfaceFont();

    int settleMs = 1500;
    int timeoutMs = 120000;
    double traceMs = 0;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument == QLatin1String("--settle") && index + 1 < arguments.size())
            settleMs = std::max(100, arguments.at(++index).toInt());
        else if (argument == QLatin1String("--timeout") && index + 1 < arguments.size())
            timeoutMs = std::max(1000, arguments.at(++index).toInt());
        else if (argument == QLatin1String("--trace") && index + 1 < arguments.size())
            traceMs = std::max(1.0, arguments.at(++index).toDouble());
        else {
            std::fprintf(stderr, "usage: brimwell_ui_stall [--settle MS] [--timeout MS] [--trace MS]\n");
            return 2;
        }
    }

    StallMeter meter;
    meter.setTraceThresholdMs(traceMs);
    meter.start(clock);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!AppDelegate::applicationDidFinishLaunching(engine))
        return 1;
    const double launchMs = msSince(clock, 0);

    QPointer<QQuickWindow> window = engine.findChild<QQuickWindow*>(QString(), Qt::FindDirectChildrenOnly);
    AppModel* model = window ? qvariant_cast<AppModel*>(window->property("model")) : nullptr;
    if (!window || !model) {
        std::fprintf(stderr, "brimwell_ui_stall: the window or its model was not found\n");
        return 1;
    }
    std::fprintf(stderr, "platform: %s, graphics: %d, home: %s\n",
                 qPrintable(QGuiApplication::platformName()), int(window->rendererInterface()->graphicsApi()),
                 qPrintable(qEnvironmentVariable("HOME")));

    // Content: the chart draws sectors and the list shows at least one group.
    const QString groupHeaderPrefix = QStringLiteral("groupHeader.");
    auto hasContent = [window, groupHeaderPrefix] {
        if (!window)
            return false;
        auto* canvas = window->findChild<MorphCanvas*>(QStringLiteral("morphCanvas"));
        if (!canvas) {
            if (QQuickItem* item = findItemNamed(window->contentItem(), QStringLiteral("morphCanvas")))
                canvas = qobject_cast<MorphCanvas*>(item);
        }
        return canvas && !canvas->to().isEmpty() && showsItemNamed(window->contentItem(), groupHeaderPrefix);
    };
    FrameWatch frames(window, clock, hasContent);

    // The scan began while the window was created; its stretch starts at the first loop turn.
    meter.restart();
    frames.restart();
    printFigure("launch_ms", launchMs);

    std::vector<Step> steps;
    QString largestRule;
    QString largestCategory;
    auto pickTargets = [&] {
        qsizetype mostEntries = -1;
        for (const RuleScanResult& result : model->results()) {
            if (result.rule.safety != SafetyLevel::reportOnly && result.entries.size() > mostEntries) {
                mostEntries = result.entries.size();
                largestRule = result.id();
            }
        }
        qsizetype mostRules = -1;
        for (const VisibleGroup& group : model->visibleGroups()) {
            if (group.results.size() > mostRules) {
                mostRules = group.results.size();
                largestCategory = rawValue(group.category);
            }
        }
        std::fprintf(stderr, "largest rule: %s (%lld entries), largest group: %s (%lld rules)\n",
                     qPrintable(largestRule), qlonglong(mostEntries), qPrintable(largestCategory),
                     qlonglong(mostRules));
    };
    auto invoke = [model](const char* method, const QString& argument) {
        QMetaObject::invokeMethod(model, method, Qt::DirectConnection, Q_ARG(QString, argument));
    };
    auto route = [model](const char* method, const QString& argument) {
        if (argument.isEmpty())
            QMetaObject::invokeMethod(model, method, Qt::DirectConnection, Q_ARG(bool, true));
        else
            QMetaObject::invokeMethod(model, method, Qt::DirectConnection, Q_ARG(QString, argument),
                                      Q_ARG(bool, true));
    };
    // In the overview with the group open, then on the rule's own page.
    steps.push_back({"expand_group_stall_ms", [&] { invoke("toggleExpansionByRaw", largestCategory); }});
    steps.push_back({"select_rule_stall_ms", [&] { invoke("toggleRuleById", largestRule); }});
    steps.push_back({"unselect_rule_stall_ms", [&] { invoke("toggleRuleById", largestRule); }});
    steps.push_back({"collapse_group_stall_ms", [&] { invoke("toggleExpansionByRaw", largestCategory); }});
    steps.push_back({"open_rule_page_stall_ms", [&] { route("showRule", largestRule); }});
    steps.push_back({"select_on_rule_page_stall_ms", [&] { invoke("toggleRuleById", largestRule); }});
    steps.push_back({"unselect_on_rule_page_stall_ms", [&] { invoke("toggleRuleById", largestRule); }});
    steps.push_back({"back_to_overview_stall_ms", [&] { route("showOverview", QString()); }});

    int exitCode = 0;
    std::size_t nextStep = 0;
    std::function<void()> runStep;
    runStep = [&] {
        if (nextStep >= steps.size()) {
            QCoreApplication::quit();
            return;
        }
        const Step& step = steps[nextStep++];
        meter.restart();
        step.action();
        QTimer::singleShot(settleMs, &app, [&, figure = step.figure] {
            printFigure(figure, meter.longestMs());
            runStep();
        });
    };

    // The scan ends when the model is no longer busy; its stretch runs on for the settle time, so
    // that the last result's animations count.
    bool scanEnded = false;
    auto endScan = [&] {
        if (scanEnded || model->isBusy())
            return;
        scanEnded = true;
        const double scanMs = msSince(clock, 0);
        QTimer::singleShot(settleMs, &app, [&, scanMs] {
            printFigure("scan_done_ms", scanMs);
            printFigure("scan_stall_ms", meter.longestMs());
            const qint64 firstFrame = frames.firstContentFrame();
            printFigure("first_content_frame_ms", firstFrame < 0 ? -1.0 : double(firstFrame) / 1e6);
            std::fprintf(stderr, "scan: longest interval between two frames %.1f ms, %lld results\n",
                         frames.longestFrameGapMs(), qlonglong(model->results().size()));
            pickTargets();
            runStep();
        });
    };
    QObject::connect(model, &AppModel::isBusyChanged, &app, endScan);
    QTimer::singleShot(0, &app, endScan);
    QTimer::singleShot(timeoutMs, &app, [&] {
        std::fprintf(stderr, "brimwell_ui_stall: no end after %d ms\n", timeoutMs);
        exitCode = 1;
        QCoreApplication::quit();
    });

    QGuiApplication::exec();
    return exitCode;
}
