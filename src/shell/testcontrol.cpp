#include "shell/testcontrol.h"

#include "controls/graphicalbutton.h"
#include "platform/randomsource.h"
#include "platform/wallclock.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <cstdio>
#include <sys/stat.h>

namespace testcontrol {

namespace {

template <typename T> T *visible(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto *self = qobject_cast<T *>(top); self && top->objectName() == name)
            return self;
        for (T *w : top->findChildren<T *>(name))
            if (w->isVisible() && w->isEnabled())
                return w;
    }
    return nullptr;
}

// A user reaches a menu's entry only by opening the menu, which brings its
// entries up to date first; so does a request that names the entry.
void openmenusof(QAction *action)
{
    for (QObject *holder : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            emit menu->aboutToShow();
}

// The first action of that name that `pick` takes, its menus brought up to
// date first.
QAction *findaction(const QString &name, bool (*pick)(const QAction *))
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QAction *a : top->findChildren<QAction *>(name)) {
            openmenusof(a);
            if (pick(a))
                return a;
        }
    return nullptr;
}

QAction *namedaction(const QString &name)
{
    return findaction(name, [](const QAction *) { return true; });
}

QAction *enabledaction(const QString &name)
{
    return findaction(name, [](const QAction *a) { return a->isEnabled(); });
}

bool click(const QString &name)
{
    if (auto *b = visible<QAbstractButton>(name)) {
        b->click();
        return true;
    }
    if (auto *b = visible<graphicalbutton>(name)) {
        b->click();
        return true;
    }
    if (QAction *a = enabledaction(name)) {
        a->trigger();
        return true;
    }
    return false;
}

QWidget *visiblewindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == name)
            return top;
    return nullptr;
}

bool key(const QString &name, const QString &keyname)
{
    QPointer<QWidget> w = visiblewindow(name);
    if (!w)
        w = visible<QWidget>(name);
    const QKeySequence sequence = QKeySequence::fromString(keyname, QKeySequence::PortableText);
    if (!w || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return false;
    const QKeyCombination combination = sequence[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(w, &press);
    // The press may have closed the widget.
    if (w)
        QCoreApplication::sendEvent(w, &release);
    return true;
}

bool choose(const QString &menuname, const QString &text)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(top);
        // Only an open menu offers its entries, as to a user.
        if (!menu || !menu->isVisible() || menu->objectName() != menuname)
            continue;
        for (QAction *a : menu->actions()) {
            if (!a->isEnabled() || QString(a->text()).remove(QLatin1Char('&')) != text)
                continue;
            // As a click on the entry does: the menu goes first.
            menu->hide();
            a->trigger();
            return true;
        }
    }
    return false;
}

QByteArray windowlist()
{
    QByteArray out = "ok";
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->isMinimized())
            out +=
                ' ' + (top->objectName().isEmpty() ? QByteArray("-") : top->objectName().toUtf8());
    return out;
}

QByteArray picture(const QString &name)
{
    QWidget *w = visiblewindow(name);
    if (!w)
        return "no";
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    w->grab().save(&buffer, "PNG");
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const bool frameless = w->windowFlags().testFlag(Qt::FramelessWindowHint);
    QByteArray out = "ok " + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + ' ' +
                     (frameless ? "1 " : "0 ") + png.toBase64();
    if (!w->windowTitle().isEmpty())
        out += ' ' + w->windowTitle().toUtf8().replace('\n', "\\n");
    return out;
}

} // namespace

QByteArray answer(const QByteArray &request)
{
    const QString line = QString::fromUtf8(request).trimmed();
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString name = line.section(QLatin1Char(' '), 1, 1);
    const QString rest = line.section(QLatin1Char(' '), 2);
    if (verb == QLatin1String("click"))
        return click(name) ? "ok" : "no";
    if (verb == QLatin1String("text")) {
        QLineEdit *edit = visible<QLineEdit>(name);
        if (!edit)
            return "no";
        edit->setText(rest);
        return "ok";
    }
    if (verb == QLatin1String("entry")) {
        QAction *a = namedaction(name);
        if (!a)
            return "no";
        return (a->isEnabled() ? "ok on " : "ok off ") + a->statusTip().toUtf8();
    }
    if (verb == QLatin1String("clock")) {
        if (name.isEmpty()) {
            wallclock::fix({});
            return "ok";
        }
        const QDateTime moment = QDateTime::fromString(name, Qt::ISODate);
        if (!moment.isValid())
            return "no";
        wallclock::fix(moment);
        return "ok";
    }
    if (verb == QLatin1String("label")) {
        QString text;
        if (QLabel *label = visible<QLabel>(name))
            text = label->text();
        else if (auto *button = visible<graphicalbutton>(name))
            text = button->caption();
        else if (auto *plain = visible<QAbstractButton>(name))
            text = plain->text();
        else
            return "no";
        return "ok " + text.toUtf8().replace('\n', "\\n");
    }
    if (verb == QLatin1String("key"))
        return key(name, rest) ? "ok" : "no";
    if (verb == QLatin1String("choose"))
        return choose(name, rest) ? "ok" : "no";
    if (verb == QLatin1String("close")) {
        QWidget *w = visiblewindow(name);
        return w && w->close() ? "ok" : "no";
    }
    if (verb == QLatin1String("windows"))
        return windowlist();
    if (verb == QLatin1String("picture"))
        return picture(name);
    if (verb == QLatin1String("seed")) {
        bool number = false;
        const quint32 value = name.toUInt(&number);
        if (!number)
            return "no";
        randomsource::seed(value);
        return "ok";
    }
    return "no";
}

namespace {

// Where QLocalServer puts a name: a bare name goes into the temporary folder.
QString socketpath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QDir(QDir::tempPath()).absoluteFilePath(name);
}

// Whether something other than a socket left behind by an ended run holds
// the path; `why` says what.
bool taken(const QString &path, QString *why)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (!S_ISSOCK(st.st_mode)) {
        *why = QStringLiteral("%1 exists and is no socket; it is left as it is.").arg(path);
        return true;
    }
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.abort();
        *why = QStringLiteral("another program listens on %1.").arg(path);
        return true;
    }
    return false;
}

} // namespace

QLocalServer *listen(const QString &name, QObject *parent, QString *why)
{
    QString reason;
    const QString path = socketpath(name);
    if (taken(path, &reason)) {
        if (why)
            *why = reason;
        return nullptr;
    }
    auto *server = new QLocalServer(parent);
    // Only the user who started the program may drive it.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // What is left at the path now is a socket nobody listens on.
    QFile::remove(path);
    if (!server->listen(path)) {
        if (why)
            *why = QStringLiteral("cannot listen on %1: %2").arg(path, server->errorString());
        delete server;
        return nullptr;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                // No request is this long: a client that sends more in one
                // line is cut off rather than buffered without end.
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(maxline + 2);
                    if (!line.endsWith('\n')) {
                        socket->abort();
                        return;
                    }
                    socket->write(answer(line) + '\n');
                }
                socket->flush();
                if (socket->bytesAvailable() > maxline)
                    socket->abort();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return server;
}

bool startifasked()
{
    const QString name = qEnvironmentVariable("CORVANTIS_TEST_CONTROL");
    if (name.isEmpty())
        return true;
    QString why;
    if (listen(name, qApp, &why))
        return true;
    std::fprintf(stderr, "test control: %s\n", qPrintable(why));
    return false;
}

} // namespace testcontrol
