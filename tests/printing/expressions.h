#pragma once

// An expression of a report template in a few words, for comparing what
// the reader made of a text.
#include "printing/reporttemplate.h"

#include <QStringList>

namespace expressions {

// An expression in a few words: literals in quotes, references by kind.
inline QString describe(const printing::expression &e)
{
    QStringList out;
    for (const printing::part &p : e.parts) {
        switch (p.what) {
        case printing::part::literal:
            out << QLatin1Char('"') + p.text + QLatin1Char('"');
            break;
        case printing::part::reference:
            out << p.text + (p.filter.isEmpty() ? QString() : QLatin1Char('|') + p.filter);
            break;
        case printing::part::sum:
            out << QStringLiteral("sum:") + p.text;
            break;
        case printing::part::max:
            out << QStringLiteral("max:") + p.text;
            break;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace expressions
