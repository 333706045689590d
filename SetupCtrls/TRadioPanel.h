#pragma once
// An option panel: the controls one highlight circle explains (labels, jumper glyphs, combo
// boxes, ...) plus the explanation text its popup shows beneath it. On the main form a panel
// stays hidden; the popup of its circle takes it over once (moveIntoPopup) and keeps it.
// With RadioEnabled its direct TTwoJumper children behave like radio buttons.

#include "Anchors.h"
#include "Types.h"

#include <QStringList>
#include <QWidget>

class TTwoJumper;

class TRadioPanel : public QWidget {
    Q_OBJECT
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)

private:
    Q_PROPERTY(bool RadioEnabled READ radioEnabled WRITE setRadioEnabled)
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
    Q_PROPERTY(int MemoHeight READ memoHeight WRITE setMemoHeight)
    Q_PROPERTY(Anchors::TAnchors FinalAnchors READ finalAnchors WRITE setFinalAnchors)
    Q_PROPERTY(quint32 Color READ color WRITE setColor)
    Q_PROPERTY(TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(TNotifyEvent OnRadioChange READ onRadioChange WRITE setOnRadioChange)
    Q_PROPERTY(TNotifyEvent OnActivate READ onActivate WRITE setOnActivate)
    Q_PROPERTY(TNotifyEvent OnDeactivate READ onDeactivate WRITE setOnDeactivate)
    Q_PROPERTY(TNotifyEvent OnEnter READ onEnter WRITE setOnEnter)

public:
    explicit TRadioPanel(QWidget* parent = nullptr);
    ~TRadioPanel() override;

    bool radioEnabled() const { return FRadioEnabled; }
    void setRadioEnabled(bool value);
    // The panel keeps its own copy of the text.
    QStringList lines() const { return FLines; }
    void setLines(const QStringList& value);
    int memoHeight() const { return FMemoHeight; }
    void setMemoHeight(int value);
    Anchors::TAnchors finalAnchors() const { return FFinalAnchors; }
    // Applied to the panel at once only while it is in its popup.
    void setFinalAnchors(Anchors::TAnchors value);
    TColor color() const { return FColor; }
    void setColor(TColor value);
    TBevelCut bevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TBevelCut value);

    // Raised by the radio behaviour with the clicked glyph (not the panel) as sender.
    TNotifyEvent OnRadioChange;
    // Not used by the panel: the popup takes them as its activation and deactivation events.
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    // Raised each time the keyboard focus moves into the panel from outside it.
    TNotifyEvent OnEnter;

    // Handler accessors for the property system (a std::function has no equality).
    TNotifyEvent onRadioChange() const { return OnRadioChange; }
    void setOnRadioChange(const TNotifyEvent& handler) { OnRadioChange = handler; }
    TNotifyEvent onActivate() const { return OnActivate; }
    void setOnActivate(const TNotifyEvent& handler) { OnActivate = handler; }
    TNotifyEvent onDeactivate() const { return OnDeactivate; }
    void setOnDeactivate(const TNotifyEvent& handler) { OnDeactivate = handler; }
    TNotifyEvent onEnter() const { return OnEnter; }
    void setOnEnter(const TNotifyEvent& handler) { OnEnter = handler; }

    // Radio behaviour: the clicked direct child glyph ends closed, every other direct child
    // glyph open. Called by a glyph's click when this panel is its parent and RadioEnabled.
    void JumperClicked(TTwoJumper* jumper);

    // Hands the panel over to its popup, once: places it at (0, 0) of `popup`, shows it there,
    // makes `popup` its parent and puts FinalAnchors in force. Size the popup's client area
    // before the call: the anchors are recorded against the popup's present size.
    void moveIntoPopup(QWidget* popup);
    bool inPopup() const { return FInPopup; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void focusMoved(QWidget* old, QWidget* now);
    bool holds(const QWidget* widget) const;

    bool FRadioEnabled = false;
    QStringList FLines;
    int FMemoHeight = 58;
    Anchors::TAnchors FFinalAnchors = Anchors::akLeft | Anchors::akTop;
    TColor FColor = clBtnFace;
    TBevelCut FBevelOuter = bvNone;
    bool FInPopup = false;
};
