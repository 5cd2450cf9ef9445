#pragma once

#include <QIcon>

// The window icon "Tarnelo.ico" of the resource directory, for the normal mode and the off
// state; a null icon when the file is missing or unreadable, so that the window simply has no
// icon of its own.
QIcon applicationIcon();
