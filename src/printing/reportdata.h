#pragma once

#include "printing/reporttemplate.h"
#include "printing/worktable.h"

#include <QHash>
#include <QString>
#include <memory>

// What a template is printed over: the rows of its work table (held whole
// or read a block at a time) and the named values, with the evaluation of
// the template's expressions and conditions against them for one moment of
// the layout.
namespace printing {

// What a band is printed for: a row (or none), the range of rows that its
// sums run over, the page and the named values of the moment. A page count
// of 0 is one not known yet.
struct context
{
    int row = -1;
    int first = 0;
    int last = 0; // one past the end
    int pagenumber = 1;
    int pages = 1;
    bool continued = false;
    bool backside = false;
    int grouprows = 0;
};

class reportdata
{
public:
    reportdata();
    ~reportdata();
    reportdata(reportdata &&) noexcept;
    reportdata &operator=(reportdata &&) noexcept;

    void setrows(const worktable::rows &rows);
    // Throws apperror as worktable::blockreader does.
    void readrows(const QString &table);
    void setvariable(const QString &name, const QString &value);
    QString variable(const QString &name, const QString &fallback = {}) const
    {
        return mvariables.value(name, fallback);
    }

    // The same rows and values for another thread: rows read from the work
    // table through a reader of its own (made in the calling thread), rows
    // held whole copied. Bound as this one is.
    std::unique_ptr<reportdata> another() const;

    // Ties the template's references to the columns of the rows: a field
    // of the work table wins over a named value of the same name.
    void bind(reporttemplate &t);

    int rowcount() const;
    QVariant value(int row, int column) const;
    const QStringList &fields() const;

    // The sum of a column over rows first..last-1, and its largest value
    // over the report, each worked out once.
    double sum(int column, int first, int last) const;
    double largest(int column) const;

    QString evaluate(const expression &e, const context &c) const;
    bool holds(const condition &cond, const context &c) const;
    // A text as it goes on the page: with the printer's quotes when the
    // template asks for them.
    QString printed(const QString &text) const;

private:
    QString named(const QString &n, const context &c) const;
    QString fieldtext(int column, const QString &n, const context &c) const;

    worktable::rows mdata;
    QString mtable;
    std::unique_ptr<worktable::blockreader> mpaged;
    QHash<QString, QString> mvariables;
    bool mcurlyquotes = false;
    mutable QHash<int, double> mlargest;
    mutable QHash<QString, double> msums;
};

} // namespace printing
