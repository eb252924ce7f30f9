#include "shell/formlauncher.h"

#include "platform/apperror.h"
#include "shell/errlog.h"

#include <QApplication>
#include <QHash>

namespace formlauncher {

namespace {
QHash<QString, factory> &registry()
{
    static QHash<QString, factory> r;
    return r;
}
QString key(const QString &name)
{
    return name.trimmed().toLower();
}
} // namespace

void add(const QString &formname, factory make)
{
    registry().insert(key(formname), std::move(make));
}

void remove(const QString &formname)
{
    registry().remove(key(formname));
}

bool has(const QString &formname)
{
    return registry().contains(key(formname));
}

QWidget *open(const QString &formname, const QVariantList &args, QWidget *caller)
{
    const auto it = registry().constFind(key(formname));
    if (it == registry().cend())
        return nullptr;
    // A form reads its data as it opens. When the data is in use by another
    // program, or the disk will not take what the form writes, the form
    // stays closed and the user is told; the program goes on.
    try {
        return it.value()(args, caller);
    } catch (const apperror &e) {
        if (e.kind() == trouble::program)
            throw;
        errlog::troublehandler(errlog::describe(std::current_exception()));
        return nullptr;
    }
}

QWidget *findopen(const QString &formname)
{
    const QString name = key(formname);
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 &&
            !w->property("released").toBool())
            return w;
    return nullptr;
}

} // namespace formlauncher
