#pragma once

#include <QString>

// A text longer than `limit` characters, cut to fit: at the last blank that
// leaves at least half of it, or hard when a single word runs that long,
// and ended with "…" so that a reader sees something was left out. The
// "…" counts toward the limit. Shorter texts come back as they are.
inline QString wordcut(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    if (limit <= 1)
        return QString(QChar(0x2026)).left(limit);
    int end = limit - 1;
    // Never split a character that takes two code units.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    int blank = end;
    while (blank > 0 && !text.at(blank).isSpace())
        --blank;
    if (blank >= end / 2)
        end = blank;
    QString kept = text.left(end);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + QChar(0x2026);
}
