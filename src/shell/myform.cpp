#include "shell/myform.h"

#include "platform/pathresolver.h"
#include "shell/formlauncher.h"
#include "shell/frmstart.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"
#include "shell/shellsettings.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QScreen>

void showstandardstatus()
{
    if (auto *window = mainwindow::instance())
        window->showstatus(shellsettings::statusmessage());
}

namespace {

frmstart *startscreen()
{
    return qobject_cast<frmstart *>(globals().gobjscreen());
}

} // namespace

myform::myform(QWidget *parent) : QDialog(parent ? parent : mainwindow::instance())
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    setModal(false);
    setWindowTitle(QStringLiteral("FENNICK"));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    openingsteps();
    if (auto *window = mainwindow::instance()) {
        connect(window, &mainwindow::resized, this, [this] {
            if (!mreleased)
                mainresized();
        });
        // The forms stand on the start screen, so they follow the window.
        connect(window, &mainwindow::moved, this, [this] {
            if (!mreleased && isVisible())
                centre();
        });
        connect(window, &mainwindow::activated, this, [this] {
            if (!mreleased)
                mainactivated();
        });
    }
}

myform::~myform()
{
    // A form deleted without being released (its parent went first) still
    // leaves the count and the menu as a release would.
    if (!mreleased) {
        mreleased = true;
        setProperty("released", true);
        closingsteps();
    }
}

void myform::openingsteps()
{
    globals().setmformobj(true);
    // The data settings of the original platform (deleted records hidden,
    // exact comparison, no confirmation prompts) are how every SQLite
    // session already behaves, so a private session needs none of them.
    showstandardstatus();
    if (auto *window = mainwindow::instance())
        window->setclosebox(false);

    if (msession.opentable(QStringLiteral("config"))) {
        const QString skin =
            msession.value(QStringLiteral("SELECT skin FROM config LIMIT 1")).toString().trimmed();
        if (!skin.isEmpty()) {
            mskinfile = skin;
            // A skin that names a missing file leaves the form plain.
            const QString path = pathresolver::resolve(skin);
            if (!path.isEmpty())
                mskin.load(path);
        }
    }

    const QString icon = pathresolver::resolve(QStringLiteral("GRAPHICS\\IC_FENNICK2.ICO"));
    if (!icon.isEmpty())
        setWindowIcon(QIcon(icon));

    globals().setgintscreen(globals().gintscreen() + 1);
    if (globals().gintscreen() == 1)
        if (frmstart *screen = startscreen())
            screen->setplain(true);
}

void myform::closingsteps()
{
    hide();
    globals().setgintscreen(globals().gintscreen() - 1);
    if (globals().gintscreen() == 0)
        if (frmstart *screen = startscreen())
            screen->setplain(false);
    showstandardstatus();
    // While a results summary is open the close box is its business.
    if (!formlauncher::findopen(QStringLiteral("FRMREPEATOPTIONS")))
        if (auto *window = mainwindow::instance())
            window->setclosebox(!globals().gpractice());
    globals().setmformobj(formlauncher::findopen(QStringLiteral("FRMTESTSELECT")) != nullptr);
    helpkey::instance().bind(helpkey::defaulttopic);
    if (auto *window = mainwindow::instance())
        window->relayout();
}

void myform::release()
{
    if (mreleased)
        return;
    mreleased = true;
    // formlauncher::findopen() passes over a form that is on its way out.
    setProperty("released", true);
    closingsteps();
    emit released();
    deleteLater();
}

bool myform::confirmclose(const QString &text)
{
    return messagebox::confirm(text, this);
}

void myform::centre()
{
    QRect area;
    if (auto *window = mainwindow::instance())
        area = window->frameGeometry();
    else if (QScreen *s = screen())
        area = s->availableGeometry();
    if (area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) + (pos() - frame.topLeft()));
}

void myform::mainresized()
{
    centre();
}

void myform::mainactivated()
{
    centre();
    showstandardstatus();
}

void myform::closeEvent(QCloseEvent *event)
{
    if (mreleased) {
        event->accept();
        return;
    }
    if (!queryunload()) {
        event->ignore();
        return;
    }
    // QDialog's own handling rejects the dialog (its finished() signal
    // fires); a form that refuses to be rejected stays open.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        release();
}

void myform::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    emit hidden();
    if (!mreleased)
        if (auto *window = mainwindow::instance())
            window->relayout();
}

void myform::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centre();
    showstandardstatus();
    if (auto *window = mainwindow::instance())
        window->relayout();
}

void myform::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject (hide) on Esc and leave the form counted but
    // invisible; a form that wants Esc handles it itself.
    if (event->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

void myform::paintEvent(QPaintEvent *event)
{
    if (!mskin.isNull()) {
        QPainter painter(this);
        painter.drawTiledPixmap(rect(), mskin);
    }
    QDialog::paintEvent(event);
}

void myform::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isVisible())
        centre();
}

bool myform::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !mreleased) {
        centre();
        showstandardstatus();
    }
    return handled;
}
