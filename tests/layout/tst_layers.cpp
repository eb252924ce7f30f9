// The shape of src/: each folder is a layer and includes only from its own
// folder and from layers below it, and no source file grows past what one
// person can hold. A failure names every offending file and line.
#include "support/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// The layers from the bottom up. Folders of one rank sit side by side and
// include neither from each other: selection builds quizzes, printing
// prints lists and cards, and what needs both (the results) sits above them.
const QList<QStringList> layers = {
    {QStringLiteral("platform")},
    {QStringLiteral("database")},
    {QStringLiteral("userdata")},
    {QStringLiteral("controls")},
    {QStringLiteral("shell")},
    {QStringLiteral("quiz")},
    {QStringLiteral("selection"), QStringLiteral("printing")},
    {QStringLiteral("results")},
    {QStringLiteral("questionbank")},
    {QStringLiteral("app")},
};

constexpr int longestfile = 800;

int rank(const QString &folder)
{
    for (int i = 0; i < layers.size(); ++i)
        if (layers[i].contains(folder))
            return i;
    return -1;
}

// The folder of src/ that holds `path`, or "" outside src/.
QString folderof(const QDir &src, const QString &path)
{
    const QString relative = src.relativeFilePath(QDir::cleanPath(path));
    if (relative.startsWith(QLatin1String("../")) || !relative.contains(QLatin1Char('/')))
        return {};
    return relative.section(QLatin1Char('/'), 0, 0);
}

struct offence
{
    QString file; // relative to src/
    int line = 0; // 0 for the whole file
    QString what;
    QString text() const
    {
        return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                        : QStringLiteral("%1: %2").arg(file, what);
    }
};

// Every file of the tree under `srcpath` that breaks a rule, sorted by file
// and line.
QList<offence> offences(const QString &srcpath)
{
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"));
    const QDir src(srcpath);
    QList<offence> out;
    QDirIterator it(srcpath, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = src.relativeFilePath(path);
        const QString folder = folderof(src, path);
        const int own = rank(folder);
        if (own < 0) {
            out << offence{name, 0,
                           QStringLiteral("the folder %1 is in no layer")
                               .arg(folder.isEmpty() ? QStringLiteral("src") : folder)};
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out << offence{name, 0, QStringLiteral("cannot be read")};
            continue;
        }
        QTextStream in(&file);
        int lines = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lines;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            // As the compiler looks: beside the file first (for quotes),
            // then from src/.
            const QString included = m.captured(2);
            QString target;
            if (m.captured(1) == QLatin1String("\""))
                target = QFileInfo(path).dir().filePath(included);
            if (!QFileInfo::exists(target))
                target = src.filePath(included);
            if (!QFileInfo::exists(target))
                continue; // a header of Qt or of the system
            const QString to = folderof(src, target);
            if (to == folder)
                continue;
            const int theirs = rank(to);
            if (theirs < 0 || theirs >= own)
                out << offence{name, lines,
                               QStringLiteral("%1 includes from %2, %3")
                                   .arg(folder, included,
                                        theirs == own ? QStringLiteral("which sits beside it")
                                        : theirs < 0  ? QStringLiteral("which is in no layer")
                                                      : QStringLiteral("a layer above it"))};
        }
        if (lines > longestfile)
            out << offence{name, 0,
                           QStringLiteral("%1 lines, more than %2").arg(lines).arg(longestfile)};
    }
    std::sort(out.begin(), out.end(), [](const offence &a, const offence &b) {
        return std::tie(a.file, a.line, a.what) < std::tie(b.file, b.line, b.what);
    });
    return out;
}

QStringList texts(const QList<offence> &list)
{
    QStringList out;
    for (const offence &o : list)
        out << o.text();
    return out;
}

void write(const QDir &root, const QString &name, const QStringList &lines)
{
    QVERIFY(root.mkpath(QFileInfo(name).path()));
    QFile file(root.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace

class tst_layers : public QObject
{
    Q_OBJECT

private slots:
    void every_file_of_src_keeps_to_its_layer_and_its_length();
    void each_kind_of_offence_is_named_with_its_line();
};

void tst_layers::every_file_of_src_keeps_to_its_layer_and_its_length()
{
    const QString src = programfolder::sourcedir() + QStringLiteral("/src");
    QVERIFY(QFileInfo(src + QStringLiteral("/app/main.cpp")).isFile());
    const QStringList found = texts(offences(src));
    if (!found.isEmpty())
        QFAIL(qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
}

void tst_layers::each_kind_of_offence_is_named_with_its_line()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QStringList many;
    for (int i = 0; i < longestfile; ++i)
        many << QStringLiteral("// line");
    write(root, QStringLiteral("platform/base.h"), {QStringLiteral("#pragma once")});
    write(root, QStringLiteral("shell/form.h"), {QStringLiteral("#include <QString>")});
    write(root, QStringLiteral("quiz/dialog.h"),
          {QStringLiteral("#include \"shell/form.h\""), QStringLiteral("#include \"dialog2.h\""),
           QStringLiteral("#include \"platform/missing.h\"")});
    write(root, QStringLiteral("quiz/dialog2.h"), {QStringLiteral("#pragma once")});
    write(root, QStringLiteral("shell/form.cpp"),
          {QStringLiteral("#include \"shell/form.h\""), QString(),
           QStringLiteral("  #  include \"quiz/dialog.h\" // reaches up")});
    write(root, QStringLiteral("printing/list.cpp"),
          {QStringLiteral("#include \"quiz/dialog.h\""),
           QStringLiteral("#include \"../selection/criteria.h\"")});
    write(root, QStringLiteral("selection/criteria.h"), {QStringLiteral("#pragma once")});
    write(root, QStringLiteral("shell/stray.cpp"),
          {QStringLiteral("#include \"tools/x.h\""), QStringLiteral("#include <QString>"),
           QStringLiteral("#include <results/summary.h>")});
    write(root, QStringLiteral("results/summary.h"), {QStringLiteral("#pragma once")});
    write(root, QStringLiteral("tools/x.h"), {QStringLiteral("#pragma once")});
    write(root, QStringLiteral("quiz/long.cpp"), many + QStringList{QStringLiteral("// one more")});
    write(root, QStringLiteral("quiz/full.cpp"), many);

    QCOMPARE(texts(offences(dir.path())),
             (QStringList{
                 QStringLiteral("printing/list.cpp:2: printing includes from "
                                "../selection/criteria.h, which sits beside it"),
                 QStringLiteral("quiz/long.cpp: 801 lines, more than 800"),
                 QStringLiteral("shell/form.cpp:3: shell includes from quiz/dialog.h, a layer "
                                "above it"),
                 QStringLiteral("shell/stray.cpp:1: shell includes from tools/x.h, which is in "
                                "no layer"),
                 QStringLiteral("shell/stray.cpp:3: shell includes from results/summary.h, a "
                                "layer above it"),
                 QStringLiteral("tools/x.h: the folder tools is in no layer"),
             }));
}

QTEST_GUILESS_MAIN(tst_layers)
#include "tst_layers.moc"
