#pragma once

#include <QByteArray>
#include <QString>

class QLocalServer;
class QObject;

// For tests that start the built program as a child process and must drive
// it the way a user would. With CORVANTIS_TEST_CONTROL naming a local socket,
// the program listens there for one line per request and answers each with
// one line, "ok" or "no":
//   click <name>         clicks the visible, enabled button or triggers the
//                        enabled action of that object name
//   text <name> <text>   types <text> into the visible line edit of that name
//   label <name>         answers "ok <text>" with the visible label's (or
//                        button's) text, its line ends as "\\n"; "no" when
//                        none of that name shows
//   key <name> <key>     presses and lets go of <key> ("F1", "Ctrl+P") on the
//                        visible widget or window of that name
//   choose <menu> <text> chooses the enabled entry of that caption (without
//                        its access key's "&") in the menu of that name
//   close <name>         closes the visible window, as its close box does
//   windows              answers "ok <name> ..." with the visible windows
//                        from the bottom up ("-" for one without a name)
//   picture <name>       answers "ok <x> <y> <frameless> <png> <title>": the
//                        visible window's place on the screen, 1 when it has
//                        no title bar, its picture as base64 PNG, its title
//                        (if it has one)
//   seed <number>        seeds the random generator, so that a walk draws
//                        and deals the same quiz every time
//   entry <name>         answers "ok on <status text>" or "ok off <status text>"
//                        for the menu entry of that name, enabled or not
//   clock <moment>       the program's clock stands at <moment> (ISO 8601 local
//                        time, 2027-01-02T09:00:00) from now on; "clock" alone
//                        gives it the system clock back
// A request naming a menu entry first brings it up to date as opening its
// menu would.
// Nothing listens unless the variable is set; the program never sets it.
namespace testcontrol {

// The longest request line taken; a client that sends more without ending
// its line is cut off.
inline constexpr qint64 maxline = 64 * 1024;

// Listens when the variable is set. False (with the reason on the standard
// error) when its path is taken by something that is not a socket left
// behind: a file, a folder, or a socket some process listens on. That is
// never deleted; the program then ends.
bool startifasked();

// Listens on `name` (a path, or a bare name in the temporary folder) as
// startifasked() does; the server belongs to `parent`. Null, with `why`
// telling what holds the path, when it is refused.
QLocalServer *listen(const QString &name, QObject *parent, QString *why = nullptr);

// The answer to one request line, as the socket would send it.
QByteArray answer(const QByteArray &request);

} // namespace testcontrol
