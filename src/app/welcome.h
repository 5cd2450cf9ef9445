#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

// The first start without a database: what the application is for, and the ways to begin
// ("Abrir la base de ejemplo", the default, "Abrir una base de datos…", "Ver la guía", "Salir").
// It is not modal, so that the guide it opens can be read beside it; "Ver la guía" leaves it
// open, every other choice closes it (the window's close button and Escape choose "Salir").
class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Example, Other, Quit };

    // example: the example database, or empty when none is installed (its button is then left
    // out); missing: the last database opened, when it is no longer where it was (said in a
    // sentence), or empty.
    explicit WelcomeDialog(
        const QString &example, const QString &missing = QString(), QWidget *parent = nullptr);

    Choice choice() const { return choice_; }

public slots:
    void reject() override;

private:
    void choose(Choice choice);

    Choice choice_ = Choice::Quit;
};

// Shows the welcome until the user chooses, and returns the database to start with (the
// example, or a file chosen in the file dialog), or an empty text when the user quits. A
// cancelled file dialog comes back to the welcome.
QString askAtFirstRun(const QString &missing);
