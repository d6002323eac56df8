#pragma once

#include <QIcon>

// The program's icon for its windows, made from pixels built into the program:
// no image is decoded and no image format plugin is loaded for it. Small, as a
// title bar or task switcher shows it; launchers take the installed icon named
// by the desktop file.
QIcon WindowIcon();
