#pragma once
// The technical-support window: a fixed support text and a Close button, 305 x 122 whatever the
// screen.

#include "TForm.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

class TTechForm : public TForm {
    Q_OBJECT

public:
    // `mainForm` owns the window; `text` may hold CR LF line breaks.
    TTechForm(QWidget* mainForm, const QString& text);

    QPlainTextEdit* TechMemo;
    QPushButton* CloseButton;
};
