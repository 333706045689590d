#pragma once
// The help window: a title, the rich-text explanation of how to use the program, and Close and
// Start buttons. Sized once when built: fitted to its controls, then scaled to the screen height.
// Start hides the window and sends the start-of-tour event to the main form's board image.

#include "TForm.h"

#include <QMargins>
#include <QString>

class QLabel;
class QPushButton;
class QShowEvent;
class QTextEdit;

class THelpForm : public TForm {
    Q_OBJECT

public:
    // `mainForm` owns the window; `helpRtf` is the RTF text shown in HelpRich.
    THelpForm(QWidget* mainForm, const QString& helpRtf);

    QTextEdit* HelpRich;
    QLabel* HelpLabel;
    QPushButton* CloseButton;
    QPushButton* StartButton;

public slots:
    // Hides the window and starts the tour of the main form's first board image.
    void StartButtonClick();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Places the outer frame centred on the main form's, inside the screen.
    void centre();

    QMargins m_frame;
    bool m_frameSettled = true;
};
