#include "shell/accessiblenames.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QWidget>

namespace {

QString plain(QString text)
{
    // Access-key marks and the blanks forms pad captions with are no part
    // of what is read out.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.simplified();
}

bool reachable(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus;
}

// The label that names `w` in its form: its buddy, or its row's label in a
// form layout.
QString labelof(QWidget *w)
{
    const QWidget *window = w->window();
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() == w && !plain(l->text()).isEmpty())
            return plain(l->text()).remove(QRegularExpression(QStringLiteral(":$")));
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *form = qobject_cast<QFormLayout *>(p->layout())) {
            if (auto *l = qobject_cast<QLabel *>(form->labelForField(w)))
                return plain(l->text()).remove(QRegularExpression(QStringLiteral(":$")));
            break;
        }
    }
    return {};
}

// "txtFilter" reads "Filter", "grdQuestions" "Questions", "cboYear" "Year".
QString fromname(const QString &objectname)
{
    static const QRegularExpression prefix(
        QStringLiteral(
            "^(cmd|txt|cbo|chk|opt|grd|lst|btn|spn|lbl|img|tab|tree|edt|edit|cht|my)(?=\\w{3})"),
        QRegularExpression::CaseInsensitiveOption);
    QString n = objectname;
    n.remove(prefix);
    n.replace(QRegularExpression(QStringLiteral("([a-z])([A-Z])")), QStringLiteral("\\1 \\2"));
    n.replace(QLatin1Char('_'), QLatin1Char(' '));
    n = n.simplified();
    if (!n.isEmpty())
        n[0] = n[0].toUpper();
    return n;
}

QString kindof(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::RadioButton:
        return QStringLiteral("option");
    case QAccessible::ComboBox:
        return QStringLiteral("list to choose from");
    case QAccessible::EditableText:
        return QStringLiteral("text box");
    case QAccessible::Table:
        return QStringLiteral("table");
    case QAccessible::List:
        return QStringLiteral("list");
    case QAccessible::Tree:
        return QStringLiteral("tree");
    case QAccessible::PageTabList:
        return QStringLiteral("tabs");
    case QAccessible::SpinBox:
        return QStringLiteral("number box");
    default:
        return QStringLiteral("control");
    }
}

QString windowname(const QWidget *w)
{
    const QString title = w->window()->windowTitle().simplified();
    return title.isEmpty() ? QStringLiteral("Corvantis") : title;
}

} // namespace

QString accessiblenames::nameof(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).simplified() : QString();
}

QString accessiblenames::descriptionof(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description).simplified() : QString();
}

void accessiblenames::fill(QWidget *window)
{
    QList<QWidget *> all = window->findChildren<QWidget *>();
    all.prepend(window);
    for (QWidget *w : std::as_const(all)) {
        if (!reachable(w))
            continue;
        // A name the control has of its own (a button's text) stays its
        // name, so it follows the text when that changes.
        if (nameof(w).isEmpty()) {
            QString name = labelof(w);
            // The text box inside a number box is that number box.
            if (name.isEmpty() && qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                name = nameof(w->parentWidget());
            // A list's tooltip follows its current row: its member name says
            // what it lists.
            if (name.isEmpty() && qobject_cast<QAbstractItemView *>(w))
                name = fromname(w->objectName());
            if (name.isEmpty())
                if (auto *edit = qobject_cast<QLineEdit *>(w))
                    name = plain(edit->placeholderText());
            if (name.isEmpty())
                name = plain(w->toolTip());
            if (name.isEmpty())
                name = fromname(w->objectName());
            if (name.isEmpty())
                name = plain(windowname(w));
            w->setAccessibleName(name);
        }
        // A tab bar speaks for its tabs: each tab is described by its tooltip.
        if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabToolTip(i).isEmpty())
                    tabs->setTabToolTip(i, QStringLiteral("The %1 tab of %2")
                                               .arg(plain(tabs->tabText(i)), windowname(w)));
            continue;
        }
        if (descriptionof(w).isEmpty()) {
            QString text = plain(w->whatsThis());
            if (text.isEmpty())
                text = plain(w->toolTip());
            if (text.isEmpty()) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
                text = QStringLiteral("%1: %2 in %3")
                           .arg(nameof(w), kindof(iface ? iface->role() : QAccessible::Client),
                                windowname(w));
            }
            w->setAccessibleDescription(text);
        }
    }
}

void accessiblenames::install()
{
    static accessiblenames *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new accessiblenames(qApp);
    qApp->installEventFilter(filter);
}

bool accessiblenames::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow())
            fill(w);
    }
    return QObject::eventFilter(watched, event);
}
