#pragma once
// An option panel: the controls one highlight circle explains (labels, jumper glyphs, combo
// boxes, ...) plus the explanation text its popup shows beneath it. On the main form a panel
// stays hidden; the popup of its circle takes it over once (moveIntoPopup) and keeps it.
// With RadioEnabled its direct TTwoJumper children behave like radio buttons.
// activate() and deactivate() are the popup window's: the popup emits them through the panel when
// it is activated or deactivated, so a form can connect them on the panel.

#include "Anchors.h"
#include "Types.h"

#include <QStringList>
#include <QWidget>

class TTwoJumper;

class TRadioPanel : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE("TTwoJumper.h")
public:
    enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)

private:
    Q_PROPERTY(bool RadioEnabled READ radioEnabled WRITE setRadioEnabled NOTIFY radioEnabledChanged)
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines NOTIFY linesChanged)
    Q_PROPERTY(int MemoHeight READ memoHeight WRITE setMemoHeight NOTIFY memoHeightChanged)
    Q_PROPERTY(
        Anchors::TAnchors FinalAnchors READ finalAnchors WRITE setFinalAnchors NOTIFY finalAnchorsChanged)
    Q_PROPERTY(quint32 Color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter NOTIFY bevelOuterChanged)

public:
    explicit TRadioPanel(QWidget* parent = nullptr);
    ~TRadioPanel() override;

    bool radioEnabled() const { return m_radioEnabled; }
    void setRadioEnabled(bool value);
    // The panel keeps its own copy of the text.
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList& value);
    int memoHeight() const { return m_memoHeight; }
    void setMemoHeight(int value);
    Anchors::TAnchors finalAnchors() const { return m_finalAnchors; }
    // Applied to the panel at once only while it is in its popup.
    void setFinalAnchors(Anchors::TAnchors value);
    TColor color() const { return m_color; }
    void setColor(TColor value);
    TBevelCut bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut value);

    // Radio behaviour: the clicked direct child glyph ends closed, every other direct child
    // glyph open. Called by a glyph's click when this panel is its parent and RadioEnabled.
    void JumperClicked(TTwoJumper* jumper);

    // Hands the panel over to its popup, once: places it at (0, 0) of `popup`, shows it there,
    // makes `popup` its parent and puts FinalAnchors in force. Size the popup's client area
    // before the call: the anchors are recorded against the popup's present size.
    void moveIntoPopup(QWidget* popup);
    bool inPopup() const { return FInPopup; }

signals:
    // The radio behaviour changed a glyph; `jumper` is the clicked glyph, not the panel.
    void radioChange(TTwoJumper* jumper);
    // The popup window holding the panel was activated or deactivated.
    void activate();
    void deactivate();
    // The keyboard focus moved into the panel from outside it.
    void entered();

    void radioEnabledChanged(bool radioEnabled);
    void linesChanged(const QStringList& lines);
    void memoHeightChanged(int memoHeight);
    void finalAnchorsChanged(Anchors::TAnchors finalAnchors);
    void colorChanged(quint32 color);
    void bevelOuterChanged(TRadioPanel::TBevelCut bevelOuter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void focusMoved(QWidget* old, QWidget* now);
    bool holds(const QWidget* widget) const;

    bool m_radioEnabled = false;
    QStringList m_lines;
    int m_memoHeight = 58;
    Anchors::TAnchors m_finalAnchors = Anchors::TAnchorKind::akLeft | Anchors::TAnchorKind::akTop;
    TColor m_color = clBtnFace;
    TBevelCut m_bevelOuter = TBevelCut::bvNone;
    bool FInPopup = false;
};
