// AppModel as QML sees it: the registered type, its properties and invokables, and the spring marker.

#include "TestSupport.h"
#include "model/AppModel.h"
#include "text/Localization.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Creates an AppModel from inline QML and checks that bindings follow its signals and that
// handlers can read the animation marker. The model is changed both from QML and from C++, and the
// results are read back from the root object's properties. The import macro pulls in the static
// plugin that `import Brimwell` relies on.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

class TestAppModelQml : public QObject
{
    Q_OBJECT

private slots:
    // The handlers append the marker to animatedAtChange, so that list shows the order of the
    // changes and whether each was animated.
    void bindsAndRunsChangesInTheSpring()
    {
        TestSupport::TemporaryHome home;
        Localization::setLanguage(AppLanguage::chinese);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Brimwell
            QtObject {
                property AppModel model: AppModel {}
                property var animatedAtChange: []
                property string progress: model.scanProgressText
                property string kind: model.routeKind
                property bool hasResults: model.hasResults
                property int collapsed: model.collapsedCategoriesView.length
                property Connections watch: Connections {
                    target: model
                    function onRouteChanged() { animatedAtChange.push(model.animated) }
                    function onCollapsedCategoriesChanged() { animatedAtChange.push(model.animated) }
                }
                function flip() {
                    model.showEmptyRules = true
                    model.showCategory("pm", true)
                }
            }
        )",
                          QUrl());
        // create() returns null when the QML has errors. The root is declared after the engine and
        // so is destroyed before it.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* model = root->property("model").value<AppModel*>();
        QVERIFY(model);
        QCOMPARE(root->property("progress").toString(), QStringLiteral("0/38"));
        QCOMPARE(root->property("kind").toString(), QStringLiteral("overview"));
        QCOMPARE(root->property("collapsed").toInt(), 6);
        QVERIFY(!root->property("hasResults").toBool());

        QMetaObject::invokeMethod(root.get(), "flip");
        QVERIFY(model->showEmptyRules());
        QVERIFY(!model->animated());
        model->toggleExpansionByRaw(QStringLiteral("xcode"));
        // One of six collapsed categories was opened, and the binding has followed.
        QCOMPARE(root->property("collapsed").toInt(), 5);
        // The first true is flip()'s showCategory, the second the expansion; showEmptyRules has no
        // handler here.
        QCOMPARE(root->property("animatedAtChange").toList(), (QVariantList{true, true}));

        QCOMPARE(root->property("kind").toString(), QStringLiteral("category"));
        model->showRule(QStringLiteral("pm.npm"), false);
        QCOMPARE(root->property("kind").toString(), QStringLiteral("rule"));
        QCOMPARE(root->property("animatedAtChange").toList(), (QVariantList{true, true, false}));
        Localization::setLanguage(AppLanguage::system);
    }
};

QTEST_MAIN(TestAppModelQml)
#include "tst_appmodel_qml.moc"
