#include "platform/error.h"
#include "platform/ini_file.h"

#include "support/temp_book.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using kelpo::Error;
using kelpo::IniFile;

namespace {

// Number of the kelpo::Error the call throws, or 0.
template <typename F> int errorOf(F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

// Files cannot grow past the limit while this lives: writes fail as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

const QByteArray kSample = "; Kelpo settings\n"
                           "[Options]\n"
                           "SystemDB=/opt/kelpo/SYSTEM.MDA\n"
                           "\n"
                           "[ENVIRONS]\n"
                           "IScreenFName = Arial \n"
                           "; the size is in points\n"
                           "IScreenFSize=12\n"
                           "\n"
                           "[DEFAULTS]\n"
                           "LastDB=/home/me/Reefs.MDB\n";

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

  private slots:
    void init()
    {
        dir_.emplace();
        QVERIFY(dir_->isValid());
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QString longPath =
            QStringLiteral("/home/me/") + QString(250, QLatin1Char('d')) + QStringLiteral("/Book.MDB");
        QTest::newRow("names ignore case") << kSample << "environs"
                                           << "iscreenfsize"
                                           << "12";
        QTest::newRow("blanks trimmed") << kSample << "ENVIRONS"
                                        << "IScreenFName"
                                        << "Arial";
        QTest::newRow("double quotes dropped") << QByteArray("[A]\nk= \" x y \" \n") << "A"
                                               << "k"
                                               << " x y ";
        QTest::newRow("single quotes dropped") << QByteArray("[A]\nk='v'\n") << "A"
                                               << "k"
                                               << "v";
        QTest::newRow("unmatched quote kept") << QByteArray("[A]\nk=\"v\n") << "A"
                                              << "k"
                                              << "\"v";
        QTest::newRow("absent key gives default") << kSample << "DEFAULTS"
                                                  << "Tooltips"
                                                  << "FAILED";
        QTest::newRow("key of another section not seen") << kSample << "DEFAULTS"
                                                         << "IScreenFSize"
                                                         << "FAILED";
        QTest::newRow("absent section") << kSample << "Registration"
                                        << "LastDB"
                                        << "FAILED";
        QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << "A"
                                     << "k"
                                     << "";
        QTest::newRow("first section wins") << QByteArray("[A]\nk=1\n[a]\nk=2\n") << "A"
                                            << "k"
                                            << "1";
        QTest::newRow("comment is no key") << QByteArray("[A]\n;k=1\nk=2\n") << "A"
                                           << "k"
                                           << "2";
        QTest::newRow("CRLF file") << QByteArray("[A]\r\nk=v\r\n") << "A"
                                   << "k"
                                   << "v";
        QTest::newRow("no newline at end") << QByteArray("[A]\nk=v") << "A"
                                           << "k"
                                           << "v";
        QTest::newRow("long value not cut") << ("[D]\nLastDB=" + longPath.toUtf8() + "\n") << "D"
                                            << "LastDB" << longPath;
        QTest::newRow("utf-8") << QByteArray("[D]\nICoast=/home/me/K\xc3\xbcste.cst\n") << "D"
                               << "ICoast" << QStringLiteral("/home/me/K\u00fcste.cst");
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = dir_->filePath(QStringLiteral("KELPO.INI"));
        kelpo::test::WriteFile(path, content);
        QCOMPARE(IniFile(path).read(section, key, QStringLiteral("FAILED ")), expected);
    }

    void readMissingFileGivesDefault()
    {
        QCOMPARE(IniFile(dir_->filePath(QStringLiteral("none/KELPO.INI"))).read("A", "k", "FAILED "),
                 QString("FAILED"));
    }

    void readUnreadableFileThrows()
    {
        const QString path = dir_->filePath(QStringLiteral("KELPO.INI"));
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(errorOf([&] { IniFile(path).read("A", "k", "x"); }), kelpo::err::PathFileAccess);
    }

    // Each write touches exactly one line (or adds one) and keeps the rest byte for byte.
    void writeKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");

        QByteArray replaced = kSample;
        replaced.replace("IScreenFSize=12\n", "IScreenFSize=14\n");
        QTest::newRow("replace key, other case") << kSample << "environs"
                                                 << "IScreenFSize"
                                                 << "14" << replaced;

        QByteArray added = kSample;
        added.replace("IScreenFSize=12\n", "IScreenFSize=12\nIScreenFBold=-1\n");
        QTest::newRow("new key at end of its section") << kSample << "ENVIRONS"
                                                       << "IScreenFBold"
                                                       << "-1" << added;

        QTest::newRow("new section appended") << kSample << "Extra"
                                              << "k"
                                              << "v" << QByteArray(kSample + "\n[Extra]\nk=v\n");
        QTest::newRow("new key in last section") << kSample << "DEFAULTS"
                                                 << "Tooltips"
                                                 << "True" << QByteArray(kSample + "Tooltips=True\n");
        QTest::newRow("no newline at end") << QByteArray("[A]\nk=1") << "A"
                                           << "j"
                                           << "2" << QByteArray("[A]\nk=1\nj=2\n");
        QTest::newRow("CRLF kept") << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n") << "A"
                                   << "j"
                                   << "2" << QByteArray("[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n");
        QTest::newRow("new file") << QByteArray() << "Options"
                                  << "SystemDB"
                                  << "/p/SYSTEM.MDA" << QByteArray("[Options]\nSystemDB=/p/SYSTEM.MDA\n");
    }
    void writeKeepsOtherLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        const QString path = dir_->filePath(QStringLiteral("KELPO.INI"));
        if (!content.isEmpty())
            kelpo::test::WriteFile(path, content);
        IniFile(path).write(section, key, value);
        QCOMPARE(kelpo::test::ReadFile(path), expected);
        QCOMPARE(IniFile(path).read(section, key, "FAILED"), value);
    }

    void writeKeepsLongValuesAndMode()
    {
        const QString path = dir_->filePath(QStringLiteral("KELPO.INI"));
        kelpo::test::WriteFile(path, kSample);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const QString longPath = QStringLiteral("/mnt/") + QString(300, QLatin1Char('x')) + QStringLiteral("/a.MDB");
        IniFile ini(path);
        ini.write("DEFAULTS", "LastDB", longPath);
        QCOMPARE(ini.read("DEFAULTS", "LastDB", ""), longPath);
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KELPO.INI"});
    }

    void writeFailures()
    {
        const QString path = dir_->filePath(QStringLiteral("KELPO.INI"));
        QCOMPARE(errorOf([&] { IniFile(dir_->filePath("missing/KELPO.INI")).write("A", "k", "v"); }),
                 kelpo::err::PathNotFound);

        const QString asFolder = dir_->filePath(QStringLiteral("sub/KELPO.INI"));
        QVERIFY(QDir().mkpath(asFolder));
        QCOMPARE(errorOf([&] { IniFile(asFolder).write("A", "k", "v"); }), kelpo::err::PathFileAccess);

        // A write that cannot finish leaves the old file whole and no temporary behind.
        kelpo::test::WriteFile(path, kSample);
        {
            FileSizeLimit limit(16);
            QCOMPARE(errorOf([&] { IniFile(path).write("A", "k", "v"); }), kelpo::err::PathFileAccess);
        }
        QCOMPARE(kelpo::test::ReadFile(path), kSample);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KELPO.INI"});
    }

    void writeReadOnlyFileRefused()
    {
        const QString path = dir_->filePath(QStringLiteral("KELPO.INI"));
        kelpo::test::WriteFile(path, kSample);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        if (QFileInfo(path).isWritable())
            QSKIP("running with permission to write any file");
        QCOMPARE(errorOf([&] { IniFile(path).write("A", "k", "v"); }), kelpo::err::PermissionDenied);
        QCOMPARE(kelpo::test::ReadFile(path), kSample);
    }

  private:
    std::optional<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"
