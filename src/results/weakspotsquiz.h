#pragma once

#include <QVariantList>

class QWidget;

namespace results {

// "weakspotsquiz" to the form launcher, the action of "Practise Weak
// Spots...": stores a quiz of the questions due for practice for the signed-in user
// today and opens the quiz form on it, as a practice quiz; returns that
// form. Nothing due (the day changed since the menu looked) tells the user
// when the next is, and opens nothing.
QWidget *openweakspotsquiz(const QVariantList &args, QWidget *caller);

} // namespace results
