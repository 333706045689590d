#pragma once
// Check box; OnClick follows every change of the state, by the user or from code.

#include "Types.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ isChecked WRITE setCheckedState)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TCheckBox(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    void setCheckedState(bool checked);

    TNotifyEvent OnClick;
    TNotifyEvent onClick() const { return OnClick; }
    void setOnClick(const TNotifyEvent& handler) { OnClick = handler; }
};
