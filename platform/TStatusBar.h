#pragma once
// Status line placed by geometry like any control; shows SimpleText.

#include <QStatusBar>
#include <QString>

class TStatusBar : public QStatusBar {
    Q_OBJECT
    Q_PROPERTY(QString SimpleText READ simpleText WRITE setSimpleText)

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString simpleText() const { return m_simpleText; }
    void setSimpleText(const QString& text);

private:
    QString m_simpleText;
};
