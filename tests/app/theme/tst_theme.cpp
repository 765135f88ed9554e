/*
 * Checks the numbers behind the app's look by calling the functions directly, without opening a
 * window: colours and their contrast, the stored light or dark setting, and the spring that shapes
 * animations. Most colour tests take a light and dark pair, resolve it for one scheme, flatten
 * translucent layers over what lies beneath and hold the resulting ratio against a minimum. The
 * contrast helpers are tested with fixed colours first and are then the yardstick for the theme's
 * own colours. The appearance tests share one settings store, which is not cleared between them,
 * so each writes or removes the key before reading it.
 */
#include "TestSupport.h"
#include "app/AppearanceMode.h"
#include "panels/WorktreeBadge.h"
#include "text/Localization.h"
#include "theme/ColorContrast.h"
#include "theme/SpringCurve.h"
#include "theme/SystemColor.h"
#include "theme/Theme.h"

#include <QtTest>

#include <memory>

// Qt Test runs the private slots in the order they are declared and calls a slot named with _data
// before its partner to fill the rows. The names and types given to addColumn must match the
// QFETCH lines of the partner, or the fetch fails when the test runs.
class TestTheme : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;

private slots:
    // A failed check here makes Qt Test skip the test functions of the class, so nothing below
    // runs without a valid home.
    void initTestCase()
    {
        // Held as a member because the home has to outlive this slot and stay in place for the
        // tests that follow.
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
    }

    // Pins the theme's palette to literal values, light then dark. A deliberate change of a colour
    // has to be made here as well, and the contrast rows further down then tell whether text still
    // reads on it.
    void colours_data()
    {
        QTest::addColumn<ColorPair>("pair");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        // Black or white at a given opacity: grey(0, 0.09) is black at 9%, grey(1, 0.08) white at
        // 8%. Such fills tint whatever lies beneath, which is why later tests composite them
        // before measuring.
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
        // The comparison uses 16 bits a channel, so a small drift in a fraction such as 0.985 that
        // would vanish in 8-bit rounding still fails. Alpha is part of the value.
        QCOMPARE(pair.resolved(false).rgba64(), light.rgba64());
        QCOMPARE(pair.resolved(true).rgba64(), dark.rgba64());
    }

    void accentGradientRunsLeadingToTrailing()
    {
        // The rectangle is off the origin and not square, so a mix-up of axes or a forgotten
        // offset shows. It spans x from 10 to 10 + 100 = 110, and its middle height is 20 + 40 / 2
        // = 40.
        const QLinearGradient gradient = Theme::accentGradient(true, QRectF(10, 20, 100, 40));
        QCOMPARE(gradient.start(), QPointF(10, 40));
        QCOMPARE(gradient.finalStop(), QPointF(110, 40));
        QCOMPARE(gradient.stops().first().second, Theme::accentA().dark);
        QCOMPARE(gradient.stops().last().second, Theme::accentB().dark);
    }

    // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminances. White on black
    // gives 1.05 / 0.05 = 21, the highest possible, and equal colours give 1. Swapping the two
    // colours must not change the result.
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same colour") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
        // The two greys on either side of 4.5:1 on white.
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        // A nearly transparent black still counts as full black. Callers therefore have to
        // composite a translucent colour over its ground first, or the ratio describes a colour
        // that is not on the screen.
        QTest::newRow("alpha is ignored") << QColor(0, 0, 0, 10) << QColor(Qt::white) << 21.0;
    }

    void contrastRatio()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, expected);
        // The expected values are rounded to two decimals, hence the tolerance. Pure red on white,
        // for example, comes to 1.05 / 0.2626, about 3.998. The tolerance is still small enough to
        // part 4.54 from 4.48.
        QVERIFY2(std::abs(ColorContrast::contrastRatio(first, second) - expected) < 0.01,
                 qPrintable(QString::number(ColorContrast::contrastRatio(first, second))));
    }

    void adjustedForContrast_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("direction"); // 0 unchanged, -1 darker, +1 lighter
        QTest::newRow("already readable") << QColor(0x30, 0x30, 0x30) << QColor(Qt::white) << 4.5 << 0;
        QTest::newRow("green on light")
            << systemColor(SystemColor::green).light << Theme::bgTop().light << 4.5 << -1;
        QTest::newRow("blue on dark") << QColor(0x20, 0x40, 0x90) << Theme::bgTop().dark << 4.5 << 1;
        // Not even black reaches 21:1 on this grey: it gets about 5.3:1, and white about 3.9:1.
        // The function must still return something, and the test expects the end of the scale in
        // the direction it moved, here black.
        QTest::newRow("out of reach") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 21.0 << -1;
    }

    // Moves the colour only as far as it must, towards black on light grounds and white on dark
    // ones; keeps its alpha.
    void adjustedForContrast()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        QFETCH(int, direction);
        // The input is made translucent so that a lost alpha shows. The luminance before the
        // change is taken from the opaque colour, which makes no difference since alpha does not
        // enter into it.
        QColor translucent = color;
        translucent.setAlphaF(0.8f);
        const QColor adjusted = ColorContrast::adjustedForContrast(translucent, background, minimum);
        QCOMPARE(adjusted.alphaF(), translucent.alphaF());
        const double luminance = ColorContrast::relativeLuminance(adjusted);
        const double before = ColorContrast::relativeLuminance(color);
        if (direction == 0) {
            // rgb() reports full opacity whatever the alpha, so this compares the channels alone;
            // the alpha was checked above.
            QCOMPARE(adjusted.rgb(), color.rgb());
            return;
        }
        QVERIFY(direction < 0 ? luminance < before : luminance > before);
        const QColor extreme = direction < 0 ? QColor(Qt::black) : QColor(Qt::white);
        // Black or white is the furthest the colour can go, so its ratio decides whether the
        // minimum can be met at all. If it can, the result must land in a narrow band, for 4.5
        // from 4.5 up to just below 4.8. If not, it must be that extreme itself.
        if (ColorContrast::contrastRatio(extreme, background) >= minimum) {
            QVERIFY(ColorContrast::contrastRatio(adjusted, background) >= minimum);
            // No further than needed.
            QVERIFY(ColorContrast::contrastRatio(adjusted, background) < minimum + 0.3);
        } else {
            QCOMPARE(adjusted.rgb(), extreme.rgb());
        }
    }

    // Each row is one pair of text and fill as they meet in the interface, already flattened to
    // opaque colours where a layer is translucent. A new coloured fill that carries text needs its
    // row here, once for each scheme through the outer loop.
    void textOnColouredFills_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("fill");
        const ColorPair& on = Theme::onAccent();
        for (const bool dark : {false, true}) {
            const QByteArray scheme = dark ? " dark" : " light";
            // The highlighted menu item and the confirmation's first button; the clean button's
            // pill at both ends of its gradient.
            QTest::newRow("on accent fill A" + scheme)
                << on.resolved(dark) << Theme::accentFillA().resolved(dark);
            QTest::newRow("on accent fill B" + scheme)
                << on.resolved(dark) << Theme::accentFillB().resolved(dark);
            const QColor popover = Theme::popover().resolved(dark);
            // Titles, messages and the cancel button of the dialogs, on their card.
            QTest::newRow("primary on popover" + scheme)
                << ColorContrast::composited(Theme::primary().resolved(dark), popover) << popover;
            // The destructive button of the confirmations: red, asked to be readable on the card,
            // drawn on the button's resting fill and on its hover fill, each over the card.
            const QColor destructive =
                Theme::readable(systemColor(SystemColor::red).resolved(dark), popover, dark);
            QTest::newRow("destructive on its button" + scheme)
                << destructive << ColorContrast::composited(Theme::badgeFill().resolved(dark), popover);
            QTest::newRow("destructive on its hovered button" + scheme)
                << destructive << ColorContrast::composited(Theme::card().resolved(dark), popover);
            // The outcome line of the bottom bar, green or (a failure) red: symbol and text on the
            // bar's capsule wherever it lies over the window.
            const QList<QColor> bar = Theme::barGrounds(dark);
            for (const SystemColor colour : {SystemColor::green, SystemColor::red}) {
                // One row for each ground, with its index in the name, so a failure tells which
                // ground was too close. The casts to qlonglong are needed because %lld expects
                // that type, and the width of qsizetype depends on the platform.
                for (qsizetype ground = 0; ground < bar.size(); ++ground) {
                    QTest::addRow("%s outcome on bar ground %lld%s", qPrintable(rawValue(colour)),
                                  qlonglong(ground), scheme.constData())
                        << Theme::onBar(systemColor(colour).resolved(dark), dark) << bar[ground];
                }
            }
            // The hint of the disk popover.
            QTest::newRow("disk hint on popover" + scheme)
                << Theme::readable(Theme::secondary().resolved(dark), popover, dark) << popover;
            // Safety badges: the text on its capsule, over every ground of the window it can lie on
            // (the background's top and bottom, bare or under a hovered card).
            const QList<QColor> grounds = Theme::windowGrounds(dark);
            for (const SafetyLevel level :
                 {SafetyLevel::safe, SafetyLevel::caution, SafetyLevel::reportOnly}) {
                for (qsizetype ground = 0; ground < grounds.size(); ++ground) {
                    // The fill goes over the ground first and the text is measured against the
                    // result. The same badge thus meets a different capsule colour on each ground,
                    // and the text has to pass on the hardest of them.
                    QTest::addRow("%s badge on ground %lld%s", qPrintable(rawValue(level)), qlonglong(ground),
                                  scheme.constData())
                        << Theme::safetyBadgeText(level).resolved(dark)
                        << ColorContrast::composited(Theme::safetyBadgeFill(level).resolved(dark),
                                                     grounds[ground]);
                }
            }
            // The worktree section's summary chips, on every surface they can lie on.
            for (const QString& colour : {QStringLiteral("green"), QStringLiteral("orange")}) {
                // The result is dereferenced unchecked, so the names in this list must be raw
                // values that SystemColor knows.
                QColor fill = systemColor(*systemColorFromRawValue(colour)).resolved(dark);
                fill.setAlphaF(float(WorktreeChipColor::summaryFillOpacity));
                // The text colour is derived for a given fill opacity, so it must be asked for
                // with the same constant that sets the alpha of the fill above. With two different
                // values the row would measure a pair that does not belong together.
                const QColor text =
                    WorktreeChipColor::tintedText(colour, WorktreeChipColor::summaryFillOpacity)
                        .resolved(dark);
                const QList<QColor> surfaces = WorktreeChipColor::surfaces(dark);
                for (qsizetype surface = 0; surface < surfaces.size(); ++surface) {
                    QTest::addRow("%s summary chip on surface %lld%s", qPrintable(colour), qlonglong(surface),
                                  scheme.constData())
                        << text << ColorContrast::composited(fill, surfaces[surface]);
                }
            }
        }
    }

    void textOnColouredFills()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, fill);
        // The limit is the shared constant and not a literal, so these rows follow the theme's own
        // notion of readable text.
        QVERIFY2(ColorContrast::contrastRatio(text, fill) >= ColorContrast::textMinimum,
                 qPrintable(QString::number(ColorContrast::contrastRatio(text, fill))));
    }

    // The bar's capsule is its translucent fill and the card over each ground of the window: at the
    // bottom of a light window darker than at its top.
    void barGroundsLieOverTheWindow()
    {
        for (const bool dark : {false, true}) {
            const QList<QColor> grounds = Theme::barGrounds(dark);
            // One bar ground for each window ground. The first of each list belongs to the top of
            // the background, which the comparison below relies on.
            QCOMPARE(grounds.size(), Theme::windowGrounds(dark).size());
            const QColor fill = Theme::barFill().resolved(dark);
            QVERIFY(fill.alphaF() < 1);
            const QColor card = Theme::card().resolved(dark);
            // The order of the layers matters: the fill is laid over the window first, then the
            // card over that. Swapping them gives another colour, as both are translucent. The
            // match is exact because the test goes through the same composited() steps.
            QCOMPARE(grounds.first(),
                     ColorContrast::composited(
                         card, ColorContrast::composited(fill, Theme::bgTop().resolved(dark))));
        }
        // Only the light scheme is compared, by the first and last entries of its list.
        QVERIFY(ColorContrast::relativeLuminance(Theme::barGrounds(false).last()) <
                ColorContrast::relativeLuminance(Theme::barGrounds(false).first()));
    }

    // The keyboard's focus ring keeps 3:1 against the dialog's surface it stands on (a gap of that
    // surface parts it from the button), in both schemes.
    void focusRingStandsOutOnTheSurface()
    {
        for (const bool dark : {false, true}) {
            const double ratio = ColorContrast::contrastRatio(Theme::focusRing().resolved(dark),
                                                              Theme::popover().resolved(dark));
            // The ring is a graphic, not text, so the lower minimum applies.
            QVERIFY2(ratio >= ColorContrast::graphicMinimum, qPrintable(QString::number(ratio)));
        }
    }

    // The background at its top and bottom ends are among the grounds, the lightest and the
    // darkest of the window.
    void windowGroundsSpanTheBackground()
    {
        for (const bool dark : {false, true}) {
            const QList<QColor> grounds = Theme::windowGrounds(dark);
            // The match is exact, so the list has to hold the resolved background colours
            // themselves, not values blended or rounded on the way.
            QVERIFY(grounds.contains(Theme::bgTop().resolved(dark)));
            QVERIFY(grounds.contains(Theme::bgBottom().resolved(dark)));
        }
    }

    void adjustedForSeveralBackgrounds_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QList<QColor>>("backgrounds");
        QTest::addColumn<int>("direction"); // 0 unchanged, -1 darker, +1 lighter
        const QColor orange = systemColor(SystemColor::orange).light;
        QTest::newRow("readable on both")
            << QColor(0x30, 0x30, 0x30) << QList<QColor>{QColor(Qt::white), QColor(0xee, 0xee, 0xee)} << 0;
        // Readable on the first light ground alone: darkened for the second, darker one.
        const QColor onTop = ColorContrast::adjustedForContrast(orange, Theme::bgTop().light, 4.5);
        QTest::newRow("light top and bottom")
            << onTop << QList<QColor>{Theme::bgTop().light, Theme::bgBottom().light} << -1;
        // Readable on the darker ground alone: lightened for the lighter one.
        const QColor onBottom =
            ColorContrast::adjustedForContrast(QColor(0x20, 0x40, 0x90), Theme::bgBottom().dark, 4.5);
        QTest::newRow("dark bottom and top")
            << onBottom << QList<QColor>{Theme::bgBottom().dark, Theme::bgTop().dark} << 1;
    }

    // Moves the colour until it reads on every background, and no further than the hardest one needs.
    void adjustedForSeveralBackgrounds()
    {
        QFETCH(QColor, color);
        QFETCH(QList<QColor>, backgrounds);
        QFETCH(int, direction);
        const QColor adjusted = ColorContrast::adjustedForContrast(color, backgrounds, 4.5);
        if (direction == 0) {
            QCOMPARE(adjusted.rgb(), color.rgb());
            return;
        }
        const double before = ColorContrast::relativeLuminance(color);
        const double after = ColorContrast::relativeLuminance(adjusted);
        QVERIFY(direction < 0 ? after < before : after > before);
        // Starts at 21, the largest ratio there is, so the first background always replaces or
        // equals it.
        double lowest = 21;
        for (const QColor& background : backgrounds)
            lowest = std::min(lowest, ColorContrast::contrastRatio(adjusted, background));
        // The upper bound applies to the hardest background alone; the others may lie well above
        // it. It keeps the function from meeting the minimum by jumping straight to black or
        // white.
        QVERIFY2(lowest >= 4.5 && lowest < 4.8, qPrintable(QString::number(lowest)));
    }

    // The fills behind accent text are the accent colours wherever those already reach 4.5:1 (dark),
    // and stay close to them where they are darkened (light).
    void accentFillsStayCloseToTheAccent()
    {
        QCOMPARE(Theme::accentFillA().dark, Theme::accentA().dark);
        QCOMPARE(Theme::accentFillB().dark, Theme::accentB().dark);
        for (const auto& [fill, accent] : {std::pair{Theme::accentFillA().light, Theme::accentA().light},
                                           std::pair{Theme::accentFillB().light, Theme::accentB().light}}) {
            QVERIFY(ColorContrast::relativeLuminance(fill) <= ColorContrast::relativeLuminance(accent));
            // White on the light accentB reaches only about 3.3:1. Bringing it to 4.5:1 puts a
            // ratio of about 1.36 between fill and accent, which leaves a little room below 1.5.
            QVERIFY(ColorContrast::contrastRatio(fill, accent) < 1.5);
            // Darkening may change the brightness but not the hue, compared in whole degrees.
            QCOMPARE(fill.hue(), accent.hue());
        }
    }

    // Anything but the three exact names falls back to dark, not to the system's setting. The
    // match is case-sensitive, so "Light" is unknown, and a number is not taken as an index into
    // the modes.
    void storedAppearance_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppearanceMode>("expected");
        QTest::newRow("absent") << QVariant() << AppearanceMode::dark;
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << AppearanceMode::system;
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << AppearanceMode::dark;
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << AppearanceMode::light;
        QTest::newRow("unknown text") << QVariant(QStringLiteral("Light")) << AppearanceMode::dark;
        QTest::newRow("empty text") << QVariant(QString()) << AppearanceMode::dark;
        QTest::newRow("a number") << QVariant(2) << AppearanceMode::dark;
    }

    void storedAppearance()
    {
        QFETCH(QVariant, stored);
        QFETCH(AppearanceMode, expected);
        {
            const auto settings = Localization::userDefaults();
            // An invalid QVariant stands for a key that is absent. The key has to be removed then,
            // because the row before may have left its value in the store.
            if (stored.isValid())
                settings->setValue(QLatin1String(appearanceModeSettingKey), stored);
            else
                settings->remove(QLatin1String(appearanceModeSettingKey));
        }
        QCOMPARE(storedAppearanceMode(), expected);
    }

    // Checks the text in the store as well as the mode read back. The raw values are what users'
    // settings hold between runs, so renaming one would turn a saved choice into the dark
    // fallback.
    void storingAppearanceReadsBack()
    {
        for (const AppearanceMode mode : allAppearanceModes()) {
            storeAppearanceMode(mode);
            QCOMPARE(Localization::userDefaults()->value(QLatin1String(appearanceModeSettingKey)).toString(),
                     rawValue(mode));
            QCOMPARE(storedAppearanceMode(), mode);
            QCOMPARE(appearanceModeFromRawValue(rawValue(mode)), mode);
        }
        // Pins the order as well as the content of the list.
        QCOMPARE(allAppearanceModes(), (QList<AppearanceMode>{AppearanceMode::system, AppearanceMode::dark,
                                                              AppearanceMode::light}));
    }

    // The second argument says whether the system is dark. The explicit modes are tried with the
    // opposite value, to show that they ignore it.
    void appearanceToScheme()
    {
        QVERIFY(isDarkAppearance(AppearanceMode::dark, false));
        QVERIFY(!isDarkAppearance(AppearanceMode::light, true));
        QVERIFY(isDarkAppearance(AppearanceMode::system, true));
        QVERIFY(!isDarkAppearance(AppearanceMode::system, false));
    }

    // A damped spring overshoots by exp(-pi * d / sqrt(1 - d * d)) for a damping d below 1: about
    // 0.006 at 0.85 and 0.16 at 0.5, each under its row's limit. At 1 it does not overshoot. The
    // response sets the pace only, so "slow" has the limit of "standard".
    void springSettlesWithLittleOvershoot_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("maximumOvershoot");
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
        // Samples twice the settling time in 2000 even steps, so the first peak is caught closely
        // wherever it lies in that span.
        for (int step = 1; step <= 2000; ++step)
            peak = std::max(peak, spring.position(settle * 2 * step / 2000));
        // The tiny allowance is for rounding: the critical row permits no overshoot at all, and a
        // position a hair above 1 would fail it.
        QVERIFY2(peak - 1 <= maximumOvershoot + 1e-12, qPrintable(QString::number(peak)));
        // Settled means staying within 0.001 of the target, not passing through it, so a full
        // second after the settling time is sampled.
        for (int step = 0; step <= 100; ++step)
            QVERIFY(std::abs(spring.position(settle + step * 0.01) - 1) < 0.001);
        // Guards against a curve that never overshoots, which would pass the limit above while
        // ignoring the damping.
        if (damping < 1)
            QVERIFY(peak > 1);
    }

    void springTimeScalesWithResponse()
    {
        const SpringCurve unit{1.0, 0.85};
        const SpringCurve standard = SpringCurve::standard();
        QCOMPARE(standard, (SpringCurve{0.5, 0.85}));
        // Half the response means half the time for the same shape: the standard spring at 0.1 s
        // stands where the unit spring stands at 0.2 s.
        QCOMPARE(standard.settlingDuration() * 2, unit.settlingDuration());
        double previous = 0;
        for (int step = 1; step <= 50; ++step) {
            const double t = step * 0.01;
            QCOMPARE(standard.position(t), unit.position(2 * t));
            // Rising monotonically until the first peak.
            if (t < 0.25) {
                // Covers steps 1 to 24, up to 0.24 s. The first peak of this spring comes at about
                // 0.47 s, so the curve must still be rising here.
                QVERIFY(standard.position(t) > previous);
                previous = standard.position(t);
            }
        }
    }

    void standardEasingFollowsTheSpring()
    {
        const QEasingCurve easing = SpringCurve::standardEasing();
        QCOMPARE(easing.valueForProgress(0), 0.0);
        // The spring is only within 0.001 of its target when it settles, but the easing has to end
        // on 1, so that an animation finishes on its target value.
        QCOMPARE(easing.valueForProgress(1), 1.0);
        const SpringCurve spring = SpringCurve::standard();
        // Progress runs from 0 to 1 over the settling time, so 0.3 is the spring's position after
        // 30% of it. An animation keeps the spring's real pace only if it also lasts
        // standardDurationMs().
        QCOMPARE(easing.valueForProgress(0.3), spring.position(0.3 * spring.settlingDuration()));
        QCOMPARE(SpringCurve::standardDurationMs(), int(std::lround(spring.settlingDuration() * 1000)));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not in a header.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
