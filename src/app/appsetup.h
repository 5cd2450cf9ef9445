#pragma once

class QCoreApplication;

// What start-up does around the application object.

// Widgets follow the screen's pixel density (on a 192-dpi screen everything is drawn twice as
// large, not only the text). Called before the application object exists.
void enableHighDpiScaling();

// Installs Qt's own Spanish translations, found where the toolkit keeps them, so that standard
// buttons and dialogs ("Aceptar", "Cancelar", the file dialog) speak the interface's language.
// When they are missing, says so on standard error and leaves the toolkit's English. Returns
// whether they were installed.
bool installTranslations(QCoreApplication &app);
