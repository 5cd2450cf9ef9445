#pragma once

class QWidget;

// The three information dialogs of the menu bar. Each call builds a new modal dialog over
// parent, at the fixed size of its form, and runs it until the user closes it (window close
// button or Escape); nothing is kept between openings.
void runAboutDialog(QWidget *parent);
void runMethodologyDialog(QWidget *parent);
void runHowToCiteDialog(QWidget *parent);
