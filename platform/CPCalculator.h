// The desktop's calculator: the first installed of gnome-calculator, kcalc
// and galculator, started directly (no shell) and left running.
#pragma once

// False when none could be started.
bool CPLaunchCalculator();
