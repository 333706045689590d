/*
 * Declares a QLabel that publishes Caption, Alignment and WordWrap as Qt properties, each getter
 * reading QLabel's own state so property and widget never disagree.
 */
#pragma once
// Static text; aligned to the top left unless the layout says otherwise.

#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)

public:
    explicit TLabel(QWidget* parent = nullptr);

    // Caption is the label's text itself; no separate copy is kept.
    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    Qt::Alignment alignment() const { return QLabel::alignment(); }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return QLabel::wordWrap(); }
    void setWordWrap(bool on);
};
