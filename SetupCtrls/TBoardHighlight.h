#pragma once
// A highlight circle over a spot of the card photograph. It tints what lies beneath it with a
// soft ring (blue, yellow or red by kind), lights up when the mouse enters it and shows the popup
// window that holds its option panel; a click pins that popup. Circles on one board image with
// the same Title and kind form a group (THighlightGroup): they light together and share one
// popup and one menu entry. Each group lists itself in a submenu of the board image's main menu,
// whose order is the chain that the popups' Previous and Next buttons walk.

#include "Types.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QEnterEvent;
class QEvent;
class QMenuBar;
class QMouseEvent;
class QPaintEvent;
class THighlightGroup;
class TPopupForm;
class TRadioPanel;

class TBoardHighlight : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE("TRadioPanel.h")
    Q_MOC_INCLUDE("THighlightGroup.h")

public:
    enum THighlightType : quint8 { htOptions, htSettings, htCalibration };
    Q_ENUM(THighlightType)

private:
    Q_PROPERTY(bool CreatePopup READ createPopup WRITE setCreatePopup NOTIFY createPopupChanged)
    Q_PROPERTY(
        THighlightType HighlightType READ highlightType WRITE SetHighlightType NOTIFY highlightTypeChanged)
    Q_PROPERTY(TRadioPanel* RadioPanel READ radioPanel WRITE SetRadioPanel NOTIFY radioPanelChanged)
    Q_PROPERTY(QString Title READ title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(THighlightGroup* Group READ group NOTIFY groupChanged)

public:
    explicit TBoardHighlight(QWidget* parent = nullptr);
    ~TBoardHighlight() override;

    bool createPopup() const { return m_createPopup; }
    void setCreatePopup(bool value);
    THighlightType highlightType() const { return m_highlightType; }
    // Sets the tint colour and strengths; the images already computed stay as they are.
    void SetHighlightType(THighlightType value);
    TRadioPanel* radioPanel() const;
    // Refused (silently) when another group on the same parent already uses the panel.
    void SetRadioPanel(TRadioPanel* value);
    QString title() const { return m_title; }
    // Moves the circle to the group of its new title; the menu entry and a popup already built
    // keep their captions.
    void SetTitle(const QString& value);

    // The circles this one lights and pins with; never null.
    THighlightGroup* group() const;

    // The mouse entered or left the circle (the board image's tour start calls these too, as
    // the mouse would).
    virtual void mouseEnterNotify();
    virtual void mouseLeaveNotify();
    // Emits clicked(), then pins the group's popup.
    virtual void click();

    void PinPopup();
    void SetPopupActive(bool active, bool propagate);

    // Popup window (built on first use, owned by this circle).
    void ShowPopup();
    void PopupClose();
    void DoneButtonClick();

    // Menu entries and the walk through them.
    void RegisterInMenu();
    void SetMenuChecked(bool value);
    void MenuItemClick(QObject* sender);
    void PreviousButtonClick();
    void NextButtonClick();

    static QString StripAmpersands(const QString& title);
    // The stem of the menu item's component name; "Item" when no letter or "_" survives.
    static QString TitleToIdent(const QString& title);

    // State, for the popup, the board image and tests.
    bool lit() const;
    bool pinned() const;
    bool popupActive() const;
    bool prepared() const { return FPrepared; }
    // The popup this circle built and owns; none for the other members of its group.
    TPopupForm* popup() const;
    QMenuBar* boardMenu() const;
    QString captionText() const { return FCaptionText; }
    QString nameBase() const { return FNameBase; }
    TColor tintColor() const { return FTintColor; }
    float idleStrength() const { return FIdleStrength; }
    float litStrength() const { return FLitStrength; }
    float fullStrength() const { return FFullStrength; }

signals:
    void clicked();
    void createPopupChanged(bool createPopup);
    void highlightTypeChanged(TBoardHighlight::THighlightType type);
    void radioPanelChanged(TRadioPanel* panel);
    void titleChanged(const QString& title);
    void groupChanged(THighlightGroup* group);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Prepare();
    void RenderImages();
    bool onBoardImage() const;
    // Joins the group that Title, kind and parent now call for.
    void regroup();
    void walk(int step);

    QImage FIdleImage;
    QImage FFullImage;
    QImage FLitImage;
    float FIdleStrength = 0.0f;
    float FFullStrength = 0.0f;
    float FLitStrength = 0.0f;
    TColor FTintColor = clBlack;
    THighlightType m_highlightType = htOptions;
    QPointer<TPopupForm> FPopup;
    QString m_title;
    QString FCaptionText;
    QString FNameBase;
    QPointer<QMenuBar> FBoardMenu;
    bool FPrepared = false;
    bool m_createPopup = true;
    QPointer<TRadioPanel> m_radioPanel;
    bool m_pressed = false;
    // The board image's group, or the circle's own one off a board image.
    QPointer<THighlightGroup> m_group;
    THighlightGroup* m_ownGroup = nullptr;
};
