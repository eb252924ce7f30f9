#pragma once

#include <QObject>

class QWidget;

// Every control a user can reach gets a name and a description that a
// screen reader can speak. Most controls have a name of their own (a
// button's text, a text box's label); the rest take it from their label in
// the form, a tooltip or their member name, and a description from their
// What's This text or tooltip, else from their name, their kind and their
// window. One filter on the application does it as each window shows.
class accessiblenames : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Names every focusable control of `window` that has no name yet, and
    // describes every one that has no description.
    static void fill(QWidget *window);
    // The name a control is known by, as QAccessible tells it.
    static QString nameof(QWidget *w);
    static QString descriptionof(QWidget *w);

    // Installs one filter on the running application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
