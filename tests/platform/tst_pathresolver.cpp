// Asset names as the data writes them must reach the files on disk.
#include "platform/pathresolver.h"

#include <QtTest>

class tst_pathresolver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void resolves_windows_style_names_data();
    void resolves_windows_style_names();
    void locate_keeps_the_missing_tail();
    void locate_stays_absolute_past_the_root();
    void fallback_folders_hold_what_the_current_one_lacks_data();
    void fallback_folders_hold_what_the_current_one_lacks();

private:
    QTemporaryDir mdir;
};

void tst_pathresolver::init()
{
    QDir d(mdir.path());
    d.mkpath(QStringLiteral("Graphics/blue/muc"));
    d.mkpath(QStringLiteral("Attachment"));
    for (const char *f : {"Graphics/CALLOUT_CORRECT.GIF", "Graphics/blue/muc/inactive box_a.jpg",
                          "Graphics/splash.jpg", "Attachment/1983_final.png", "Data.txt"}) {
        QFile file(d.filePath(QLatin1String(f)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QDir::setCurrent(mdir.path());
}

void tst_pathresolver::resolves_windows_style_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected"); // relative to the folder, empty: not found
    QTest::newRow("backslashes and upper case") << "GRAPHICS\\CALLOUT_CORRECT.GIF"
                                                << ""
                                                << "Graphics/CALLOUT_CORRECT.GIF";
    QTest::newRow("lower case") << "graphics\\callout_correct.gif"
                                << ""
                                << "Graphics/CALLOUT_CORRECT.GIF";
    QTest::newRow("blank in name, other base") << "muc\\Inactive Box_A.JPG"
                                               << "Graphics/blue"
                                               << "Graphics/blue/muc/inactive box_a.jpg";
    QTest::newRow("bare name along the search path") << "SPLASH.JPG"
                                                     << ""
                                                     << "Graphics/splash.jpg";
    QTest::newRow("search path reaches Attachment") << "1983_final.png"
                                                    << ""
                                                    << "Attachment/1983_final.png";
    QTest::newRow("bare name in the folder itself wins") << "data.txt"
                                                         << ""
                                                         << "Data.txt";
    QTest::newRow("missing file") << "graphics\\nothing.gif"
                                  << ""
                                  << "";
    QTest::newRow("empty name") << ""
                                << ""
                                << "";
    QTest::newRow("folder path is not searched") << "blue\\splash.jpg"
                                                 << ""
                                                 << "";
}

void tst_pathresolver::resolves_windows_style_names()
{
    QFETCH(QString, name);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const QString b = base.isEmpty() ? QString() : QDir(mdir.path()).filePath(base);
    const QString got = pathresolver::resolve(name, b);
    if (expected.isEmpty())
        QCOMPARE(got, QString());
    else
        QCOMPARE(QFileInfo(got).canonicalFilePath(),
                 QFileInfo(QDir(mdir.path()).filePath(expected)).canonicalFilePath());
}

void tst_pathresolver::locate_keeps_the_missing_tail()
{
    const QString got = pathresolver::locate(QStringLiteral("GRAPHICS\\New\\file.txt"));
    QCOMPARE(got,
             QDir::cleanPath(QDir(mdir.path()).filePath(QStringLiteral("Graphics/New/file.txt"))));
}

void tst_pathresolver::locate_stays_absolute_past_the_root()
{
    // A missing part followed by more "..\" than the path has folders: the
    // climb stops at the root and the name is still an absolute path.
    QCOMPARE(pathresolver::locate(QStringLiteral("\\nothing here\\..\\..\\..\\etc\\new.txt")),
             QStringLiteral("/etc/new.txt"));
    const QString inside = pathresolver::locate(QStringLiteral("missing\\..\\..\\new.txt"));
    QVERIFY2(QDir::isAbsolutePath(inside), qPrintable(inside));
    QCOMPARE(inside, QDir::cleanPath(QDir(mdir.path()).filePath(QStringLiteral("../new.txt"))));
}

void tst_pathresolver::fallback_folders_hold_what_the_current_one_lacks_data()
{
    // The current folder is the user's (it holds Data.txt, a picture of
    // their own and its own splash); the shared folder holds the rest.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("locating");
    QTest::addColumn<QString>("expected"); // "user/..." or "shared/..."
    QTest::newRow("only in the shared folder") << "graphics\\FENNICK_SCREEN.JPG" << false
                                               << "shared/Graphics/FENNICK_SCREEN.JPG";
    QTest::newRow("in both: the user's wins") << "GRAPHICS\\SPLASH.JPG" << false
                                              << "user/Graphics/splash.jpg";
    QTest::newRow("a folder of the shared one") << "RESTOREDATA" << false << "shared/RESTOREDATA";
    QTest::newRow("bare name along the shared search path") << "1983.png" << false
                                                            << "shared/Attachment/1983.png";
    QTest::newRow("missing everywhere") << "Sounds\\none.wav" << false << "";
    QTest::newRow("locate finds the shared file") << "Sounds\\music.wav" << true
                                                  << "shared/Sounds/music.wav";
    QTest::newRow("locate of a new file stays in the user's folder")
        << "Sounds\\new.wav" << true << "user/Sounds/new.wav";
}

void tst_pathresolver::fallback_folders_hold_what_the_current_one_lacks()
{
    QFETCH(QString, name);
    QFETCH(bool, locating);
    QFETCH(QString, expected);
    QTemporaryDir top;
    QDir d(top.path());
    for (const char *f : {"user/Graphics/splash.jpg", "user/Data.txt",
                          "shared/Graphics/splash.jpg", "shared/Graphics/FENNICK_SCREEN.JPG",
                          "shared/Sounds/music.wav", "shared/Attachment/1983.png",
                          "shared/RESTOREDATA/ZentrelData.db"}) {
        const QString path = d.filePath(QLatin1String(f));
        QVERIFY(d.mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QDir::setCurrent(d.filePath(QStringLiteral("user")));
    pathresolver::setfallbackfolders({d.filePath(QStringLiteral("shared"))});
    const QString got = locating ? pathresolver::locate(name) : pathresolver::resolve(name);
    pathresolver::setfallbackfolders({});
    QCOMPARE(got, expected.isEmpty() ? QString() : QDir::cleanPath(d.filePath(expected)));
    // Without fallback folders the shared one is out of reach.
    if (expected.startsWith(QLatin1String("shared/")) && !locating)
        QCOMPARE(pathresolver::resolve(name), QString());
}

QTEST_GUILESS_MAIN(tst_pathresolver)
#include "tst_pathresolver.moc"
