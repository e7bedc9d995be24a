// The program's run function: makes the QApplication, installs the Qt peer
// factory and drives the application delegate from Qt's events (activation,
// file arguments, quitting) until the event loop ends.
#pragma once

#include "ui/CPApplicationDelegate.h"

// Answers the process's exit code. Arguments after the program name that are
// not options are files to open.
int CPRunApplication(int& argc, char** argv, CPApplicationDelegate& delegate);
