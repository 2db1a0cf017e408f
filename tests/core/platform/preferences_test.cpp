/*
 * Pins down how preferences are kept in a JSON file: what types read back, when changes are
 * announced, and what happens when the file is damaged or cannot be written. The fixture gives
 * each test a fresh folder, and the tests mostly check a store by opening a second one on the same
 * path, which sees only what reached the disk. Damage and input failures are kept apart by
 * exception type: recovery sets aside a file with a format error but passes an I/O error on. The
 * last test races two stores over one file.
 */
#include "core/platform/preferences.h"
#include "core/platform/prefs_recovery.h"

#include "support/message_log.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace corvanta;

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    // The "app" folder does not exist at first, so a store that writes before writeFile() was
    // called has to create it.
    QString path() const { return _dir.filePath(QStringLiteral("app/preferences.json")); }

    // Replaces the whole file, since opening for writing truncates it. A failed ASSERT in here
    // leaves only this helper, not the test that called it.
    void writeFile(const QByteArray &bytes) const
    {
        QDir().mkpath(_dir.filePath(QStringLiteral("app")));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Answers empty bytes for a file that cannot be opened as well as for an empty one.
    static QByteArray readFile(const QString &filePath)
    {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir _dir;
};

TEST_F(PreferencesTest, TypedValuesSurviveReopening)
{
    {
        Preferences prefs(path());
        EXPECT_TRUE(prefs.keys().isEmpty());
        prefs.setBool("sound_enabled", false);
        prefs.setString("pos_layout", " grid");
        prefs.setDouble("pos_cart_width", 320.0);
        // 2^53 + 1: a store that passed integers through a double would read back
        // 9007199254740992.
        prefs.setInt("count", 9007199254740993LL); // beyond a double's exact range
        prefs.setStringList("auth_stores", {"{\"id\":\"S1\"}", ""});
        // An empty list is a stored value: it reads back as an empty list, not as nothing, and
        // counts among the six keys.
        prefs.setStringList("empty", {});
    }
    Preferences prefs(path());
    EXPECT_EQ(prefs.getBool("sound_enabled"), false);
    EXPECT_EQ(prefs.getString("pos_layout"), QString(" grid"));
    EXPECT_EQ(prefs.getDouble("pos_cart_width"), 320.0);
    EXPECT_EQ(prefs.getInt("count"), 9007199254740993LL);
    EXPECT_EQ(prefs.getStringList("auth_stores"), QStringList({"{\"id\":\"S1\"}", ""}));
    EXPECT_EQ(prefs.getStringList("empty"), QStringList());
    EXPECT_EQ(prefs.keys().size(), 6);
}

TEST_F(PreferencesTest, ReadingAnotherTypeGivesNothing)
{
    // Written by hand because the setters could not produce some of these values, such as the
    // mixed list, the null and the object.
    writeFile(R"({"b":true,"s":"1","d":2.5,"i":3,"whole":4.0,"l":["a",1],"n":null,"o":{}})");
    Preferences prefs(path());
    EXPECT_EQ(prefs.getBool("s"), std::nullopt);
    EXPECT_EQ(prefs.getString("i"), std::nullopt);
    EXPECT_EQ(prefs.getInt("d"), std::nullopt);
    // A number written with a fraction is a double even when whole, so 4.0 is no integer. The
    // other way round is allowed: the integer 3 reads as 3.0.
    EXPECT_EQ(prefs.getInt("whole"), std::nullopt);
    EXPECT_EQ(prefs.getDouble("i"), 3.0);
    EXPECT_EQ(prefs.getDouble("b"), std::nullopt);
    // One element that is no string voids the whole list; it is not shortened to "a".
    EXPECT_EQ(prefs.getStringList("l"), std::nullopt);
    EXPECT_EQ(prefs.getString("n"), std::nullopt);
    EXPECT_EQ(prefs.getStringList("o"), std::nullopt);
    EXPECT_EQ(prefs.getBool("missing"), std::nullopt);
    // The key is there although no getter returns its null, so contains() cannot be replaced by
    // trying a getter.
    EXPECT_TRUE(prefs.contains("n"));
    EXPECT_FALSE(prefs.contains("missing"));
}

TEST_F(PreferencesTest, AnnouncesEachRealChange)
{
    Preferences prefs(path());
    QSignalSpy spy(&prefs, &Preferences::changed);
    prefs.setString("a", "x");
    prefs.setString("a", "x"); // same value: nothing to write
    prefs.setDouble("n", 1.0);
    prefs.setInt("n", 1); // an integer replaces the double of the same size
    prefs.remove("missing");
    prefs.setBool("b", true);
    prefs.remove("a");
    // The five are a, n as a double, n as an integer, b, and the removal of a. The repeated "x"
    // and the removal of a missing key announce nothing.
    ASSERT_EQ(spy.size(), 5);
    EXPECT_EQ(spy.at(4).at(0).toString(), QString("a"));
    EXPECT_EQ(prefs.getInt("n"), 1);

    spy.clear();
    prefs.clear();
    QStringList cleared;
    for (const QList<QVariant> &call : spy)
        cleared.append(call.at(0).toString());
    // One signal for each key that was left, in the order the keys were first set; sorted order
    // would put b first.
    EXPECT_EQ(cleared, QStringList({"n", "b"}));
    EXPECT_EQ(Preferences(path()).keys(), QStringList());
}

TEST_F(PreferencesTest, RefusedWritesLeaveStoreFileAndListenersAsTheyWere)
{
    Preferences prefs(path());
    prefs.setString("kept", "1");
    QSignalSpy spy(&prefs, &Preferences::changed);

    // JSON has no way to write infinity or NaN, so they are refused before anything is stored.
    EXPECT_THROW(prefs.setDouble("w", std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
    EXPECT_THROW(prefs.setDouble("w", std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);

    // The folder turns into a file: no temporary file can be created beside the preferences.
    const QString folder = _dir.filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(prefs.setString("kept", "2"), PreferencesIoError);
    EXPECT_THROW(prefs.remove("kept"), PreferencesIoError);
    EXPECT_THROW(prefs.clear(), PreferencesIoError);

    // The file is gone by now, so this answer comes from memory: a change may take effect there
    // only once it has been written.
    EXPECT_EQ(prefs.getString("kept"), QString("1"));
    EXPECT_FALSE(prefs.contains("w"));
    EXPECT_EQ(spy.size(), 0);
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty)
{
    // Empty, cut short, the wrong kind of top-level value, bytes that are not UTF-8, and text
    // after the end. A byte order mark is accepted just once and at the very start, so a lone,
    // doubled or trailing one is damage too.
    const QByteArray damaged[] = {"",
                                  "{\"auth_token\":",
                                  "[1,2]",
                                  "\"text\"",
                                  "\xff\xfe{}",
                                  "{\"a\":1}garbage",
                                  "\xEF\xBB\xBF",
                                  "\xEF\xBB\xBF\xEF\xBB\xBF{}",
                                  "{}\xEF\xBB\xBF"};
    for (const QByteArray &bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(bytes);
        EXPECT_THROW(Preferences{path()}, PreferencesFormatError);

        writeFile("{\"older\":true"); // an earlier damaged file is replaced, not kept forever
        QFile::rename(path(), path() + ".corrupt");
        writeFile(bytes);

        test::MessageLog log;
        const std::unique_ptr<Preferences> prefs = recoverCorruptPrefs(path());
        EXPECT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(prefs->keys().isEmpty());
        // Recovery leaves no file at the path; the first write creates it again.
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(readFile(path() + ".corrupt"), bytes);
        prefs->setBool("fresh", true);
        EXPECT_EQ(Preferences(path()).getBool("fresh"), true);
    }
}

TEST_F(PreferencesTest, AFileThatStartsWithAByteOrderMarkIsRead)
{
    const QByteArray files[] = {"\xEF\xBB\xBF{\"active_store_id\":\"S1\"}",
                                "\xEF\xBB\xBF \r\n{\"active_store_id\" : \"S1\"}\n"};
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(bytes);
        // Starts as true so that the check below fails unless recovery sets it to false itself.
        bool setAside = true;
        const std::unique_ptr<Preferences> prefs = recoverCorruptPrefs(path(), &setAside);
        EXPECT_FALSE(setAside);
        EXPECT_FALSE(QFile::exists(path() + ".corrupt"));
        EXPECT_EQ(prefs->getString("active_store_id"), QString("S1"));
        prefs->setBool("fresh", true);
        EXPECT_EQ(Preferences(path()).getString("active_store_id"), QString("S1"));
    }
}

TEST_F(PreferencesTest, RecoveryKeepsAGoodFileAndPassesOtherFailuresOn)
{
    writeFile(R"({"active_store_id":"S1"})");
    EXPECT_EQ(recoverCorruptPrefs(path())->getString("active_store_id"), QString("S1"));
    EXPECT_FALSE(QFile::exists(path() + ".corrupt"));

    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path())); // a folder in place of the file cannot be read
    // Only damaged content is recovered. Starting empty after a mere read failure could later
    // overwrite good settings.
    EXPECT_THROW(recoverCorruptPrefs(path()), PreferencesIoError);
}

TEST_F(PreferencesTest, TheFileOnDiskAlwaysParsesWhileTwoWritersRace)
{
    // A missing file opens as an empty store, so the seed makes sure the reader has real content
    // to parse from its first pass.
    Preferences(path()).setString("seed", "0");
    std::atomic<bool> done{false};
    std::atomic<int> unreadable{0};
    std::thread reader([&] {
        while (!done) {
            try {
                Preferences snapshot(path());
            } catch (const std::exception &) {
                ++unreadable;
            }
        }
    });
    auto writer = [this](const char *key) {
        Preferences prefs(path()); // its own copy in memory, as a second process would hold
        // Lists run from 1 to 20 entries and drop back, as from 20 at i = 19 to 1 at i = 20. A
        // short write over a longer file in place would leave a tail that does not parse.
        for (int i = 0; i < 100; ++i)
            prefs.setStringList(key, QStringList(i % 20 + 1, QString::number(i)));
    };
    std::thread first(writer, "first");
    std::thread second(writer, "second");
    first.join();
    second.join();
    // Set only after both writers have ended, so the reader keeps opening the file throughout the
    // race.
    done = true;
    reader.join();
    // Only readability is checked, not which keys survive: each writer saves its own copy and may
    // drop the other's key.
    EXPECT_EQ(unreadable, 0);
    EXPECT_NO_THROW(Preferences{path()});
}

} // namespace
