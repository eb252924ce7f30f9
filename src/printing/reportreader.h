#pragma once

#include "printing/reporttemplate.h"

#include <QString>

// The reader of report templates: the XML of a file under Reports/ (its
// format is in reports/README.md) into a reporttemplate. A file that is not
// well formed, a section, band or element the format does not know, a style
// that is not there, a length, colour or expression that cannot be read:
// each throws apperror naming the template and the line of the file,
//
//     Report template Rwordlist, line 12: <circle> has no place in a band
//
// so that whoever writes a template finds the fault at once.
namespace printing {

reporttemplate readtemplate(const QString &xml, const QString &templatename = {});

} // namespace printing
