/*
 * Checks the theme's colour pairs, the stored appearance mode and the spring animation curve
 * against fixed expected values. Qt Test calls a function's `_data` partner first, then the
 * function once per row, so adding a case usually means adding a row. The appearance tests write
 * the one settings key that `storedAppearanceMode()` reads, and each sets it before reading. The
 * spring tests sample positions over time, then compare the easing curve and its duration with the
 * same spring.
 */
#include "AppearanceMode.h"
#include "Localization.h"
#include "SpringCurve.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QtTest>

#include <memory>

class TestTheme : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;

private slots:
    // Qt Test calls this once before the other slots, and a failed check here skips all of them.
    // The home is a member, so it lasts until the test object is destroyed.
    void initTestCase()
    {
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
    }

    void colours_data()
    {
        QTest::addColumn<ColorPair>("pair");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        // Black or white at a given opacity, the form of most translucent fills and strokes below.
        const auto grey = [](double white, double alpha) {
            return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
        };
        QTest::newRow("bgTop") << Theme::bgTop() << QColor::fromRgbF(0.94f, 0.96f, 0.985f)
                               << QColor::fromRgbF(0.137f, 0.137f, 0.149f);
        QTest::newRow("bgBottom") << Theme::bgBottom() << QColor::fromRgbF(0.86f, 0.895f, 0.95f)
                                  << QColor::fromRgbF(0.086f, 0.086f, 0.094f);
        QTest::newRow("card") << Theme::card() << grey(1, 0.6) << grey(1, 0.055);
        QTest::newRow("cardStroke") << Theme::cardStroke() << grey(0, 0.09) << grey(1, 0.08);
        QTest::newRow("disabledPill") << Theme::disabledPill() << grey(0, 0.08) << grey(1, 0.10);
        QTest::newRow("badgeFill") << Theme::badgeFill() << grey(0, 0.06) << grey(1, 0.08);
        QTest::newRow("rowHover") << Theme::rowHover() << grey(0, 0.035) << grey(1, 0.04);
        QTest::newRow("barUsed") << Theme::barUsed() << grey(0, 0.28) << grey(1, 0.14);
        QTest::newRow("barFree") << Theme::barFree() << grey(0, 0.07) << grey(1, 0.05);
        // The dark value is given in 8-bit channels, which QColor widens by 257: 64 becomes 16448.
        QTest::newRow("accentA") << Theme::accentA() << QColor::fromRgbF(0, 0.52f, 0.6f)
                                 << QColor(64, 200, 224);
        QTest::newRow("accentB") << Theme::accentB() << QColor::fromRgbF(0, 0.63f, 0.47f)
                                 << QColor(99, 230, 226);
        QTest::newRow("onAccent") << Theme::onAccent() << QColor(Qt::white) << QColor(Qt::black);
    }

    void colours()
    {
        QFETCH(ColorPair, pair);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // Comparing 16-bit channels catches differences that 8 bits would hide: alpha 0.055 and
        // 0.056 both round to 14 of 255, but to 3604 and 3670 of 65535.
        QCOMPARE(pair.resolved(false).rgba64(), light.rgba64());
        QCOMPARE(pair.resolved(true).rgba64(), dark.rgba64());
    }

    void accentGradientRunsLeadingToTrailing()
    {
        // The gradient runs level through the middle of the rectangle: y is 20 + 40 / 2 = 40, and
        // x goes from 10 to 10 + 100 = 110.
        const QLinearGradient gradient = Theme::accentGradient(true, QRectF(10, 20, 100, 40));
        QCOMPARE(gradient.start(), QPointF(10, 40));
        QCOMPARE(gradient.finalStop(), QPointF(110, 40));
        QCOMPARE(gradient.stops().first().second, Theme::accentA().dark);
        QCOMPARE(gradient.stops().last().second, Theme::accentB().dark);
    }

    void storedAppearance_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppearanceMode>("expected");
        QTest::newRow("absent") << QVariant() << AppearanceMode::dark;
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << AppearanceMode::system;
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << AppearanceMode::dark;
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << AppearanceMode::light;
        // Matching is case-sensitive, so "Light" counts as unknown and gives dark, like an absent
        // key.
        QTest::newRow("unknown text") << QVariant(QStringLiteral("Light")) << AppearanceMode::dark;
        QTest::newRow("empty text") << QVariant(QString()) << AppearanceMode::dark;
        QTest::newRow("a number") << QVariant(2) << AppearanceMode::dark;
    }

    void storedAppearance()
    {
        QFETCH(QVariant, stored);
        QFETCH(AppearanceMode, expected);
        {
            // An invalid variant means no stored value, so the key is removed; otherwise a value
            // left from an earlier row would be read instead.
            const auto settings = Localization::userDefaults();
            if (stored.isValid())
                settings->setValue(QLatin1String(appearanceModeSettingKey), stored);
            else
                settings->remove(QLatin1String(appearanceModeSettingKey));
        }
        QCOMPARE(storedAppearanceMode(), expected);
    }

    void storingAppearanceReadsBack()
    {
        // Checks the raw text under the key as well as the round trip, so a writer and reader that
        // agree on a wrong text still fail.
        for (const AppearanceMode mode : allAppearanceModes()) {
            storeAppearanceMode(mode);
            QCOMPARE(Localization::userDefaults()->value(QLatin1String(appearanceModeSettingKey)).toString(),
                     rawValue(mode));
            QCOMPARE(storedAppearanceMode(), mode);
            QCOMPARE(appearanceModeFromRawValue(rawValue(mode)), mode);
        }
        // Pins the order of the list, and also proves that the loop above was not empty.
        QCOMPARE(allAppearanceModes(), (QList<AppearanceMode>{AppearanceMode::system, AppearanceMode::dark,
                                                              AppearanceMode::light}));
    }

    void appearanceToScheme()
    {
        // The second argument decides only for `system`; the two fixed modes are each tried with
        // the value that contradicts them.
        QVERIFY(isDarkAppearance(AppearanceMode::dark, false));
        QVERIFY(!isDarkAppearance(AppearanceMode::light, true));
        QVERIFY(isDarkAppearance(AppearanceMode::system, true));
        QVERIFY(!isDarkAppearance(AppearanceMode::system, false));
    }

    void springSettlesWithLittleOvershoot_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("maximumOvershoot");
        // A spring released from rest overshoots by exp(-πd / √(1 - d²)) for damping d: about
        // 0.0063 at 0.85 and 0.163 at 0.5, just under the limits here. The response does not
        // enter, so "standard" and "slow" share a limit.
        QTest::newRow("standard") << 0.5 << 0.85 << 0.01;
        QTest::newRow("slow") << 1.2 << 0.85 << 0.01;
        QTest::newRow("critical") << 0.5 << 1.0 << 0.0;
        QTest::newRow("bouncy") << 0.5 << 0.5 << 0.2;
    }

    void springSettlesWithLittleOvershoot()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(double, maximumOvershoot);
        const SpringCurve spring{response, damping};
        QCOMPARE(spring.position(0), 0.0);
        double peak = 0;
        const double settle = spring.settlingDuration();
        // Samples twice the settling time in 2000 steps, so the peak is found whatever the
        // response.
        for (int step = 1; step <= 2000; ++step)
            peak = std::max(peak, spring.position(settle * 2 * step / 2000));
        // The tiny allowance absorbs rounding, which matters for the critical row, whose limit is
        // zero.
        QVERIFY2(peak - 1 <= maximumOvershoot + 1e-12, qPrintable(QString::number(peak)));
        // Once settled, the spring must stay within 0.001 of its target for a whole further
        // second, not just touch it in passing.
        for (int step = 0; step <= 100; ++step)
            QVERIFY(std::abs(spring.position(settle + step * 0.01) - 1) < 0.001);
        // Without this, a curve that ignored damping and never passed its target would meet every
        // limit above.
        if (damping < 1)
            QVERIFY(peak > 1);
    }

    void springTimeScalesWithResponse()
    {
        const SpringCurve unit{1.0, 0.85};
        const SpringCurve standard = SpringCurve::standard();
        QCOMPARE(standard, (SpringCurve{0.5, 0.85}));
        QCOMPARE(standard.settlingDuration() * 2, unit.settlingDuration());
        double previous = 0;
        for (int step = 1; step <= 50; ++step) {
            const double t = step * 0.01;
            // Halving the response doubles the speed: the standard spring at 0.1 s stands where
            // the unit spring stands at 0.2 s.
            QCOMPARE(standard.position(t), unit.position(2 * t));
            // Rising monotonically until the first peak.
            if (t < 0.25) {
                QVERIFY(standard.position(t) > previous);
                previous = standard.position(t);
            }
        }
    }

    void standardEasingFollowsTheSpring()
    {
        const QEasingCurve easing = SpringCurve::standardEasing();
        QCOMPARE(easing.valueForProgress(0), 0.0);
        // The spring itself is only within 0.001 of its target at the settling time, but the
        // easing has to end on 1.
        QCOMPARE(easing.valueForProgress(1), 1.0);
        const SpringCurve spring = SpringCurve::standard();
        // Progress is a fraction of the settling time, so 0.3 maps to 0.3 times that duration.
        QCOMPARE(easing.valueForProgress(0.3), spring.position(0.3 * spring.settlingDuration()));
        QCOMPARE(SpringCurve::standardDurationMs(), int(std::lround(spring.settlingDuration() * 1000)));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
