#pragma once

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <functional>

// Forms open each other by form name ("frmoptions", "frmrepeatoptions"), with
// the argument list that the called form defines. Each subsystem registers
// the forms it owns at start-up, so a form can open one of a later subsystem
// without depending on its code, and a menu entry knows whether its form is
// there at all.
namespace formlauncher {

// Builds and shows the form; returns it (or nullptr when it refused to open).
using factory = std::function<QWidget *(const QVariantList &args, QWidget *caller)>;

void add(const QString &formname, factory make);
void remove(const QString &formname);
bool has(const QString &formname);

// Opens the named form; nullptr when no such form is registered or the form
// did not open. A form that could not open for a trouble of the machine (the
// data in use by another program, a full disk) has told the user so.
QWidget *open(const QString &formname, const QVariantList &args = {}, QWidget *caller = nullptr);

// An open (not yet released) form of that name, found among the application's
// widgets by object name without regard to case; nullptr when there is none.
QWidget *findopen(const QString &formname);

} // namespace formlauncher
