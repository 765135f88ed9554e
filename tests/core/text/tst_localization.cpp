/*
 * Checks how the app's language is chosen, stored, resolved from the system's preferred languages
 * and applied to text lookups and counted formats. The choice, its stored setting and the reader
 * of system languages are shared by the whole process, so tests set what they need and cleanup()
 * resets it. Locale changes are simulated in two steps: a replaced reader gives new languages,
 * then an event sent to the application makes Localization ask it again. The watch installed in
 * initTestCase() must be in place before such an event has any effect.
 */
#include "TestSupport.h"
#include "text/CoreText.h"
#include "text/Localization.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

class TestLocalization : public QObject
{
    Q_OBJECT

    // The settings file location is fixed on first use in a process: keep it in a fixture folder.
    TestSupport::TemporaryHome m_home;

    // Writes the setting behind Localization's back, so a caller must follow with
    // reloadFromSettings() or setLanguage() before the language in use reflects it. An invalid
    // QVariant stands for a missing key. sync() writes the change out at once instead of leaving
    // it to the event loop.
    static void storeSetting(const QVariant& value)
    {
        auto settings = Localization::userDefaults();
        if (value.isValid())
            settings->setValue(QLatin1String(Localization::languageSettingKey), value);
        else
            settings->remove(QLatin1String(Localization::languageSettingKey));
        settings->sync();
    }

    // sendEvent() delivers before it returns, so callers can check the effect on the next line. It
    // does not take ownership either, which is why the event may live on the stack; postEvent()
    // would need one from the heap.
    static void sendLocaleChange()
    {
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }

    // Expects the language in effect: passing AppLanguage::system would yield the Chinese text
    // whatever the system prefers.
    static QString expectedSystemText(AppLanguage language)
    {
        return language == AppLanguage::english ? QStringLiteral("System") : QString::fromUtf8("跟随系统");
    }

private slots:
    // One watch serves the whole run. Without it sendLocaleChange() would reach nobody and the
    // read counts below would stay at 1.
    void initTestCase() { Localization::watchSystemLocale(QCoreApplication::instance()); }

    // The readers installed by tests capture locals by reference, and a failed QCOMPARE leaves a
    // test before its own reset. Dropping the reader here first means that setting the language
    // afterwards cannot call into a finished test.
    void cleanup()
    {
        Localization::setSystemLanguagesReaderForTesting({});
        Localization::setLanguage(AppLanguage::system);
    }

    void rawValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: absent
        QTest::newRow("system") << "system" << int(AppLanguage::system);
        QTest::newRow("zh-Hans") << "zh-Hans" << int(AppLanguage::chinese);
        QTest::newRow("en") << "en" << int(AppLanguage::english);
        // Only the exact stored forms count: neither the bare code "zh" nor the enumerator's name
        // is accepted.
        QTest::newRow("zh") << "zh" << -1;
        QTest::newRow("case name") << "english" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void rawValues()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto language = appLanguageFromRawValue(text);
        // Presence is compared first because reading an empty optional is undefined. For a known
        // text the conversion must also work backwards, or a saved choice would not survive a
        // restart.
        QCOMPARE(language.has_value(), expected >= 0);
        if (language) {
            QCOMPARE(int(*language), expected);
            QCOMPARE(rawValue(*language), text);
        }
    }

    // A language is named in its own words whichever language is in use, so users can find theirs
    // in a list they cannot read. The entry for the system follows the current language.
    void languageDisplayNames()
    {
        // The parentheses around the list are for the preprocessor, which would otherwise split
        // the braces at their commas into extra macro arguments.
        QCOMPARE(allAppLanguages(),
                 (QList<AppLanguage>{AppLanguage::system, AppLanguage::chinese, AppLanguage::english}));
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(displayName(AppLanguage::chinese), QString::fromUtf8("简体中文"));
        QCOMPARE(displayName(AppLanguage::english), QStringLiteral("English"));
        Localization::setLanguage(AppLanguage::chinese);
        QCOMPARE(displayName(AppLanguage::system), QString::fromUtf8("跟随系统"));
        QCOMPARE(displayName(AppLanguage::english), QStringLiteral("English"));
    }

    // Whatever is not an exact known value falls back to system: an unknown code, another letter
    // case, a value of another type or no value at all.
    void readsStoredSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppLanguage>("expected");
        QTest::newRow("zh-Hans") << QVariant(QStringLiteral("zh-Hans")) << AppLanguage::chinese;
        QTest::newRow("en") << QVariant(QStringLiteral("en")) << AppLanguage::english;
        QTest::newRow("fr") << QVariant(QStringLiteral("fr")) << AppLanguage::system;
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << AppLanguage::system;
        QTest::newRow("other case") << QVariant(QStringLiteral("EN")) << AppLanguage::system;
        QTest::newRow("number") << QVariant(7) << AppLanguage::system;
        QTest::newRow("missing") << QVariant() << AppLanguage::system;
    }
    void readsStoredSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(AppLanguage, expected);
        storeSetting(stored);
        // storeSetting() bypasses setLanguage(), so the value in memory is stale until this
        // reload.
        Localization::reloadFromSettings();
        QCOMPARE(Localization::language(), expected);
    }

    void writesSetting_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QVariant>("stored"); // invalid: the key is removed
        QTest::newRow("chinese") << AppLanguage::chinese << QVariant(QStringLiteral("zh-Hans"));
        QTest::newRow("english") << AppLanguage::english << QVariant(QStringLiteral("en"));
        QTest::newRow("system removes") << AppLanguage::system << QVariant();
    }
    void writesSetting()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QVariant, stored);
        // A leftover value is planted first. Otherwise the "system removes" row would pass even if
        // setLanguage() removed nothing, since the key might never have existed.
        storeSetting(QStringLiteral("fr"));
        Localization::setLanguage(language);
        QCOMPARE(Localization::language(), language);
        auto settings = Localization::userDefaults();
        QCOMPARE(settings->contains(QLatin1String(Localization::languageSettingKey)), stored.isValid());
        if (stored.isValid())
            QCOMPARE(settings->value(QLatin1String(Localization::languageSettingKey)).toString(),
                     stored.toString());
        // The next start reads the same choice back.
        Localization::reloadFromSettings();
        QCOMPARE(Localization::language(), language);
    }

    // The first entry with a Chinese or English language code decides, and Chinese is the fallback
    // when none has one. In {"ja-JP", "zh-Hant-TW", "en"} the first is passed over and the second
    // settles it before "en" is reached.
    void resolvedFromPreferredLanguages_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<AppLanguage>("expected");
        QTest::newRow("english before chinese")
            << QStringList{"fr-FR", "en-US", "zh-Hans-CN"} << AppLanguage::english;
        QTest::newRow("traditional chinese first")
            << QStringList{"ja-JP", "zh-Hant-TW", "en"} << AppLanguage::chinese;
        QTest::newRow("empty") << QStringList{} << AppLanguage::chinese;
        QTest::newRow("neither") << QStringList{"de", "fr"} << AppLanguage::chinese;
        QTest::newRow("underscore form") << QStringList{"en_GB"} << AppLanguage::english;
        QTest::newRow("without a code skipped") << QStringList{"", "en"} << AppLanguage::english;
        QTest::newRow("C locale") << QStringList{"C"} << AppLanguage::chinese;
        // Matching by prefix would take "eng" for English and stop there; comparing whole codes
        // moves on to "zh-HK".
        QTest::newRow("prefix is not a code") << QStringList{"eng", "zh-HK"} << AppLanguage::chinese;
    }
    void resolvedFromPreferredLanguages()
    {
        QFETCH(QStringList, preferred);
        QFETCH(AppLanguage, expected);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::resolvedFromPreferredLanguages(preferred), expected);
    }

    void effectiveLanguageIsNeverSystem_data()
    {
        QTest::addColumn<AppLanguage>("chosen");
        QTest::newRow("system") << AppLanguage::system;
        QTest::newRow("chinese") << AppLanguage::chinese;
        QTest::newRow("english") << AppLanguage::english;
    }
    void effectiveLanguageIsNeverSystem()
    {
        QFETCH(AppLanguage, chosen);
        Localization::setLanguage(chosen);
        const AppLanguage effective = Localization::effectiveLanguage();
        // No reader is installed here, so the outcome of the system row depends on the machine
        // running the test. It is therefore compared with resolvedFromSystem() rather than with a
        // named language.
        QCOMPARE(effective, chosen == AppLanguage::system ? resolvedFromSystem() : chosen);
        QVERIFY(effective != AppLanguage::system);
    }

    void followsSystemLocaleChange_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<AppLanguage>("expectedBefore");
        QTest::addColumn<AppLanguage>("expectedAfter");
        QTest::newRow("chinese to english")
            << QStringList{"zh-Hans-CN", "en-US"} << QStringList{"en-US", "zh-Hans-CN"}
            << AppLanguage::chinese << AppLanguage::english;
        QTest::newRow("english to traditional chinese")
            << QStringList{"en-GB"} << QStringList{"zh-Hant-TW", "en"} << AppLanguage::english
            << AppLanguage::chinese;
        // With neither language left in the list, the change must lead to the Chinese fallback and
        // not keep the earlier English.
        QTest::newRow("english to neither") << QStringList{"fr-FR", "en"} << QStringList{"de-DE"}
                                            << AppLanguage::english << AppLanguage::chinese;
    }
    void followsSystemLocaleChange()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(AppLanguage, expectedBefore);
        QFETCH(AppLanguage, expectedAfter);
        QStringList system = before;
        int reads = 0;
        // Captures by reference, so assigning to `system` later changes what the next read
        // returns, and `reads` shows how often Localization really asked.
        Localization::setSystemLanguagesReaderForTesting([&] {
            ++reads;
            return system;
        });
        Localization::setLanguage(AppLanguage::system);
        QCOMPARE(Localization::effectiveLanguage(), expectedBefore);
        QCOMPARE(coreText(QString::fromUtf8("跟随系统")), expectedSystemText(expectedBefore));

        // The system's languages change; until the application hears of it, texts stay as they were
        // and the system is not asked again, however many texts are looked up.
        system = after;
        for (int i = 0; i < 100; ++i)
            QCOMPARE(coreText(QString::fromUtf8("跟随系统")), expectedSystemText(expectedBefore));
        QCOMPARE(Localization::effectiveLanguage(), expectedBefore);
        QCOMPARE(reads, 1);

        sendLocaleChange();
        // The second read happens while the event is handled, before any text is looked up. The
        // lookups that follow use its result, so the count is still 2 after them.
        QCOMPARE(reads, 2);
        QCOMPARE(Localization::effectiveLanguage(), expectedAfter);
        QCOMPARE(coreText(QString::fromUtf8("跟随系统")), expectedSystemText(expectedAfter));
        QCOMPARE(reads, 2);

        // A language of its own still wins over the system's.
        const AppLanguage chosen =
            expectedAfter == AppLanguage::english ? AppLanguage::chinese : AppLanguage::english;
        // `chosen` is the opposite of what the system now asks for, so the checks cannot pass by
        // still following the system.
        Localization::setLanguage(chosen);
        QCOMPARE(Localization::effectiveLanguage(), chosen);
        QCOMPARE(coreText(QString::fromUtf8("跟随系统")), expectedSystemText(chosen));
        Localization::setSystemLanguagesReaderForTesting({});
    }

    void otherEventsDoNotReadTheSystem()
    {
        int reads = 0;
        Localization::setSystemLanguagesReaderForTesting([&] {
            ++reads;
            return QStringList{"en"};
        });
        // LanguageChange is the near miss here: it is a different event from LocaleChange and must
        // not trigger a read.
        for (const QEvent::Type type : {QEvent::LanguageChange, QEvent::Timer, QEvent::User}) {
            QEvent event(type);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        }
        // This one read belongs to installing the reader; the three events have added none.
        QCOMPARE(reads, 1);
        // A second watch on the same application adds no second read per change.
        Localization::watchSystemLocale(QCoreApplication::instance());
        sendLocaleChange();
        QCOMPARE(reads, 2);
        Localization::setSystemLanguagesReaderForTesting({});
    }

    // Background jobs look texts up while the system's languages change: every text is one of the
    // two languages' forms of its key, whatever interleaving the threads see.
    void lookupsFromManyThreadsDuringChanges()
    {
        // The last key has no entry in the table, so both of its forms are the key itself and a
        // miss must return it unchanged.
        const QList<QPair<QString, QString>> texts{
            {QString::fromUtf8("跟随系统"), QStringLiteral("System")},
            {QString::fromUtf8("启动磁盘"), QStringLiteral("Startup Disk")},
            {QString::fromUtf8("今天"), QStringLiteral("Today")},
            {QString::fromUtf8("没有这个键"), QString::fromUtf8("没有这个键")},
        };
        std::atomic<bool> english = false;
        // The flag is atomic so that the reader may run on whichever thread asks. The test relies
        // on the language being system, as cleanup() leaves it; with a fixed language the changes
        // would not show in the texts.
        Localization::setSystemLanguagesReaderForTesting(
            [&] { return english.load() ? QStringList{"en-US"} : QStringList{"zh-Hans"}; });
        std::atomic<bool> running = true;
        std::atomic<int> wrong = 0;
        std::atomic<int> looked = 0;
        std::vector<std::thread> workers;
        for (int t = 0; t < 4; ++t) {
            workers.emplace_back([&, t] {
                // Each worker makes at least 500 lookups even if the main thread finishes its
                // changes first. Four workers thus guarantee the 2000 checked below. Adding t
                // starts each one at a different key.
                for (int i = 0; running.load() || i < 500; ++i) {
                    const auto& [key, translated] = texts.at((i + t) % texts.size());
                    const QString found = coreText(key);
                    // Mismatches are counted and compared after the join, because a failing
                    // QCOMPARE here would only return from the lambda and not from the test.
                    if (found != key && found != translated)
                        ++wrong;
                    ++looked;
                }
            });
        }
        for (int change = 0; change < 200; ++change) {
            // Even steps switch to English and odd ones to Chinese; the last step is 199, so the
            // run ends in Chinese.
            english.store(change % 2 == 0);
            sendLocaleChange();
        }
        // The stop must come before the joins, or the workers would loop forever. The joins must
        // come before the checks, because a failed check returns, and destroying a thread that is
        // still joinable ends the program.
        running.store(false);
        for (std::thread& worker : workers)
            worker.join();
        QCOMPARE(wrong.load(), 0);
        QVERIFY(looked.load() >= 2000);
        // The last change (to "zh-Hans") holds.
        QCOMPARE(Localization::effectiveLanguage(), AppLanguage::chinese);
        Localization::setSystemLanguagesReaderForTesting({});
    }

    void coreBundleFollowsLanguage()
    {
        // bundle() turns the module's bundle into the one for the language in effect, so the same
        // argument gives different results as the language changes.
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(Localization::bundle(coreBundle()).language, QStringLiteral("en"));
        // There is no separate Chinese table: the module bundle's keys are the Chinese texts.
        Localization::setLanguage(AppLanguage::chinese);
        QCOMPARE(Localization::bundle(coreBundle()), coreBundle());
    }

    // A key is the Chinese text itself, so the table needs no column for it: in Chinese a lookup
    // must return its own key.
    void fixedCoreTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::newRow("system") << QString::fromUtf8("跟随系统") << "System";
        QTest::newRow("startup disk") << QString::fromUtf8("启动磁盘") << "Startup Disk";
        QTest::newRow("today") << QString::fromUtf8("今天") << "Today";
        QTest::newRow("safe") << QString::fromUtf8("安全") << "Safe";
        QTest::newRow("category") << QString::fromUtf8("系统与下载") << "System & Downloads";
    }
    void fixedCoreTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, english);
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(coreText(key), english);
        Localization::setLanguage(AppLanguage::chinese);
        QCOMPARE(coreText(key), key);
    }

    // "%lld" and "%@" both take the next argument as text, from left to right: "%@ 与 %lld" with
    // {"x", "2"} gives "x 与 2". A placeholder left without an argument stays as written, and a
    // lone "%" is ordinary text.
    void fill_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "%lld 项" << QStringList{"5"} << "5 项";
        QTest::newRow("object") << "已删除 %@" << QStringList{"a"} << "已删除 a";
        QTest::newRow("in order") << "%@ 与 %lld" << QStringList{"x", "2"} << "x 与 2";
        QTest::newRow("missing argument stays") << "%@ %@" << QStringList{"x"} << "x %@";
        QTest::newRow("plain percent") << "50%" << QStringList{} << "50%";
    }
    void fill()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(Localization::fill(format, arguments), expected);
    }

    // The count of a format is what fills its first "%lld", after any "%@" before it.
    void countIn_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<qint64>>("expected");
        // Rows must have exactly the column's type, so an empty value needs a typed optional;
        // std::nullopt itself would not match.
        const std::optional<qint64> none;
        QTest::newRow("first") << "%lld 项" << QStringList{"1"} << std::optional<qint64>(1);
        QTest::newRow("after an object") << "%@ 与 %lld" << QStringList{"7", "2"} << std::optional<qint64>(2);
        QTest::newRow("first of two counts")
            << "已选 %lld/%lld 项" << QStringList{"3", "9"} << std::optional<qint64>(3);
        // Lies beyond the 32-bit range, so parsing into an int would lose the count.
        QTest::newRow("large") << "%lld" << QStringList{"9000000000"} << std::optional<qint64>(9'000'000'000);
        QTest::newRow("negative") << "%lld" << QStringList{"-4"} << std::optional<qint64>(-4);
        // The argument is a number, but it fills "%@" and so is not a count. In the next row "%@"
        // uses up the single argument and leaves none for "%lld".
        QTest::newRow("no count") << "已删除 %@" << QStringList{"3"} << none;
        QTest::newRow("missing argument") << "%@ %lld" << QStringList{"x"} << none;
        QTest::newRow("not a whole number") << "%lld 项" << QStringList{"1.5"} << none;
    }
    void countIn()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(Localization::countIn(format, arguments), expected);
    }

    void lookupFollowsLanguage()
    {
        TestSupport::TemporaryHome home;
        Localization::setLanguage(AppLanguage::english);
        QCOMPARE(coreText(QStringLiteral("跟随系统")), QStringLiteral("System"));
        // A key without an entry comes back unchanged, so a missing translation shows the Chinese
        // text instead of nothing.
        QCOMPARE(coreText(QStringLiteral("没有这个键")), QStringLiteral("没有这个键"));
        Localization::setLanguage(AppLanguage::chinese);
        QCOMPARE(coreText(QStringLiteral("跟随系统")), QStringLiteral("跟随系统"));
        Localization::setLanguage(AppLanguage::system);
    }

    void bundleWithoutTableFallsBack()
    {
        TestSupport::TemporaryHome home;
        Localization::setLanguage(AppLanguage::english);
        // Names the fixture home as its folder, where no string table lies. bundle() must then
        // hand the same bundle back, and looking up in it must yield the key, even though English
        // is chosen.
        const StringBundle empty{home.path(), QStringLiteral("CleanerCore"), QString()};
        QCOMPARE(Localization::bundle(empty), empty);
        QCOMPARE(Localization::lookup(Localization::bundle(empty), QStringLiteral("跟随系统")),
                 QStringLiteral("跟随系统"));
        Localization::setLanguage(AppLanguage::system);
    }
};

QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
