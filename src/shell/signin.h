#pragma once

#include <QString>

class datasession;

// The one user name the program knows: the last name signed in, kept in
// userinfo.cloginid and offered at the next start.
namespace signin {

// The longest name the name box takes.
constexpr int maxlength = 40;

// The first cloginid of userinfo, or "" when there is no record.
QString lastname(datasession &session);

// The name that a typed text signs in: control characters made blanks,
// trimmed, and "Guest" when nothing but blanks remains.
QString nameof(const QString &typed);

// Stores `name` into cloginid of every userinfo record (none when the table
// is empty) at once, and adds it to the names that have signed in.
void store(datasession &session, const QString &name);

} // namespace signin
