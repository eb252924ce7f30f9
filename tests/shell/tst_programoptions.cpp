// Help, the version and wrong options are answered on the terminal, before
// any window system is started.
#include "shell/programoptions.h"
#include "support/programfolder.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

class tst_programoptions : public QObject
{
    Q_OBJECT

private slots:
    void answers_the_command_line_data();
    void answers_the_command_line();
    void answers_without_a_display_data();
    void answers_without_a_display();
};

void tst_programoptions::answers_the_command_line_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code"); // -1: the program runs on
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString usage = QStringLiteral("Usage: corvantis [--import FILE | --export FILE]");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Corvantis " CORVANTIS_VERSION) << QString();
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--bogus")} << 2 << QString()
        << QStringLiteral("corvantis: unknown option --bogus");
    QTest::newRow("unknown short option") << QStringList{QStringLiteral("-x")} << 2 << QString()
                                          << QStringLiteral("corvantis: unknown option -x");
    QTest::newRow("an unknown option before --help is refused")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("--help")} << 2 << QString()
        << QStringLiteral("corvantis: unknown option --bogus");
    QTest::newRow("nothing") << QStringList{} << -1 << QString() << QString();
    QTest::newRow("one plain argument, passed over")
        << QStringList{QStringLiteral("quiz")} << -1 << QString() << QString();
    QTest::newRow("import FILE that looks like an option")
        << QStringList{QStringLiteral("--import"), QStringLiteral("--my.tsv")} << -1 << QString()
        << QString();
    QTest::newRow("Qt's option with its value")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << -1 << QString()
        << QString();
    QTest::newRow("Qt's option with two dashes and =")
        << QStringList{QStringLiteral("--style=Fusion")} << -1 << QString() << QString();
    QTest::newRow("Qt's flag") << QStringList{QStringLiteral("-reverse")} << -1 << QString()
                               << QString();
}

void tst_programoptions::answers_the_command_line()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QString outtext;
    QString errtext;
    QTextStream o(&outtext);
    QTextStream e(&errtext);
    const std::optional<int> got =
        programoptions::answer(QStringLiteral("corvantis"), args, o, e);
    QCOMPARE(got.value_or(-1), code);
    QCOMPARE(outtext.section(QLatin1Char('\n'), 0, 0), out);
    QCOMPARE(errtext.section(QLatin1Char('\n'), 0, 0), err);
    // A refusal shows the usage after its reason.
    if (code == 2)
        QVERIFY(errtext.contains(QStringLiteral("Usage: corvantis")));
}

void tst_programoptions::answers_without_a_display_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << "--help" << 0 << "Usage: dormel";
    QTest::newRow("--version") << "--version" << 0 << "Corvantis " CORVANTIS_VERSION;
    QTest::newRow("unknown option") << "--no-such-option" << 2 << "unknown option";
}

void tst_programoptions::answers_without_a_display()
{
    // The built program on a terminal with no display: the X11 platform
    // asked for and nowhere to connect, which aborts any window system that
    // starts. Help and the version come all the same.
    QFETCH(QString, option);
    QFETCH(int, code);
    QFETCH(QString, output);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programfolder::builtprogramdir() + QStringLiteral("/dormel"), {option});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), code);
    const QString said =
        QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(said.contains(output), qPrintable(said));
}

QTEST_GUILESS_MAIN(tst_programoptions)
#include "tst_programoptions.moc"
