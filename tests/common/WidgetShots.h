// Screenshots of windows under test and the check that no label is cut: a
// text wider (or taller) than the widget that shows it.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kxtest {

// Renders the widget (with its children) to <build>/screenshots/<name>.png
// and returns the file's path; the folder is created when missing.
QString SaveScreenshot(QWidget* widget, const QString& name);

// "objectName or class: text (needs N px, has M px)" for every visible label,
// button, check box, radio button and group box title under `root` whose
// text does not fit its widget. Empty when everything fits.
QStringList CutLabels(QWidget* root);

}  // namespace kxtest
