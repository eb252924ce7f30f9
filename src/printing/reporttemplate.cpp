#include "printing/reporttemplate.h"

#include "printing/wordlisttext.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QVariant>

namespace printing {

textstyle textstyle::body()
{
    textstyle st;
    st.font.setFamilies({QStringLiteral("Linux Libertine O"), QStringLiteral("DejaVu Serif")});
    st.font.setPixelSize(qRound(10.5 * pttodots));
    st.finish();
    return st;
}

void textstyle::finish()
{
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // The shipped type has ligatures (Qu, Th) that come out of a PDF as
    // private characters, so the text could not be searched or copied.
    // Qt shapes without ligatures when letters are spaced at all; a
    // spacing far below what the eye sees keeps the text as written.
    if (font.letterSpacing() == 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    const QFontMetricsF fm(font);
    ascent = fm.ascent();
    linespacing = fm.height() * leading;
}

bool expression::namespage() const
{
    for (const part &p : parts)
        if (p.what == part::reference && p.column < 0 &&
            (p.text == QLatin1String("page") || p.text == QLatin1String("pages")))
            return true;
    return false;
}

expression expression::parse(const QString &text, QString *error)
{
    using reporttext::lower;
    expression e;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            part p;
            p.text = literal;
            e.parts << p;
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0) {
            *error = QStringLiteral("an unclosed { in \"%1\"").arg(text);
            return {};
        }
        flush();
        QString ref = text.mid(i + 1, end - i - 1).trimmed();
        part p;
        p.what = part::reference;
        const qsizetype bar = ref.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            p.filter = lower(ref.mid(bar + 1));
            ref = ref.left(bar);
        }
        if (ref.startsWith(QLatin1String("sum:"), Qt::CaseInsensitive)) {
            p.what = part::sum;
            ref = ref.mid(4);
        } else if (ref.startsWith(QLatin1String("max:"), Qt::CaseInsensitive)) {
            p.what = part::max;
            ref = ref.mid(4);
        }
        p.text = lower(ref);
        if (p.text.isEmpty()) {
            *error = QStringLiteral("an empty {} in \"%1\"").arg(text);
            return {};
        }
        e.parts << p;
        i = end;
    }
    flush();
    return e;
}

condition condition::parse(const QString &text)
{
    using reporttext::lower;
    condition c;
    QString t = text.trimmed();
    if (t.isEmpty())
        return c;
    const qsizetype ne = t.indexOf(QLatin1String("!="));
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (ne > 0) {
        c.how = condition::notequal;
        c.name = lower(t.left(ne));
        c.value = t.mid(ne + 2).trimmed();
    } else if (eq > 0) {
        c.how = condition::equal;
        c.name = lower(t.left(eq));
        c.value = t.mid(eq + 1).trimmed();
    } else if (t.startsWith(QLatin1Char('!'))) {
        c.how = condition::falsy;
        c.name = lower(t.mid(1));
    } else {
        c.how = condition::truthy;
        c.name = lower(t);
    }
    return c;
}

QSizeF reporttemplate::papersize() const
{
    const QPageSize size(paper);
    QSizeF mm = size.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    return mm * mmtodots;
}

QList<band *> reporttemplate::bands()
{
    QList<band *> all = {&pageheader, &title, &columnheader, &detail, &back, &summary, &pagefooter};
    for (group &g : groups)
        all << &g.header << &g.footer;
    return all;
}

reporttemplate reporttemplate::detached() const
{
    reporttemplate copy = *this;
    for (textstyle &st : copy.styles) {
        const int size = st.font.pixelSize();
        st.font.setPixelSize(size + 1);
        st.font.setPixelSize(size);
    }
    return copy;
}

namespace reporttext {

QString lower(const QString &s)
{
    return s.trimmed().toLower();
}

QString datetext(const QString &value)
{
    QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    if (!date.isValid())
        return value;
    return QLocale(QLocale::English, QLocale::UnitedKingdom)
        .toString(date, QStringLiteral("d MMMM yyyy"));
}

QString applyfilter(const QString &value, const QString &filter)
{
    if (filter.isEmpty())
        return value;
    if (filter == QLatin1String("upper"))
        return value.toUpper();
    if (filter == QLatin1String("lower"))
        return value.toLower();
    if (filter == QLatin1String("trim"))
        return value.trimmed();
    if (filter == QLatin1String("proper"))
        return wordlisttext::propercase(value);
    if (filter == QLatin1String("date"))
        return datetext(value);
    if (filter == QLatin1String("datetime")) {
        const QDateTime when = QDateTime::fromString(value.left(19), Qt::ISODate);
        if (!when.isValid() || value.size() < 16)
            return datetext(value);
        return datetext(value) + QStringLiteral(", ") + when.toString(QStringLiteral("HH:mm"));
    }
    return value;
}

QString valuetext(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 12);
    }
    return v.toString();
}

// An apostrophe or a closing quote after a letter, a figure or a mark that
// ends a phrase, an opening quote before a word, and the apostrophe of a
// shortened year ('83) as well.
QString typographicquotes(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c != QLatin1Char('\'') && c != QLatin1Char('"'))
            continue;
        const QChar before = i > 0 ? out.at(i - 1) : QChar(QLatin1Char(' '));
        const QChar after = i + 1 < out.size() ? out.at(i + 1) : QChar(QLatin1Char(' '));
        const bool opens = before.isSpace() || QStringLiteral("([{\u2014\u2013").contains(before);
        if (c == QLatin1Char('\''))
            out[i] = opens && !after.isDigit() && !after.isSpace() ? QChar(0x2018) : QChar(0x2019);
        else
            out[i] = opens && !after.isSpace() ? QChar(0x201c) : QChar(0x201d);
    }
    return out;
}

bool truthy(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return !(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("f") ||
             v == QLatin1String("false") || v == QLatin1String(".f."));
}

} // namespace reporttext

} // namespace printing
