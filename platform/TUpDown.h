#pragma once
// A pair of arrow buttons (up on top) stepping a position within [Min, Max].
//
// Our own class because Qt has none that announces a change before it happens and lets the
// handler veto it: QSpinBox and QScrollBar report only what has already changed.
// Every change is proposed first: an arrow proposes Position +/- Increment, a Position set
// from code proposes that value. A proposal different from the current position emits
// changing(), whose handler may veto it; otherwise the position takes the proposal clamped to
// the range (so an arrow at Max still asks, then stays at Max).

#include <QTimer>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ min WRITE setMin)
    Q_PROPERTY(int Max READ max WRITE setMax)
    Q_PROPERTY(int Increment READ increment WRITE setIncrement)
    Q_PROPERTY(int Position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(bool Thousands READ thousands WRITE setThousands)
    Q_PROPERTY(bool Wrap READ wrap WRITE setWrap)

public:
    enum class TUpDownDirection : quint8 { updNone, updUp, updDown };
    Q_ENUM(TUpDownDirection)

    explicit TUpDown(QWidget* parent = nullptr);

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);
    int increment() const { return m_increment; }
    void setIncrement(int increment);
    int position() const { return m_position; }
    void setPosition(int position);
    bool thousands() const { return m_thousands; }
    void setThousands(bool on);
    bool wrap() const { return m_wrap; }
    void setWrap(bool on);

    // What a click on the up (true) or down arrow does.
    void step(bool up);

    QSize sizeHint() const override;

signals:
    // Before every change of the position; a handler clears allowChange to veto it.
    void changing(int newValue, TUpDown::TUpDownDirection direction, bool& allowChange);
    void positionChanged(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Arrow { None, Up, Down };
    void propose(int value, TUpDownDirection direction);
    int clamped(int value) const;
    void keepInRange();
    QRect arrowRect(Arrow arrow) const;
    void repeat();

    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_position = 0;
    bool m_thousands = true;
    bool m_wrap = false;
    Arrow m_pressed = Arrow::None;
    QTimer m_repeatTimer;
};
