/*
 * Checks how cleanup rules get their look: a symbol and colour from the rule's ID or its category,
 * a brand logo when one exists, and a contrasting tile behind a logo that would blend into the
 * window. The tests go from style lookup through symbol rendering and logo loading to the finished
 * tile, reading its pixels. BrandIcon's folder and cache are shared by the tests in this process,
 * and Qt Test runs the slots in declaration order. The missing-logo test therefore has to come
 * before any test that loads the chrome logo, and it puts the folder back for the later ones.
 */
#include "TestSupport.h"
#include "rules/BuiltinRules.h"
#include "theme/BrandIcon.h"
#include "theme/ColorContrast.h"
#include "theme/RuleIconTile.h"
#include "theme/RuleStyle.h"
#include "theme/SymbolImage.h"
#include "theme/Symbols.h"
#include "theme/SystemColor.h"
#include "theme/Theme.h"

#include <QGuiApplication>
#include <QtTest>

namespace {

// Looks a rule up by linear search and returns a copy, so a test can change or keep it without
// touching the built-in list.
CleanRule ruleWithID(const QString& id)
{
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == id)
            return rule;
    }
    // An unknown ID yields a default rule instead of a failure here, so callers have to notice it
    // themselves; styles() does so by comparing the ID first.
    return CleanRule();
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row, reporting the row's name on failure.
class TestRuleIcons : public QObject
{
    Q_OBJECT

private slots:
    void styles_data()
    {
        // Column names and types must match the QFETCH lines in styles() exactly, since values are
        // fetched by name and checked against the declared type.
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<SystemColor>("color");
        QTest::newRow("table row") << "xcode.archives"
                                   << "archivebox.fill" << SystemColor::brown;
        QTest::newRow("orbstack") << "tool.orbstack"
                                  << "externaldrive.fill" << SystemColor::purple;
        // Globe and green are the same pair categoryDefaults() expects for runtimeDownloads, so
        // changing that default means changing this row and the edge one too.
        QTest::newRow("chrome uses the category default") << "rt.chrome-cache"
                                                          << "globe" << SystemColor::green;
        QTest::newRow("edge uses the category default") << "rt.edge-cache"
                                                        << "globe" << SystemColor::green;
        QTest::newRow("codex sessions") << "code.codex-sessions"
                                        << "clock.arrow.circlepath" << SystemColor::mint;
    }

    void styles()
    {
        QFETCH(QString, ruleID);
        QFETCH(QString, symbol);
        QFETCH(SystemColor, color);
        const CleanRule rule = ruleWithID(ruleID);
        // Stops a renamed or removed rule here, before the default rule from the lookup could be
        // compared against a style.
        QCOMPARE(rule.id, ruleID);
        // The parentheses around the braces are needed: the preprocessor would otherwise split the
        // macro's arguments at the comma between symbol and color.
        QCOMPARE(RuleStyle::style(rule), (RuleStyle{symbol, color}));
    }

    void categoryDefaults_data()
    {
        QTest::addColumn<CleanRule::Category>("category");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<SystemColor>("color");
        QTest::newRow("xcode") << CleanRule::Category::xcode << "hammer.fill" << SystemColor::blue;
        QTest::newRow("packageManager")
            << CleanRule::Category::packageManager << "shippingbox.fill" << SystemColor::orange;
        QTest::newRow("tool") << CleanRule::Category::tool << "wrench.and.screwdriver.fill"
                              << SystemColor::purple;
        QTest::newRow("runtimeDownloads")
            << CleanRule::Category::runtimeDownloads << "globe" << SystemColor::green;
        QTest::newRow("code") << CleanRule::Category::code << "arrow.triangle.branch" << SystemColor::teal;
        QTest::newRow("system") << CleanRule::Category::system << "internaldrive.fill" << SystemColor::pink;
    }

    void categoryDefaults()
    {
        QFETCH(CleanRule::Category, category);
        QFETCH(QString, symbol);
        QFETCH(SystemColor, color);
        // A made-up ID keeps the lookup by ID from matching, which leaves the category as the only
        // thing that can decide the style.
        CleanRule unknown;
        unknown.id = QStringLiteral("unknown.rule");
        unknown.category = category;
        QCOMPARE(RuleStyle::style(unknown), (RuleStyle{symbol, color}));
    }

    void everyStyleSymbolHasAnIcon()
    {
        // Pins the number of ID-specific styles, so adding or removing one has to be matched here.
        QCOMPARE(RuleStyle::byID().size(), 34);
        for (const CleanRule& rule : BuiltinRules::all()) {
            const QString symbol = RuleStyle::style(rule).symbol;
            // Both weights are resolved for each symbol and the file must really exist in the
            // resources; a path that is merely well formed is not enough.
            for (const bool bold : {false, true}) {
                const std::optional<QString> path = Symbols::resourcePath(symbol, bold);
                QVERIFY2(path && QFile::exists(*path), qPrintable(symbol));
            }
        }
        // An unknown name gives no path at all. The next two checks show how the bold flag works:
        // "trash" moves to the bold folder with a "-bold" suffix, while "hammer.fill" stays in the
        // fill folder even when bold is requested.
        QCOMPARE(Symbols::resourcePath(QStringLiteral("no.such.symbol")), std::nullopt);
        QCOMPARE(Symbols::resourcePath(QStringLiteral("trash"), true),
                 QStringLiteral(":/symbols/bold/trash-bold.svg"));
        QCOMPARE(Symbols::resourcePath(QStringLiteral("hammer.fill"), true),
                 QStringLiteral(":/symbols/fill/hammer-fill.svg"));
    }

    void symbolsAreTinted()
    {
        const QImage image =
            SymbolImage::render(QStringLiteral("circle.fill"), false, QColor(255, 0, 0), QSize(32, 32));
        QVERIFY(!image.isNull());
        // In a 32 by 32 image (16, 16) lies well inside the circle and must be fully opaque in the
        // requested colour, while (0, 0) lies outside it and must stay transparent, so the tint
        // colours the shape and not its background.
        const QColor centre = image.pixelColor(16, 16);
        QCOMPARE(centre.alpha(), 255);
        QCOMPARE(centre.rgb(), QColor(255, 0, 0).rgb());
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void templateTinting_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("monochrome");
        QTest::addColumn<bool>("tinted");
        // In these rows a logo is tinted exactly when it is monochrome and the appearance is
        // light: ollama is tinted on light but left as it is on dark, and docker is tinted on
        // neither.
        QTest::newRow("ollama light") << "tool.ollama" << false << true << true;
        QTest::newRow("ollama dark") << "tool.ollama" << true << true << false;
        QTest::newRow("docker light") << "tool.docker" << false << false << false;
        QTest::newRow("docker dark") << "tool.docker" << true << false << false;
        QTest::newRow("codex sessions light") << "code.codex-sessions" << false << true << true;
        QTest::newRow("orbstack has no logo") << "tool.orbstack" << false << false << false;
    }

    void templateTinting()
    {
        QFETCH(QString, ruleID);
        QFETCH(bool, dark);
        QFETCH(bool, monochrome);
        QFETCH(bool, tinted);
        const CleanRule rule = ruleWithID(ruleID);
        QCOMPARE(BrandIcon::isMonochrome(rule), monochrome);
        QCOMPARE(RuleIconTile::drawsAsTemplate(rule, dark), tinted);
    }

    void missingLogoFallsBackAndIsNotCached()
    {
        const CleanRule chrome = ruleWithID(QStringLiteral("rt.chrome-cache"));
        // The rest of the test means nothing if the logo is already cached, because a cached image
        // is returned whatever the folder holds.
        QVERIFY(!BrandIcon::cache().contains(QStringLiteral("chrome")));
        // Kept so the real folder can be restored; the temporary one is deleted when this function
        // returns.
        const QString folder = BrandIcon::folder();
        QTemporaryDir empty;
        BrandIcon::setFolder(empty.path());
        QCOMPARE(BrandIcon::image(chrome), std::nullopt);
        // A failed load must leave no entry, or the miss would persist after the file turns up.
        QVERIFY(!BrandIcon::cache().contains(QStringLiteral("chrome")));
        // The tile is the blue symbol tile: its centre shows the white symbol, its corner area blue.
        const QImage tile = RuleIconTile::render(chrome, true, 46);
        const QColor edge = tile.pixelColor(23, 3);
        QVERIFY2(edge.blue() > 200 && edge.red() < 100, qPrintable(edge.name()));

        // An unreadable file is no logo either.
        TestSupport::writeFile(empty.filePath(QStringLiteral("chrome.png")), "not a png");
        QCOMPARE(BrandIcon::image(chrome), std::nullopt);
        QVERIFY(!BrandIcon::cache().contains(QStringLiteral("chrome")));

        // Tried again later: once the logo is there it loads and stays cached.
        BrandIcon::setFolder(folder);
        QVERIFY(BrandIcon::image(chrome).has_value());
        QVERIFY(BrandIcon::cache().contains(QStringLiteral("chrome")));
        // The folder now holds only the unreadable file, so a logo returned at this point can only
        // come from the cache.
        BrandIcon::setFolder(empty.path());
        QVERIFY(BrandIcon::image(chrome).has_value());
        BrandIcon::setFolder(folder);
    }

    void rulesWithoutAssetHaveNoLogo()
    {
        QCOMPARE(BrandIcon::image(ruleWithID(QStringLiteral("tool.orbstack"))), std::nullopt);
        QCOMPARE(BrandIcon::image(ruleWithID(QStringLiteral("xcode.derived-data"))), std::nullopt);
        // A rule with no asset must not leave an entry under an empty name either.
        QVERIFY(!BrandIcon::cache().contains(QString()));
    }

    // Every asset has a logo; monochrome ones are white shapes, the others are not.
    void logosExistAndMonochromeOnesAreWhite()
    {
        // Counts entries of a map keyed by rule ID; the loop below walks its values, the asset
        // names, and reads the images straight from the resources, bypassing the folder and the
        // cache.
        QCOMPARE(BrandIcon::assets().size(), 25);
        for (const QString& asset : BrandIcon::assets()) {
            const QImage image(QStringLiteral(":/brand/") + asset + QStringLiteral(".png"));
            QVERIFY2(!image.isNull(), qPrintable(asset));
            bool allWhite = true;
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Soft, antialiased edge pixels are skipped so that only the solid parts of
                    // the logo decide whether it is white.
                    if (pixel.alpha() < 200)
                        continue;
                    ++opaque;
                    if (pixel.red() < 245 || pixel.green() < 245 || pixel.blue() < 245)
                        allWhite = false;
                }
            }
            // Without enough solid pixels allWhite would stay true for a blank image, and the next
            // check would say nothing about the logo.
            QVERIFY2(opaque > 100, qPrintable(asset));
            // Works both ways: a coloured logo listed as monochrome fails, and so does a white one
            // missing from the list.
            QVERIFY2(allWhite == BrandIcon::monochromeAssets().contains(asset), qPrintable(asset));
        }
    }

    void inkColor_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QColor>("expected");
        QImage half(4, 4, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so the twelve that are not painted red must be
        // cleared. A plain average over all sixteen would give a red of 200 * 4 / 16 = 50 instead
        // of 200.
        half.fill(Qt::transparent);
        for (int x = 0; x < 4; ++x)
            half.setPixelColor(x, 0, QColor(200, 40, 40));
        QImage blend(2, 1, QImage::Format_ARGB32);
        blend.setPixelColor(0, 0, QColor(0, 0, 0, 255));
        blend.setPixelColor(1, 0, QColor(255, 255, 255, 85));
        QTest::newRow("transparent pixels do not count") << half << QColor(200, 40, 40);
        // The alpha-weighted mean is (0 * 255 + 255 * 85) / (255 + 85) = 63.75, which rounds to
        // 64; ignoring alpha would give about 128.
        QTest::newRow("weighted by alpha") << blend << QColor(64, 64, 64);
    }

    // The colour a logo shows: transparent surroundings do not dilute it, faint edges count less.
    void inkColor()
    {
        QFETCH(QImage, image);
        QFETCH(QColor, expected);
        const std::optional<QColor> ink = BrandIcon::inkColor(image);
        QVERIFY(ink);
        // One step of tolerance per channel allows for rounding to 8 bits.
        QVERIFY2(std::abs(ink->red() - expected.red()) <= 1 &&
                     std::abs(ink->green() - expected.green()) <= 1 &&
                     std::abs(ink->blue() - expected.blue()) <= 1,
                 qPrintable(ink->name()));
        // With no visible pixel there is nothing to average, so the result is empty and not black.
        QImage empty(3, 3, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        QCOMPARE(BrandIcon::inkColor(empty), std::nullopt);
    }

    void logoBackings_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("backed");
        // Black, and dark blue, on the dark window.
        QTest::newRow("bun dark") << "pm.bun" << true << true;
        QTest::newRow("pip dark") << "pm.pip" << true << true;
        // Yellow on the light window.
        QTest::newRow("homebrew light") << "pm.homebrew" << false << true;
        // The same logos in the opposite appearance need no tile, which shows that the decision
        // depends on the logo and the window together.
        QTest::newRow("bun light") << "pm.bun" << false << false;
        QTest::newRow("pip light") << "pm.pip" << false << false;
        QTest::newRow("homebrew dark") << "pm.homebrew" << true << false;
        QTest::newRow("docker dark") << "tool.docker" << true << false;
        QTest::newRow("docker light") << "tool.docker" << false << false;
        // Monochrome logos: white on dark, tinted in the primary colour on light.
        QTest::newRow("ollama dark") << "tool.ollama" << true << false;
        QTest::newRow("ollama light") << "tool.ollama" << false << false;
    }

    // A logo too close to the window's surfaces sits on a tile; the tile sets it off by at least the
    // contrast asked of graphics, and the logo, a little smaller, stays in the middle.
    void logoBackings()
    {
        QFETCH(QString, ruleID);
        QFETCH(bool, dark);
        QFETCH(bool, backed);
        const CleanRule rule = ruleWithID(ruleID);
        const std::optional<QImage> logo = BrandIcon::image(rule);
        QVERIFY(logo);
        // A tinted logo shows the theme's primary colour and not its own pixels, so its ink is
        // that colour blended over the window background. The light variants are enough because
        // tinting is expected on light only.
        const QColor ink = RuleIconTile::drawsAsTemplate(rule, dark)
                               ? ColorContrast::composited(Theme::primary().light, Theme::bgTop().light)
                               : BrandIcon::inkColor(*logo).value();
        const std::optional<QColor> backing = RuleIconTile::backing(ink, dark);
        QCOMPARE(backing.has_value(), backed);
        const double minimum = dark ? RuleIconTile::darkLogoMinimum : RuleIconTile::lightLogoMinimum;
        // Ties the decision to its threshold: a tile appears exactly when the ink's contrast with
        // the window's surfaces falls below the minimum for that appearance.
        QCOMPARE(RuleIconTile::surfaceContrast(ink, dark) < minimum, backed);

        const QImage tile = RuleIconTile::render(rule, dark, 46);
        // Just inside the tile's top edge, away from its rounded corners.
        const QColor edge = tile.pixelColor(23, 1);
        // The sampled point is outside the centred logo, so it shows the backing colour at full
        // opacity, or nothing when the logo stands alone.
        if (backed) {
            QVERIFY(ColorContrast::contrastRatio(ink, *backing) >= ColorContrast::graphicMinimum);
            QCOMPARE(edge.alpha(), 255);
            QCOMPARE(edge.rgb(), backing->rgb());
        } else {
            QCOMPARE(edge.alpha(), 0);
        }
    }

    // Every logo of the catalogue stands out in both appearances, on its own or on its tile.
    void everyLogoStandsOut()
    {
        for (const bool dark : {false, true}) {
            // The keys are rule IDs, so rules that share an asset are each checked, in both
            // appearances.
            for (const QString& ruleID : BrandIcon::assets().keys()) {
                const CleanRule rule = ruleWithID(ruleID);
                const std::optional<QImage> logo = BrandIcon::image(rule);
                QVERIFY2(logo, qPrintable(ruleID));
                const QColor ink =
                    RuleIconTile::drawsAsTemplate(rule, dark)
                        ? ColorContrast::composited(Theme::primary().light, Theme::bgTop().light)
                        : BrandIcon::inkColor(*logo).value();
                const std::optional<QColor> backing = RuleIconTile::backing(ink, dark);
                // Contrast is measured against whatever lies directly behind the logo: its tile if
                // it has one, otherwise the window's surfaces.
                const double contrast = backing ? ColorContrast::contrastRatio(ink, *backing)
                                                : RuleIconTile::surfaceContrast(ink, dark);
                QVERIFY2(contrast >= (dark ? RuleIconTile::darkLogoMinimum : RuleIconTile::lightLogoMinimum),
                         qPrintable(ruleID + (dark ? QStringLiteral(" dark ") : QStringLiteral(" light ")) +
                                    QString::number(contrast)));
            }
        }
    }
};

// Creates the application object before the slots run. Because the Q_OBJECT class is defined in a
// .cpp file, the generated moc file has to be included after it.
QTEST_MAIN(TestRuleIcons)
#include "tst_ruleicons.moc"
