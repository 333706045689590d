#pragma once
// The installed-cards window: one line per card found, and a Close button.

#include "TForm.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

class TPCIForm : public TForm {
    Q_OBJECT

public:
    // `mainForm` owns the window.
    TPCIForm(QWidget* mainForm, const QString& caption);

    QPlainTextEdit* PCIMemo;
    QPushButton* CloseButton;
};
