#pragma once

// The report previews a printout has on screen.
#include "printing/reportpreview.h"

#include <QApplication>
#include <QList>

namespace previews {

inline QList<printing::reportpreview *> open()
{
    QList<printing::reportpreview *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<printing::reportpreview *>(w))
            if (p->isVisible())
                found << p;
    return found;
}

// Counts the rest of the pages of a preview that opened on its first ones,
// as its timer would between events.
inline void counted(printing::reportpreview *p)
{
    while (p->layoutstep(50))
        ;
}

} // namespace previews
