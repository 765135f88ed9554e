/*
 * Pins down the layout, colours and pointer handling of the sunburst chart with numbers worked out
 * by hand. Helpers turn entry sizes into rule results and groups; SunburstSegments lays these out
 * as sectors, SunburstPalette gives them hues, and SunburstInteraction leads from a point back to
 * a sector and to the action of a tap. Angles are in radians and run from -π/2, the top, clockwise
 * on screen to 3π/2, while radii are fractions of the chart radius R. Each test builds its own
 * data, so the tests can run in any order.
 */
#include "chart/SunburstInteraction.h"
#include "chart/SunburstSegments.h"
#include "chart/TapAction.h"
#include "entries/RuleScanResult.h"
#include "model/Route.h"
#include "model/VisibleGroup.h"
#include "strings/AppText.h"
#include "theme/SunburstPalette.h"
#include "theme/SystemColor.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using Category = CleanRule::Category;

namespace {

constexpr double pi = std::numbers::pi;

// A result of rule `id` in `category` whose entries have the given sizes (paths "/<id>/<n>").
RuleScanResult makeResult(const QString& id, Category category, const QList<qint64>& sizes,
                          SafetyLevel safety = SafetyLevel::safe)
{
    // The id serves as the rule's name too, and it prefixes the entry paths: the second entry of
    // rule "a" is "/a/1". Segment ids and the sets of active paths in the tests are built on that
    // pattern.
    RuleScanResult result;
    result.rule = CleanRule(id, id, category, {}, safety, QString());
    for (qsizetype i = 0; i < sizes.size(); ++i)
        result.entries.append(ScanEntry{QStringLiteral("/%1/%2").arg(id).arg(i), sizes[i], std::nullopt});
    return result;
}

VisibleGroup makeGroup(Category category, const QList<RuleScanResult>& results)
{
    // The results stay in the given order, which the expected ids of the rows follow.
    return VisibleGroup{category, results};
}

// Keeps the order of the segments, so comparing the result checks the sequence as well as the set.
QStringList idsOf(const QList<Segment>& segments)
{
    QStringList ids;
    for (const Segment& segment : segments)
        ids.append(segment.id);
    return ids;
}

// Separates the spikes of one rule, with ids such as "deco:/r/0", from the rings and from the
// spikes of other rules.
QList<Segment> withPrefix(const QList<Segment>& segments, const QString& prefix)
{
    QList<Segment> out;
    for (const Segment& segment : segments) {
        if (segment.id.startsWith(prefix))
            out.append(segment);
    }
    return out;
}

// Returns the first segment with this id, or null if there is none.
const Segment* find(const QList<Segment>& segments, const QString& id)
{
    for (const Segment& segment : segments) {
        if (segment.id == id)
            return &segment;
    }
    return nullptr;
}

QList<qint64> repeated(qint64 size, int count)
{
    // QList takes the count first and the value second, the reverse of this function's parameters.
    return QList<qint64>(count, size);
}

// A point at distance `fraction` × R from the centre of a view of `size`, at `angle`.
QPointF pointAt(const QSizeF& size, double fraction, double angle)
{
    // Uses the chart's own radius, so a fraction here means the same as in a segment's band. The y
    // axis points down, which puts the angle -π/2 at the top and makes growing angles run
    // clockwise.
    const double radius = SunburstInteraction::chartRadius(size);
    return {size.width() / 2 + std::cos(angle) * fraction * radius,
            size.height() / 2 + std::sin(angle) * fraction * radius};
}

} // namespace

// These declarations let the types be used as columns of test data.
Q_DECLARE_METATYPE(QList<VisibleGroup>)
Q_DECLARE_METATYPE(TapAction)
Q_DECLARE_METATYPE(Route)

class TestSunburstSegments : public QObject
{
    Q_OBJECT

private slots:
    void overviewLayout_data()
    {
        QTest::addColumn<QList<VisibleGroup>>("groups");
        QTest::addColumn<QStringList>("ids");

        QTest::newRow("empty model") << QList<VisibleGroup>{} << QStringList{};
        // A total of zero gives no segments at all: there is nothing to divide the circle by.
        QTest::newRow("groups of zero bytes")
            << QList<VisibleGroup>{makeGroup(Category::xcode, {makeResult("a", Category::xcode, {0})})}
            << QStringList{};
        // b sweeps 2π/1501 ≈ 0.0042 rad: pooled after the wide rule, at the end of its category.
        QTest::newRow("narrow rule pooled at the end")
            << QList<VisibleGroup>{makeGroup(Category::xcode, {makeResult("a", Category::xcode, {1000}),
                                                               makeResult("b", Category::xcode, {1})}),
                                   makeGroup(Category::packageManager,
                                             {makeResult("c", Category::packageManager, {500})})}
            << QStringList{"cat:xcode", "a", "small:xcode", "cat:pm", "c"};
        // Both a and c are narrow; the pool holds them in one sector.
        QTest::newRow("every rule of a group pooled")
            << QList<VisibleGroup>{makeGroup(Category::tool, {makeResult("a", Category::tool, {2}),
                                                              makeResult("c", Category::tool, {1})}),
                                   makeGroup(Category::system, {makeResult("d", Category::system, {1000})})}
            << QStringList{"cat:tool", "small:tool", "cat:sys", "d"};
        // The circle is shared by 1001 bytes. Rule b sweeps 2π/1001 ≈ 0.0063 rad and is pooled,
        // while the two entries of a are wide enough to become spikes. They come directly after
        // their rule, ahead of the pool that closes the category.
        QTest::newRow("spikes follow their rule, before the pool")
            << QList<VisibleGroup>{makeGroup(Category::code, {makeResult("a", Category::code, {600, 400}),
                                                              makeResult("b", Category::code, {1})})}
            << QStringList{"cat:wt", "a", "deco:/a/0", "deco:/a/1", "small:wt"};
    }
    void overviewLayout()
    {
        QFETCH(QList<VisibleGroup>, groups);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(SunburstSegments::overviewSegments(groups, {})), ids);
    }

    void overviewPoolAndBands()
    {
        // The groups hold 1500 bytes, 1001 of them in the first category. Rule b sweeps 2π/1500 ≈
        // 0.0042 rad and goes into the pool.
        const QList<VisibleGroup> groups{
            makeGroup(Category::xcode,
                      {makeResult("a", Category::xcode, {1000}), makeResult("b", Category::xcode, {1})}),
            makeGroup(Category::packageManager, {makeResult("c", Category::packageManager, {499})})};
        // The path marked active belongs to rule b, which has no sector of its own at this level.
        const QList<Segment> segments = SunburstSegments::overviewSegments(groups, {"/b/0"});
        const Segment* category = find(segments, "cat:xcode");
        const Segment* rule = find(segments, "a");
        const Segment* pool = find(segments, "small:xcode");
        QVERIFY(category && rule && pool);

        QCOMPARE(category->start, -pi / 2);
        // 1001 of 1500 bytes make about 0.667 of the circle, counted from the top.
        QVERIFY(qFuzzyCompare(category->end, -pi / 2 + 2 * pi * 1001 / 1500));
        QCOMPARE(category->band, (Segment::Band{0.17, 0.31}));
        QCOMPARE(category->depth, 0);
        QCOMPARE(category->bytes, 1001);
        // A category is active if an active entry lies anywhere below it, even one inside the
        // pool.
        QVERIFY(category->active);
        QCOMPARE(category->kind, SegmentKind::category(Category::xcode));
        QCOMPARE(category->hint, appText("点击聚焦该分类"));

        QCOMPARE(rule->band, (Segment::Band{0.31, 0.45}));
        QCOMPARE(rule->kind, SegmentKind::rule("a"));
        // Rule a has no active entry of its own, and the one in its category does not count for
        // it.
        QVERIFY(!rule->active);
        QCOMPARE(rule->hint, appText("点击进入"));

        // The pool starts exactly where the last wide rule ends and runs to the end of the
        // category, so the rule ring has no gap.
        QCOMPARE(pool->start, rule->end);
        QVERIFY(qFuzzyCompare(pool->end, category->end));
        QCOMPARE(pool->band, (Segment::Band{0.31, 0.45}));
        // The pool stands for several rules, so it has no hue of its own.
        QCOMPARE(pool->hue, std::nullopt);
        QCOMPARE(pool->depth, 1);
        QCOMPARE(pool->bytes, 1);
        QCOMPARE(pool->title, appText("较小项目"));
        QCOMPARE(pool->hint, appText("点击聚焦该分类查看"));
        // The pool stays inactive although it contains the active entry; the category ring shows
        // that instead.
        QVERIFY(!pool->active);
        // Its kind is the category and not a rule, so a tap on it leads to the level where the
        // pooled rules are laid out singly.
        QCOMPARE(pool->kind, SegmentKind::category(Category::xcode));

        // The pooled rule has its own sector one level down.
        const QList<Segment> inCategory =
            SunburstSegments::categorySegments(Category::xcode, groups, {"/b/0"});
        const Segment* own = find(inCategory, "b");
        QVERIFY(own);
        QVERIFY(own->active);
        // At this level the rule ring is the innermost one and starts at 0.2 R, where the overview
        // has it from 0.31 to 0.45 R.
        QCOMPARE(own->band, (Segment::Band{0.2, 0.36}));
    }

    void spikes_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<qint64>("otherRuleSize");
        QTest::addColumn<bool>("overview");
        QTest::addColumn<int>("spikes");

        // A lone entry would merely repeat the sector of its rule, so there is no spike.
        QTest::newRow("one entry") << QList<qint64>{1000} << qint64(0) << true << 0;
        QTest::newRow("two entries") << QList<qint64>{600, 400} << qint64(0) << true << 2;
        // 2π × 8 / 1008 ≈ 0.0499 rad: not wider than 0.05.
        QTest::newRow("thin arc") << QList<qint64>{4, 4} << qint64(1000) << true << 0;
        // 2π × 9 / 1009 ≈ 0.056 rad: wide enough, each half ≈ 0.028.
        QTest::newRow("just wide enough") << QList<qint64>{5, 4} << qint64(1000) << true << 2;
        // The rule covers the circle: 2π × 10/10000 ≈ 0.0063 rad is kept, 2π × 9/10000 ≈ 0.0057 is not.
        QTest::newRow("keeps 0.0063 rad") << QList<qint64>{9000, 900, 90, 10} << qint64(0) << true << 4;
        // The entry of 9 bytes sweeps 2π × 9/10000 ≈ 0.0057 rad and ends the sequence after three
        // spikes.
        QTest::newRow("stops below 0.006 rad")
            << QList<qint64>{9000, 900, 90, 9, 1} << qint64(0) << true << 3;
        // The 9 bytes in third place end the sequence. The 500 after them would sweep 0.31 rad and
        // are dropped all the same, so the layout counts on entries sorted by size.
        QTest::newRow("a small one stops the later ones too")
            << QList<qint64>{5000, 4000, 9, 500, 491} << qint64(0) << true << 2;
        // Twenty equal entries sweep 2π/20 ≈ 0.31 rad each, so width plays no part and the number
        // of spikes is what gets cut. The limit is 12 in the overview and 16 in a category.
        QTest::newRow("overview limit") << repeated(10, 20) << qint64(0) << true << 12;
        QTest::newRow("category limit") << repeated(10, 20) << qint64(0) << false << 16;
        // The other rule keeps the total above zero, so this row reaches a rule whose largest
        // entry is empty. Spike length is measured against the largest entry, which must not be a
        // division by zero.
        QTest::newRow("empty largest entry") << QList<qint64>{0, 0} << qint64(1000) << false << 0;
    }
    void spikes()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, otherRuleSize);
        QFETCH(bool, overview);
        QFETCH(int, spikes);

        QList<RuleScanResult> results{makeResult("r", Category::xcode, sizes)};
        // Rule z just takes up room on the circle to make the arc of r narrower. It has a single
        // entry and therefore no spikes.
        if (otherRuleSize > 0)
            results.append(makeResult("z", Category::xcode, {otherRuleSize}));
        // Puts the larger rule first, so that the results come in descending order of size.
        if (results.first().totalSize() < otherRuleSize)
            std::swap(results[0], results[1]);
        const QList<VisibleGroup> groups{makeGroup(Category::xcode, results)};
        const QList<Segment> segments = overview
                                            ? SunburstSegments::overviewSegments(groups, {})
                                            : SunburstSegments::categorySegments(Category::xcode, groups, {});
        // The prefix contains the rule's id, so just the spikes of r are counted.
        QCOMPARE(withPrefix(segments, "deco:/r/").size(), spikes);
    }

    void spikeGeometry()
    {
        // One rule fills the circle, with its entries sharing it 4 to 1.
        const RuleScanResult rule = makeResult("r", Category::tool, {800, 200});
        const QList<VisibleGroup> groups{makeGroup(Category::tool, {rule})};

        const QList<Segment> top = withPrefix(SunburstSegments::overviewSegments(groups, {"/r/1"}), "deco:");
        QCOMPARE(top.size(), 2);
        // Spikes start at 0.45 R, where the rule ring ends.
        QCOMPARE(top[0].band.inner, 0.45);
        // The largest entry reaches the full length, 0.59 + 0.33 = 0.92.
        QVERIFY(qFuzzyCompare(top[0].band.outer, 0.92));
        // The second entry has 200/800 = 0.25 of the largest one's size; 0.25 to the power 0.6 is
        // about 0.435, so the spike ends at about 0.73 R. The exponent below 1 keeps small entries
        // visible: in proportion it would end at 0.67 R.
        QVERIFY(qFuzzyCompare(top[1].band.outer, 0.59 + 0.33 * std::pow(0.25, 0.6)));
        QCOMPARE(top[0].start, -pi / 2);
        // Spikes adjoin each other, and the last one ends a full turn after the start.
        QCOMPARE(top[1].start, top[0].end);
        QVERIFY(qFuzzyCompare(top[1].end, 3 * pi / 2));
        QCOMPARE(top[0].depth, 2);
        // A spike carries the kind of its rule and not that of an entry, so tapping it opens the
        // rule.
        QCOMPARE(top[0].kind, SegmentKind::rule("r"));
        // Spikes are marked singly: just the entry whose path is in the set is active.
        QVERIFY(!top[0].active);
        QVERIFY(top[1].active);
        QCOMPARE(top[0].bytes, 800);
        // The title is the last component of the path "/r/0".
        QCOMPARE(top[0].title, QStringLiteral("0"));
        QCOMPARE(top[0].hint, appText("点击进入 %@", {rule.rule.name()}));

        const QList<Segment> inner =
            withPrefix(SunburstSegments::categorySegments(Category::tool, groups, {}), "deco:");
        QCOMPARE(inner.size(), 2);
        // In a category the rule ring ends at 0.36 R, so the spikes start there, and the longest
        // one reaches 0.9 R.
        QCOMPARE(inner[0].band.inner, 0.36);
        QVERIFY(qFuzzyCompare(inner[0].band.outer, 0.9));
    }

    void categoryLevel_data()
    {
        QTest::addColumn<QList<VisibleGroup>>("groups");
        QTest::addColumn<QStringList>("ids");

        const VisibleGroup pm =
            makeGroup(Category::packageManager, {makeResult("big", Category::packageManager, {1000}),
                                                 makeResult("tiny", Category::packageManager, {1})});
        // Rule "tiny" sweeps 2π/1001 ≈ 0.0063 rad. The overview would pool it, but here it keeps
        // its sector, since this level is where pooled rules can be reached.
        QTest::newRow("every rule, no pool") << QList<VisibleGroup>{pm} << QStringList{"big", "tiny"};
        QTest::newRow("category not shown")
            << QList<VisibleGroup>{makeGroup(Category::xcode, {makeResult("x", Category::xcode, {5})})}
            << QStringList{};
        // If two groups have the same category, the first one is laid out; they are not merged.
        QTest::newRow("first group of the category")
            << QList<VisibleGroup>{makeGroup(Category::packageManager,
                                             {makeResult("first", Category::packageManager, {7})}),
                                   pm}
            << QStringList{"first"};
        QTest::newRow("group without bytes")
            << QList<VisibleGroup>{makeGroup(Category::packageManager,
                                             {makeResult("zero", Category::packageManager, {0})})}
            << QStringList{};
    }
    void categoryLevel()
    {
        QFETCH(QList<VisibleGroup>, groups);
        QFETCH(QStringList, ids);
        // The category asked for is packageManager in each row, so a row without such a group
        // expects nothing.
        QCOMPARE(idsOf(SunburstSegments::categorySegments(Category::packageManager, groups, {})), ids);
    }

    void entryLevel_data()
    {
        // At most 40 entries get a sector of their own; the rest share one sector at the end.
        QTest::addColumn<int>("entryCount");
        QTest::addColumn<int>("sectors");
        QTest::addColumn<bool>("hasOther");

        QTest::newRow("45 entries") << 45 << 40 << true;
        QTest::newRow("40 entries") << 40 << 40 << false;
        QTest::newRow("3 entries") << 3 << 3 << false;
        // A single entry over the limit goes into the shared sector as well.
        QTest::newRow("41 entries") << 41 << 40 << true;
    }
    void entryLevel()
    {
        QFETCH(int, entryCount);
        QFETCH(int, sectors);
        QFETCH(bool, hasOther);

        QList<qint64> sizes;
        for (int i = 0; i < entryCount; ++i)
            sizes.append(1000 - i);
        const QList<RuleScanResult> results{makeResult("r", Category::xcode, sizes)};
        const QList<Segment> segments = SunburstSegments::entrySegments("r", results, {"/r/1"});
        QCOMPARE(segments.size(), sectors + (hasOther ? 1 : 0));
        for (int i = 0; i < sectors; ++i) {
            QCOMPARE(segments[i].id, QStringLiteral("/r/%1").arg(i));
            QCOMPARE(segments[i].kind, SegmentKind::entry("r", QStringLiteral("/r/%1").arg(i)));
            QCOMPARE(segments[i].depth, 1);
            // The active path "/r/1" marks the second sector and no other.
            QCOMPARE(segments[i].active, i == 1);
        }
        QCOMPARE(segments.first().start, -pi / 2);
        // The largest entry reaches 0.44 + 0.44 = 0.88 R.
        QVERIFY(qFuzzyCompare(segments.first().band.outer, 0.88));
        QCOMPARE(segments.first().hint, appText("点击勾选/取消"));
        if (hasOther) {
            const Segment& other = segments.last();
            QCOMPARE(other.id, QStringLiteral("other"));
            QCOMPARE(other.kind, SegmentKind::other());
            QCOMPARE(other.title, appText("其他 %lld 项", {QString::number(entryCount - 40)}));
            // With 45 entries the rest is 960 + 959 + 958 + 957 + 956 = 4790 bytes.
            qint64 remainder = 0;
            for (int i = 40; i < entryCount; ++i)
                remainder += sizes[i];
            QCOMPARE(other.bytes, remainder);
            // The shared sector ends at 0.44 R, the length an entry of no size would have, because
            // its sum is not comparable with single entries.
            QCOMPARE(other.band, (Segment::Band{0.26, 0.44}));
            QCOMPARE(other.hue, std::nullopt);
            QCOMPARE(other.hint, std::nullopt);
            // Starts where the fortieth entry ends and completes the circle.
            QCOMPARE(other.start, segments[39].end);
            QVERIFY(qFuzzyCompare(other.end, 3 * pi / 2));
        } else {
            QVERIFY(qFuzzyCompare(segments.last().end, 3 * pi / 2));
        }
    }

    void entryLevelEdges()
    {
        const QList<RuleScanResult> results{
            makeResult("r", Category::xcode, {0, 0}),
            makeResult("ro", Category::system, {300, 100}, SafetyLevel::reportOnly)};
        // Neither an unknown rule nor one whose entries are all empty gives any sectors.
        QVERIFY(SunburstSegments::entrySegments("missing", results, {}).isEmpty());
        QVERIFY(SunburstSegments::entrySegments("r", results, {}).isEmpty());
        const QList<Segment> reportOnly = SunburstSegments::entrySegments("ro", results, {});
        QCOMPARE(reportOnly.size(), 2);
        // Entries of a report-only rule cannot be ticked, so they do not carry the hint that
        // offers it.
        QCOMPARE(reportOnly[0].hint, std::nullopt);
        QCOMPARE(reportOnly[1].hint, std::nullopt);
        // The largest entry is green: its mid-angle is the hue offset.
        QVERIFY(qFuzzyCompare(*reportOnly[0].hue, 0.385));
        // 100/300 to the power 0.6 is about 0.517, which gives an outer radius of about 0.67 R.
        QVERIFY(qFuzzyCompare(reportOnly[1].band.outer, 0.44 + 0.44 * std::pow(1.0 / 3, 0.6)));
    }

    void segmentsForRoute()
    {
        // The route selects one of the three layouts. The first two work on the groups, while the
        // entry level looks its rule up in the results.
        const QList<RuleScanResult> results{makeResult("a", Category::tool, {10, 5})};
        const QList<VisibleGroup> groups{makeGroup(Category::tool, results)};
        QCOMPARE(SunburstSegments::segments(Route::overview(), groups, results, {}),
                 SunburstSegments::overviewSegments(groups, {}));
        QCOMPARE(SunburstSegments::segments(Route::category(Category::tool), groups, results, {}),
                 SunburstSegments::categorySegments(Category::tool, groups, {}));
        QCOMPARE(SunburstSegments::segments(Route::rule("a"), groups, results, {}),
                 SunburstSegments::entrySegments("a", results, {}));
    }

    // ---- Palette ----

    void positionHue_data()
    {
        // The hue depends on how far the mid-angle lies beyond the offset, as a fraction of the
        // circle. It is interpolated between fixed stops: 0.385 at 0, 0.23 at a quarter and 0.02
        // at a half.
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("hue");

        // `fraction` is the mid-angle as a fraction of the circle from the top.
        QTest::newRow("at the offset") << 0.3 << 0.3 << 0.385;
        QTest::newRow("a quarter on") << 0.25 << 0.0 << 0.23;
        // Half way between two stops gives their mean, 0.3075.
        QTest::newRow("between stops") << 0.125 << 0.0 << (0.385 + 0.23) / 2;
        QTest::newRow("half way") << 0.5 << 0.0 << 0.02;
        // Between the stops the hue falls to -0.08, which has to wrap to 0.92 to be a valid hue.
        QTest::newRow("wrapped below zero") << 0.62 << 0.0 << 0.92;
        // 0.1 - 0.35 = -0.25 wraps to 0.75 of the way round.
        QTest::newRow("before the offset wraps round") << 0.1 << 0.35 << 0.8;
        // The last stop is 0.585 and not the 0.385 of the first, so the hues do not close into a
        // ring: they jump just before the offset.
        QTest::newRow("last stop") << 0.999999 << 0.0 << 0.585;
    }
    void positionHue()
    {
        QFETCH(double, fraction);
        QFETCH(double, offset);
        QFETCH(double, hue);
        // Turns the fraction into an angle from the top; 0.25 becomes 0 rad, which points right.
        const double mid = fraction * 2 * pi - pi / 2;
        // The sector's width is arbitrary, as its middle is what decides the hue.
        const double result = SunburstPalette::positionHue(mid - 0.01, mid + 0.01, offset);
        QVERIFY2(std::abs(result - hue) < 1e-4, qPrintable(QString::number(result)));
        QVERIFY(result >= 0 && result < 1);
    }

    void wrap_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("wrapped");
        QTest::newRow("inside") << 0.25 << 0.25;
        // fmod() alone would leave this value negative; the result has to lie in the range from 0
        // up to but not including 1.
        QTest::newRow("negative") << -0.08 << 0.92;
        QTest::newRow("above one") << 2.5 << 0.5;
        // Whole numbers give 0 and not 1, on the negative side too.
        QTest::newRow("one") << 1.0 << 0.0;
        QTest::newRow("minus one") << -1.0 << 0.0;
    }
    void wrap()
    {
        QFETCH(double, x);
        QFETCH(double, wrapped);
        // Uses an absolute tolerance, because qFuzzyCompare() is of no use when the expected value
        // is zero.
        QVERIFY(std::abs(SunburstPalette::wrap(x) - wrapped) < 1e-12);
    }

    void dominantHueOffset_data()
    {
        QTest::addColumn<QList<VisibleGroup>>("groups");
        // The offset is the position of the middle of the largest rule, as a fraction of the total
        // bytes.
        QTest::addColumn<double>("offset");

        QTest::newRow("no groups") << QList<VisibleGroup>{} << 0.0;
        // The first rule covers the range from 0 to 0.5, so its middle is at 0.25. The equally
        // large second one does not replace it.
        QTest::newRow("equal largest: the first")
            << QList<VisibleGroup>{makeGroup(Category::xcode, {makeResult("a", Category::xcode, {100}),
                                                               makeResult("b", Category::xcode, {100})})}
            << 0.25;
        // 50 bytes come before rule b and half of its own 100 are added: 100/300, a third of the
        // circle. Rule d is as large but comes later.
        QTest::newRow("equal largest across groups")
            << QList<VisibleGroup>{makeGroup(Category::xcode, {makeResult("a", Category::xcode, {50})}),
                                   makeGroup(Category::tool, {makeResult("b", Category::tool, {100}),
                                                              makeResult("c", Category::tool, {50})}),
                                   makeGroup(Category::system, {makeResult("d", Category::system, {100})})}
            << (50 + 50) / 300.0;
        // 100 bytes before the largest rule plus half of its 300 give 250/400 = 0.625.
        QTest::newRow("largest later")
            << QList<VisibleGroup>{makeGroup(Category::xcode, {makeResult("a", Category::xcode, {100})}),
                                   makeGroup(Category::tool, {makeResult("b", Category::tool, {300})})}
            << (100 + 150) / 400.0;
    }
    void dominantHueOffset()
    {
        QFETCH(QList<VisibleGroup>, groups);
        QFETCH(double, offset);
        const double result =
            SunburstPalette::dominantHueOffset(groups, SunburstPalette::overviewTotal(groups));
        QVERIFY2(std::abs(result - offset) < 1e-12, qPrintable(QString::number(result)));
    }

    void equalLargestGetsGreen()
    {
        // The two rules share the circle equally, and the tie goes to the first. The middle of b
        // is then half a turn past the offset, where the hue is 0.02.
        const QList<VisibleGroup> groups{
            makeGroup(Category::xcode, {makeResult("a", Category::xcode, {100})}),
            makeGroup(Category::tool, {makeResult("b", Category::tool, {100})})};
        const QList<Segment> segments = SunburstSegments::overviewSegments(groups, {});
        QVERIFY(qFuzzyCompare(*find(segments, "a")->hue, 0.385));
        QVERIFY(!qFuzzyCompare(*find(segments, "b")->hue, 0.385));
    }

    void categoryColor_data()
    {
        QTest::addColumn<QList<VisibleGroup>>("groups");
        // The category travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QColor>("color");

        const QList<VisibleGroup> one{makeGroup(Category::tool, {makeResult("a", Category::tool, {10})})};
        // One group covering the circle: its mid-angle is the offset, so it is green (0.385).
        QTest::newRow("light") << one << int(Category::tool) << true << QColor::fromHsvF(0.385f, 0.6f, 0.8f);
        QTest::newRow("dark") << one << int(Category::tool) << false
                              << QColor::fromHsvF(0.385f, 0.52f, 0.94f);
        // A category without a group has no angle to take a hue from, so it falls back to the
        // system's teal in the shade for the theme.
        QTest::newRow("not among the groups")
            << one << int(Category::xcode) << true << systemColor(SystemColor::teal).light;
        // The same fallback covers an empty model, where there is no total to divide by.
        QTest::newRow("no bytes") << QList<VisibleGroup>{} << int(Category::tool) << false
                                  << systemColor(SystemColor::teal).dark;
    }
    void categoryColor()
    {
        QFETCH(QList<VisibleGroup>, groups);
        QFETCH(int, category);
        QFETCH(bool, light);
        QFETCH(QColor, color);
        const QColor result = SunburstPalette::categoryColor(Category(category), groups, light);
        // QColor stores its components as 16-bit integers, so they are compared with a tolerance.
        // The colour must also be fully opaque.
        QVERIFY2(std::abs(result.hueF() - color.hueF()) < 1e-3 &&
                     std::abs(result.saturationF() - color.saturationF()) < 1e-3 &&
                     std::abs(result.valueF() - color.valueF()) < 1e-3 && result.alphaF() == 1.0,
                 qPrintable(result.name()));
    }

    void categoryColorMatchesOverviewRing()
    {
        const QList<VisibleGroup> groups{
            makeGroup(Category::xcode, {makeResult("a", Category::xcode, {300})}),
            makeGroup(Category::code,
                      {makeResult("b", Category::code, {100}), makeResult("c", Category::code, {60})})};
        const Segment* ring = find(SunburstSegments::overviewSegments(groups, {}), "cat:wt");
        QVERIFY(ring);
        const QColor color = SunburstPalette::categoryColor(Category::code, groups, true);
        QVERIFY(std::abs(color.hueF() - *ring->hue) < 1e-3);
    }

    // ---- Pointing ----

    void hitTest_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("id");

        // The two categories have 100 bytes each: the first covers the right half of the circle
        // and the second the left. Rule a's first spike takes 60% of the right half, about 1.88
        // rad, so 0.5 rad past the top is well inside it.
        const double inA = -pi / 2 + 0.5; // inside rule a (and its category), away from the spikes' seam
        QTest::newRow("category ring") << 0.2 << inA << "cat:xcode";
        // Lies in the rule's band already, which starts at 0.31 R, but a ring also answers a
        // little beyond its outer edge, and the inner ring wins there.
        QTest::newRow("0.32 R answers the category") << 0.32 << inA << "cat:xcode";
        QTest::newRow("0.34 R still the category") << 0.339 << inA << "cat:xcode";
        QTest::newRow("0.35 R the rule") << 0.35 << inA << "a";
        // The same margin applies between the rule ring, which ends at 0.45 R, and the spikes.
        QTest::newRow("0.47 R still the rule") << 0.47 << inA << "a";
        QTest::newRow("0.5 R a spike") << 0.5 << inA << "deco:/a/0";
        QTest::newRow("centre hole") << 0.1 << inA << QString();
        QTest::newRow("outside") << 0.99 << inA << QString();
        // Segments run on to 3π/2, while atan2() returns angles from -π to π, so an angle in the
        // left half may need a full turn added before it matches.
        QTest::newRow("left half (angle past pi)") << 0.2 << pi << "cat:tool";
        // The angle is just below the start of the circle and belongs to the end of the last
        // sector, not to the first.
        QTest::newRow("just left of the top") << 0.2 << -pi / 2 - 0.001 << "cat:tool";
    }
    void hitTest()
    {
        QFETCH(double, distance);
        QFETCH(double, angle);
        QFETCH(QString, id);

        const QList<VisibleGroup> groups{
            makeGroup(Category::xcode, {makeResult("a", Category::xcode, {60, 40})}),
            makeGroup(Category::tool, {makeResult("b", Category::tool, {100})})};
        const QList<Segment> segments = SunburstSegments::overviewSegments(groups, {});
        // The view is wider than high; the radius follows the shorter side.
        const QSizeF size(600, 400);
        const std::optional<Segment> hit =
            SunburstInteraction::hitTest(pointAt(size, distance, angle), size, segments);
        // An empty id stands for no hit.
        QCOMPARE(hit ? hit->id : QString(), id);
    }

    void hitTestTinyView()
    {
        const QList<VisibleGroup> groups{
            makeGroup(Category::xcode, {makeResult("a", Category::xcode, {60})})};
        const QList<Segment> segments = SunburstSegments::overviewSegments(groups, {});
        // 48 × 0.5 - 24 = 0: the chart has no radius, and a distance cannot be divided by it.
        QCOMPARE(SunburstInteraction::hitTest({24, 24}, {48, 48}, segments), std::nullopt);
        // The shorter side counts, so the radius would be 40 × 0.5 - 24 = -4; this must give no
        // hit either.
        QCOMPARE(SunburstInteraction::hitTest({24, 24}, {40, 100}, segments), std::nullopt);
    }

    void tap_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("angle");
        QTest::addColumn<TapAction>("action");

        // 0.3 rad past the top lies in the first and largest sector at each of the levels used
        // below.
        const double inFirst = -pi / 2 + 0.3;
        // The centre leads one level up, and there is none above the overview.
        QTest::newRow("overview centre") << Route::overview() << 0.15 << inFirst << TapAction::none();
        QTest::newRow("overview category")
            << Route::overview() << 0.2 << inFirst << TapAction::setRoute(Route::category(Category::xcode));
        QTest::newRow("overview rule")
            << Route::overview() << 0.4 << inFirst << TapAction::setRoute(Route::rule("a"));
        // The first spike belongs to the largest entry and reaches 0.92 R, so 0.6 R hits it.
        QTest::newRow("overview spike opens the rule")
            << Route::overview() << 0.6 << inFirst << TapAction::setRoute(Route::rule("a"));
        // Rule s has 30 of 11030 bytes and sweeps about 0.017 rad at the very end of the circle.
        // It is pooled, and 0.005 rad before the end falls inside the pool.
        QTest::newRow("overview pool opens the category")
            << Route::overview() << 0.4 << pi * 1.5 - 0.005
            << TapAction::setRoute(Route::category(Category::system));
        QTest::newRow("overview nothing hit") << Route::overview() << 0.99 << inFirst << TapAction::none();
        QTest::newRow("category centre")
            << Route::category(Category::xcode) << 0.17 << inFirst << TapAction::setRoute(Route::overview());
        // The centre disc ends at 0.2 R here, so 0.25 R already belongs to the rule ring.
        QTest::newRow("category ring outside the disc")
            << Route::category(Category::xcode) << 0.25 << inFirst << TapAction::setRoute(Route::rule("a"));
        // The centre grows with the level: 0.21 R would hit a ring in the other two layouts, but
        // lies within the 0.26 R of this one.
        QTest::newRow("rule centre goes to its category")
            << Route::rule("a") << 0.21 << inFirst << TapAction::setRoute(Route::category(Category::xcode));
        // Without its result the category of the rule is unknown, so the way up leads to the
        // overview.
        QTest::newRow("rule centre of a vanished result")
            << Route::rule("gone") << 0.0 << inFirst << TapAction::setRoute(Route::overview());
        QTest::newRow("entry toggles")
            << Route::rule("a") << 0.3 << inFirst << TapAction::toggleEntry("a", "/a/0");
        // The point does hit an entry, but a report-only one cannot be toggled.
        QTest::newRow("report-only entry changes nothing")
            << Route::rule("ro") << 0.3 << inFirst << TapAction::none();
    }
    void tap()
    {
        QFETCH(Route, route);
        QFETCH(double, distance);
        QFETCH(double, angle);
        QFETCH(TapAction, action);

        QList<qint64> aSizes{5000, 3000};
        const QList<RuleScanResult> results{
            makeResult("a", Category::xcode, aSizes),
            makeResult("ro", Category::system, {2000, 1000}, SafetyLevel::reportOnly),
            makeResult("s", Category::system, {30})};
        const QList<VisibleGroup> groups{makeGroup(Category::xcode, {results[0]}),
                                         makeGroup(Category::system, {results[1], results[2]})};
        // The segments must be those of the same route that tapAction() gets, as it reads the
        // point in terms of both.
        const QList<Segment> segments = SunburstSegments::segments(route, groups, results, {});
        const QSizeF size(500, 500);
        QCOMPARE(
            SunburstInteraction::tapAction(pointAt(size, distance, angle), size, segments, route, results),
            action);
    }

    void centerLabelScale_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("naturalWidth");
        QTest::addColumn<Route>("route");
        QTest::addColumn<double>("scale");

        // R = 400 × 0.5 − 24 = 176.
        QTest::newRow("no width yet") << QSizeF(400, 400) << 0.0 << Route::overview() << 1.0;
        // The overview leaves 2 × 176 × 0.17 × 0.92 ≈ 55 points for the label. A width of 20 fits,
        // and the text is not enlarged to fill the rest.
        QTest::newRow("narrow text keeps its size") << QSizeF(400, 400) << 20.0 << Route::overview() << 1.0;
        // 55.05/100 gives a scale of about 0.55. The factors are the diameter of the centre hole
        // and a margin of 8%.
        QTest::newRow("overview shrinks")
            << QSizeF(400, 400) << 100.0 << Route::overview() << 2 * 176 * 0.17 * 0.92 / 100;
        // The shorter side is 400 here as well, and also in the next row, so R stays 176 and the
        // size of the hole makes the difference.
        QTest::newRow("category") << QSizeF(800, 400) << 100.0 << Route::category(Category::tool)
                                  << 2 * 176 * 0.2 * 0.92 / 100;
        QTest::newRow("rule") << QSizeF(400, 900) << 100.0 << Route::rule("x") << 2 * 176 * 0.26 * 0.92 / 100;
        // R would be 40 × 0.5 - 24 = -4; the scale stops at 0 and does not turn negative.
        QTest::newRow("tiny view") << QSizeF(40, 40) << 50.0 << Route::overview() << 0.0;
    }
    void centerLabelScale()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, naturalWidth);
        QFETCH(Route, route);
        QFETCH(double, scale);
        // qFuzzyCompare() does not work for a value of zero, so 1 is added on both sides.
        QVERIFY(
            qFuzzyCompare(1 + SunburstInteraction::centerLabelScale(size, naturalWidth, route), 1 + scale));
    }

    void tooltipCenter_data()
    {
        QTest::addColumn<QPointF>("hover");
        QTest::addColumn<QPointF>("center");

        // The tooltip is centred 36 points above the pointer.
        QTest::newRow("middle") << QPointF(300, 200) << QPointF(300, 164);
        // In a view 600 wide the centre stays between 100 and 500, so half the tooltip's width has
        // room at either side.
        QTest::newRow("left edge") << QPointF(10, 200) << QPointF(100, 164);
        QTest::newRow("right edge") << QPointF(590, 200) << QPointF(500, 164);
        // 30 - 36 = -6 would be above the view; the centre goes no higher than 24.
        QTest::newRow("top edge") << QPointF(300, 30) << QPointF(300, 24);
        QTest::newRow("top-left corner") << QPointF(0, 0) << QPointF(100, 24);
    }
    void tooltipCenter()
    {
        QFETCH(QPointF, hover);
        QFETCH(QPointF, center);
        QCOMPARE(SunburstInteraction::tooltipCenter(hover, {600, 400}), center);
    }

    // The tooltip in a 1200 × 760 window keeps 6 points from every edge, moving no further than
    // that; one larger than the window keeps to the top and left.
    void tooltipTopLeft_data()
    {
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<QSizeF>("tip");
        QTest::addColumn<QPointF>("topLeft");

        // Half the size is subtracted from the centre: 600 - 160 = 440 and 300 - 30 = 270.
        QTest::newRow("inside") << QPointF(600, 300) << QSizeF(320, 60) << QPointF(440, 270);
        QTest::newRow("left edge") << QPointF(128, 300) << QSizeF(320, 60) << QPointF(6, 270);
        // The furthest position to the right is 1200 - 320 - 6 = 874.
        QTest::newRow("right edge") << QPointF(1100, 300) << QSizeF(320, 60) << QPointF(874, 270);
        QTest::newRow("top edge") << QPointF(600, 10) << QSizeF(320, 60) << QPointF(440, 6);
        // The lowest position is 760 - 60 - 6 = 694.
        QTest::newRow("bottom edge") << QPointF(600, 750) << QSizeF(320, 60) << QPointF(440, 694);
        // The right-hand limit is 1200 - 1300 - 6 = -106 and lies left of the left-hand one, so
        // the limits contradict each other and the left one has to be applied last.
        QTest::newRow("wider than the window") << QPointF(600, 300) << QSizeF(1300, 60) << QPointF(6, 270);
    }
    void tooltipTopLeft()
    {
        QFETCH(QPointF, center);
        QFETCH(QSizeF, tip);
        QFETCH(QPointF, topLeft);
        QCOMPARE(SunburstInteraction::tooltipTopLeft(center, tip, {1200, 760}), topLeft);
    }
};

// Layout, colours and hit testing are plain calculations, so the test needs no GUI application and
// runs without a display.
QTEST_GUILESS_MAIN(TestSunburstSegments)
#include "tst_sunburst_segments.moc"
