#pragma once

// A normal start says nothing on the terminal that a user cannot act on.
// Qt's sound back end reports a machine without a sound server (the
// program plays on in silence), and Qt's standard paths report a missing
// XDG_RUNTIME_DIR (a console login as root has none) on every start. The
// first are passed over here; for the second the program takes the folder
// Qt would take, without the warning. Whoever sets QT_LOGGING_RULES gets
// Qt's messages as Qt gives them.
namespace quietlog {

// For main(), before the application object is made.
void install();

} // namespace quietlog
