#pragma once

#include <QColor>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

// What the quiz forms share of their look: the colours of the blue skin,
// where the callout's text goes, and the small steps every control takes on
// its way into the form.
namespace quizlook {

inline const QColor black(0, 0, 0);
inline const QColor green(0, 127, 73);
inline const QColor wrongred(200, 0, 0);
inline const QColor navy(0x1b, 0x2a, 0x4a);
inline const QColor cream(0xf3, 0xe9, 0xc6);
inline const QColor red(255, 0, 0);
inline const QColor white(255, 255, 255);
inline const QColor grey(192, 192, 192);
// The focus ring: amber, thick enough to be seen on the navy ground from the
// back of a room.
inline const QColor focusring(0xff, 0xc1, 0x07);

// Room left between the main window's edges and a panel grown to fill it.
// At the main window's smallest size (795 wide) the panel keeps its design size.
constexpr int growmargin = 18;

// Where a callout's text goes inside its picture: the answer callouts carry
// a badge at their left, the game-over callout has the whole face.
inline const QRect answertextroom(54, 30, 192, 68);
inline const QRect gameovertextroom(16, 28, 230, 72);

// Every control's object name is its member name.
template <typename T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

template <typename T> T *named(T *w, const char *name)
{
    return named(w, QString::fromLatin1(name));
}

inline QString skin(const char *file)
{
    return QStringLiteral("graphics\\blue\\") + QLatin1String(file);
}

// A twin lies under its picture button: it takes the keyboard focus and
// does the work, but paints nothing, so the picture is all that shows.
inline void maketwin(QWidget *twin, const QRect &where)
{
    twin->setGeometry(where);
    auto *effect = new QGraphicsOpacityEffect(twin);
    effect->setOpacity(0.0);
    twin->setGraphicsEffect(effect);
}

inline void setlabelcolour(QLabel *label, const QColor &c)
{
    QPalette p = label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace quizlook
