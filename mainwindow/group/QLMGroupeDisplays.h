// Every display of a group the main window builds, registered at once: the
// program's start and the tests that walk every group display use the one list.
#pragma once

class QLMDisplayMakers;

void QLMRegisterGroupeDisplays(QLMDisplayMakers& makers);
