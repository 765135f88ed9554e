// The rule page's note as laid out in the page: a path in a wrapped note stays on one line at every
// width of the page, in both languages.

#include "AppModelFixture.h"
#include "RulePageHarness.h"

#include "app/AppDelegate.h"
#include "text/AppLanguage.h"
#include "text/Localization.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;

namespace {

const QString tmpFolders = QStringLiteral("sys.tmp-folders");
const QString path = QStringLiteral("/private/var/folders");

// The text positions at which the lines of `text` (a wrapping Text item) begin, the first line's
// excepted: its text laid out again in its font, width and wrap mode, as the item lays it out.
QList<int> lineStarts(QQuickItem* text)
{
    QTextLayout layout(text->property("text").toString(), text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(text->width());
        if (line.lineNumber() > 0)
            starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

// The note with the marks that keep its words together taken out.
QString plain(QString text)
{
    return text.remove(QChar(0x2060));
}

} // namespace

class TestRuleNoteView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    std::unique_ptr<PoolDrain> m_drain;
    std::unique_ptr<AppModel> m_model;

private slots:
    void initTestCase()
    {
        AppDelegate::applyInterfaceFont();
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        makeFile(*m_home, QStringLiteral("var/folders/zz/T/t1/a"), 8192);
        m_drain = std::make_unique<PoolDrain>();
        m_model = std::make_unique<AppModel>();
        rescanAndWait(*m_model, {tmpFolders});
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_model->result(tmpFolders));
    }

    void cleanupTestCase()
    {
        m_model.reset();
        m_drain.reset();
        m_home.reset();
        Localization::setLanguage(AppLanguage::system);
    }

    void pathStaysWhole_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("english") << AppLanguage::english;
        QTest::newRow("chinese") << AppLanguage::chinese;
    }
    void pathStaysWhole()
    {
        QFETCH(AppLanguage, language);
        Localization::setLanguage(language);
        RulePageHarness::Window view(m_model.get(), tmpFolders);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QQuickItem* page = view.item(QStringLiteral("pageUnderTest"));
        QQuickItem* note = view.item(QStringLiteral("ruleNote"));
        QVERIFY(page && note);
        const QString text = note->property("text").toString();
        QCOMPARE(text, m_model->result(tmpFolders)->rule.note());
        QVERIFY(plain(text).contains(path));

        // Where the path lies in the shown text, marks included.
        const qsizetype start = text.indexOf(QLatin1Char('/'));
        qsizetype end = start;
        for (qsizetype matched = 0; end < text.size() && matched < path.size(); ++end) {
            if (text.at(end) != QChar(0x2060))
                ++matched;
        }
        QCOMPARE(plain(text.mid(start, end - start)), path);

        // Down to the width at which the path no longer fits on a line of its own.
        const qreal pathWidth = QFontMetricsF(note->property("font").value<QFont>()).horizontalAdvance(path);
        int wrapped = 0;
        for (int width = 540; width >= 200; width -= 2) {
            page->setWidth(width);
            view.window()->grabWindow();
            if (note->width() < pathWidth + 1)
                break;
            const QList<int> starts = lineStarts(note);
            wrapped += starts.isEmpty() ? 0 : 1;
            QCOMPARE(starts.size() + 1, note->property("lineCount").toInt());
            for (const int position : starts)
                QVERIFY2(position <= start || position >= end,
                         qPrintable(QStringLiteral("at %1 px a line starts with \"%2\"")
                                        .arg(width)
                                        .arg(plain(text.mid(position, 24)))));
        }
        QVERIFY(wrapped > 0);
    }
};

QTEST_MAIN(TestRuleNoteView)
#include "tst_rulenote_view.moc"
