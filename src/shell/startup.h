#pragma once

#include <functional>

class mainwindow;

// The program's entry point: refuses a second copy, checks the data, builds
// the main window and runs the event loop until the program quits.
// `registerforms` registers the forms of the later subsystems.
int set(int &argc, char **argv, const std::function<void()> &registerforms);

// The settings completed after the splash screen: the icon and minimum size
// of the main window, the random generator seeded once, the global error
// handler.
void myset(mainwindow *window);

namespace shell {
// Registers the shell's own forms with the form launcher.
void registerforms();
// What start-up does to the data once it is checked, and a restore while
// the program runs does again: no question drawn yet in this run, and the
// record of progress in a database made before it existed.
void preparedata();
}
