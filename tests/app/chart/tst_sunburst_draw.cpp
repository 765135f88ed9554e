/*
 * Checks how two lists of ring segments are blended into a draw list at a given progress, and how
 * such a list is painted. The first tests compare the ids, angles, radii and opacities that
 * SunburstMorph produces, and the gaps, separator radii and colours of SunburstDraw. The later
 * ones paint into a transparent off-screen image and read pixels at polar positions, so alpha
 * alone tells where something was drawn. No window or model is involved and the tests share no
 * state, so they can run in any order.
 */
#include "chart/SunburstDraw.h"
#include "chart/SunburstMorph.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Angles are in radians and radii are fractions of the chart's radius R. The defaults describe a
// plain coloured segment of depth 1; an empty hue stands for a grey one.
Segment makeSegment(const QString& id, double start, double end, double inner, double outer,
                    std::optional<double> hue = 0.5, int depth = 1, bool active = false)
{
    Segment segment;
    segment.id = id;
    segment.start = start;
    segment.end = end;
    segment.band = {inner, outer};
    segment.hue = hue;
    segment.depth = depth;
    segment.active = active;
    return segment;
}

// Gives the first sector with this id, or null. The pointer leads into `list`, so it is valid only
// as long as the list lives unchanged.
const SectorDraw* find(const QList<SectorDraw>& list, const QString& id)
{
    for (const SectorDraw& sector : list) {
        if (sector.segment.id == id)
            return &sector;
    }
    return nullptr;
}

// Keeps the list's order, which is the order of painting: earlier sectors lie beneath later ones.
QStringList idsOf(const QList<SectorDraw>& list)
{
    QStringList ids;
    for (const SectorDraw& sector : list)
        ids.append(sector.segment.id);
    return ids;
}

// Antialiased strokes may blend a few levels into a neighbouring colour.
bool closeTo(const QColor& a, const QColor& b)
{
    // Allows 6 of 255 levels in every channel, alpha included.
    constexpr int tolerance = 6;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// An absolute tolerance for computed values. QCOMPARE compares doubles relative to their size,
// which doesn't work when the expected value is 0.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// A canvas of 448 × 448 points: R = 200, centre (224, 224).
constexpr int canvasSide = 448;
// With the centre at 224 this leaves 24 points around the chart, room for lifted sectors and their
// glow.
constexpr double canvasRadius = 200;

QImage render(const QList<Segment>& from, const QList<Segment>& to, double progress,
              const std::optional<QString>& hoverID, bool light)
{
    QImage image(canvasSide, canvasSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the alpha checks rely on everything unpainted being
    // 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SunburstDraw::paint(painter, QSizeF(canvasSide, canvasSide), from, to, progress, hoverID, light);
    return image;
}

// The same frame drawn from its draw list, with glow layers kept in `glows` between frames.
QImage renderWithGlows(SunburstGlowCache& glows, const QList<Segment>& to,
                       const std::optional<QString>& hoverID, bool light)
{
    QImage image(canvasSide, canvasSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // An empty old list and progress 1 give the draw list at rest, so the result can be compared
    // with render() at progress 1.
    SunburstDraw::paintFrame(painter, QSizeF(canvasSide, canvasSide), SunburstMorph::drawList({}, to, 1), 1,
                             hoverID, light, &glows);
    return image;
}

// The pixel at distance `radius` (points) from the centre at `angle`.
QColor pixelAt(const QImage& image, double radius, double angle)
{
    // y grows downwards in an image, so positive angles run clockwise from the right. Radius 130
    // at angle 0 is the pixel (354, 224).
    const double c = canvasSide / 2.0;
    return image.pixelColor(int(std::floor(c + radius * std::cos(angle))),
                            int(std::floor(c + radius * std::sin(angle))));
}

} // namespace

class TestSunburstDraw : public QObject
{
    Q_OBJECT

private slots:
    // A spike and the entry it stands for must share a key to be matched in a morph. Only a
    // leading "deco:" is removed; the same text inside a path stays, and so does the "cat:"
    // prefix.
    void morphKey_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("spike") << "deco:/a/b"
                               << "/a/b";
        QTest::newRow("entry") << "/a/b"
                               << "/a/b";
        QTest::newRow("rule") << "pm.npm"
                              << "pm.npm";
        QTest::newRow("deco inside") << "/x/deco:y"
                                     << "/x/deco:y";
        QTest::newRow("category") << "cat:xcode"
                                  << "cat:xcode";
    }
    void morphKey()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        QCOMPARE(SunburstMorph::morphKey(makeSegment(id, 0, 1, 0, 1)), key);
    }

    void oldOnlySector_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("opacity");

        // Old sector from 0 to 1 rad (middle 0.5).
        QTest::newRow("start") << 0.0 << true << 0.0 << 1.0 << 1.0;
        // The sector shrinks towards its middle and fades at the same rate. With half the sweep
        // left, 0.5 - 0.25 and 0.5 + 0.25 give 0.25 to 0.75; at 0.96 only 0.04 rad remain, from
        // 0.48 to 0.52.
        QTest::newRow("half way") << 0.5 << true << 0.25 << 0.75 << 0.5;
        QTest::newRow("almost gone") << 0.96 << true << 0.48 << 0.52 << 0.04;
        // Just past 0.97 the sector leaves the list altogether, although about 3 % of its opacity
        // would remain. The angles in the rows that aren't drawn are not compared.
        QTest::newRow("0.97 is gone") << 0.97 + 1e-9 << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("0.98") << 0.98 << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("at rest") << 1.0 << false << 0.0 << 0.0 << 0.0;
    }
    void oldOnlySector()
    {
        QFETCH(double, progress);
        QFETCH(bool, drawn);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, opacity);

        const QList<Segment> from{makeSegment("cat:xcode", 0, 1, 0.17, 0.31)};
        // The ids differ, so the old sector finds no partner and is treated as one that
        // disappears.
        const QList<Segment> to{makeSegment("x", 1, 2, 0.2, 0.36)};
        const QList<SectorDraw> list = SunburstMorph::drawList(from, to, progress);
        const SectorDraw* old = find(list, "cat:xcode");
        // Presence is checked first; the rows without a sector end here, before the pointer is
        // used.
        QCOMPARE(old != nullptr, drawn);
        if (!old)
            return;
        QVERIFY(near(old->start, start));
        QVERIFY(near(old->end, end));
        QVERIFY(near(old->opacity, opacity));
        // Only the angles shrink. The band stays that of the old sector.
        QCOMPARE(old->inner, 0.17);
        QCOMPARE(old->outer, 0.31);
    }

    void newAndMatchedSectors_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QStringList>("ids");

        QTest::newRow("start: new ones wait") << 0.0 << QStringList{"cat:tool", "b", "deco:/b/0"};
        // A sector without an old partner is still missing at 0.03, while matched ones are in the
        // list from the start.
        QTest::newRow("0.03 still waits") << 0.03 << QStringList{"cat:tool", "b", "deco:/b/0"};
        QTest::newRow("0.5: old beneath, then the new list")
            << 0.5 << QStringList{"cat:tool", "b", "deco:/b/0", "fresh"};
        // The unmatched old sector has gone, and the order is that of the new list.
        QTest::newRow("0.98: old ones gone") << 0.98 << QStringList{"b", "deco:/b/0", "fresh"};
        // At rest the sector is listed under its own id, since the renaming in the test applies
        // only below progress 1.
        QTest::newRow("at rest") << 1.0 << QStringList{"b", "/b/0", "fresh"};
    }
    void newAndMatchedSectors()
    {
        QFETCH(double, progress);
        QFETCH(QStringList, ids);

        // From the overview into a rule: the rule's spike becomes its entry sector.
        const QList<Segment> from{makeSegment("cat:tool", 0, 2, 0.17, 0.31),
                                  makeSegment("b", 0, 1, 0.31, 0.45),
                                  makeSegment("deco:/b/0", 0, 0.5, 0.45, 0.92, 0.2, 2)};
        const QList<Segment> to{makeSegment("b", 0, 3, 0.2, 0.36), makeSegment("/b/0", 0, 2, 0.26, 0.88),
                                makeSegment("fresh", 3, 4, 0.2, 0.36)};
        QList<SectorDraw> list = SunburstMorph::drawList(from, to, progress);
        // The matched entry sector is drawn under its own id.
        for (SectorDraw& sector : list) {
            // A matched sector carries the new id "/b/0". It is renamed here so that all the rows
            // during the morph can expect the same name.
            if (sector.segment.id == "/b/0" && progress < 1)
                sector.segment.id = "deco:/b/0";
        }
        // Compares the order as well, so an old sector painted above the new ones would fail.
        QCOMPARE(idsOf(list), ids);
    }

    void interpolation()
    {
        const QList<Segment> from{makeSegment("deco:/b/0", 0, 0.5, 0.45, 0.92, 0.2, 2)};
        const QList<Segment> to{makeSegment("/b/0", 1, 3, 0.25, 0.85), makeSegment("fresh", 3, 4, 0.2, 0.36)};
        // Half way every matched value is the mean of old and new: start (0 + 1) / 2 = 0.5, end
        // (0.5 + 3) / 2 = 1.75, inner (0.45 + 0.25) / 2 = 0.35 and outer (0.92 + 0.85) / 2 =
        // 0.885.
        const QList<SectorDraw> list = SunburstMorph::drawList(from, to, 0.5);
        QCOMPARE(list.size(), 2);
        const SectorDraw& moved = list[0];
        // The sector takes id, hue and depth from its target from the beginning; only the geometry
        // is blended.
        QCOMPARE(moved.segment, to[0]);
        QVERIFY(near(moved.start, 0.5));
        QVERIFY(near(moved.end, 1.75));
        QVERIFY(near(moved.inner, 0.35));
        QVERIFY(near(moved.outer, 0.885));
        // A matched sector stays opaque throughout, unlike the ones that come or go.
        QCOMPARE(moved.opacity, 1.0);
        // An unmatched new sector grows from its middle: 3.5 with half of the half-sweep on either
        // side gives 3.25 to 3.75. Its band is the final one at once.
        const SectorDraw& grown = list[1];
        QVERIFY(near(grown.start, 3.25));
        QVERIFY(near(grown.end, 3.75));
        QCOMPARE(grown.inner, 0.2);
        QCOMPARE(grown.outer, 0.36);
        QVERIFY(near(grown.opacity, 0.5));
    }

    void duplicateOldKeysUseTheFirst()
    {
        // A rule sector and a spike of an entry with the rule's id as its path share a key.
        const QList<Segment> from{makeSegment("k", 0, 1, 0.3, 0.4), makeSegment("deco:k", 2, 3, 0.5, 0.9)};
        const QList<Segment> to{makeSegment("k", 1, 2, 0.1, 0.2)};
        // Against the first old segment the start is (0 + 1) / 2 = 0.5 and the inner radius (0.3 +
        // 0.1) / 2 = 0.2. The second one would give 1.5 and 0.3.
        const QList<SectorDraw> list = SunburstMorph::drawList(from, to, 0.5);
        QCOMPARE(list.size(), 1);
        QVERIFY(near(list[0].start, 0.5));
        QVERIFY(near(list[0].inner, 0.2));
    }

    void restAndEmptyOld_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("emptyFrom");
        QTest::newRow("at rest") << 1.0 << false;
        QTest::newRow("beyond one clamps") << 1.5 << false;
        // With nothing to morph from, the new list appears complete at once, even at progress 0.2,
        // instead of growing in.
        QTest::newRow("from an empty level") << 0.2 << true;
    }
    void restAndEmptyOld()
    {
        QFETCH(double, progress);
        QFETCH(bool, emptyFrom);
        const QList<Segment> from =
            emptyFrom ? QList<Segment>{} : QList<Segment>{makeSegment("old", 0, 1, 0.1, 0.2)};
        const QList<Segment> to{makeSegment("a", 0, 1, 0.2, 0.3), makeSegment("b", 1, 2, 0.2, 0.4)};
        const QList<SectorDraw> list = SunburstMorph::drawList(from, to, progress);
        // Also guards the indexing below, as a wrong size ends the test here.
        QCOMPARE(list.size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            QCOMPARE(list[i].segment, to[i]);
            QCOMPARE(list[i].start, to[i].start);
            QCOMPARE(list[i].end, to[i].end);
            QCOMPARE(list[i].inner, to[i].band.inner);
            QCOMPARE(list[i].outer, to[i].band.outer);
            QCOMPARE(list[i].opacity, 1.0);
        }
    }

    void negativeProgressClamps()
    {
        const QList<Segment> from{makeSegment("old", 0, 1, 0.1, 0.2)};
        const QList<Segment> to{makeSegment("new", 0, 1, 0.2, 0.3)};
        // Treated like progress 0: the old sector is whole and opaque, and the new one isn't
        // listed yet.
        const QList<SectorDraw> list = SunburstMorph::drawList(from, to, -0.5);
        QCOMPARE(idsOf(list), QStringList{"old"});
        QCOMPARE(list[0].opacity, 1.0);
    }

    void gap_data()
    {
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("gap");
        // The gap is a quarter of the sweep, but at most 0.01 rad: 0.02 / 4 = 0.005, and 0.04 / 4
        // just reaches the limit. Thin sectors thus keep most of their width.
        QTest::newRow("0.02 rad") << 0.02 << 0.005;
        QTest::newRow("0.04 rad") << 0.04 << 0.01;
        QTest::newRow("wide") << 2.0 << 0.01;
        QTest::newRow("thin") << 0.001 << 0.00025;
    }
    void gap()
    {
        QFETCH(double, sweep);
        QFETCH(double, gap);
        QVERIFY(near(SunburstDraw::gap(1.0, 1.0 + sweep), gap));
    }

    void separators_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::addColumn<QList<double>>("radii");

        // Rings come every 0.14 from the inner radius, as long as they stay more than 0.03 below
        // the outer one. From 0.36 that gives 0.5, 0.64 and 0.78; the next, 0.92, would lie beyond
        // 0.87.
        QTest::newRow("long category spike") << 2 << 0.36 << 0.9 << QList<double>{0.5, 0.64, 0.78};
        QTest::newRow("largest overview spike") << 2 << 0.45 << 0.92 << QList<double>{0.59, 0.73, 0.87};
        QTest::newRow("stops 0.03 below the tip") << 2 << 0.36 << 0.54 << QList<double>{0.5};
        // The first ring would be at 0.5, exactly 0.53 - 0.03, and the limit itself is excluded.
        QTest::newRow("not at exactly 0.03 below") << 2 << 0.36 << 0.53 << QList<double>{};
        // 0.45 + 0.14 = 0.59 is above the limit of 0.57.
        QTest::newRow("band of 0.15 has none") << 2 << 0.45 << 0.6 << QList<double>{};
        // The band is wide enough for several rings, but only depth 2 gets them.
        QTest::newRow("not a spike") << 1 << 0.26 << 0.88 << QList<double>{};
    }
    void separators()
    {
        QFETCH(int, depth);
        QFETCH(double, inner);
        QFETCH(double, outer);
        QFETCH(QList<double>, radii);
        const QList<double> result = SunburstDraw::separatorRadii(depth, inner, outer);
        // The sizes are compared first, so the loop can index both lists.
        QCOMPARE(result.size(), radii.size());
        for (qsizetype i = 0; i < radii.size(); ++i)
            QVERIFY(near(result[i], radii[i]));
    }

    void fillColor_data()
    {
        QTest::addColumn<std::optional<double>>("hue");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QColor>("color");

        // The same hue of 0.3 as in the segments below, so the rows differ only in saturation and
        // brightness.
        const auto hsv = [](double s, double v) { return QColor::fromHsvF(0.3f, float(s), float(v)); };
        const auto grey = [](double k) { return QColor::fromRgbF(float(k), float(k), float(k)); };
        const std::optional<double> hue = 0.3;
        QTest::newRow("dark depth 0") << hue << 0 << false << false << false << hsv(0.52, 0.94);
        QTest::newRow("dark depth 1") << hue << 1 << false << false << false << hsv(0.46, 0.97);
        QTest::newRow("dark depth 2") << hue << 2 << false << false << false << hsv(0.40, 1.0);
        QTest::newRow("dark hovered") << hue << 2 << false << true << false << hsv(0.62, 1);
        QTest::newRow("dark active") << hue << 1 << true << false << false << hsv(0.78, 1);
        // Selection wins over hovering, and either of them replaces the colour that depends on
        // depth.
        QTest::newRow("dark selected over hovered") << hue << 0 << true << true << false << hsv(0.78, 1);
        QTest::newRow("light depth 0") << hue << 0 << false << false << true << hsv(0.60, 0.80);
        QTest::newRow("light depth 1") << hue << 1 << false << false << true << hsv(0.52, 0.84);
        QTest::newRow("light depth 2") << hue << 2 << false << false << true << hsv(0.46, 0.88);
        QTest::newRow("light hovered") << hue << 1 << false << true << true << hsv(0.72, 0.8);
        QTest::newRow("light active") << hue << 2 << true << false << true << hsv(0.85, 0.72);
        QTest::newRow("light selected over hovered") << hue << 2 << true << true << true << hsv(0.85, 0.72);
        QTest::newRow("grey light") << std::optional<double>() << 1 << false << false << true << grey(0.68);
        QTest::newRow("grey light hovered")
            << std::optional<double>() << 1 << false << true << true << grey(0.55);
        QTest::newRow("grey dark") << std::optional<double>() << 1 << false << false << false << grey(0.42);
        // Without a hue the colour is a grey chosen by hovering and theme. This segment is active
        // too and still gets the hovered grey.
        QTest::newRow("grey dark hovered")
            << std::optional<double>() << 1 << true << true << false << grey(0.62);
    }
    void fillColor()
    {
        QFETCH(std::optional<double>, hue);
        QFETCH(int, depth);
        QFETCH(bool, active);
        QFETCH(bool, hovered);
        QFETCH(bool, light);
        QFETCH(QColor, color);
        const QColor result =
            SunburstDraw::fillColor(makeSegment("s", 0, 1, 0, 1, hue, depth, active), hovered, light);
        // Compared as 8-bit RGBA, because QColor's own comparison also distinguishes colours given
        // as HSV from those given as RGB.
        QCOMPARE(result.rgba(), color.rgba());
    }

    // ---- Drawing ----

    void drawsSectorWithGap()
    {
        // Two neighbours meeting at 0 rad; band 0.5–0.8 of R = 200.
        const QList<Segment> to{makeSegment("a", -1, 0, 0.5, 0.8), makeSegment("b", 0, 1, 0.5, 0.8, 0.1)};
        const QImage image = render({}, to, 1, std::nullopt, false);
        const QColor a = SunburstDraw::fillColor(to[0], false, false);
        // The band covers 100 to 160 points, so radius 130 is well inside it and free of blended
        // edges.
        QCOMPARE(pixelAt(image, 130, -0.5).rgb(), a.rgb());
        QCOMPARE(pixelAt(image, 130, -0.5).alpha(), 255);
        // Inside the hole, beyond the outer edge and in the gap between the two: nothing.
        QCOMPARE(pixelAt(image, 90, -0.5).alpha(), 0);
        QCOMPARE(pixelAt(image, 170, -0.5).alpha(), 0);
        QCOMPARE(pixelAt(image, 150, 0).alpha(), 0);
        // At radius 150 an angle of 0.02 rad is 3 points away from the meeting line, which is
        // already clear of the gap.
        QCOMPARE(pixelAt(image, 150, -0.02).alpha(), 255);
    }

    void liftAndGlowOnlyAtRest_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("lifted");

        QTest::newRow("selected at rest") << 1.0 << true << false << true;
        QTest::newRow("hovered at rest") << 1.0 << false << true << true;
        QTest::newRow("selected late in a morph") << 0.99 << true << false << true;
        // Raising starts only above 0.98: this row stays flat while 0.99 is lifted.
        QTest::newRow("selected during a morph") << 0.98 << true << false << false;
        QTest::newRow("hovered during a morph") << 0.5 << false << true << false;
        QTest::newRow("plain") << 1.0 << false << false << false;
    }
    void liftAndGlowOnlyAtRest()
    {
        QFETCH(double, progress);
        QFETCH(bool, active);
        QFETCH(bool, hovered);
        QFETCH(bool, lifted);

        // Old and new share id and geometry, so the sector doesn't move during the morph and any
        // difference in the pixels comes from the raising.
        const Segment segment = makeSegment("s", -1, 1, 0.5, 0.8, 0.6, 1, active);
        const QImage image = render({makeSegment("s", -1, 1, 0.5, 0.8)}, {segment}, progress,
                                    hovered ? std::optional<QString>("s") : std::nullopt, true);
        // 0.8 R = 160 points; the lift adds 4.
        QCOMPARE(pixelAt(image, 162.5, 0).alpha() == 255, lifted);
        // The glow spreads a faint colour beyond the sector.
        const int glow = pixelAt(image, 172, 0).alpha();
        // Radius 172 is past even the lifted edge at 164, so only a glow can colour it: faint but
        // present when lifted, and exactly nothing otherwise.
        QVERIFY2(lifted ? glow > 5 && glow < 128 : glow == 0, qPrintable(QString::number(glow)));
        // The hovered colour is held back until progress exceeds 0.98, like the lift. A selected
        // sector has its selected colour all through the morph.
        const QColor expected = SunburstDraw::fillColor(segment, hovered && progress > 0.98, true);
        QCOMPARE(pixelAt(image, 130, 0).rgb(), expected.rgb());
    }

    void hoverMatchesTheFullID()
    {
        const Segment spike = makeSegment("deco:/p", -1, 1, 0.5, 0.8, 0.6, 2);
        // "/p" is the spike's morph key and not its id. Hovering has to compare whole ids, or an
        // entry and its spike would light up together.
        const QImage byKey = render({}, {spike}, 1, QStringLiteral("/p"), false);
        QCOMPARE(pixelAt(byKey, 130, 0).rgb(), SunburstDraw::fillColor(spike, false, false).rgb());
        const QImage byID = render({}, {spike}, 1, QStringLiteral("deco:/p"), false);
        QCOMPARE(pixelAt(byID, 130, 0).rgb(), SunburstDraw::fillColor(spike, true, false).rgb());
    }

    void thinSectorsAreSkipped_data()
    {
        QTest::addColumn<double>("sweep");
        QTest::addColumn<bool>("drawn");
        // At R = 200 this sweep is an arc of only 0.16 points at the outer edge.
        QTest::newRow("0.0008 rad") << 0.0008 << false;
        QTest::newRow("0.05 rad") << 0.05 << true;
    }
    void thinSectorsAreSkipped()
    {
        QFETCH(double, sweep);
        QFETCH(bool, drawn);
        const QImage image = render({}, {makeSegment("s", 0, sweep, 0.0, 1.0)}, 1, std::nullopt, false);
        bool any = false;
        // Looks at every pixel until the first painted one, so even a faint trace of a skipped
        // sector would count.
        for (int y = 0; y < image.height() && !any; ++y)
            for (int x = 0; x < image.width() && !any; ++x)
                any = qAlpha(image.pixel(x, y)) > 0;
        QCOMPARE(any, drawn);
    }

    void separatorRings_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << true;
        QTest::newRow("dark") << false;
    }
    void separatorRings()
    {
        QFETCH(bool, light);
        // The band from 0.36 to 0.9 has rings at 0.5, 0.64 and 0.78, which are 100, 128 and 156
        // points here.
        const Segment spike = makeSegment("deco:/p", -1, 1, 0.36, 0.9, 0.1, 2);
        const QImage image = render({}, {spike}, 1, std::nullopt, light);
        const QColor ring = SunburstDraw::separatorColor(light);
        // Along the horizontal radius each 2-point ring covers whole pixels.
        for (const double r : {0.5, 0.64, 0.78})
            QVERIFY2(closeTo(pixelAt(image, canvasRadius * r, 0), ring), qPrintable(QString::number(r)));
        // 0.57 lies between the first two rings and 0.86 beyond the last, so the plain fill must
        // show there unchanged.
        QCOMPARE(pixelAt(image, canvasRadius * 0.57, 0).rgb(),
                 SunburstDraw::fillColor(spike, false, light).rgb());
        QCOMPARE(pixelAt(image, canvasRadius * 0.86, 0).rgb(),
                 SunburstDraw::fillColor(spike, false, light).rgb());
    }

    void oldSectorFadesBeneath()
    {
        // Half way, the collapsing old sector is drawn at half opacity under the new one.
        const QList<Segment> from{makeSegment("old", -1, 1, 0.5, 0.8, 0.0)};
        const QList<Segment> to{makeSegment("new", -0.1, 0.1, 0.3, 0.6, 0.6)};
        const QImage image = render(from, to, 0.5, std::nullopt, false);
        // At progress 0.5 the old sector has shrunk from ±1 to ±0.5 rad, so 0.4 is still covered
        // and 0.6 is free. Radius 140 is outside the new sector's band, and half of 255 is cut to
        // 127.
        QCOMPARE(pixelAt(image, 140, 0.4).alpha(), 127);
        QCOMPARE(pixelAt(image, 140, 0.6).alpha(), 0);
        // The new sector (band 60–120 points) grows from its middle: half its sweep at half opacity.
        QCOMPARE(pixelAt(image, 80, 0.0).alpha(), 127);
        QCOMPARE(pixelAt(image, 80, 0.08).alpha(), 0);
    }

    // Frames that change only the hovered sector reuse the other glow layers; each frame still looks
    // exactly as one drawn from scratch, and layers of sectors no longer raised go away.
    void keptGlowsDrawAsFresh_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << true;
        QTest::newRow("dark") << false;
    }
    void keptGlowsDrawAsFresh()
    {
        QFETCH(bool, light);
        const QList<Segment> to{makeSegment("a", -2, -1, 0.3, 0.6, 0.1, 1, true),
                                makeSegment("b", -1, 0.5, 0.3, 0.7, 0.4, 1, false),
                                makeSegment("deco:/c", 0.5, 2, 0.6, 0.9, 0.7, 2, true)};
        // The same geometry with "b" selected, so a layer kept from hovering "b" would have the
        // right shape but the wrong colour.
        QList<Segment> bSelected = to;
        bSelected[1].active = true;
        struct Frame
        {
            QList<Segment> to;
            std::optional<QString> hover;
            // Layers the cache must hold after this frame, one for each raised sector.
            qsizetype layers;
        };
        // Raised: the selected sectors and the hovered one. A selected sector keeps its colour when
        // hovered; "b" hovered, then selected, stands out the same way in another colour.
        const QList<Frame> frames{{to, std::nullopt, 2},
                                  {to, QStringLiteral("b"), 3},
                                  {bSelected, QStringLiteral("b"), 3},
                                  {to, QStringLiteral("a"), 2},
                                  {to, QStringLiteral("deco:/c"), 2},
                                  {to, std::nullopt, 2},
                                  {to, QStringLiteral("b"), 3}};
        // One cache serves all frames, so each starts with what the previous one left. Their order
        // is part of the test, covering layers that are added, recoloured and dropped.
        SunburstGlowCache glows;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const Frame& frame = frames.at(i);
            const QImage kept = renderWithGlows(glows, frame.to, frame.hover, light);
            // The images must match pixel for pixel, without any tolerance; the frame's index is
            // reported on failure.
            QVERIFY2(kept == render({}, frame.to, 1, frame.hover, light), qPrintable(QString::number(i)));
            QCOMPARE(glows.size(), frame.layers);
        }
        // A frame with nothing raised keeps no layer.
        const QList<Segment> plain{makeSegment("b", -1, 0.5, 0.3, 0.7, 0.4, 1, false)};
        QVERIFY(renderWithGlows(glows, plain, std::nullopt, light) ==
                render({}, plain, 1, std::nullopt, light));
        QCOMPARE(glows.size(), 0);
    }

    void tinyCanvasDrawsNothing()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The sector would cover nearly half the circle, so an empty image can only come from the
        // canvas being too small.
        SunburstDraw::paint(painter, QSizeF(40, 40), {}, {makeSegment("s", 0, 3, 0.0, 1.0)}, 1, std::nullopt,
                            true);
        // Painting is finished before the pixels are read.
        painter.end();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
};

QTEST_MAIN(TestSunburstDraw)
#include "tst_sunburst_draw.moc"
